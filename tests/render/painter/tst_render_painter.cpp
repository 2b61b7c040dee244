// The report painting layer: pages, page headers and the repeated column
// header of a PDF, read back with poppler; a file that cannot be written.

#include "pdf_reader.h"

#include "base/errors.h"
#include "output/report_document.h"
#include "report_painter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorimet;

namespace {

// Paints small reports into PDF files in temporary folders and checks the page count and text read
// back from them, and that failures throw without leaving a file. This function builds the input:
// page header texts, one column header band, then one detail band for each row, so bands[0] is the
// header and bands[1] the first row. Tests pass it to ReportPainter::writePdf, directly or after
// changing a cell.
ReportDocument table(int rows)
{
    ReportDocument doc;
    // emptyTablePrintsNothing depends on this: with no rows, painting has to fail.
    doc.printWhenEmpty = false;
    // The placeholder is replaced on each page, so page 2 reads "Page : 2".
    doc.headerLeft = QStringLiteral("Page : %page%");
    doc.headerCentre = QStringLiteral("Alpha / Billing - Object Table");
    doc.headerRight = QStringLiteral("Printed on  today");
    ReportBand header;
    // This kind makes the band come back at the top of every page; detail bands keep the default
    // kind.
    header.kind = ReportBand::Kind::ColumnHeader;
    header.lineBelow = true;
    ReportRow titles;
    titles.cells = {{0, 90, QStringLiteral("Object Name"), ReportCell::Align::Left, true},
                    {95, 40, QStringLiteral("Attributes"), ReportCell::Align::Center, true}};
    header.sections.append({{titles}, false, {}});
    doc.bands.append(header);
    for (int r = 0; r < rows; ++r) {
        ReportBand detail;
        ReportRow row;
        // Padding to four digits makes row 7 "Object0007", so no name is the beginning of another
        // and a text search finds the right row.
        row.cells = {{0, 90, QStringLiteral("Object%1").arg(r, 4, 10, QLatin1Char('0')), ReportCell::Align::Left, true},
                     {95, 40, QString::number(r * 3), ReportCell::Align::Center, true}};
        detail.sections.append({{row}, false, {}});
        doc.bands.append(detail);
    }
    return doc;
}

} // namespace

class TestRenderPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Reading back needs external tools; failing here stops the run with a hint instead of one
    // failure per test.
    void initTestCase() { QVERIFY2(PdfReader::available(), "pdfinfo/pdftotext missing; scripts/setup.sh installs poppler-utils"); }

    void pagesAndHeaders_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one page") << 5;
        QTest::newRow("several pages") << 200;
    }

    void pagesAndHeaders()
    {
        QFETCH(int, rows);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("t.pdf"));
        const int pages = ReportPainter::writePdf(table(rows), file);
        QCOMPARE(PdfReader::pages(file), pages);
        // The 50 only separates the two data rows: 5 rows must fit on one page, 200 must need
        // more.
        QVERIFY(rows < 50 ? pages == 1 : pages > 1);
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfReader::text(file, page);
            QVERIFY2(text.contains(QStringLiteral("Page : %1").arg(page)), qPrintable(text.left(200)));
            QVERIFY(text.contains(QLatin1String("Alpha / Billing - Object Table")));
            // The column header at the top of every page.
            QVERIFY2(text.contains(QLatin1String("Object Name")) && text.contains(QLatin1String("Attributes")),
                     qPrintable(text.left(400)));
        }
        // Every row once, in order.
        const QString all = PdfReader::text(file);
        // Each search starts at the previous hit, so Object0007 standing before Object0006 would
        // not be found.
        qsizetype at = 0;
        for (int r = 0; r < rows; ++r) {
            const qsizetype next = all.indexOf(QStringLiteral("Object%1").arg(r, 4, 10, QLatin1Char('0')), at);
            QVERIFY2(next >= 0, qPrintable(QString::number(r)));
            at = next;
        }
    }

    void wrappedCellGrowsItsRow()
    {
        ReportDocument doc = table(1);
        // The first detail band; at 25 mm the nine words are expected not to fit on one line.
        doc.bands[1].sections[0].rows[0].cells[0].text = QStringLiteral("a very long object name that wraps into lines");
        doc.bands[1].sections[0].rows[0].cells[0].widthMm = 25;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("w.pdf"));
        QCOMPARE(ReportPainter::writePdf(doc, file), 1);
        const QStringList lines = PdfReader::text(file).split(u'\n');
        // Counts text lines holding at least one of three words spread over the cell. Unwrapped,
        // all three share one line and the count is 1.
        int holding = 0;
        for (const QString &line : lines)
            holding += (line.contains(QLatin1String("long")) || line.contains(QLatin1String("wraps"))
                        || line.contains(QLatin1String("lines")));
        QVERIFY2(holding >= 2, qPrintable(lines.join(u'|')));
    }

    void emptyTablePrintsNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("e.pdf"));
        QVERIFY_THROWS_EXCEPTION(Error, ReportPainter::writePdf(table(0), file));
        QVERIFY(!QFile::exists(file));
    }

    void unwritableFolderLeavesNoFile()
    {
        QTemporaryDir dir;
        // The subfolder is never created, so opening fails without depending on access rights.
        const QString file = dir.filePath(QStringLiteral("missing/r.pdf"));
        try {
            ReportPainter::writePdf(table(3), file);
            // Reached only if nothing was thrown.
            QFAIL("no error");
        } catch (const FileError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(file)), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(file));
    }

    void existingFileReplacedWhole()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("r.pdf"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Leftover bytes would show if the old file were overwritten in place without being
            // shortened.
            old.write(QByteArray(200000, 'x'));
        }
        ReportPainter::writePdf(table(3), file);
        QCOMPARE(PdfReader::pages(file), 1);
        // Hidden files are counted too, so a temporary file left beside the result would make it
        // two.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_MAIN(TestRenderPainter)
#include "tst_render_painter.moc"
