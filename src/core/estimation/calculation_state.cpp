/*
 * Keeps the values of an estimation run and turns each into the text and visibility of its labels
 * in the results window and the report. A descriptor table, indexed by the Value enum, supplies
 * names, captions, formats and switches, and set() is the common path: it cleans and stores the
 * number, updates both label maps, signals the change and passes certain sizes on as forward
 * metrics. A negative number means that there is no value, which hides the label. Visibility is
 * worked out when a value is set, so the switches should have their intended position by then.
 */
#include "calculation_state.h"

#include "estimation/number_format.h"
#include "estimation/rounding.h"

#include <cmath>

namespace quorimet {

namespace {

enum class Format {
    Count,     // "%d" of the value rounded
    Fixed2,    // "%0.2f"
    Effort,    // "%0.1n PMs"
    Months,    // "%0.1f Months"
    Cost,      // "%0.0n"
    Staff,     // "%0.1f Prs."
    FixedPMs,  // "%0.1f PMs"
};

// Marks a value that no switch governs; it has to stay outside the range of
// CalculationSwitches::Switch.
constexpr int NoSwitch = -1;

// One row of the value table. The strings must be empty rather than null when a value has no
// label, because the code tests them by reading their first character.
struct Descriptor
{
    CalculationState::Value value;
    const char *key;
    const char *caption;
    const char *label;        // value label of the results window; empty when not shown there
    const char *captionLabel; // caption label that follows the value label's visibility
    // Also decides the unit appended to the text, so choosing another format changes the wording
    // and not just the decimals.
    Format format;
    int switchIndex;          // the switch that must be on for the label to show
};

using V = CalculationState::Value;

// The window's captions as they stand, "Undjusted Effort:" and the trailing
// blank of "Exponent adjusted Effort: " included.
const Descriptor Descriptors[CalculationState::ValueCount] = {
    {V::UseCases, "use_cases", "UseCases", "LUseCases", "", Format::Count, NoSwitch},
    {V::Objects, "objects", "Objects:", "LObjects", "", Format::Count, NoSwitch},
    {V::Interfaces, "interfaces", "Interfaces:", "LInterfaces", "", Format::Count, NoSwitch},
    {V::Components, "components", "Components:", "LComponents", "", Format::Count, NoSwitch},
    {V::TestCases, "test_cases", "Test Cases:", "LTestCases", "", Format::Count, NoSwitch},
    {V::UnadjustedSize, "unadjusted_size", "Unadjusted Size:", "LUnadjustedSize", "", Format::Fixed2, NoSwitch},
    {V::Kdsi, "kdsi", "KDSI:", "", "", Format::Fixed2, NoSwitch},
    {V::Kloc, "kloc", "KLOC:", "", "", Format::Fixed2, NoSwitch},
    {V::FunctionPoints, "function_points", "Function Points:", "", "", Format::Fixed2, NoSwitch},
    {V::DataPoints, "data_points", "Data Points:", "", "", Format::Fixed2, NoSwitch},
    {V::ObjectPoints, "object_points", "Object Points:", "", "", Format::Fixed2, NoSwitch},
    {V::UseCasePoints, "use_case_points", "Use Case Points:", "", "", Format::Fixed2, NoSwitch},
    {V::TestPoints, "test_points", "Test Points:", "", "", Format::Fixed2, NoSwitch},
    {V::ErrorAdjustedSize, "error_adjusted_size", "Error adjusted Size:", "", "", Format::Fixed2, NoSwitch},
    {V::ComplexityFactor, "complexity_factor", "Complexity Factor:", "LComplexityFactor", "", Format::Fixed2, NoSwitch},
    {V::QualityFactor, "quality_factor", "Quality Factor:", "LQualityFactor", "", Format::Fixed2, NoSwitch},
    {V::QualityAdjustedSize, "quality_adjusted_size", "Quality adjusted Size:", "LQualityAdjustedSize", "",
     Format::Fixed2, NoSwitch},
    {V::FinalAdjustedSize, "final_adjusted_size", "Final adjusted Size:", "LFinalAdjustedSize", "", Format::Fixed2,
     NoSwitch},
    {V::UnadjustedEffort, "unadjusted_effort", "Undjusted Effort:", "LUnadjustedEffort", "", Format::Effort, NoSwitch},
    {V::InfluenceFactor, "influence_factor", "Influence Factor", "LInfluenceFactor", "", Format::Fixed2,
     CalculationSwitches::Influence},
    {V::InfluenceAdjustedEffort, "influence_adjusted_effort", "Influence adjusted Effort:", "LInfluenceAdjustedEffort",
     "", Format::Effort, CalculationSwitches::Influence},
    {V::ResourceFactor, "resource_factor", "Resource Factor", "LResourceFactor", "", Format::Fixed2,
     CalculationSwitches::Resource},
    {V::ResourceAdjustedEffort, "resource_adjusted_effort", "Resource adjusted Effort:", "LResourceAdjustedEffort", "",
     Format::Effort, CalculationSwitches::Resource},
    {V::RiskFactor, "risk_factor", "Risk Factor", "LRiskFactor", "", Format::Fixed2, CalculationSwitches::Risk},
    {V::RiskAdjustedEffort, "risk_adjusted_effort", "Risk adjusted Effort:", "LRiskAdjustedEffort", "", Format::Effort,
     CalculationSwitches::Risk},
    {V::Cocomo2UnadjustedEffort, "cocomo2_unadjusted_effort", "COCOMO-II Unadjusted Effort:",
     "LCocomo_II_UnadjustedEffort", "LcCocomo_II_UnadjustedEffort", Format::Effort, NoSwitch},
    {V::ExponentFactor, "exponent_factor", "Exponent Factor:", "LExponentFactor", "LCExponentFactor", Format::Fixed2,
     NoSwitch},
    {V::ExponentAdjustedEffort, "exponent_adjusted_effort", "Exponent adjusted Effort: ", "LExponentAdjustedEffort",
     "LCExponentAdjustedEffort", Format::Effort, NoSwitch},
    {V::MinimumEffort, "minimum_effort", "Minimum Effort:", "LMinimumEffort", "", Format::Effort, NoSwitch},
    {V::MinimumTime, "minimum_time", "Minimum Time:", "LMinimumTime", "", Format::Months, NoSwitch},
    {V::MinimumCost, "minimum_cost", "Minimum Cost:", "LMinimumCost", "", Format::Cost, NoSwitch},
    {V::OptimalStaff, "optimal_staff", "Optimal Staff:", "LOptimalStaff", "", Format::Staff, NoSwitch},
    {V::AnnualMaintenanceEffort, "annual_maintenance_effort", "Annual Maint. Effort:", "LAnnualMaintEffort", "",
     Format::FixedPMs, NoSwitch},
};

// Indexes the table by the enum's number without comparing the row's own value field. The rows
// must therefore follow the order of the enum with no gap; a misplaced row would give a value
// another one's caption and format.
const Descriptor &descriptor(CalculationState::Value which)
{
    return Descriptors[int(which)];
}

// The final effort is no Value of its own, so its label is filled by setMinimumEffort instead of
// through a table row.
const QString FinalEffortLabel = QStringLiteral("LFinalAdjustedEffort");
const QString ComplexityAdjustedSizeLabel = QStringLiteral("LComplexityAdjustedSize");
const QString UnadjustedEffortLabel = QStringLiteral("LUnadjustedEffort");
// Exists only in the report map here. The table row of the unadjusted effort names no caption
// label, so set() switches this one explicitly.
const QString UnadjustedEffortCaptionLabel = QStringLiteral("LCUnadjustedEffort");

} // namespace

// Fills the maps directly, so building the state emits no signals. The switches are not owned and
// may be null, in which case no label is held back by a switch.
CalculationState::CalculationState(const CalculationSwitches *switches, QObject *parent)
    : QObject(parent), m_switches(switches)
{
    // Before the first run every value label shows "0"; the final adjusted size
    // waits for a run and the complexity-adjusted size is never shown.
    for (const Descriptor &d : Descriptors) {
        // Rows with an empty label, such as KDSI or the single point metrics, get no entry in
        // either map and are visible only through entries().
        if (*d.label) {
            m_labels.insert(QLatin1String(d.label), Label{QStringLiteral("0"), true});
            m_report.insert(QLatin1String(d.label), ReportLabel{QStringLiteral("0"), true});
        }
        // Only the three COCOMO-II rows name a caption label. This loop adds them to the window
        // map; the report's counterparts follow below, because one of them starts disabled.
        if (*d.captionLabel)
            m_labels.insert(QLatin1String(d.captionLabel), Label{QLatin1String(d.caption), true});
    }
    // Becomes visible with the first non-negative final adjusted size that set() receives.
    m_labels[QStringLiteral("LFinalAdjustedSize")].visible = false;
    m_report[QStringLiteral("LFinalAdjustedSize")].enabled = false;
    m_labels.insert(ComplexityAdjustedSizeLabel, Label{QStringLiteral("0"), false});
    m_report.insert(ComplexityAdjustedSizeLabel, ReportLabel{QStringLiteral("0"), false});
    m_labels.insert(FinalEffortLabel, Label{QStringLiteral("0"), true});
    m_report.insert(FinalEffortLabel, ReportLabel{QStringLiteral("0"), true});
    m_report.insert(UnadjustedEffortCaptionLabel, ReportLabel{QStringLiteral("Undjusted Effort:"), true});
    m_report.insert(QStringLiteral("LCExponentFactor"), ReportLabel{QStringLiteral("Exponent Factor:"), true});
    m_report.insert(QStringLiteral("LCExponentAdjustedEffort"),
                    ReportLabel{QStringLiteral("Exponent adjusted Effort: "), true});
    // The report shows the COCOMO-II effort on its unadjusted-effort line; its
    // own COCOMO-II lines stay off.
    m_report[QStringLiteral("LCocomo_II_UnadjustedEffort")].enabled = false;
    // set() leaves this pair alone, because its COCOMO-II branch writes to the unadjusted-effort
    // line instead.
    m_report.insert(QStringLiteral("LcCocomo_II_UnadjustedEffort"),
                    ReportLabel{QStringLiteral("COCOMO-II Unadjusted Effort:"), false});
}

// The filter ends in "and", so a statement has to add a condition after it: index 7 gives "where
// Project_index = 7 and ". Since the index is an integer, no quoting is needed.
void CalculationState::setProjectIndex(int projectIndex)
{
    m_projectIndex = projectIndex;
    m_projectFilter = QStringLiteral("where Project_index = %1 and ").arg(projectIndex);
    Q_EMIT identityChanged();
}

// Shares identityChanged with the project index and the size unit. The signal is sent even when
// the text is the same, so listeners must cope with repeats.
void CalculationState::setMethod(const QString &method)
{
    m_method = method;
    Q_EMIT identityChanged();
}

void CalculationState::setSizeUnit(const QString &unit)
{
    m_sizeUnit = unit;
    Q_EMIT identityChanged();
}

// Builds the text for any number, including negative ones; hiding those is left to shown(). A
// count of 2.5 becomes "2" because halves go to the even neighbour, and a time of 11.51 becomes
// "11.5 Months" in a locale with a decimal point.
QString CalculationState::formatted(Value which, double value) const
{
    switch (descriptor(which).format) {
    case Format::Count:
        return QString::number(roundHalfEven(value));
    case Format::Fixed2:
        return formatFixed(m_locale, value, 2);
    case Format::Effort:
        return formatGrouped(m_locale, value, 1) + QStringLiteral(" PMs");
    case Format::Months:
        return formatFixed(m_locale, value, 1) + QStringLiteral(" Months");
    case Format::Cost:
        return formatGrouped(m_locale, value, 0);
    case Format::Staff:
        return formatFixed(m_locale, value, 1) + QStringLiteral(" Prs.");
    case Format::FixedPMs:
        // Leaves the switch for the return below. With no default branch, the compiler can warn
        // when a new format is not handled.
        break;
    }
    return formatFixed(m_locale, value, 1) + QStringLiteral(" PMs");
}

// Zero is a real result and stays visible; only negative numbers count as absent. A governed value
// must also have its switch on, so a risk factor of 1.2 is hidden while the risk switch is off.
bool CalculationState::shown(Value which, double value) const
{
    if (value < 0)
        return false;
    const int sw = descriptor(which).switchIndex;
    return sw == NoSwitch || !m_switches || m_switches->isOn(CalculationSwitches::Switch(sw));
}

// Signals only a real change, which spares the window needless updates when a run repeats the same
// results. A name not yet in the map gets an entry.
void CalculationState::setLabel(const QString &name, const QString &text, bool visible)
{
    Label &label = m_labels[name];
    if (label.text == text && label.visible == visible)
        return;
    label.text = text;
    label.visible = visible;
    // Sent after both fields are written, so a listener sees text and visibility that belong
    // together. The reference into the map must not be used after this point, since a listener
    // could cause the map to change.
    Q_EMIT labelChanged(name);
}

// The report's counterpart of setLabel, with its own map and signal, because the report can differ
// from the window in what it shows.
void CalculationState::setReportLabel(const QString &name, const QString &caption, bool enabled)
{
    ReportLabel &label = m_report[name];
    if (label.caption == caption && label.enabled == enabled)
        return;
    label.caption = caption;
    label.enabled = enabled;
    Q_EMIT reportLabelChanged(name);
}

// Changes the flag and keeps the caption, as needed for caption labels, whose text is fixed when
// the state is built.
void CalculationState::setReportEnabled(const QString &name, bool enabled)
{
    ReportLabel &label = m_report[name];
    if (label.enabled == enabled)
        return;
    label.enabled = enabled;
    Q_EMIT reportLabelChanged(name);
}

// The number is stored before any signal goes out, so a listener that reads it back gets the new
// one. The forward metrics come last, after labels and listeners are up to date.
void CalculationState::set(Value which, double value)
{
    // Infinity and NaN become the "no value" mark. NaN would otherwise pass the negative test in
    // shown(), since every comparison with it is false, and appear as a result.
    if (!std::isfinite(value))
        value = -1.0;
    m_values[int(which)] = value;

    const Descriptor &d = descriptor(which);
    if (*d.label) {
        const QString name = QLatin1String(d.label);
        const bool visible = shown(which, value);
        // The text is renewed even for a hidden label, and the stored number does not depend on
        // visibility.
        const QString text = formatted(which, value);
        setLabel(name, text, visible);
        if (*d.captionLabel)
            setLabel(QLatin1String(d.captionLabel), QLatin1String(d.caption), visible);

        // Passes the existing text back, so that only the visibility can change and the label
        // stays hidden whatever the complexity factor is.
        if (which == Value::ComplexityFactor)
            setLabel(ComplexityAdjustedSizeLabel, m_labels.value(ComplexityAdjustedSizeLabel).text, false);

        // The report mirrors the window label of the same name, except that the
        // COCOMO-II effort goes onto the report's unadjusted-effort line.
        if (which == Value::Cocomo2UnadjustedEffort) {
            // The unadjusted effort writes to this same line, so the later call wins. Resetting
            // the COCOMO-II effort to -1 therefore turns the line off until an unadjusted effort
            // is set, which is why a reset has to come before the effort step.
            setReportLabel(UnadjustedEffortLabel, text, visible);
            setReportEnabled(UnadjustedEffortCaptionLabel, visible);
        } else {
            setReportLabel(name, text, visible);
            if (*d.captionLabel)
                setReportEnabled(QLatin1String(d.captionLabel), visible);
            if (which == Value::UnadjustedEffort)
                setReportEnabled(UnadjustedEffortCaptionLabel, visible);
            if (which == Value::ComplexityFactor)
                setReportEnabled(ComplexityAdjustedSizeLabel, false);
        }
    }
    // Sent on each call, even for an unchanged number, unlike the label signals.
    Q_EMIT valueChanged(which);
    writeForwardMetrics(which, value);
}

void CalculationState::setMinimumEffort(double value, double overheadRate)
{
    if (!std::isfinite(value))
        value = -1.0;
    double finalEffort = value * (1.0 + overheadRate);
    // Checked separately, because a finite effort can still overflow in the multiplication or meet
    // a rate that is not finite.
    if (!std::isfinite(finalEffort))
        finalEffort = -1.0;
    // Stored ahead of set(), whose valueChanged may lead a listener to read the final effort. The
    // label texts for it follow only after that signal.
    m_finalEffort = finalEffort;
    set(Value::MinimumEffort, value);
    const QString text = formatGrouped(m_locale, finalEffort, 1) + QStringLiteral(" PMs");
    // Follows the minimum effort, so the two lines appear and disappear together.
    const bool visible = value >= 0;
    setLabel(FinalEffortLabel, text, visible);
    setReportLabel(FinalEffortLabel, text, visible);
}

void CalculationState::writeForwardMetrics(Value which, double value)
{
    if (!m_forwardWriter)
        return;
    // A size beyond the 32-bit column is not written cut to its largest value:
    // the stored metric stays, and a run refuses such a size of its method.
    const auto write = [this](const QString &field, double size) {
        // The bound is tested before rounding: 2147483646.7 passes and rounds to 2147483647, which
        // still fits.
        if (std::abs(size) < double(std::numeric_limits<int>::max()))
            m_forwardWriter(field, roundHalfEvenToInt(size));
    };
    switch (which) {
    case Value::Kdsi:
        write(QStringLiteral("FWD_Nr_Stmts"), value);
        // Error points are written as seven times the KDSI value, so 10 gives 70. This product is
        // tested on its own: at 400 million the statements are written, but the 2.8 billion error
        // points are not.
        write(QStringLiteral("FWD_Nr_Error_Points"), 7.0 * value);
        break;
    case Value::Kloc:
        write(QStringLiteral("FWD_Nr_Locs"), value);
        break;
    case Value::DataPoints:
        write(QStringLiteral("FWD_Nr_Data_Points"), value);
        break;
    case Value::ObjectPoints:
        write(QStringLiteral("FWD_Nr_Objt_Points"), value);
        break;
    case Value::FunctionPoints:
        write(QStringLiteral("FWD_Nr_Funct_Points"), value);
        break;
    case Value::UseCasePoints:
        write(QStringLiteral("FWD_Nr_UseCase_Points"), value);
        break;
    case Value::TestPoints:
        write(QStringLiteral("FWD_Nr_Test_Points"), value);
        break;
    // The remaining values have no forward metric and are kept only in the state.
    default:
        break;
    }
}

// Sorted, so that callers get a stable order independent of how the map arranges its keys.
QStringList CalculationState::labelNames() const
{
    QStringList names = m_labels.keys();
    names.sort();
    return names;
}

// The effect lasts only until the value concerned is set again, since set() works out the flag
// anew; call it after a run, not before.
void CalculationState::disableReportLabels(const QStringList &names)
{
    for (const QString &name : names)
        setReportEnabled(name, false);
}

QStringList CalculationState::reportLabelNames() const
{
    QStringList names = m_report.keys();
    names.sort();
    return names;
}

QString CalculationState::key(Value which)
{
    return QLatin1String(descriptor(which).key);
}

QString CalculationState::caption(Value which)
{
    return QLatin1String(descriptor(which).caption);
}

// Empty for values that the results window does not show, so callers have to allow for that.
QString CalculationState::labelName(Value which)
{
    return QLatin1String(descriptor(which).label);
}

// Lists the three identity fields first and then the values in table order. Each entry carries the
// raw number beside its display text, so a caller can use either.
QList<CalculationState::Entry> CalculationState::entries() const
{
    QList<Entry> list;
    // A negative index means that no project has been chosen, and the entry is marked as not
    // visible.
    list.append({QStringLiteral("project_index"), QStringLiteral("Project index:"), QString(), m_projectIndex,
                 QString::number(m_projectIndex), m_projectIndex >= 0});
    list.append({QStringLiteral("method"), QStringLiteral("Method:"), QString(), m_method, m_method, !m_method.isEmpty()});
    list.append({QStringLiteral("size_unit"), QStringLiteral("Size unit:"), QString(), m_sizeUnit, m_sizeUnit,
                 !m_sizeUnit.isEmpty()});
    for (const Descriptor &d : Descriptors) {
        const double v = m_values[int(d.value)];
        Entry e{QLatin1String(d.key), QLatin1String(d.caption), QLatin1String(d.label), v, QString(), false};
        // A labelled value repeats what its window label shows, including the initial "0" and the
        // effect of a switch. The others have no stored text, so theirs is formatted here and only
        // the sign decides their visibility.
        if (*d.label) {
            const Label l = m_labels.value(e.labelName);
            e.text = l.text;
            e.visible = l.visible;
        } else {
            e.text = formatted(d.value, v);
            e.visible = v >= 0;
        }
        list.append(e);
        // The final effort has no table row, so it is slipped in directly behind the minimum
        // effort from which it is derived.
        if (d.value == Value::MinimumEffort) {
            const Label l = m_labels.value(FinalEffortLabel);
            list.append({QStringLiteral("final_effort"), QStringLiteral("Final Effort:"), FinalEffortLabel,
                         m_finalEffort, l.text, l.visible});
        }
    }
    return list;
}

} // namespace quorimet
