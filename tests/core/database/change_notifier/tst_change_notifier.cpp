/*
 * Checks how writes to the database become announcements of changed tables and projects.
 * writtenBy() is tested alone, as the parser that turns a statement and its parameters into a
 * table and a project; the other tests write through a real database and compare what the
 * notifier's committed signal delivered. init() builds a fresh database and attaches a listener
 * that collects each announcement in m_heard, and heard() turns the collection into readable text.
 * The expected order is that changes gather while a transaction is open and are announced together
 * at the outermost commit, or dropped with the unit that is undone.
 */
#include "database/change_notifier.h"
#include "database/database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorimet;


class TestChangeNotifier : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Database m_db;
    QList<TableChanges> m_heard;
    QMetaObject::Connection m_listening;

    // Gives one "table/project" text per change in the order of the list, for instance
    // "Qualitys/5", so a failed comparison prints something readable.
    static QStringList described(const TableChanges &changes)
    {
        QStringList lines;
        for (const TableChange &c : changes.list())
            lines << QStringLiteral("%1/%2").arg(c.table).arg(c.project);
        return lines;
    }
    QList<QStringList> heard() const
    {
        QList<QStringList> all;
        for (const TableChanges &changes : m_heard)
            all << described(changes);
        return all;
    }
    // Writes through the ".db" spelling of the table, while the announcements are expected to name
    // plain "Qualitys".
    void insertQuality(int project)
    {
        m_db.exec(QStringLiteral("insert into Qualitys.db (Project_Index, Name) values (:p, 'x')"),
                  {{QStringLiteral("p"), project}});
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The directory is shared by the whole run, so the previous test's file has to go before
        // the tables can be created again.
        QFile::remove(Database::databaseFile(m_dir.path()));
        m_db.open(m_dir.path(), true);
        m_db.exec(QStringLiteral("create table Qualitys (Project_Index INTEGER, Name CHAR(10))"));
        m_db.exec(QStringLiteral("create table Risks (Project_Index INTEGER, Name CHAR(10))"));
        m_heard.clear();
        // Connected only after the tables exist, so creating them leaves nothing in m_heard. The
        // lambda stores a copy because the reference is only good during the signal.
        m_listening = connect(&m_db.notifier(), &ChangeNotifier::committed, this,
                              [this](const TableChanges &changes) { m_heard.append(changes); });
    }

    void cleanup()
    {
        // The notifier outlives closing the database; without this, the next init() would add a
        // second listener and each announcement would be recorded twice.
        disconnect(m_listening);
        m_db.close();
    }

    void writtenBy_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("project");
        // In the rows below, -1 is expected wherever the statement cannot be tied to a single
        // project, and an empty table where nothing is written.
        const QVariantMap seven{{QStringLiteral("p"), 7}};
        QTest::newRow("insert values") << "insert into Objects.db (Name, Project_Index) values ('a', :p)" << seven
                                       << "Objects" << 7;
        QTest::newRow("insert literal project") << "INSERT INTO Risks (Project_Index, Name) VALUES (3, 'b')"
                                                << QVariantMap() << "Risks" << 3;
        QTest::newRow("insert without project") << "insert into Productivitys (Size_Unit) values (:u)"
                                                << QVariantMap{{QStringLiteral("u"), QStringLiteral("FP")}}
                                                << "Productivitys" << -1;
        // Two projects occur here, 2 as the target and 1 in the where clause. Neither is taken;
        // the expected answer is the undetermined -1.
        QTest::newRow("insert select copies") << "insert into Risks (Project_Index, Name) select :target, Name from Risks "
                                                 "where project_index = :source"
                                              << QVariantMap{{QStringLiteral("target"), 2}, {QStringLiteral("source"), 1}}
                                              << "Risks" << -1;
        QTest::newRow("update where") << "update ProductProjects.DB set Nr_Locs = :n where Project_Index = :p"
                                      << QVariantMap{{QStringLiteral("n"), 1}, {QStringLiteral("p"), 7}}
                                      << "ProductProjects" << 7;
        // The parameter is given as ":project_index" for the placeholder ":Project_Index": a
        // leading colon and the letter case must not matter.
        QTest::newRow("update quoted, name in any case")
            << "UPDATE \"Qualitys\" SET \"Name\" = :n WHERE \"Project_Index\" = :Project_Index"
            << QVariantMap{{QStringLiteral("n"), 1}, {QStringLiteral(":project_index"), 4}} << "Qualitys" << 4;
        QTest::newRow("update every row") << "update Productivitys set Cost = 1" << QVariantMap() << "Productivitys" << -1;
        QTest::newRow("delete where") << "delete from Influences where Project_Index = :p and Sub_Type = 'FCPT'" << seven
                                      << "Influences" << 7;
        QTest::newRow("delete all") << "delete from Productivitys.db" << QVariantMap() << "Productivitys" << -1;
        QTest::newRow("schema") << "alter table ProductProjects add column A FLOAT" << QVariantMap() << "ProductProjects"
                                << -1;
        QTest::newRow("query writes nothing") << "select * from Risks where Project_Index = :p" << seven << "" << -1;
        QTest::newRow("pragma writes nothing") << "pragma cache_size = 10" << QVariantMap() << "" << -1;
    }

    void writtenBy()
    {
        QFETCH(QString, statement);
        QFETCH(QVariantMap, params);
        QFETCH(QString, table);
        QFETCH(int, project);
        // The qualification is needed because the test slot of the same name hides the free
        // function inside this class.
        const TableChange change = ::quorimet::writtenBy(statement, params);
        QCOMPARE(change.table, table);
        QCOMPARE(change.project, project);
    }

    void touchesMatchesAnyProjectBothWays()
    {
        TableChanges changes;
        changes.add({QStringLiteral("Risks"), 3});
        changes.add({QStringLiteral("Productivitys"), TableChange::AnyProject});
        changes.add({QStringLiteral("risks"), 3});
        // "risks" with project 3 repeats the first entry apart from letter case, so three
        // additions leave two entries.
        QCOMPARE(changes.size(), 2);
        QVERIFY(changes.touches(QStringLiteral("RISKS.DB"), 3));
        QVERIFY(!changes.touches(QStringLiteral("Risks"), 4));
        QVERIFY(changes.touches(QStringLiteral("Risks")));
        // An entry for any project matches a question about project 9, just as a question without
        // a project matches the entry for project 3 above.
        QVERIFY(changes.touches(QStringLiteral("Productivitys"), 9));
        QVERIFY(!changes.touches(QStringLiteral("Qualitys")));
    }

    void statementOutsideAUnitIsAnnouncedAtOnce()
    {
        insertQuality(5);
        QCOMPARE(heard(), (QList<QStringList>{{QStringLiteral("Qualitys/5")}}));
        // Nothing changed, nothing announced.
        m_db.exec(QStringLiteral("delete from Risks where Project_Index = :p"), {{QStringLiteral("p"), 5}});
        QCOMPARE(m_heard.size(), 1);
    }

    void nestedUnitsAnnounceOnceAtTheOutermostCommit()
    {
        {
            Database::Transaction outer(m_db);
            insertQuality(1);
            {
                Database::Transaction inner(m_db);
                m_db.exec(QStringLiteral("insert into Risks (Project_Index, Name) values (:p, 'r')"), {{QStringLiteral("p"), 1}});
                // Repeats the change already noted by the outer unit; the announcement still lists
                // Qualitys/1 once, at the place where it first occurred.
                insertQuality(1);
                inner.commit();
            }
            // The inner commit alone must stay silent, since the outer unit could still be undone.
            QVERIFY(m_heard.isEmpty());
            outer.commit();
        }
        QCOMPARE(heard(), (QList<QStringList>{{QStringLiteral("Qualitys/1"), QStringLiteral("Risks/1")}}));
    }

    // A prepared statement run many times (an import's rows) announces each
    // project it wrote into, read from the value bound to the project's
    // placeholder at each run.
    void preparedStatementAnnouncesTheBoundProject()
    {
        {
            Database::Transaction unit(m_db);
            Database::Statement insert =
                m_db.statement(QStringLiteral("insert into Qualitys.db (Name, Project_Index) values (:n, :p)"));
            const int name = insert.parameterIndex(QStringLiteral("n"));
            const int project = insert.parameterIndex(QStringLiteral("p"));
            // Bound once before the loop and kept across the runs; only the project is bound anew
            // each time.
            insert.bind(name, QStringLiteral("a"));
            // Project 4 is written twice and 9 once, which gives two entries and not three.
            for (int p : {4, 4, 9}) {
                insert.bind(project, p);
                insert.exec();
            }
            Database::Statement none = m_db.statement(QStringLiteral("delete from Risks where Project_Index = :p"));
            none.bind(0, 4);
            none.exec(); // changes no row: nothing to announce
            QVERIFY(m_heard.isEmpty());
            unit.commit();
        }
        QCOMPARE(heard(), (QList<QStringList>{{QStringLiteral("Qualitys/4"), QStringLiteral("Qualitys/9")}}));
    }

    void undoneInnerUnitIsNotAnnounced()
    {
        {
            Database::Transaction outer(m_db);
            insertQuality(2);
            {
                Database::Transaction inner(m_db);
                // Recorded in the inner unit only. Leaving the block undoes the unit and must drop
                // this entry, while Qualitys/2 of the outer unit stays.
                m_db.exec(QStringLiteral("insert into Risks (Project_Index, Name) values (:p, 'r')"), {{QStringLiteral("p"), 2}});
            } // left without commit
            {
                Database::Transaction inner(m_db);
                insertQuality(3);
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(heard(), (QList<QStringList>{{QStringLiteral("Qualitys/2"), QStringLiteral("Qualitys/3")}}));
    }

    void undoneUnitAnnouncesNothing()
    {
        {
            Database::Transaction outer(m_db);
            insertQuality(1);
            // Declared after outer, so it is destroyed first. Its commit only hands the change to
            // the outer unit, which ends without a commit and takes both changes with it.
            Database::Transaction inner(m_db);
            insertQuality(2);
            inner.commit();
        }
        QVERIFY(m_heard.isEmpty());
        // Nor does it leak into the next unit.
        {
            Database::Transaction next(m_db);
            m_db.exec(QStringLiteral("insert into Risks (Project_Index, Name) values (4, 'r')"));
            next.commit();
        }
        QCOMPARE(heard(), (QList<QStringList>{{QStringLiteral("Risks/4")}}));
    }

    void closingInsideAUnitAnnouncesNothing()
    {
        const QString dir = m_dir.path();
        {
            Database::Transaction transaction(m_db);
            insertQuality(1);
            // The transaction object is destroyed after the close, so its destructor meets a
            // database that is no longer open.
            m_db.close();
        }
        // Opened again without the creation flag: the tables from init() are still there, and only
        // the later write may be heard.
        m_db.open(dir);
        insertQuality(6);
        QCOMPARE(heard(), (QList<QStringList>{{QStringLiteral("Qualitys/6")}}));
    }

    void listenerMayWriteWhileHearing()
    {
        // A window that posts its pending edit when it hears of a change
        // writes from inside the announcement; that write is a unit of its own.
        bool once = true;
        const auto writer = connect(&m_db.notifier(), &ChangeNotifier::committed, this, [&](const TableChanges &) {
            // The flag is cleared before the write, because that write is announced to this same
            // lambda; otherwise each announcement would cause another write.
            if (std::exchange(once, false))
                m_db.exec(QStringLiteral("insert into Risks (Project_Index, Name) values (8, 'r')"));
        });
        {
            Database::Transaction transaction(m_db);
            insertQuality(8);
            transaction.commit();
        }
        // The lambda refers to the local variable once, so it must be detached before the function
        // returns; cleanup() only detaches the recording listener.
        disconnect(writer);
        // The recording listener was connected first, so it notes Qualitys/8 before the writer
        // adds Risks/8.
        QCOMPARE(heard(), (QList<QStringList>{{QStringLiteral("Qualitys/8")}, {QStringLiteral("Risks/8")}}));
    }
};

QTEST_GUILESS_MAIN(TestChangeNotifier)
#include "tst_change_notifier.moc"
