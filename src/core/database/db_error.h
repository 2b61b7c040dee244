#pragma once

#include "base/errors.h"

namespace quorimet {

// An error reported by the database engine. The message reads like the texts
// users and callers of the system know: a duplicate key begins with
// "Key violation", a missing column with "Invalid field name.".
class DbError : public Error
{
public:
    // Storage: the engine could not write (a full disk, an I/O error, no
    // memory); the transaction that was running is lost.
    // Changed: the row was changed or removed by someone else since it was read.
    enum class Kind { Other, KeyViolation, InvalidField, MissingTable, NotADatabase, Locked, Storage, Changed };

    DbError(Kind kind, const QString &message) : Error(message), m_kind(kind) {}
    Kind kind() const noexcept { return m_kind; }
    bool isKeyViolation() const noexcept { return m_kind == Kind::KeyViolation; }
    bool isStorageFailure() const noexcept { return m_kind == Kind::Storage; }

private:
    Kind m_kind;
};

} // namespace quorimet
