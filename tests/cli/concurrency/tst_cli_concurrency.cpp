// Several copies of the command-line tool on one database at once: no write
// is lost, a row two of them change is refused for the second with the row's
// name, imports and save-as are seen whole or not at all, and a project one of
// them removes is refused cleanly for the other.
//
// The order in which the writers reach a row is made certain by a colleague
// on the server: an open transaction of its own holds the row (or the key)
// the writers need, so each writer waits where it would write, in the order
// it started; ending the colleague's transaction lets them go.

#include "cli_runner.h"
#include "test_engine.h"

#include "database/location.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <list>

using namespace Qt::StringLiterals;

namespace {

const QStringList RecordValues{
    u"Product_Name_Long=Ticket system"_s, u"Product_Name_Short=TICKETS"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
    u"Project_Technology=PROC"_s, u"Maximum_Effort=100"_s, u"Monthly_Personnel_Cost=8000"_s, u"Requirement_Change_Rate=0.1"_s,
    u"Overhead_Rate=0.2"_s,
};

const QStringList ProjectTables{u"Actors"_s, u"Use_Cases"_s, u"Objects"_s, u"Interfaces"_s, u"Components"_s,
                                u"TestCases"_s, u"Qualitys"_s, u"Resources"_s, u"Risks"_s, u"Influences"_s};

QStringList sampleFiles()
{
    QStringList files;
    const QDir dir(QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples"));
    for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// Another user's own connection to the server database.
class Colleague
{
public:
    explicit Colleague(const QString &url)
        : m_name(QStringLiteral("colleague_%1").arg(++s_count))
    {
        const quorimet::DatabaseLocation location = quorimet::DatabaseLocation::parse(url);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setDatabaseName(location.database);
        if (!db.open())
            m_error = db.lastError().text();
    }
    ~Colleague()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    // Runs a statement; false with error() when the server refuses it.
    bool run(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (query.exec(statement))
            return true;
        m_error = query.lastError().text();
        return false;
    }
    QVariant value(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(statement) || !query.next()) {
            m_error = query.lastError().text();
            return {};
        }
        return query.value(0);
    }
    // The sessions of the database that wait for a lock. Asked outside a
    // transaction: inside one the server answers from the view it took at
    // the first question.
    int waiting()
    {
        return value(u"select count(*) from pg_stat_activity where datname = current_database() "
                     u"and wait_event_type = 'Lock'"_s)
            .toInt();
    }
    QString error() const { return m_error; }

private:
    static inline int s_count = 0;
    QString m_name;
    QString m_error;
};

} // namespace

class TestCliConcurrency : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CliRunner> m_cli;
    QString m_db;
    std::list<QProcess> m_running;

    QStringList withDb(const QStringList &args) const { return QStringList{u"--db"_s, m_db} + args; }

    CliRunner::Result run(const QStringList &args) { return m_cli->run(withDb(args)); }

    // Starts the tool without waiting for it.
    QProcess &start(const QStringList &args)
    {
        QProcess &p = m_running.emplace_back();
        p.setProcessEnvironment(m_cli->environment());
        p.start(CliRunner::program(), withDb(args));
        return p;
    }

