#pragma once

namespace quorimet {

// The silent abort: thrown after a stopping message has been shown, it unwinds
// the running user action without any further message. Only runAction() catches
// it; code that must tidy up does so through its destructors. It is no
// std::exception, so that no handler of errors takes it for one.
class Abort final
{
};

} // namespace quorimet
