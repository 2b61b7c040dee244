/*
 * Sets a second model's effort and time beside a finished run's minimum effort. For code sizes the
 * project's influence rows are translated into COCOMO II.2000 ratings, which feed the effort
 * formula, whose result feeds the time formula. For other sizes a log-log line is fitted to the
 * experience rows and read at the run's size. Either way the ratio of the two efforts decides the
 * warning, while an early return leaves available false and the reason in problem.
 */
#include "accuracy/second_opinion.h"

#include "accuracy/estimate_ranges.h"
#include "accuracy/experience_cells.h"
#include "database/database.h"
#include "estimation/calculation_engine.h"
#include "estimation/calculation_state.h"
#include "estimation/estimation_codes.h"
#include "estimation/rounding.h"

#include <QHash>

#include <array>
#include <cmath>

namespace quorimet {

namespace {

// Ratings from very low to extra high; 0 where a driver has no such rating.
using RatingValues = std::array<double, 6>;

struct Driver
{
    // Compared with the output of driverCode, so it has to be four upper-case letters to match.
    const char *code;
    RatingValues values;
};

// The published II.2000 scale factors.
const Driver ScaleFactors[] = {
    {"PREC", {6.20, 4.96, 3.72, 2.48, 1.24, 0.00}}, {"FLEX", {5.07, 4.05, 3.04, 2.03, 1.01, 0.00}},
    {"RESL", {7.07, 5.65, 4.24, 2.83, 1.41, 0.00}}, {"TEAM", {5.48, 4.38, 3.29, 2.19, 1.10, 0.00}},
    {"PMAT", {7.80, 6.24, 4.68, 3.12, 1.56, 0.00}},
};

// The intermediate COCOMO effort multipliers the COCOMO influence rows carry,
// with the II.2000 driver each corresponds to and that driver's published
// values. TURN and MODP have no counterpart and stay nominal.
struct Correspondence
{
    const char *code;
    // Runs parallel to cocomo2000: the index found in one array is used to read the other, so both
    // must list the ratings in the same order.
    RatingValues cocomo81;
    const char *driver2000;
    RatingValues cocomo2000;
};
const Correspondence Multipliers[] = {
    {"RELY", {0.75, 0.88, 1.00, 1.15, 1.40, 0}, "RELY", {0.82, 0.92, 1.00, 1.10, 1.26, 0}},
    {"DATA", {0, 0.94, 1.00, 1.08, 1.16, 0}, "DATA", {0, 0.90, 1.00, 1.14, 1.28, 0}},
    {"CPLX", {0.70, 0.85, 1.00, 1.15, 1.30, 1.65}, "CPLX", {0.73, 0.87, 1.00, 1.17, 1.34, 1.74}},
    {"TIME", {0, 0, 1.00, 1.11, 1.30, 1.66}, "TIME", {0, 0, 1.00, 1.11, 1.29, 1.63}},
    {"STOR", {0, 0, 1.00, 1.06, 1.21, 1.56}, "STOR", {0, 0, 1.00, 1.05, 1.17, 1.46}},
    {"VIRT", {0, 0.87, 1.00, 1.15, 1.30, 0}, "PVOL", {0, 0.87, 1.00, 1.15, 1.30, 0}},
    {"ACAP", {1.46, 1.19, 1.00, 0.86, 0.71, 0}, "ACAP", {1.42, 1.19, 1.00, 0.85, 0.71, 0}},
    {"PCAP", {1.42, 1.17, 1.00, 0.86, 0.70, 0}, "PCAP", {1.34, 1.15, 1.00, 0.88, 0.76, 0}},
    {"AEXP", {1.29, 1.13, 1.00, 0.91, 0.82, 0}, "APEX", {1.22, 1.10, 1.00, 0.88, 0.81, 0}},
    {"VEXP", {1.21, 1.10, 1.00, 0.90, 0, 0}, "PLEX", {1.19, 1.09, 1.00, 0.91, 0.85, 0}},
    {"LEXP", {1.14, 1.07, 1.00, 0.95, 0, 0}, "LTEX", {1.20, 1.09, 1.00, 0.91, 0.84, 0}},
    {"TOOL", {1.24, 1.10, 1.00, 0.91, 0.83, 0}, "TOOL", {1.17, 1.09, 1.00, 0.90, 0.78, 0}},
    {"SCED", {1.23, 1.08, 1.00, 1.04, 1.10, 0}, "SCED", {1.43, 1.14, 1.00, 1.00, 1.00, 0}},
};

// Only the first four characters count, in upper case: " prec xyz" gives PREC.
QString driverCode(const QString &rowName)
{
    return rowName.trimmed().left(4).toUpper();
}

} // namespace

namespace Cocomo2000 {

double effort(double ksloc, double scaleFactorSum, double multiplierProduct)
{
    // Written as a negation so that NaN, the value of a figure that is not available, also gives
    // 0.
    if (!(ksloc > 0.0))
        return 0.0;
    // With all scale factors nominal the sum is 18.97 and the exponent 1.0997, so 10 KSLOC at a
    // product of 1 gives about 37 person-months.
    return A * std::pow(ksloc, B + 0.01 * scaleFactorSum) * multiplierProduct;
}

double time(double effort, double scaleFactorSum)
{
    if (!(effort > 0.0))
        return 0.0;
    // The term 0.01 x the sum is E - B. For 37 person-months and a sum of 18.97 the exponent is
    // about 0.318 and the result about 11.6 months.
    return C * std::pow(effort, D + 0.2 * 0.01 * scaleFactorSum);
}

double scaleFactorOfRow(const QString &name, double factor)
{
    const QString code = driverCode(name);
    for (const Driver &d : ScaleFactors) {
        if (code != QLatin1String(d.code))
            continue;
        // The row keeps the rating as a whole percent; the published value of
        // that rating is more precise than the percent read back.
        const qint64 stored = roundHalfEven(factor * 100.0);
        // Each published value is put through the same rounding as the row. For PREC, 3.72 gives
        // 109.6, so 110, and a row factor of 1.10 returns 3.72, where reading the percent back
        // would give 3.8.
        for (double value : d.values)
            if (roundHalfEven(91.0 + 5.0 * value) == stored)
                return value;
        // A percent between the ratings is converted directly: PREC at 1.05 gives (105 - 91) / 5 =
        // 2.8. Below 91 percent the result is held at 0, so that a known driver never returns the
        // -1 that means no scale factor.
        return std::max(0.0, (factor * 100.0 - 91.0) / 5.0);
    }
    return -1.0;
}

double multiplierOfRow(const QString &name, double factor)
{
    const QString code = driverCode(name);
    for (const Correspondence &c : Multipliers) {
        if (code != QLatin1String(c.code) && code != QLatin1String(c.driver2000))
            continue;
        // The name decides which column the factor is looked up in. Where both models share a
        // code, as with RELY, the intermediate COCOMO column is used.
        const RatingValues &from = code == QLatin1String(c.code) ? c.cocomo81 : c.cocomo2000;
        // Zero entries are skipped as ratings the driver lacks, and the tolerance absorbs
        // floating-point error in two-decimal factors. AEXP at 0.91 matches index 3 and returns
        // 0.88.
        for (size_t r = 0; r < from.size(); ++r)
            if (from[r] > 0.0 && std::abs(from[r] - factor) < 0.005)
                return c.cocomo2000[r];
        return -1.0; // a factor of no rating: nominal
    }
    return -1.0;
}

Ratings readRatings(Database &db, int projectIndex)
{
    Ratings ratings;
    const Rows rows = db.query(QStringLiteral("select Influence_Name, Influence_Factor, Influence_Type from Influences.db "
                                              "where Project_Index = :Project_Index and "
                                              "(Influence_Type = 'COM2' or Influence_Type = 'COMO')"),
                               {{QStringLiteral("Project_Index"), projectIndex}});
    QHash<QString, double> scale;
    for (const QVariantList &row : rows.rows) {
        if (row.at(1).isNull())
            continue;
        const QString name = row.at(0).toString();
        const double factor = row.at(1).toDouble();
        if (row.at(2).toString().trimmed() == Method::Cocomo2) {
            const double sf = scaleFactorOfRow(name, factor);
            // Zero is a real scale factor, at extra high, so it must be accepted here; only -1 is
            // refused. A later row of the same driver replaces the earlier one.
            if (sf >= 0.0)
                scale.insert(driverCode(name), sf);
        } else {
            const double em = multiplierOfRow(name, factor);
            if (em > 0.0) {
                ratings.multiplierProduct *= em;
                // Counts rows whose rating was recognised, including those that map to 1.00 and
                // leave the product unchanged.
                ++ratings.multipliersMapped;
            }
        }
    }
    // Cleared because the field starts at the full nominal sum. The loop then adds each driver
    // once, taking index 2, the nominal rating, where no row was read: PREC alone at 2.48 gives
    // 17.73.
    ratings.scaleFactorSum = 0.0;
    for (const Driver &d : ScaleFactors)
        ratings.scaleFactorSum += scale.value(QLatin1String(d.code), d.values[2]);
    ratings.scaleFactorsRead = int(scale.size());
    return ratings;
}

} // namespace Cocomo2000

QString SecondOpinion::warningText() const
{
    if (!warning)
        return {};
    return QStringLiteral("The %1 estimate is %2 times the experience answer: they differ by more than a factor of 2")
        .arg(model, QString::number(ratio, 'f', 2));
}

SecondOpinion secondOpinion(Database &db, const CalculationState &state)
{
    using V = CalculationState::Value;
    SecondOpinion result;
    const QString method = state.method();
    const RunProject project = readRunProject(db, state.projectIndex());
    if (!project.found) {
        result.problem = QStringLiteral("the run's project no longer exists");
        return result;
    }
    const bool codeSize =
        method == Method::Cocomo || (method == Method::Cocomo2 && experienceUnit(state.sizeUnit()) == SizeUnit::Kdsi);
    if (codeSize) {
        // COMO is keyed by the final adjusted size and COM2 by the unadjusted one; the fitted
        // branch keeps the same distinction through keySize.
        const double ksloc = state.value(method == Method::Cocomo ? V::FinalAdjustedSize : V::UnadjustedSize);
        const Cocomo2000::Ratings ratings = Cocomo2000::readRatings(db, state.projectIndex());
        result.model = QStringLiteral("COCOMO II.2000");
        result.effort = Cocomo2000::effort(ksloc, ratings.scaleFactorSum, ratings.multiplierProduct);
        result.time = Cocomo2000::time(result.effort, ratings.scaleFactorSum);
    } else {
        QString unit;
        V keySize = V::FinalAdjustedSize;
        if (method == Method::Cocomo2) {
            unit = state.sizeUnit();
            keySize = V::UnadjustedSize;
        } else if (Method::interpolated().contains(method)) {
            unit = method;
        } else {
            result.problem = QStringLiteral("the method %1 has no second opinion").arg(method);
            return result;
        }
        const CellKey key{experienceUnit(unit), project.profile.projectType, project.profile.projectTechnology};
        const QList<ExperienceCell> cells = cellsOfUnit(readExperienceCells(db), unit);
        // Points into cells, which must stay alive and unchanged, since the pooling loop
        // recognises the project's own cell by its address.
        const ExperienceCell *own = nullptr;
        for (const ExperienceCell &cell : cells)
            if (cell.key == key)
                own = &cell;
        if (!own) {
            result.problem = QStringLiteral("no experience rows of size unit %1 for the project's type and technology")
                                 .arg(key.unit);
            return result;
        }
        // The fitted line is the cell's own, or the unit's for a thin cell.
        QList<std::pair<double, double>> pairs;
        // With four rows in its own cell and nine in the unit's others, the line gets all 13
        // pairs; with five of its own it gets just those.
        const bool thin = own->rows.size() < ThinCellRows;
        for (const ExperienceCell &cell : cells)
            if (thin || &cell == own)
                for (const ExperienceRow &row : cell.rows)
                    pairs.append({row.units, row.personMonths});
        const LogLine line = fitLogLine(pairs);
        if (!line.valid()) {
            result.problem = QStringLiteral("the experience has fewer than two rows to fit a curve through");
            return result;
        }
        double c = 1.0;
        if (!CalculationEngine::timeCoefficient(project.productType, c)) {
            result.problem = QStringLiteral("the product type %1 has no time formula").arg(project.productType);
            return result;
        }
        result.model = thin ? QStringLiteral("fitted (pooled)") : QStringLiteral("fitted");
        // std::max with 0.0 as its first argument also turns a NaN from the line into 0.
        result.effort = std::max(0.0, line.at(state.value(keySize))) * appliedFactor(state);
        result.time = CalculationEngine::minimumTime(c, result.effort);
    }
    const double experience = state.value(V::MinimumEffort);
    // Without a positive experience effort the ratio stays NaN, yet the opinion still counts as
    // available.
    result.ratio = experience > 0.0 ? result.effort / experience : NotAvailable;
    // The self-comparison is false for NaN, so there is no warning without a ratio. Both limits
    // are strict: 50 against 20 gives 2.5 and warns, while exactly 2 or 0.5 does not.
    result.warning = result.ratio == result.ratio && (result.ratio > 2.0 || result.ratio < 0.5);
    result.available = true;
    return result;
}

} // namespace quorimet
