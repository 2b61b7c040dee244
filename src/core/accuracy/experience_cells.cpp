/*
 * Turns the rows of the productivity table into cells and picks cells out by their codes. The
 * reader builds a cell from neighbouring rows with equal keys, so it relies on the order its own
 * query asks for. The selection by unit copies the matching cells and keeps their order.
 */
#include "accuracy/experience_cells.h"

#include "database/database.h"
#include "estimation/productivity_interpolation.h"

namespace quorimet {

bool CellFilter::matches(const CellKey &key) const
{
    // A wanted code of blanks alone is not empty, so it matches only blank codes.
    const auto same = [](const QString &wanted, const QString &code) {
        return wanted.isEmpty() || wanted.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0;
    };
    return same(unit, key.unit) && same(projectType, key.projectType) && same(technology, key.technology);
}

QList<ExperienceCell> readExperienceCells(Database &db)
{
    const Rows rows = db.query(QStringLiteral(
        "select Productivity_Name, Productivity_Type, Project_Type, Project_Technology, Nr_Units, Nr_Person_Months, "
        "Total_Costs from Productivitys.db order by Productivity_Type, Project_Type, Project_Technology, Nr_Units"));
    QList<ExperienceCell> cells;
    for (const QVariantList &row : rows.rows) {
        const CellKey key{row.at(1).toString(), row.at(2).toString(), row.at(3).toString()};
        // Only the last cell is compared: units A, A, B with the same other codes give two cells,
        // of two rows and one.
        if (cells.isEmpty() || !(cells.constLast().key == key))
            cells.append({key, {}});
        cells.last().rows.append(
            {row.at(0).toString().trimmed(), row.at(4).toDouble(), row.at(5).toDouble(), row.at(6).toDouble()});
    }
    return cells;
}

QList<ExperienceCell> cellsOfUnit(const QList<ExperienceCell> &cells, const QString &unit)
{
    const QString wanted = experienceUnit(unit.trimmed());
    QList<ExperienceCell> result;
    for (const ExperienceCell &cell : cells)
        if (cell.key.unit.trimmed() == wanted)
            result.append(cell);
    return result;
}

} // namespace quorimet
