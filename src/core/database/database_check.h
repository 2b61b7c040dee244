#pragma once

#include <QString>

namespace quorimet {

// What a database directory holds, told before it is used, so that a
// directory the user named is never silently replaced by another one.
struct DatabaseCheck
{
    enum class Kind {
        Usable,      // a database of the system that can be read and written
        ReadOnly,    // a database of the system this user can only read
        NoFolder,    // the directory does not exist
        NoFile,      // the directory holds no database file
        Unreadable,  // the file cannot be read (its permissions)
        NotDatabase, // the file is not a database file (text, another format)
        Damaged,     // a database file cut short or damaged
        OtherSchema, // a database, but not one of the system
        Locked,      // another program holds the database locked
    };
    Kind kind = Kind::Usable;
    // What is wrong, naming the directory or file; empty when usable.
    QString message;

    bool opens() const { return kind == Kind::Usable || kind == Kind::ReadOnly; }
};

// Examines the database of a directory without changing anything. A lock
// held by another program is waited for up to the busy timeout.
DatabaseCheck checkDatabase(const QString &directory);

// What a location holds before a new database is made there (a directory or
// a server URL), told the same way to every front end that creates one.
struct CreationCheck
{
    enum class Kind {
        Free,        // nothing of the system there: a new database can be made
                     // (a server database that does not exist yet is made by the server)
        Occupied,    // a database of the system is there already
        Replaceable, // a file that is no usable database of the system (damaged, another kind)
        Refused,     // nothing can be made there: locked, unreadable, not a folder, the server refuses
    };
    Kind kind = Kind::Free;
    // What is there or what is wrong, naming the location; empty when free.
    QString message;
    // An occupied database that cannot be written: recreating it would
    // need to write to it.
    bool readOnly = false;
};

// Examines a location for a new database without changing anything. A
// server that asks for a password gives Refused with the server's text
// (Database::isPasswordRequest tells it).
CreationCheck checkCreationTarget(const QString &location);

} // namespace quorimet
