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

} // namespace quorimet
