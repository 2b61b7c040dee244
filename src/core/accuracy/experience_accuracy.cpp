/*
 * Measures how well experience rows would have predicted their own efforts. Each row is estimated
 * without itself, once by interpolation and once by a line fitted in logarithms, and the estimates
 * are compared with the actual efforts to give error figures, ratios and range coverage.
 * experienceAccuracy works in two passes, because the ratios pooled over a unit are complete only
 * when its cells have all been estimated. A thin cell borrows line and ratios from the cells of
 * its unit in the same call, so its result depends on what the caller passes in. Missing ratios
 * travel as NaN, found by x == x, and a negative estimate means none.
 */
#include "accuracy/experience_accuracy.h"

#include "estimation/productivity_interpolation.h"
#include "estimation/rounding.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace quorimet {

namespace {

double median(QList<double> values)
{
    if (values.isEmpty())
        return NotAvailable;
    const qsizetype mid = values.size() / 2;
    // Puts only the middle value in place, with nothing larger before it, so the lower middle of
    // an even count is the largest value in front. For 4, 1, 3, 2 that gives 3 and 2, hence 2.5.
    std::nth_element(values.begin(), values.begin() + mid, values.end());
    const double upper = values.at(mid);
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + mid);
    return (lower + upper) / 2.0;
}

// Sums of a least-squares line in the logarithms, which leave out a pair in
// constant time.
struct LineSums
{
    int n = 0;
    double x = 0, y = 0, xx = 0, xy = 0, yy = 0;

    // A sign of -1 takes a pair out again, which is right only for a pair that was added before.
    void add(double lx, double ly, int sign = 1)
    {
        n += sign;
        x += sign * lx;
        y += sign * ly;
        xx += sign * lx * lx;
        xy += sign * lx * ly;
        yy += sign * ly * ly;
    }

    LogLine line() const
    {
        LogLine result;
        if (n < 2)
            return result;
        // Sums about the mean, from the raw sums: logarithms 0 and 2 have x = 2 and xx = 4, so sxx
        // = 4 - 4 / 2 = 2.
        const double sxx = xx - x * x / n;
        const double sxy = xy - x * y / n;
        const double syy = yy - y * y / n;
        // Rows of one size leave the slope open: the line is then flat at
        // their mean effort.
        const double b = sxx > 1e-12 * std::max(1.0, xx) ? sxy / sxx : 0.0;
        result.b = b;
        // The intercept is a logarithm; its exponential is the factor a in effort = a * units^b.
        result.a = std::exp((y - b * x) / n);
        result.n = n;
        // Two pairs are met exactly and leave no residual to measure. The max keeps a rounding
        // error just below 0 away from the square root.
        if (n > 2)
            result.sd = std::sqrt(std::max(0.0, syy - b * sxy) / (n - 2));
        return result;
    }
};

// Decides both which rows enter the sums and which are taken out again; the two must agree, or a
// row would be subtracted that was never added.
bool loggable(const ExperienceRow &row)
{
    return row.units > 0.0 && row.personMonths > 0.0;
}

// The residual spread of a line computed from the residuals themselves: the
// sums' shortcut loses the digits of a spread close to 0.
double residualSd(const LogLine &line, const QList<const ExperienceCell *> &cells)
{
    // The cells must be the ones the line was fitted to, because the divisor uses the line's own
    // count of rows.
    if (line.n <= 2)
        return NotAvailable;
    double squares = 0.0;
    for (const ExperienceCell *cell : cells)
        for (const ExperienceRow &row : cell->rows)
            if (loggable(row)) {
                const double r = std::log(row.personMonths) - std::log(line.a) - line.b * std::log(row.units);
                squares += r * r;
            }
    return std::sqrt(squares / (line.n - 2));
}

} // namespace

double rangeCoverage(const QList<double> &logRatios, const QList<double> &estimates, const QList<double> &actuals,
                     const RunningMoments &pool)
{
    int counted = 0;
    int inside = 0;
    for (qsizetype i = 0; i < estimates.size(); ++i) {
        // Rows without an actual effort or an estimate do not count. An estimate of 0 does: it has
        // no ratio, so it is judged against the full pool and always counts as outside the range.
        if (!(actuals.at(i) > 0.0) || estimates.at(i) < 0.0)
            continue;
        const double l = logRatios.at(i);
        // The row's own ratio is taken out, so that it does not help to set the range it is tested
        // against. The pool must contain each ratio passed in that is not NaN.
        const RatioModel model = l == l ? pool.without(l) : pool.model();
        if (!model.valid())
            continue;
        ++counted;
        if (l == l && std::abs(l - model.mu) <= Z90 * model.sigma)
            ++inside;
    }
    return counted == 0 ? NotAvailable : double(inside) / counted;
}

double logRatio(double estimate, double actual)
{
    // Above 0 when the work took more than estimated: an estimate of 10 and an actual of 20 give
    // log 2, about 0.69.
    return estimate > 0.0 && actual > 0.0 ? std::log(actual / estimate) : NotAvailable;
}

