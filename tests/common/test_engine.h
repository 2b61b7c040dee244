#pragma once

#include "database/database.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

// The engine a database test runs on. ctest registers every program whose
// tests touch the database twice: once on the embedded engine, once with
// QUORIMET_TEST_ENGINE=postgresql on the private server that its fixture
// starts (scripts/test_server.sh, which writes the server's URL to
// QUORIMET_TEST_SERVER_STATE). A program that should run on the server and
// finds none fails: the server tests are never skipped quietly.
namespace TestEngine {

inline bool server()
{
    return qEnvironmentVariable("QUORIMET_TEST_ENGINE") == QLatin1String("postgresql");
}

// The server's URL without a database, or empty (with a test failure) when
// there is none.
inline QString serverUrl()
{
    static QString url;
    if (!url.isEmpty())
        return url;
    QFile state(qEnvironmentVariable("QUORIMET_TEST_SERVER_STATE"));
    if (state.open(QIODevice::ReadOnly))
        url = QString::fromUtf8(state.readLine()).trimmed();
    if (url.isEmpty())
        qCritical("No PostgreSQL test server is running: ctest starts one with scripts/test_server.sh "
                  "(the test server_start); its state file %s is missing",
                  qPrintable(qEnvironmentVariable("QUORIMET_TEST_SERVER_STATE")));
    return url;
}

// Runs one statement on the server's maintenance database.
inline bool maintenance(const QString &statement, QString *error = nullptr)
{
    const QString name = QStringLiteral("test_engine_maintenance");
    bool done = false;
    {
        const quorimet::DatabaseLocation location = quorimet::DatabaseLocation::parse(serverUrl() + QStringLiteral("/postgres"));
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name) : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setDatabaseName(location.database);
        if (db.isOpen() || db.open()) {
            QSqlQuery query(db);
            done = query.exec(statement);
            if (!done && error)
                *error = query.lastError().text();
        } else if (error) {
            *error = db.lastError().text();
        }
    }
    return done;
}

inline QStringList &madeDatabases()
{
    static QStringList names;
    return names;
}

inline void drop(const QString &name)
{
    maintenance(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    madeDatabases().removeAll(name);
}

inline void dropAll()
{
    for (const QString &name : QStringList(madeDatabases()))
        drop(name);
    if (QSqlDatabase::contains(QStringLiteral("test_engine_maintenance")))
        QSqlDatabase::removeDatabase(QStringLiteral("test_engine_maintenance"));
}

// A name for a new database of this process on the server; it is dropped when
// the program ends.
inline QString newDatabaseName()
{
    static int counter = 0;
    if (madeDatabases().isEmpty())
        qAddPostRoutine(dropAll);
    const QString name = QStringLiteral("qt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    madeDatabases().append(name);
    return name;
}

// Where a test's database lives: the directory on the embedded engine, a new
// database of the server (not made yet) otherwise.
inline QString location(const QString &directory)
{
    if (!server())
        return directory;
    return serverUrl() + u'/' + newDatabaseName();
}

// Names the engine in a test's messages.
inline const char *name()
{
    return server() ? "postgresql" : "sqlite";
}

} // namespace TestEngine
