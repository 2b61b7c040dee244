/*
 * Turns a limit on person-months into sizes, one per entry of a fixed table of units, and sums up
 * the outcome in one message. calculateBackward() drives the run: it interpolates a size per table
 * entry, rounds and classifies it, then derives the error points and the message from the finished
 * list. The lists in the result run parallel to the table, so an index means the same unit in
 * each. monthsForEffort() stands apart and uses none of this.
 */
#include "backward_calculation.h"

#include "estimation/productivity_interpolation.h"
#include "estimation/rounding.h"

#include <cmath>
#include <limits>

namespace quorimet {

namespace {
// Must follow the KDSI row if the table is reordered, or the error points would be taken from
// another unit's size.
constexpr int KdsiPosition = 1; // of KDSI in backwardFields()
} // namespace

const QList<BackwardField> &backwardFields()
{
    static const QList<BackwardField> fields{
        {QStringLiteral("KLOC"), QStringLiteral("Nr_Locs"), QStringLiteral("DBEditNr_Locs")},
        {QStringLiteral("KDSI"), QStringLiteral("Nr_Stmts"), QStringLiteral("DBEditNr_Stmts")},
        {QStringLiteral("FCPT"), QStringLiteral("Nr_Funct_Points"), QStringLiteral("DBEditNr_Funct_Points")},
        {QStringLiteral("DAPT"), QStringLiteral("Nr_Data_Points"), QStringLiteral("DBEditNr_Data_Points")},
        {QStringLiteral("OBPT"), QStringLiteral("Nr_Objt_Points"), QStringLiteral("DBEditNr_Objt_Points")},
        {QStringLiteral("UCPT"), QStringLiteral("Nr_UseCase_Points"), QStringLiteral("DBEditNr_UseCase_Points")},
        {QStringLiteral("TEST"), QStringLiteral("Nr_Test_Points"), QStringLiteral("DBEditNr_Test_Points")},
    };
    return fields;
}

BackwardColour classifyBackwardValue(qint64 value)
{
    if (value == 0)
        return BackwardColour::Zero;
    if (value < 0)
        return BackwardColour::NoExperience;
    return BackwardColour::Window;
}

int backwardColourValue(BackwardColour colour)
{
    switch (colour) {
    case BackwardColour::Zero:
        return 0x00FFFF;
    case BackwardColour::NoExperience:
        return 0xFFFF00;
    case BackwardColour::Window:
        break;
    }
    return -1;
}

BackwardMessage backwardCalculationMessage(const QList<int> &values)
{
    // A zero counts as usable, so a list of zeros reports a too small effort, not a failure. The
    // sizes 0, -1 and 5 set all three flags, and the zero outranks the -1. An empty list sets none
    // and reports FailedForAll.
    bool usable = false;
    bool tooSmall = false;
    bool failed = false;
    for (int v : values) {
        switch (classifyBackwardValue(v)) {
        case BackwardColour::Zero:
            usable = true;
            tooSmall = true;
            break;
        case BackwardColour::NoExperience:
            failed = true;
            break;
        case BackwardColour::Window:
            usable = true;
            break;
        }
    }
    if (!usable)
        return {BackwardMessage::Kind::NonStoppingError, BackwardText::FailedForAll};
    if (tooSmall)
        return {BackwardMessage::Kind::NonStoppingError, BackwardText::EffortTooSmall};
    if (failed)
        return {BackwardMessage::Kind::Status, BackwardText::FailedForSome};
    return {};
}

int errorPointsForStatements(qint64 thousandStatements)
{
    if (thousandStatements < 0)
        return -1;
    // The input is capped before the multiplication so that the 64-bit product cannot overflow;
    // the product is capped again before narrowing. 12 gives 84, while 400000000 gives 2800000000,
    // cut to 2147483647.
    const qint64 points = 7 * qMin<qint64>(thousandStatements, std::numeric_limits<int>::max());
    return int(qMin<qint64>(points, std::numeric_limits<int>::max()));
}

BackwardResult calculateBackward(Database &db, const ProductivityProfile &profile, qint64 maximumEffort)
{
    BackwardResult result;
    for (const BackwardField &f : backwardFields()) {
        const double v = InterpolateProductivity(db, profile, f.sizeUnit, maximumEffort, ProductivityColumn::PersonMonths,
                                                 ProductivityColumn::Units);
        // The interpolation gives -1 without experience rows and 0 or more otherwise.
        const int size = v < 0 ? -1 : roundHalfEvenToInt(v);
        result.values.append(size);
        result.colours.append(classifyBackwardValue(size));
    }
    // The error points follow the thousand statements (the KDSI size).
    result.errorPoints = errorPointsForStatements(result.values.at(KdsiPosition));
    result.message = backwardCalculationMessage(result.values);
    return result;
}

std::optional<int> monthsForEffort(double personMonths)
{
    // NaN compares false with 0, so the sign test alone would let it through.
    if (!std::isfinite(personMonths) || personMonths < 0)
        return std::nullopt;
    // An effort of 10 gives about 5.997, so 6 months; an effort of 0 gives 0 months, not an empty
    // result.
    return roundHalfEvenToInt(2.5 * std::pow(personMonths, 0.38));
}

} // namespace quorimet
