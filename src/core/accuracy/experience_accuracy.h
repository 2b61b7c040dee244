#pragma once

#include "accuracy/experience_cells.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>

namespace quorimet {

inline constexpr double NotAvailable = std::numeric_limits<double>::quiet_NaN();

// A cell with fewer rows than this is thin: its fitted line is drawn through
// the rows of every cell of its size unit.
inline constexpr int ThinCellRows = 5;
// The standard normal quantile of 90%: P10 and P90 of a log-normal lie this
// many standard deviations either side of its median.
inline constexpr double Z90 = 1.2815515655446004;

// The leave-one-out figures of a predictor over a cell's rows (each row
// estimated from the others; rows that cannot be estimated, or whose actual
// effort is not positive, do not count): MMRE and MdMRE are the mean and the
// median of |estimate - actual| / actual, PRED(25) the share of rows within
// 25%, bias the median of estimate / actual. coverage is the share of rows
// whose actual effort lies in the P10-P90 range the ranges would give them.
struct PredictorFigures
{
    int count = 0;
    double mmre = NotAvailable;
    double mdmre = NotAvailable;
    double pred25 = NotAvailable;
    double bias = NotAvailable;
    double coverage = NotAvailable;
};

// ln(person-months) = ln(a) + b ln(units), least squares, and the standard
// deviation of its residuals (n - 2 degrees of freedom).
struct LogLine
{
    double a = NotAvailable;
    double b = NotAvailable;
    double sd = NotAvailable;
    int n = 0;

    bool valid() const { return n >= 2 && a == a && b == b; }
    double at(double units) const;
};

// A log-normal fitted to the ratios actual / estimate: mu and sigma of their
// logarithms.
struct RatioModel
{
    double mu = NotAvailable;
    double sigma = NotAvailable;
    int n = 0;

    bool valid() const { return n >= 2 && sigma == sigma; }
};

// Leave-one-out sums of x and x squared: the mean and standard deviation of
// a sample with one of its values left out, in constant time.
struct RunningMoments
{
    int n = 0;
    double sum = 0.0;
    double squares = 0.0;

    void add(double x)
    {
        ++n;
        sum += x;
        squares += x * x;
    }
    RatioModel model() const;
    RatioModel without(double x) const;
};

struct RowAccuracy
{
    ExperienceRow row;
    double interpolation = -1.0; // the leave-one-out estimate; -1: none
    double fitted = -1.0;
    bool outlier = false;
};

struct CellAccuracy
{
    CellKey key;
    QList<RowAccuracy> rows;
    bool thin = false;
    // The line of the fitted predictor over all the rows it draws on: the
    // cell's own, or the unit's for a thin cell.
    LogLine line;
    PredictorFigures interpolation;
    PredictorFigures fitted;
    // The log-normals of the ratios actual / estimate the ranges draw from: the
    // cell's own, or for a thin cell the ratios of every cell of its unit.
    RatioModel interpolationRatios;
    RatioModel fittedRatios;
    QStringList outliers;
};

// Least squares of ln y on ln x over the pairs with both positive.
LogLine fitLogLine(const QList<std::pair<double, double>> &pairs);

// The leave-one-out estimates of the interpolation over a cell's rows, as the
// run reads them (rounded, rows of the same size one point at their mean):
// -1 where the others leave nothing to interpolate.
QList<double> interpolationLeaveOneOut(const QList<ExperienceRow> &rows);

// MMRE, MdMRE, PRED(25) and bias of estimates against actual efforts.
PredictorFigures predictorFigures(const QList<double> &estimates, const QList<double> &actuals);

// ln(actual / estimate), NaN where either is not positive.
double logRatio(double estimate, double actual);

// The share of rows whose actual effort lies in the P10-P90 range of the
// log-normal fitted to the pool's log ratios without the row's own: the
// coverage of ranges drawn from that pool. Rows without an estimate or
// without a positive actual effort do not count; an estimate of 0 misses.
double rangeCoverage(const QList<double> &logRatios, const QList<double> &estimates, const QList<double> &actuals,
                     const RunningMoments &pool);

// The accuracy of every cell of the list. Thin cells draw their fitted line
// and their ratios from all cells of the list of the same unit, so pass whole
// units.
QList<CellAccuracy> experienceAccuracy(const QList<ExperienceCell> &cells);

// The same for one cell given alone (it is its own unit).
CellAccuracy cellAccuracy(const ExperienceCell &cell);

} // namespace quorimet
