#include "productivity_interpolation.h"

#include "database/database.h"
#include "estimation/rounding.h"
#include "base/errors.h"

namespace quorimet {

namespace {

struct Point
{
    qint64 x = 0;
    qint64 y = -1;
};

bool isProgramColumn(const QString &column)
{
    return column == ProductivityColumn::Units || column == ProductivityColumn::PersonMonths
           || column == ProductivityColumn::CostPerPersonMonth;
}

// The slope term dy * (key - x0) / dx, 0 when the two x values coincide. The
// differences are taken in double: a key clamped to the 64-bit range (a huge or
// hugely negative size) would overflow an integer subtraction.
double along(qint64 key, const Point &from, double dy, double dx)
{
    if (dx == 0.0)
        return 0.0;
    return (double(key) - double(from.x)) * dy / dx;
}

double difference(qint64 a, qint64 b)
{
    return double(a) - double(b);
}

} // namespace

double InterpolateProductivity(Database &db, const ProductivityProfile &profile, const QString &sizeUnit, qint64 key,
                               const QString &lookupColumn, const QString &searchedColumn)
{
    if (!isProgramColumn(lookupColumn) || !isProgramColumn(searchedColumn))
        throw Error(QStringLiteral("Invalid productivity column: %1, %2").arg(lookupColumn, searchedColumn));

    const QString unit = (sizeUnit == QLatin1String("COMO") || sizeUnit == QLatin1String("KDSI"))
                             ? QStringLiteral("KDSI")
                             : sizeUnit;
    const Rows rows = db.query(QStringLiteral("select %1 as lookup_value, %2 as searched_value from Productivitys.db "
                                              "where productivity_type = :unit and Project_Type = :type "
                                              "and Project_Technology = :technology order by 1")
                                   .arg(lookupColumn, searchedColumn),
                               {{QStringLiteral("unit"), unit},
                                {QStringLiteral("type"), profile.projectType},
                                {QStringLiteral("technology"), profile.projectTechnology}});
    if (rows.isEmpty())
        return -1.0;

    Point low;
    Point previous;
    Point high;
    for (const QVariantList &row : rows.rows) {
        // A null reads as 0, as a division by zero in the cost column does.
        const Point p{roundHalfEven(row.at(0).toDouble()), roundHalfEven(row.at(1).toDouble())};
        if (p.x == key)
            return p.y < 0 ? 0.0 : double(p.y);
        if (p.x < key) {
            previous = low;
            if (previous.y < 0)
                previous.y = 0;
            low = p;
        } else {
            high = p;
            break;
        }
    }

    double result = 0.0;
    if (low.y > 0 && high.y > 0)
        result = double(low.y) + along(key, low, difference(high.y, low.y), difference(high.x, low.x));
    else if (high.y < 0)
        result = double(previous.y)
                 + along(key, previous, difference(low.y, previous.y), difference(low.x, previous.x));
    else if (low.y < 0 && searchedColumn == ProductivityColumn::CostPerPersonMonth)
        result = double(high.y); // a rate does not fall to zero with the size: the first row's rate holds below it
    else if (low.y < 0)
        result = high.x == 0 ? double(high.y)
                             : double(high.y) - difference(high.x, key) * double(high.y) / double(high.x);
    return result < 0.0 ? 0.0 : result;
}

} // namespace quorimet
