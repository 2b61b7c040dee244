#pragma once

#include "output/report_document.h"

#include <QList>
#include <QString>

namespace quorimet {

class Dataset;

// The generic printout of a table window: its grid's columns (at most eight
// slots) over the rows the window shows, the column widths scaled from the
// grid's pixel widths onto the printed band.
namespace TablePrintout {

inline constexpr int Slots = 8;
// The band the columns share, in the pixels of a 96-dpi screen: the printable
// width of A4 with 10 mm margins.
inline constexpr int BandWidthPx = 718;
inline constexpr int GapPx = 5;
inline constexpr double MmPerPx = 25.4 / 96.0;

// A column of the grid: its title, the field it shows and its width on the
// screen in pixels. Hidden columns take part like the others.
struct Column
{
    QString title;
    QString field;
    int widthPx = 0;
};

// The placement of one column on the band, in pixels.
struct Slot
{
    int left = 0;
    int width = 0;
};

// scale = (band width - gap x columns) / sum of widths; each slot is
// floor(width x scale) wide and starts gap pixels after the one before.
// Columns beyond the eight slots are not placed.
QList<Slot> layout(const QList<int> &widthsPx, int bandWidthPx = BandWidthPx, int gapPx = GapPx);

// The grid's columns of a dataset: its grid fields in order with their
// titles, hidden ones included, each as wide as a grid shows it.
QList<Column> gridColumns(const Dataset &dataset);
// The width a grid gives a field of so many characters (0: the default).
int gridWidthPx(int displayWidthChars);

// "%s / %s - %s": project name, long product name, window caption.
QString title(const QString &projectName, const QString &productNameLong, const QString &caption);
// Project name + "_" + table name with its ".DB" suffix + ".TXT".
QString textFileName(const QString &projectName, const QString &tableName);
// The table name with exactly one ".DB" suffix, as the file name carries it.
QString tableFileName(const QString &tableName);

// The printout of every row of the dataset as it is ordered and filtered,
// cells in the dataset's display format. Nothing prints for an empty dataset.
ReportDocument build(const QString &title, const QList<Column> &columns, const Dataset &dataset);
// The same printout of the rows as the database holds them, made row by row
// while it is painted or written (see Dataset::forEachRow): nothing grows
// with the rows. The rows are counted now; the dataset (open or not) must
// outlive the document.
ReportDocument stream(const QString &title, const QList<Column> &columns, Dataset &dataset);

} // namespace TablePrintout

} // namespace quorimet
