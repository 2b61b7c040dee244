#pragma once

#include "accuracy/estimate_ranges.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorimet {

class CalculationSwitches;
struct CalculationContext;

// One method's answer for a project, or why it cannot give one.
struct MethodResult
{
    QString method;
    QString sizeUnit; // the unit of size
    double size = NotAvailable; // the size the method's effort is keyed by
    double effort = NotAvailable; // minimum effort, person-months
    double time = NotAvailable;
    double cost = NotAvailable;
    double effortP10 = NotAvailable;
    double effortP90 = NotAvailable;
    QString error; // empty when the method ran
    QString rangeProblem; // why no range, when ranges were asked for and the method ran

    bool ran() const { return error.isEmpty(); }
};

struct MethodComparison
{
    QList<MethodResult> methods;
    // Among the methods that ran with a positive effort: the smallest and the
    // largest effort and their ratio.
    double lowestEffort = NotAvailable;
    double highestEffort = NotAvailable;
    double spread = NotAvailable;
};

// Every one of the eight methods for the project, each run as the estimate
// runs it (the context's switches, the remembered COCOMO-II size unit, no
// question asked), and each method's stopping error where it cannot run. The
// runs change nothing: the factor rows a run would give the project are given
// first, as an estimate gives them; everything the runs then write (forward
// metrics, the posted record, the state list) is undone. With ranges, each
// method that ran also gets its P10 and P90 of effort. Throws DbError.
MethodComparison compareMethods(CalculationContext &context, const CalculationSwitches &switches, int projectIndex,
                                const std::optional<RangeOptions> &ranges);

} // namespace quorimet
