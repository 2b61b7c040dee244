#pragma once

#include "output/report_document.h"

namespace quorimet {

class CalculationState;
class Database;
class StateList;

namespace Reports {

// The accuracy page of the results report, on a page of its own: the
// leave-one-out figures of the project's experience cell, the ranges of the
// run (with the project's size uncertainty from its state list) and the
// second opinion. Throws DbError.
void appendAccuracyPage(ReportDocument &document, Database &db, const CalculationState &state,
                        const StateList &stateList);

} // namespace Reports
} // namespace quorimet
