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

} // namespace quorimet
