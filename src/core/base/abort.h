#pragma once

#include <exception>

namespace quorimet {

// The silent abort: thrown after a stopping message has been shown, it unwinds
// the running user action without any further message. Only runAction() catches
// it; code that must tidy up does so through its destructors.
class Abort final : public std::exception
{
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

} // namespace quorimet
