#include "cli_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList RecordValues{
    u"Product_Name_Long=Ticket system"_s, u"Product_Name_Short=TICKETS"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
    u"Project_Technology=PROC"_s, u"Maximum_Effort=100"_s, u"Monthly_Personnel_Cost=8000"_s, u"Requirement_Change_Rate=0.1"_s,
    u"Overhead_Rate=0.2"_s,
};

// A requirements file of the project's product with many use cases.
QByteArray measurementFile(int entities, const char *product = "TICKETS")
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--DOCTYPE RENTITY SYSTEM \"RENTITY.xsd\"-->\n<RENTITY>\n"
                     "  <HEADER Product=\"";
    out += product;
    out += "\" Tool=\"test\"/>\n";
    static const char *types[] = {"BATC", "ONLI", "DIST", "WEB", "SYST", "REAL"};
    for (int i = 0; i < entities; ++i)
        out += QByteArray("  <USECASE Entity=\"Item\" EType=\"") + types[i % 6] + "\" EName=\"Use case " + QByteArray::number(i)
               + "\">\n    <PATHS>" + QByteArray::number(1 + i % 4) + "</PATHS>\n    <STEPS>" + QByteArray::number(2 + i % 9)
               + "</STEPS>\n    <INPUTS>3</INPUTS>\n    <OUTPUTS>2</OUTPUTS>\n    <CHANGE>1</CHANGE>\n  </USECASE>\n";
    out += "</RENTITY>\n";
    return out;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Every row of every table of a database, in storage order, after the engine
// has rolled back whatever a killed writer left in its journal. An empty
// string when the file fails the engine's integrity check.
QString contents(const QString &dbDir)
{
    static int counter = 0;
    const QString name = QStringLiteral("dump_%1").arg(++counter);
    QString text;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbDir + QStringLiteral("/ProductProjects.DB"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("pragma integrity_check"));
            if (q.next() && q.value(0).toString() == QLatin1String("ok")) {
                QStringList tables;
                q.exec(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
                while (q.next())
                    tables << q.value(0).toString();
                for (const QString &table : std::as_const(tables)) {
                    text += QStringLiteral("[%1]\n").arg(table);
                    q.exec(QStringLiteral("select * from \"%1\"").arg(table));
                    while (q.next()) {
                        QStringList values;
                        for (int i = 0; i < q.record().count(); ++i)
                            values << q.value(i).toString();
                        text += values.join(u'\t') + u'\n';
                    }
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return text;
}

// The lines of a dump that neither the old nor the new content has.
QString difference(const QString &now, const QString &before, const QString &after)
{
    const QStringList old = before.split(u'\n');
    const QStringList complete = after.split(u'\n');
    QStringList odd;
    for (const QString &line : now.split(u'\n'))
        if (!old.contains(line) || !complete.contains(line))
            odd << line;
    return odd.mid(0, 5).join(QStringLiteral(" | "));
}

bool copyDirectory(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(to).entryList(QDir::Files))
        QFile::remove(to + u'/' + name);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    return true;
}

} // namespace

// The command-line tool against a full disk and a sudden end: whatever
// happens, the database passes the engine's integrity check and holds either
// what it held before the command or what the command completes, never a mix;
// a command that could not store its work says so and exits with 1.
class TestCliFaults : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CliRunner> m_cli;
    QString m_db;

    CliRunner::Result run(const QStringList &args, const QString &db = {}, const std::function<void()> &setup = {})
    {
        return m_cli->run(QStringList{u"--db"_s, db.isEmpty() ? m_db : db} + args, setup);
    }

    QString path(const QString &name) const { return m_cli->home(name); }

    // The files each case reads, made once per test from the database of init().
    static QByteArray csvFile(int rows, int first)
    {
        QByteArray csv = "SizeUnit;ProjectType;Technology;ProjectName;Units;PersonMonths\n";
        for (int i = first; i < first + rows; ++i)
            csv += "FCPT;DEVL;PROC;Project" + QByteArray::number(i) + ';' + QByteArray::number(100 + i) + ';'
                   + QByteArray::number(5 + i % 20) + "\n";
        return csv;
    }

    // The files each case reads; the database's experience is made to differ
    // from both the productivity file and the CSV file, so that every command
    // changes the database.
    void prepareFiles()
    {
        QVERIFY(writeFile(path(u"many.xml"_s), measurementFile(20000)));
        QCOMPARE(run({u"export-productivity"_s, path(u"productivity.xml"_s)}).exitCode, 0);
        QCOMPARE(run({u"export-project"_s, path(u"project.xml"_s)}).exitCode, 0);
        QVERIFY(writeFile(path(u"experience.csv"_s), csvFile(5000, 0)));
        QVERIFY(writeFile(path(u"seed.csv"_s), csvFile(50, 90000)));
        QCOMPARE(run({u"import-csv"_s, path(u"seed.csv"_s), u"--clear"_s}).exitCode, 0);
    }

    static QStringList withPaths(QStringList args, const CliRunner &cli)
    {
        for (QString &a : args)
            if (a.startsWith(u'@'))
                a = cli.home(a.mid(1));
        return args;
    }

    void commands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("import-measurement") << QStringList{u"import-measurement"_s, u"@many.xml"_s};
        QTest::newRow("import-productivity") << QStringList{u"import-productivity"_s, u"@productivity.xml"_s};
        QTest::newRow("import-project --overwrite") << QStringList{u"import-project"_s, u"@project.xml"_s, u"--overwrite"_s, u"--project"_s, u"Tickets"_s};
        QTest::newRow("save-project-as") << QStringList{u"save-project-as"_s, u"Tickets copy"_s};
        QTest::newRow("import-csv --clear") << QStringList{u"import-csv"_s, u"@experience.csv"_s, u"--clear"_s};
    }

