#pragma once

#include <QString>

namespace quorimet {

// Progress of a long operation (database creation, imports). The operation runs
// on the one thread; an implementation that paints lets pending events run in
// step().
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void start(int total, const QString &caption) = 0;
    virtual void step() = 0;
    virtual void finish() = 0;
};

// Progress that shows nothing: the command-line tool and tests.
class NullProgress final : public Progress
{
public:
    void start(int, const QString &) override {}
    void step() override {}
    void finish() override {}
};

} // namespace quorimet