namespace {

// The lists run parallel to the cell's rows, with NaN left in place for a missing ratio, so one
// index means the same row in all of them.
struct CellWork
{
    CellAccuracy result;
    QList<double> actuals;
    QList<double> interpolationLogs;
    QList<double> fittedLogs;
    QList<double> interpolationEstimates;
    QList<double> fittedEstimates;
};

} // namespace

double LogLine::at(double units) const
{
    if (!valid() || !(units > 0.0))
        return -1.0;
    return a * std::pow(units, b);
}

RatioModel RunningMoments::model() const
{
    RatioModel m;
    m.n = n;
    // One value gives a mean but no spread, since the variance divides by n - 1.
    if (n >= 1)
        m.mu = sum / n;
    if (n >= 2)
        m.sigma = std::sqrt(std::max(0.0, (squares - sum * sum / n) / (n - 1)));
    return m;
}

RatioModel RunningMoments::without(double x) const
{
    RunningMoments less{n - 1, sum - x, squares - x * x};
    return less.model();
}

LogLine fitLogLine(const QList<std::pair<double, double>> &pairs)
{
    LineSums sums;
    for (const auto &[x, y] : pairs)
        if (x > 0.0 && y > 0.0)
            sums.add(std::log(x), std::log(y));
    return sums.line();
}

