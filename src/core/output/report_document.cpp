/*
 * Walks the bands of a report and lays them out as plain text on a grid of fixed-width characters.
 * forEachLine drives the work: it takes bands from forEachBand, turns each row into lines with
 * appendRow and passes them on one at a time. lines() collects them in memory, while write() sends
 * them to a file in blocks, so a streamed report need not be held as a whole. Millimetre positions
 * become character columns in one helper, which keeps cells of different rows aligned.
 */
#include "report_document.h"

#include "base/errors.h"
#include "base/output_file.h"

#include <QDir>

#include <cmath>

namespace quorimet {

bool ReportDocument::hasDetail() const
{
    // Held bands are searched, but streamed ones are judged by their stated count, so asking does
    // not start reading the rows.
    for (const ReportBand &band : bands)
        if (band.kind == ReportBand::Kind::Detail)
            return true;
    return streamedBands && streamedDetails > 0;
}

void ReportDocument::forEachBand(const BandSink &visit) const
{
    // Held bands come before streamed ones. Each call runs streamedBands anew, so a second walk
    // over the document repeats its reading.
    for (const ReportBand &band : bands)
        visit(band);
    if (streamedBands)
        streamedBands(visit);
}

QString ReportDocument::headerText(const QString &text, int page)
{
    QString result = text;
    result.replace(PageNumber, QString::number(page));
    return result;
}

namespace ReportText {

namespace {

int column(double mm)
{
    // Rounds to the nearest column. Callers round the two edges of a cell, not its width: with 2
    // mm characters, cells at 0-5 and 5-10 mm get the edges 0, 3 and 5, so they meet exactly,
    // whereas two rounded widths would add up to 6.
    return int(std::lround(mm / CharWidthMm));
}

// One row of cells as text lines: each cell wrapped into its character span
// and aligned there; a cell never starts before the end of the one printed
// before it on the same line.
void appendRow(const std::function<void(QString &)> &out, const QList<ReportCell> &cells)
{
    // A row without cells prints nothing, but a row whose cells are all empty still gives one
    // blank line, as height starts at 1.
    if (cells.isEmpty())
        return;
    QList<QStringList> wrapped;
    qsizetype height = 1;
    for (const ReportCell &cell : cells) {
        const int width = qMax(1, column(cell.leftMm + cell.widthMm) - column(cell.leftMm));
        // A cell that does not wrap stays on one line: "A\r\nB" becomes "A B". It is not cut to
        // its width and may push later cells to the right.
        QStringList parts = cell.wrap ? wrap(cell.text, width)
                                      : QStringList{QString(cell.text).replace(u'\n', u' ').remove(u'\r')};
        height = qMax(height, parts.size());
        wrapped.append(parts);
    }
    for (qsizetype line = 0; line < height; ++line) {
        QString text;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QStringList &parts = wrapped.at(i);
            if (line >= parts.size() || parts.at(line).isEmpty())
                continue;
            const ReportCell &cell = cells.at(i);
            const QString &part = parts.at(line);
            const int left = column(cell.leftMm);
            const int width = qMax(1, column(cell.leftMm + cell.widthMm) - left);
            int start = left;
            // With a width of 10 and a text of 4, free is 6: right alignment starts 6 columns in,
            // centring 3. A text that fills or exceeds the cell starts at its left edge.
            const int free = width - int(part.size());
            if (free > 0) {
                if (cell.align == ReportCell::Align::Right)
                    start += free;
                else if (cell.align == ReportCell::Align::Center)
                    start += free / 2;
            }
            // Leaves at least one blank after the previous cell. If the line already has 12
            // characters and the next cell belongs at column 10, it starts at 13. This also keeps
            // the padding count below from going negative.
            const int earliest = text.isEmpty() ? 0 : int(text.size()) + 1;
            start = qMax(start, earliest);
            text += QString(start - text.size(), u' ');
            text += part;
        }
        out(text);
    }
}

} // namespace

QStringList wrap(const QString &text, int width)
{
    width = qMax(1, width);
    QStringList result;
    // Line breaks inside a value print as breaks.
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString &paragraph : paragraphs) {
        // Blanks inside a text stay as written; a line break replaces only the
        // blank it falls on.
        const QStringList words = paragraph.trimmed().split(u' ');
        QString line;
        for (const QString &word : words) {
            // Skips empty words only at the start of a line; later ones stand for repeated blanks
            // and are kept.
            if (line.isEmpty() && word.isEmpty())
                continue;
            // With width 7, "one two three" gives "one two" (3 + 1 + 3 = 7 still fits) and then
            // "three". A word longer than the width is not split and gets a line of its own.
            if (line.isEmpty())
                line = word;
            else if (line.size() + 1 + word.size() <= width)
                line += u' ' + word;
            else {
                result.append(line);
                line = word;
            }
        }
        // The result holds at least one entry, even for an empty text. An empty paragraph after
        // the first adds no line, so "A\n\nB" gives two.
        if (!line.isEmpty() || result.isEmpty())
            result.append(line);
    }
    return result;
}

