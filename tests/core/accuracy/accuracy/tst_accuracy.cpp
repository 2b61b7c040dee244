// The experience's accuracy, the ranges, the second opinion and the side by
// side comparison of the methods.

#include "table_fixture.h"

#include "accuracy/estimate_ranges.h"
#include "accuracy/experience_accuracy.h"
#include "accuracy/experience_cells.h"
#include "accuracy/method_comparison.h"
#include "accuracy/second_opinion.h"
#include "base/state_list.h"
#include "base/user_settings.h"
#include "estimation/calculation_context.h"
#include "estimation/calculation_engine.h"
#include "estimation/estimation_codes.h"

#include <QTest>

#include <cmath>
#include <random>

using namespace quorimet;

namespace {

// Builds one cell in memory under the fixed key FCPT/DEVL/PROC and keeps the order of the pairs. A
// row takes its name from its size, so (200, 20) becomes R200 with 20 person-months and 20 x 1000
// = 20000 as its last value. Two rows of the same size share a name, so a test that looks for one
// row by name has to rename it first.
ExperienceCell cellOf(const QList<std::pair<double, double>> &rows)
{
    ExperienceCell cell{{QStringLiteral("FCPT"), QStringLiteral("DEVL"), QStringLiteral("PROC")}, {}};
    for (const auto &[units, pm] : rows)
        cell.rows.append({QStringLiteral("R%1").arg(units), units, pm, pm * 1000});
    return cell;
}

// Experience drawn from a known line with log-normal scatter: person-months
// = a x units^b x e^(sigma x N(0,1)).
ExperienceCell lineWithScatter(int rows, double a, double b, double sigma, quint64 seed)
{
    // The seed fixes the whole sequence, so a run repeats exactly with the same standard library.
    // Another library may draw other values from the same seed, because the standard leaves the
    // algorithms of the distributions open; the tests that check figures fitted to this data
    // therefore use tolerances.
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> size(50.0, 3000.0);
    std::normal_distribution<double> noise(0.0, sigma);
    QList<std::pair<double, double>> values;
    for (int i = 0; i < rows; ++i) {
        // Whole sizes bring ties: 400 draws from some 2950 whole numbers almost surely repeat a
        // few. The size is drawn in its own statement, ahead of the noise, which fixes the order
        // of the two draws.
        const double units = std::round(size(generator));
        values.append({units, a * std::pow(units, b) * std::exp(noise(generator))});
    }
    // Pairs sort by size, then by effort, so an index into the cell means a rank by size: rows[5]
    // is the sixth smallest, not the sixth drawn.
    std::sort(values.begin(), values.end());
    return cellOf(values);
}

} // namespace

// The statistics tests work on cells made in memory by cellOf and lineWithScatter. Only the last
// three tests read or write the fixture's database.
class TestAccuracy : public QObject
{
    Q_OBJECT

    TableFixture m_fixture;

    // Stores one experience row. The default type and technology are those of cellOf, so rows that
    // differ only in size fall into one cell; pass another type, technology or unit to open a new
    // one. The costs are the row's total, not a rate per person-month.
    void addRow(const QString &name, const QString &unit, double units, double pm, double costs,
                const QString &type = QStringLiteral("DEVL"), const QString &technology = QStringLiteral("PROC"))
    {
        m_fixture.db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                         "Project_Technology, Nr_Units, Nr_Person_Months, Total_Costs) values "
                                         "(:n, :u, :t, :c, :x, :y, :z)"),
                          {{QStringLiteral("n"), name},
                           {QStringLiteral("u"), unit},
                           {QStringLiteral("t"), type},
                           {QStringLiteral("c"), technology},
                           {QStringLiteral("x"), units},
                           {QStringLiteral("y"), pm},
                           {QStringLiteral("z"), costs}});
    }