QList<double> interpolationLeaveOneOut(const QList<ExperienceRow> &rows)
{
    QList<std::pair<double, double>> values;
    values.reserve(rows.size());
    for (const ExperienceRow &row : rows)
        values.append({row.units, row.personMonths});
    std::stable_sort(values.begin(), values.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
    const QList<ExperiencePoint> points = experiencePoints(values);
    // The rows of each merged point, to take one of them out of its mean.
    QHash<qint64, std::pair<int, qsizetype>> groups; // x -> (rows, index of the point)
    for (qsizetype j = 0; j < points.size(); ++j)
        groups.insert(points.at(j).x, {0, j});
    // Counted under the rounded size, so rows of 9.8 and 10.2 units both belong to the group at
    // 10.
    for (const auto &v : values)
        ++groups[roundHalfEven(v.first)].first;

    QList<double> estimates;
    estimates.reserve(rows.size());
    for (const ExperienceRow &row : rows) {
        const qint64 x = roundHalfEven(row.units);
        const auto [count, j] = groups.value(x);
        const double y = double(roundHalfEven(row.personMonths));
        // With efforts 10, 20 and 30 at one size the mean is 20; without the first it is (60 - 10)
        // / 2 = 25.
        if (count > 1) {
            // The others of its size are still a point at this size: an exact hit.
            const double others = (points.at(j).y * count - y) / (count - 1);
            estimates.append(others < 0 ? 0.0 : others);
            continue;
        }
        // Without the row, only the two points below its size and the first
        // above it decide the interpolation.
        ExperiencePoint around[3];
        // For the point at index 5 these are the points 3, 4 and 6. The first point has none below
        // it and the last none above, so fewer than three may be passed on.
        int used = 0;
        for (qsizetype k = std::max<qsizetype>(0, j - 2); k < j; ++k)
            around[used++] = points.at(k);
        if (j + 1 < points.size())
            around[used++] = points.at(j + 1);
        estimates.append(interpolateExperience(around, around + used, x, false));
    }
    return estimates;
}

PredictorFigures predictorFigures(const QList<double> &estimates, const QList<double> &actuals)
{
    PredictorFigures f;
    QList<double> mre;
    QList<double> ratios;
    int within = 0;
    for (qsizetype i = 0; i < estimates.size(); ++i) {
        const double e = estimates.at(i);
        const double a = actuals.at(i);
        // Leaves out rows with no estimate or no positive actual effort; count tells how many
        // remain, and with none the other figures keep their defaults.
        if (e < 0.0 || !(a > 0.0) || e != e)
            continue;
        // The error is relative to the actual effort: an estimate of 12 against 10 is off by 0.2,
        // which is within the 25%, and adds 1.2 to the ratios. A bias above 1 therefore means
        // estimates that are mostly too high.
        const double m = std::abs(e - a) / a;
        mre.append(m);
        ratios.append(e / a);
        if (m <= 0.25)
            ++within;
    }
    f.count = int(mre.size());
    if (mre.isEmpty())
        return f;
    double total = 0.0;
    for (double m : mre)
        total += m;
    f.mmre = total / double(mre.size());
    f.mdmre = median(mre);
    f.pred25 = double(within) / double(mre.size());
    f.bias = median(ratios);
    return f;
}

QList<CellAccuracy> experienceAccuracy(const QList<ExperienceCell> &cells)
{
    // The unit's sums, for the thin cells' fitted line.
    QHash<QString, LineSums> unitLines;
    QHash<QString, QList<const ExperienceCell *>> unitCells;
    for (const ExperienceCell &cell : cells)
        unitCells[cell.key.unit].append(&cell);
    for (const ExperienceCell &cell : cells)
        for (const ExperienceRow &row : cell.rows)
            if (loggable(row))
                unitLines[cell.key.unit].add(std::log(row.units), std::log(row.personMonths));

    QList<CellWork> work;
    work.reserve(cells.size());
    for (const ExperienceCell &cell : cells) {
        CellWork w;
        CellAccuracy &c = w.result;
        c.key = cell.key;
        c.thin = cell.rows.size() < ThinCellRows;
        LineSums own;
        for (const ExperienceRow &row : cell.rows)
            if (loggable(row))
                own.add(std::log(row.units), std::log(row.personMonths));
        // From here on a thin cell is fitted to the whole unit, its own rows included, and a full
        // cell to itself.
        const LineSums &sums = c.thin ? unitLines[cell.key.unit] : own;
        c.line = sums.line();
        c.line.sd = residualSd(c.line, c.thin ? unitCells.value(cell.key.unit) : QList<const ExperienceCell *>{&cell});
        w.interpolationEstimates = interpolationLeaveOneOut(cell.rows);
        for (qsizetype i = 0; i < cell.rows.size(); ++i) {
            const ExperienceRow &row = cell.rows.at(i);
            RowAccuracy r{row, w.interpolationEstimates.at(i), -1.0, false};
            // A copy per row, so that taking the row out does not disturb the sums for the next
            // one. This avoids adding up all other rows again for each row.
            LineSums others = sums;
            if (loggable(row))
                others.add(std::log(row.units), std::log(row.personMonths), -1);
            const LogLine line = others.line();
            r.fitted = line.at(row.units);
            c.rows.append(r);
            w.fittedEstimates.append(r.fitted);
            w.actuals.append(row.personMonths);
            w.interpolationLogs.append(logRatio(r.interpolation, row.personMonths));
            // Both the ratio and the spread can be NaN, so each is tested before the comparison.
            // With a spread of 0.2 the limit is 0.4 in logarithms: an actual effort above about
            // 1.49 times or below 0.67 times the estimate is marked.
            w.fittedLogs.append(logRatio(r.fitted, row.personMonths));
            // An outlier lies further from the line drawn without it than
            // twice the spread of the residuals.
            if (w.fittedLogs.constLast() == w.fittedLogs.constLast() && c.line.sd == c.line.sd
                && std::abs(w.fittedLogs.constLast()) > 2.0 * c.line.sd) {
                c.rows.last().outlier = true;
                c.outliers.append(row.name);
            }
        }
        // Replaces the whole set of figures, so the coverage can be filled in only after this, in
        // the second pass.
        c.interpolation = predictorFigures(w.interpolationEstimates, w.actuals);
        c.fitted = predictorFigures(w.fittedEstimates, w.actuals);
        work.append(w);
    }

    // The ratios the ranges draw from: a cell's own, or the unit's pooled ones.
    QHash<QString, RunningMoments> unitInterpolation;
    QHash<QString, RunningMoments> unitFitted;
    for (const CellWork &w : work)
        for (qsizetype i = 0; i < w.actuals.size(); ++i) {
            if (w.interpolationLogs.at(i) == w.interpolationLogs.at(i))
                unitInterpolation[w.result.key.unit].add(w.interpolationLogs.at(i));
            if (w.fittedLogs.at(i) == w.fittedLogs.at(i))
                unitFitted[w.result.key.unit].add(w.fittedLogs.at(i));
        }
    QList<CellAccuracy> result;
    result.reserve(work.size());
    for (CellWork &w : work) {
        CellAccuracy &c = w.result;
        RunningMoments interpolation;
        RunningMoments fitted;
        if (c.thin) {
            interpolation = unitInterpolation.value(c.key.unit);
            fitted = unitFitted.value(c.key.unit);
        } else {
            for (double l : w.interpolationLogs)
                if (l == l)
                    interpolation.add(l);
            for (double l : w.fittedLogs)
                if (l == l)
                    fitted.add(l);
        }
        // Ratios and coverage come from the same moments, so the coverage describes the very
        // spread that is handed out.
        c.interpolationRatios = interpolation.model();
        c.fittedRatios = fitted.model();
        c.interpolation.coverage = rangeCoverage(w.interpolationLogs, w.interpolationEstimates, w.actuals, interpolation);
        c.fitted.coverage = rangeCoverage(w.fittedLogs, w.fittedEstimates, w.actuals, fitted);
        result.append(std::move(c));
    }
    return result;
}

CellAccuracy cellAccuracy(const ExperienceCell &cell)
{
    // A thin cell passed alone has only itself as its unit, so its pooled figures differ from
    // those of a call with the whole unit. interpolationRatios therefore uses this for full cells
    // only.
    return experienceAccuracy({cell}).constFirst();
}

} // namespace quorimet
