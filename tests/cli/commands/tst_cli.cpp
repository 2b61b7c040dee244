/*
 * Runs the quorimet-cli program as a separate process and checks its exit code, output and error
 * text for usage mistakes, database creation, unusable databases, settings and read-only files.
 * Each test row starts with a new CliRunner and so a new home, builds the folder or database it
 * needs there, and then calls the tool. Where a command line cannot set up the state, the test
 * writes to the same file through the Database class, Qt's SQLite driver or plain file access.
 * Such connections, and the files and settings written, are closed or flushed in an inner block
 * before the tool runs, except where a held lock is what is being tested. A wrong command line is
 * expected to give exit code 2, and a command that fails at its work gives 1.
 */
#include "cli_runner.h"
#include "immutable_file.h"
#include "database/database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quorimet;

// What a command does with a database that can only be read.
enum class ReadOnlyUse { Reads, Writes, RunsOnCopy };

// Qt Test calls a _data function before init, so the data rows must not use home() or cli(). Paths
// in the rows are therefore written as placeholders, "%1" or "@", and filled in by the test
// itself.
class TestCli : public QObject
{
    Q_OBJECT

private:
    using Result = CliRunner::Result;

    // Replaced in init for each row, so nothing a row leaves in its home reaches the next one.
    std::unique_ptr<CliRunner> m_cli;

    // Gives a path without creating it; the "missing directory" row depends on that. Without an
    // argument it is the home itself.
    QString home(const QString &rel = {}) const { return m_cli->home(rel); }
    Result cli(const QStringList &args) { return m_cli->run(args); }
    // For a program other than the built one, such as the copy made in badSettingsValueIsReported.
    Result run(const QString &program, const QStringList &args) { return m_cli->run(program, args); }

    // The desktop program's settings file inside the test home. Tests write it to stand for a
    // desktop user's choice of database.
    QString userConfig() const { return home(QStringLiteral(".config/Mireva/Quorimet.conf")); }

private Q_SLOTS:
    void init()
    {
        // Every user setting the tool reads lives in a fresh home.
        m_cli = std::make_unique<CliRunner>();
        QVERIFY(m_cli->isValid());
    }

