#pragma once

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

// Piecewise-linear lookup in the experience rows (Productivitys) of one size
// unit and of the profile's project type and technology: finds the value of
// the searched column where the lookup column equals key. The units COMO and
// KDSI both read the KDSI rows.
//
// Between two rows the value is interpolated; above the last row it is
// extrapolated along the last two rows (with one row, along the line through
// the origin); below the first row it follows the line from the origin to that
// row, except for the cost per person-month, a rate, which keeps the first
// row's value there. Both columns are read as integers, rounded halves to even.
//
// Returns -1 when no row matches; otherwise a value of 0 or more (a negative
// result, also of an exact hit, becomes 0). Throws Error for a column text
// that is none of ProductivityColumn, DbError for a failing statement.
double InterpolateProductivity(Database &db, const ProductivityProfile &profile, const QString &sizeUnit, qint64 key,
                               const QString &lookupColumn, const QString &searchedColumn);

} // namespace quorimet
