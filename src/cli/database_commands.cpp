// Databases: create-db, copy-db, info, projects.

#include "cli.h"
#include "output.h"

#include "database/data_module.h"
#include "database/database.h"
#include "database/database_copy.h"
#include "database/database_check.h"
#include "database/db_error.h"
#include "session/workspace.h"
#include "xml/productivity_interchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace quorimet {

// Runs in three stages: checkCreationTarget decides whether the target may be used, CreateDatabase
// builds the database, and the sample is loaded unless --no-sample is given. A failure in the last
// stage leaves the new database in place, which is why those messages begin with "Database created
// in".
void createDb(Cli &cli)
{
    Workspace &ws = cli.ws();
    const CommandArguments &args = cli.args();
    const QString dir = DatabaseLocation::absolute(args.positional.first());
    const bool server = DatabaseLocation::isUrl(dir);
    const QString native = DatabaseLocation::shown(dir);
    // A URL is passed on unchanged, while a directory is turned into the path of its database
    // file. The checks and the later open still work with dir.
    const QString file = server ? dir : Database::databaseFile(dir);
    const bool force = args.has(QStringLiteral("--force"));
    const CreationCheck check = checkCreationTarget(dir);
    switch (check.kind) {
    case CreationCheck::Kind::Free:
        break;
    case CreationCheck::Kind::Refused:
        // There is no break here: the code relies on fail not returning. If it did return, a
        // refused target would run on into the Occupied case, where --force lets it through.
        cli.fail(check.message);
    case CreationCheck::Kind::Occupied:
        if (force && check.readOnly)
            cli.fail(QStringLiteral("The database in %1 is read-only; create-db needs to write to it to recreate it").arg(native));
        if (!force)
            cli.fail(check.message + QStringLiteral("; use --force to recreate it"));
        break;
    case CreationCheck::Kind::Replaceable:
        if (!force)
            cli.fail(check.message + QStringLiteral("; use --force to replace it"));
        // The three suffixes are those of SQLite's side files. They have to go along with the main
        // file, or a leftover journal could be taken for one of the new database.
        for (const QString &part : {file, file + QStringLiteral("-journal"), file + QStringLiteral("-wal"),
                                    file + QStringLiteral("-shm")})
            if (QFileInfo::exists(part) && !QFile::remove(part))
                cli.fail(QStringLiteral("Cannot replace %1: it cannot be removed").arg(QDir::toNativeSeparators(part)));
        break;
    }
    ws.dataModule().CreateDatabase(file);
    // Success is judged by looking at the target again, since the call above hands back nothing
    // that is checked here.
    if (!Database::holdsDatabase(dir))
        cli.fail(QStringLiteral("The database could not be created in %1").arg(native));
    if (args.has(QStringLiteral("--no-sample"))) {
        out() << "Database created in " << native << Qt::endl;
        return;
    }
    // As the desktop program's first start does: the shipped experience.
    const QString sample = ws.locations().shippedFile(Workspace::ProductivitySampleFile);
    Database db;
    db.open(dir);
    QString message;
    // False does not tell the cause, so it is worked out afterwards: first a missing sample file,
    // then the import's own message, and if that is empty, a database that cannot be written.
    if (!importProductivitySampleIfEmpty(db, sample, nullptr, &message)) {
        if (!QFileInfo::exists(sample))
            cli.fail(QStringLiteral("Database created in %1, but the productivity sample %2 is missing; it has no "
                                    "productivity rows")
                         .arg(native, QDir::toNativeSeparators(sample)));
        cli.fail(QStringLiteral("Database created in %1, but the productivity sample could not be loaded: %2")
                     .arg(native, message.isEmpty() ? QStringLiteral("the database cannot be written") : message));
    }
    out() << "Database created in " << native << '\n'
          << "Productivity sample loaded: "
          << db.scalar(QStringLiteral("select count(*) from Productivitys")).toInt() << " rows" << Qt::endl;
}

void copyDb(Cli &cli)
{
    const CommandArguments &args = cli.args();
    const QString from = DatabaseLocation::absolute(args.positional.at(0));
    const QString to = DatabaseLocation::absolute(args.positional.at(1));
    const ValueResult<DatabaseCopyOutcome> copied
        = copyDatabaseTo(cli.ws().dataModule(), from, to, args.has(QStringLiteral("--force")));
    // The value is read even though the copy failed, because targetOccupied is what tells an
    // occupied target from other failures. Only that cause gets the hint at --force.
    if (!copied.ok)
        cli.fail(copied.value.targetOccupied ? copied.message + QStringLiteral("; use --force to replace its content")
                                             : copied.message);
    out() << "Database copied to " << DatabaseLocation::shown(to) << ": " << copied.value.tables << " tables, "
          << copied.value.rows << " rows" << Qt::endl;
}

void info(Cli &cli)
{
    cli.openDatabase();
    TDM_BDE &dm = cli.ws().dataModule();
    if (cli.args().has(QStringLiteral("--json"))) {
        printJson(QJsonObject{{QStringLiteral("version"), dm.GetDBVersion()},
                              {QStringLiteral("directory"), QDir::toNativeSeparators(dm.path())}});
        return;
    }
    out() << "Database version: " << dm.GetDBVersion() << '\n'
          << (DatabaseLocation::isUrl(dm.path()) ? "Database server: " : "Database directory: ")
          << DatabaseLocation::shown(dm.path()) << Qt::endl;
}

// Text lines go out while the loop runs, whereas the JSON form is collected and printed once as a
// single array. Without projects, --json still prints an empty array and the text form prints
// nothing.
void projects(Cli &cli)
{
    cli.openDatabase();
    const bool json = cli.args().has(QStringLiteral("--json"));
    QJsonArray list;
    for (const ProjectEntry &p : cli.ws().projects()) {
        if (json)
            list.append(QJsonObject{{QStringLiteral("name"), p.name}, {QStringLiteral("index"), p.index}});
        else
            out() << p.name << '\t' << p.index << '\n';
    }
    if (json)
        printJson(list);
    out().flush();
}

} // namespace quorimet