private Q_SLOTS:
    void init()
    {
        m_cli = std::make_unique<CliRunner>();
        m_db = m_cli->home(QStringLiteral("db"));
        CliRunner::Result r = m_cli->run({u"create-db"_s, m_db});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = run(QStringList{u"new-project"_s, u"Tickets"_s} + RecordValues);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(writeFile(path(u"some.xml"_s), measurementFile(3000)));
        r = run({u"import-measurement"_s, path(u"some.xml"_s)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    void fullDiskFailsAndChangesNothing_data() { commands_data(); }

    // No file may grow beyond a few pages: the engine cannot write its journal
    // or the database, as on a full disk.
    void fullDiskFailsAndChangesNothing()
    {
        QFETCH(QStringList, args);
        prepareFiles();
        const QString before = contents(m_db);
        QVERIFY(!before.isEmpty());
        const CliRunner::Result r = run(withPaths(args, *m_cli), {}, [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16384, 16384};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("disk")), qPrintable(r.err));
        QVERIFY2(!r.out.contains(QStringLiteral("Imported")), qPrintable(r.out));
        QCOMPARE(contents(m_db), before);
    }

    // A database that cannot be written is not left behind half made: the
    // retry is not blocked, and the cause is named.
    void createDbOnAFullDiskLeavesNothing()
    {
        // Room for the creation script, not for the database it makes.
        const QString dir = path(u"new/deeper"_s);
        const CliRunner::Result r = m_cli->run({u"create-db"_s, dir}, [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{200000, 200000};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("The database could not be created in ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("disk")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/ProductProjects.DB")));
        QVERIFY(!QFileInfo::exists(path(u"new"_s)));
        const CliRunner::Result retry = m_cli->run({u"create-db"_s, dir});
        QVERIFY2(retry.exitCode == 0, qPrintable(retry.err));

        // Recreating a database that exists: it keeps what it held.
        const QString before = contents(m_db);
        const CliRunner::Result forced = m_cli->run({u"create-db"_s, m_db, u"--force"_s}, [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16384, 16384};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        QCOMPARE(forced.exitCode, 1);
        QCOMPARE(contents(m_db), before);
    }

    // A file the tool writes over an old one: on a full disk the old file
    // stays whole, and the command fails.
    void writtenFileSurvivesAFullDisk_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("room"); // bytes a file may hold; 0: all but the last 100 bytes of the complete output
        QTest::newRow("xml-write --output") << QStringList{u"xml-write"_s, u"@many.xml"_s, u"--output"_s, u"@target.xml"_s} << "target.xml" << 4096;
        QTest::newRow("export-productivity") << QStringList{u"export-productivity"_s, u"@target.xml"_s} << "target.xml" << 4096;
        QTest::newRow("export-project") << QStringList{u"export-project"_s, u"@target.xml"_s} << "target.xml" << 4096;
        QTest::newRow("report --text") << QStringList{u"report"_s, u"product"_s, u"--text"_s, u"@target.txt"_s} << "target.txt" << 1024;
        QTest::newRow("print-table --text") << QStringList{u"print-table"_s, u"Use_Cases"_s, u"--text"_s, u"@target.txt"_s} << "target.txt" << 4096;
        QTest::newRow("print-table --pdf") << QStringList{u"print-table"_s, u"Use_Cases"_s, u"--pdf"_s, u"@target.pdf"_s} << "target.pdf" << 4096;
        QTest::newRow("print-table --pdf, only its end lost") << QStringList{u"print-table"_s, u"Use_Cases"_s, u"--pdf"_s, u"@target.pdf"_s} << "target.pdf" << 0;
        QTest::newRow("task-plan --output") << QStringList{u"task-plan"_s, u"--output"_s, u"@target.csv"_s} << "target.csv" << 1024;
        QTest::newRow("print-selected") << QStringList{u"print-selected"_s, u"@"_s} << "Tickets_ProductProjects.DB.TXT" << 1024;
    }

    void writtenFileSurvivesAFullDisk()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, target);
        QFETCH(int, room);
        QVERIFY(writeFile(path(u"many.xml"_s), measurementFile(2000)));
        args = withPaths(args, *m_cli);
        if (room == 0) {
            const CliRunner::Result complete = run(args);
            QVERIFY2(complete.exitCode == 0, qPrintable(complete.err));
            room = int(QFileInfo(path(target)).size()) - 100;
        }
        const QByteArray old = measurementFile(1) + QByteArray(1500, ' ');
        QVERIFY(writeFile(path(target), old));
        const CliRunner::Result r = run(args, {}, [room] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(room), rlim_t(room)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(!r.out.contains(QStringLiteral("ritten")), qPrintable(r.out));
        // The system's reason, not an unknown error.
        QVERIFY2(r.err.contains(QStringLiteral("File too large")), qPrintable(r.err));
        QFile f(path(target));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QCOMPARE(QDir(m_cli->home()).entryList({target + QStringLiteral("*")}, QDir::Files), QStringList{target});
    }

    // A failed import is reported once, and alone with exit status 1.
    void failedImportIsReportedOnce()
    {
        QVERIFY(writeFile(path(u"open.xml"_s), measurementFile(3).replace("</USECASE>", "<!-- </USECASE>")));
        const CliRunner::Result r = run({u"import-measurement"_s, path(u"open.xml"_s)});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.count(QStringLiteral("This file is incomplete: it ends inside a comment")), 1);
        QVERIFY(!r.out.contains(QStringLiteral("Imported")));
    }

    // A database of the 2.0 layout with much experience, upgraded by the next
    // command, killed at several moments: each time the next opening finds
    // the old layout with all its experience or the current one with all of
    // it, never the new version with its experience lost; the scratch copy of
    // a killed upgrade goes at the next start.
    void killedUpgradeLeavesOldOrNew()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(m_db + QStringLiteral("/ProductProjects.DB"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("begin")));
            for (const char *statement :
                 {"alter table ProductProjects drop column Overhead_Rate", "alter table ProductProjects drop column Monthly_Personnel_Cost",
                  "delete from Tech_Storage where Bunch_Id in ('Risks', 'Resources')", "drop table Actors", "drop table Actors_Type_L",
                  "delete from Objects_Type_L where Object_Name_Short = 'OBJT'", "update DBVersion set DataBaseVersion = '2.0'"})
                QVERIFY2(q.exec(QLatin1String(statement)), statement);
            QVERIFY(q.prepare(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                             "Project_Technology, Nr_Units, Nr_Person_Months) values (?, 'FCPT', 'DEVL', 'PROC', ?, ?)")));
            for (int i = 0; i < 20000; ++i) {
                q.addBindValue(QStringLiteral("Old project %1").arg(i));
                q.addBindValue(100 + i);
                q.addBindValue(5.0 + i % 40);
                QVERIFY(q.exec());
            }
            QVERIFY(q.exec(QStringLiteral("commit")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        const QString original = path(u"original"_s);
        QVERIFY(copyDirectory(m_db, original));
        const QString before = contents(m_db);
        QVERIFY(before.contains(QStringLiteral("Old project 19999")));
        QElapsedTimer clock;
        clock.start();
        const CliRunner::Result done = run({u"info"_s});
        const qint64 duration = clock.elapsed();
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QVERIFY2(done.out.contains(QStringLiteral("2.3")), qPrintable(done.out));
        const QString after = contents(m_db);
        QVERIFY(after.contains(QStringLiteral("Old project 19999")));

        int old = 0;
        int complete = 0;
        for (const double share : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            QVERIFY(copyDirectory(original, m_db));
            QProcess p;
            p.setProcessEnvironment(m_cli->environment());
            p.start(CliRunner::program(), {u"--db"_s, m_db, u"info"_s});
            QVERIFY(p.waitForStarted());
            QThread::msleep(qMax<qint64>(1, qint64(duration * share)));
            p.kill();
            p.waitForFinished();
            const QString now = contents(m_db);
            QVERIFY2(!now.isEmpty(), "the database fails the integrity check");
            QVERIFY2(now == before || now == after,
                     qPrintable(QStringLiteral("a mix after %1 of the run: %2").arg(share).arg(difference(now, before, after))));
            ++(now == before ? old : complete);
            // The next opening completes the upgrade with every row.
            const CliRunner::Result next = run({u"info"_s});
            QVERIFY2(next.exitCode == 0, qPrintable(next.err));
            QCOMPARE(contents(m_db), after);
            QCOMPARE(QDir(path(u"run/quorimet"_s)).entryList({u"QuorimetProductivity_*"_s}, QDir::Files), QStringList());
        }
        qInfo("%d kills left the old layout, %d the new one (the upgrade takes %lld ms)", old, complete, duration);
    }

    // An input that never ends (a device) is read up to the size limit, in
    // bounded memory, and refused with the limit named.
    void endlessInputIsRefusedAtItsLimit()
    {
        const CliRunner::Result r = m_cli->run({u"xml-dump"_s, u"/dev/zero"_s}, [] {
            const rlimit memory{rlim_t(6) << 30, rlim_t(6) << 30};
            setrlimit(RLIMIT_AS, &memory);
        });
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("is larger than 2147483647 bytes")), qPrintable(r.err));
    }

    // A killed compressed export takes its archiver with it, and the next
    // export into the same place removes the temporary archive it left.
    void killedCompressedExportLeavesNothingRunning()
    {
        const QString bin = path(u"fakebin"_s);
        QVERIFY(QDir().mkpath(bin));
        const QString pidFile = path(u"archiver.pid"_s);
        // An archiver that makes its archive and then takes its time.
        QVERIFY(writeFile(bin + u"/arj"_s, "#!/bin/sh\necho $$ > '" + QFile::encodeName(pidFile) + "'\nprintf partial > \"$2\"\nexec sleep 60\n"));
        QVERIFY(QFile::setPermissions(bin + u"/arj"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString archive = path(u"save/db.arj"_s);
        QVERIFY(QDir().mkpath(path(u"save"_s)));
        QProcess p;
        QProcessEnvironment env = m_cli->environment();
        env.insert(u"PATH"_s, bin + u':' + env.value(u"PATH"_s));
        p.setProcessEnvironment(env);
        p.start(CliRunner::program(), {u"--db"_s, m_db, u"export-compressed"_s, archive});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 20000);
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const pid_t archiver = pid_t(f.readAll().trimmed().toLongLong());
        QVERIFY(archiver > 0);
        p.kill();
        p.waitForFinished();
        // The archiver was the tool's child: it is gone, not left to init.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(archiver, 0) != 0, 5000);
        QCOMPARE(QDir(path(u"save"_s)).entryList(QDir::Files | QDir::Hidden).size(), 1);

        const CliRunner::Result r = run({u"export-compressed"_s, archive});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(QDir(path(u"save"_s)).entryList({u"*.partial"_s}, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(QFileInfo(archive).size() > 0);
    }

    void killedCommandLeavesOldOrNew_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("import-measurement") << QStringList{u"import-measurement"_s, u"@many.xml"_s};
        QTest::newRow("import-project --overwrite") << QStringList{u"import-project"_s, u"@project.xml"_s, u"--overwrite"_s, u"--project"_s, u"Tickets"_s};
        QTest::newRow("import-productivity") << QStringList{u"import-productivity"_s, u"@productivity.xml"_s};
        QTest::newRow("save-project-as") << QStringList{u"save-project-as"_s, u"Tickets copy"_s};
        QTest::newRow("import-csv --clear") << QStringList{u"import-csv"_s, u"@experience.csv"_s, u"--clear"_s};
    }

    // The tool killed at several moments of a command: each time the database
    // holds the old content or the command's complete result.
    void killedCommandLeavesOldOrNew()
    {
        QFETCH(QStringList, args);
        prepareFiles();
        const QString original = path(u"original"_s);
        QVERIFY(copyDirectory(m_db, original));
        const QString before = contents(m_db);
        QElapsedTimer clock;
        clock.start();
        const CliRunner::Result done = run(withPaths(args, *m_cli));
        const qint64 duration = clock.elapsed();
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        const QString after = contents(m_db);
        QVERIFY(after != before);

        int old = 0;
        int complete = 0;
        for (const double share : {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.9, 0.97}) {
            QVERIFY(copyDirectory(original, m_db));
            QProcess p;
            p.setProcessEnvironment(m_cli->environment());
            p.start(CliRunner::program(), QStringList{u"--db"_s, m_db} + withPaths(args, *m_cli));
            QVERIFY(p.waitForStarted());
            QThread::msleep(qMax<qint64>(1, qint64(duration * share)));
            p.kill();
            p.waitForFinished();
            const QString now = contents(m_db);
            QVERIFY2(!now.isEmpty(), "the database fails the integrity check");
            QVERIFY2(now == before || now == after, qPrintable(QStringLiteral("a mix after %1 of the run: %2")
                                                                   .arg(share)
                                                                   .arg(difference(now, before, after))));
            ++(now == before ? old : complete);
        }
        qInfo("%d kills left the old content, %d the new one (the command takes %lld ms)", old, complete, duration);
    }
};

QTEST_GUILESS_MAIN(TestCliFaults)
#include "tst_cli_faults.moc"
