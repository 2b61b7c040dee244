#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorimet {

// A report as data: an A4 page in millimetres with its page header and a run
// of bands, each band a column of sections whose rows hold positioned cells.
// Nothing here knows fonts or devices; the painting layer lays the bands out
// on pages and the text channel below renders the same data as plain lines,
// so both outputs show the same fields in the same order and places.
namespace ReportPage {
inline constexpr double WidthMm = 210.0;
inline constexpr double HeightMm = 297.0;
inline constexpr double MarginMm = 10.0;
inline constexpr double ContentWidthMm = WidthMm - 2 * MarginMm;
inline constexpr double ContentHeightMm = HeightMm - 2 * MarginMm;
} // namespace ReportPage

struct ReportCell
{
    enum class Align { Left, Center, Right };

    double leftMm = 0.0;  // from the left margin
    double widthMm = 0.0;
    QString text;
    Align align = Align::Left;
    bool wrap = true; // word-wrapped into its width, growing the row in height
    bool bold = false;
    bool underline = false;
};

struct ReportRow
{
    QList<ReportCell> cells;
    double fontPoints = 10.0;
};

// A part of a band: its rows, a horizontal line above it (between parts) and
// vertical lines at the given positions over its full height (between columns).
struct ReportSection
{
    QList<ReportRow> rows;
    bool lineAbove = false;
    QList<double> dividersMm;
};

struct ReportBand
{
    enum class Kind {
        Title,        // printed once, at the top of the first page
        ColumnHeader, // printed at the top of every page, after the page header
        Detail,
    };
    Kind kind = Kind::Detail;
    QList<ReportSection> sections;
    bool framed = false;    // a frame around the whole band
    bool lineBelow = false; // a line under the band
    bool pageBreakBefore = false; // starts a new page (unless it is the first band)
};

struct ReportDocument
{
    // The page header of every page: left, centre and right texts; "%page%"
    // in any of them stands for the page number.
    QString headerLeft;
    QString headerCentre;
    QString headerRight;
    QString fontFamily = QStringLiteral("Arial");
    double fontPoints = 10.0;
    // False: a report without detail rows prints nothing at all.
    bool printWhenEmpty = true;
    QList<ReportBand> bands;
    // Bands that follow those above without being held: a printout of a table
    // of any size makes each row's band as the painter or the text channel
    // asks for it, so that only one band is in memory. streamedDetails tells
    // how many detail bands it gives (a count read beforehand), which is what
    // hasDetail() needs to know before anything is made.
    using BandSink = std::function<void(const ReportBand &)>;
    std::function<void(const BandSink &)> streamedBands;
    qint64 streamedDetails = 0;

    static inline const QString PageNumber = QStringLiteral("%page%");

    bool hasDetail() const;
    // Every band in order: the held ones, then the streamed ones.
    void forEachBand(const BandSink &visit) const;
    // The header texts with the page number filled in.
    static QString headerText(const QString &text, int page);
};

// The plain-text channel: one text line per printed line, the page header at
// the top as on the first page, every cell at the character column matching
// its place on the page (a character is ReportText::CharWidthMm wide),
// word-wrapped into its width, cells of a row in their printed order with at
// least one blank between them. Lines and frames are not drawn.
namespace ReportText {
inline constexpr double CharWidthMm = 1.25;
QStringList lines(const ReportDocument &document);
// The same lines one at a time, as they are made; returns their count.
qsizetype forEachLine(const ReportDocument &document, const std::function<void(const QString &line)> &visit);
// Word-wraps text into lines of at most width characters; a word longer than
// the width keeps a line of its own. An empty text gives one empty line.
QStringList wrap(const QString &text, int width);
// Writes the lines, each ended by a line break, through a temporary file that
// replaces the target only when complete, each line as it is made. Returns
// the number of lines; throws FileError naming the file.
qsizetype write(const ReportDocument &document, const QString &path);
} // namespace ReportText

} // namespace quorimet