private Q_SLOTS:
    // QtTest calls this once before the first test, and a failure here keeps the other tests from
    // running.
    void initTestCase() { QVERIFY(m_fixture.buildTemplate()); }
    // Runs before each test and again for each data row of a test. The database tests add projects
    // and delete rows without restoring them, so they count on this call for their starting state.
    void init() { m_fixture.fresh(); }

    // (100, 10), (200, 20), (300, 40), (400, 40), each left out in turn:
    // 100 from the line through the origin to (200, 20): 10, MRE 0;
    // 200 between (100, 10) and (300, 40): 25, MRE 0.25;
    // 300 between (200, 20) and (400, 40): 30, MRE 0.25;
    // 400 along (200, 20)-(300, 40): 60, MRE 0.5.
    void interpolationLeaveOneOutByHand()
    {
        const ExperienceCell cell = cellOf({{100, 10}, {200, 20}, {300, 40}, {400, 40}});
        QCOMPARE(interpolationLeaveOneOut(cell.rows), (QList<double>{10, 25, 30, 60}));
        const CellAccuracy c = cellAccuracy(cell);
        QCOMPARE(c.interpolation.count, 4);
        // (0 + 0.25 + 0.25 + 0.5) / 4; the median of the same four errors is 0.25 as well.
        QCOMPARE(c.interpolation.mmre, 0.25);
        QCOMPARE(c.interpolation.mdmre, 0.25);
        // An error of exactly 0.25 still counts as within 25%: three rows of four qualify, and
        // only the 0.5 of the last one does not.
        QCOMPARE(c.interpolation.pred25, 0.75);
        QCOMPARE(c.interpolation.bias, 1.125); // median of 1, 1.25, 0.75, 1.5
        // Four rows make a thin cell; the six rows of the power law test below do not.
        QVERIFY(c.thin);
    }

    // A row tied with another is estimated by the other alone (an exact hit);
    // neither storage order changes the figures.
    void leaveOneOutOfTiesIsTheOtherRow()
    {
        const QList<double> forward =
            interpolationLeaveOneOut(cellOf({{100, 10}, {100, 14}, {200, 30}}).rows);
        // With the row of 200 left out, both others have size 100: their mean effort of 12 along
        // the line through the origin gives 12 x 200 / 100 = 24. That figure is the same in both
        // storage orders, while the first two swap with their rows.
        QCOMPARE(forward, (QList<double>{14, 10, 24}));
        const QList<double> backward =
            interpolationLeaveOneOut(cellOf({{100, 14}, {100, 10}, {200, 30}}).rows);
        QCOMPARE(backward, (QList<double>{10, 14, 24}));
    }

    void fittedLineOfAnExactPowerLaw()
    {
        // Points exactly on 0.5 x units^1.2, for instance 100 units at about 125.6 person-months,
        // so the fit has to return both constants and leave no scatter.
        QList<std::pair<double, double>> rows;
        for (double units : {50.0, 100.0, 200.0, 400.0, 800.0, 1600.0})
            rows.append({units, 0.5 * std::pow(units, 1.2)});
        const CellAccuracy c = cellAccuracy(cellOf(rows));
        QVERIFY(!c.thin);
        QVERIFY(std::abs(c.line.a - 0.5) < 1e-9);
        QVERIFY(std::abs(c.line.b - 1.2) < 1e-9);
        // Rounding in the logarithms and powers leaves a tiny remainder, so the scatter is checked
        // against a bound. QCOMPARE's relative tolerance would accept nothing but an exact zero
        // here.
        QVERIFY2(c.line.sd < 1e-9, qPrintable(QString::number(c.line.sd)));
        QVERIFY(c.fitted.mmre < 1e-9);
        QCOMPARE(c.fitted.pred25, 1.0);
        QVERIFY(std::abs(c.fitted.bias - 1.0) < 1e-9);
    }

    void anOutlierIsNamed()
    {
        ExperienceCell cell = lineWithScatter(12, 0.1, 1.05, 0.1, 7);
        // Four times the effort moves the row by ln 4 = 1.39 on the logarithmic scale, about 14
        // times the scatter of 0.1. It stays far out even though it pulls the fitted line towards
        // itself.
        cell.rows[5].personMonths *= 4.0;
        cell.rows[5].name = QStringLiteral("Odd one");
        const CellAccuracy c = cellAccuracy(cell);
        // The whole list is compared, so none of the eleven ordinary rows may be flagged. The
        // result also keeps the order of the input rows, which the index 5 below relies on.
        QCOMPARE(c.outliers, QStringList{QStringLiteral("Odd one")});
        QVERIFY(c.rows.at(5).outlier);
    }

    // A thin cell's line goes through every row of its unit; a full cell's
    // through its own.
    void thinCellsPoolTheirUnit()
    {
        ExperienceCell full = lineWithScatter(20, 0.2, 1.0, 0.05, 3);
        // Another technology keeps the two cells apart while both stay in the unit FCPT, the level
        // at which a thin cell borrows rows.
        full.key.technology = QStringLiteral("RELA");
        ExperienceCell thin = cellOf({{100, 50}, {300, 150}});
        const QList<CellAccuracy> cells = experienceAccuracy({full, thin});
        QVERIFY(!cells.at(0).thin);
        QVERIFY(cells.at(1).thin);
        // 20 + 2: the pooled line includes the thin cell's own rows. Pooling goes one way only, as
        // the full cell keeps its 20.
        QCOMPARE(cells.at(1).line.n, 22);
        QCOMPARE(cells.at(0).line.n, 20);
        QVERIFY(cells.at(1).interpolationRatios.n > 2); // the unit's ratios
    }

    // An 80% range must mean it: on experience drawn from a known log-normal
    // line the P10-P90 ranges, each row left out in turn, hold about 80% of
    // the actual efforts, for both predictors and several seeds.
    void coverageOfTheRangesIsAboutEightyPercent_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<double>("sigma");
        // The cast matters: a plain 1 is an int, and QtTest refuses a value whose type differs
        // from that of its column.
        QTest::newRow("seed 1, sigma 0.3") << quint64(1) << 0.3;
        QTest::newRow("seed 2, sigma 0.5") << quint64(2) << 0.5;
        QTest::newRow("seed 3, sigma 0.8") << quint64(3) << 0.8;
    }
    void coverageOfTheRangesIsAboutEightyPercent()
    {
        QFETCH(quint64, seed);
        QFETCH(double, sigma);
        const CellAccuracy c = cellAccuracy(lineWithScatter(400, 0.05, 1.1, sigma, seed));
        // The allowance is about three standard errors: a share of 0.8 over 400 rows has one of
        // sqrt(0.8 x 0.2 / 400) = 0.02.
        QVERIFY2(std::abs(c.fitted.coverage - 0.8) < 0.06, qPrintable(QString::number(c.fitted.coverage)));
        QVERIFY2(std::abs(c.interpolation.coverage - 0.8) < 0.06,
                 qPrintable(QString::number(c.interpolation.coverage)));
        QVERIFY(std::abs(c.line.b - 1.1) < 0.1);
        // The bound grows with the scatter: a sigma of 0.3 has to come back between 0.255 and
        // 0.345.
        QVERIFY2(std::abs(c.line.sd - sigma) < 0.15 * sigma, qPrintable(QString::number(c.line.sd)));
    }

    void simulatedRangesAreSeededAndFollowTheLogNormal()
    {
        RangeModel model;
        // Size 150 lies halfway between the points, which gives 15 person-months. Both cost points
        // are 1000, so the cost is 1000 per person-month at any size between them.
        model.effortPoints = {{100, 10}, {200, 20}};
        model.costPoints = {{100, 1000}, {200, 1000}};
        model.effortKeySize = 150;
        model.costKeySize = 150;
        model.timeCoefficient = 2.4;
        model.ratios = {0.1, 0.4, 30};
        RangeOptions options;
        const EstimateRanges a = simulateRanges(model, options);
        const EstimateRanges b = simulateRanges(model, options);
        QVERIFY(a.available);
        QCOMPARE(a.effort.p80, b.effort.p80);
        // This seed stays in the options for the wide run further down as well; only the first two
        // runs share the default one.
        options.seed = 99;
        QVERIFY(simulateRanges(model, options).effort.p80 != a.effort.p80);
        // 15 PM x e^(0.1 + 0.4 z): the quantiles of a log-normal
        const auto near = [](double got, double want) { return std::abs(got / want - 1.0) < 0.02; };
        // The median is 15 x e^0.1 = 16.6 person-months. With the normal distribution's 90%
        // quantile of about 1.28, P10 lies near 9.9 and P90 near 27.7.
        QVERIFY(near(a.effort.p50, 15.0 * std::exp(0.1)));
        QVERIFY(near(a.effort.p10, 15.0 * std::exp(0.1 - Z90 * 0.4)));
        QVERIFY(near(a.effort.p90, 15.0 * std::exp(0.1 + Z90 * 0.4)));
        QVERIFY(a.effort.p10 < a.effort.p50 && a.effort.p50 < a.effort.p80 && a.effort.p80 < a.effort.p90);
        QVERIFY(near(a.cost.p50, 1000.0 * a.effort.p50));
        // Time rises with effort, so the median time is the time of the median effort; a mean
        // would not carry over like this.
        QVERIFY(near(a.time.p50, CalculationEngine::minimumTime(2.4, a.effort.p50)));
        QCOMPARE(a.effortSamples.size(), DefaultTrials);

        // An uncertain size widens the range.
        options.size = {70, 150};
        // The limits are percentages of the size: 70 and 150 stretch 150 units to a span of 105 to
        // 225, on top of the scatter of the ratios.
        const EstimateRanges wide = simulateRanges(model, options);
        QVERIFY(wide.effort.p90 - wide.effort.p10 > a.effort.p90 - a.effort.p10);
    }

    void sizeUncertaintyIsKeptInTheStateList()
    {
        StateList list;
        QVERIFY(!readSizeUncertainty(list).given());
        writeSizeUncertainty(list, {80, 130});
        QCOMPARE(readSizeUncertainty(list).lowPercent, 80.0);
        QCOMPARE(readSizeUncertainty(list).highPercent, 130.0);
        // Writing a range that is not given removes the entry instead of storing an empty one, so
        // the list ends as it began.
        writeSizeUncertainty(list, {});
        QVERIFY(list.isEmpty());
        QVERIFY(parseSizeUncertainty(QStringLiteral("90, 120")).has_value());
        QVERIFY(!parseSizeUncertainty(QStringLiteral("90")).has_value());
        QVERIFY(!parseSizeUncertainty(QStringLiteral("90,abc")).has_value());
        // A range has to start above zero and reach from below the estimate to above it: 120 to
        // 130 lies wholly over 100%, 80 to 90 wholly under it.
        QVERIFY(!SizeUncertainty({120, 130}).problem().isEmpty());
        QVERIFY(!SizeUncertainty({0, 130}).problem().isEmpty());
        QVERIFY(!SizeUncertainty({80, 90}).problem().isEmpty());
    }

    // 2.94 x 100^(0.91 + 0.01 x 18.97) = 465.3 person-months.
    void cocomo2000AtNominal()
    {
        QVERIFY(std::abs(Cocomo2000::effort(100, Cocomo2000::NominalScaleFactorSum, 1.0) - 465.3) < 0.05);
        const double pm = Cocomo2000::effort(100, Cocomo2000::NominalScaleFactorSum, 1.0);
        // The exponent's 0.1897 is 0.01 x 18.97, the same scale factor sum as in the effort; for
        // 465.3 person-months the time is about 25.9 months.
        QVERIFY(std::abs(Cocomo2000::time(pm, Cocomo2000::NominalScaleFactorSum)
                         - 3.67 * std::pow(pm, 0.28 + 0.2 * 0.1897))
                < 1e-9);
    }

    void ratingsOfTheInfluenceRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("scale");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("expected");
        QTest::newRow("PREC nominal") << "PREC precedentedness" << true << 1.10 << 3.72;
        QTest::newRow("PMAT very low") << "PMAT process maturity" << true << 1.30 << 7.80;
        // Zero is a real scale factor here, while -1 says that the row gives none. Code that uses
        // these functions has to test for a negative result, not for zero.
        QTest::newRow("TEAM extra high") << "TEAM team cohesion" << true << 0.91 << 0.0;
        QTest::newRow("not a scale factor") << "RELY req. reliability" << true << 1.0 << -1.0;
        QTest::newRow("RELY high: 1.15 becomes 1.10") << "RELY req. reliability" << false << 1.15 << 1.10;
        QTest::newRow("CPLX extra high") << "CPLX complexity" << false << 1.65 << 1.74;
        QTest::newRow("AEXP low maps to APEX") << "AEXP app. experience" << false << 1.13 << 1.10;
        QTest::newRow("MODP has no counterpart") << "MODP modern practices" << false << 0.91 << -1.0;
        QTest::newRow("a factor of no rating") << "TOOL software tools" << false << 1.05 << -1.0;
    }
    void ratingsOfTheInfluenceRows()
    {
        QFETCH(QString, name);
        QFETCH(bool, scale);
        QFETCH(double, factor);
        QFETCH(double, expected);
        QCOMPARE(scale ? Cocomo2000::scaleFactorOfRow(name, factor) : Cocomo2000::multiplierOfRow(name, factor),
                 expected);
    }

    // The shipped default rows are nominal: the project's ratings are too.
    void defaultInfluenceRowsReadAsNominal()
    {
        const int p = m_fixture.addProject(QStringLiteral("P"));
        for (const QString &bunch : {QStringLiteral("Influence.COM2"), QStringLiteral("Influence.COMO")}) {
            const Rows rows = m_fixture.db.query(
                QStringLiteral("select Statement_Text from Tech_Storage where Bunch_Id = :b order by rowid"),
                {{QStringLiteral("b"), bunch}});
            for (const QVariantList &row : rows.rows)
                m_fixture.db.exec(row.at(0).toString(), {{QStringLiteral("Project_Index"), p}});
        }
        const Cocomo2000::Ratings r = Cocomo2000::readRatings(m_fixture.db, p);
        // The counts give the sums their meaning: an empty product is 1.0 too, so the product
        // alone would not show that 13 rows were found and mapped.
        QCOMPARE(r.scaleFactorsRead, 5);
        QVERIFY(std::abs(r.scaleFactorSum - Cocomo2000::NominalScaleFactorSum) < 1e-9);
        QCOMPARE(r.multiplierProduct, 1.0);
        QCOMPARE(r.multipliersMapped, 13);
    }

    void cellsAreReadByUnitTypeAndTechnology()
    {
        // Clears the experience already in the table, so that the sizes and indexes below count
        // only the four rows added here.
        m_fixture.db.exec(QStringLiteral("delete from Productivitys"));
        addRow(QStringLiteral("a"), QStringLiteral("FCPT"), 200, 20, 2000);
        addRow(QStringLiteral("b"), QStringLiteral("FCPT"), 100, 10, 1000);
        addRow(QStringLiteral("c"), QStringLiteral("FCPT"), 100, 10, 1000, QStringLiteral("MIGR"));
        addRow(QStringLiteral("d"), QStringLiteral("KDSI"), 10, 30, 1000);
        const QList<ExperienceCell> cells = readExperienceCells(m_fixture.db);
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.at(0).rows.size(), 2);
        QCOMPARE(cells.at(0).rows.at(0).name, QStringLiteral("b")); // ascending size
        // The method code COMO selects the cell stored under the unit KDSI.
        QCOMPARE(cellsOfUnit(cells, QStringLiteral("COMO")).size(), 1);
        // An empty field of a filter matches anything, and the unit is compared without regard to
        // case.
        const CellFilter unitAndTechnology{QStringLiteral("fcpt"), {}, QStringLiteral("PROC")};
        const CellFilter otherType{{}, QStringLiteral("MIGR"), {}};
        QVERIFY(unitAndTechnology.matches(cells.at(0).key));
        QVERIFY(!otherType.matches(cells.at(0).key));
    }

    // Every method is tried; one without experience says why; what the runs
    // wrote is undone.
    void compareRunsEveryMethodAndLeavesNothingBehind()
    {
        // Declared ahead of the settings, so it is destroyed after them and the folder outlives
        // the object that uses a file in it.
        QTemporaryDir dir;
        UserSettings settings(dir.filePath(QStringLiteral("user.ini")));
        StateList stateList;
        const int p = m_fixture.addProject(QStringLiteral("P"));
        m_fixture.db.exec(QStringLiteral("update ProductProjects set Product_Type = 'INTG', Project_Type = 'DEVL', "
                                         "Project_Technology = 'PROC', Requirement_Change_Rate = 0, "
                                         "Overhead_Rate = 0, Nr_Errors = 70, Coverage_Rate = 0.5, "
                                         "Complexity_Rate = 0.5, Quality_Rate = 1 where Project_Index = :p"),
                          {{QStringLiteral("p"), p}});
        // Sizes divisible by 20 take 0.3 person-months per unit and the others 0.4, so 10 gives 4
        // and 20 gives 6. Without this scatter the range checked below could shrink to a point.
        for (int units : {10, 20, 30, 40, 50, 60})
            addRow(QStringLiteral("E%1").arg(units), QStringLiteral("ERRO"), units, units * (units % 20 ? 0.4 : 0.3),
                   units * 3000);
        const int forward = m_fixture.count(QStringLiteral("select count(*) from ProductProjects where FWD_Nr_Error_Points is not null"));
        CalculationContext context{m_fixture.db, m_fixture.statusBar, m_fixture.prompter, stateList, settings,
                                   {}, {}, {}, {}, {}};
        CalculationSwitches switches;
        const MethodComparison c = compareMethods(context, switches, p, RangeOptions{});
        QCOMPARE(c.methods.size(), 8);
        QStringList methods;
        for (const MethodResult &m : c.methods)
            methods << m.method;
        QCOMPARE(methods, (QStringList{QStringLiteral("COMO"), QStringLiteral("COM2"), QStringLiteral("FCPT"),
                                       QStringLiteral("DAPT"), QStringLiteral("OBPT"), QStringLiteral("UCPT"),
                                       QStringLiteral("TEST"), QStringLiteral("ERRO")}));
        // No size was entered for function points, so this method must report its reason while the
        // comparison goes on to the others.
        QVERIFY(c.methods.at(2).error.startsWith(QStringLiteral("Unadjusted Size")));
        QVERIFY2(c.methods.at(7).ran(), qPrintable(c.methods.at(7).error));
        QVERIFY(c.methods.at(7).effort > 0.0);
        QVERIFY(c.methods.at(7).effortP10 < c.methods.at(7).effortP90);
        // A method that failed must not enter as an effort of zero, or the lowest figure would be
        // 0 instead of this one.
        QCOMPARE(c.lowestEffort, c.methods.at(7).effort);
        QVERIFY(stateList.isEmpty());
        QCOMPARE(m_fixture.count(QStringLiteral("select count(*) from ProductProjects where FWD_Nr_Error_Points is not null")),
                 forward);
    }
};

QTEST_GUILESS_MAIN(TestAccuracy)

#include "tst_accuracy.moc"
