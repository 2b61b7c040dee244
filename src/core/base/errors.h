#pragma once

#include <QString>

#include <stdexcept>

namespace quorimet {

// Base of the system's own error types; the message is the user-facing text.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A file that cannot be read, written or created.
class FileError : public Error
{
public:
    using Error::Error;
};

} // namespace quorimet
