#include "database/database.h"
#include "database/db_error.h"
#include "database/sql_dialect.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "database/projects.h"
#include "test_engine.h"
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using namespace quorimet;

class TestDatabase : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_location;
    Database m_db;

    void createSchema()
    {
        m_db.exec(QStringLiteral("create table Tech_Storage (Bunch_Id CHAR(20), Statement_Text MEMO)"));
        m_db.exec(QStringLiteral("create table ProductProjects (Project_Index AUTOINC, Project_Name CHAR(40), Product_Type CHAR(4))"));
        m_db.exec(QStringLiteral("create unique index Project_Name_I on ProductProjects (Project_Name)"));
        m_db.exec(QStringLiteral("create table Projects_Type_L (Project_Type_i INTEGER, Project_Type_Short CHAR(4))"));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(Database::databaseFile(m_dir.path()));
        m_location = TestEngine::location(m_dir.path());
        m_db.open(m_location, true);
        createSchema();
    }

    void cleanup() { m_db.close(); }

    void locations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("expected"); // the location written back, or the start of the problem
        QTest::newRow("directory") << "/home/a/db1" << true << "/home/a/db1";
        QTest::newRow("full URL") << "postgresql://estimator@dbhost:5433/team?sslmode=require" << true
                                  << "postgresql://estimator@dbhost:5433/team?sslmode=require";
        QTest::newRow("short scheme, no role") << "postgres://dbhost/team" << true << "postgresql://dbhost/team";
        QTest::newRow("local socket") << "postgresql:///team" << true << "postgresql:///team";
        QTest::newRow("password refused") << "postgresql://estimator:secret@dbhost/team" << false
                                          << "A database URL must not hold a password";
        QTest::newRow("no database") << "postgresql://dbhost" << false << "The database URL postgresql://dbhost names no database";
        QTest::newRow("unknown parameter") << "postgresql://dbhost/team?passwrd=x" << false << "Unknown parameter 'passwrd'";
        QTest::newRow("option with a blank") << "postgresql://dbhost/team?sslmode=a%20b" << false
                                             << "The value of 'sslmode' in the database URL is not valid";
    }

    void locations()
    {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        QFETCH(QString, expected);
        bool ok = false;
        QString problem;
        const DatabaseLocation location = DatabaseLocation::parse(text, &ok, &problem);
        QCOMPARE(ok, usable);
        if (usable) {
            QCOMPARE(location.text(), expected);
            QVERIFY(!location.describe().contains(QStringLiteral("secret")));
        } else {
            QVERIFY2(problem.startsWith(expected), qPrintable(problem));
            QVERIFY(!problem.contains(QStringLiteral("secret")));
            QVERIFY_THROWS_EXCEPTION(DbError, Database().open(text));
        }
    }

    void translation_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("suffix lower") << "select * from Qualitys.db where Project_Index = 1"
                                      << QStringList{u"select * from Qualitys where Project_Index = 1"_s};
        QTest::newRow("suffix upper, update") << "update ProductProjects.DB set Nr_Locs = 3"
                                              << QStringList{u"update ProductProjects set Nr_Locs = 3"_s};
        QTest::newRow("literal untouched") << "insert into T (a) values ('ProductProjects.DB; x.db')"
                                           << QStringList{u"insert into T (a) values ('ProductProjects.DB; x.db')"_s};
        QTest::newRow("own types") << "create table T (Id AUTOINC, Note MEMO, Name CHAR(4))"
                                   << QStringList{u"create table T (Id INTEGER PRIMARY KEY AUTOINCREMENT, Note TEXT, Name CHAR(4))"_s};
        QTest::newRow("types only in ddl") << "select memo from T" << QStringList{u"select memo from T"_s};
        QTest::newRow("alter with two adds")
            << "alter table ProductProjects add column Overhead_Rate FLOAT, add column Monthly_Personnel_Cost  INTEGER"
            << QStringList{u"ALTER TABLE ProductProjects add column Overhead_Rate FLOAT"_s,
                           u"ALTER TABLE ProductProjects add column Monthly_Personnel_Cost  INTEGER"_s};
        QTest::newRow("alter with one add") << "alter table T add column A CHAR(4)"
                                            << QStringList{u"alter table T add column A CHAR(4)"_s};
    }

    void translation()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, expected);
        QCOMPARE(sql::translate(statement), expected);
    }

    void tableNamesIgnoreSuffixAndCase()
    {
        m_db.exec(QStringLiteral("insert into productprojects.DB (project_name) values (:n)"), {{u"n"_s, u"Alpha"_s}});
        QCOMPARE(m_db.scalar(QStringLiteral("select PROJECT_NAME from ProductProjects.db")).toString(), QStringLiteral("Alpha"));
        QCOMPARE(m_db.tableName(QStringLiteral("PRODUCTPROJECTS.db")), QStringLiteral("ProductProjects"));
        QVERIFY(m_db.tableExists(QStringLiteral("tech_storage.DB")));
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.tableName(QStringLiteral("Nowhere")));
    }

    void charColumnsKeepTheirWidth()
    {
        const QString longId = QStringLiteral("WindowList.1234567890123");
        m_db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id, Statement_Text) values (:b, :t)"),
                  {{u"b"_s, longId}, {u"t"_s, QString(5000, u'x')}});
        QCOMPARE(m_db.scalar(QStringLiteral("select Bunch_Id from Tech_Storage")).toString(), longId.left(20));
        // Memo columns have no limit.
        QCOMPARE(m_db.scalar(QStringLiteral("select length(Statement_Text) from Tech_Storage")).toInt(), 5000);
        m_db.exec(QStringLiteral("update Tech_Storage set Bunch_Id = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"));
        QCOMPARE(m_db.scalar(QStringLiteral("select Bunch_Id from Tech_Storage")).toString(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        // A column added later is cut as well.
        m_db.exec(QStringLiteral("alter table ProductProjects add column Short CHAR(8), add column Rate FLOAT"));
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name, Short, Rate) values ('P', 'ABCDEFGHIJ', 0.5)"));
        QCOMPARE(m_db.scalar(QStringLiteral("select Short from ProductProjects")).toString(), QStringLiteral("ABCDEFGH"));
        QCOMPARE(m_db.scalar(QStringLiteral("select Rate from ProductProjects")).toDouble(), 0.5);
    }

    void duplicateKeyIsKeyViolation()
    {
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Alpha')"));
        try {
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Alpha')"));
            QFAIL("duplicate accepted");
        } catch (const DbError &e) {
            QVERIFY(e.isKeyViolation());
            QVERIFY2(e.message().startsWith(QLatin1String("Key violation")), qPrintable(e.message()));
        }
        QCOMPARE(m_db.scalar(QStringLiteral("select count(*) from ProductProjects")).toInt(), 1);
    }

    void missingColumnIsInvalidFieldName()
    {
        try {
            m_db.query(QStringLiteral("select count(Monthly_Personnel_Cost) from ProductProjects"));
            QFAIL("query on a missing column succeeded");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::InvalidField);
            QCOMPARE(e.message(), QStringLiteral("Invalid field name.\r\nMonthly_Personnel_Cost"));
        }
    }

    void boundValuesAreNeverSql()
    {
        const QString hostile = QStringLiteral("x'); drop table ProductProjects; --");
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:name)"), {{u"name"_s, hostile}});
        QVERIFY(m_db.tableExists(QStringLiteral("ProductProjects")));
        const Rows rows = m_db.query(QStringLiteral("select Project_Name from ProductProjects where Project_Name = :name"),
                                     {{u":name"_s, hostile}});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("project_name")).toString(), hostile);
        // Parameters the statement does not use are ignored; missing ones are null.
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name, Product_Type) values (:a, :b)"), {{u"A"_s, u"Beta"_s}, {u"unused"_s, 1}});
        QVERIFY(m_db.scalar(QStringLiteral("select Product_Type from ProductProjects where Project_Name = 'Beta'")).isNull());
    }

    // A prepared statement binds by position, in the order the placeholders
    // first appear; a placeholder used twice takes one value; values stay
    // bound between runs; the CHAR(n) cut and the key violation hold as for exec().
    void preparedStatementBindsByPosition()
    {
        Database::Statement insert = m_db.statement(
            QStringLiteral("insert into ProductProjects (Project_Name, Product_Type) values (:name, :type)"));
        QCOMPARE(insert.parameterNames(), (QStringList{u"name"_s, u"type"_s}));
        QCOMPARE(insert.parameterIndex(QStringLiteral("TYPE")), 1);
        QCOMPARE(insert.parameterIndex(QStringLiteral("missing")), -1);
        insert.bind(1, u"PCXYZ"_s);
        for (const QString &name : {u"A"_s, u"B"_s, u"C"_s}) {
            insert.bind(0, name);
            QCOMPARE(insert.exec(), 1);
        }
        QCOMPARE(m_db.lastInsertId(), 3);
        const Rows rows = m_db.query(QStringLiteral("select Project_Name, Product_Type from ProductProjects order by Project_Index"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.value(2, 0).toString(), u"C"_s);
        QCOMPARE(rows.value(2, 1).toString(), u"PCXY"_s);
        insert.bind(0, u"A"_s);
        try {
            insert.exec();
            QFAIL("duplicate accepted");
        } catch (const DbError &e) {
            QVERIFY(e.isKeyViolation());
        }

        Database::Statement twice = m_db.statement(
            QStringLiteral("update ProductProjects set Product_Type = :t where Project_Name = :n or Product_Type = :t"));
        QCOMPARE(twice.parameterNames(), (QStringList{u"t"_s, u"n"_s}));
        twice.bind(0, u"PCXY"_s);
        twice.bind(1, u"none"_s);
        QCOMPARE(twice.exec(), 3);
    }

    // A statement outlives the cache: a schema change (which drops every
    // prepared statement) and a connection opened again prepare it anew.
    void preparedStatementOutlivesTheCache()
    {
        Database::Statement insert = m_db.statement(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"));
        insert.bind(0, u"A"_s);
        insert.exec();
        m_db.exec(QStringLiteral("create table Other_T (X INTEGER)"));
        insert.bind(0, u"B"_s);
        insert.exec();
        reopen();
        insert.bind(0, u"C"_s);
        insert.exec();
        QCOMPARE(projectRows(), 3);
        m_db.close();
        QVERIFY_THROWS_EXCEPTION(DbError, insert.exec());
    }

    void preparedStatementIsOneStatementThatKeepsTheSchema_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("schema change") << u"create table X_T (A INTEGER)"_s;
        QTest::newRow("two statements") << u"alter table ProductProjects add A INTEGER, add B INTEGER"_s;
        QTest::newRow("unknown table") << u"insert into No_Such_T (A) values (:a)"_s;
    }

    void preparedStatementIsOneStatementThatKeepsTheSchema()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.statement(text));
        QVERIFY(!m_db.tableExists(QStringLiteral("X_T")));
        QCOMPARE(m_db.columns(QStringLiteral("ProductProjects")).size(), 3);
    }

    int projectRows() { return m_db.scalar(QStringLiteral("select count(*) from ProductProjects")).toInt(); }

    void reopen()
    {
        m_db.close();
        m_db.open(m_location);
    }

    // A dropped column is gone from what the database tells of the table.
    void droppedColumnLeavesTheSchema()
    {
        // A column that is not there is refused, and the text columns keep their width.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.exec(QStringLiteral("alter table ProductProjects drop column No_Such_Column")));
        m_db.exec(QStringLiteral("alter table ProductProjects drop column Product_Type"));
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{QStringLiteral("n"), QString(50, u'x')}});
        QCOMPARE(m_db.scalar(QStringLiteral("select Project_Name from ProductProjects")).toString(), QString(40, u'x'));
        QVERIFY(m_db.columnName(QStringLiteral("ProductProjects"), QStringLiteral("Product_Type")).isEmpty());
        reopen();
        QVERIFY(m_db.columnName(QStringLiteral("ProductProjects"), QStringLiteral("Product_Type")).isEmpty());
        QCOMPARE(m_db.columnName(QStringLiteral("productprojects"), QStringLiteral("project_name")), QStringLiteral("Project_Name"));
        m_db.exec(QStringLiteral("alter table ProductProjects add column Product_Type CHAR(4)"));
        int found = 0;
        for (const ColumnInfo &c : m_db.columns(QStringLiteral("ProductProjects")))
            found += c.name == QLatin1String("Product_Type");
        QCOMPARE(found, 1);
    }

    // One connection object opened on the other engine translates the same
    // statement anew: a table made on the server after the same text ran on
    // a folder's database has the server's types and its rowid.
    void sameObjectOnTheOtherEngineTranslatesAgain()
    {
        QTemporaryDir other;
        QVERIFY(other.isValid());
        const QString otherLocation = TestEngine::server() ? other.path() : TestEngine::serverUrl() + u'/' + TestEngine::newDatabaseName();
        if (!TestEngine::server())
            QSKIP("the other engine is the test server (the _pg run)");
        const QString statement = QStringLiteral("create table Kinds (Kind_i INTEGER, Kind_Short CHAR(4), primary key (Kind_i))");
        Database db;
        db.open(otherLocation, true);
        db.exec(statement);
        db.close();
        db.open(m_location);
        db.exec(statement);
        db.exec(QStringLiteral("insert into Kinds (Kind_i, Kind_Short) values (1, 'LONGER')"));
        QCOMPARE(db.scalar(QStringLiteral("select Kind_Short from Kinds where rowid = 1")).toString(), QStringLiteral("LONG"));
    }

    // A scope left without commit, by an exception or an early end, writes nothing.
    void transactionLeftWithoutCommitWritesNothing()
    {
        try {
            Database::Transaction transaction(m_db);
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('One')"));
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('One')"));
            transaction.commit();
            QFAIL("the duplicate was accepted");
        } catch (const DbError &e) {
            QVERIFY(e.isKeyViolation());
        }
        reopen();
        QCOMPARE(projectRows(), 0);
        {
            Database::Transaction transaction(m_db);
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Two')"));
        }
        QCOMPARE(projectRows(), 0);
    }

    // Closing the connection inside a transaction's scope undoes its work,
    // and the scope's end does not disturb the next transaction.
    void closingInsideATransactionUndoesIt()
    {
        {
            Database::Transaction transaction(m_db);
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('One')"));
            m_db.close();
            m_db.open(m_location);
        }
        QCOMPARE(projectRows(), 0);
        {
            Database::Transaction transaction(m_db);
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Two')"));
            // Still uncommitted: another connection does not see it yet.
            Database other;
            other.open(m_location);
            QCOMPARE(other.scalar(QStringLiteral("select count(*) from ProductProjects")).toInt(), 0);
            transaction.commit();
            QCOMPARE(other.scalar(QStringLiteral("select count(*) from ProductProjects")).toInt(), 1);
        }
        reopen();
        QCOMPARE(projectRows(), 1);
    }

    // An inner scope is a part of the outer one: its end without commit undoes
    // only its own rows; its commit leaves them to the outer commit.
    void innerScopeUndoesOnlyItsOwnWork()
    {
        {
            Database::Transaction outer(m_db);
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Kept')"));
            try {
                Database::Transaction inner(m_db);
                m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Undone')"));
                m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Kept')"));
                inner.commit();
            } catch (const DbError &) {
            }
            {
                Database::Transaction inner(m_db);
                m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Inner')"));
                inner.commit();
            }
            outer.commit();
        }
        reopen();
        const Rows rows = m_db.query(QStringLiteral("select Project_Name from ProductProjects order by Project_Name"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0, 0).toString(), QStringLiteral("Inner"));
        QCOMPARE(rows.value(1, 0).toString(), QStringLiteral("Kept"));
        {
            Database::Transaction outer(m_db);
            {
                Database::Transaction inner(m_db);
                m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Lost')"));
                inner.commit();
            }
        }
        QCOMPARE(projectRows(), 2);
    }

    // A refused statement inside a unit undoes only itself, wherever it falls:
    // after a statement with values and one without, right after an inner
    // scope's commit, inside an inner scope that is then undone.
    void refusedStatementInAUnitUndoesOnlyItself()
    {
        const auto insert = [this](const QString &name) {
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{QStringLiteral("n"), name}});
        };
        const auto refused = [this](const QString &sql, const QVariantMap &params = {}) {
            try {
                m_db.exec(sql, params);
            } catch (const DbError &e) {
                return e.isKeyViolation();
            }
            return false;
        };
        const QString withValue = QStringLiteral("insert into ProductProjects (Project_Name) values (:n)");
        {
            Database::Transaction unit(m_db);
            insert(QStringLiteral("A"));
            QVERIFY(refused(withValue, {{QStringLiteral("n"), QStringLiteral("A")}}));
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('B')"));
            QVERIFY(refused(QStringLiteral("insert into ProductProjects (Project_Name) values ('B')")));
            {
                Database::Transaction inner(m_db);
                insert(QStringLiteral("C"));
                inner.commit();
            }
            QVERIFY(refused(withValue, {{QStringLiteral("n"), QStringLiteral("A")}}));
            {
                Database::Transaction inner(m_db);
                insert(QStringLiteral("D"));
                QVERIFY(refused(withValue, {{QStringLiteral("n"), QStringLiteral("D")}}));
                insert(QStringLiteral("D2"));
            }
            QVERIFY(refused(withValue, {{QStringLiteral("n"), QStringLiteral("C")}}));
            insert(QStringLiteral("E"));
            unit.commit();
        }
        reopen();
        QStringList names;
        for (const QVariantList &row : m_db.query(QStringLiteral("select Project_Name from ProductProjects order by Project_Name")).rows)
            names << row.at(0).toString().trimmed();
        QCOMPARE(names, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("E")}));
    }

    // A full disk, made by the engine's own size limit: the statement that
    // needs a new page fails with the engine's text, the unit refuses every
    // further statement (the engine may have rolled it back already), the
    // commit reports the failure, and the database holds what it held before.
    void fullDiskUndoesTheWholeUnit()
    {
        if (TestEngine::server())
            QSKIP("The embedded engine's file itself");
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Before')"));
        const int pages = m_db.scalar(QStringLiteral("pragma page_count")).toInt();
        m_db.scalar(QStringLiteral("pragma max_page_count = %1").arg(pages));
        const QString big(200000, u'x');
        Database::Transaction transaction(m_db);
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('During')"));
        try {
            m_db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id, Statement_Text) values ('b', :t)"), {{u"t"_s, big}});
            QFAIL("the size limit was not reached");
        } catch (const DbError &e) {
            QVERIFY(e.isStorageFailure());
            QCOMPARE(e.message(), QStringLiteral("database or disk is full"));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('After')")));
        try {
            transaction.commit();
            QFAIL("the commit of a failed unit succeeded");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("database or disk is full"));
        }
        reopen();
        QCOMPARE(projectRows(), 1);
        QCOMPARE(m_db.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
        // The connection is usable again.
        Database::Transaction next(m_db);
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Next')"));
        next.commit();
        QCOMPARE(projectRows(), 2);
    }

    // A commit the engine refuses (here: another connection keeps reading, so
    // the file cannot be locked for writing) is reported with the engine's
    // text and undone; nothing of it is written later, also not on closing.
    void refusedCommitIsReportedAndUndone()
    {
        if (TestEngine::server())
            QSKIP("The embedded engine's file itself");
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Before')"));
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Before 2')"));
        m_db.scalar(QStringLiteral("pragma busy_timeout = 20"));
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        reader.setDatabaseName(Database::databaseFile(m_dir.path()));
        QVERIFY(reader.open());
        {
            QSqlQuery reading(reader);
            reading.setForwardOnly(true);
            QVERIFY(reading.exec(QStringLiteral("select Project_Name from ProductProjects")));
            QVERIFY(reading.next()); // the statement holds its read lock while it runs
            Database::Transaction transaction(m_db);
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('During')"));
            try {
                transaction.commit();
                QFAIL("the commit succeeded under a read lock");
            } catch (const DbError &e) {
                QCOMPARE(e.message(), QStringLiteral("database is locked"));
            }
        }
        reader.close();
        reader = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        // The refused unit is over: later work is not part of it and is kept.
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Later')"));
        reopen();
        QCOMPARE(projectRows(), 3);
        QCOMPARE(m_db.scalar(QStringLiteral("select count(*) from ProductProjects where Project_Name = 'During'")).toInt(), 0);
    }

    // A unit that reads before it writes waits while another program holds
    // the write lock, up to the busy timeout, instead of failing at once.
    void writerWaitsForAnotherWriter_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("lock released after 400 ms") << 400 << true;
        QTest::newRow("lock held beyond the timeout") << 5600 << false;
    }

    void writerWaitsForAnotherWriter()
    {
        if (TestEngine::server())
            QSKIP("The busy timeout is the embedded engine's: the server locks rows, not the database");
        QFETCH(int, holdMs);
        QFETCH(bool, succeeds);
        std::atomic<bool> locked = false;
        std::thread other([&] {
            Database db;
            db.open(m_dir.path());
            Database::Transaction unit(db);
            db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Other')"));
            locked = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            unit.commit();
        });
        while (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        try {
            Database::Transaction unit(m_db);
            const int before = projectRows();
            m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Mine')"));
            unit.commit();
            QVERIFY(succeeds);
            QCOMPARE(before, 1); // it began after the other's commit
        } catch (const DbError &e) {
            QVERIFY2(!succeeds, qPrintable(e.message()));
            QCOMPARE(e.kind(), DbError::Kind::Locked);
        }
        other.join();
        QCOMPARE(projectRows(), succeeds ? 2 : 1);
    }

    // On a server, what another program commits arrives on this program's
    // notifier like a change of its own; its undone work and this program's
    // own commits (announced already) do not arrive a second time.
    void colleaguesCommitIsHeard()
    {
        if (!TestEngine::server())
            QSKIP("Only programs on a server hear each other");
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Shared')"));
        const int project = int(m_db.lastInsertId());
        QList<TableChanges> heard;
        QObject listener; // the connection ends with the test
        connect(&m_db.notifier(), &ChangeNotifier::committed, &listener, [&heard](const TableChanges &c) { heard.append(c); });
        Database colleague;
        colleague.open(m_location);
        {
            Database::Transaction undone(colleague);
            colleague.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Undone')"));
        }
        {
            Database::Transaction unit(colleague);
            colleague.exec(QStringLiteral("update ProductProjects set Product_Type = 'PC' where Project_Index = :p"), {{u"p"_s, project}});
            colleague.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id) values ('X')"));
            unit.commit();
        }
        QTRY_COMPARE(heard.size(), 1);
        QVERIFY(heard.first().touches(QStringLiteral("ProductProjects"), project));
        QVERIFY(!heard.first().touches(QStringLiteral("ProductProjects"), project + 1));
        QVERIFY(heard.first().touches(QStringLiteral("Tech_Storage")));
        m_db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id) values ('Mine')"));
        QCOMPARE(heard.size(), 2);
        QTest::qWait(300);
        QCOMPARE(heard.size(), 2);
    }

    // The window layout of a project: one per user on a server, where each
    // estimator logs in with a role of their own; the import list is shared.
    void windowLayoutIsEachUsersOwnOnAServer()
    {
        Projects mine(m_db);
        mine.storeList(Projects::stateListKey(1), QStringLiteral("my layout"));
        mine.storeList(Projects::importListKey(1), QStringLiteral("a.xml"));
        Database other;
        QString otherLocation = m_location;
        if (TestEngine::server()) {
            QString error;
            TestEngine::maintenance(QStringLiteral("do $$ begin create role qt_colleague login superuser; "
                                                   "exception when duplicate_object then null; end $$"),
                                    &error);
            otherLocation.replace(QStringLiteral("://quorimet_test@"), QStringLiteral("://qt_colleague@"));
        }
        other.open(otherLocation);
        Projects theirs(other);
        theirs.storeList(Projects::stateListKey(1), QStringLiteral("their layout"));
        QCOMPARE(theirs.storedList(Projects::importListKey(1)).value_or(QString()), QStringLiteral("a.xml"));
        if (TestEngine::server()) {
            QCOMPARE(mine.storedList(Projects::stateListKey(1)).value_or(QString()), QStringLiteral("my layout"));
            QCOMPARE(theirs.storedList(Projects::stateListKey(1)).value_or(QString()), QStringLiteral("their layout"));
            QVERIFY(!theirs.storedList(Projects::stateListKey(2)));
        } else {
            // One file, one user: the layout is the database's.
            QCOMPARE(mine.storedList(Projects::stateListKey(1)).value_or(QString()), QStringLiteral("their layout"));
        }
    }

    void autoIncrementKey()
    {
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('A')"));
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('B')"));
        QCOMPARE(m_db.lastInsertId(), 2);
        const QList<ColumnInfo> columns = m_db.columns(QStringLiteral("ProductProjects"));
        QVERIFY(columns.at(0).autoIncrement);
        QCOMPARE(columns.at(1).charWidth, 40);
    }

    void holdsDatabase_data()
    {
        QTest::addColumn<QString>("content"); // how the directory is prepared
        QTest::addColumn<bool>("holds");
        QTest::newRow("missing directory") << "missing" << false;
        QTest::newRow("empty directory") << "empty" << false;
        QTest::newRow("file that is not SQLite") << "garbage" << false;
        QTest::newRow("SQLite without the code tables") << "foreign" << false;
        QTest::newRow("database of the system") << "system" << true;
    }

    void holdsDatabase()
    {
        if (TestEngine::server())
            QSKIP("The embedded engine's file itself");
        QFETCH(QString, content);
        QFETCH(bool, holds);
        QTemporaryDir dir;
        QString path = dir.path();
        if (content == QLatin1String("missing")) {
            path += QStringLiteral("/nothing/here");
        } else if (content == QLatin1String("garbage")) {
            QFile f(Database::databaseFile(path));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("This is a Paradox table, or something else entirely.");
        } else if (content != QLatin1String("empty")) {
            Database db;
            db.open(path, true);
            db.exec(content == QLatin1String("system") ? QStringLiteral("create table Projects_Type_L (a INTEGER)")
                                                       : QStringLiteral("create table Other (a INTEGER)"));
        }
        QCOMPARE(Database::holdsDatabase(path), holds);
        // Probing never creates a file.
        if (content == QLatin1String("empty"))
            QVERIFY(!QFile::exists(Database::databaseFile(path)));
    }

    void openingAFileThatIsNoDatabaseFails()
    {
        if (TestEngine::server())
            QSKIP("The embedded engine's file itself");
        QTemporaryDir dir;
        QFile f(Database::databaseFile(dir.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
        f.close();
        Database db;
        QVERIFY_THROWS_EXCEPTION(DbError, db.open(dir.path()));
        QVERIFY(!db.isOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, db.open(dir.path() + QStringLiteral("/absent")));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