qsizetype forEachLine(const ReportDocument &document, const std::function<void(const QString &line)> &visit)
{
    // Leaves before the header is laid out, so an empty report gives no lines at all unless
    // printWhenEmpty is set.
    if (!document.printWhenEmpty && !document.hasDetail())
        return 0;
    qsizetype count = 0;
    const std::function<void(QString &)> emit = [&](QString &line) {
        // Trailing blanks carry nothing.
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1) == u' ')
            --end;
        line.truncate(end);
        ++count;
        visit(line);
    };
    const double width = ReportPage::ContentWidthMm;
    // Text output has no pages, so the header is printed once, with page number 1.
    const QString left = ReportDocument::headerText(document.headerLeft, 1);
    const QString centre = ReportDocument::headerText(document.headerCentre, 1);
    const QString right = ReportDocument::headerText(document.headerRight, 1);
    if (!left.isEmpty() || !centre.isEmpty() || !right.isEmpty()) {
        // The sides take a quarter of the width each and the centre takes half; only the centre
        // wraps.
        ReportCell l{0.0, width / 4, left, ReportCell::Align::Left, false};
        ReportCell c{width / 4, width / 2, centre, ReportCell::Align::Center, true};
        ReportCell r{width * 3 / 4, width / 4, right, ReportCell::Align::Right, false};
        appendRow(emit, {l, c, r});
    }
    document.forEachBand([&](const ReportBand &band) {
        for (const ReportSection &section : band.sections)
            for (const ReportRow &row : section.rows)
                appendRow(emit, row.cells);
    });
    return count;
}

QStringList lines(const ReportDocument &document)
{
    QStringList out;
    forEachLine(document, [&out](const QString &line) { out.append(line); });
    return out;
}

qsizetype write(const ReportDocument &document, const QString &path)
{
    const auto failed = [&path](const OutputFile &file) {
        return FileError(QStringLiteral("Cannot write the file %1: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    OutputFile file(path);
    if (!file.open())
        throw failed(file);
    // Written in blocks: the file is unbuffered, and a line at a time would
    // be a system call per line.
    QByteArray block;
    // An exception from a failed write passes out through the walk, so commit() is not reached.
    const qsizetype count = forEachLine(document, [&](const QString &line) {
        block += line.toUtf8();
        block += '\n';
        // Checked after a whole line, so a block can exceed 64 KiB by part of a line but never
        // splits one.
        if (block.size() >= 64 * 1024) {
            // A full disk ends the printout here, not after the last row.
            if (!file.write(block))
                throw failed(file);
            block.clear();
        }
    });
    // Writes what is left of the last block. The line count is returned only after commit() has
    // succeeded.
    if (!file.write(block) || !file.commit())
        throw failed(file);
    return count;
}

} // namespace ReportText

} // namespace quorimet
