#pragma once

#include "estimation/calculation_switches.h"

#include <QString>

namespace quorimet {

class CalculationEngine;
class Database;
class StateList;
class TMyStatusBarBase;
struct CalculationContext;

// The engine's calculation switches as the project's state list keeps them,
// and one run as a user action runs it.

// The user toggles a switch (menu item or check box): inverts it, stores
// "Y"/"N" in the state list and recounts the system quantities of the
// current project. The shown estimate stays until the next run.
void ToggleSwitchByUser(CalculationEngine &engine, CalculationSwitches::Switch which, StateList &stateList,
                        Database &db, int currentProjectIndex);
// Start-up: every switch takes the state stored in the state list ("Y",
// "J", "I", "true" on; "N", "false", empty off; a missing key on), stores
// it again and hides the influence factor. A value that is no yes/no text
// is reported as a non-stopping error and counts as on.
void RestoreSwitches(CalculationEngine &engine, StateList &stateList, TMyStatusBarBase &statusBar);

// Runs one Calculate the way a user action runs: a stopping error ends it
// quietly (its message is in the status bar), any other error reaches the
// prompter's general error dialog. True when the run completed. For tools and
// benchmarks that have no window.
bool RunCalculation(CalculationEngine &engine, CalculationContext &context, int projectIndex, const QString &method);

} // namespace quorimet
