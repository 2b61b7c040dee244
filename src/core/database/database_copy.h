#pragma once

#include <QString>

namespace quorimet {

class Database;

// Copies every row of every table of one open database into another (either
// engine to either engine), as one unit of work on the target. The target
// should hold the system's schema already (a new database made from the
// creation script): its tables are emptied and filled with the source's rows,
// keys included; a table the target lacks is made from the source's declared
// columns. Returns the number of rows copied; throws DbError, and the target
// keeps what it had.
int copyDatabase(Database &source, Database &target);

} // namespace quorimet
