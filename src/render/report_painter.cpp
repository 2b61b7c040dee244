/*
 * Measures a report's bands, breaks them into pages and paints them through one QPainter. paint()
 * prepares the device and hands over to Layout::run, which takes the bands as the document streams
 * them, measures each one and starts a new page when it does not fit. Heights add up from cell to
 * row to section to band, and painting calls the same height functions again, so both passes must
 * keep the same paddings and fonts. writePdf() wraps paint() in an output file that is committed
 * at the end.
 */
#include "report_painter.h"

#include "base/errors.h"
#include "base/output_file.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace quorimet {

namespace ReportPainter {

namespace {

constexpr double RowPadMm = 0.6;     // above and below the text of a row
constexpr double SectionPadMm = 1.0; // inside a framed band's section, above and below its rows
constexpr double HeaderGapMm = 3.0;  // between the page header and the first band

// The painting of one document on one device: measurements in device pixels.
class Layout
{
public:
    Layout(const ReportDocument &doc, QPainter &painter, double dotsPerMm)
        : m_doc(doc)
        , m_painter(painter)
        , m_dpmm(dotsPerMm)
    {
    }

    // At 300 dots per inch, 10 mm is about 118.1 pixels; fractions are kept so that rounding does
    // not add up down the page.
    double px(double mm) const { return mm * m_dpmm; }

    QFont font(double points, bool bold, bool underline)
    {
        // Tenths of a point sit above two style bits: 10.5 points bold gives 105 << 2 | 2 = 422.
        // The family is left out because one Layout serves one document.
        const quint32 key = quint32(points * 10) << 2 | quint32(bold) << 1 | quint32(underline);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            QFont f(m_doc.fontFamily);
            f.setPointSizeF(points);
            f.setBold(bold);
            f.setUnderline(underline);
            // Plain Latin text needs no shaping; without it no ligature hides
            // the letters from a reader that copies text out of the PDF.
            f.setStyleStrategy(QFont::PreferNoShaping);
            it = m_fonts.insert(key, f);
        }
        return it.value();
    }

    // Measured for the painter's device, since screen metrics would give other widths and line
    // breaks. The reference points into m_metrics and a later call that inserts may move it, so
    // finish with it before asking for another font.
    const QFontMetricsF &metrics(const QFont &f)
    {
        const QString key = f.key();
        auto it = m_metrics.find(key);
        if (it == m_metrics.end())
            it = m_metrics.insert(key, QFontMetricsF(f, m_painter.device()));
        return it.value();
    }

    static int alignment(ReportCell::Align align)
    {
        switch (align) {
        case ReportCell::Align::Center: return Qt::AlignHCenter;
        case ReportCell::Align::Right: return Qt::AlignRight;
        case ReportCell::Align::Left: break;
        }
        return Qt::AlignLeft;
    }

    // The height a cell's text needs in its width.
    double cellHeight(const ReportCell &cell, double points)
    {
        const QFont f = font(points, cell.bold, cell.underline);
        const QFontMetricsF &fm = metrics(f);
        const double width = px(cell.widthMm);
        // One line is enough for a cell that does not wrap, is empty, or fits its width without a
        // line break in the text; the costlier layout below is skipped.
        if (!cell.wrap || cell.text.isEmpty() || (fm.horizontalAdvance(cell.text) <= width && !cell.text.contains(u'\n')))
            return fm.height();
        // The huge height leaves the text free to grow downwards, so the bounds tell how tall it
        // becomes when wrapped at this width.
        const QRectF bounds = fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap | alignment(cell.align), cell.text);
        return qMax(fm.height(), bounds.height());
    }

    double rowHeight(const ReportRow &row)
    {
        // Starting from the plain font's line height keeps a row without cells, or with empty
        // ones, one line high.
        double h = metrics(font(row.fontPoints, false, false)).height();
        for (const ReportCell &cell : row.cells)
            h = qMax(h, cellHeight(cell, row.fontPoints));
        return h + 2 * px(RowPadMm);
    }

    double sectionPad(const ReportBand &band) const { return band.framed ? px(SectionPadMm) : 0.0; }

    // The padding counts even without rows, so an empty section of a framed band is still 2 mm
    // high.
    double sectionHeight(const ReportSection &section, double pad)
    {
        double h = 2 * pad;
        for (const ReportRow &row : section.rows)
            h += rowHeight(row);
        return h;
    }

    double bandHeight(const ReportBand &band)
    {
        double h = 0;
        for (const ReportSection &s : band.sections)
            h += sectionHeight(s, sectionPad(band));
        return h;
    }

    // The height must be the one rowHeight() gave, padding included, because the padding is taken
    // off again here.
    void paintRow(const ReportRow &row, double top, double height)
    {
        for (const ReportCell &cell : row.cells) {
            if (cell.text.isEmpty())
                continue;
            m_painter.setFont(font(row.fontPoints, cell.bold, cell.underline));
            const QRectF rect(px(cell.leftMm), top + px(RowPadMm), px(cell.widthMm), height - 2 * px(RowPadMm));
            int flags = alignment(cell.align) | Qt::AlignTop;
            if (cell.wrap)
                flags |= Qt::TextWordWrap;
            m_painter.drawText(rect, flags, cell.text);
        }
    }

