#pragma once

#include "accuracy/experience_accuracy.h"

#include <QString>

namespace quorimet {

class CalculationState;
class Database;

// COCOMO II.2000 post-architecture: effort A x KSLOC^E x the product of the
// effort multipliers, E = B + 0.01 x the sum of the five scale factors;
// schedule C x effort^(D + 0.2 x (E - B)).
namespace Cocomo2000 {
inline constexpr double A = 2.94;
inline constexpr double B = 0.91;
inline constexpr double C = 3.67;
inline constexpr double D = 0.28;
// The five scale factors at their nominal ratings.
inline constexpr double NominalScaleFactorSum = 3.72 + 3.04 + 4.24 + 3.29 + 4.68;

double effort(double ksloc, double scaleFactorSum, double multiplierProduct);
double time(double effort, double scaleFactorSum);

// The project's ratings as the model reads them: the scale factors from its
// COCOMO-II influence rows (PREC, FLEX, RESL, TEAM, PMAT), the effort
// multipliers from its COCOMO influence rows where a row's driver has an
// II.2000 counterpart (its rating taken from the row's factor), nominal
// otherwise. A driver the project has no row of counts as nominal.
struct Ratings
{
    double scaleFactorSum = NominalScaleFactorSum;
    double multiplierProduct = 1.0;
    int scaleFactorsRead = 0;
    int multipliersMapped = 0;
};
Ratings readRatings(Database &db, int projectIndex);

// The scale factor of a COCOMO-II influence row: its name begins with the
// driver's code, its factor is (91 + 5 x the scale factor) / 100 rounded to a
// whole percent. -1 for a row of no scale factor.
double scaleFactorOfRow(const QString &name, double factor);
// The II.2000 effort multiplier of a COCOMO influence row: the row's
// intermediate COCOMO factor names the rating, which gives the II.2000 value.
// -1 for a row of a driver without counterpart.
double multiplierOfRow(const QString &name, double factor);
} // namespace Cocomo2000

// Beside the experience answer, the answer of another model for the same
// size: COCOMO II.2000 for the code sizes (COMO, COM2 sized in KDSI), the
// cell's fitted curve otherwise. ratio is the second opinion's effort over
// the experience answer's minimum effort; warning when they differ by more
// than a factor of 2.
struct SecondOpinion
{
    bool available = false;
    QString problem;
    QString model; // "COCOMO II.2000" or "fitted" / "fitted (pooled)"
    double effort = NotAvailable;
    double time = NotAvailable;
    double ratio = NotAvailable;
    bool warning = false;

    QString warningText() const;
};

SecondOpinion secondOpinion(Database &db, const CalculationState &state);

} // namespace quorimet
