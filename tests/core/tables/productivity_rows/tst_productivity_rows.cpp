// The productivity rows on a real database: the filter of the three combos,
// new rows from the filter and the project, the duration and costs of every
// post, the re-post that follows the project's personnel cost.

#include "table_fixture.h"

#include "database/db_error.h"
#include "base/abort.h"
#include "tables/dataset.h"
#include "tables/productivity_rows.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

// The tests drive ProductivityRowsLogic as a view would: RefreshForProject() opens the rows for
// the project, setFilter() with FilterChanged() narrows and re-posts them, and edits go through
// its dataset. Expected values are checked partly in the dataset and partly in the database, where
// it matters whether a row was really written.
class TestProductivityRows : public QObject
{
    Q_OBJECT

    TableFixture f;

    // Gives the text of the stopping error that the operation raised, or "<no stopping error>"
    // when it ran through.
    QString stopped(const std::function<void()> &operation) { return f.stopped(operation); }

    // Changes the row of f.project, so the project has to be added first. Values are bound as
    // parameters and not pasted into the statement.
    void setProject(const QString &type, const QString &technology, int monthlyCost)
    {
        f.db.exec(QStringLiteral("update ProductProjects set Project_Type = :t, Project_Technology = :g, "
                                 "Monthly_Personnel_Cost = :c where Project_Index = :p"),
                  {{u"t"_s, type}, {u"g"_s, technology}, {u"c"_s, monthlyCost}, {u"p"_s, f.project}});
    }

