// The calculation state without a database: rounding, formats, visibility,
// the report mirror, the forward metrics and the enumeration of its values.

#include "estimation/calculation_state.h"
#include "estimation/calculation_switches.h"
#include "estimation/rounding.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace quorimet;
using V = CalculationState::Value;

namespace {

// Maps an enumerator to its setter, so that a data row can name the value under test instead of a
// method. Only setters that take a single double fit in here; setMinimumEffort, for example, also
// needs an overhead. A new data row for another value needs its own case first.
void setByValue(CalculationState &s, V which, double x)
{
    switch (which) {
    case V::UseCases: s.setUseCases(x); break;
    case V::Kdsi: s.setKdsi(x); break;
    case V::Kloc: s.setKloc(x); break;
    case V::FunctionPoints: s.setFunctionPoints(x); break;
    case V::DataPoints: s.setDataPoints(x); break;
    case V::ObjectPoints: s.setObjectPoints(x); break;
    case V::UseCasePoints: s.setUseCasePoints(x); break;
    case V::TestPoints: s.setTestPoints(x); break;
    case V::UnadjustedSize: s.setUnadjustedSize(x); break;
    case V::UnadjustedEffort: s.setUnadjustedEffort(x); break;
    case V::ExponentFactor: s.setExponentFactor(x); break;
    case V::MinimumTime: s.setMinimumTime(x); break;
    case V::MinimumCost: s.setMinimumCost(x); break;
    case V::OptimalStaff: s.setOptimalStaff(x); break;
    case V::AnnualMaintenanceEffort: s.setAnnualMaintenanceEffort(x); break;
    case V::QualityFactor: s.setQualityFactor(x); break;
    // QFAIL normally marks the test as failed and returns from this helper only, so the calling
    // test still runs on to its own comparisons.
    default: QFAIL("setter missing in the test"); break;
    }
}

} // namespace

