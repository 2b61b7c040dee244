#pragma once

#include <QList>
#include <QString>

namespace quorimet {

class Database;

// A cell of the productivity table: the experience rows of one size unit,
// project type and technology, the rows an interpolation reads together.
struct CellKey
{
    QString unit;
    QString projectType;
    QString technology;

    bool operator==(const CellKey &) const = default;
};

// A finished project of the experience as the accuracy figures use it.
struct ExperienceRow
{
    QString name;
    double units = 0.0;
    double personMonths = 0.0;
    double totalCosts = 0.0;
};

struct ExperienceCell
{
    CellKey key;
    QList<ExperienceRow> rows; // in ascending units, as the interpolation walks them
};

// Which cells to read; an empty code matches every cell.
struct CellFilter
{
    QString unit;
    QString projectType;
    QString technology;

    bool matches(const CellKey &key) const;
};

// Every cell of the productivity table (Productivitys), ordered by unit, type
// and technology; the codes are compared as stored, as the run compares them,
// and shown without their padding. Throws DbError.
QList<ExperienceCell> readExperienceCells(Database &db);

// The cells of one size unit (COMO and KDSI read the KDSI rows).
QList<ExperienceCell> cellsOfUnit(const QList<ExperienceCell> &cells, const QString &unit);

} // namespace quorimet
