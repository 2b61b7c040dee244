// The factor windows' logic on a real database: per-row factors on post, the
// weighted recalculations (also at the shipped default rows and with weights
// that leave no average), the quality window's navigator rules, the influence
// windows' sub-types and the default influence rows the engine asks for.

#include "table_fixture.h"

#include "base/abort.h"
#include "tables/dataset.h"
#include "tables/factor_tables.h"

#include <QLocale>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace quorimet;

// QTest calls init() before each test function and again before each data row, so no test sees
// rows another one wrote. The tests either call the free functions on f.db or drive a window's
// logic object built from f.context(), then read the tables with SQL to check what was really
// stored, not only what the dataset shows.
class TestFactorTables : public QObject
{
    Q_OBJECT

    TableFixture f;

    QString message() const { return f.stopMessage(); }

    // Runs the operation and returns the text of the error that stopped it. An operation that ends
    // normally gives "<no stopping error>", which the tests compare with when an action has to be
    // allowed.
    QString stopped(const std::function<void()> &operation) { return f.stopped(operation); }

    // Returns the first selected column for one project; the statement must use :p for the
    // project. Rows come in query order, so a test that expects differing values needs an "order
    // by".
    QList<double> column(const QString &sql, int project)
    {
        QList<double> values;
        const Rows rows = f.db.query(sql, {{QStringLiteral("p"), project}});
        for (const QVariantList &r : rows.rows) {
            // A null variant converts to 0.0, which could pass for a stored zero. As NAN it fails
            // each comparison in near(), so a factor that was not written shows up as a failure.
            if (r.at(0).isNull() || !std::isfinite(r.at(0).toDouble()))
                values.append(NAN);
            else
                values.append(r.at(0).toDouble());
        }
        return values;
    }

    // Absolute tolerance, enough for factors around 1. NaN on either side makes the comparison
    // false.
    static bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

    // On a mismatch the macros return from this helper only, by default: the test is marked as
    // failed, but the calling function goes on with its next statement.
    static void compareAll(const QList<double> &actual, const QList<double> &expected)
    {
        // The sizes must agree first, since the loop indexes both lists by the actual size.
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i)
            QVERIFY2(near(actual.at(i), expected.at(i)),
                     qPrintable(QStringLiteral("row %1: %2, expected %3").arg(i).arg(actual.at(i)).arg(expected.at(i))));
    }

    // Writes the row by SQL, past the dataset's checks and its factor calculation. Median and
    // planned score are fixed at 0.75, for which the calculated factor would be 1.0, so a weighted
    // result built on another factor shows that the recalculation takes Adjustment_Factor as
    // stored.
    void insertQuality(int project, const QString &name, int weight, double factor)
    {
        f.db.exec(QStringLiteral("insert into Qualitys (Project_Index, Quality_Name, Quality_Type, Weight, Median_Score, "
                                 "Planned_Score, Actual_Score, Adjustment_Factor, System_Field) "
                                 "values (:p, :n, 'OTHR', :w, 0.75, 0.75, 1, :a, 0)"),
                  {{QStringLiteral("p"), project}, {QStringLiteral("n"), name}, {QStringLiteral("w"), weight},
                   {QStringLiteral("a"), factor}});
    }

    // The sub-type also fills Influence_Type. Influence_Factor is left out of the insert and stays
    // null until a recalculation writes it. The planned value counts in hundredths: 300 is a
    // rating of 3.0.
    void insertInfluence(int project, const QString &subType, double weight, int planned)
    {
        f.db.exec(QStringLiteral("insert into Influences (Project_Index, Influence_Name, Influence_Type, Influence_Sub_Type, "
                                 "Influence_Weight, Planned_Influence) values (:p, 'x', :s, :s, :w, :v)"),
                  {{QStringLiteral("p"), project}, {QStringLiteral("s"), subType}, {QStringLiteral("w"), weight},
                   {QStringLiteral("v"), planned}});
    }

