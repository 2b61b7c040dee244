#include "productivity_interpolation.h"

#include "database/database.h"
#include "estimation/rounding.h"
#include "base/errors.h"

#include <algorithm>

namespace quorimet {

namespace {

struct Point
{
    double x = 0;
    double y = -1;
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
    return (double(key) - from.x) * dy / dx;
}

} // namespace

QString experienceUnit(const QString &sizeUnit)
{
    return (sizeUnit == QLatin1String("COMO") || sizeUnit == QLatin1String("KDSI")) ? QStringLiteral("KDSI")
                                                                                     : sizeUnit;
}

QList<ExperiencePoint> experiencePoints(const QList<std::pair<double, double>> &rows)
{
    QList<ExperiencePoint> points;
    points.reserve(rows.size());
    qsizetype groupSize = 0;
    double groupSum = 0.0;
    for (const auto &[lookup, searched] : rows) {
        const qint64 x = roundHalfEven(lookup);
        const double y = double(roundHalfEven(searched));
        if (!points.isEmpty() && points.constLast().x == x) {
            ++groupSize;
            groupSum += y;
            points.last().y = groupSum / double(groupSize);
        } else {
            points.append({x, y});
            groupSize = 1;
            groupSum = y;
        }
    }
    return points;
}

double interpolateExperience(const ExperiencePoint *begin, const ExperiencePoint *end, qint64 key, bool rate)
{
    if (begin == end)
        return -1.0;
    // Only the two points below the key and the first above it count: find
    // the first point not below the key.
    const ExperiencePoint *above =
        std::lower_bound(begin, end, key, [](const ExperiencePoint &p, qint64 k) { return p.x < k; });
    if (above != end && above->x == key)
        return above->y < 0 ? 0.0 : above->y;

    Point low;
    Point previous;
    Point high;
    // The walk over the rows below the key keeps the last two; the one before
    // the last starts as the origin's (0, 0) with one row below.
    if (above - begin >= 1) {
        low = {double((above - 1)->x), (above - 1)->y};
        previous = above - begin >= 2 ? Point{double((above - 2)->x), (above - 2)->y} : Point{0.0, -1.0};
        if (previous.y < 0)
            previous.y = 0;
    }
    if (above != end)
        high = {double(above->x), above->y};

    double result = 0.0;
    if (low.y > 0 && high.y > 0)
        result = low.y + along(key, low, high.y - low.y, high.x - low.x);
    else if (high.y < 0)
        result = previous.y + along(key, previous, low.y - previous.y, low.x - previous.x);
    else if (low.y < 0 && rate)
        result = high.y; // a rate does not fall to zero with the size: the first row's rate holds below it
    else if (low.y < 0)
        result = high.x == 0 ? high.y : high.y - (high.x - double(key)) * high.y / high.x;
    return result < 0.0 ? 0.0 : result;
}

QList<ExperiencePoint> readExperiencePoints(Database &db, const ProductivityProfile &profile, const QString &sizeUnit,
                                            const QString &lookupColumn, const QString &searchedColumn)
{
    if (!isProgramColumn(lookupColumn) || !isProgramColumn(searchedColumn))
        throw Error(QStringLiteral("Invalid productivity column: %1, %2").arg(lookupColumn, searchedColumn));

    const Rows rows = db.query(QStringLiteral("select %1 as lookup_value, %2 as searched_value from Productivitys.db "
                                              "where productivity_type = :unit and Project_Type = :type "
                                              "and Project_Technology = :technology order by 1")
                                   .arg(lookupColumn, searchedColumn),
                               {{QStringLiteral("unit"), experienceUnit(sizeUnit)},
                                {QStringLiteral("type"), profile.projectType},
                                {QStringLiteral("technology"), profile.projectTechnology}});
    QList<std::pair<double, double>> values;
    values.reserve(rows.rows.size());
    // A null reads as 0, as a division by zero in the cost column does.
    for (const QVariantList &row : rows.rows)
        values.append({row.at(0).toDouble(), row.at(1).toDouble()});
    return experiencePoints(values);
}

double InterpolateProductivity(Database &db, const ProductivityProfile &profile, const QString &sizeUnit, qint64 key,
                               const QString &lookupColumn, const QString &searchedColumn)
{
    const QList<ExperiencePoint> points = readExperiencePoints(db, profile, sizeUnit, lookupColumn, searchedColumn);
    return interpolateExperience(points, key, searchedColumn == ProductivityColumn::CostPerPersonMonth);
}

} // namespace quorimet
