// The adjustment factors of the engine: how each factor is aggregated from the
// project's factor tables (whose windows keep the per-row factors) and applied.

#include "estimation/calculation_engine.h"
#include "estimation/engine_run.h"
#include "estimation/estimation_codes.h"

#include <algorithm>

namespace quorimet {

// The average weighted quality factor; no rows, a null or a zero average give
// the neutral 1.
double CalculationEngine::QualityFactorFromTable()
{
    const Rows rows = m_run->db().query(QStringLiteral("select avg(w_adjustment_factor) as sumf from Qualitys.db  "
                                                       "where Project_index = %1 and not w_adjustment_factor is null")
                                            .arg(m_run->projectIndex));
    if (rows.isEmpty())
        return 1.0;
    const double average = rows.value(0, QStringLiteral("sumf")).toDouble();
    return average == 0.0 ? 1.0 : average;
}

double CalculationEngine::readInfluenceSum(const QString &statement)
{
    const Rows rows = m_run->db().query(statement);
    return rows.isEmpty() ? 0.0 : rows.value(0, QStringLiteral("sumf")).toDouble();
}

// The sum of the influence factors of a method. An empty sum means the
// project has no influences of that kind yet: it receives the default rows,
// as the influence table gives them when it is shown, and the sum is read once
// more.
double CalculationEngine::InfluenceSumByType(const QString &type)
{
    const QString statement = QStringLiteral("select sum(Influence_Factor) as sumf from Influences.db ")
                              + m_state.projectFilter() + QStringLiteral(" influence_type ='") + type
                              + QStringLiteral("'");
    const double sum = readInfluenceSum(statement);
    if (sum != 0.0)
        return sum;
    if (m_run->context.giveDefaultInfluenceRows)
        m_run->context.giveDefaultInfluenceRows(type);
    return readInfluenceSum(statement);
}

// The weighted sum of the influences of a sub-type (the use-case factors),
// with the same retry; shown as the influence factor.
double CalculationEngine::WeightedInfluenceSum(const QString &subType)
{
    const QString statement = QStringLiteral("select sum(Influence_Factor * Influence_Weight) as sumf from Influences.db ")
                              + m_state.projectFilter() + QStringLiteral(" Influence_Sub_Type='") + subType
                              + QStringLiteral("'");
    double sum = readInfluenceSum(statement);
    if (sum == 0.0) {
        if (m_run->context.giveDefaultInfluenceRows)
            m_run->context.giveDefaultInfluenceRows(subType);
        sum = readInfluenceSum(statement);
    }
    m_state.setInfluenceFactor(sum);
    return sum;
}

// The product of the COCOMO effort multipliers; 1 without rows. Shown as the
// influence factor.
double CalculationEngine::InfluenceProduct()
{
    const Rows rows = m_run->db().query(QStringLiteral("select Influence_Factor from Influences.db ")
                                        + m_state.projectFilter() + QStringLiteral(" influence_type ='COMO' "));
    double product = 1.0;
    for (qsizetype i = 0; i < rows.rows.size(); ++i) {
        const QVariant factor = rows.value(int(i), 0);
        if (!factor.isNull())
            product *= factor.toDouble();
    }
    m_state.setInfluenceFactor(product);
    return product;
}

// The COCOMO-II exponent: the mean of the five scale factors, 0 when the
// project has none (no retry: the effort then is the multiplier alone).
double CalculationEngine::Cocomo2ExponentFactor()
{
    const Rows rows = m_run->db().query(QStringLiteral("select sum(Influence_Factor) / 5 as sumf from Influences.db ")
                                        + m_state.projectFilter() + QStringLiteral(" influence_type ='COM2' "));
    if (rows.isEmpty())
        return 1.0;
    return rows.value(0, QStringLiteral("sumf")).toDouble();
}

void CalculationEngine::influenceAdjustment()
{
    using V = CalculationState::Value;
    const double effort = m_state.value(V::UnadjustedEffort);
    m_state.setInfluenceFactor(-1.0);
    m_state.setInfluenceAdjustedEffort(effort);
    if (!m_switches.isOn(CalculationSwitches::Influence))
        return;

    const QString &method = m_run->method;
    double factor = 1.0;
    if (method == Method::Cocomo || method == Method::Cocomo2 || method == Method::ErrorSize)
        factor = InfluenceProduct();
    else if (method == Method::FunctionPoints)
        factor = 0.65 + InfluenceSumByType(Method::FunctionPoints) / 100.0;
    else if (method == Method::DataPoints)
        factor = 1.25 - InfluenceSumByType(Method::DataPoints) / 100.0;
    else if (method == Method::ObjectPoints)
        factor = 1.25 - InfluenceSumByType(Method::ObjectPoints) / 100.0;
    else if (method == Method::TestPoints)
        factor = 1.2 - InfluenceSumByType(Method::TestPoints) / 100.0;
    else if (method == Method::UseCasePoints)
        factor = 1.24 - 0.01 * WeightedInfluenceSum(InfluenceSubType::UseCaseProject);
    else
        return; // the run refuses other codes before it gets here
    m_state.setInfluenceFactor(factor);
    m_state.setInfluenceAdjustedEffort(factor * effort);
}

void CalculationEngine::resourceAdjustment()
{
    using V = CalculationState::Value;
    const Rows rows = m_run->db().query(
        QStringLiteral("select avg(Adjustment_Factor) as Average_Resource_Factor from Resources.db where Project_index = %1 ")
            .arg(m_run->projectIndex));
    const double average = rows.isEmpty() ? 1.0 : rows.value(0, QStringLiteral("Average_Resource_Factor")).toDouble();
    // A project without resources averages null, read as 0: neutral 1.
    const double factor = average != 0.0 ? 1.0 / average : 1.0;
    m_state.setResourceFactor(factor);
    const double effort = m_state.value(V::InfluenceAdjustedEffort);
    m_state.setResourceAdjustedEffort(m_switches.isOn(CalculationSwitches::Resource) ? effort * factor : effort);
}

void CalculationEngine::riskAdjustment()
{
    using V = CalculationState::Value;
    const Rows rows = m_run->db().query(
        QStringLiteral("select Adj_Risk_Factor from Risks.db where Project_index = %1 ").arg(m_run->projectIndex));
    double sum = 0.0;
    for (qsizetype i = 0; i < rows.rows.size(); ++i) {
        const QVariant factor = rows.value(int(i), 0);
        if (!factor.isNull())
            sum += factor.toDouble() - 1.0;
    }
    // Capped at 2; risks below 1 may bring the factor under 1, even under 0.
    const double factor = std::min(1.0 + sum, 2.0);
    m_state.setRiskFactor(factor);
    const double effort = m_state.value(V::ResourceAdjustedEffort);
    m_state.setRiskAdjustedEffort(m_switches.isOn(CalculationSwitches::Risk) ? effort * factor : effort);
}

} // namespace quorimet
