// The piecewise-linear lookup in the productivity experience.

#include "estimation_fixture.h"

#include "estimation/productivity_interpolation.h"
#include "base/errors.h"

#include <QTest>

#include <algorithm>
#include <limits>

using namespace quorimet;

// Each test fills the Productivitys table of a fresh fixture and asks InterpolateProductivity for
// values that can be worked out by hand from the rows given.
class TestInterpolation : public QObject
{
    Q_OBJECT

private:
    // The same codes addProductivity uses by default, so rows added without a type or technology
    // belong to this profile.
    const ProductivityProfile m_profile{QStringLiteral("DEVL"), QStringLiteral("PROC")};

private Q_SLOTS:
    // Builds the template up front: if that fails, QTest skips the other test functions of the
    // class instead of failing them one by one.
    void initTestCase() { QVERIFY(QFile::exists(EstimationFixture::templateFile())); }

    // rows: "units:person-months" pairs of one unit for the profile.
    void interpolatesTheExperience_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<double>("expected");
        // From 100 to 200 units the effort rises by 20, so 150 gives 10 + 50 x 20 / 100 = 20.
        QTest::newRow("between two rows") << "100:10,200:30" << qint64(150) << 20.0;
        QTest::newRow("exact hit") << "100:10,200:30" << qint64(100) << 10.0;
        QTest::newRow("exact hit on the last row") << "100:10,200:30" << qint64(200) << 30.0;
        // The row is hit with an effort of -10, but the result is raised to zero.
        QTest::newRow("negative exact hit ends at zero") << "100:-10,200:30" << qint64(100) << 0.0;
        // The last segment is extended: 30 + 100 x 20 / 100 = 50.
        QTest::newRow("above: along the last two rows") << "100:10,200:30" << qint64(300) << 50.0;
        // Below the first row the line runs from zero to that row: 10 x 50 / 100 = 5. A single row
        // is used in the same way on both sides of it.
        QTest::newRow("below: through the origin") << "100:10,200:30" << qint64(50) << 5.0;
        QTest::newRow("single row above") << "100:10" << qint64(250) << 25.0;
        QTest::newRow("single row below") << "100:10" << qint64(40) << 4.0;
        // A plain line would give 15 here; a neighbour without effort makes the result zero
        // instead.
        QTest::newRow("neighbour with zero effort") << "100:0,200:30" << qint64(150) << 0.0;
        QTest::newRow("three rows, middle segment") << "100:10,200:30,400:70" << qint64(300) << 50.0;
        // The segment from 30 to 40 is extended: 40 + 200 x 10 / 200 = 50. Going on from the first
        // two rows would have led to 110.
        QTest::newRow("three rows, above uses last two") << "100:10,200:30,400:40" << qint64(600) << 50.0;
        // At 400 the line has fallen to 10 - 200 x 20 / 100 = -30, which is cut to zero.
        QTest::newRow("falling line above ends at zero") << "100:30,200:10" << qint64(400) << 0.0;
        QTest::newRow("rows read in size order") << "200:30,100:10" << qint64(150) << 20.0;
        // 10.5 is read as 10, its even neighbour; rounding half up would give 11.
        QTest::newRow("person-months rounded half to even") << "100:10.5,200:30.5" << qint64(100) << 10.0;
        QTest::newRow("key zero") << "100:10" << qint64(0) << 0.0;
        // Keys clamped to the 64-bit range (a huge or hugely negative size)
        // must not overflow the distance to a row.
        QTest::newRow("lowest key, below the only row")
            << "100:10" << std::numeric_limits<qint64>::min() << 0.0;
        // The distance from -100 to the highest key does not fit into 64 bits, so the expected
        // value takes it in double and applies the slope of 20 / 200 from the lower row.
        QTest::newRow("highest key, above rows on both sides of zero")
            << "-100:10,100:30" << std::numeric_limits<qint64>::max()
            << 10.0 + (double(std::numeric_limits<qint64>::max()) + 100.0) * 20.0 / 200.0;
    }
    void interpolatesTheExperience()
    {
        QFETCH(QString, rows);
        QFETCH(qint64, key);
        QFETCH(double, expected);
        EstimationFixture f;
        for (const QString &pair : rows.split(u',')) {
            const QStringList parts = pair.split(u':');
            // The total costs of 1000 play no part, since the person-months are the column asked
            // for.
            f.addProductivity(QStringLiteral("FCPT"), parts.at(0).toInt(), parts.at(1).toDouble(), 1000);
        }
        const double got = InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), key,
                                                   ProductivityColumn::Units, ProductivityColumn::PersonMonths);
        QCOMPARE(got, expected);
    }

    void onlyRowsOfTheUnitTypeAndTechnologyCount()
    {
        // Three rows that each miss the first lookup in one respect: the unit, the project type or
        // the technology. Finding nothing is reported as -1, which keeps it apart from a true
        // effort of 0.
        EstimationFixture f;
        f.addProductivity(QStringLiteral("DAPT"), 100, 10, 1000);
        f.addProductivity(QStringLiteral("FCPT"), 100, 99, 1000, QStringLiteral("MIGR"), QStringLiteral("PROC"));
        f.addProductivity(QStringLiteral("FCPT"), 100, 98, 1000, QStringLiteral("DEVL"), QStringLiteral("RELA"));
        QCOMPARE(InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), 100, ProductivityColumn::Units,
                                         ProductivityColumn::PersonMonths),
                 -1.0);
        QCOMPARE(InterpolateProductivity(f.db, m_profile, QStringLiteral("DAPT"), 100, ProductivityColumn::Units,
                                         ProductivityColumn::PersonMonths),
                 10.0);
        QCOMPARE(InterpolateProductivity(f.db, {QStringLiteral("MIGR"), QStringLiteral("PROC")}, QStringLiteral("FCPT"),
                                         100, ProductivityColumn::Units, ProductivityColumn::PersonMonths),
                 99.0);
    }

    void cocomoAndKdsiReadTheKdsiRows()
    {
        EstimationFixture f;
        f.addProductivity(QStringLiteral("KDSI"), 10, 20, 1000);
        f.addProductivity(QStringLiteral("KLOC"), 10, 70, 1000);
        // COMO has no rows of its own here and shares those of KDSI, so both find 20. The KLOC row
        // with 70 is read for KLOC itself.
        for (const QString &unit : {QStringLiteral("COMO"), QStringLiteral("KDSI")})
            QCOMPARE(InterpolateProductivity(f.db, m_profile, unit, 10, ProductivityColumn::Units,
                                             ProductivityColumn::PersonMonths),
                     20.0);
        QCOMPARE(InterpolateProductivity(f.db, m_profile, QStringLiteral("KLOC"), 10, ProductivityColumn::Units,
                                         ProductivityColumn::PersonMonths),
                 70.0);
    }

    void backwardLookupAndCostColumn()
    {
        EstimationFixture f;
        f.addProductivity(QStringLiteral("FCPT"), 100, 10, 500);  // 50 per person-month
        f.addProductivity(QStringLiteral("FCPT"), 200, 30, 2100); // 70 per person-month
        // From person-months to units, as the backward calculation asks.
        QCOMPARE(InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), 20, ProductivityColumn::PersonMonths,
                                         ProductivityColumn::Units),
                 150.0);
        // Beyond the last row the line goes on: 200 + 10 x 100 / 20 = 250 units.
        QCOMPARE(InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), 40, ProductivityColumn::PersonMonths,
                                         ProductivityColumn::Units),
                 250.0);
        // The rates are interpolated, not the totals: halfway between 50 and 70 is 60, whereas
        // interpolated totals would give 1300 / 20 = 65.
        QCOMPARE(InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), 150, ProductivityColumn::Units,
                                         ProductivityColumn::CostPerPersonMonth),
                 60.0);
    }

    // Effort falls to zero with the size along the line through the origin;
    // a cost per person-month does not: below the first row it is that row's.
    void costRateBelowTheFirstRowIsTheFirstRowsRate_data()
    {
        QTest::addColumn<QString>("searched");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<double>("expected");
        // The rate stays at 80 / 10 = 8, where a line through the origin would give 1.84.
        QTest::newRow("rate below the first row") << ProductivityColumn::CostPerPersonMonth << qint64(23) << 8.0;
        QTest::newRow("rate at key zero") << ProductivityColumn::CostPerPersonMonth << qint64(0) << 8.0;
        QTest::newRow("rate between the rows") << ProductivityColumn::CostPerPersonMonth << qint64(150) << 9.0;
        // The same key in the effort column does follow the line through the origin: 10 x 23 / 100
        // = 2.3.
        QTest::newRow("effort below the first row") << ProductivityColumn::PersonMonths << qint64(23) << 2.3;
    }
    void costRateBelowTheFirstRowIsTheFirstRowsRate()
    {
        QFETCH(QString, searched);
        QFETCH(qint64, key);
        QFETCH(double, expected);
        EstimationFixture f;
        f.addProductivity(QStringLiteral("FCPT"), 100, 10, 80);  // 8 per person-month
        f.addProductivity(QStringLiteral("FCPT"), 200, 20, 200); // 10 per person-month
        QCOMPARE(InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), key, ProductivityColumn::Units, searched),
                 expected);
    }

    // Rows of the same size count as one point at the mean of their values:
    // the order in which the store returns them cannot change an estimate.
    void tiesCountAsOnePointInEitherStorageOrder_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<double>("expected");
        // The tie at 100 units counts as 15, and halfway from 15 to 30 is 22.5.
        QTest::newRow("between: from the tie's mean") << "100:10,100:20,200:30" << false << qint64(150) << 22.5;
        QTest::newRow("exact hit on the tie") << "100:10,100:20,200:30" << false << qint64(100) << 15.0;
        // The tie at 200 units becomes 30, so the line rises by 20 per 100 units and reaches 50 at
        // 300.
        QTest::newRow("above: the tie is one point, not a vertical line")
            << "100:10,200:20,200:40" << false << qint64(300) << 50.0;
        // 99.6 and 100.4 both become 100, so sizes have to be rounded before ties are joined.
        QTest::newRow("ties after rounding") << "99.6:10,100.4:20,200:30" << false << qint64(150) << 22.5;
        // The two rows with 10 person-months merge at 200 units; halfway from there to 400 is 300.
        QTest::newRow("backward: tied person-months") << "100:10,300:10,400:20" << true << qint64(15) << 300.0;
    }
    void tiesCountAsOnePointInEitherStorageOrder()
    {
        QFETCH(QString, rows);
        QFETCH(bool, backward);
        QFETCH(qint64, key);
        QFETCH(double, expected);
        QStringList pairs = rows.split(u',');
        // The second pass stores the same rows in reverse order in a new database and must reach
        // the same value.
        for (int order = 0; order < 2; ++order) {
            EstimationFixture f;
            for (int i = 0; i < pairs.size(); ++i) {
                const QStringList parts = pairs.at(i).split(u':');
                // Written with insert because addProductivity takes whole units and names a row by
                // unit and size: 99.6 would be cut to 99, and tied rows would share a name.
                f.insert(QStringLiteral("Productivitys"),
                         {{QStringLiteral("Productivity_Name"), QStringLiteral("Row %1").arg(pairs.at(i))},
                          {QStringLiteral("Productivity_Type"), QStringLiteral("FCPT")},
                          {QStringLiteral("Project_Type"), QStringLiteral("DEVL")},
                          {QStringLiteral("Project_Technology"), QStringLiteral("PROC")},
                          {QStringLiteral("Nr_Units"), parts.at(0).toDouble()},
                          {QStringLiteral("Nr_Person_Months"), parts.at(1).toDouble()},
                          {QStringLiteral("Total_Costs"), 1000}});
            }
            const double got =
                backward ? InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), key,
                                                   ProductivityColumn::PersonMonths, ProductivityColumn::Units)
                         : InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), key,
                                                   ProductivityColumn::Units, ProductivityColumn::PersonMonths);
            QCOMPARE(got, expected);
            std::reverse(pairs.begin(), pairs.end());
        }
    }

    void zeroPersonMonthsGiveNoInfiniteCost()
    {
        EstimationFixture f;
        // 500 costs over 0 person-months would be a division by zero; the rate comes back as 0
        // instead.
        f.addProductivity(QStringLiteral("FCPT"), 100, 0, 500);
        const double got = InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), 100,
                                                   ProductivityColumn::Units, ProductivityColumn::CostPerPersonMonth);
        QCOMPARE(got, 0.0);
    }

    // Column names are passed as text, so one that the lookup does not know has to raise Error.
    // The table is checked afterwards to show that the statement behind the semicolon was not run.
    void refusesColumnsThatAreNotTheProgramsOwn()
    {
        EstimationFixture f;
        f.addProductivity(QStringLiteral("FCPT"), 100, 10, 500);
        QVERIFY_THROWS_EXCEPTION(Error, InterpolateProductivity(f.db, m_profile, QStringLiteral("FCPT"), 100,
                                                                QStringLiteral("nr_units; drop table Productivitys"),
                                                                ProductivityColumn::PersonMonths));
        QVERIFY(f.db.tableExists(QStringLiteral("Productivitys")));
    }
};

// Returns the number of failed tests, which main adds to those of the other classes.
int runInterpolationTests(int argc, char **argv)
{
    TestInterpolation t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_interpolation.moc"
