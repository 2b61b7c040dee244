/*
 * Changes the engine's calculation switches together with their stored text, and runs a
 * calculation as a user action. User toggles and the start-up restore share one helper, so a
 * switch and its state list entry change in the same step. Only the user's toggle recounts the
 * system quantities here.
 */
#include "calculation_run.h"

#include "base/errors.h"
#include "base/run_action.h"
#include "base/state_list.h"
#include "base/status_bar.h"
#include "base/yes_no.h"
#include "estimation/calculation_engine.h"

namespace quorimet {

namespace {

void toggle(CalculationEngine &engine, CalculationSwitches::Switch which, StateList &stateList)
{
    CalculationSwitches &switches = engine.switches();
    const bool on = !switches.isOn(which);
    switches.setOn(which, on);
    stateList.setValue(CalculationSwitches::stateKey(which), YesNoText(on));
}

} // namespace

void ToggleSwitchByUser(CalculationEngine &engine, CalculationSwitches::Switch which, StateList &stateList,
                        Database &db, int currentProjectIndex)
{
    toggle(engine, which, stateList);
    // Comes after the toggle, so that the recount runs with the new switch state in place.
    engine.RefreshSystemQuantities(db, currentProjectIndex);
}

void RestoreSwitches(CalculationEngine &engine, StateList &stateList, TMyStatusBarBase &statusBar)
{
    for (CalculationSwitches::Switch which :
         {CalculationSwitches::Influence, CalculationSwitches::Resource, CalculationSwitches::Risk}) {
        const QString key = CalculationSwitches::stateKey(which);
        bool on = true;
        if (stateList.contains(key)) {
            try {
                on = ParseYesNo(stateList.value(key));
            } catch (const Error &e) {
                // The error is shown and the loop goes on; the toggle below then replaces the
                // unreadable text with the one for on.
                statusBar.ShowError(e.message(), true);
                on = true;
            }
        }
        // Set to the opposite and toggled, so that it ends on the stored state
        // and stores it again.
        engine.switches().setOn(which, !on);
        // A stored "N" gives on = false: the switch is set on, then inverted to off and stored as
        // "N" again.
        toggle(engine, which, stateList);
        engine.state().setInfluenceFactor(-1.0);
    }
}

bool RunCalculation(CalculationEngine &engine, CalculationContext &context, int projectIndex, const QString &method)
{
    return runAction(context.prompter, [&] { engine.Calculate(context, projectIndex, method); });
}

} // namespace quorimet