// Checks the state through its public setters, labels and signals. The tests that need a state
// build a fresh one, so no value, locale or writer carries over and the tests can run in any
// order. A slot ending in _data fills the table for the test of the same name, which then runs
// once per row.
class TestCalculationState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Exact halves go to the even neighbour on both sides of zero: 2.5 gives 2 and 3.5 gives 4,
    // -2.5 gives -2 and -3.5 gives -4. Anything off the tie goes to the nearest integer.
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("-3.5") << -3.5 << qint64(-4);
        QTest::newRow("below half") << 150.49 << qint64(150);
        // Just above the tie, so it must go up to 3. A tie test with a coarse tolerance would
        // wrongly give 2 here.
        QTest::newRow("above half") << 2.5000001 << qint64(3);
        QTest::newRow("102.5") << 102.5 << qint64(102);
        QTest::newRow("103.5") << 103.5 << qint64(104);
        // NaN and infinity give 0, whereas finite values beyond the range stop at the limits of
        // qint64. Both need handling before the conversion, because casting such a double to an
        // integer is undefined in C++.
        QTest::newRow("NaN") << std::nan("") << qint64(0);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("too large") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("too small") << -1e300 << std::numeric_limits<qint64>::min();
    }
    void roundsHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
    }

    // Walks through the names the state itself reports, so a newly added label is covered without
    // a change here, provided it passes the prefix filter below.
    void beforeAnyRunEveryLabelShowsZero()
    {
        CalculationState s;
        for (const QString &name : s.labelNames()) {
            const CalculationState::Label l = s.label(name);
            if (name.startsWith(QLatin1String("LC")) || name.startsWith(QLatin1String("Lc")))
                continue; // caption labels show their caption
            QCOMPARE(l.text, QStringLiteral("0"));
            // A hidden label still has to carry the text 0, which is why the text is compared
            // before the visibility.
            const bool hidden = name == QLatin1String("LFinalAdjustedSize") || name == QLatin1String("LComplexityAdjustedSize");
            // The name goes into the failure message, since the line number alone would not tell
            // which label of the loop failed.
            QVERIFY2(l.visible == !hidden, qPrintable(name));
        }
        // The loop would also pass on an empty list, so two known names are asked for explicitly.
        QVERIFY(s.labelNames().contains(QStringLiteral("LAnnualMaintEffort")));
        QVERIFY(s.labelNames().contains(QStringLiteral("LFinalAdjustedEffort")));
        QCOMPARE(s.label(QStringLiteral("LCExponentAdjustedEffort")).text, QStringLiteral("Exponent adjusted Effort: "));
    }

    // Each row gives the text and visibility expected after one setter call. Decimals, grouping
    // and unit depend on the value, the separators on the locale. Visibility depends on the sign:
    // zero is a result and is shown, -1 means not computed and is hidden.
    void formatsAndVisibility_data()
    {
        QTest::addColumn<V>("which");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");

        QTest::newRow("size fixed, no grouping") << V::UnadjustedSize << "en_US" << 1234.5 << "1234.50" << true;
        QTest::newRow("size zero shown") << V::UnadjustedSize << "en_US" << 0.0 << "0.00" << true;
        // The text is still formatted as -1.00 although the label is hidden, so code reading it
        // must look at the visibility as well.
        QTest::newRow("size not computed") << V::UnadjustedSize << "en_US" << -1.0 << "-1.00" << false;
        QTest::newRow("size decimal comma") << V::UnadjustedSize << "de_DE" << 1234.5 << "1234,50" << true;
        QTest::newRow("effort grouped") << V::UnadjustedEffort << "en_US" << 1234.56 << "1,234.6 PMs" << true;
        QTest::newRow("effort grouped de") << V::UnadjustedEffort << "de_DE" << 1234.56 << "1.234,6 PMs" << true;
        QTest::newRow("effort zero") << V::UnadjustedEffort << "en_US" << 0.0 << "0.0 PMs" << true;
        // QLocale::c() leaves out group separators by default, so the effort format has to switch
        // grouping on itself to get 1,234,567.0.
        QTest::newRow("effort C locale grouped") << V::UnadjustedEffort << "C" << 1234567.0 << "1,234,567.0 PMs" << true;
        QTest::newRow("cost no decimals") << V::MinimumCost << "en_US" << 1234567.4 << "1,234,567" << true;
        QTest::newRow("cost de") << V::MinimumCost << "de_DE" << 1234567.4 << "1.234.567" << true;
        QTest::newRow("time") << V::MinimumTime << "de_DE" << 12.34 << "12,3 Months" << true;
        QTest::newRow("staff") << V::OptimalStaff << "en_US" << 3.26 << "3.3 Prs." << true;
        // Same unit and one decimal as the unadjusted effort, but without grouping: 1234.56
        // becomes 1234.6 here and 1,234.6 there.
        QTest::newRow("maintenance ungrouped") << V::AnnualMaintenanceEffort << "en_US" << 1234.56 << "1234.6 PMs" << true;
        // Counts are shown as whole numbers with halves going to even, so 2.5 shows 2 while 3.5
        // shows 4.
        QTest::newRow("count half down") << V::UseCases << "en_US" << 2.5 << "2" << true;
        QTest::newRow("count half up") << V::UseCases << "en_US" << 3.5 << "4" << true;
        QTest::newRow("count not computed") << V::UseCases << "en_US" << -1.0 << "-1" << false;
        QTest::newRow("exponent factor") << V::ExponentFactor << "en_US" << 1.1 << "1.10" << true;
    }
    // Sets one value and checks it in three places: the window label, the report label that must
    // agree with it, and the stored number.
    void formatsAndVisibility()
    {
        QFETCH(V, which);
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        CalculationState s;
        s.setLocale(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
        setByValue(s, which, value);
        const QString name = CalculationState::labelName(which);
        QCOMPARE(s.label(name).text, text);
        QCOMPARE(s.label(name).visible, visible);
        QCOMPARE(s.reportLabel(name).caption, text);
        QCOMPARE(s.reportLabel(name).enabled, visible);
        // Rounding touches only the text. A use case count of 2.5 shows as 2 but must still read
        // back as 2.5.
        QCOMPARE(s.value(which), value);
    }

    // The switch is looked at when a value is set, not when the switch changes. A row therefore
    // keeps its visibility after a toggle until its setter runs again.
    void switchRowsFollowTheSwitchWhenSet()
    {
        CalculationSwitches switches;
        // The state is given the address of the switches, so they are declared first and destroyed
        // last.
        CalculationState s(&switches);
        switches.setOn(CalculationSwitches::Influence, false);
        s.setInfluenceFactor(1.0);
        s.setInfluenceAdjustedEffort(5.0);
        // Both values are valid results, so only the switch can be what hides these rows.
        QVERIFY(!s.label(QStringLiteral("LInfluenceFactor")).visible);
        QVERIFY(!s.label(QStringLiteral("LInfluenceAdjustedEffort")).visible);
        QVERIFY(!s.reportLabel(QStringLiteral("LInfluenceFactor")).enabled);
        // The other rows do not depend on this switch.
        s.setResourceFactor(1.25);
        QVERIFY(s.label(QStringLiteral("LResourceFactor")).visible);

        // Switching on shows nothing new until the value is set again.
        switches.setOn(CalculationSwitches::Influence, true);
        QVERIFY(!s.label(QStringLiteral("LInfluenceFactor")).visible);
        s.setInfluenceFactor(1.0);
        QVERIFY(s.label(QStringLiteral("LInfluenceFactor")).visible);
        QCOMPARE(s.label(QStringLiteral("LInfluenceFactor")).text, QStringLiteral("1.00"));

        // On, but not computed: hidden.
        s.setInfluenceFactor(-1.0);
        // A row needs both conditions, the switch on and a value other than -1.
        QVERIFY(!s.label(QStringLiteral("LInfluenceFactor")).visible);
    }

    // One call fills two rows. The final effort is the minimum effort plus the overhead share:
    // 10.0 with 0.2 gives 10.0 * (1 + 0.2) = 12.0, while the minimum row keeps 10.0.
    void minimumEffortShowsTheFinalEffortWithOverhead()
    {
        CalculationState s;
        s.setLocale(QLocale::c());
        s.setMinimumEffort(10.0, 0.2);
        QCOMPARE(s.label(QStringLiteral("LMinimumEffort")).text, QStringLiteral("10.0 PMs"));
        QCOMPARE(s.label(QStringLiteral("LFinalAdjustedEffort")).text, QStringLiteral("12.0 PMs"));
        QVERIFY(s.label(QStringLiteral("LFinalAdjustedEffort")).visible);
        QCOMPARE(s.reportLabel(QStringLiteral("LFinalAdjustedEffort")).caption, QStringLiteral("12.0 PMs"));
        QCOMPARE(s.finalEffort(), 12.0);
        // An effort that was not computed must hide the final effort too, and the overhead must
        // not turn the -1 into something that looks like a result.
        s.setMinimumEffort(-1.0, 0.2);
        QVERIFY(!s.label(QStringLiteral("LFinalAdjustedEffort")).visible);
        QVERIFY(!s.label(QStringLiteral("LMinimumEffort")).visible);
    }

    // Window and report differ here. The report has one line for both efforts, and the setter
    // called last decides what it shows, so the order of the two setter calls matters.
    void reportMirrorsTheCocomo2EffortOnItsUnadjustedLine()
    {
        CalculationState s;
        s.setLocale(QLocale::c());
        s.setUnadjustedEffort(3.0);
        s.setCocomo2UnadjustedEffort(11.5);
        QCOMPARE(s.label(QStringLiteral("LCocomo_II_UnadjustedEffort")).text, QStringLiteral("11.5 PMs"));
        QVERIFY(s.label(QStringLiteral("LcCocomo_II_UnadjustedEffort")).visible);
        // The window keeps its own unadjusted line, the report shows the COCOMO-II one.
        QCOMPARE(s.label(QStringLiteral("LUnadjustedEffort")).text, QStringLiteral("3.0 PMs"));
        QCOMPARE(s.reportLabel(QStringLiteral("LUnadjustedEffort")).caption, QStringLiteral("11.5 PMs"));
        QVERIFY(s.reportLabel(QStringLiteral("LCUnadjustedEffort")).enabled);
        // The report never enables its own COCOMO-II rows in this sequence, otherwise the same
        // effort would appear twice.
        QVERIFY(!s.reportLabel(QStringLiteral("LCocomo_II_UnadjustedEffort")).enabled);
        QVERIFY(!s.reportLabel(QStringLiteral("LcCocomo_II_UnadjustedEffort")).enabled);

        // The report line follows the last call even when that call says not computed: it is
        // disabled although an unadjusted effort of 3.0 had been set before.
        s.setCocomo2UnadjustedEffort(-1.0);
        QVERIFY(!s.label(QStringLiteral("LcCocomo_II_UnadjustedEffort")).visible);
        QVERIFY(!s.reportLabel(QStringLiteral("LUnadjustedEffort")).enabled);
        QVERIFY(!s.reportLabel(QStringLiteral("LCUnadjustedEffort")).enabled);
        // Setting the plain effort again takes the shared report line back, with its caption.
        s.setUnadjustedEffort(4.0);
        QVERIFY(s.reportLabel(QStringLiteral("LCUnadjustedEffort")).enabled);
        QCOMPARE(s.reportLabel(QStringLiteral("LUnadjustedEffort")).caption, QStringLiteral("4.0 PMs"));
    }

    // A caption is hidden together with its value, in the window and in the report, so no caption
    // is left standing without a number.
    void captionLabelsFollowTheirValues()
    {
        CalculationState s;
        s.setExponentFactor(-1.0);
        s.setExponentAdjustedEffort(2.0);
        QVERIFY(!s.label(QStringLiteral("LCExponentFactor")).visible);
        QVERIFY(!s.reportLabel(QStringLiteral("LCExponentFactor")).enabled);
        QVERIFY(s.label(QStringLiteral("LCExponentAdjustedEffort")).visible);
        QVERIFY(s.reportLabel(QStringLiteral("LCExponentAdjustedEffort")).enabled);

        // Setting the factor shows the factor only. The adjusted size beside it stays hidden in
        // the window and disabled in the report.
        s.setComplexityFactor(1.0);
        QVERIFY(s.label(QStringLiteral("LComplexityFactor")).visible);
        QVERIFY(!s.label(QStringLiteral("LComplexityAdjustedSize")).visible);
        QVERIFY(!s.reportLabel(QStringLiteral("LComplexityAdjustedSize")).enabled);
    }

    // Lists the writer calls that one setter must cause, as field=value. The writer takes an int,
    // so the value arrives rounded with halves to even: 102.5 is written as 102 and 103.5 as 104.
    void sizeMetricsWriteForwardMetrics_data()
    {
        QTest::addColumn<V>("which");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("function points half down") << V::FunctionPoints << 102.5 << QStringList{u"FWD_Nr_Funct_Points=102"_s};
        QTest::newRow("function points half up") << V::FunctionPoints << 103.5 << QStringList{u"FWD_Nr_Funct_Points=104"_s};
        // One call writes two fields, the statements first. The error points are derived from the
        // size and are not its rounded value: 1.25 gives 1 statement but 9 error points.
        QTest::newRow("kdsi writes errors too") << V::Kdsi << 1.25
                                                << QStringList{u"FWD_Nr_Stmts=1"_s, u"FWD_Nr_Error_Points=9"_s};
        QTest::newRow("kloc") << V::Kloc << 2.5 << QStringList{u"FWD_Nr_Locs=2"_s};
        QTest::newRow("data points") << V::DataPoints << 7.6 << QStringList{u"FWD_Nr_Data_Points=8"_s};
        QTest::newRow("object points") << V::ObjectPoints << 7.4 << QStringList{u"FWD_Nr_Objt_Points=7"_s};
        QTest::newRow("use case points") << V::UseCasePoints << 35.0 << QStringList{u"FWD_Nr_UseCase_Points=35"_s};
        QTest::newRow("test points") << V::TestPoints << 3.6 << QStringList{u"FWD_Nr_Test_Points=4"_s};
        // The empty list demands that the writer is not called at all for this value.
        QTest::newRow("not a size metric") << V::UnadjustedSize << 10.0 << QStringList{};
    }
    void sizeMetricsWriteForwardMetrics()
    {
        QFETCH(V, which);
        QFETCH(double, value);
        QFETCH(QStringList, written);
        CalculationState s;
        QStringList calls;
        // Joining field and number into one string lets a single list comparison check the names,
        // the rounded values, the order and the number of calls.
        s.setForwardMetricWriter([&](const QString &field, int v) { calls << QStringLiteral("%1=%2").arg(field).arg(v); });
        setByValue(s, which, value);
        QCOMPARE(calls, written);
    }

    // Infinity and NaN are replaced by -1 on the way in, so they behave like any other value that
    // was not computed and never reach a label as text.
    void nonFiniteValuesAreNotComputed()
    {
        CalculationState s;
        QStringList calls;
        s.setForwardMetricWriter([&](const QString &field, int v) { calls << QStringLiteral("%1=%2").arg(field).arg(v); });
        s.setQualityFactor(std::numeric_limits<double>::infinity());
        QCOMPARE(s.value(V::QualityFactor), -1.0);
        QVERIFY(!s.label(QStringLiteral("LQualityFactor")).visible);
        s.setFunctionPoints(std::nan(""));
        QCOMPARE(s.value(V::FunctionPoints), -1.0);
        // The size setter still calls the writer and passes on the -1. The quality factor set
        // before it must have written nothing, hence the single entry.
        QCOMPARE(calls, QStringList{u"FWD_Nr_Funct_Points=-1"_s});
    }

    // One setter call sends each of the three signals exactly once. The spies have to exist before
    // the call, as they record only what is emitted after they connect.
    void settersNotifyObservers()
    {
        CalculationState s;
        QSignalSpy values(&s, &CalculationState::valueChanged);
        QSignalSpy labels(&s, &CalculationState::labelChanged);
        QSignalSpy report(&s, &CalculationState::reportLabelChanged);
        s.setRiskFactor(2.0);
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.at(0).at(0).value<V>(), V::RiskFactor);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.at(0).at(0).toString(), QStringLiteral("LRiskFactor"));
        QCOMPARE(report.size(), 1);
    }

    // Compares the whole key list, so a missing, additional or moved entry fails. A value added to
    // the state needs its key here at the same position.
    void entriesUseTheMachineKeys()
    {
        const QStringList keys{u"project_index"_s, u"method"_s, u"size_unit"_s, u"use_cases"_s, u"objects"_s, u"interfaces"_s,
                               u"components"_s, u"test_cases"_s, u"unadjusted_size"_s, u"kdsi"_s, u"kloc"_s, u"function_points"_s,
                               u"data_points"_s, u"object_points"_s, u"use_case_points"_s, u"test_points"_s,
                               u"error_adjusted_size"_s, u"complexity_factor"_s, u"quality_factor"_s, u"quality_adjusted_size"_s,
                               u"final_adjusted_size"_s, u"unadjusted_effort"_s, u"influence_factor"_s,
                               u"influence_adjusted_effort"_s, u"resource_factor"_s, u"resource_adjusted_effort"_s,
                               u"risk_factor"_s, u"risk_adjusted_effort"_s, u"cocomo2_unadjusted_effort"_s, u"exponent_factor"_s,
                               u"exponent_adjusted_effort"_s, u"minimum_effort"_s, u"final_effort"_s, u"minimum_time"_s,
                               u"minimum_cost"_s, u"optimal_staff"_s, u"annual_maintenance_effort"_s};
        CalculationState s;
        s.setLocale(QLocale::c());
        s.setProjectIndex(12);
        s.setMethod(QStringLiteral("FCPT"));
        s.setSizeUnit(QStringLiteral("FCPT"));
        s.setKdsi(1.25);
        s.setMinimumEffort(10.0, 0.5);
        // A value that was not computed keeps its entry and is only marked as not visible, so the
        // list has the same length after every run.
        s.setUnadjustedEffort(-1.0);
        const QList<CalculationState::Entry> entries = s.entries();
        QStringList got;
        for (const CalculationState::Entry &e : entries)
            got << e.key;
        QCOMPARE(got, keys);

        // An unknown key gives a default entry instead of a failure. The key comparison above
        // therefore has to come first.
        auto entry = [&](const QString &key) {
            for (const CalculationState::Entry &e : entries)
                if (e.key == key)
                    return e;
            return CalculationState::Entry{};
        };
        QCOMPARE(entry(u"project_index"_s).value.toInt(), 12);
        QCOMPARE(entry(u"method"_s).text, QStringLiteral("FCPT"));
        QCOMPARE(entry(u"kdsi"_s).text, QStringLiteral("1.25"));
        QVERIFY(entry(u"kdsi"_s).visible);
        // This value has no label of its own, yet its entry has text and counts as visible.
        QVERIFY(entry(u"kdsi"_s).labelName.isEmpty());
        // The overhead is included: 10.0 * (1 + 0.5) = 15.0.
        QCOMPARE(entry(u"final_effort"_s).text, QStringLiteral("15.0 PMs"));
        QCOMPARE(entry(u"final_effort"_s).caption, QStringLiteral("Final Effort:"));
        QCOMPARE(entry(u"unadjusted_effort"_s).caption, QStringLiteral("Undjusted Effort:"));
        QCOMPARE(entry(u"unadjusted_effort"_s).labelName, QStringLiteral("LUnadjustedEffort"));
        QVERIFY(!entry(u"unadjusted_effort"_s).visible);
        QCOMPARE(entry(u"use_cases"_s).caption, QStringLiteral("UseCases"));
        QCOMPARE(entry(u"influence_factor"_s).caption, QStringLiteral("Influence Factor"));
        // The filter ends with an open "and", so whoever uses it must append a further condition
        // to get valid SQL.
        QCOMPARE(s.projectFilter(), QStringLiteral("where Project_index = 12 and "));
    }
};

// Lets a main function elsewhere run this class, which is local to this source file. The result is
// 0 when all tests pass and otherwise reflects the failures, so it can feed the exit code.
int runCalculationStateTests(int argc, char **argv)
{
    TestCalculationState t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_state.moc"
