#pragma once

#include "base/result.h"

#include <QString>

namespace quorimet {

class Database;

// Moves the productivity table out to a file and back. The layout upgrade of
// old databases re-creates the table and needs its rows carried across; the
// XML interchange of the productivity table provides the real implementation.
class ProductivityTransfer
{
public:
    virtual ~ProductivityTransfer() = default;

    // Writes every productivity row to the file; throws Error on failure.
    virtual void exportProductivity(Database &db, const QString &file) = 0;
    // Replaces the table's rows by those of the file; not ok with the import's
    // message when it failed.
    virtual Result importProductivity(Database &db, const QString &file) = 0;
};

} // namespace quorimet
