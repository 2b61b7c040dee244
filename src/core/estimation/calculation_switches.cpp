/*
 * Holds the on/off states of the effort adjustments and maps each switch to the names by which the
 * state list and the windows know it. The name lookups are static and do not depend on the stored
 * states.
 */
#include "calculation_switches.h"

#include "estimation/estimation_codes.h"

namespace quorimet {

void CalculationSwitches::setOn(Switch which, bool on)
{
    // Setting the state a switch already has emits nothing, so a slot that sets the same state
    // again ends here instead of looping.
    if (m_on[which] == on)
        return;
    m_on[which] = on;
    // Emitted after the store, so a slot that calls isOn() sees the new state.
    Q_EMIT switchChanged(which, on);
}

QString CalculationSwitches::stateKey(Switch which)
{
    switch (which) {
    case Influence:
        return StateKey::UseInfluenceFactor;
    case Resource:
        return StateKey::UseResourceFactor;
    case Risk:
        break;
    }
    // Risk breaks out of the switch to this return, which gives every path a value.
    return StateKey::UseRiskFactor;
}

QString CalculationSwitches::actionName(Switch which)
{
    switch (which) {
    case Influence:
        return QStringLiteral("ActUseInfluenceFactor");
    case Resource:
        return QStringLiteral("ActUseResourceFactor");
    case Risk:
        break;
    }
    return QStringLiteral("ActUseRiskFactor");
}

QString CalculationSwitches::caption(Switch which)
{
    switch (which) {
    case Influence:
        return QStringLiteral("Influence Factor");
    case Resource:
        return QStringLiteral("Resource Factor");
    case Risk:
        break;
    }
    return QStringLiteral("Risk Factor");
}

QString CalculationSwitches::checkBoxName(Switch which)
{
    switch (which) {
    case Influence:
        return QStringLiteral("CBUseInfluenceFactor");
    case Resource:
        return QStringLiteral("CBUseResourceFactor");
    case Risk:
        break;
    }
    return QStringLiteral("CBUseRiskFactor");
}

} // namespace quorimet
