// Databases: create-db, copy-db, info, projects.

#include "cli.h"
#include "output.h"

#include "database/data_module.h"
#include "database/database.h"
#include "database/database_copy.h"
#include "database/db_error.h"
#include "session/workspace.h"
#include "xml/productivity_interchange.h"

#include <QDir>
#include <QFileInfo>

namespace quorimet {

void createDb(Cli &cli)
{
    Workspace &ws = cli.ws();
    const CommandArguments &args = cli.args();
    const QString dir = DatabaseLocation::absolute(args.positional.first());
    const bool server = DatabaseLocation::isUrl(dir);
    bool usable = true;
    QString problem;
    DatabaseLocation::parse(dir, &usable, &problem);
    if (!usable)
        cli.fail(problem);
    const QString file = server ? dir : Database::databaseFile(dir);
    if ((server ? Database::holdsDatabase(dir) : QFileInfo::exists(file)) && !args.has(QStringLiteral("--force")))
        cli.fail(QStringLiteral("There is already a Quorimet database at %1; use --force to recreate it")
                     .arg(DatabaseLocation::shown(dir)));
    if (!server && QFileInfo(dir).exists() && !QFileInfo(dir).isDir())
        cli.fail(QStringLiteral("%1 is not a directory").arg(QDir::toNativeSeparators(dir)));
    ws.dataModule().CreateDatabase(file);
    if (!Database::holdsDatabase(dir))
        cli.fail(QStringLiteral("The database could not be created in %1").arg(DatabaseLocation::shown(dir)));
    out() << "Database created in " << DatabaseLocation::shown(dir) << Qt::endl;
    if (args.has(QStringLiteral("--no-sample")))
        return;
    // As the desktop program's first start does: the shipped experience.
    const QString sample = ws.locations().shippedFile(Workspace::ProductivitySampleFile);
    Database db;
    db.open(dir);
    QString message;
    if (importProductivitySampleIfEmpty(db, sample, nullptr, &message)) {
        out() << "Productivity sample loaded: "
              << db.scalar(QStringLiteral("select count(*) from Productivitys")).toInt() << " rows" << Qt::endl;
    } else if (!QFileInfo::exists(sample)) {
        cli.fail(QStringLiteral("The productivity sample %1 is missing; the database has no productivity rows")
                     .arg(QDir::toNativeSeparators(sample)));
    } else {
        cli.fail(QStringLiteral("The productivity sample could not be loaded: %1").arg(message));
    }
}

void copyDb(Cli &cli)
{
    const CommandArguments &args = cli.args();
    const QString from = DatabaseLocation::absolute(args.positional.at(0));
    const QString to = DatabaseLocation::absolute(args.positional.at(1));
    for (const QString &location : {from, to}) {
        bool usable = true;
        QString problem;
        DatabaseLocation::parse(location, &usable, &problem);
        if (!usable)
            cli.fail(problem);
    }
    if (from == to)
        cli.fail(QStringLiteral("copy-db needs two different locations"));
    Database source;
    if (!source.openIfDatabase(from))
        cli.fail(QStringLiteral("No Quorimet database in %1").arg(DatabaseLocation::shown(from)));
    const bool existing = Database::holdsDatabase(to);
    if (existing && !args.has(QStringLiteral("--force")))
        cli.fail(QStringLiteral("There is already a Quorimet database at %1; use --force to replace its content")
                     .arg(DatabaseLocation::shown(to)));
    if (!existing) {
        // A new database of the system's schema (indexes, triggers), then the rows.
        cli.ws().dataModule().CreateDatabase(DatabaseLocation::isUrl(to) ? to : Database::databaseFile(to));
        if (!Database::holdsDatabase(to))
            cli.fail(QStringLiteral("The database could not be created in %1").arg(DatabaseLocation::shown(to)));
    }
    Database target;
    int rows = 0;
    try {
        target.open(to);
        rows = copyDatabase(source, target);
    } catch (const DbError &e) {
        cli.fail(QStringLiteral("The database could not be copied to %1: %2").arg(DatabaseLocation::shown(to), e.message()));
    }
    out() << "Database copied to " << DatabaseLocation::shown(to) << ": " << source.tableNames().size() << " tables, "
          << rows << " rows" << Qt::endl;
}

void info(Cli &cli)
{
    cli.openDatabase();
    TDM_BDE &dm = cli.ws().dataModule();
    out() << "Database version: " << dm.GetDBVersion() << '\n'
          << (DatabaseLocation::isUrl(dm.path()) ? "Database server: " : "Database directory: ")
          << DatabaseLocation::shown(dm.path()) << Qt::endl;
}

void projects(Cli &cli)
{
    cli.openDatabase();
    for (const ProjectEntry &p : cli.ws().projects())
        out() << p.name << '\t' << p.index << '\n';
    out().flush();
}

} // namespace quorimet