    static CliRunner::Result finish(QProcess &p)
    {
        CliRunner::Result r;
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The rows of each project table that belong to the project, by table.
    QMap<QString, int> rowsOf(const QString &project)
    {
        QMap<QString, int> counts;
        quorimet::Database db;
        db.open(m_db);
        const QVariant index = db.scalar(u"select Project_Index from ProductProjects where Project_Name = :n"_s, {{u"n"_s, project}});
        if (!index.isValid())
            return counts;
        for (const QString &table : ProjectTables)
            counts.insert(table, db.scalar(u"select count(*) from %1 where Project_Index = :p"_s.arg(table), {{u"p"_s, index}}).toInt());
        return counts;
    }

    QVariant value(const QString &statement)
    {
        quorimet::Database db;
        db.open(m_db);
        return db.scalar(statement);
    }

    // Waits until so many writers wait for a lock; false (with what
    // the server or the writers said) when they do not come to wait.
    bool waitFor(int writers)
    {
        Colleague observer(m_db);
        if (QTest::qWaitFor([&] { return observer.waiting() == writers; }, 60000))
            return true;
        qWarning("%d writer(s) wait, not %d; the server: %s", observer.waiting(), writers, qPrintable(observer.error()));
        for (QProcess &p : m_running)
            qWarning("%s: %s", qPrintable(p.arguments().join(u' ')), p.readAllStandardError().constData());
        return false;
    }

private Q_SLOTS:
    void init()
    {
        m_cli = std::make_unique<CliRunner>();
        QVERIFY(m_cli->isValid());
        m_db = TestEngine::location(m_cli->home(u"db"_s));
        CliRunner::Result r = m_cli->run({u"create-db"_s, m_db, u"--no-sample"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = run(QStringList{u"new-project"_s, u"Tickets"_s} + RecordValues);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = run({u"add-row"_s, u"Actors"_s, u"Actor_Name=Clerk"_s, u"Actor_Type=REAL"_s, u"Nr_Roles=2"_s, u"Nr_Views=3"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    void cleanup()
    {
        for (QProcess &p : m_running)
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
        m_running.clear();
        m_cli.reset();
    }

    // Imports of every sample file and new rows, all at once: each lands
    // whole, as the same work done one after the other lands.
    void simultaneousWritersLoseNothing()
    {
        CliRunner::Result r = run(QStringList{u"new-project"_s, u"Reference"_s} + RecordValues);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = run(QStringList{u"import-measurement"_s, u"--project"_s, u"Reference"_s} + sampleFiles());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, int> reference = rowsOf(u"Reference"_s);
        QVERIFY(reference.value(u"Use_Cases"_s) > 0 && reference.value(u"TestCases"_s) > 0);

        QList<QProcess *> writers;
        for (const QString &file : sampleFiles())
            writers << &start({u"import-measurement"_s, u"--project"_s, u"Tickets"_s, file});
        for (int i = 1; i <= 4; ++i)
            writers << &start({u"add-row"_s, u"Actors"_s, u"--project"_s, u"Tickets"_s, u"Actor_Name=User %1"_s.arg(i),
                               u"Actor_Type=DATA"_s, u"Nr_Roles=%1"_s.arg(i)});
        for (QProcess *writer : writers) {
            const CliRunner::Result done = finish(*writer);
            QVERIFY2(done.exitCode == 0, qPrintable(writer->arguments().join(u' ') + u": "_s + done.err));
        }
        QMap<QString, int> tickets = rowsOf(u"Tickets"_s);
        QCOMPARE(tickets.take(u"Actors"_s), reference.value(u"Actors"_s) + 5);
        QMap<QString, int> expected = reference;
        expected.remove(u"Actors"_s);
        QCOMPARE(tickets, expected);
    }

    // Two users change the same field of a row: the first one's value is
    // stored, the second is refused with the row's name and nothing of it
    // is written.
    void secondWriterOfAFieldIsRefused()
    {
        if (!TestEngine::server())
            QSKIP("the server lets two writers read the same row (the _pg run)");
        Colleague colleague(m_db);
        QVERIFY2(colleague.run(u"begin"_s) && colleague.run(u"select * from Actors for update"_s), qPrintable(colleague.error()));
        QProcess &first = start({u"set-row"_s, u"Actors"_s, u"Nr_Roles=7"_s, u"--where"_s, u"Actor_Name=Clerk"_s});
        QVERIFY(waitFor(1));
        QProcess &second = start({u"set-row"_s, u"Actors"_s, u"Nr_Roles=9"_s, u"--where"_s, u"Actor_Name=Clerk"_s});
        QVERIFY(waitFor(2));
        QVERIFY(colleague.run(u"commit"_s));
        const CliRunner::Result one = finish(first);
        const CliRunner::Result two = finish(second);
        QVERIFY2(one.exitCode == 0, qPrintable(one.err));
        QCOMPARE(two.exitCode, 1);
        QVERIFY2(two.err.contains(u"The row Project_Index = 1, Actor_Name = Clerk of Actors was changed by someone else "
                                  u"since it was read; your change was not saved"_s),
                 qPrintable(two.err));
        QCOMPARE(value(u"select Nr_Roles from Actors where Actor_Name = 'Clerk'"_s).toInt(), 7);
    }

    // Two users change different fields of the same row: both are kept.
    void writersOfOtherFieldsKeepBoth()
    {
        if (!TestEngine::server())
            QSKIP("the server lets two writers read the same row (the _pg run)");
        Colleague colleague(m_db);
        QVERIFY2(colleague.run(u"begin"_s) && colleague.run(u"select * from Actors for update"_s), qPrintable(colleague.error()));
        QProcess &first = start({u"set-row"_s, u"Actors"_s, u"Nr_Roles=7"_s, u"--where"_s, u"Actor_Name=Clerk"_s});
        QVERIFY(waitFor(1));
        QProcess &second = start({u"set-row"_s, u"Actors"_s, u"Nr_Views=8"_s, u"--where"_s, u"Actor_Name=Clerk"_s});
        QVERIFY(waitFor(2));
        QVERIFY(colleague.run(u"commit"_s));
        for (QProcess *writer : {&first, &second}) {
            const CliRunner::Result done = finish(*writer);
            QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        }
        QCOMPARE(value(u"select Nr_Roles from Actors where Actor_Name = 'Clerk'"_s).toInt(), 7);
        QCOMPARE(value(u"select Nr_Views from Actors where Actor_Name = 'Clerk'"_s).toInt(), 8);
    }

    // One user removes the project while another changes one of its rows:
    // the removal is whole (no row of the project is left, in any table),
    // the change is refused, and the project is gone for everyone after.
    void projectRemovedByOneIsRefusedForTheOther()
    {
        if (!TestEngine::server())
            QSKIP("the server lets the change read the project while it is removed (the _pg run)");
        CliRunner::Result r = run({u"import-measurement"_s, sampleFiles().first()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        Colleague colleague(m_db);
        QVERIFY2(colleague.run(u"begin"_s) && colleague.run(u"select * from Actors for update"_s), qPrintable(colleague.error()));
        QProcess &remover = start({u"remove-project"_s, u"--project"_s, u"Tickets"_s});
        QVERIFY(waitFor(1));
        QProcess &editor = start({u"set-row"_s, u"Actors"_s, u"Nr_Roles=7"_s, u"--where"_s, u"Actor_Name=Clerk"_s,
                                  u"--project"_s, u"Tickets"_s});
        QVERIFY(waitFor(2));
        QVERIFY(colleague.run(u"commit"_s));
        const CliRunner::Result removed = finish(remover);
        const CliRunner::Result edited = finish(editor);
        QVERIFY2(removed.exitCode == 0 && removed.err.isEmpty(), qPrintable(removed.err));
        QCOMPARE(edited.exitCode, 1);
        QVERIFY2(edited.err.contains(u"Record/Key deleted."_s), qPrintable(edited.err));
        QCOMPARE(value(u"select count(*) from ProductProjects where Project_Name = 'Tickets'"_s).toInt(), 0);
        for (const QString &table : ProjectTables)
            QCOMPARE(value(u"select count(*) from %1 where Project_Index = 1"_s.arg(table)).toInt(), 0);
        const CliRunner::Result later = run({u"rows"_s, u"Actors"_s, u"--project"_s, u"Tickets"_s});
        QCOMPARE(later.exitCode, 1);
        QVERIFY2(later.err.contains(u"Tickets"_s), qPrintable(later.err));
    }

    // An import is seen whole or not at all: while it waits before its last
    // row, another user sees none of its rows; after it, all of them.
    void importIsSeenWholeOrNotAtAll()
    {
        if (!TestEngine::server())
            QSKIP("the embedded engine lets no one write beside the import (the _pg run)");
        const QString file = QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples/tickets_requirements.xml");
        Colleague colleague(m_db);
        // The colleague holds the key of the file's last use case.
        QVERIFY2(colleague.run(u"begin"_s)
                     && colleague.run(u"insert into Use_Cases (Project_Index, Use_Case_Name) values (1, 'Sales report')"_s),
                 qPrintable(colleague.error()));
        QProcess &import = start({u"import-measurement"_s, file});
        QVERIFY(waitFor(1));
        const CliRunner::Result during = run({u"rows"_s, u"Use_Cases"_s, u"--json"_s});
        QVERIFY2(during.exitCode == 0, qPrintable(during.err));
        const QJsonObject seen = QJsonDocument::fromJson(during.out.toUtf8()).object();
        QVERIFY2(seen.contains(u"rows"_s), qPrintable(during.out));
        QCOMPARE(seen.value(u"rows"_s).toArray().size(), 0);
        QVERIFY(colleague.run(u"rollback"_s));
        const CliRunner::Result done = finish(import);
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QCOMPARE(rowsOf(u"Tickets"_s).value(u"Use_Cases"_s), 8);
    }

    // Two programs open an older database at once: one upgrades it, the
    // other waits for that and opens the current layout; no step runs twice.
    void olderDatabaseOpenedByTwoIsUpgradedOnce()
    {
        if (!TestEngine::server())
            QSKIP("the embedded engine lets one program at a time write (the _pg run)");
        {
            quorimet::Database db;
            db.open(m_db);
            db.exec(u"update DBVersion set DataBaseVersion = '2.1'"_s);
            db.exec(u"delete from Objects_Type_L where Object_Name_Short = 'OBJT'"_s);
            db.exec(u"drop table Actors"_s);
            db.exec(u"drop table Actors_Type_L"_s);
        }
        // The colleague holds the upgrade's lock, as an upgrade under way does.
        Colleague colleague(m_db);
        QVERIFY2(colleague.value(u"select pg_advisory_lock(%1)"_s.arg(0x51D8)).isValid(), qPrintable(colleague.error()));
        QProcess &first = start({u"info"_s});
        QProcess &second = start({u"info"_s});
        QVERIFY(waitFor(2));
        QVERIFY(colleague.value(u"select pg_advisory_unlock(%1)"_s.arg(0x51D8)).toBool());
        for (QProcess *opener : {&first, &second}) {
            const CliRunner::Result done = finish(*opener);
            QVERIFY2(done.exitCode == 0 && done.out.contains(u"Database version: 2.3"_s), qPrintable(done.out + done.err));
        }
        QCOMPARE(value(u"select count(*) from Objects_Type_L where Object_Name_Short = 'OBJT'"_s).toInt(), 1);
        QCOMPARE(value(u"select count(*) from DBVersion"_s).toInt(), 1);
    }

    // Two users save the project under the same new name at once: one copy
    // is made, whole; the other is refused and leaves nothing behind.
    void saveAsUnderOneNameMakesOneWholeCopy()
    {
        if (!TestEngine::server())
            QSKIP("the embedded engine lets only one save-as write at a time (the _pg run)");
        CliRunner::Result r = run(QStringList{u"import-measurement"_s} + sampleFiles());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, int> source = rowsOf(u"Tickets"_s);
        Colleague colleague(m_db);
        QVERIFY2(colleague.run(u"begin"_s)
                     && colleague.run(u"insert into ProductProjects (Project_Name) values ('Tickets copy')"_s),
                 qPrintable(colleague.error()));
        QProcess &first = start({u"save-project-as"_s, u"Tickets copy"_s, u"--project"_s, u"Tickets"_s});
        QVERIFY(waitFor(1));
        QProcess &second = start({u"save-project-as"_s, u"Tickets copy"_s, u"--project"_s, u"Tickets"_s});
        QVERIFY(waitFor(2));
        QVERIFY(colleague.run(u"rollback"_s));
        const CliRunner::Result one = finish(first);
        const CliRunner::Result two = finish(second);
        QCOMPARE(one.exitCode + two.exitCode, 1);
        const CliRunner::Result &refused = one.exitCode == 1 ? one : two;
        QVERIFY2(refused.err.contains(u"There is already a project with the same name"_s), qPrintable(refused.err));
        QCOMPARE(value(u"select count(*) from ProductProjects where Project_Name = 'Tickets copy'"_s).toInt(), 1);
        QCOMPARE(rowsOf(u"Tickets copy"_s), source);
        // No row of a third project index: the refused copy left nothing.
        const int copyIndex = value(u"select Project_Index from ProductProjects where Project_Name = 'Tickets copy'"_s).toInt();
        for (const QString &table : ProjectTables)
            QCOMPARE(value(u"select count(*) from %1 where Project_Index not in (1, %2)"_s.arg(table).arg(copyIndex)).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCliConcurrency)
#include "tst_cli_concurrency.moc"
