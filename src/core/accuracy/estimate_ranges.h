#pragma once

#include "accuracy/experience_accuracy.h"
#include "estimation/productivity_interpolation.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorimet {

class CalculationState;
class Database;
class StateList;

// How far the measured size may be off: the lowest and the highest size as a
// percentage of the measured one (80 and 130: the size may be 20% smaller or
// 30% larger). None when both are 100.
struct SizeUncertainty
{
    double lowPercent = 100.0;
    double highPercent = 100.0;

    bool given() const { return lowPercent != 100.0 || highPercent != 100.0; }
    // An empty text when the percentages can be used, else what is wrong.
    QString problem() const;
};

// The project's size uncertainty, kept in its state list (none when absent).
namespace SizeUncertaintyKey {
inline const QString Low = QStringLiteral("SizeRangeLow");
inline const QString High = QStringLiteral("SizeRangeHigh");
} // namespace SizeUncertaintyKey
SizeUncertainty readSizeUncertainty(const StateList &list);
// Stores it; none removes both lines.
void writeSizeUncertainty(StateList &list, const SizeUncertainty &size);
// "80,130" (or "none") as the command line and the settings write it.
std::optional<SizeUncertainty> parseSizeUncertainty(const QString &text);

inline constexpr int DefaultTrials = 10000;
inline constexpr quint64 DefaultSeed = 20170101;

struct RangeOptions
{
    int trials = DefaultTrials;
    quint64 seed = DefaultSeed;
    SizeUncertainty size;
};

struct Percentiles
{
    double p10 = NotAvailable;
    double p50 = NotAvailable;
    double p80 = NotAvailable;
    double p90 = NotAvailable;
};

// What a trial of the Monte Carlo computes, taken from a finished run: the
// unadjusted effort at a trial's size (the run's own predictor), the factors
// the run applied to it, and the time and cost formulas.
struct RangeModel
{
    enum class Predictor { Interpolation, Cocomo1 };
    Predictor predictor = Predictor::Interpolation;
    QList<ExperiencePoint> effortPoints; // units -> person-months, for the interpolation
    QList<ExperiencePoint> costPoints;   // units -> cost per person-month
    double effortKeySize = 0.0;          // the size that keys the effort
    double costKeySize = 0.0;            // the size that keys the cost per person-month
    double cocomoA = 0.0;
    double cocomoB = 0.0;
    double factor = 1.0;          // minimum effort / unadjusted effort of the run
    double timeCoefficient = 1.0; // c of the minimum time
    RatioModel ratios;            // actual / estimate of the predictor
};

struct EstimateRanges
{
    bool available = false;
    QString problem; // why there are none
    Percentiles effort;
    Percentiles time;
    Percentiles cost;
    QString source;                  // "cell" or "pooled"
    double coverage = NotAvailable;  // of the P10-P90 range over the cell's rows, left out in turn
    RatioModel ratios;
    int trials = 0;
    quint64 seed = 0;
    SizeUncertainty size;
    QList<double> effortSamples; // sorted: the cumulative probability of effort
};

// The trials of a model: seeded and the same on every platform (the
// generator and the normal and triangular draws are the system's own).
EstimateRanges simulateRanges(const RangeModel &model, const RangeOptions &options);

// The value below which the share q of the sorted samples lie.
double percentile(const QList<double> &sorted, double q);

// The codes of the run's project the ranges and the second opinion need.
struct RunProject
{
    bool found = false;
    QString productType;
    ProductivityProfile profile;
};
RunProject readRunProject(Database &db, int projectIndex);

// The product of the factors a run applied to its unadjusted effort to reach
// its minimum effort.
double appliedFactor(const CalculationState &state);

// The ranges of the run the state holds, from the experience of the project's
// cell. Unavailable (with the reason) when the run's method has no experience
// predictor or the experience leaves too few ratios. Throws DbError.
EstimateRanges estimateRanges(Database &db, const CalculationState &state, const RangeOptions &options);

} // namespace quorimet
