// The estimation run: efforts of every kind, the adjustments and their
// switches, time, cost, staff and maintenance, every stopping and collected
// error, and what a finished or a stopped run leaves behind.

#include "estimation_fixture.h"
#include "tables/productivity_csv.h"

#include "estimation/estimation_codes.h"
#include "session/calculation_run.h"
#include "estimation/forward_metrics.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace quorimet;
using V = CalculationState::Value;

namespace {

// The tolerance grows with the expected value b but does not shrink below 1e-9: for 558.25 it is
// about 5.6e-7, for 0.2 it is 1e-9. The order of the arguments therefore matters.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// A macro rather than a function, so that a failure returns from the test function itself and
// reports its line. The arguments appear more than once in the expansion and must have no side
// effects. Seventeen digits are enough to tell two different doubles apart.
#define QNEAR(actual, expected)                                                                                        \
    QVERIFY2(near((actual), (expected)),                                                                               \
             qPrintable(QStringLiteral("%1 is %2, expected %3").arg(QLatin1StringView(#actual)).arg((actual), 0, 'g', 17).arg((expected), 0, 'g', 17)))

// The three counts decide the size. With 3 steps, 2 inputs and 1 output the function-point method
// measures 23; with 1, 4 and 4 the use-case method starts from a weight of 15.
void addUseCase(EstimationFixture &f, int p, const QString &name, int steps, int in, int out)
{
    f.insert(QStringLiteral("Use_Cases"), {{u"Project_Index"_s, p},
                                           {u"Use_Case_Name"_s, name},
                                           {u"Use_Case_Type"_s, QStringLiteral("ONLI")},
                                           {u"Nr_Steps"_s, steps},
                                           {u"Nr_Inputs"_s, in},
                                           {u"Nr_Outputs"_s, out},
                                           {u"Change_Rate"_s, 1.0}});
}

// The factor is a QVariant so that a test can store null. Type and sub-type decide which method
// reads the row; the weight counts in the use-case lists.
void addInfluence(EstimationFixture &f, int p, const QString &type, const QString &subType, const QVariant &factor,
                  double weight = 1.0)
{
    f.insert(QStringLiteral("Influences"), {{u"Project_Index"_s, p},
                                            {u"Influence_Name"_s, QStringLiteral("I")},
                                            {u"Influence_Type"_s, type},
                                            {u"Influence_Sub_Type"_s, subType},
                                            {u"Influence_Weight"_s, weight},
                                            {u"Influence_Factor"_s, factor}});
}

void addResource(EstimationFixture &f, int p, const QString &name, double factor)
{
    f.insert(QStringLiteral("Resources"), {{u"Project_Index"_s, p}, {u"Resource_Name"_s, name}, {u"Adjustment_Factor"_s, factor}});
}

// Risks add up by their distance from 1, so the run's factor is 1 plus the sum of (factor - 1). A
// factor below 1 lowers it, and enough of them turn it negative.
void addRisk(EstimationFixture &f, int p, const QString &name, const QVariant &factor)
{
    f.insert(QStringLiteral("Risks"), {{u"Project_Index"_s, p}, {u"Risk_Name"_s, name}, {u"Adj_Risk_Factor"_s, factor}});
}

// Statements and lines are given in single units, while the run measures in thousands: 5000 and
// 10000 become 5 and 10.
void addComponent(EstimationFixture &f, int p, int statements, int lines)
{
    f.insert(QStringLiteral("Components"), {{u"Project_Index"_s, p},
                                            {u"Component_Name"_s, QStringLiteral("C")},
                                            {u"Component_Type"_s, QStringLiteral("PROG")},
                                            {u"Nr_Stmts"_s, statements},
                                            {u"Nr_Locs"_s, lines},
                                            {u"Change_Rate"_s, 1.0}});
}

// A function-point project: 23 points, requirement change 0.2 (final size
// 27.6, looked up as 28), experience (10 -> 5 PMs, 50 costs), (50 -> 25 PMs,
// 500 costs): effort 14 PMs at 14.5 per person-month; influences summing to 45
// (factor 1.1), one resource of 0.8 (factor 1.25), risks 1.5, 1.3, 1.4 (sum
// 1.2, factor capped at 2), overhead 0.2.
int functionPointProject(EstimationFixture &f, const QVariantMap &fields = {}, bool influences = true)
{
    // The fields of the caller are laid over these two rates, and addProject then lays the result
    // over its own usual values, so the caller has the last word.
    QVariantMap record{{u"Requirement_Change_Rate"_s, 0.2}, {u"Overhead_Rate"_s, 0.2}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        record.insert(it.key(), it.value());
    const int p = f.addProject(QStringLiteral("FP"), record);
    addUseCase(f, p, QStringLiteral("u"), 3, 2, 1);
    // At the rounded size 28 the effort is 5 + 18 x 20 / 40 = 14. The rates are 50 / 5 = 10 and
    // 500 / 25 = 20 per person-month, so the cost rate there is 10 + 18 x 10 / 40 = 14.5.
    f.addProductivity(QStringLiteral("FCPT"), 10, 5, 50);
    f.addProductivity(QStringLiteral("FCPT"), 50, 25, 500);
    // The sum of 45 gives the factor 0.65 + 0.45 = 1.1. Without these rows the run finds an empty
    // influence list and asks for the default rows.
    if (influences) {
        addInfluence(f, p, QStringLiteral("FCPT"), QStringLiteral("FCPT"), 20.0);
        addInfluence(f, p, QStringLiteral("FCPT"), QStringLiteral("FCPT"), 25.0);
    }
    addResource(f, p, QStringLiteral("R"), 0.8);
    // The distances 0.5, 0.3 and 0.4 would make a factor of 2.2, so this project also exercises
    // the cap at 2.
    addRisk(f, p, QStringLiteral("a"), 1.5);
    addRisk(f, p, QStringLiteral("b"), 1.3);
    addRisk(f, p, QStringLiteral("c"), 1.4);
    return p;
}

} // namespace

// Each test builds its own fixture, stores a project, runs one method and compares the values left
// in the engine state, the labels, the project record and the status bar. Most of the expected
// numbers go back to functionPointProject, so a change there shifts many tests at once.
class TestCalculationRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFile::exists(EstimationFixture::templateFile())); }

    // Follows one run through its whole chain, in which every effort is the one before it times a
    // factor: 14 x 1.1 = 15.4, x 1.25 = 19.25, x 2 = 38.5.
    void functionPointRunDerivesEverything()
    {
        EstimationFixture f;
        const int p = functionPointProject(f);
        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));

        // The unadjusted size leaves out the requirement change; the final size includes it: 23 x
        // 1.2 = 27.6.
        QCOMPARE(f.value(V::UnadjustedSize), 23.0);
        QNEAR(f.value(V::FinalAdjustedSize), 27.6);
        QNEAR(f.value(V::UnadjustedEffort), 14.0);
        QNEAR(f.value(V::InfluenceFactor), 1.1);
        QNEAR(f.value(V::InfluenceAdjustedEffort), 15.4);
        QNEAR(f.value(V::ResourceFactor), 1.25);
        QNEAR(f.value(V::ResourceAdjustedEffort), 19.25);
        QCOMPARE(f.value(V::RiskFactor), 2.0);
        QNEAR(f.value(V::RiskAdjustedEffort), 38.5);
        QNEAR(f.value(V::MinimumEffort), 38.5);
        // The overhead of 0.2 enters here alone: 38.5 x 1.2 = 46.2. Time, cost, staff and
        // maintenance below are derived from the minimum effort of 38.5.
        QNEAR(f.engine.state().finalEffort(), 46.2);
        // 2.4 belongs to the product type INTG and 0.35 to efforts below 50 person-months.
        const double time = 2.4 * std::pow(38.5, 0.35);
        QNEAR(f.value(V::MinimumTime), time);
        QNEAR(f.value(V::MinimumCost), 14.5 * 38.5);
        QNEAR(f.value(V::OptimalStaff), 38.5 / time);
        // Change rate x minimum effort x 1.2 x (2 - quality factor), which is 9.24 here. The 1.2
        // is a constant of the formula and not the overhead; the ERRO test has no overhead and
        // uses it too.
        QNEAR(f.value(V::AnnualMaintenanceEffort), 0.2 * 38.5 * 1.2 * (2.0 - 1.0));
        // Not computed by this method.
        QCOMPARE(f.value(V::ComplexityFactor), -1.0);
        // -1 marks a value the run did not compute, so that it cannot be mistaken for a computed
        // 0.
        QCOMPARE(f.value(V::ExponentFactor), -1.0);
        QCOMPARE(f.value(V::Cocomo2UnadjustedEffort), -1.0);
        QVERIFY(!f.engine.state().label(QStringLiteral("LCExponentFactor")).visible);

        const CalculationState &s = f.engine.state();
        QCOMPARE(s.label(QStringLiteral("LMinimumEffort")).text, QStringLiteral("38.5 PMs"));
        QCOMPARE(s.label(QStringLiteral("LFinalAdjustedEffort")).text, QStringLiteral("46.2 PMs"));
        // The cost of 558.25 is shown without decimals.
        QCOMPARE(s.label(QStringLiteral("LMinimumCost")).text, QStringLiteral("558"));
        QVERIFY(s.label(QStringLiteral("LFinalAdjustedSize")).visible);
        QCOMPARE(s.label(QStringLiteral("LUseCases")).text, QStringLiteral("1"));
        QCOMPARE(s.sizeUnit(), QStringLiteral("FCPT"));

        // A complete run leaves three traces: the AlreadyCalculated entry, one post of the project
        // record, and a status bar at level 0. The tests of stopped runs check that the first two
        // are missing.
        QCOMPARE(f.stateList.value(QStringLiteral("AlreadyCalculated")), QStringLiteral("Y"));
        QCOMPARE(f.posts, 1);
        // The record receives the unadjusted 23, not the final size of 27.6.
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Funct_Points")).toInt(), 23);
        QCOMPARE(f.statusBar.level(), 0);
        QVERIFY(f.defaultsGiven.isEmpty());
    }

