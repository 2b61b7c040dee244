/*
 * Runs one project through the whole list of methods and gathers each one's size, effort, time and
 * cost, or the reason it stopped. Default factor rows are given first, then a single transaction
 * spans the runs and is left uncommitted. Each run gets its own engine, status bar and copy of the
 * state list, so one method's failure does not end the loop. The spread is worked out from the
 * positive efforts at the end.
 */
#include "accuracy/method_comparison.h"

#include "base/abort.h"
#include "base/errors.h"
#include "base/state_list.h"
#include "base/status_bar.h"
#include "database/database.h"
#include "estimation/calculation_context.h"
#include "estimation/calculation_engine.h"
#include "estimation/estimation_codes.h"

namespace quorimet {

namespace {

// Keeps the message that stopped a run: the method's reason for not running.
class StopRecorder : public TMyStatusBarBase
{
public:
    void ShowError(const QString &text, bool continueOperation) override
    {
        // Stored before the base class gets the call, so the text is kept even if that call
        // throws. A later stopping message replaces an earlier one; messages that let the run
        // continue are passed on unrecorded.
        if (!continueOperation && !text.isEmpty())
            stopMessage = text;
        TMyStatusBarBase::ShowError(text, continueOperation);
    }
    void AddError(const QString &text, bool continueOperation) override
    {
        if (!continueOperation && !text.isEmpty())
            stopMessage = text;
        TMyStatusBarBase::AddError(text, continueOperation);
    }

    QString stopMessage;
};

const QStringList &allMethods()
{
    static const QStringList list = QStringList{Method::Cocomo, Method::Cocomo2} + Method::interpolated();
    return list;
}

} // namespace

MethodComparison compareMethods(CalculationContext &context, const CalculationSwitches &switches, int projectIndex,
                                const std::optional<RangeOptions> &ranges)
{
    // What an estimate would give the project before its sums stays given.
    if (context.giveDefaultFactorRows)
        for (const QString &method : allMethods())
            context.giveDefaultFactorRows(projectIndex, method);

    MethodComparison comparison;
    // Must open after the default factor rows are given, or they would be undone with the rest.
    Database::Transaction undone(context.db); // never committed: the runs leave nothing behind
    for (const QString &method : allMethods()) {
        MethodResult result;
        result.method = method;
        StopRecorder statusBar;
        StateList stateList = context.stateList;
        CalculationContext quiet{context.db, statusBar, context.prompter, stateList, context.settings,
                                 context.projectRecordEditing, {}, {}, {}, {}};
        CalculationEngine engine;
        // The new engine knows nothing of the caller's switches, so these three are carried over
        // before the run.
        for (CalculationSwitches::Switch which :
             {CalculationSwitches::Influence, CalculationSwitches::Resource, CalculationSwitches::Risk})
            engine.switches().setOn(which, switches.isOn(which));
        try {
            engine.CalculateForReport(quiet, projectIndex, method);
        } catch (const Abort &) {
            // The fallback text keeps error from staying empty, which ran() would take for
            // success.
            result.error = statusBar.stopMessage.isEmpty() ? QStringLiteral("the run stopped") : statusBar.stopMessage;
        } catch (const Error &e) { // a database error too
            result.error = e.message();
        }
        const CalculationState &state = engine.state();
        result.sizeUnit = state.sizeUnit();
        if (result.ran()) {
            using V = CalculationState::Value;
            result.size = state.value(method == Method::Cocomo2 ? V::UnadjustedSize : V::FinalAdjustedSize);
            result.effort = state.value(V::MinimumEffort);
            result.time = state.value(V::MinimumTime);
            result.cost = state.value(V::MinimumCost);
            if (ranges) {
                // Outside the try block: an exception from here leaves compareMethods instead of
                // becoming this method's error.
                const EstimateRanges r = estimateRanges(context.db, state, *ranges);
                if (r.available) {
                    result.effortP10 = r.effort.p10;
                    result.effortP90 = r.effort.p90;
                } else {
                    result.rangeProblem = r.problem;
                }
            }
            if (result.effort > 0.0) {
                // Both bounds start as NaN, and a comparison with NaN is false, so the negated
                // tests let the first positive effort set both. Efforts of 10, 40 and 25 end as 10
                // and 40, a spread of 4.
                if (!(comparison.lowestEffort <= result.effort))
                    comparison.lowestEffort = result.effort;
                if (!(comparison.highestEffort >= result.effort))
                    comparison.highestEffort = result.effort;
            }
        }
        comparison.methods.append(result);
    }
    if (comparison.lowestEffort > 0.0)
        comparison.spread = comparison.highestEffort / comparison.lowestEffort;
    return comparison;
}

} // namespace quorimet
