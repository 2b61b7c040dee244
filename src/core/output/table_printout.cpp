/*
 * Turns the rows of a dataset into a printable table whose grid column widths are scaled to the
 * printed band. frame() computes the slots from the columns, and cell() converts them to
 * millimetres for titles and values alike. build() copies the posted rows into the document, while
 * stream() stores a function that reads them when the document is walked, so there the dataset
 * must stay alive.
 */
#include "table_printout.h"

#include "output/file_name.h"
#include "tables/dataset.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace quorimet {

namespace TablePrintout {

namespace {

// A grid cell of the desktop program: an average character of its font and
// the cell's padding.
constexpr int CharPx = 7;
constexpr int PaddingPx = 8;
// Used when no width is known: 10 * 7 + 8 = 78 pixels.
constexpr int DefaultChars = 10;

} // namespace

// Widths of 78 and 148 on the 718 pixel band leave 708 after two gaps, a scale of about 3.13. The
// slots become 244 wide at 0 and 463 wide at 249.
QList<Slot> layout(const QList<int> &widthsPx, int bandWidthPx, int gapPx)
{
    QList<Slot> slots;
    const qsizetype count = qMin<qsizetype>(widthsPx.size(), Slots);
    if (count == 0)
        return slots;
    // Every grid column takes a share, also those beyond the slots.
    double sum = 0.0;
    for (int w : widthsPx)
        sum += qMax(0, w);
    // A sum of zero would divide by zero, so the scale is then 0 and the slots have no width.
    const double scale = sum > 0 ? double(bandWidthPx - gapPx * int(widthsPx.size())) / sum : 0.0;
    int left = 0;
    for (qsizetype i = 0; i < count; ++i) {
        Slot slot;
        // The outer limit matters when the gaps alone exceed the band and the scale turns
        // negative.
        slot.width = qMax(0, int(std::floor(qMax(0, widthsPx.at(i)) * scale)));
        slot.left = i == 0 ? 0 : left;
        left = slot.left + slot.width + gapPx;
        slots.append(slot);
    }
    return slots;
}

int gridWidthPx(int displayWidthChars)
{
    return (displayWidthChars > 0 ? displayWidthChars : DefaultChars) * CharPx + PaddingPx;
}

QList<Column> gridColumns(const Dataset &dataset)
{
    QList<Column> columns;
    for (const FieldDef &field : dataset.gridFields()) {
        int chars = field.displayWidth;
        // Without a display width, a lookup field goes by its lookup size, then any field by its
        // own size; 0 leaves the default to gridWidthPx().
        if (chars <= 0)
            chars = field.isLookup() && field.lookupSize > 0 ? field.lookupSize : (field.size > 0 ? field.size : 0);
        columns.append({field.title(), field.name, gridWidthPx(chars)});
    }
    return columns;
}

QString title(const QString &projectName, const QString &productNameLong, const QString &caption)
{
    // The three texts are filled in at once, so a "%2" inside a project name prints as it stands.
    return QStringLiteral("%1 / %2 - %3").arg(projectName, productNameLong, caption);
}

QString tableFileName(const QString &tableName)
{
    // Replacing the suffix settles its case: "items.db" and "items" both give "items.DB".
    if (tableName.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        return tableName.left(tableName.size() - 3) + QStringLiteral(".DB");
    return tableName + QStringLiteral(".DB");
}

QString textFileName(const QString &projectName, const QString &tableName)
{
    return fileNamePart(projectName) + u'_' + fileNamePart(tableFileName(tableName)) + QStringLiteral(".TXT");
}

namespace {

// The page header and the column titles; the detail bands are the caller's.
// cell makes the cell of slot i with a text.
ReportDocument frame(const QString &titleText, const QList<Column> &columns, QList<Slot> &slots)
{
    ReportDocument doc;
    doc.printWhenEmpty = false;
    doc.headerLeft = QStringLiteral("Page : ") + ReportDocument::PageNumber;
    doc.headerCentre = titleText;
    doc.headerRight = QStringLiteral("Printed on  ") + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);

    QList<int> widths;
    for (const Column &c : columns)
        widths.append(c.widthPx);
    slots = layout(widths);
    return doc;
}

ReportCell cell(const QList<Slot> &slots, qsizetype i, const QString &text)
{
    ReportCell c;
    c.leftMm = slots.at(i).left * MmPerPx;
    c.widthMm = slots.at(i).width * MmPerPx;
    c.text = text;
    c.align = i == 0 ? ReportCell::Align::Left : ReportCell::Align::Center;
    c.wrap = true;
    return c;
}

ReportBand columnHeader(const QList<Column> &columns, const QList<Slot> &slots)
{
    ReportBand header;
    header.kind = ReportBand::Kind::ColumnHeader;
    header.lineBelow = true;
    ReportRow titles;
    // Slots match the first columns by index, so columns beyond the last slot get no title.
    for (qsizetype i = 0; i < slots.size(); ++i)
        titles.cells.append(cell(slots, i, columns.at(i).title.trimmed()));
    header.sections.append({{titles}, false, {}});
    return header;
}

} // namespace

ReportDocument build(const QString &titleText, const QList<Column> &columns, const Dataset &dataset)
{
    QList<Slot> slots;
    ReportDocument doc = frame(titleText, columns, slots);
    doc.bands.append(columnHeader(columns, slots));

    // A closed dataset leaves only the column titles, and with printWhenEmpty false nothing
    // prints.
    const int rows = dataset.isOpen() ? dataset.recordCount() : 0;
    doc.bands.reserve(rows + 1);
    for (int r = 0; r < rows; ++r) {
        if (dataset.rowId(r) < 0)
            continue; // a new row not yet posted is not part of the table
        ReportBand detail;
        ReportRow values;
        for (qsizetype i = 0; i < slots.size(); ++i)
            values.cells.append(cell(slots, i, dataset.displayText(r, columns.at(i).field)));
        detail.sections.append({{values}, false, {}});
        doc.bands.append(detail);
    }
    return doc;
}

ReportDocument stream(const QString &titleText, const QList<Column> &columns, Dataset &dataset)
{
    QList<Slot> slots;
    ReportDocument doc = frame(titleText, columns, slots);
    doc.bands.append(columnHeader(columns, slots));
    QStringList fields;
    for (qsizetype i = 0; i < slots.size(); ++i)
        fields.append(columns.at(i).field);
    // Counted once here, while the rows are read anew each time streamedBands runs.
    doc.streamedDetails = dataset.countRows();
    // slots and fields are copied because they are locals of this call; the dataset is held by
    // reference.
    doc.streamedBands = [&dataset, slots, fields](const ReportDocument::BandSink &sink) {
        // One band, its cells rewritten for every row.
        ReportBand detail;
        detail.sections.append({{ReportRow{}}, false, {}});
        // This reference writes straight into the band, so a sink must finish with it before
        // returning: even a copy shares these cells and would take on the next row's texts.
        QList<ReportCell> &cells = detail.sections.first().rows.first().cells;
        for (qsizetype i = 0; i < slots.size(); ++i)
            cells.append(cell(slots, i, QString()));
        dataset.forEachRow(fields, [&](const QStringList &texts) {
            for (qsizetype i = 0; i < texts.size(); ++i)
                cells[i].text = texts.at(i);
            sink(detail);
        });
    };
    return doc;
}

} // namespace TablePrintout

} // namespace quorimet