    void switchesDecideWhichAdjustmentsApply_data()
    {
        QTest::addColumn<bool>("influence");
        QTest::addColumn<bool>("resource");
        QTest::addColumn<bool>("risk");
        // The bits of mask stand for influence, resource and risk, so the eight rows cover every
        // combination of the three switches. Row 5, for example, has influence and risk on and
        // resource off.
        for (int mask = 0; mask < 8; ++mask)
            QTest::addRow("influence %d resource %d risk %d", mask & 1, (mask >> 1) & 1, (mask >> 2) & 1)
                << bool(mask & 1) << bool(mask & 2) << bool(mask & 4);
    }
    void switchesDecideWhichAdjustmentsApply()
    {
        QFETCH(bool, influence);
        QFETCH(bool, resource);
        QFETCH(bool, risk);
        EstimationFixture f;
        const int p = functionPointProject(f);
        // The switches belong to the engine and have to be set before the run that should obey
        // them.
        f.engine.switches().setOn(CalculationSwitches::Influence, influence);
        f.engine.switches().setOn(CalculationSwitches::Resource, resource);
        f.engine.switches().setOn(CalculationSwitches::Risk, risk);
        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));

        // A switch that is off leaves the effort as it was, as if its factor were 1. The adjusted
        // values are still filled in, so the chain has no gap: with influence alone off, the steps
        // are 14, 17.5 and 35.
        const double afterInfluence = 14.0 * (influence ? 1.1 : 1.0);
        const double afterResource = afterInfluence * (resource ? 1.25 : 1.0);
        const double afterRisk = afterResource * (risk ? 2.0 : 1.0);
        QNEAR(f.value(V::InfluenceAdjustedEffort), afterInfluence);
        QNEAR(f.value(V::ResourceAdjustedEffort), afterResource);
        QNEAR(f.value(V::RiskAdjustedEffort), afterRisk);
        QNEAR(f.value(V::MinimumEffort), afterRisk);
        // Resource and risk factors are computed whether or not they apply.
        QNEAR(f.value(V::ResourceFactor), 1.25);
        QCOMPARE(f.value(V::RiskFactor), 2.0);
        // Unlike the other two, the influence factor is not computed at all when its switch is off
        // and stays at -1.
        QCOMPARE(f.value(V::InfluenceFactor), influence ? 1.1 : -1.0);

        const CalculationState &s = f.engine.state();
        // The labels follow the switches and not the values: a resource factor of 1.25 is computed
        // but hidden when the resource switch is off.
        QCOMPARE(s.label(QStringLiteral("LInfluenceFactor")).visible, influence);
        QCOMPARE(s.label(QStringLiteral("LInfluenceAdjustedEffort")).visible, influence);
        QCOMPARE(s.label(QStringLiteral("LResourceFactor")).visible, resource);
        QCOMPARE(s.label(QStringLiteral("LResourceAdjustedEffort")).visible, resource);
        QCOMPARE(s.label(QStringLiteral("LRiskFactor")).visible, risk);
        QCOMPARE(s.label(QStringLiteral("LRiskAdjustedEffort")).visible, risk);
        QVERIFY(s.label(QStringLiteral("LMinimumEffort")).visible);
    }

    // Each row names a scenario that the test turns into data, the method to run, and the exact
    // message of the stop. Some scenarios serve two methods, because the same data stops them at
    // different steps.
    void stoppingErrors_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("message");
        QTest::newRow("record being edited") << "editing" << "FCPT"
                                             << "Cannot calculate while modifying Project/Product data!";
        QTest::newRow("no size") << "empty" << "FCPT"
                                 << "Unadjusted Size = 0.00 , however it should be a positive number, probable lack of "
                                    "analysis data!";
        QTest::newRow("no size of the error method") << "empty" << "ERRO"
                                                     << "Unadjusted Size = 0.00 , however it should be a positive "
                                                        "number, probable lack of analysis data!";
        // COMO takes the product type into its effort formula, so a wrong type stops it there,
        // before the time is worked out.
        QTest::newRow("COCOMO-I product type") << "cocomo bad type" << "COMO" << "Incorrect Cocomo-I System Type XX";
        QTest::newRow("no experience") << "no experience" << "FCPT"
                                       << "Interpolation of effort failed due to lack of  data in Productivity Table! - "
                                          "size unit = FCPT";
        QTest::newRow("COCOMO-II product type") << "cocomo bad type" << "COM2" << "Incorrect COCOMO-II System Type XX";
        // No answer is queued for this scenario, so the size unit question is answered with Cancel
        // and the run goes on with KDSI, the unit named in the message.
        QTest::newRow("COCOMO-II no experience") << "cocomo no experience" << "COM2"
                                                 << "Interpolation of effort failed due to lack of  data in "
                                                    "Productivity Table! - size unit = KDSI";
        // COCOMO-II divides by the effort to get a productivity and has to stop at 0. The
        // function-point method carries on with the same effort, as
        // zeroEffortKeepsTimeOneAndNothingElse shows.
        QTest::newRow("COCOMO-II zero effort") << "cocomo zero effort" << "COM2"
                                               << "Interpolation of effort gave 0 PMs, no productivity can be derived! "
                                                  "- size unit = KDSI";
        QTest::newRow("COCOMO-II unit without routine") << "foreign unit" << "COM2"
                                                        << "Invalid size unit for COCOMO-II ! - ZZZZ";
        // The function-point effort does not depend on the product type, so this run gets as far
        // as the minimum time before the type stops it.
        QTest::newRow("product type for the time") << "bad product type" << "FCPT" << "Incorrect Product Type XX";
        // COMO computes its effort by formula and needs no experience until the cost, which is why
        // missing rows show up so late. The message names the method code COMO, although the rows
        // read are those of KDSI.
        QTest::newRow("no cost experience") << "cocomo no experience" << "COMO"
                                            << "Interpolation of minimum costs failed due to lack of  data in "
                                               "Productivity Table! - size unit = COMO";
    }
    void stoppingErrors()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, method);
        QFETCH(QString, message);
        EstimationFixture f;
        // Stays -1 if a data row names a scenario without a branch below; the check after the
        // branches then fails instead of running on a missing project.
        int p = -1;
        if (scenario == QLatin1String("editing")) {
            p = functionPointProject(f);
            f.editing = true;
        } else if (scenario == QLatin1String("empty")) {
            // The experience row is there so that the missing size, and not missing experience, is
            // what stops the run.
            p = f.addProject(QStringLiteral("E"), {{u"Quality_Rate"_s, 1.0}});
            f.addProductivity(method, 10, 5, 50);
        } else if (scenario == QLatin1String("no experience")) {
            p = functionPointProject(f);
            f.db.exec(QStringLiteral("delete from Productivitys"));
        } else if (scenario == QLatin1String("bad product type")) {
            p = functionPointProject(f, {{u"Product_Type"_s, QStringLiteral("XX")}});
        } else if (scenario.startsWith(QLatin1String("cocomo"))) {
            // Scenario names ending in "type" receive the unknown product type; the other cocomo
            // scenarios get a valid one and fail later.
            p = f.addProject(QStringLiteral("C"),
                             {{u"Product_Type"_s, scenario.endsWith(QLatin1String("type")) ? u"XX"_s : u"INTG"_s}});
            // 5000 statements measure 5 KDSI, so the experience rows added below at size 5 are
            // exact hits for COM2.
            addComponent(f, p, 5000, 10000);
            if (scenario == QLatin1String("cocomo bad type"))
                f.addProductivity(QStringLiteral("KDSI"), 5, 10, 100);
            if (scenario == QLatin1String("cocomo zero effort"))
                f.addProductivity(QStringLiteral("KDSI"), 5, 0, 100);
        } else if (scenario == QLatin1String("foreign unit")) {
            p = functionPointProject(f);
            // The new unit comes seventh in the list offered, which makes its index 6. It can be
            // chosen, but COCOMO-II has no way to measure it.
            f.db.exec(QStringLiteral("insert into SizeUnits (SizeUnits_i,SizeUnits_Short,SizeUnits_Long) values (7,'ZZZZ','Other')"));
            f.prompter.answers = {6};
        }
        QVERIFY(p >= 0);

        QVERIFY(!f.calculate(p, method));
        QCOMPARE(f.message(), message);
        // Level 2 is that of a stopping error. A finished run without errors ends at 0.
        QCOMPARE(f.statusBar.level(), 2);
        QVERIFY(!f.stateList.contains(QStringLiteral("AlreadyCalculated")));
        QCOMPARE(f.posts, 0);
        if (scenario == QLatin1String("editing")) {
            // Nothing at all was computed, not even the counts.
            QCOMPARE(f.engine.state().label(QStringLiteral("LUseCases")).text, QStringLiteral("0"));
            QVERIFY(f.projectField(p, QStringLiteral("FWD_Nr_Funct_Points")).isNull());
        }
        // The counts are written to the project before the experience is looked up, so a stop at
        // the lookup does not take them back.
        if (scenario == QLatin1String("no experience")) {
            // What the run published before the stop stays.
            QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Funct_Points")).toInt(), 23);
            QNEAR(f.value(V::FinalAdjustedSize), 27.6);
        }
    }

    // A size beyond the 32-bit keys of the interpolation and the forward
    // metrics is refused, not interpolated into a cost of 0 or stored cut to
    // the largest whole number.
    void sizeBeyondWhatTheRunCarriesIsRefused()
    {
        EstimationFixture f;
        const int p = functionPointProject(f);
        // Two billion inputs and outputs still fit into the columns one by one, but their weighted
        // sum goes far beyond 2147483647.
        addUseCase(f, p, QStringLiteral("Huge"), 1, 2000000000, 2000000000);
        // 7 is a marker: the run would overwrite it if it stored its counts before checking the
        // size.
        f.db.exec(QStringLiteral("update ProductProjects set FWD_Nr_Funct_Points = 7 where Project_Index = :p"),
                  {{u"p"_s, p}});
        QVERIFY(!f.calculate(p, QStringLiteral("FCPT")));
        const QString message = lastStatusMessage(f.statusBar);
        // The start and the end of the message are compared, which leaves the exact size in the
        // middle open beyond its first digit.
        QVERIFY2(message.startsWith(QStringLiteral("Unadjusted Size = 1")), qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral(" FCPT is larger than the estimation can carry (at most "
                                                 "2147483647); the counts of the project's tables are too large")),
                 qPrintable(message));
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Funct_Points")).toInt(), 7);
        QCOMPARE(f.posts, 0);
    }

    void unknownMethodsAreRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("unknown code") << "XXXX";
        // CPT is contained in FCPT and other codes, so a test for a known code by substring would
        // let it through. The empty text below would pass such a test as well.
        QTest::newRow("part of a known code") << "CPT";
        QTest::newRow("empty") << "";
    }
    void unknownMethodsAreRefused()
    {
        QFETCH(QString, method);
        EstimationFixture f;
        const int p = functionPointProject(f);
        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));
        // The first run has set AlreadyCalculated; without clearing the list, the check at the end
        // would see that old entry.
        f.stateList.clear();
        // The size of the previous run stays in place; the method is refused.
        QVERIFY(!f.calculate(p, method));
        QCOMPARE(f.message(), QStringLiteral("Invalid method ! - ") + method);
        QCOMPARE(f.value(V::UnadjustedSize), 23.0);
        QVERIFY(!f.stateList.contains(QStringLiteral("AlreadyCalculated")));
    }

    // A negative effort is collected as an error and does not stop the run, which goes on with the
    // absolute value. The risks give 1 - 0.8 - 0.7 = -0.5 and the resource gives 1 / 0.5 = 2, so
    // the effort is 14 x 1.1 x 2 x -0.5 = -15.4.
    void negativeEffortIsCollectedAndTakenAbsolute()
    {
        EstimationFixture f;
        const int p = functionPointProject(f);
        f.db.exec(QStringLiteral("delete from Risks"));
        f.db.exec(QStringLiteral("update Resources set Adjustment_Factor = 0.5"));
        addRisk(f, p, QStringLiteral("a"), 0.2);
        addRisk(f, p, QStringLiteral("b"), 0.3);
        addRisk(f, p, QStringLiteral("c"), QVariant()); // null: ignored
        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));
        QNEAR(f.value(V::RiskFactor), -0.5);
        QNEAR(f.value(V::RiskAdjustedEffort), -15.4);
        // The risk switch is on, so it is the negative value that keeps this label hidden.
        QVERIFY(!f.engine.state().label(QStringLiteral("LRiskAdjustedEffort")).visible);
        // The message shows the signed value, taken before the minimum effort is made positive.
        QCOMPARE(f.statusBar.collectedList(), QStringLiteral("- Minimum_Effort = -15.40 is incorrect"));
        QNEAR(f.value(V::MinimumEffort), 15.4);
        // Collected errors do not count against completion, so the run is still marked as
        // calculated.
        QCOMPARE(f.stateList.value(QStringLiteral("AlreadyCalculated")), QStringLiteral("Y"));
    }

    void zeroEffortKeepsTimeOneAndNothingElse()
    {
        EstimationFixture f;
        const int p = functionPointProject(f);
        // Both experience rows are set to zero, so the lookup succeeds with an effort of 0 instead
        // of reporting missing data.
        f.db.exec(QStringLiteral("update Productivitys set Nr_Person_Months = 0"));
        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));
        QCOMPARE(f.value(V::UnadjustedEffort), 0.0);
        QCOMPARE(f.statusBar.collectedList(), QStringLiteral("- Minimum_Effort = 0.00 is incorrect"));
        QCOMPARE(f.value(V::MinimumEffort), 0.0);
        // The time is set to 1 where the formula would give 0. Staff is effort over time and so
        // becomes 0 / 1 = 0 and not an undefined 0 / 0.
        QCOMPARE(f.value(V::MinimumTime), 1.0);
        QCOMPARE(f.value(V::OptimalStaff), 0.0);
        QCOMPARE(f.value(V::MinimumCost), 0.0);
        QCOMPARE(f.value(V::AnnualMaintenanceEffort), 0.0);
        QCOMPARE(f.engine.state().label(QStringLiteral("LMinimumEffort")).text, QStringLiteral("0.0 PMs"));
    }

    // The product type picks the coefficient and the effort picks the exponent: 0.35 below 50,
    // 0.38 from 50 to 100, 0.40 above 100 up to 200, and 0.43 beyond that. Both ends of the 0.38
    // band belong to it, hence the rows at exactly 50 and 100.
    void minimumTimeByProductTypeAndEffortBand_data()
    {
        QTest::addColumn<QString>("productType");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<double>("effort");
        QTest::addColumn<double>("coefficient");
        QTest::addColumn<double>("exponent");
        // The final size is looked up as 28, so a single row at 28 is an exact hit and sets the
        // effort directly.
        QTest::newRow("40 INTG") << "INTG" << "28:40" << 40.0 << 2.4 << 0.35;
        QTest::newRow("50 lower edge of 0.38") << "INTG" << "28:50" << 50.0 << 2.4 << 0.38;
        QTest::newRow("100 upper edge of 0.38") << "INTG" << "28:100" << 100.0 << 2.4 << 0.38;
        // Reached by interpolation, because addProductivity's callers here need a value just above
        // 100: 100 + 8 x 10 / 100 = 100.8.
        QTest::newRow("100.8 uses 0.40") << "INTG" << "20:100,120:110" << 100.8 << 2.4 << 0.40;
        QTest::newRow("200 upper edge of 0.40") << "PC" << "28:200" << 200.0 << 2.0 << 0.40;
        QTest::newRow("250 uses 0.43") << "DIST" << "28:250" << 250.0 << 2.8 << 0.43;
        QTest::newRow("web") << "WEB" << "28:10" << 10.0 << 3.0 << 0.35;
        QTest::newRow("embedded") << "REAL" << "28:10" << 10.0 << 4.0 << 0.35;
    }
    void minimumTimeByProductTypeAndEffortBand()
    {
        QFETCH(QString, productType);
        QFETCH(QString, rows);
        QFETCH(double, effort);
        QFETCH(double, coefficient);
        QFETCH(double, exponent);
        EstimationFixture f;
        const int p = functionPointProject(f, {{u"Product_Type"_s, productType}});
        // The rows of functionPointProject would otherwise take part in the lookup and shift the
        // effort.
        f.db.exec(QStringLiteral("delete from Productivitys"));
        for (const QString &pair : rows.split(u',')) {
            const QStringList parts = pair.split(u':');
            f.addProductivity(QStringLiteral("FCPT"), parts.at(0).toInt(), parts.at(1).toDouble(), 1000);
        }
        // With the three adjustments off, the minimum effort equals the effort looked up, which
        // puts it exactly on the edge of a band.
        for (auto which : {CalculationSwitches::Influence, CalculationSwitches::Resource, CalculationSwitches::Risk})
            f.engine.switches().setOn(which, false);
        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));
        QNEAR(f.value(V::MinimumEffort), effort);
        QNEAR(f.value(V::MinimumTime), coefficient * std::pow(effort, exponent));
    }

    // Half of 301 attributes is 150.5, looked up as 150: 10 + 50 x 20 / 100 = 20. Half of 303 is
    // 151.5, looked up as 152: 20.4. Rounding half up would turn the first into 151 and 20.2, and
    // cutting off would turn the second into 151 as well.
    void sizeKeyIsRoundedHalfToEven_data()
    {
        QTest::addColumn<int>("attributes");
        QTest::addColumn<double>("effort");
        QTest::newRow("150.5 looks up 150") << 301 << 20.0;
        QTest::newRow("151.5 looks up 152") << 303 << 20.4;
    }
    void sizeKeyIsRoundedHalfToEven()
    {
        QFETCH(int, attributes);
        QFETCH(double, effort);
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("D"));
        f.insert(QStringLiteral("Objects"), {{u"Project_Index"_s, p},
                                             {u"Object_Name"_s, QStringLiteral("o")},
                                             {u"Nr_Attributes"_s, attributes},
                                             {u"Change_Rate"_s, 1.0}});
        // The quality factor of 0.5 scales the size and is what produces the halves. The final
        // size itself keeps its fraction; only the lookup key is rounded.
        f.insert(QStringLiteral("Qualitys"), {{u"Project_Index"_s, p}, {u"Quality_Name"_s, QStringLiteral("q")}, {u"W_Adjustment_Factor"_s, 0.5}});
        f.addProductivity(QStringLiteral("DAPT"), 100, 10, 1000);
        f.addProductivity(QStringLiteral("DAPT"), 200, 30, 1000);
        QVERIFY(f.calculate(p, QStringLiteral("DAPT")));
        QNEAR(f.value(V::FinalAdjustedSize), attributes * 0.5);
        QNEAR(f.value(V::UnadjustedEffort), effort);
    }

    // The effort is a x size ^ b with the final size of 15 KLOC. PC has one pair of constants,
    // REAL another, and INTG, DIST and WEB share the third.
    void cocomo1NominalEffortByProductType_data()
    {
        QTest::addColumn<QString>("productType");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("PC organic") << "PC" << 3.2 << 1.05;
        QTest::newRow("INTG semi-detached") << "INTG" << 3.0 << 1.12;
        QTest::newRow("DIST semi-detached") << "DIST" << 3.0 << 1.12;
        QTest::newRow("WEB semi-detached") << "WEB" << 3.0 << 1.12;
        QTest::newRow("REAL embedded") << "REAL" << 2.8 << 1.20;
    }
    void cocomo1NominalEffortByProductType()
    {
        QFETCH(QString, productType);
        QFETCH(double, a);
        QFETCH(double, b);
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("C"), {{u"Product_Type"_s, productType}, {u"Requirement_Change_Rate"_s, 0.5}});
        addComponent(f, p, 5000, 10000); // 10 KLOC, final size 15 KLOC
        f.addProductivity(QStringLiteral("KDSI"), 5, 10, 100); // 10 per person-month at 5, so 30 at 15
        // The effort multipliers: their product applies to the effort.
        addInfluence(f, p, QStringLiteral("COMO"), QStringLiteral("COMO"), 1.1);
        addInfluence(f, p, QStringLiteral("COMO"), QStringLiteral("COMO"), 1.2);
        addInfluence(f, p, QStringLiteral("COMO"), QStringLiteral("COMO"), QVariant());
        addInfluence(f, p, QStringLiteral("FCPT"), QStringLiteral("FCPT"), 9.0);
        QVERIFY(f.calculate(p, QStringLiteral("COMO")));

        const double effort = a * std::pow(15.0, b);
        QCOMPARE(f.value(V::UnadjustedSize), 10.0);
        QCOMPARE(f.value(V::FinalAdjustedSize), 15.0);
        QNEAR(f.value(V::UnadjustedEffort), effort);
        QNEAR(f.value(V::InfluenceFactor), 1.32);
        QNEAR(f.value(V::InfluenceAdjustedEffort), 1.32 * effort);
        // The project has no resources or risks, and both factors are then a neutral 1, although
        // their switches are on.
        QCOMPARE(f.value(V::ResourceFactor), 1.0);
        QCOMPARE(f.value(V::RiskFactor), 1.0);
        QNEAR(f.value(V::MinimumEffort), 1.32 * effort);
        // Above a single row the cost rate follows the line through the origin: 10 x 15 / 5 = 30
        // per person-month.
        QNEAR(f.value(V::MinimumCost), 30.0 * 1.32 * effort);
        QCOMPARE(f.engine.state().sizeUnit(), QStringLiteral("KLOC"));
        // The project record holds lines and statements in thousands, taken before the requirement
        // change: 10 and 5, not 15 and 7.5.
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Locs")).toInt(), 10);
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Stmts")).toInt(), 5);
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Error_Points")).toInt(), 35);
    }

    // k is the coefficient of the product type in k x effort ^ exponent. It affects the
    // exponent-adjusted effort alone, so the other expected values are the same for all five rows.
    void cocomo2EffortWithTheChosenUnit_data()
    {
        QTest::addColumn<QString>("productType");
        QTest::addColumn<double>("k");
        QTest::newRow("PC") << "PC" << 0.5;
        QTest::newRow("INTG") << "INTG" << 1.0;
        QTest::newRow("DIST") << "DIST" << 2.0;
        QTest::newRow("WEB") << "WEB" << 2.0;
        QTest::newRow("REAL") << "REAL" << 4.0;
    }
    void cocomo2EffortWithTheChosenUnit()
    {
        QFETCH(QString, productType);
        QFETCH(double, k);
        EstimationFixture f;
        const int p = functionPointProject(f, {{u"Product_Type"_s, productType}});
        // The exponent is the mean of these five factors: 5.5 / 5 = 1.1. Their product would be
        // about 1.54.
        for (double factor : {1.0, 1.1, 1.2, 0.9, 1.3})
            addInfluence(f, p, QStringLiteral("COM2"), QStringLiteral("COM2"), factor);
        f.prompter.answers = {1}; // Function Points
        QVERIFY(f.calculate(p, QStringLiteral("COM2")));

        QCOMPARE(f.prompter.requests.size(), 1);
        // Nothing has been remembered in the settings yet, so the question proposes the first unit
        // of the list.
        QCOMPARE(f.prompter.requests.at(0).current, 0);
        QCOMPARE(f.prompter.requests.at(0).caption, QStringLiteral("Define size unit for COCOMO-II"));
        QCOMPARE(f.engine.state().sizeUnit(), QStringLiteral("FCPT"));
        // The chosen unit is written to the user settings by code and by name, which is how a
        // later run can propose it or use it without asking.
        QCOMPARE(f.settings->read(QStringLiteral("DefaultSizeUnit")), QStringLiteral("FCPT"));
        QCOMPARE(f.settings->read(QStringLiteral("DefaultSizeUnitLong")), QStringLiteral("Function Points"));

        // Keyed by the unadjusted size 23, not by the final size 27.6.
        QNEAR(f.value(V::UnadjustedEffort), 11.5);
        QNEAR(f.value(V::Cocomo2UnadjustedEffort), 11.5);
        QNEAR(f.value(V::ExponentFactor), 1.1);
        QNEAR(f.value(V::ExponentAdjustedEffort), k * std::pow(11.5, 1.1));
        // The exponent-adjusted effort affects nothing else: no COMO multipliers, so 1.
        QNEAR(f.value(V::InfluenceFactor), 1.0);
        QNEAR(f.value(V::InfluenceAdjustedEffort), 11.5);
        // The resource and risk factors still apply, giving 28.75. The FCPT influences of the
        // project do not, because COM2 takes its influence factor from the COMO rows.
        QNEAR(f.value(V::MinimumEffort), 11.5 * 1.25 * 2.0);
        // The cost is keyed by the final size in the chosen unit.
        QNEAR(f.value(V::MinimumCost), 14.5 * 11.5 * 1.25 * 2.0);
        const CalculationState &s = f.engine.state();
        QVERIFY(s.label(QStringLiteral("LcCocomo_II_UnadjustedEffort")).visible);
        QVERIFY(s.label(QStringLiteral("LCExponentFactor")).visible);
        QCOMPARE(s.reportLabel(QStringLiteral("LUnadjustedEffort")).caption, QStringLiteral("11.5 PMs"));
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Funct_Points")).toInt(), 23);
    }

    // With no COM2 rows the mean is taken as 0, and the effort becomes 4 x 11.5 ^ 0 = 4. Unlike
    // the function-point method, the run does not ask for default rows here.
    void cocomo2WithoutScaleFactorsHasExponentZero()
    {
        EstimationFixture f;
        const int p = functionPointProject(f, {{u"Product_Type"_s, QStringLiteral("REAL")}});
        f.prompter.answers = {1};
        QVERIFY(f.calculate(p, QStringLiteral("COM2")));
        QCOMPARE(f.value(V::ExponentFactor), 0.0);
        QCOMPARE(f.value(V::ExponentAdjustedEffort), 4.0);
        QVERIFY(f.defaultsGiven.isEmpty());
    }

    void reportRunUsesTheRememberedUnitWithoutAsking()
    {
        EstimationFixture f;
        const int p = functionPointProject(f);
        // One answer for the whole test: the first run uses it up, and a later question would be
        // answered with Cancel.
        f.prompter.answers = {1};
        QVERIFY(f.calculate(p, QStringLiteral("COM2")));
        QCOMPARE(f.prompter.requests.size(), 1);

        QVERIFY(f.calculateForReport(p, QStringLiteral("COM2")));
        // Still one request, so the report run took the unit from the settings and did not ask.
        QCOMPARE(f.prompter.requests.size(), 1);
        QCOMPARE(f.engine.state().sizeUnit(), QStringLiteral("FCPT"));
        // The engine suppresses the question for the length of a report run. If the flag stayed
        // set, the next interactive run would not ask either.
        QVERIFY(!f.engine.sizeUnit().SuppressSizeUnitPrompt());

        // A report run that stops before the question still clears the flag.
        f.editing = true;
        QVERIFY(!f.calculateForReport(p, QStringLiteral("COM2")));
        QVERIFY(!f.engine.sizeUnit().SuppressSizeUnitPrompt());
        f.editing = false;

        // The next interactive run asks again, proposing the last choice.
        QVERIFY(f.calculate(p, QStringLiteral("COM2")));
        QCOMPARE(f.prompter.requests.size(), 2);
        // The proposal has moved from index 0 to 1, the place of Function Points.
        QCOMPARE(f.prompter.requests.at(1).current, 1);
    }

    // Each point method turns its influence sum into a factor from its own
    // base: influences of 4 and 6 (sum 10) give 0.65 + 0.10, 1.25 - 0.10 or
    // 1.2 - 0.10; the effort follows the factor.
    void influenceFactorByMethod_data()
    {
        // The sum counts in hundredths. For FCPT a higher sum raises the factor, for the other
        // three it lowers it.
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("factor");
        QTest::newRow("FCPT") << "FCPT" << 0.75;
        QTest::newRow("DAPT") << "DAPT" << 1.15;
        QTest::newRow("OBPT") << "OBPT" << 1.15;
        QTest::newRow("TEST") << "TEST" << 1.10;
    }
    void influenceFactorByMethod()
    {
        QFETCH(QString, method);
        QFETCH(double, factor);
        EstimationFixture f;
        // The same rows serve four methods, which each count their own part of them. The sizes
        // therefore differ and are not compared, but merely checked to be positive.
        const int p = f.addProject(QStringLiteral("M"));
        // Something for every method to measure.
        f.insert(QStringLiteral("Objects"), {{u"Project_Index"_s, p}, {u"Object_Name"_s, u"d"_s}, {u"Object_Type"_s, u"DATA"_s},
                                             {u"Nr_Attributes"_s, 10}, {u"Nr_Keys"_s, 1}, {u"Change_Rate"_s, 1.0}});
        f.insert(QStringLiteral("Objects"), {{u"Project_Index"_s, p}, {u"Object_Name"_s, u"o"_s}, {u"Object_Type"_s, u"OBJT"_s},
                                             {u"Nr_Attributes"_s, 2}, {u"Nr_Methods"_s, 1}, {u"Change_Rate"_s, 1.0}});
        f.insert(QStringLiteral("TestCases"), {{u"Project_Index"_s, p}, {u"TestCase_Name"_s, u"t"_s}, {u"Nr_Arguments"_s, 3},
                                               {u"Nr_Results"_s, 3}, {u"Change_Rate"_s, 1.0}});
        addUseCase(f, p, QStringLiteral("u"), 3, 2, 1);
        // The rows at 1 and 1000 units are far apart so that the size of each method falls between
        // them and yields a positive effort.
        f.addProductivity(method, 1, 1, 10);
        f.addProductivity(method, 1000, 500, 5000);
        addInfluence(f, p, method, method, 4.0);
        addInfluence(f, p, method, method, 6.0);
        // Another method's influences do not count.
        addInfluence(f, p, QStringLiteral("COMO"), QStringLiteral("COMO"), 50.0);
        QVERIFY(f.calculate(p, method));
        QVERIFY(f.value(V::UnadjustedSize) > 0);
        QVERIFY(f.value(V::UnadjustedEffort) > 0);
        QNEAR(f.value(V::InfluenceFactor), factor);
        // Compared with the effort this run produced, since its value depends on the method.
        QNEAR(f.value(V::InfluenceAdjustedEffort), factor * f.value(V::UnadjustedEffort));
    }

    // An empty influence list makes the run ask for the default rows before it computes the
    // factor. The fixture answers by running the statements stored under "Influence.FCPT" for this
    // project.
    void emptyInfluencesReceiveTheDefaultRows()
    {
        EstimationFixture f;
        const int p = functionPointProject(f, {}, false);
        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));
        QCOMPARE(f.defaultsGiven, QStringList{QStringLiteral("FCPT")});
        // The sum is read back from the table, so the test holds whatever factors the stored
        // statements contain.
        const double sum = f.db.scalar(QStringLiteral("select sum(Influence_Factor) from Influences where Project_Index = :p "
                                                      "and Influence_Type = 'FCPT'"),
                                       {{QStringLiteral("p"), p}})
                               .toDouble();
        // Without this check, statements that insert nothing would pass unnoticed: the factor
        // would simply be 0.65.
        QVERIFY(sum > 0);
        QNEAR(f.value(V::InfluenceFactor), 0.65 + sum / 100.0);

        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));
        // The second run finds the rows of the first and does not ask again, so the influences are
        // not doubled.
        QCOMPARE(f.defaultsGiven.size(), 1);
    }

    // Use-case points need two influence lists that enter at different places: UPRD turns the
    // weight of 15 into the points, UPRJ gives the influence factor applied to the effort. Both
    // are empty here and are asked for in that order.
    void useCasePointsAskForBothUseCaseInfluenceLists()
    {
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("U"));
        addUseCase(f, p, QStringLiteral("u"), 1, 4, 4); // weight 15
        f.addProductivity(QStringLiteral("UCPT"), 10, 5, 50);
        QVERIFY(f.calculate(p, QStringLiteral("UCPT")));
        QCOMPARE(f.defaultsGiven, (QStringList{QStringLiteral("UPRD"), QStringLiteral("UPRJ")}));
        // Multiplies each factor by its weight, which the plain sum used for the function-point
        // method leaves out.
        auto weighted = [&](const char *subType) {
            return f.db.scalar(QStringLiteral("select sum(Influence_Factor * Influence_Weight) from Influences "
                                              "where Project_Index = :p and Influence_Sub_Type = :s"),
                               {{QStringLiteral("p"), p}, {QStringLiteral("s"), QLatin1String(subType)}})
                .toDouble();
        };
        QNEAR(f.value(V::UseCasePoints), 15.0 * (0.6 + 0.01 * weighted("UPRD")));
        QNEAR(f.value(V::InfluenceFactor), 1.24 - 0.01 * weighted("UPRJ"));
    }

    // With the switch off the run does not look for influences, so an empty list is left empty,
    // the factor stays at -1, and the effort of 14 passes through unchanged.
    void influenceSwitchOffGivesNoDefaultRows()
    {
        EstimationFixture f;
        const int p = functionPointProject(f, {}, false);
        f.engine.switches().setOn(CalculationSwitches::Influence, false);
        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));
        QVERIFY(f.defaultsGiven.isEmpty());
        QCOMPARE(f.value(V::InfluenceFactor), -1.0);
        QNEAR(f.value(V::InfluenceAdjustedEffort), 14.0);
    }

    // The error method takes its influence factor from the COMO rows, here 1.5. The quality rate
    // scales the size, 7.5 x 0.8 = 6, and the requirement change brings it to 9, an exact hit on
    // the experience row with 3 person-months.
    void errorMethodUsesTheEffortMultipliers()
    {
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("E"), {{u"Nr_Errors"_s, 10},
                                                          {u"Coverage_Rate"_s, 0.5},
                                                          {u"Complexity_Rate"_s, 1.0},
                                                          {u"Quality_Rate"_s, 0.8},
                                                          {u"Requirement_Change_Rate"_s, 0.5}});
        addInfluence(f, p, QStringLiteral("COMO"), QStringLiteral("COMO"), 1.5);
        f.addProductivity(QStringLiteral("ERRO"), 9, 3, 30); // final size 6 x 1.5 = 9
        QVERIFY(f.calculate(p, QStringLiteral("ERRO")));
        QCOMPARE(f.value(V::UnadjustedSize), 7.5);
        QCOMPARE(f.value(V::FinalAdjustedSize), 9.0);
        QCOMPARE(f.value(V::UnadjustedEffort), 3.0);
        // 3 x 1.5 = 4.5; there are no resources or risks to change it further, so it is also the
        // effort used for the maintenance below.
        QCOMPARE(f.value(V::InfluenceAdjustedEffort), 4.5);
        QCOMPARE(f.value(V::ComplexityFactor), 1.0);
        // Maintenance uses the quality rate as quality factor.
        QNEAR(f.value(V::AnnualMaintenanceEffort), 0.5 * 4.5 * 1.2 * (2.0 - 0.8));
    }

    // A database error in the middle of a run must come back as false with one message to the
    // user, not as an exception that leaves calculate. It differs from a stopping error in that
    // the prompter reports it.
    void databaseErrorEndsTheRun()
    {
        EstimationFixture f;
        const int p = functionPointProject(f);
        // The risks are read after the influences and resources, so the run has already come some
        // way when the missing table is noticed.
        f.db.exec(QStringLiteral("drop table Risks"));
        QVERIFY(!f.calculate(p, QStringLiteral("FCPT")));
        QCOMPARE(f.prompter.messages().size(), 1);
        QCOMPARE(f.prompter.messages().at(0).kind, ScriptedPrompter::Message::Kind::GeneralError);
        QVERIFY(!f.stateList.contains(QStringLiteral("AlreadyCalculated")));
        QCOMPARE(f.posts, 0);
        // The steps before the failure keep their values.
        QNEAR(f.value(V::ResourceAdjustedEffort), 19.25);
    }

    // The post comes after the whole computation. If it is refused, the run counts as failed, yet
    // the values worked out before it remain, down to the maintenance effort of 0.2 x 38.5 x 1.2 =
    // 9.24.
    void projectStopsThePostAndTheRunStaysIncomplete()
    {
        EstimationFixture f;
        const int p = functionPointProject(f);
        // calculate would build a context of its own, so the test makes one, replaces the post
        // callback and calls RunCalculation directly. The fixture's current project is not set on
        // this path, which does no harm because the project has influences and the replaced
        // callback does not use it.
        CalculationContext ctx = f.context();
        ctx.postProjectRecord = [&] { f.statusBar.StopWithError(QStringLiteral("Project name has to be changed to a real one!")); };
        QVERIFY(!RunCalculation(f.engine, ctx, p, QStringLiteral("FCPT")));
        QCOMPARE(f.message(), QStringLiteral("Project name has to be changed to a real one!"));
        QNEAR(f.value(V::AnnualMaintenanceEffort), 9.24);
    }
};

// Runs the class inside the shared program; the failure count goes back to main, which adds it to
// the exit code.
int runCalculationRunTests(int argc, char **argv)
{
    TestCalculationRun t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_run.moc"
