#pragma once

#include "estimation/calculation_context.h"
#include "estimation/calculation_state.h"
#include "estimation/calculation_switches.h"
#include "estimation/cocomo2_size_unit.h"

#include <QString>

#include <memory>

namespace quorimet {

// The estimation engine of the results window: for a project and a method it
// measures the size from the project's measurement tables, adjusts it by
// quality and requirement change, turns it into effort (productivity
// experience, the COCOMO-II formula or the nominal COCOMO 81 equation), adjusts
// the effort by the influence, resource and risk factors as the three switches
// say, and derives minimum effort, time, cost, optimal staff and annual
// maintenance effort. Every value goes through the setters of its
// CalculationState.
//
// Statements are limited to the project by the state's ProjectFilter; only
// integers and fixed texts enter statement texts. Stopping errors go through
// the status bar and end the run with Abort; database errors end it with
// DbError. Values set and forward metrics written before a stop stay.
class CalculationEngine
{
public:
    CalculationEngine();
    ~CalculationEngine();
    CalculationEngine(const CalculationEngine &) = delete;
    CalculationEngine &operator=(const CalculationEngine &) = delete;

    CalculationState &state() { return m_state; }
    const CalculationState &state() const { return m_state; }
    CalculationSwitches &switches() { return m_switches; }
    Cocomo2SizeUnit &sizeUnit() { return m_sizeUnit; }

    // The estimation run for a project and a method code. Complete (the
    // state list's "AlreadyCalculated" is "Y" and the project record is
    // posted) only when it returns normally.
    void Calculate(CalculationContext &context, int projectIndex, const QString &method);
    // Calculate without the COCOMO-II size-unit question: the remembered unit
    // is used. Run before a results report is produced.
    void CalculateForReport(CalculationContext &context, int projectIndex, const QString &method);

    // The size measurement of a run on its own: stores the project index,
    // builds the ProjectFilter and runs the method's size routine (a code the
    // engine does not know runs none). Forward metrics are written as in a run.
    void MeasureSize(CalculationContext &context, int projectIndex, const QString &method);

    // Recounts use cases, objects, interfaces, components and test cases of a
    // project into the state.
    void RefreshSystemQuantities(Database &db, int projectIndex);

    // COCOMO 81 intermediate, nominal equation: effort = a x KLOC^b in
    // person-months, (a, b) by product type; false for another type.
    static bool cocomo1Coefficients(const QString &productType, double &a, double &b);
    // The coefficient c of the minimum time by product type; false for another type.
    static bool timeCoefficient(const QString &productType, double &c);
    // The exponent of the minimum time by the minimum effort in person-months.
    static double timeExponent(double effort);
    // Minimum time c x effort^exponent in months; 1 for an effort of 0.
    static double minimumTime(double c, double effort);

private:
    struct Run;
    class RunScope;

    void stop(const QString &text);

    // size measurement
    double partialResult(const QString &select, const QString &condition);
    auto partialReader()
    {
        return [this](const QString &select, const QString &condition) { return partialResult(select, condition); };
    }
    // A size routine's points: the metric's own value, the unadjusted size
    // and the quality step that adjusts it.
    void measuredPoints(double points, void (CalculationState::*setPoints)(double));
    void measureSize();
    void qualityStep();
    void MeasureCodeSize();
    void MeasureFunctionPoints();
    void MeasureDataPoints();
    void MeasureObjectPoints();
    void MeasureUseCasePoints();
    void MeasureTestPoints();
    void MeasureErrorSize();
    void MeasureCocomo2Size();
    bool runSizeRoutine(const QString &code);

    // factors
    double QualityFactorFromTable();
    double readInfluenceSum(const QString &statement);
    double InfluenceSumByType(const QString &type);
    double WeightedInfluenceSum(const QString &subType);
    double InfluenceProduct();
    double Cocomo2ExponentFactor();
    void influenceAdjustment();
    void resourceAdjustment();
    void riskAdjustment();

    // effort
    void cocomo2Effort();
    void cocomo1Effort();
    void interpolatedEffort();

    CalculationSwitches m_switches;
    CalculationState m_state;
    Cocomo2SizeUnit m_sizeUnit;
    Run *m_run = nullptr;
};


} // namespace quorimet
