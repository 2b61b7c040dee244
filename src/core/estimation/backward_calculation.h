#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorimet {

class Database;
struct ProductivityProfile;

// The backward calculation goes from the effort a project may spend at most
// to the largest size the experience table allows in every size unit. These
// are its pieces that need no project record: the derived fields, the
// interpolation per unit, the colours of the fields and the one message of a
// run. The product/project record's before-post step puts them together.

// One derived size: the size unit searched in the experience table, the
// project record's column that receives the size, and the form box that
// shows it.
struct BackwardField
{
    QString sizeUnit; // "KLOC"
    QString field;    // "Nr_Locs"
    QString editBox;  // "DBEditNr_Locs"
};

// The seven derived sizes, in the order they are computed, classified and shown.
const QList<BackwardField> &backwardFields();

// How a derived size's box is shown after a run.
enum class BackwardColour {
    Window,       // a positive size: the normal window colour
    Zero,         // 0: the planned effort does not reach the smallest experience (yellow)
    NoExperience, // negative: the experience table has no rows for the unit (aqua)
};
BackwardColour classifyBackwardValue(qint64 value);
// The colour in the platform's blue-green-red order (0x00BBGGRR): yellow
// 0x00FFFF, aqua 0xFFFF00; -1 for the window colour.
int backwardColourValue(BackwardColour colour);

namespace BackwardText {
inline const QString PlaceholderName = QStringLiteral("Project name has to be changed to a real one!");
inline const QString FailedForAll = QStringLiteral(
    "The BWD calculation failed for all the fields due to lack of data in the Productivity tables!");
inline const QString EffortTooSmall = QStringLiteral(
    "The BWD calculation showed, that you planned effort is too small compared to the experince stored in the "
    "Productivity tables!");
inline const QString FailedForSome = QStringLiteral(
    "The BWD calculation failed for at least one field due to lack of data in the Productivity tables!");
} // namespace BackwardText

// The one message a run reports: none when every size is positive.
struct BackwardMessage
{
    enum class Kind { None, NonStoppingError, Status };
    Kind kind = Kind::None;
    QString text;
};
// From the seven sizes: no usable size (all negative) -> FailedForAll as a
// non-stopping error; else a size of 0 -> EffortTooSmall as a non-stopping
// error; else a negative size -> FailedForSome as a status message.
BackwardMessage backwardCalculationMessage(const QList<int> &values);

// What a run derives.
struct BackwardResult
{
    QList<int> values;             // one per backwardFields(); -1 where the unit has no experience
    int errorPoints = 0;           // the probable number of errors
    QList<BackwardColour> colours; // one per backwardFields()
    BackwardMessage message;
};

// Interpolates, for each of the seven units, the number of units that the
// experience rows of the profile deliver with maximumEffort person-months,
// rounded halves to even; derives the error points and classifies the sizes.
// A failing statement throws DbError.
BackwardResult calculateBackward(Database &db, const ProductivityProfile &profile, qint64 maximumEffort);

// Seven errors per thousand statements. A size that could not be derived
// (negative) stays the failure mark -1; the result is clamped to 32 bits.
int errorPointsForStatements(qint64 thousandStatements);

// The duration in months that goes with an effort in person-months:
// Round(2.5 x effort^0.38), halves to even. Nothing for a negative effort
// (the power is undefined there) or one that is not a finite number.
std::optional<int> monthsForEffort(double personMonths);

} // namespace quorimet