    // Writes by SQL, past the dataset and its calculation at post. The stored duration of 1 and
    // costs of 0 therefore do not fit the effort, which lets a test see whether a row has been
    // re-posted since.
    void addRow(const QString &name, const QString &unit, const QString &type, const QString &technology, int units,
                double personMonths, int totalCosts = 0)
    {
        f.db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                 "Project_Technology, Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs) "
                                 "values (:n, :u, :t, :g, :units, :pm, 1, :c)"),
                  {{u"n"_s, name}, {u"u"_s, unit}, {u"t"_s, type}, {u"g"_s, technology}, {u"units"_s, units}, {u"pm"_s, personMonths},
                   {u"c"_s, totalCosts}});
    }

    // Reads by record index and leaves the current row where it is, so a test can still check the
    // position afterwards.
    static QStringList names(const Dataset &ds)
    {
        QStringList list;
        for (int r = 0; r < ds.recordCount(); ++r)
            list << ds.value(r, u"Productivity_Name"_s).toString();
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(f.buildTemplate());
    }

    void init()
    {
        f.fresh();
        f.project = f.addProject(QStringLiteral("Alpha"));
        // The project matches row a below in type and technology; b, c and d each differ from a in
        // one code, so every filter part can be seen working.
        setProject(u"DEVL"_s, u"PROC"_s, 8);
        // The units run against the names: among the KLOC rows the order by units is b (100), c
        // (200), a (300). A list sorted by name would fail.
        addRow(u"a"_s, u"KLOC"_s, u"DEVL"_s, u"PROC"_s, 300, 30);
        addRow(u"b"_s, u"KLOC"_s, u"DEVL"_s, u"RELA"_s, 100, 10);
        addRow(u"c"_s, u"KLOC"_s, u"MIGR"_s, u"PROC"_s, 200, 20);
        addRow(u"d"_s, u"FCPT"_s, u"DEVL"_s, u"PROC"_s, 50, 5);
    }

    void derivedValues_data()
    {
        QTest::addColumn<double>("personMonths");
        QTest::addColumn<int>("monthlyCost");
        QTest::addColumn<int>("months"); // -1: none
        QTest::addColumn<int>("costs");
        QTest::newRow("100 person-months at 8") << 100.0 << 8 << 14 << 800;
        // Costs and duration treat the effort differently: for the costs 0.5 rounds to the even 0,
        // while the duration is still 2 months and so does not come from the rounded value.
        QTest::newRow("half person-month rounds to even 0") << 0.5 << 8 << 2 << 0;
        // Together with the next row this pins rounding halves to the even number: 2.5 gives 2 *
        // 10 = 20 and 3.5 gives 4 * 10 = 40.
        QTest::newRow("2.5 rounds to 2") << 2.5 << 10 << 4 << 20;
        QTest::newRow("3.5 rounds to 4") << 3.5 << 10 << 4 << 40;
        QTest::newRow("no effort") << 0.0 << 8 << 0 << 0;
        // 999999 * 99999 is 99998900001, far above the largest 32-bit integer, so the result stops
        // at 2147483647 instead of wrapping round.
        QTest::newRow("costs beyond 32 bits are clamped") << 999999.0 << 99999 << 476 << 2147483647;
        // A months value of -1 tells the test to expect no result at all; the costs column is not
        // looked at then.
        QTest::newRow("negative effort has no duration") << -1.0 << 8 << -1 << 0;
    }
    void derivedValues()
    {
        QFETCH(double, personMonths);
        QFETCH(int, monthlyCost);
        QFETCH(int, months);
        QFETCH(int, costs);
        const std::optional<ProductivityDerived> d = deriveProductivityValues(personMonths, monthlyCost);
        // Returns before the comparisons below, which would otherwise dereference an empty
        // optional.
        if (months < 0) {
            QVERIFY(!d);
            return;
        }
        QVERIFY(d);
        QCOMPARE(d->calendarMonths, months);
        QCOMPARE(d->totalCosts, costs);
    }

    void filterTerms_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("technology");
        QTest::addColumn<QString>("terms");
        // NONE stands for "All" and adds no condition. The size unit has no such choice in this
        // table and gives a term in each row.
        QTest::newRow("all types and technologies") << "KLOC" << "NONE" << "NONE" << "Productivity_Type='KLOC'";
        QTest::newRow("one type") << "KLOC" << "DEVL" << "NONE" << "Productivity_Type='KLOC' and Project_Type='DEVL'";
        QTest::newRow("one technology") << "FCPT" << "NONE" << "OOPD" << "Productivity_Type='FCPT' and Project_Technology='OOPD'";
        QTest::newRow("all three") << "KLOC" << "DEVL" << "PROC"
                                   << "Productivity_Type='KLOC' and Project_Type='DEVL' and Project_Technology='PROC'";
        // A value with a quote is only ever bound.
        QTest::newRow("quote") << "K'X" << "NONE" << "NONE" << "Productivity_Type='K'X'";
    }
    void filterTerms()
    {
        QFETCH(QString, unit);
        QFETCH(QString, type);
        QFETCH(QString, technology);
        QFETCH(QString, terms);
        Dataset ds(f.db, u"Productivitys.DB"_s);
        ds.setFilter(productivityFilterTerms({unit, type, technology}));
        // The filter text shows the values between quotes for reading, without escaping them, as
        // the K'X row makes plain.
        QCOMPARE(ds.filterText(), terms);
        ds.open(); // the statement runs with the values bound
    }

    void filterChange_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("technology");
        QTest::addColumn<QStringList>("shown"); // in the order of their units
        // Units of 100, 200 and 300, so b comes first and a last.
        QTest::newRow("KLOC, all") << "KLOC" << "NONE" << "NONE" << QStringList{u"b"_s, u"c"_s, u"a"_s};
        QTest::newRow("KLOC, DEVL") << "KLOC" << "DEVL" << "NONE" << QStringList{u"b"_s, u"a"_s};
        QTest::newRow("KLOC, PROC") << "KLOC" << "NONE" << "PROC" << QStringList{u"c"_s, u"a"_s};
        QTest::newRow("KLOC, DEVL, PROC") << "KLOC" << "DEVL" << "PROC" << QStringList{u"a"_s};
        QTest::newRow("FCPT, all") << "FCPT" << "NONE" << "NONE" << QStringList{u"d"_s};
        QTest::newRow("no rows") << "TEST" << "NONE" << "NONE" << QStringList{};
    }
    void filterChange()
    {
        QFETCH(QString, unit);
        QFETCH(QString, type);
        QFETCH(QString, technology);
        QFETCH(QStringList, shown);
        ProductivityRowsLogic logic(f.context());
        // Opens the rows first. On a view that was never shown FilterChanged() does nothing, as
        // repost() checks at its end.
        logic.RefreshForProject();
        logic.setFilter({unit, type, technology});
        logic.FilterChanged();
        QCOMPARE(names(logic.dataset()), shown);
        QCOMPARE(logic.rowsFound(), int(shown.size()));
        // The chart needs at least two rows; a single row or an empty list hides it.
        QCOMPARE(logic.chartVisible(), shown.size() > 1);
        // The change re-posted the shown rows: their costs follow the project.
        for (int r = 0; r < logic.dataset().recordCount(); ++r)
            QCOMPARE(logic.dataset().value(r, u"Total_Costs"_s).toInt(),
                     qRound(logic.dataset().value(r, u"Nr_Person_Months"_s).toDouble()) * 8);
        // After the re-post the first row is current again, and an empty view has no current row,
        // given as -1.
        QCOMPARE(logic.dataset().currentRow(), shown.isEmpty() ? -1 : 0);
    }

    // A refresh follows the project's type and technology and keeps the size unit.
    void refreshFollowsTheProject()
    {
        ProductivityRowsLogic logic(f.context());
        logic.RefreshForProject();
        QVERIFY(!logic.filter().sizeUnit.isEmpty()); // the first size unit
        // Sets type and technology to "All" so that the refresh has something to overwrite: it
        // brings back DEVL and PROC from the project and leaves KLOC alone.
        logic.setFilter({u"KLOC"_s, u"NONE"_s, u"NONE"_s});
        logic.RefreshForProject();
        QCOMPARE(logic.filter().projectType, QStringLiteral("DEVL"));
        QCOMPARE(logic.filter().projectTechnology, QStringLiteral("PROC"));
        // Of the four rows just a is KLOC, DEVL and PROC at once. With a single row the chart is
        // hidden.
        QCOMPARE(names(logic.dataset()), QStringList{u"a"_s});
        QVERIFY(!logic.chartVisible());
        // Refreshing does not post: the stored costs stay.
        QCOMPARE(logic.dataset().value(u"Total_Costs"_s).toInt(), 0);

        // A method whose name is also a size unit moves the filter to that unit. COMO below is not
        // taken over, and the filter keeps FCPT.
        logic.MethodChanged(u"FCPT"_s);
        QCOMPARE(logic.filter().sizeUnit, QStringLiteral("FCPT"));
        logic.MethodChanged(u"COMO"_s);
        QCOMPARE(logic.filter().sizeUnit, QStringLiteral("FCPT"));
    }

    // The rows belong to no project: deleting "the project's rows" neither
    // asks nor deletes anything.
    void deleteAllLeavesTheExperience()
    {
        ProductivityRowsLogic logic(f.context());
        logic.setFilter({u"KLOC"_s, u"NONE"_s, u"NONE"_s});
        logic.RefreshForProject();
        logic.FilterChanged();
        // Makes sure that there are rows to delete; otherwise the refusal below would prove
        // nothing.
        QVERIFY(logic.projectRowCount() > 0);
        // A "yes" is waiting in case the question is asked after all. The rows would then be
        // deleted and the count of 4 below would fail.
        f.prompter.queueAnswer(true);
        QVERIFY(!logic.DeleteProjectContent());
        QVERIFY(f.prompter.texts().isEmpty());
        QCOMPARE(f.db.scalar(QStringLiteral("select count(*) from Productivitys")).toInt(), 4);
    }

    void newRow_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("technology");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<QString>("expectedTechnology");
        // A new row needs real codes, and NONE is none, so the project's type and technology step
        // in. A definite choice in the filter wins over the project, as the next row shows.
        QTest::newRow("All takes the project's") << "NONE" << "NONE" << "DEVL" << "PROC";
        QTest::newRow("the filter's") << "MIGR" << "OOPD" << "MIGR" << "OOPD";
    }
    void newRow()
    {
        QFETCH(QString, type);
        QFETCH(QString, technology);
        QFETCH(QString, expectedType);
        QFETCH(QString, expectedTechnology);
        ProductivityRowsLogic logic(f.context());
        logic.RefreshForProject();
        // No stored row has the unit KDSI, so the append also starts from an empty view.
        logic.setFilter({u"KDSI"_s, type, technology});
        logic.FilterChanged();
        Dataset &ds = logic.dataset();
        ds.append();
        QCOMPARE(ds.value(u"Productivity_Type"_s).toString(), QStringLiteral("KDSI"));
        QCOMPARE(ds.value(u"Project_Type"_s).toString(), expectedType);
        QCOMPARE(ds.value(u"Project_Technology"_s).toString(), expectedTechnology);
        // The -1 marks a number as not entered yet. Units and person months left at -1 are refused
        // by post(), so the user cannot store a row without filling them in.
        for (const char *name : {"Nr_Calender_Months", "Nr_Person_Months", "Nr_Units", "Total_Costs"})
            QCOMPARE(ds.value(QLatin1String(name)).toInt(), -1);
        QCOMPARE(ds.selectedField(), QStringLiteral("Productivity_Name"));
        QVERIFY(!logic.chartVisible());
    }

    void post_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<double>("personMonths");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("costs");
        QTest::newRow("derived") << 120 << 100.0 << QString() << 14 << 800;
        // The -1 that a new row starts with lies outside the range, so a forgotten field is caught
        // by the ordinary range check.
        QTest::newRow("units still -1") << -1 << 100.0 << "Nr Units must be between 0 and 99999999" << 0 << 0;
        QTest::newRow("person months still -1") << 120 << -1.0 << "Person Months must be between 0.00 and 999999.50" << 0 << 0;
        QTest::newRow("person months too many") << 120 << 1000000.0 << "Person Months must be between 0.00 and 999999.50" << 0 << 0;
    }
    void post()
    {
        QFETCH(int, units);
        QFETCH(double, personMonths);
        QFETCH(QString, refusal);
        QFETCH(int, months);
        QFETCH(int, costs);
        ProductivityRowsLogic logic(f.context());
        // Opens the dataset and sets the filter from the project, from which the appended row
        // takes its codes.
        logic.RefreshForProject();
        Dataset &ds = logic.dataset();
        ds.append();
        ds.setValue(u"Productivity_Name"_s, u"New"_s);
        ds.setValue(u"Nr_Units"_s, units);
        ds.setValue(u"Nr_Person_Months"_s, personMonths);
        const QString result = stopped([&] { ds.post(); });
        if (!refusal.isEmpty()) {
            QCOMPARE(result, refusal);
            // After a refusal the record stays in insert with its values, ready for correction,
            // and nothing has reached the table.
            QCOMPARE(ds.state(), Dataset::State::Insert);
            QCOMPARE(f.count(u"select count(*) from Productivitys where Productivity_Name = 'New'"_s), 0);
            return;
        }
        QCOMPARE(result, QStringLiteral("<no stopping error>"));
        // Reads the stored row and not the dataset, which proves that the derived duration and
        // costs were written with the post.
        const Rows rows = f.db.query(QStringLiteral("select Nr_Calender_Months, Total_Costs from Productivitys "
                                                    "where Productivity_Name = 'New'"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, 0).toInt(), months);
        QCOMPARE(rows.value(0, 1).toInt(), costs);
    }

    // A second row with the same key is the database's refusal, passed on as it is.
    void duplicateRowIsTheDatabasesError()
    {
        ProductivityRowsLogic logic(f.context());
        logic.RefreshForProject();
        // The new row takes its three codes from this filter. With the name "a" as well it matches
        // the stored row a in unit, type, technology and name.
        logic.setFilter({u"KLOC"_s, u"DEVL"_s, u"PROC"_s});
        logic.FilterChanged();
        Dataset &ds = logic.dataset();
        ds.append();
        ds.setValue(u"Productivity_Name"_s, u"a"_s);
        ds.setValue(u"Nr_Units"_s, 1);
        ds.setValue(u"Nr_Person_Months"_s, 1);
        bool refused = false;
        try {
            // Not run through stopped(), because the test needs the exception's own type to ask
            // whether it is a key violation.
            ds.post();
        } catch (const DbError &e) {
            refused = e.isKeyViolation();
        }
        QVERIFY(refused);
        QCOMPARE(ds.state(), Dataset::State::Insert);
    }

    // The re-post prices the shown rows with the project's cost as the source
    // gives it (the record being edited), and only when the view is open.
    void repost()
    {
        int cost = 3;
        // The second argument supplies the project's profile in place of the stored one. It
        // captures cost by reference, so each later change of the variable counts from the next
        // re-post on, while the database keeps its 8.
        ProductivityRowsLogic logic(f.context(), [&] {
            ProjectProfile p = readProjectProfile(f.db, f.project);
            p.monthlyPersonnelCost = cost;
            return p;
        });
        logic.RefreshForProject();
        logic.setFilter({u"KLOC"_s, u"NONE"_s, u"NONE"_s});
        logic.FilterChanged();
        const QString costsOf = QStringLiteral("select Total_Costs from Productivitys where Productivity_Name = 'c'");
        // Row c has 20 person months: 20 * 3 = 60.
        QCOMPARE(f.db.scalar(costsOf).toInt(), 60);
        cost = 5;
        // False says that the view is not open. The cost is 5 by now, but the rows keep the price
        // of the last re-post.
        logic.RepostProductivityRows(false);
        QCOMPARE(f.db.scalar(costsOf).toInt(), 60);
        // Moves away from the first row, so that the check for row 0 below shows that the re-post
        // goes back to the start.
        logic.dataset().last();
        logic.RepostProductivityRows(true);
        // Now 20 * 5 = 100. Row d has the unit FCPT, is outside the filter and keeps its costs of
        // 0.
        QCOMPARE(f.db.scalar(costsOf).toInt(), 100);
        QCOMPARE(f.db.scalar(QStringLiteral("select Total_Costs from Productivitys where Productivity_Name = 'd'")).toInt(), 0);
        QCOMPARE(logic.dataset().currentRow(), 0);
        QCOMPARE(logic.dataset().state(), Dataset::State::Browse);

        // Never shown: nothing to re-post, nothing fails.
        ProductivityRowsLogic closed(f.context());
        closed.RepostProductivityRows(true);
        QVERIFY(!closed.dataset().isOpen());
        closed.FilterChanged();
        QVERIFY(!closed.dataset().isOpen());
    }

    void comboEntries()
    {
        const QList<LookupChoice> types = projectTypeChoices(f.db);
        // The "All" entry is put in front of the rows of the lookup table and has the key NONE,
        // which the filter reads as no condition. It accounts for the extra 1 in the size below.
        QCOMPARE(types.first().key.toString(), QStringLiteral("NONE"));
        QCOMPARE(types.first().text, QStringLiteral("All"));
        QCOMPARE(types.at(1).key.toString(), QStringLiteral("PROT"));
        QCOMPARE(types.size(), 1 + f.count(u"select count(*) from Projects_Type_L"_s));
        const QList<LookupChoice> technologies = projectTechnologyChoices(f.db);
        QCOMPARE(technologies.first().key.toString(), QStringLiteral("NONE"));
        QCOMPARE(technologies.at(1).key.toString(), QStringLiteral("PROC"));
        // Size units get no "All" entry, so their number equals that of the lookup table: the rows
        // are shown for one unit at a time.
        QCOMPARE(sizeUnitChoices(f.db).size(), f.count(u"select count(*) from Productivitys_Type_L"_s));
    }
};

// The tests need no windows, so a GUI-less application suffices; prompts are answered by the
// fixture's scripted prompter.
QTEST_GUILESS_MAIN(TestProductivityRows)
#include "tst_productivity_rows.moc"