    // The rows cover both levels of parsing: an option before the command is refused by the tool
    // as a whole, one after it by the command, whose name then starts the message.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("no command") << QStringList{} << 2 << "no command given";
        QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << 2 << "unknown command 'frobnicate'";
        QTest::newRow("unknown option") << QStringList{u"--colour"_s, u"info"_s} << 2 << "unknown option '--colour'";
        // --db is the last word here, so there is nothing left to take as its value.
        QTest::newRow("option without value") << QStringList{u"--db"_s} << 2 << "option --db needs a value";
        QTest::newRow("create-db without directory") << QStringList{u"create-db"_s} << 2 << "create-db needs 1 argument(s), got 0";
        QTest::newRow("unknown flag of a command") << QStringList{u"create-db"_s, u"x"_s, u"--overwrite"_s} << 2 << "create-db: unknown option '--overwrite'";
        QTest::newRow("info takes no arguments") << QStringList{u"info"_s, u"extra"_s} << 2 << "info takes no arguments";
        QTest::newRow("help of two commands") << QStringList{u"help"_s, u"report"_s, u"info"_s} << 2 << "help takes one command, got report info";
    }

    // Besides its own message, each usage error must point the user to --help.
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, errorText);
        const Result r = cli(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(errorText), qPrintable(r.err));
        QVERIFY(r.err.contains(QLatin1String("--help")));
    }

    // Help that was asked for is a success and goes to standard output, unlike the usage errors
    // above.
    void help()
    {
        const Result r = cli({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        for (const char *command : {"create-db DIR [--force]", "info", "projects", "--db DIR", "--project NAME", "Exit status"})
            QVERIFY2(r.out.contains(QLatin1String(command)), command);
    }

    // Follows a new database through its first use: create it, describe it, add projects, list
    // them.
    void createDescribeAndList()
    {
        // The parent folder "estimates" does not exist yet, so create-db has to make the whole
        // path.
        const QString dir = home(QStringLiteral("estimates/db1"));
        Result r = cli({QStringLiteral("create-db"), dir});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(Database::holdsDatabase(dir));

        r = cli({QStringLiteral("--db"), dir, QStringLiteral("info")});
        QCOMPARE(r.exitCode, 0);
        // The whole output is compared, so a new database version or an added line has to be
        // changed here as well.
        QCOMPARE(r.out, QStringLiteral("Database version: 2.3\nDatabase directory: %1\n").arg(dir));

        {
            Database db;
            db.open(dir);
            // The new database has no projects, so these get the numbers 1, 2 and 3 in this order.
            // Capitals sort before small letters, which puts alpha, number 2, last in the list.
            for (const char *name : {"Zulu", "alpha", "Mike"})
                db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{u"n"_s, QString::fromLatin1(name)}});
        }
        // The other spelling of the option, with the value after an equals sign.
        r = cli({QStringLiteral("--db=") + dir, QStringLiteral("projects")});
        QCOMPARE(r.exitCode, 0);
        // Ordered by name as the database compares text.
        QCOMPARE(r.out, QStringLiteral("Mike\t3\nZulu\t1\nalpha\t2\n"));

        // The tool never changes the desktop user's settings.
        QVERIFY(!QFile::exists(userConfig()) || !QSettings(userConfig(), QSettings::IniFormat).contains(QStringLiteral("LocationInfo/DBPath")));
    }

    // The project added here shows which database is present: it must survive the refused
    // create-db and be gone after the forced one.
    void existingDatabaseNeedsForce()
    {
        const QString dir = home(QStringLiteral("db"));
        QCOMPARE(cli({QStringLiteral("create-db"), dir}).exitCode, 0);
        {
            Database db;
            db.open(dir);
            db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Precious')"));
        }
        // The command line is correct, so this is a failure of the work, code 1, and not a usage
        // error.
        Result r = cli({QStringLiteral("create-db"), dir});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("already a Quorimet database")), qPrintable(r.err));
        QCOMPARE(cli({QStringLiteral("--db"), dir, QStringLiteral("projects")}).out, QStringLiteral("Precious\t1\n"));

        r = cli({QStringLiteral("create-db"), dir, QStringLiteral("--force")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(cli({QStringLiteral("--db"), dir, QStringLiteral("projects")}).out, QString());
    }

    // A database file that cannot be read is not "already a database": it is
    // said as what it is, and --force replaces it.
    void damagedDatabaseIsReplacedWithForce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("a database cut short") << "truncated";
    }

    // Goes through what a user would do: a command fails and names the way out, a plain create-db
    // still refuses, and with --force the folder holds a working database again.
    void damagedDatabaseIsReplacedWithForce()
    {
        QFETCH(QString, kind);
        const QString dir = home(QStringLiteral("damaged"));
        QVERIFY(QDir().mkpath(dir));
        QByteArray content = "half a database";
        if (kind == QLatin1String("truncated")) {
            const QString whole = home(QStringLiteral("whole"));
            QCOMPARE(cli({QStringLiteral("create-db"), whole}).exitCode, 0);
            QFile f(Database::databaseFile(whole));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The first third keeps the SQLite header, so the file looks like a database at its
            // start while most of its pages are gone. The text row fails already at the header.
            content = f.read(f.size() / 3);
        }
        {
            // The block closes the file, so the content is on disk before the tool opens it.
            QFile f(Database::databaseFile(dir));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Result r = cli({QStringLiteral("--db"), dir, QStringLiteral("projects")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String(" (create-db --force replaces it)")), qPrintable(r.err));
        r = cli({QStringLiteral("create-db"), dir});
        QCOMPARE(r.exitCode, 1);
        // A damaged file is still not overwritten without being told to, as it may be all the user
        // has left.
        QVERIFY2(r.err.contains(QLatin1String("; use --force to replace it")),
                 qPrintable(r.err));
        r = cli({QStringLiteral("create-db"), dir, QStringLiteral("--force")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(Database::holdsDatabase(dir));
        QCOMPARE(cli({QStringLiteral("--db"), dir, QStringLiteral("projects")}).exitCode, 0);
    }

    // A database another program holds locked is never taken for a damaged
    // file: --force does not replace it.
    void lockedDatabaseIsNotReplaced()
    {
        // The lock is held by this process while the tool runs in another one, as with two real
        // programs.
        const QString dir = home(QStringLiteral("locked"));
        QCOMPARE(cli({QStringLiteral("create-db"), dir, QStringLiteral("--no-sample")}).exitCode, 0);
        {
            Database db;
            db.open(dir);
            db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Precious')"));
        }
        {
            // A connection name of its own keeps this apart from the connections that Database
            // opens.
            QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
            lock.setDatabaseName(Database::databaseFile(dir));
            QVERIFY(lock.open());
            QSqlQuery exclusive(lock);
            // An exclusive transaction in SQLite keeps other connections from writing, and from
            // reading too unless the database uses a write-ahead log.
            QVERIFY(exclusive.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            const Result r = cli({QStringLiteral("create-db"), dir, QStringLiteral("--force")});
            // The lock is given up before the result is checked, because a failing QCOMPARE
            // returns at once and would leave it held.
            QVERIFY(exclusive.exec(QStringLiteral("ROLLBACK")));
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(QLatin1String("is locked by another program")), qPrintable(r.err));
            lock.close();
        }
        // Qt wants a connection removed after the last database and query objects using it are
        // gone, so this stands outside the block.
        QSqlDatabase::removeDatabase(QStringLiteral("lock"));
        // The project is still there: the forced create-db has replaced nothing.
        QCOMPARE(cli({QStringLiteral("--db"), dir, QStringLiteral("projects")}).out, QStringLiteral("Precious\t1\n"));
    }

    // A folder the tool cannot write into is said so once, and nothing is
    // reported as created. The administrator writes into folders whatever
    // their permissions, so run as root the folder is a process's entry in
    // the process table, where no one can create a file.
    void readOnlyFolderIsRefused()
    {
        // The effective user decides, since that is what the system checks when a file is created.
        const bool root = geteuid() == 0;
        const QString dir = root ? QStringLiteral("/proc/1") : home(QStringLiteral("readonly"));
        if (root) {
            if (!QFileInfo(dir).isDir())
                QSKIP("no process table to stand for a folder root cannot write");
        } else {
            QVERIFY(QDir().mkpath(dir));
            // The owner may list and enter the folder but not create files in it.
            QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        }
        // Checks the setup itself: on a folder that can be written, the test would prove nothing.
        QVERIFY(!QFileInfo(dir).isWritable());
        const Result r = cli({QStringLiteral("create-db"), dir});
        // Write permission is given back before the checks, as one that fails leaves the function
        // and the folder would stay as it is.
        if (!root)
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("the folder is not writable")), qPrintable(r.err));
        QVERIFY(!r.out.contains(QLatin1String("Database created")));
    }

    // The messages hold "%1" for the folder, which is not known until the test runs.
    void badDatabaseDirectories_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing directory") << "missing" << "The folder %1 does not exist";
        QTest::newRow("empty directory") << "empty" << "The folder %1 holds no Quorimet database (no file ProductProjects.DB)";
        // This hint belongs to the three rows where a file is there but is of no use as a
        // database. It is absent for a missing or empty folder, and for a locked database, which
        // is whole and must not be replaced.
        const QString replace = u" (create-db --force replaces it)"_s;
        QTest::newRow("file that is not a database") << "garbage" << u"%1/ProductProjects.DB is not a database file"_s + replace;
        QTest::newRow("database of another program")
            << "foreign" << u"The database in %1 is not a Quorimet database (it has no table Projects_Type_L)"_s + replace;
        QTest::newRow("database cut short") << "truncated" << u"The database file %1/ProductProjects.DB is cut short: it is damaged"_s + replace;
        QTest::newRow("database locked by another program") << "locked" << "The database in %1 is locked by another program";
    }

    // Builds the one kind of bad folder the row names, then runs info on it. The "empty" row needs
    // no branch of its own: the folder is made and nothing put in.
    void badDatabaseDirectories()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // A database the desktop would fall back to must not be used instead.
        const QString fallback = home(QStringLiteral("fallback"));
        QCOMPARE(cli({QStringLiteral("create-db"), fallback}).exitCode, 0);
        {
            // The settings object writes its file when it is destroyed, so the block ends before
            // the tool is started.
            QSettings s(userConfig(), QSettings::IniFormat);
            s.setValue(QStringLiteral("LocationInfo/DBPath"), fallback);
        }
        const QString dir = home(QStringLiteral("bad"));
        if (kind != QLatin1String("missing"))
            QDir().mkpath(dir);
        const QString file = Database::databaseFile(dir);
        if (kind == QLatin1String("garbage")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database at all");
        } else if (kind == QLatin1String("foreign")) {
            // A proper SQLite file with a table that is not one of Quorimet's: it opens without
            // error and has to be told apart by its tables.
            Database db;
            db.open(dir, true);
            db.exec(QStringLiteral("create table Accounts (Name CHAR(20))"));
        } else if (kind == QLatin1String("truncated") || kind == QLatin1String("locked")) {
            // Both kinds start from a whole database, the fallback made above. For "truncated" it
            // is then cut to half its size.
            QVERIFY(QFile::copy(Database::databaseFile(fallback), file));
            if (kind == QLatin1String("truncated"))
                QVERIFY(QFile::resize(file, QFileInfo(file).size() / 2));
        }
        // Another program that keeps the database locked beyond the busy timeout.
        QSqlDatabase locker;
        // For the other kinds locker stays a default object, which is not valid; the cleanup below
        // uses that to know whether there is a lock to release.
        if (kind == QLatin1String("locked")) {
            locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            locker.setDatabaseName(file);
            QVERIFY(locker.open());
            // The transaction belongs to the connection, so it stays open after this temporary
            // query is gone.
            QVERIFY(QSqlQuery(locker).exec(QStringLiteral("begin exclusive")));
        }
        const Result r = cli({QStringLiteral("--db"), dir, QStringLiteral("info")});
        // Cleans up before the checks, which leave the function when they fail.
        if (locker.isValid()) {
            QSqlQuery(locker).exec(QStringLiteral("rollback"));
            locker.close();
            // The variable still refers to the connection. Assigning an empty object lets go of
            // it, so that removeDatabase does not find it in use.
            locker = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        }
        QCOMPARE(r.exitCode, 1);
        // The error output must be this one line and nothing more. A contains check would miss a
        // second message, for example from an attempt to open the fallback.
        QCOMPARE(r.err.trimmed(), QStringLiteral("quorimet-cli: ") + message.arg(dir));
        QVERIFY(r.out.isEmpty());
    }

    // With no --db the tool takes the folder stored in the desktop program's settings.
    void withoutDbOpensTheDesktopDatabase()
    {
        const QString dir = home(QStringLiteral("desktop-db"));
        QCOMPARE(cli({QStringLiteral("create-db"), dir}).exitCode, 0);
        {
            QSettings s(userConfig(), QSettings::IniFormat);
            s.setValue(QStringLiteral("LocationInfo/DBPath"), dir);
        }
        const Result r = cli({QStringLiteral("info")});
        QCOMPARE(r.exitCode, 0);
        // Just the last line is compared, since this test is about which folder was chosen; the
        // version line is checked in createDescribeAndList.
        QVERIFY2(r.out.endsWith(QStringLiteral("Database directory: %1\n").arg(dir)), qPrintable(r.out));
    }

    // The settings file beside the executable is read before anything else;
    // a value it holds wrongly is said, and the command still runs.
    void badSettingsValueIsReported_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("message");
        QTest::newRow("task plan switch") << QByteArray("UseMessageBox=Y\nPreferClipBoardToCSV=maybe\n")
                                          << "maybe is not valid boolean value (Y,J,I,N,True,False)";
        // Message boxes are switched off here, and the wrong value must still be reported on the
        // error output.
        QTest::newRow("message boxes off") << QByteArray("UseMessageBox=N\nActTaskPlanCode.Checked=often\n")
                                           << "often is not valid boolean value (Y,J,I,N,True,False)";
        // The wrong value is in the message box switch itself, which must not keep the message
        // from being shown.
        QTest::newRow("message box switch") << QByteArray("UseMessageBox=perhaps\n")
                                            << "perhaps is not valid boolean value (Y,J,I,N,True,False)";
    }

    // The tool looks for Quorimet.INI beside its own executable, so the test needs a copy in a
    // folder where it can put one.
    void badSettingsValueIsReported()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, message);
        const QString dir = home(QStringLiteral("db"));
        QCOMPARE(cli({QStringLiteral("create-db"), dir, QStringLiteral("--no-sample")}).exitCode, 0);
        // A copy of the tool of its own, so that its settings file is this test's.
        const QString binDir = home(QStringLiteral("installed/bin"));
        QVERIFY(QDir().mkpath(binDir));
        const QString program = binDir + QStringLiteral("/quorimet-cli");
        // QFile::copy takes the permissions along, so the copy can be run as a program.
        QVERIFY(QFile::copy(CliRunner::program(), program));
        QFile ini(binDir + QStringLiteral("/Quorimet.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        // Closing writes the settings out before the tool reads them.
        ini.close();
        const Result r = run(program, {QStringLiteral("--db"), dir, QStringLiteral("projects")});
        // A wrong setting is a warning, not a failure: the command must still end with 0.
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // A database this user can only read: the commands that would change it
    // are refused before they start, naming the database; the others work;
    // a run that stores only what it works out runs on a private copy and
    // prints what the same run prints on a database that can be written; the
    // file is never touched.
    void readOnlyDatabase_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("use");
        // The data column is an int, so the enum values are turned into numbers here and back
        // again in the switch of the test.
        const int reads = int(ReadOnlyUse::Reads);
        const int writes = int(ReadOnlyUse::Writes);
        const int copy = int(ReadOnlyUse::RunsOnCopy);
        QTest::newRow("projects") << QStringList{u"projects"_s} << reads;
        QTest::newRow("info") << QStringList{u"info"_s} << reads;
        QTest::newRow("show-project") << QStringList{u"show-project"_s} << reads;
        QTest::newRow("rows") << QStringList{u"rows"_s, u"Actors"_s} << reads;
        // Some commands in this group write a file, but into the home. What counts is that they
        // only read the database.
        QTest::newRow("export-project") << QStringList{u"export-project"_s, u"@/out.xml"_s} << reads;
        QTest::newRow("report product") << QStringList{u"report"_s, u"product"_s, u"--text"_s, u"@/r.txt"_s} << reads;
        QTest::newRow("task-plan") << QStringList{u"task-plan"_s, u"--output"_s, u"@/plan.csv"_s} << reads;
        QTest::newRow("accuracy") << QStringList{u"accuracy"_s} << reads;
        QTest::newRow("export-productivity") << QStringList{u"export-productivity"_s, u"@/rows.xml"_s} << reads;
        QTest::newRow("set-project") << QStringList{u"set-project"_s, u"Maximum_Effort=200"_s} << writes;
        // create-db names its folder itself. "@/db" becomes the same folder that the test passes
        // with --db.
        QTest::newRow("create-db --force") << QStringList{u"create-db"_s, u"@/db"_s, u"--force"_s} << writes;
        QTest::newRow("save-project-as") << QStringList{u"save-project-as"_s, u"Copy"_s} << writes;
        QTest::newRow("remove-project") << QStringList{u"remove-project"_s, u"--project"_s, u"Alpha"_s} << writes;
        QTest::newRow("add-row") << QStringList{u"add-row"_s, u"Actors"_s, u"Actor_Name=Clerk"_s} << writes;
        QTest::newRow("delete-rows") << QStringList{u"delete-rows"_s, u"Actors"_s, u"--project"_s, u"Alpha"_s} << writes;
        QTest::newRow("import-productivity") << QStringList{u"import-productivity"_s, u"@/out.xml"_s} << writes;
        // A size range given is stored with the project.
        QTest::newRow("estimate --size-range")
            << QStringList{u"estimate"_s, u"--method"_s, u"UCPT"_s, u"--ranges"_s, u"--size-range"_s, u"80,130"_s} << writes;
        // The same estimate as the row above but without --size-range, so it has nothing of the
        // user's to store and may run on a copy.
        QTest::newRow("estimate") << QStringList{u"estimate"_s, u"--method"_s, u"UCPT"_s, u"--ranges"_s} << copy;
        QTest::newRow("compare") << QStringList{u"compare"_s} << copy;
        QTest::newRow("report results")
            << QStringList{u"report"_s, u"results"_s, u"--method"_s, u"UCPT"_s, u"--text"_s, u"@/r.txt"_s} << copy;
        // A single "@" becomes the home itself, given here as the folder to print into.
        QTest::newRow("print-selected") << QStringList{u"print-selected"_s, u"@"_s, u"--method"_s, u"UCPT"_s} << copy;
    }

    // All setup has to be done before the file is made immutable: the project, its measurement,
    // the rename, the writable twin and the checksum. After that a single command runs, and the
    // switch checks what its group promises.
    void readOnlyDatabase()
    {
        QFETCH(QStringList, args);
        QFETCH(int, use);
        const QString dir = home(QStringLiteral("db"));
        const QString writable = home(QStringLiteral("writable"));
        QCOMPARE(cli({QStringLiteral("create-db"), dir}).exitCode, 0);
        {
            // The values come straight from SQL, so the project has what an estimate asks for,
            // such as its type, technology, staff cost and rates.
            Database db;
            db.open(dir);
            db.exec(QStringLiteral("insert into ProductProjects (Project_Name, Product_Name_Long, Product_Type, "
                                   "Project_Type, Project_Technology, Maximum_Effort, Maximum_Time, "
                                   "Requirement_Change_Rate, Overhead_Rate, Monthly_Personnel_Cost) "
                                   "values ('Alpha', 'Alpha system', 'PC', 'DEVL', 'PROC', 100, 12, 0.1, 0.2, 8000)"));
        }
        // Use cases to estimate from; the file names its own project, which keeps the name Alpha.
        QCOMPARE(cli({QStringLiteral("import-measurement"), QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples/tickets_requirements.xml"),
                      QStringLiteral("--db"), dir})
                     .exitCode,
                 0);
        {
            Database db;
            db.open(dir);
            // There is no where clause: the database holds one project, and the rows that pass
            // "--project Alpha" need it under this name whatever the import called it.
            db.exec(QStringLiteral("update ProductProjects set Project_Name = 'Alpha'"));
        }
        // The twin must be taken after the import and the rename, so that both databases hold the
        // same data when their outputs are compared.
        QCOMPARE(cli({QStringLiteral("copy-db"), dir, writable}).exitCode, 0);
        // An input file for the import-productivity row, so that a missing file cannot be the
        // reason why it fails. The export-project row writes to the same path.
        QFile out(home(QStringLiteral("out.xml")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<Productivity/>\n");
        out.close();
        // A checksum of the whole file shows a change of even one byte. If the file cannot be
        // opened the result is empty.
        const auto digest = [&dir] {
            QFile f(Database::databaseFile(dir));
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray before = digest();
        // The immutable flag also stops root, who could write to a file whatever its permissions.
        // The object has to live until the end of the test, so it must not become a temporary.
        const ImmutableFile immutable(Database::databaseFile(dir));
        if (!immutable.ok())
            QSKIP(qPrintable(QStringLiteral("NOT TESTED: no read-only file for this user: chattr +i failed: ") + immutable.why()));
        // args is this row's own copy, so replacing in place is fine: "@/out.xml" becomes the path
        // of out.xml in the home.
        for (QString &a : args)
            a.replace(u"@"_s, home());
        const Result r = cli(QStringList{QStringLiteral("--db"), dir} + args);
        switch (ReadOnlyUse(use)) {
        case ReadOnlyUse::Writes:
            QCOMPARE(r.exitCode, 1);
            // The message names the folder and the command, which is the first word of args
            // because --db is added in front of it separately.
            QVERIFY2(r.err.contains(QStringLiteral("The database in %1 is read-only; %2 needs to write to it").arg(dir, args.first())),
                     qPrintable(r.err));
            break;
        case ReadOnlyUse::Reads:
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            break;
        case ReadOnlyUse::RunsOnCopy: {
            // The run counts as a success, but the user must be told that nothing is stored.
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QVERIFY2(r.err.contains(QStringLiteral("The database in %1 is read-only: %2 works on a copy of it and stores nothing")
                                        .arg(dir, args.first())),
                     qPrintable(r.err));
            // The same arguments on the writable twin give the expected output. A report file
            // named in them is simply written a second time, since standard output is what is
            // compared.
            const Result same = cli(QStringList{QStringLiteral("--db"), writable} + args);
            QVERIFY2(same.exitCode == 0, qPrintable(same.err));
            QCOMPARE(r.out, same.out);
            // Two empty outputs would be equal as well, so the comparison needs this check to mean
            // something.
            QVERIFY(!r.out.isEmpty());
            // The copy goes with the run (the private folder is in the runtime
            // folder, else in the cache folder).
            for (const QString &runs : {home(QStringLiteral("run/quorimet")), home(QStringLiteral(".cache/quorimet"))})
                QCOMPARE(QDir(runs).entryList({QStringLiteral("*Run_*")}, QDir::AllEntries | QDir::Hidden), QStringList());
            break;
        }
        }
        // Checked for all three groups: refused, reading or running on a copy, the file must be
        // byte for byte what it was.
        QCOMPARE(digest(), before);
    }

    // projects would list the whole database anyway, yet a wrong --project must still be an error
    // and not be passed over.
    void unknownProjectIsAnError()
    {
        const QString dir = home(QStringLiteral("db"));
        QCOMPARE(cli({QStringLiteral("create-db"), dir}).exitCode, 0);
        const Result r = cli({QStringLiteral("--db"), dir, QStringLiteral("--project"), QStringLiteral("Nope"), QStringLiteral("projects")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QLatin1String("There is no project named \"Nope\"")));
    }
};

// Starts a core application without a graphical one, so the tests run on a machine with no
// display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