    void paintBand(const ReportBand &band, double top)
    {
        const double width = px(ReportPage::ContentWidthMm);
        double y = top;
        for (const ReportSection &section : band.sections) {
            const double pad = sectionPad(band);
            const double h = sectionHeight(section, pad);
            // A line above the band's first section is left out: y still equals top there.
            if (section.lineAbove && y > top)
                m_painter.drawLine(QPointF(0, y), QPointF(width, y));
            for (double x : section.dividersMm)
                m_painter.drawLine(QPointF(px(x), y), QPointF(px(x), y + h));
            double rowTop = y + pad;
            for (const ReportRow &row : section.rows) {
                const double rh = rowHeight(row);
                paintRow(row, rowTop, rh);
                rowTop += rh;
            }
            y += h;
        }
        // The frame comes after the sections because its height, y - top, is known once they have
        // been laid out.
        if (band.framed)
            m_painter.drawRect(QRectF(0, top, width, y - top));
        if (band.lineBelow)
            m_painter.drawLine(QPointF(0, y), QPointF(width, y));
    }

    // Paints the page header; returns where the bands begin.
    double paintPageHeader(int page)
    {
        const QString left = ReportDocument::headerText(m_doc.headerLeft, page);
        const QString centre = ReportDocument::headerText(m_doc.headerCentre, page);
        const QString right = ReportDocument::headerText(m_doc.headerRight, page);
        // Without header texts no gap is kept either, and the bands begin at the top edge of the
        // content area.
        if (left.isEmpty() && centre.isEmpty() && right.isEmpty())
            return 0;
        const double w = ReportPage::ContentWidthMm;
        ReportRow row;
        row.fontPoints = m_doc.fontPoints;
        // The columns take a quarter, a half and a quarter: 47.5, 95 and 47.5 mm of a 190 mm
        // width. The centre text alone wraps, so a long title makes the header taller and moves
        // the bands down.
        row.cells = {{0, w / 4, left, ReportCell::Align::Left, false},
                     {w / 4, w / 2, centre, ReportCell::Align::Center, true},
                     {w * 3 / 4, w / 4, right, ReportCell::Align::Right, false}};
        const double h = rowHeight(row);
        paintRow(row, 0, h);
        return h + px(HeaderGapMm);
    }

    int run(QPagedPaintDevice &device)
    {
        const double pageHeight = px(ReportPage::ContentHeightMm);
        int page = 1;
        double y = paintPageHeader(page);
        // A copy: streamed bands are gone once painted, and the column header
        // repeats on every page after its own.
        std::optional<ReportBand> columnHeader;
        bool bandsOnPage = false;
        m_doc.forEachBand([&](const ReportBand &band) {
            const bool isColumnHeader = band.kind == ReportBand::Kind::ColumnHeader;
            if (isColumnHeader)
                columnHeader = band;
            const double h = bandHeight(band);
            // With a page height of 3000, a band of 120 at y = 2900 moves to the next page, while
            // one of 100 just fits. Without bandsOnPage, a band taller than the page, or a break
            // asked for before the first band, would leave a page with nothing but its header.
            if (bandsOnPage && (band.pageBreakBefore || y + h > pageHeight)) {
                if (!device.newPage())
                    throw Error(QStringLiteral("The printer refused a new page"));
                ++page;
                y = paintPageHeader(page);
                bandsOnPage = false;
                // A column header that causes the break is painted below as the band itself, so
                // repeating it here would print it twice.
                if (columnHeader && !isColumnHeader) {
                    paintBand(*columnHeader, y);
                    y += bandHeight(*columnHeader);
                }
            }
            paintBand(band, y);
            y += h;
            bandsOnPage = true;
        });
        // Counting starts at 1, so a report without bands that may print when empty still yields
        // one page.
        return page;
    }

private:
    const ReportDocument &m_doc;
    QPainter &m_painter;
    double m_dpmm;
    QHash<quint32, QFont> m_fonts;
    QHash<QString, QFontMetricsF> m_metrics;
};

} // namespace

int paint(const ReportDocument &document, QPagedPaintDevice &device)
{
    if (!document.printWhenEmpty && !document.hasDetail())
        return 0;
    const QMarginsF margins(ReportPage::MarginMm, ReportPage::MarginMm, ReportPage::MarginMm, ReportPage::MarginMm);
    // Set before the painter begins so that the first page already has this layout; with these
    // margins, coordinate 0,0 is the corner of the content area.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("The report cannot be printed: the printer or file is not available"));
    const double dotsPerMm = device.logicalDpiY() / 25.4;
    Layout layout(document, painter, dotsPerMm);
    // Lines are 0.2 mm thick, about 2.4 pixels at 300 dots per inch, and at least one pixel on
    // coarse devices.
    painter.setPen(QPen(Qt::black, qMax(1.0, 0.2 * dotsPerMm)));
    const int pages = layout.run(device);
    // Ended explicitly because the painter's destructor could not report a failure to finish the
    // document.
    if (!painter.end())
        throw Error(QStringLiteral("The report could not be completed"));
    return pages;
}

int writePdf(const ReportDocument &document, const QString &path)
{
    // Tested before the file is opened, so an empty report creates no output; paint() itself would
    // just return 0.
    if (!document.printWhenEmpty && !document.hasDetail())
        throw Error(QStringLiteral("Nothing to print: the table holds no rows"));
    OutputFile file(path);
    if (!file.open())
        throw FileError(QStringLiteral("Cannot write the file %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    int pages = 0;
    {
        // The inner block destroys the writer before commit(), because it writes through the
        // file's device. An exception from paint() skips the commit altogether.
        QPdfWriter writer(&file.device());
        // Must precede paint(), which derives its pixels per millimetre from the device's
        // resolution.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Quorimet"));
        writer.setTitle(document.headerCentre);
        pages = paint(document, writer);
    }
    if (!file.commit())
        throw FileError(QStringLiteral("Cannot write the file %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    return pages;
}

} // namespace ReportPainter

} // namespace quorimet