private Q_SLOTS:
    // Runs once before the tests; if the template can't be built, QTest runs none of them.
    void initTestCase()
    {
        // Expected messages such as "between 0.50 and 0.99" contain a decimal point, so the locale
        // of the machine must not decide the number format.
        QLocale::setDefault(QLocale::c());
        QVERIFY(f.buildTemplate());
    }

    void init()
    {
        f.fresh();
        // Stored in the fixture because f.context() hands the current project to the logic
        // objects. It starts without factor rows; the first RefreshForProject() of a window adds
        // the default ones.
        f.project = f.addProject(QStringLiteral("Alpha"));
    }

    // --- pure per-row factors ------------------------------------------------

    void qualityFactor_data()
    {
        // Above the median the factor climbs from 1 to 1.5 at a score of 1: 0.6 and 0.8 give 1 +
        // 0.5 x 0.2 / 0.4 = 1.25. Below it the factor falls by half for the distance from the
        // median to 0.5: 0.6 and 0.45 give 1 - 0.5 x 0.15 / 0.1 = 0.25.
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("planned");
        QTest::addColumn<double>("expected"); // NAN: refused
        QTest::addColumn<QString>("problem");
        QTest::newRow("above median") << 0.75 << 1.0 << 1.5 << QString();
        QTest::newRow("below median") << 0.75 << 0.5 << 0.5 << QString();
        QTest::newRow("equal") << 0.75 << 0.75 << 1.0 << QString();
        QTest::newRow("above, other median") << 0.6 << 0.8 << 1.25 << QString();
        QTest::newRow("below, other median") << 0.6 << 0.45 << 0.25 << QString();
        QTest::newRow("lowest median, planned above") << 0.5 << 0.7 << 1.2 << QString();
        // A median of 0.5 leaves no distance down to 0.5, and a median of 1 none up to 1, so the
        // division has no result in these two rows and a message takes the place of the factor.
        QTest::newRow("lowest median, planned below") << 0.5 << 0.4 << double(NAN) << FactorText::PlannedBelowLowestMedian;
        QTest::newRow("median 1, planned above") << 1.0 << 1.2 << double(NAN) << FactorText::PlannedAboveHighestMedian;
    }
    void qualityFactor()
    {
        QFETCH(double, median);
        QFETCH(double, planned);
        QFETCH(double, expected);
        QFETCH(QString, problem);
        QString text;
        const std::optional<double> factor = qualityAdjustmentFactor(median, planned, &text);
        // NaN equals nothing, not even itself, so the refused rows have to be told apart with
        // isnan() and not by comparing.
        if (std::isnan(expected)) {
            QVERIFY(!factor);
            QCOMPARE(text, problem);
        } else {
            // Checked before the optional is dereferenced in the next line.
            QVERIFY(factor);
            QVERIFY2(near(*factor, expected), qPrintable(QString::number(*factor)));
            QVERIFY(text.isEmpty());
        }
    }

    // Both limits belong to the range: for a median of 0.6 it runs from 0.3 to 0.9. In binary
    // floating point 1.5 x 0.6 need not equal the literal 0.9, so the limit rows also catch a
    // comparison without tolerance.
    void plannedScoreRange_data()
    {
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("planned");
        QTest::addColumn<bool>("inRange");
        QTest::newRow("1.5 x median is the limit") << 0.6 << 0.9 << true;
        QTest::newRow("above 1.5 x median") << 0.6 << 0.95 << false;
        QTest::newRow("0.5 x median is the limit") << 0.6 << 0.3 << true;
        QTest::newRow("below 0.5 x median") << 0.6 << 0.29 << false;
    }
    void plannedScoreRange()
    {
        QFETCH(double, median);
        QFETCH(double, planned);
        QFETCH(bool, inRange);
        QCOMPARE(plannedScoreInRange(median, planned), inRange);
    }

    // The risk values fit 1 + the first two arguments x (1 - the third): 0.5, 0.4 and 0.5 give 1 +
    // 0.2 x 0.5 = 1.1, and a third argument of 1 always leaves 1.0. The resource factor is the
    // plain product, 0.8 x 0.9 x 1.5 = 1.08.
    void riskAndResourceFactors()
    {
        QVERIFY(near(riskFactor(0.5, 0.4, 0.5), 1.1));
        QVERIFY(near(riskFactor(1, 0.1, 0.1), 1.09)); // the shipped default risk
        QVERIFY(near(riskFactor(1, 1, 1), 1.0));
        QVERIFY(near(resourceAdjustmentFactor(0.8, 0.9, 1.5), 1.08));
    }

    // Pins the table definitions, their order included: the list is compared as a whole, and the
    // lookup below expects the risk table at index 1.
    void definitions()
    {
        QStringList rows;
        for (const FactorTableDef &d : factorTables())
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                        .arg(d.windowClass, d.caption, d.tableName)
                        .arg(d.helpContext)
                        .arg(d.viewAction, d.defaultRowsBunch);
        const QStringList expected{
            u"TfrmQualityDg|Quality Table|Qualitys.DB|35|ActShowQuality|QualityL"_s,
            u"TfrmRisksDG|Risk Table|Risks.DB|34|ActShowRisks|Risks"_s,
            u"TfrmResourcesDG|Resource Table|Resources.DB|33|ActShowResources|Resources"_s,
            u"TfrmInfluence_A||Influences.DB|23|ActShowInfluenceTable|Nemletezo"_s,
            u"TfrmInfluence_B||Influences.DB|23|ActShowInfluenceTable|Nemletezo"_s,
        };
        QCOMPARE(rows, expected);
        // The lookup ignores case and returns a pointer to the entry of factorTables() itself, not
        // to a copy, so the addresses can be compared. A name that is not in the list gives a null
        // pointer.
        QCOMPARE(findFactorTable(QStringLiteral("risks.db")), &factorTables().at(1));
        QCOMPARE(findFactorTable(QStringLiteral("Objects")), nullptr);
        // Every stored name exists in the schema: opening checks each field.
        for (const FactorTableDef &d : factorTables()) {
            Dataset ds(f.db, d.tableName, d.fields);
            ds.open();
            QStringList titles;
            for (const FieldDef &fd : ds.gridFields())
                titles << fd.title();
            QVERIFY2(!titles.isEmpty(), qPrintable(d.windowClass));
        }
        QStringList quality;
        // Fields without gridColumn are not shown, so they are left out; the rest must keep the
        // order in which the grid displays them.
        for (const FieldDef &fd : qualityTableDef().fields)
            if (fd.gridColumn)
                quality << fd.title();
        QCOMPARE(quality, (QStringList{u"Quality Name"_s, u"Quality Type"_s, u"Weight"_s, u"Median Score"_s, u"Planned Score"_s,
                                       u"Actual Score"_s, u"Unweighted Adj. Factor"_s, u"Weighted Adj.Factor"_s}));
    }

    // A new row starts with the documented defaults.
    void newRowDefaults()
    {
        // The values are read from the appended row before any post, so they come from the
        // defaults and not from a calculation on posting. The project number is filled in as well,
        // without the test setting it.
        QualityTableLogic quality(f.context());
        quality.RefreshForProject();
        quality.dataset().append();
        QCOMPARE(quality.dataset().value(u"Weight"_s).toInt(), 5);
        QCOMPARE(quality.dataset().value(u"Median_Score"_s).toDouble(), 0.5);
        QCOMPARE(quality.dataset().value(u"Planned_Score"_s).toDouble(), 1.0);
        QCOMPARE(quality.dataset().value(u"System_Field"_s).toInt(), 0);
        QCOMPARE(quality.dataset().value(u"Project_Index"_s).toInt(), f.project);
        RiskTableLogic risks(f.context());
        risks.RefreshForProject();
        risks.dataset().append();
        // The two factor fields agree with the other defaults: with exposure, probability and
        // reduction at 1 the risk factor is 1.0.
        for (const char *name : {"Risk_Weight", "Risk_Exposure", "Risk_Probability", "Risk_Reduction", "Risk_Factor", "Adj_Risk_Factor"})
            QCOMPARE(risks.dataset().value(QLatin1String(name)).toDouble(), 1.0);
    }

    // --- the shipped default rows ------------------------------------------------

    void defaultRowsQualityRiskResource()
    {
        // The project has no rows yet, so the refresh itself must bring in the eight default
        // entries. The factors can be cleared only after it; before that, the update would find no
        // rows.
        QualityTableLogic quality(f.context());
        quality.RefreshForProject();
        QCOMPARE(quality.dataset().recordCount(), 8);
        // The recalculation, not the stored defaults, must give the factors.
        f.db.exec(QStringLiteral("update Qualitys set W_Adjustment_Factor = null"));
        quality.Recalculate();
        // With eight equal weights the average is the weight itself, so each weighted factor
        // equals its unweighted one, here 1.0.
        compareAll(column(QStringLiteral("select W_Adjustment_Factor from Qualitys where Project_Index = :p"), f.project),
                   QList<double>(8, 1.0));
        QCOMPARE(quality.dataset().value(u"W_Adjustment_Factor"_s).toDouble(), 1.0); // the grid was refreshed

        RiskTableLogic risks(f.context());
        risks.RefreshForProject();
        f.db.exec(QStringLiteral("update Risks set Adj_Risk_Factor = null"));
        risks.Recalculate();
        // A single row is its own average, so the weight cancels out and the factor stays at 1.09.
        compareAll(column(QStringLiteral("select Adj_Risk_Factor from Risks where Project_Index = :p"), f.project), {1.09});

        ResourceTableLogic resources(f.context());
        resources.RefreshForProject();
        // No recalculation is called here: the resource factor is read as the refresh left it.
        compareAll(column(QStringLiteral("select Adjustment_Factor from Resources where Project_Index = :p"), f.project), {1.0});
    }

    // The factor each method draws from its influences at the default rows,
    // formed as the estimation does, after the window recalculated them.
    void defaultInfluenceFactors_data()
    {
        // The totals behind the factors: FCPT needs ratings adding up to 35 (0.65 + 0.35), DAPT
        // and OBPT 25 (1.25 - 0.25), TEST 20 (1.2 - 0.2). For UCPT the weighted sums are 30.25
        // (1.24 - 0.3025 = 0.9375) and 48.75 (0.6 + 0.4875 = 1.0875).
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("subType");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("factor");
        QTest::newRow("FCPT: value adjustment 1") << "FCPT" << "FCPT" << 14 << 1.0;
        QTest::newRow("DAPT") << "DAPT" << "DAPT" << 5 << 1.0;
        QTest::newRow("OBPT") << "OBPT" << "OBPT" << 5 << 1.0;
        QTest::newRow("TEST") << "TEST" << "TEST" << 4 << 1.0;
        QTest::newRow("COMO: product 1") << "COMO" << "COMO" << 15 << 1.0;
        QTest::newRow("COM2: mean of the scale factors") << "COM2" << "COM2" << 5 << 1.098;
        QTest::newRow("UCPT: environmental factor") << "UCPT" << "UPRJ" << 8 << 0.9375;
        QTest::newRow("UCPT: technical factor") << "UCPT" << "UPRD" << 13 << 1.0875;
    }
    void defaultInfluenceFactors()
    {
        QFETCH(QString, method);
        QFETCH(QString, subType);
        QFETCH(int, rows);
        QFETCH(double, factor);
        // UPRD is the sub-type of window B, the others belong to window A. The window gets the
        // method through a callback and not as a fixed value.
        InfluenceTableLogic window(f.context(), subType == QLatin1String("UPRD") ? InfluenceWindow::B : InfluenceWindow::A,
                                   [&] { return method; });
        window.RefreshForProject();
        QCOMPARE(window.subType(), subType);
        QCOMPARE(window.dataset().recordCount(), rows);
        // Clears the factors that came with the rows, so that the values read below can only stem
        // from Recalculate().
        f.db.exec(QStringLiteral("update Influences set Influence_Factor = null"));
        window.Recalculate();
        // This query and the next one both sort by rowid, so that factor i and weight i belong to
        // the same row when they are multiplied.
        const QList<double> factors =
            column(QStringLiteral("select Influence_Factor from Influences where Project_Index = :p order by rowid"), f.project);
        const QList<double> weights =
            column(QStringLiteral("select Influence_Weight from Influences where Project_Index = :p order by rowid"), f.project);
        QCOMPARE(factors.size(), rows);
        double sum = 0;
        double weighted = 0;
        double product = 1;
        for (int i = 0; i < rows; ++i) {
            QVERIFY(!std::isnan(factors.at(i)));
            sum += factors.at(i);
            weighted += factors.at(i) * weights.at(i);
            product *= factors.at(i);
        }
        // Each method combines its factors in its own way: most use the plain sum, COMO the
        // product, COM2 the mean of its five rows, and the two UCPT sub-types the sum weighted
        // with Influence_Weight. The stored factors already include the division by 100, so for
        // FCPT they add up to the 35 that is divided again here.
        double actual = 0;
        if (method == QLatin1String("FCPT"))
            actual = 0.65 + sum / 100;
        else if (method == QLatin1String("DAPT") || method == QLatin1String("OBPT"))
            actual = 1.25 - sum / 100;
        else if (method == QLatin1String("TEST"))
            actual = 1.2 - sum / 100;
        else if (method == QLatin1String("COMO"))
            actual = product;
        else if (method == QLatin1String("COM2"))
            actual = sum / 5;
        else if (subType == QLatin1String("UPRD"))
            actual = 0.6 + 0.01 * weighted;
        else
            actual = 1.24 - 0.01 * weighted;
        QVERIFY2(near(actual, factor), qPrintable(QString::number(actual, 'g', 12)));
    }

    // --- weighted factors ---------------------------------------------------------

    void weightedQuality()
    {
        // The weighted factor is factor x weight / average weight. Here the average is 20 / 3, so
        // the rows give 1.2 x 5 x 3 / 20 = 0.9, 1.0 x 5 x 3 / 20 = 0.75 and 0.9 x 10 x 3 / 20 =
        // 1.35.
        insertQuality(f.project, u"a"_s, 5, 1.2);
        insertQuality(f.project, u"b"_s, 5, 1.0);
        insertQuality(f.project, u"c"_s, 10, 0.9);
        const int other = f.addProject(QStringLiteral("Other"));
        // If this row slipped into the average, it would be 21 / 4 = 5.25 and the first factor
        // about 1.143 instead of 0.9.
        insertQuality(other, u"a"_s, 1, 1.2);
        QCOMPARE(recalculateQualityFactors(f.db, f.project), RecalcOutcome::Weighted);
        compareAll(column(QStringLiteral("select W_Adjustment_Factor from Qualitys where Project_Index = :p order by rowid"), f.project),
                   {0.9, 0.75, 1.35});
        // Another project's rows are left alone.
        QVERIFY(f.db.scalar(QStringLiteral("select W_Adjustment_Factor from Qualitys where Project_Index = :p"),
                            {{QStringLiteral("p"), other}})
                    .isNull());
    }

    // Goes through the dataset and not through SQL, because the subject is the chain that a post
    // sets off: factor of the row first, then the weighting of the whole table.
    void weightedRisks()
    {
        RiskTableLogic risks(f.context());
        risks.RefreshForProject(); // the default row, weight 1
        Dataset &ds = risks.dataset();
        ds.append();
        ds.setValue(u"Risk_Name"_s, u"Staff"_s);
        ds.setValue(u"l_Risk_Type"_s, u"ORG"_s);
        ds.setValue(u"Risk_Weight"_s, 3);
        ds.setValue(u"Risk_Exposure"_s, 0.5);
        ds.setValue(u"Risk_Probability"_s, 0.4);
        ds.setValue(u"Risk_Reduction"_s, 0.5);
        ds.post();
        // The post computed the unweighted factor and recalculated every row.
        QVERIFY(near(f.db.scalar(QStringLiteral("select Risk_Factor from Risks where Risk_Name = 'Staff'")).toDouble(), 1.1));
        // Weights 1 and 3 average 2: the new row gets 1.1 x 3 / 2 = 1.65. The default row,
        // untouched by the user, drops from 1.09 to 0.545, since each new weight shifts the
        // average for all rows.
        QVERIFY(near(f.db.scalar(QStringLiteral("select Adj_Risk_Factor from Risks where Risk_Name = 'Staff'")).toDouble(), 1.65));
        QVERIFY(near(f.db.scalar(QStringLiteral("select Adj_Risk_Factor from Risks where Risk_Name = 'Default'")).toDouble(),
                     1.09 * 1 / 2));
        // The flag must be down again once the post has returned.
        QVERIFY(!risks.Recalculating);
    }

    // Weights 2, 4 and 6 average 4, so the planned value 3 becomes 3 x 2 / 4 / 100 = 0.015, then
    // 0.03 and 0.045. The average is formed per project and sub-type; with the DAPT row it would
    // be 13 / 4.
    void weightedInfluences()
    {
        insertInfluence(f.project, u"FCPT"_s, 2, 3);
        insertInfluence(f.project, u"FCPT"_s, 4, 3);
        insertInfluence(f.project, u"FCPT"_s, 6, 3);
        insertInfluence(f.project, u"DAPT"_s, 1, 500); // another sub-type stays as it was
        QCOMPARE(recalculateInfluenceFactors(f.db, f.project, u"FCPT"_s), RecalcOutcome::Weighted);
        compareAll(column(QStringLiteral("select Influence_Factor from Influences where Project_Index = :p "
                                         "and Influence_Sub_Type = 'FCPT' order by rowid"),
                          f.project),
                   {0.015, 0.03, 0.045});
        QVERIFY(f.db.scalar(QStringLiteral("select Influence_Factor from Influences where Influence_Sub_Type = 'DAPT'")).isNull());
    }

    // The average weight comes from the sum rounded halves to even: 2.5 -> 2.
    void influenceSumRoundsHalfToEven()
    {
        // Rounding 2.5 up to 3 would make the average 1.5 and each factor about 0.833, so the
        // expected 1.25 tells the two rules apart.
        insertInfluence(f.project, u"TEST"_s, 1.25, 100);
        insertInfluence(f.project, u"TEST"_s, 1.25, 100);
        recalculateInfluenceFactors(f.db, f.project, u"TEST"_s);
        compareAll(column(QStringLiteral("select Influence_Factor from Influences where Project_Index = :p"), f.project),
                   {1.25, 1.25}); // 100 x 1.25 / (2 / 2) / 100
    }

    // Weights without an average store the neutral values, never an infinity or NaN.
    void zeroWeights()
    {
        // A weight sum of 0 would mean dividing by an average of 0. The quality rows then get 1.0
        // whatever their own factors are, here 1.2 and 0.8.
        insertQuality(f.project, u"a"_s, 0, 1.2);
        insertQuality(f.project, u"b"_s, 0, 0.8);
        QCOMPARE(recalculateQualityFactors(f.db, f.project), RecalcOutcome::ZeroWeights);
        compareAll(column(QStringLiteral("select W_Adjustment_Factor from Qualitys where Project_Index = :p"), f.project),
                   {1.0, 1.0});

        f.db.exec(QStringLiteral("insert into Risks (Project_Index, Risk_Name, Risk_Weight, Risk_Factor) values (:p, 'r', 0, 1.5)"),
                  {{QStringLiteral("p"), f.project}});
        QCOMPARE(recalculateRiskFactors(f.db, f.project), RecalcOutcome::ZeroWeights);
        compareAll(column(QStringLiteral("select Adj_Risk_Factor from Risks where Project_Index = :p"), f.project), {1.0});

        // 0.4 rounds to a sum of 0: the ratings at equal weights.
        insertInfluence(f.project, u"FCPT"_s, 0.4, 300);
        // For influences the fallback is not 1.0 but the rating by itself: 300 / 100 = 3.0. The
        // weight is above zero, yet the rounded sum decides.
        QCOMPARE(recalculateInfluenceFactors(f.db, f.project, u"FCPT"_s), RecalcOutcome::ZeroWeights);
        compareAll(column(QStringLiteral("select Influence_Factor from Influences where Project_Index = :p"), f.project), {3.0});

        // A project without rows has its own outcome, distinct from rows whose weights add up to
        // nothing.
        QCOMPARE(recalculateRiskFactors(f.db, f.addProject(QStringLiteral("Empty"))), RecalcOutcome::NoRows);
    }

    // --- quality window posts --------------------------------------------------------

    void qualityPost_data()
    {
        // Each refused row breaks the rule it names while meeting those that are checked earlier:
        // 0.39 is under half of 0.8 but still above the field minimum of 0.25, and 0.4 is 80% of
        // 0.5, so only the lowest-median rule is left to refuse it. The factor of a refused row is
        // not read.
        QTest::addColumn<int>("weight");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("planned");
        QTest::addColumn<QString>("refusal"); // empty: posted
        QTest::addColumn<double>("factor");
        QTest::newRow("posted above median") << 5 << 0.75 << 1.0 << QString() << 1.5;
        QTest::newRow("posted below median") << 5 << 0.6 << 0.45 << QString() << 0.25;
        QTest::newRow("planned exactly 150%") << 5 << 0.6 << 0.9 << QString() << 1.375;
        QTest::newRow("planned beyond 150%") << 5 << 0.6 << 0.95 << FactorText::PlannedScoreRange << 0.0;
        QTest::newRow("planned under 50%") << 5 << 0.8 << 0.39 << FactorText::PlannedScoreRange << 0.0;
        QTest::newRow("median 0.5, planned below") << 5 << 0.5 << 0.4 << FactorText::PlannedBelowLowestMedian << 0.0;
        QTest::newRow("weight above its range") << 11 << 0.75 << 0.75 << "Weight must be between 0 and 10" << 0.0;
        QTest::newRow("median below its range") << 5 << 0.45 << 0.45 << "Median Score must be between 0.50 and 0.99" << 0.0;
        // 1.6 is also more than 150% of 0.99, but the message of the field's own range is
        // expected, so that check has to come before the one against the median.
        QTest::newRow("planned above its range") << 5 << 0.99 << 1.6 << "Planned Score must be between 0.25 and 1.50" << 0.0;
    }
    // Checks a post from end to end: either it stores the row and weights the table again, or it
    // stops with a message.
    void qualityPost()
    {
        QFETCH(int, weight);
        QFETCH(double, median);
        QFETCH(double, planned);
        QFETCH(QString, refusal);
        QFETCH(double, factor);
        QualityTableLogic quality(f.context());
        quality.RefreshForProject();
        Dataset &ds = quality.dataset();
        ds.append();
        ds.setValue(u"Quality_Name"_s, u"Own"_s);
        ds.setValue(u"l_Quality_Type"_s, u"OTHR"_s);
        ds.setValue(u"Weight"_s, weight);
        ds.setValue(u"Median_Score"_s, median);
        ds.setValue(u"Planned_Score"_s, planned);
        const QString result = stopped([&] { ds.post(); });
        if (!refusal.isEmpty()) {
            QCOMPARE(result, refusal);
            // A refused post must keep the row open for correction and write nothing; the count in
            // the table confirms the second part.
            QCOMPARE(ds.state(), Dataset::State::Insert);
            QCOMPARE(f.count(u"select count(*) from Qualitys where Quality_Name = 'Own'"_s), 0);
            return;
        }
        QCOMPARE(result, QStringLiteral("<no stopping error>"));
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QVERIFY(near(f.db.scalar(QStringLiteral("select Adjustment_Factor from Qualitys where Quality_Name = 'Own'")).toDouble(), factor));
        // After the post every row was weighted again: eight at 5 and this one.
        const double average = (8 * 5 + weight) / 9.0;
        QVERIFY(near(f.db.scalar(QStringLiteral("select W_Adjustment_Factor from Qualitys where Quality_Name = 'Own'")).toDouble(),
                     factor * weight / average));
        QVERIFY(near(f.db.scalar(QStringLiteral("select W_Adjustment_Factor from Qualitys where Quality_Name = 'Security'")).toDouble(),
                     5 / average));
    }

    // The steps build on each other: the checks on a standard entry need the cursor where the
    // refresh left it, and the limit of twelve counts the eight default rows.
    void qualityNavigatorRules()
    {
        QualityTableLogic quality(f.context());
        quality.RefreshForProject();
        Dataset &ds = quality.dataset();
        QVERIFY(quality.isStandardEntry());

        // Standard entries keep their name and type and stay.
        QCOMPARE(stopped([&] { quality.NavigatorBeforeAction(NavigatorButton::Delete); }), FactorText::StandardNotDeletable);
        // Entering a protected column of a standard entry moves the selection on to the weight,
        // the field that may be changed.
        quality.ColumnEntered(u"Quality_Name"_s);
        QCOMPARE(ds.selectedField(), QStringLiteral("Weight"));
        // Selecting the field directly leaves out ColumnEntered() and its jump to the weight, so
        // edit() has to refuse by itself. The refusal also moves the selection to the weight,
        // which is why the second edit() goes through.
        ds.setSelectedField(u"l_Quality_Type"_s);
        QCOMPARE(stopped([&] { ds.edit(); }), FactorText::FieldNotModifiable);
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.selectedField(), QStringLiteral("Weight"));
        QCOMPARE(stopped([&] { ds.edit(); }), QStringLiteral("<no stopping error>")); // the weight may change
        // Leaves the edit state before the rows are appended below.
        ds.cancel();

        // Four own entries bring the table to twelve; the thirteenth is refused.
        for (int i = 0; i < 4; ++i) {
            // NavigatorBeforeAction() only allows or refuses the action here; the row itself is
            // added by the append() that follows.
            QCOMPARE(stopped([&] { quality.NavigatorBeforeAction(NavigatorButton::Insert); }), QStringLiteral("<no stopping error>"));
            ds.append();
            ds.setValue(u"Quality_Name"_s, QStringLiteral("Own %1").arg(i));
            ds.setValue(u"l_Quality_Type"_s, u"OTHR"_s);
            // The defaults alone would be refused: a planned score of 1.0 is beyond 150% of the
            // default median 0.5, which is 0.75.
            ds.setValue(u"Planned_Score"_s, 0.5);
            ds.post();
        }
        QCOMPARE(ds.recordCount(), 12);
        QCOMPARE(stopped([&] { quality.NavigatorBeforeAction(NavigatorButton::Insert); }), FactorText::QualityLimit);
        QCOMPARE(ds.state(), Dataset::State::Browse);
        // The limit guards the button only: a row added another way is taken.
        ds.append();
        ds.setValue(u"Quality_Name"_s, u"Thirteenth"_s);
        ds.setValue(u"l_Quality_Type"_s, u"OTHR"_s);
        ds.setValue(u"Planned_Score"_s, 0.5);
        ds.post();
        QCOMPARE(f.count(u"select count(*) from Qualitys where Project_Index = :p"_s, {{u"p"_s, f.project}}), 13);
        // An own entry may be deleted and renamed.
        QVERIFY(ds.locate(u"Quality_Name"_s, u"Own 0"_s));
        QVERIFY(!quality.isStandardEntry());
        QCOMPARE(stopped([&] { quality.NavigatorBeforeAction(NavigatorButton::Delete); }), QStringLiteral("<no stopping error>"));
        ds.setSelectedField(u"Quality_Name"_s);
        quality.ColumnEntered(u"Quality_Name"_s);
        // For an own entry the selection stays on the name, and edit() is then allowed on the same
        // column that was refused for a standard entry.
        QCOMPARE(ds.selectedField(), QStringLiteral("Quality_Name"));
        ds.edit();
        QCOMPARE(ds.state(), Dataset::State::Edit);
    }

    // --- influence windows -------------------------------------------------------------

    void influenceSubTypes_data()
    {
        // In the window column 0 selects window A and 1 window B. Only A follows the method; B
        // shows UPRD even for FCPT.
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("subType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("weightRule");
        QTest::addColumn<int>("rows");
        QTest::newRow("A, UCPT") << "UCPT" << 0 << "UPRJ" << "Use Case Points Environmental Factor Table" << -7 << 8;
        QTest::newRow("B, UCPT") << "UCPT" << 1 << "UPRD" << "Use Case Points Technical Factor Table" << -7 << 13;
        QTest::newRow("B ignores the method") << "FCPT" << 1 << "UPRD" << "Use Case Points Technical Factor Table" << -7 << 13;
        QTest::newRow("A, FCPT") << "FCPT" << 0 << "FCPT" << "Function Points Value Adjustment Table" << -7 << 14;
        QTest::newRow("A, COMO") << "COMO" << 0 << "COMO" << "COCOMO Effort Multiplier Table" << -9 << 15;
    }
    // Checks what a refresh sets up for the sub-type: caption, default rows, the rule on the
    // weight field, the filter and the list of values.
    void influenceSubTypes()
    {
        QFETCH(QString, method);
        QFETCH(int, window);
        QFETCH(QString, subType);
        QFETCH(QString, caption);
        QFETCH(int, weightRule);
        QFETCH(int, rows);
        InfluenceTableLogic logic(f.context(), window == 0 ? InfluenceWindow::A : InfluenceWindow::B, [&] { return method; });
        logic.RefreshForProject();
        Dataset &ds = logic.dataset();
        QCOMPARE(logic.subType(), subType);
        QCOMPARE(logic.caption(), caption);
        // The shared table definition holds a single name for the default rows of both influence
        // windows; the logic object replaces it with one per sub-type, such as "Influence.UPRD".
        QCOMPARE(logic.DefaultRowsBunch, QStringLiteral("Influence.") + subType);
        QCOMPARE(ds.recordCount(), rows);
        QCOMPARE(ds.field(u"Influence_Weight"_s).rule, weightRule);
        QCOMPARE(ds.field(u"Influence_Weight"_s).displayFormat, QStringLiteral("0.##"));
        for (int r = 0; r < ds.recordCount(); ++r)
            QCOMPARE(ds.value(r, u"Influence_Sub_Type"_s).toString(), subType);
        // The value list holds the sub-type's values only.
        QCOMPARE(ds.lookupChoices(u"l_Planned_Influence"_s).size(),
                 f.count(u"select count(*) from Influences_Value_Codes_L where Value_Code_Flt = :s"_s, {{u"s"_s, subType}}));
        // The lookup field of the current row must find its text; an empty string would mean that
        // the stored value is not in the filtered list.
        QVERIFY(!ds.value(u"l_Planned_Influence"_s).toString().isEmpty());
    }

    // Changing the method re-filters the same window; the rows of the old
    // sub-type stay in the database.
    void influenceMethodChange()
    {
        // The callback refers to this variable, so the assignment further down reaches the
        // existing window, which takes up the new method with the next refresh.
        QString method = QStringLiteral("UCPT");
        InfluenceTableLogic a(f.context(), InfluenceWindow::A, [&] { return method; });
        a.RefreshForProject();
        QCOMPARE(a.dataset().recordCount(), 8);
        method = QStringLiteral("DAPT");
        a.RefreshForProject();
        QCOMPARE(a.subType(), QStringLiteral("DAPT"));
        QCOMPARE(a.dataset().recordCount(), 5);
        // Still two conditions after the second refresh: the new filter replaces the old one.
        // Added to it, the two sub-types would exclude each other and no row would be left.
        QCOMPARE(a.dataset().filter().size(), 2);
        QCOMPARE(f.count(u"select count(*) from Influences where Influence_Sub_Type = 'UPRJ'"_s), 8);
    }

    // The limits of the weight depend on the sub-type: FCPT takes 0.50 to 2.00, COMO nothing but
    // 1.00. A refused post leaves the row in the edit state, so the value can be put right and
    // posted again without another edit().
    void influencePost()
    {
        InfluenceTableLogic a(f.context(), InfluenceWindow::A, [] { return QStringLiteral("FCPT"); });
        a.RefreshForProject();
        Dataset &ds = a.dataset();
        ds.edit();
        ds.setValue(u"Influence_Weight"_s, 3.0);
        QCOMPARE(stopped([&] { ds.post(); }), QStringLiteral("Influence Weight must be between 0.50 and 2.00"));
        QCOMPARE(ds.state(), Dataset::State::Edit);
        ds.setValue(u"Influence_Weight"_s, 2.0);
        ds.setValue(u"l_Planned_Influence"_s, 500); // by its stored value
        ds.post();
        // Weights 2 + 13 x 1 = 15 over 14 rows.
        const double average = 15.0 / 14.0;
        // 500 x 2 x 14 / 15 / 100 is about 9.333. The value is read from the dataset, so the post
        // must also have reloaded the grid and kept the cursor on the edited row.
        QVERIFY(near(ds.value(u"Influence_Factor"_s).toDouble(), 500 * 2 / average / 100));
        ds.next();
        // This row was not edited; its factor moves from 2.0 to about 1.867 only because the
        // average rose above 1.
        QVERIFY(near(ds.value(u"Influence_Factor"_s).toDouble(), 200 / average / 100));

        InfluenceTableLogic como(f.context(), InfluenceWindow::A, [] { return QStringLiteral("COMO"); });
        como.RefreshForProject();
        como.dataset().edit();
        como.dataset().setValue(u"Influence_Weight"_s, 2.0);
        // The blank at the end is part of the message and has to stay for the comparison to hold.
        QCOMPARE(stopped([&] { como.dataset().post(); }), QStringLiteral("Influence Weight must be exactly 1.00 "));
        // The actual influence may stay empty, the planned one may not.
        como.dataset().setValue(u"Influence_Weight"_s, 1.0);
        como.dataset().setValue(u"l_Planned_Influence"_s, QVariant());
        QCOMPARE(stopped([&] { como.dataset().post(); }), QStringLiteral("Planned Influence must have a value"));
    }

    // Both windows work on the same table, so only one may copy it. A copies the rows of both
    // sub-types, 8 and 13, past its own filter, and B copies none; if both did, the target would
    // hold the rows twice.
    void influenceCopy()
    {
        InfluenceTableLogic a(f.context(), InfluenceWindow::A, [] { return QStringLiteral("UCPT"); });
        InfluenceTableLogic b(f.context(), InfluenceWindow::B, [] { return QStringLiteral("UCPT"); });
        // Both refreshes are needed before the copy, as each one creates the default rows of its
        // own sub-type in the source project.
        a.RefreshForProject();
        b.RefreshForProject();
        const int target = f.addProject(QStringLiteral("Copy"));
        b.CopyProjectRows(f.project, target);
        QCOMPARE(f.count(u"select count(*) from Influences where Project_Index = :p"_s, {{u"p"_s, target}}), 0);
        a.CopyProjectRows(f.project, target);
        QCOMPARE(f.count(u"select count(*) from Influences where Project_Index = :p"_s, {{u"p"_s, target}}), 8 + 13);
    }

    // UCPT is the method here that opens window B, and ERRO opens neither. The sub-type of B does
    // not depend on the method, so it is UPRD even for COMO.
    void influenceWindowChoice()
    {
        QCOMPARE(influenceWindowsForMethod(u"ERRO"_s).a, false);
        QCOMPARE(influenceWindowsForMethod(u"ERRO"_s).b, false);
        QCOMPARE(influenceWindowsForMethod(u"UCPT"_s).b, true);
        QCOMPARE(influenceWindowsForMethod(u"FCPT"_s).a, true);
        QCOMPARE(influenceWindowsForMethod(u"FCPT"_s).b, false);
        QCOMPARE(influenceSubType(InfluenceWindow::A, u"UCPT"_s), QStringLiteral("UPRJ"));
        QCOMPARE(influenceSubType(InfluenceWindow::B, u"COMO"_s), QStringLiteral("UPRD"));
    }

    // What the engine asks for gives the rows and factors the window gives.
    void defaultInfluenceRowsForTheEngine()
    {
        // One project gets its rows through the window, the other through the function alone; both
        // sets must be equal in content and order.
        InfluenceTableLogic a(f.context(), InfluenceWindow::A, [] { return QStringLiteral("FCPT"); });
        a.RefreshForProject();
        const int other = f.addProject(QStringLiteral("Engine"));
        giveDefaultInfluenceRows(f.db, other, u"FCPT"_s);
        // The project number is left out because it differs between the two sets, and sorting by
        // rowid compares the rows in the order they were inserted.
        const QString rows = QStringLiteral("select Influence_Name, Influence_Weight, Planned_Influence, Influence_Factor "
                                            "from Influences where Project_Index = :p order by rowid");
        const Rows byWindow = f.db.query(rows, {{u"p"_s, f.project}});
        const Rows byEngine = f.db.query(rows, {{u"p"_s, other}});
        QCOMPARE(byEngine.size(), 14);
        QCOMPARE(byEngine.rows, byWindow.rows);
        // Rows that are there stay: no second set, the factors recalculated.
        f.db.exec(QStringLiteral("update Influences set Influence_Factor = null where Project_Index = :p"), {{u"p"_s, other}});
        giveDefaultInfluenceRows(f.db, other, u"FCPT"_s);
        QCOMPARE(f.db.query(rows, {{u"p"_s, other}}).rows, byWindow.rows);

        const int ucpt = f.addProject(QStringLiteral("Use cases"));
        // By method, and not by sub-type, UCPT brings both sets of rows, and ERRO, which has no
        // influences, brings none.
        giveDefaultInfluenceRowsForMethod(f.db, ucpt, u"UCPT"_s);
        QCOMPARE(f.count(u"select count(*) from Influences where Project_Index = :p"_s, {{u"p"_s, ucpt}}), 8 + 13);
        const int erro = f.addProject(QStringLiteral("Errors"));
        giveDefaultInfluenceRowsForMethod(f.db, erro, u"ERRO"_s);
        QCOMPARE(f.count(u"select count(*) from Influences where Project_Index = :p"_s, {{u"p"_s, erro}}), 0);
    }

    // Without a project nothing opens and nothing is written.
    void noProject()
    {
        // Has to be set before the logic objects are built from f.context(). The project "Alpha"
        // is still in the database, but it is not the selected one.
        f.project = -1;
        QualityTableLogic quality(f.context());
        quality.RefreshForProject();
        QVERIFY(!quality.dataset().isOpen());
        InfluenceTableLogic a(f.context(), InfluenceWindow::A, [] { return QStringLiteral("FCPT"); });
        a.RefreshForProject();
        QVERIFY(!a.dataset().isOpen());
        // Counts whole tables, not one project, so a default row written under any project number,
        // -1 included, would be noticed.
        QCOMPARE(f.count(u"select count(*) from Qualitys"_s), 0);
        QCOMPARE(f.count(u"select count(*) from Influences"_s), 0);
    }
};

// Runs on a core application without a GUI, which is enough because the logic objects need no
// widgets. The moc include below is required since the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFactorTables)
#include "tst_factor_tables.moc"
