#pragma once

#include <QString>

#include <utility>

namespace quorimet {

// The outcome of an operation whose failure is expected rather than
// exceptional, such as the import of a file a user picked: ok, or not ok with
// the message the user is told (which may be empty when nothing needs telling,
// as when the user declined to go on). Errors that end the user's action still
// travel as exceptions.
struct [[nodiscard]] Result
{
    bool ok = true;
    QString message;

    static Result success() { return {}; }
    static Result failure(QString message) { return {false, std::move(message)}; }
};

// A Result that carries what the operation gives back, so that no sentinel
// (-1 for "not imported") or out-parameter travels beside it. The value is
// there on success; on failure it holds what the operation could still give
// (a log it wrote before it failed), else T's default.
template<typename T>
struct [[nodiscard]] ValueResult : Result
{
    T value{};

    static ValueResult success(T value)
    {
        ValueResult r;
        r.value = std::move(value);
        return r;
    }
    static ValueResult failure(QString message, T value = T{})
    {
        ValueResult r;
        r.ok = false;
        r.message = std::move(message);
        r.value = std::move(value);
        return r;
    }
    // The outcome of a step that gives nothing back, with this value.
    static ValueResult of(const Result &outcome, T value)
    {
        ValueResult r;
        r.ok = outcome.ok;
        r.message = outcome.message;
        r.value = std::move(value);
        return r;
    }
};

} // namespace quorimet
