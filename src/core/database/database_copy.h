#pragma once

#include "base/result.h"

#include <QString>

namespace quorimet {

class Database;
class TDM_BDE;

// Copies every row of every table of one open database into another (either
// engine to either engine), as one unit of work on the target. The target
// should hold the system's schema already (a new database made from the
// creation script): its tables are emptied and filled with the source's rows,
// keys included; a table the target lacks is made from the source's declared
// columns. Returns the number of rows copied; throws DbError, and the target
// keeps what it had.
int copyDatabase(Database &source, Database &target);

// What a copy of a whole database did, or why it did not.
struct DatabaseCopyOutcome
{
    int tables = 0;
    int rows = 0;
    // The target holds a database of the system, and replacing it was not
    // asked for: nothing was written.
    bool targetOccupied = false;
};

// Copies the whole database at from (a directory or URL) to the location to
// (either engine): a location without a database of the system gets one made
// from the creation script (by the data module, whose own connection, PATH
// and settings stay as they are); one with a database is refused unless
// replace is set, and its content then becomes the copy. The same for the
// command-line tool and the desktop program. A failure of the creation script
// stops as the data module's creation stops (its message shown, Abort).
ValueResult<DatabaseCopyOutcome> copyDatabaseTo(TDM_BDE &dataModule, const QString &from, const QString &to, bool replace);

} // namespace quorimet
