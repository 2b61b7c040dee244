#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace quorimet {

class Database;

// The columns of the experience table that an interpolation may look up or
// search. Only these texts are accepted: they go into the statement as they
// stand, so nothing from outside may ever reach it.
namespace ProductivityColumn {
inline const QString Units = QStringLiteral("nr_units");
inline const QString PersonMonths = QStringLiteral("nr_person_months");
inline const QString CostPerPersonMonth = QStringLiteral("(total_costs / nr_person_months)");
} // namespace ProductivityColumn

// The project whose experience is searched: the experience rows of its type and
// technology are the ones that count.
struct ProductivityProfile
{
    QString projectType;
    QString projectTechnology;
};

// One point of the experience as the interpolation sees it: the lookup value
// and the searched value, both rounded to integers (halves to even), rows of
// the same lookup value merged into one point at the mean of their searched
// values.
struct ExperiencePoint
{
    qint64 x = 0;
    double y = 0.0;
};

// The size unit whose rows an interpolation reads: COMO and KDSI both read the
// KDSI rows.
QString experienceUnit(const QString &sizeUnit);

// The points of rows given as (lookup, searched) values in ascending lookup
// order: both rounded, and rows whose rounded lookup values are equal counted
// as one point at the mean of their rounded searched values, so that the
// order in which a store returns equal rows never changes an estimate.
QList<ExperiencePoint> experiencePoints(const QList<std::pair<double, double>> &rows);

// The piecewise-linear lookup over points in ascending x without repeated x:
// the value at key. Between two points the value is interpolated; above the
// last point it is extrapolated along the last two (with one, along the line
// through the origin); below the first point it follows the line from the
// origin to that point, except for a rate (the cost per person-month), which
// keeps the first point's value there. A point whose value is negative counts
// as absent, as in the walk over the stored rows. Returns -1 without points,
// otherwise 0 or more.
double interpolateExperience(const ExperiencePoint *begin, const ExperiencePoint *end, qint64 key, bool rate);
inline double interpolateExperience(const QList<ExperiencePoint> &points, qint64 key, bool rate)
{
    return interpolateExperience(points.constData(), points.constData() + points.size(), key, rate);
}

// The experience rows (Productivitys) of one size unit and of the profile's
// project type and technology as points of the lookup and searched columns.
// Throws Error for a column text that is none of ProductivityColumn, DbError
// for a failing statement.
QList<ExperiencePoint> readExperiencePoints(Database &db, const ProductivityProfile &profile, const QString &sizeUnit,
                                            const QString &lookupColumn, const QString &searchedColumn);

// Piecewise-linear lookup in the experience rows of one size unit and of the
// profile's project type and technology: the value of the searched column
// where the lookup column equals key (readExperiencePoints, then
// interpolateExperience; the cost per person-month searched is a rate).
//
// Returns -1 when no row matches; otherwise a value of 0 or more (a negative
// result, also of an exact hit, becomes 0). Throws Error for a column text
// that is none of ProductivityColumn, DbError for a failing statement.
double InterpolateProductivity(Database &db, const ProductivityProfile &profile, const QString &sizeUnit, qint64 key,
                               const QString &lookupColumn, const QString &searchedColumn);

} // namespace quorimet
