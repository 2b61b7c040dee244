/*
 * Turns a finished estimate into P10, P50, P80 and P90 values of effort, time and cost by a seeded
 * Monte Carlo. estimateRanges reads the project's codes, picks size, unit and effort formula by
 * method, learns the spread of actual to estimated effort from the experience cells, and fills a
 * RangeModel. simulateRanges then works from that model and the options alone, without the
 * database. When something is lacking, the result comes back with available false and the reason
 * in problem. The size uncertainty in the options has its own functions here to parse, check,
 * store and read it.
 */
#include "accuracy/estimate_ranges.h"

#include "accuracy/experience_cells.h"
#include "base/state_list.h"
#include "database/database.h"
#include "estimation/calculation_engine.h"
#include "estimation/calculation_state.h"
#include "estimation/estimation_codes.h"
#include "estimation/rounding.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <random>

namespace quorimet {

namespace {

// The shortest text that reads back as the same double, so a percentage written to the state list
// returns unchanged from readSizeUncertainty.
QString percentText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Uniform in (0, 1) from 53 random bits, never 0 (the logarithm of the normal
// draw needs that).
double uniform(std::mt19937_64 &generator)
{
    // The shift keeps the top 53 bits, which a double holds exactly, and the divisor is 2 to the
    // power 53. Adding 0.5 before scaling makes the smallest result about 5.6e-17 instead of 0.
    return (double(generator() >> 11) + 0.5) * (1.0 / 9007199254740992.0);
}

// A standard normal draw (Box-Muller); the library's distributions differ
// between platforms, a seeded estimate must not.
double normal(std::mt19937_64 &generator)
{
    // Two separate statements fix which draw comes first; inside one expression the order would be
    // left to the compiler and seeded results could differ. Each call uses up exactly two numbers
    // and keeps nothing for the next.
    const double u = uniform(generator);
    const double v = uniform(generator);
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

// A triangular draw between low and high with its mode at 1, by the inverse
// of its distribution function.
double triangular(std::mt19937_64 &generator, double low, double high)
{
    // Equal bounds would divide by zero below, so they give the mode without using up a random
    // number. The formulas need low <= 1 <= high, which SizeUncertainty::problem checks for as
    // percentages.
    if (high <= low)
        return 1.0;
    const double u = uniform(generator);
    // The share of the distribution that lies below the mode. With 0.8 and 1.3 it is 0.2 / 0.5 =
    // 0.4: a draw of 0.1 takes the lower branch to 0.8 + sqrt(0.01) = 0.9, and a draw of 0.4 meets
    // the mode from above, 1.3 - sqrt(0.09) = 1.
    const double split = (1.0 - low) / (high - low);
    if (u < split)
        return low + std::sqrt(u * (high - low) * (1.0 - low));
    return high - std::sqrt((1.0 - u) * (high - low) * (high - 1.0));
}

Percentiles percentilesOf(const QList<double> &sorted)
{
    return {percentile(sorted, 0.10), percentile(sorted, 0.50), percentile(sorted, 0.80), percentile(sorted, 0.90)};
}

QList<double> sorted(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

// The ratios actual / estimate the predictor gives a cell's rows, and their
// coverage: the cell's own, or the unit's for a thin cell.
struct PredictorRatios
{
    bool found = false;
    RatioModel ratios;
    double coverage = NotAvailable;
    bool pooled = false;
};

PredictorRatios interpolationRatios(const QList<ExperienceCell> &unitCells, const CellKey &key)
{
    PredictorRatios result;
    // A full cell draws on itself alone; only a thin one needs its whole unit judged.
    for (const ExperienceCell &cell : unitCells)
        if (cell.key == key && cell.rows.size() >= ThinCellRows) {
            // This shortcut holds because experienceAccuracy takes nothing from other cells for a
            // full cell. If that changes, the whole unit has to be judged here as well.
            const CellAccuracy own = cellAccuracy(cell);
            return {true, own.interpolationRatios, own.interpolation.coverage, false};
        }
    for (const CellAccuracy &cell : experienceAccuracy(unitCells))
        if (cell.key == key)
            return {true, cell.interpolationRatios, cell.interpolation.coverage, cell.thin};
    return result;
}

// The nominal COCOMO 81 equation has nothing to leave out: each row's
// estimate is the equation at its size.
PredictorRatios equationRatios(const QList<ExperienceCell> &unitCells, const CellKey &key, double a, double b)
{
    PredictorRatios result;
    RunningMoments unit;
    QList<double> logs, estimates, actuals;
    RunningMoments own;
    for (const ExperienceCell &cell : unitCells) {
        const bool mine = cell.key == key;
        result.found = result.found || mine;
        for (const ExperienceRow &row : cell.rows) {
            // -1 stands for "no estimate": logRatio turns it into NotAvailable and rangeCoverage
            // skips the row.
            const double estimate = row.units > 0.0 ? a * std::pow(row.units, b) : -1.0;
            const double l = logRatio(estimate, row.personMonths);
            if (l == l)
                unit.add(l);
            if (!mine)
                continue;
            if (l == l)
                own.add(l);
            // Appended even when the ratio is missing, because rangeCoverage reads the three lists
            // by the same index. The test l == l, false only for NaN, keeps missing ratios out of
            // the sums alone.
            logs.append(l);
            estimates.append(estimate);
            actuals.append(row.personMonths);
        }
    }
    // Counts all rows of the cell, also those without a usable ratio, as experienceAccuracy does
    // for its thin flag. The pool may be the whole unit, but the coverage below is still measured
    // on the cell's own rows.
    result.pooled = actuals.size() < ThinCellRows;
    const RunningMoments &pool = result.pooled ? unit : own;
    result.ratios = pool.model();
    result.coverage = rangeCoverage(logs, estimates, actuals, pool);
    return result;
}

} // namespace

RunProject readRunProject(Database &db, int projectIndex)
{
    const Rows record = db.query(QStringLiteral("select Product_Type, Project_Type, Project_Technology from "
                                                "ProductProjects.db where Project_Index = :Project_Index"),
                                 {{QStringLiteral("Project_Index"), projectIndex}});
    if (record.isEmpty())
        return {};
    return {true, record.value(0, 0).toString().trimmed(),
            {record.value(0, 1).toString(), record.value(0, 2).toString()}};
}

double appliedFactor(const CalculationState &state)
{
    using V = CalculationState::Value;
    const double unadjusted = state.value(V::UnadjustedEffort);
    // The quotient covers all adjustments at once: an effort that went from 10 to 12 gives 1.2.
    if (unadjusted > 0.0)
        return state.value(V::MinimumEffort) / unadjusted;
    // Without an effort to divide by: the factors of the steps that changed it.
    const auto applied = [&state](V factor, V before, V after) {
        // A step that left the effort as it was counts as 1, whatever its stored factor says, so a
        // run whose efforts are all 0 ends with a factor of 1.
        return state.value(after) == state.value(before) ? 1.0 : state.value(factor);
    };
    return std::abs(applied(V::InfluenceFactor, V::UnadjustedEffort, V::InfluenceAdjustedEffort)
                    * applied(V::ResourceFactor, V::InfluenceAdjustedEffort, V::ResourceAdjustedEffort)
                    * applied(V::RiskFactor, V::ResourceAdjustedEffort, V::RiskAdjustedEffort));
}

QString SizeUncertainty::problem() const
{
    // The negated comparison also rejects NaN, which a plain lowPercent <= 0 would let through.
    // Both limits include 100, so the default pair passes.
    if (!(lowPercent > 0.0) || lowPercent > 100.0)
        return QStringLiteral("the low size must be above 0 and at most 100% of the measured size, not %1")
            .arg(percentText(lowPercent));
    if (!(highPercent >= 100.0) || highPercent > 1000.0)
        return QStringLiteral("the high size must be at least 100 and at most 1000% of the measured size, not %1")
            .arg(percentText(highPercent));
    return {};
}

SizeUncertainty readSizeUncertainty(const StateList &list)
{
    bool lowOk = false;
    bool highOk = false;
    const SizeUncertainty size{list.value(SizeUncertaintyKey::Low).toDouble(&lowOk),
                               list.value(SizeUncertaintyKey::High).toDouble(&highOk)};
    // A line a hand edited into nonsense reads as no uncertainty.
    if (!lowOk || !highOk || !size.problem().isEmpty())
        return {};
    return size;
}

void writeSizeUncertainty(StateList &list, const SizeUncertainty &size)
{
    list.setValue(SizeUncertaintyKey::Low, size.given() ? percentText(size.lowPercent) : QString());
    list.setValue(SizeUncertaintyKey::High, size.given() ? percentText(size.highPercent) : QString());
}

std::optional<SizeUncertainty> parseSizeUncertainty(const QString &text)
{
    if (text.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return SizeUncertainty{};
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    bool lowOk = false;
    bool highOk = false;
    // Only the form is judged here: "80" or "80,x" gives nullopt, while "0,130" is returned as
    // read. The caller has to ask problem() whether the percentages can be used.
    const SizeUncertainty size{parts.at(0).trimmed().toDouble(&lowOk), parts.at(1).trimmed().toDouble(&highOk)};
    if (!lowOk || !highOk)
        return std::nullopt;
    return size;
}

double percentile(const QList<double> &sorted, double q)
{
    if (sorted.isEmpty())
        return NotAvailable;
    // The position between the ranks 0 and n - 1. For 10, 20, 30, 40, 50 and q = 0.9 it is 3.6, so
    // the result lies 0.6 of the way from 40 to 50, at 46. The list must be in ascending order and
    // q within 0 to 1.
    const double at = q * double(sorted.size() - 1);
    const qsizetype below = qsizetype(std::floor(at));
    // A single sample, or q = 1, has no upper neighbour to interpolate towards.
    if (below + 1 >= sorted.size())
        return sorted.constLast();
    const double part = at - double(below);
    return sorted.at(below) + part * (sorted.at(below + 1) - sorted.at(below));
}

EstimateRanges simulateRanges(const RangeModel &model, const RangeOptions &options)
{
    EstimateRanges result;
    result.trials = options.trials;
    result.seed = options.seed;
    result.size = options.size;
    result.ratios = model.ratios;
    if (!model.ratios.valid()) {
        result.problem = QStringLiteral("the experience leaves fewer than two rows to learn the spread from");
        return result;
    }
    const double low = options.size.lowPercent / 100.0;
    const double high = options.size.highPercent / 100.0;
    const bool sized = options.size.given();
    std::mt19937_64 generator(options.seed);
    QList<double> efforts, times, costs;
    efforts.reserve(options.trials);
    times.reserve(options.trials);
    costs.reserve(options.trials);
    for (int t = 0; t < options.trials; ++t) {
        // The size is drawn before the ratio, and not at all without an uncertainty. Any change to
        // the number or order of draws changes the results that a given seed produces.
        const double m = sized ? triangular(generator, low, high) : 1.0;
        // The ratio is normal in its logarithm, so it stays positive and has its median at
        // exp(mu); with mu = 0 half of the trials lie above the estimate.
        const double ratio = std::exp(model.ratios.mu + model.ratios.sigma * normal(generator));
        double unadjusted = 0.0;
        if (model.predictor == RangeModel::Predictor::Cocomo1) {
            const double size = model.effortKeySize * m;
            unadjusted = size > 0.0 ? model.cocomoA * std::pow(size, model.cocomoB) : 0.0;
        } else {
            unadjusted = std::max(0.0, interpolateExperience(model.effortPoints, roundHalfEven(model.effortKeySize * m),
                                                             false));
        }
        const double effort = unadjusted * model.factor * ratio;
        // Uses the same size multiplier as the effort, so within a trial cost per person-month and
        // effort move together with the size.
        const double rate =
            std::max(0.0, interpolateExperience(model.costPoints, roundHalfEven(model.costKeySize * m), true));
        efforts.append(effort);
        times.append(CalculationEngine::minimumTime(model.timeCoefficient, effort));
        costs.append(rate * effort);
    }
    // Effort, time and cost are sorted apart from each other, so equal positions no longer belong
    // to one trial: the P80 cost need not come from the trial with the P80 effort.
    result.effortSamples = sorted(efforts);
    result.effort = percentilesOf(result.effortSamples);
    result.time = percentilesOf(sorted(times));
    result.cost = percentilesOf(sorted(costs));
    result.available = true;
    return result;
}

EstimateRanges estimateRanges(Database &db, const CalculationState &state, const RangeOptions &options)
{
    using V = CalculationState::Value;
    const QString method = state.method();
    const RunProject project = readRunProject(db, state.projectIndex());
    EstimateRanges none;
    none.trials = options.trials;
    none.seed = options.seed;
    none.size = options.size;
    if (!project.found) {
        none.problem = QStringLiteral("the run's project no longer exists");
        return none;
    }
    const QString &productType = project.productType;
    const ProductivityProfile &profile = project.profile;

    RangeModel model;
    QString effortUnit;
    if (method == Method::Cocomo) {
        effortUnit = SizeUnit::Kdsi;
        model.predictor = RangeModel::Predictor::Cocomo1;
        if (!CalculationEngine::cocomo1Coefficients(productType, model.cocomoA, model.cocomoB)) {
            none.problem = QStringLiteral("the product type %1 has no COCOMO equation").arg(productType);
            return none;
        }
        model.effortKeySize = state.value(V::FinalAdjustedSize);
    } else if (method == Method::Cocomo2) {
        effortUnit = state.sizeUnit();
        // This method keys its effort on the unadjusted size, the other two branches on the final
        // adjusted one. The cost below is keyed on the final adjusted size for all of them.
        model.effortKeySize = state.value(V::UnadjustedSize);
    } else if (Method::interpolated().contains(method)) {
        effortUnit = method;
        model.effortKeySize = state.value(V::FinalAdjustedSize);
    } else {
        none.problem = QStringLiteral("the method %1 has no experience to draw ranges from").arg(method);
        return none;
    }
    model.costKeySize = state.value(V::FinalAdjustedSize);
    if (!CalculationEngine::timeCoefficient(productType, model.timeCoefficient)) {
        none.problem = QStringLiteral("the product type %1 has no time formula").arg(productType);
        return none;
    }
    model.factor = appliedFactor(state);
    if (model.predictor == RangeModel::Predictor::Interpolation)
        model.effortPoints = readExperiencePoints(db, profile, effortUnit, ProductivityColumn::Units,
                                                  ProductivityColumn::PersonMonths);
    model.costPoints = readExperiencePoints(db, profile, method == Method::Cocomo2 ? effortUnit : method,
                                            ProductivityColumn::Units, ProductivityColumn::CostPerPersonMonth);

    // Cut down to one unit first, since a thin cell pools its ratios over the cells it is passed
    // along with.
    const QList<ExperienceCell> unitCells = cellsOfUnit(readExperienceCells(db), effortUnit);
    const CellKey key{experienceUnit(effortUnit), profile.projectType, profile.projectTechnology};
    const PredictorRatios ratios = model.predictor == RangeModel::Predictor::Cocomo1
                                       ? equationRatios(unitCells, key, model.cocomoA, model.cocomoB)
                                       : interpolationRatios(unitCells, key);
    if (!ratios.found) {
        none.problem = QStringLiteral("no experience rows of size unit %1 for the project's type and technology")
                           .arg(experienceUnit(effortUnit));
        return none;
    }
    model.ratios = ratios.ratios;
    EstimateRanges result = simulateRanges(model, options);
    // simulateRanges knows nothing of where the ratios came from, so source and coverage are added
    // afterwards, also when it returned a problem.
    result.source = ratios.pooled ? QStringLiteral("pooled") : QStringLiteral("cell");
    result.coverage = ratios.coverage;
    return result;
}

} // namespace quorimet
