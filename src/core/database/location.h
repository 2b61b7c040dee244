#pragma once

#include <QString>

namespace quorimet {

// Where a database is: a directory holding the embedded engine's file, or a
// database on a PostgreSQL server named by a connection URL
//   postgresql://[user@]host[:port]/dbname[?sslmode=...&service=...]
// (the scheme "postgres://" is accepted too). A password never belongs in a
// location: the server's password comes from the password file (~/.pgpass or
// PGPASSFILE), a service entry (PGSERVICE or service=) or, for one session
// only, from whoever asks the user.
struct DatabaseLocation
{
    enum class Engine { Sqlite, Postgres };

    Engine engine = Engine::Sqlite;
    QString directory; // the embedded engine's directory
    QString host;      // empty: the local socket
    int port = -1;     // -1: the default
    QString user;      // empty: the login name (libpq's default)
    QString database;
    QString options;   // libpq keywords, blank-separated ("sslmode=require service=team")

    bool isServer() const { return engine == Engine::Postgres; }
    // The location as the user writes it; the same URL for a server (it holds
    // no password), the directory for the embedded engine.
    QString text() const;
    // A short name for the status bar and info: "database on host:port".
    QString describe() const;
    // The same server and role with another database (the maintenance
    // database "postgres" for creating one).
    DatabaseLocation withDatabase(const QString &name) const;
    // The key of the session password store: server, port, role, database.
    QString passwordKey() const;

    // A location given on a command line or in a job file: a directory made
    // absolute, a URL as it stands.
    static QString absolute(const QString &text);
    // The location for a message: a directory in the platform's separators.
    static QString shown(const QString &text);
    // True when the text is a connection URL rather than a directory.
    static bool isUrl(const QString &text);
    // Reads a location. A URL that cannot be used (a password in it, no
    // database name, an unknown parameter, a bad port) gives ok == false and
    // the reason in *problem; a directory is always accepted as it stands.
    static DatabaseLocation parse(const QString &text, bool *ok = nullptr, QString *problem = nullptr);
};

} // namespace quorimet
