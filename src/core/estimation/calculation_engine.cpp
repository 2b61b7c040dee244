/*
 * Runs an estimation from the measured size to effort, time, cost, staff and maintenance effort.
 * Calculate drives the sequence and keeps its intermediate results in m_state, so later steps read
 * back what earlier ones stored and the order of the calls is part of the contract. The project
 * record is read once into the Run that RunScope provides, and the private steps reach it through
 * m_run. The effort step branches three ways: the COCOMO 81 equation, the COCOMO-II formula, or
 * interpolation in the productivity experience. A failed step leaves by exception, and the values
 * stored before it remain.
 */
#include "calculation_engine.h"

#include "database/database.h"
#include "estimation/engine_run.h"
#include "estimation/estimation_codes.h"
#include "estimation/number_format.h"
#include "estimation/productivity_interpolation.h"
#include "estimation/rounding.h"
#include "base/abort.h"
#include "base/errors.h"
#include "base/state_list.h"
#include "base/status_bar.h"

#include <cmath>
#include <limits>

namespace quorimet {

namespace {

const QString EffortInterpolationFailed =
    QStringLiteral("Interpolation of effort failed due to lack of  data in Productivity Table! - size unit = ");
const QString CostInterpolationFailed =
    QStringLiteral("Interpolation of minimum costs failed due to lack of  data in Productivity Table! - size unit = ");

// Takes the status bar directly instead of going through m_run, so that Calculate can refuse a run
// before its RunScope exists.
[[noreturn]] void stopWith(TMyStatusBarBase &statusBar, const QString &text)
{
    statusBar.StopWithError(text);
    throw Abort(); // a status bar that let the operation continue must not let the run go on
}

// The multiplier k of the COCOMO-II effort by product type.
bool cocomo2Multiplier(const QString &productType, double &k)
{
    // The factor is linear, so it scales the effort directly: with an interpolated effort of 100
    // and an exponent of 1.0, PC gives 50 and REAL gives 400.
    static const QHash<QString, double> table{{QStringLiteral("PC"), 0.5},   {QStringLiteral("INTG"), 1.0},
                                              {QStringLiteral("DIST"), 2.0}, {QStringLiteral("WEB"), 2.0},
                                              {QStringLiteral("REAL"), 4.0}};
    const auto it = table.constFind(productType);
    // An unknown type leaves k untouched; the caller must check the result before using it.
    if (it == table.constEnd())
        return false;
    k = *it;
    return true;
}

Rows readProjectRecord(Database &db, int projectIndex)
{
    return db.query(QStringLiteral("select * from ProductProjects.db where Project_Index = :Project_Index"),
                    {{QStringLiteral("Project_Index"), projectIndex}});
}

} // namespace

// The lookup is exact and case-sensitive, and c keeps its former value when the type is unknown.
// The accepted codes are the same five as in the two COCOMO tables, so a new product type has to
// be added to all three.
bool CalculationEngine::timeCoefficient(const QString &productType, double &c)
{
    static const QHash<QString, double> table{{QStringLiteral("PC"), 2.0},   {QStringLiteral("INTG"), 2.4},
                                              {QStringLiteral("DIST"), 2.8}, {QStringLiteral("WEB"), 3.0},
                                              {QStringLiteral("REAL"), 4.0}};
    const auto it = table.constFind(productType);
    if (it == table.constEnd())
        return false;
    c = *it;
    return true;
}

// The bands meet without overlap: exactly 50 and 100 take 0.38, exactly 200 takes 0.40. The
// exponent steps rather than slides, so the time jumps at a border: with c = 2.4, an effort just
// under 50 gives about 9.4 months and 50 gives about 10.6.
double CalculationEngine::timeExponent(double effort)
{
    if (effort < 50.0)
        return 0.35;
    if (effort <= 100.0)
        return 0.38;
    if (effort <= 200.0)
        return 0.40;
    return 0.43;
}

// For c = 2.0 and an effort of 100 the exponent is 0.38 and the result about 11.5 months. A
// negative effort also yields 1, which keeps a negative base away from pow.
double CalculationEngine::minimumTime(double c, double effort)
{
    return effort > 0.0 ? c * std::pow(effort, timeExponent(effort)) : 1.0;
}

// The state keeps a pointer to the switches, which works because m_switches is declared before
// m_state and therefore is constructed earlier and destroyed later. Keep that order in the class.
CalculationEngine::CalculationEngine() : m_state(&m_switches) {}

CalculationEngine::~CalculationEngine() = default;

bool CalculationEngine::cocomo1Coefficients(const QString &productType, double &a, double &b)
{
    // Organic for stand-alone PC products, semi-detached for integrated,
    // distributed and internet products, embedded for embedded ones.
    if (productType == QLatin1String("PC")) {
        a = 3.2;
        b = 1.05;
    } else if (productType == QLatin1String("INTG") || productType == QLatin1String("DIST")
               || productType == QLatin1String("WEB")) {
        a = 3.0;
        b = 1.12;
    } else if (productType == QLatin1String("REAL")) {
        a = 2.8;
        b = 1.20;
    } else {
        return false;
    }
    return true;
}

// Needs a run in progress, since it dereferences m_run; call it only while a RunScope is alive.
void CalculationEngine::stop(const QString &text)
{
    stopWith(m_run->context.statusBar, text);
}

// Goes straight to the measurement: unlike Calculate it does not ask whether the record is being
// edited, add default factor rows, check the row rules or apply the 32-bit size limit.
void CalculationEngine::MeasureSize(CalculationContext &context, int projectIndex, const QString &method)
{
    RunScope scope(*this, context, projectIndex, method);
    m_state.setProjectIndex(projectIndex);
    m_state.setMethod(method);
    scope.run().record = readProjectRecord(context.db, projectIndex);
    measureSize();
}

void CalculationEngine::Calculate(CalculationContext &context, int projectIndex, const QString &method)
{
    using V = CalculationState::Value;

    // 1-2: nothing at all while the project record is being changed.
    if (context.projectRecordEditing && context.projectRecordEditing())
        stopWith(context.statusBar, QStringLiteral("Cannot calculate while modifying Project/Product data!"));
    // Cleared only once the editing check has passed, so a refused run does not wipe the messages
    // of the one before.
    context.statusBar.ClearMessages();

    // 3-5
    RunScope scope(*this, context, projectIndex, method);
    Run &run = scope.run();
    m_state.setProjectIndex(projectIndex);
    m_state.setMethod(method);
    RefreshSystemQuantities(context.db, projectIndex);
    // Not every method produces these four values. A negative value counts as absent and hides its
    // label, so a COCOMO 81 run after a COCOMO-II run does not go on showing the old exponent
    // factor.
    m_state.setComplexityFactor(-1.0);
    m_state.setExponentFactor(-1.0);
    m_state.setCocomo2UnadjustedEffort(-1.0);
    m_state.setExponentAdjustedEffort(-1.0);
    if (context.giveDefaultFactorRows
        && (method == Method::Cocomo || method == Method::Cocomo2 || Method::interpolated().contains(method)))
        context.giveDefaultFactorRows(projectIndex, method);
    // Read after the default rows are in place; the following steps take their project fields from
    // this copy, not from the table.
    run.record = readProjectRecord(context.db, projectIndex);
    if (context.rowOutsideRules)
        if (const QString refused = context.rowOutsideRules(projectIndex); !refused.isEmpty())
            stop(refused);

    // 6-8: size
    measureSize();
    const double size = m_state.value(V::UnadjustedSize);
    // CalculationState::set stores a size that is not finite as -1, so such a size ends here as
    // well.
    if (!(size > 0.0))
        stop(QStringLiteral("Unadjusted Size = %f , however it should be a positive number, probable lack of analysis data!")
                 .replace(QStringLiteral("%f"), formatFixed(m_state.locale(), size, 2)));
    const double changeRate = run.number(QStringLiteral("Requirement_Change_Rate"));
    // The change rate is a fraction: a rate of 0.2 turns a quality-adjusted size of 100 into 120.
    m_state.setFinalAdjustedSize((changeRate + 1.0) * m_state.value(V::QualityAdjustedSize));
    // The interpolation and the forward metrics key sizes by 32-bit whole numbers.
    const std::pair<V, const char *> sizes[] = {{V::UnadjustedSize, "Unadjusted Size"},
                                                {V::QualityAdjustedSize, "Quality adjusted Size"},
                                                {V::FinalAdjustedSize, "Final adjusted Size"}};
    // Checked in the order in which the sizes derive from each other, so the message names the
    // first one that went over the limit.
    for (const auto &[which, caption] : sizes) {
        const double value = m_state.value(which);
        if (value > double(std::numeric_limits<qint32>::max()))
            stop(QStringLiteral("%1 = %2 %3 is larger than the estimation can carry (at most %4); the counts of the "
                                "project's tables are too large")
                     .arg(QString::fromLatin1(caption), formatFixed(m_state.locale(), value, 2), m_state.sizeUnit())
                     .arg(std::numeric_limits<qint32>::max()));
    }

    // 9: unadjusted effort
    if (method == Method::Cocomo) {
        cocomo1Effort();
    } else if (method == Method::Cocomo2) {
        cocomo2Effort();
    } else {
        // This branch also catches unknown method codes, so a new method needs its own branch
        // above or a place in Method::interpolated().
        if (!Method::interpolated().contains(method))
            stop(QStringLiteral("Invalid method ! - ") + method);
        interpolatedEffort();
    }

    // 10
    influenceAdjustment();
    // The minimum effort is taken from RiskAdjustedEffort, so the risk step comes last and has to
    // leave a value there even when its switch is off.
    resourceAdjustment();
    riskAdjustment();

    // 11: minimum effort
    double effort = m_state.value(V::RiskAdjustedEffort);
    if (!(effort > 0.0))
        context.statusBar.AddError(
            QStringLiteral("Minimum_Effort = %1 is incorrect").arg(formatFixed(m_state.locale(), effort, 2)), true);
    // The run goes on with the magnitude, so -12 is reported and then used as 12. An effort of 0
    // stays 0 and leads to a time of 1 month, a cost of 0 and a staff of 0.
    effort = std::abs(effort);
    // The overhead enters only the final effort kept by the state: 100 person-months at a rate of
    // 0.15 give a final effort of 115, while time, cost and staff below are derived from 100.
    m_state.setMinimumEffort(effort, run.number(QStringLiteral("Overhead_Rate")));

    // 12: minimum time
    double c = 0.0;
    // The COCOMO methods have already refused an unknown product type in their effort step; for
    // the interpolated methods this is the first check of it.
    if (!timeCoefficient(run.code(QStringLiteral("Product_Type")), c))
        stop(QStringLiteral("Incorrect Product Type ") + run.text(QStringLiteral("Product_Type")));
    const double time = minimumTime(c, effort);
    m_state.setMinimumTime(time);

    // 13: minimum cost
    if (context.priceExperienceRows)
        context.priceExperienceRows(projectIndex);
    // COCOMO-II can be measured in different units, so its experience rows are looked up by the
    // unit in use; elsewhere the method code itself serves as the unit.
    const QString costUnit = method == Method::Cocomo2 ? m_state.sizeUnit() : method;
    const ProductivityProfile profile{run.text(QStringLiteral("Project_Type")),
                                      run.text(QStringLiteral("Project_Technology"))};
    const double costPerPersonMonth =
        InterpolateProductivity(context.db, profile, costUnit, roundHalfEven(m_state.value(V::FinalAdjustedSize)),
                                ProductivityColumn::Units, ProductivityColumn::CostPerPersonMonth);
    // A negative result means the table could not supply a value. A cost of 0 is accepted and
    // gives a minimum cost of 0.
    if (costPerPersonMonth < 0.0)
        stop(CostInterpolationFailed + costUnit);
    m_state.setMinimumCost(costPerPersonMonth * effort);

    // 14-15
    m_state.setOptimalStaff(time > 0.0 ? effort / time : 0.0);
    // With a change rate of 0.2, an effort of 100 and a quality factor of 1.0 this gives 24
    // person-months a year; a quality factor of 0.9 raises it to 26.4.
    m_state.setAnnualMaintenanceEffort(changeRate * effort * 1.2 * (2.0 - m_state.value(V::QualityFactor)));

    // 16-17: the run is complete once the project record is posted.
    context.stateList.setValue(StateKey::AlreadyCalculated, QStringLiteral("Y"));
    if (context.postProjectRecord)
        context.postProjectRecord();
}

void CalculationEngine::CalculateForReport(CalculationContext &context, int projectIndex, const QString &method)
{
    // The destructor lifts the suppression even when Calculate leaves by Abort or a database
    // error. It sets the flag to false instead of restoring an earlier value, so these scopes must
    // not be nested.
    struct Suppress
    {
        Cocomo2SizeUnit &unit;
        explicit Suppress(Cocomo2SizeUnit &u) : unit(u) { unit.setSuppressSizeUnitPrompt(true); }
        ~Suppress() { unit.setSuppressSizeUnitPrompt(false); }
    } suppress(m_sizeUnit);
    Calculate(context, projectIndex, method);
}

void CalculationEngine::cocomo1Effort()
{
    const QString type = m_run->code(QStringLiteral("Product_Type"));
    double a = 0.0;
    double b = 0.0;
    if (!cocomo1Coefficients(type, a, b))
        stop(QStringLiteral("Incorrect Cocomo-I System Type ") + m_run->text(QStringLiteral("Product_Type")));
    // A size that requirement change or quality brought to zero or below has no
    // effort (a negative base has no real power).
    const double kloc = m_state.value(CalculationState::Value::FinalAdjustedSize);
    m_state.setUnadjustedEffort(kloc > 0.0 ? a * std::pow(kloc, b) : 0.0);
}

// Looks up person-months at the final adjusted size, rounded to a whole number, for the project's
// type and technology. An effort of 0 is accepted here, unlike in cocomo2Effort.
void CalculationEngine::interpolatedEffort()
{
    using V = CalculationState::Value;
    const QString &method = m_run->method;
    const ProductivityProfile profile{m_run->text(QStringLiteral("Project_Type")),
                                      m_run->text(QStringLiteral("Project_Technology"))};
    const double effort =
        InterpolateProductivity(m_run->db(), profile, method, roundHalfEven(m_state.value(V::FinalAdjustedSize)),
                                ProductivityColumn::Units, ProductivityColumn::PersonMonths);
    if (effort < 0.0)
        stop(EffortInterpolationFailed + method);
    m_state.setUnadjustedEffort(effort);
}

// Needs the size unit and the unadjusted size already in m_state, so the size measurement has to
// come first. The values are stored only after the effort, the product type and the exponent have
// all been obtained.
void CalculationEngine::cocomo2Effort()
{
    using V = CalculationState::Value;
    const QString unit = m_state.sizeUnit();
    const double size = m_state.value(V::UnadjustedSize);
    const ProductivityProfile profile{m_run->text(QStringLiteral("Project_Type")),
                                      m_run->text(QStringLiteral("Project_Technology"))};
    // Keyed by the unadjusted size, not the final adjusted one.
    const double effort = InterpolateProductivity(m_run->db(), profile, unit, roundHalfEven(size),
                                                  ProductivityColumn::Units, ProductivityColumn::PersonMonths);
    if (effort < 0.0)
        stop(EffortInterpolationFailed + unit);
    // The productivity is size / effort: an effort of 0 gives none.
    if (effort == 0.0)
        stop(QStringLiteral("Interpolation of effort gave 0 PMs, no productivity can be derived! - size unit = ")
             + unit);

    double k = 0.0;
    if (!cocomo2Multiplier(m_run->code(QStringLiteral("Product_Type")), k))
        stop(QStringLiteral("Incorrect COCOMO-II System Type ") + m_run->text(QStringLiteral("Product_Type")));

    const double exponent = Cocomo2ExponentFactor();
    m_state.setExponentFactor(exponent);
    // size / productivity: the interpolated effort itself
    m_state.setCocomo2UnadjustedEffort(effort);
    // For a DIST product (k = 2.0), an effort of 100 and an exponent of 1.1 this is 2 x 158.5,
    // about 317 person-months.
    m_state.setExponentAdjustedEffort(k * std::pow(effort, exponent));
    // The plain interpolated effort is stored here, not the exponent-adjusted one. The report
    // shows this value and the COCOMO-II effort on the same line, and equal numbers keep that line
    // consistent.
    m_state.setUnadjustedEffort(effort);
}

} // namespace quorimet
