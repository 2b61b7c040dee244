#pragma once

#include "output/report_document.h"

#include <QString>

class QPagedPaintDevice;

namespace quorimet {

// Lays a report out on A4 pages and paints it: the page header on every
// page, the title band on the first, the column header band again at the top
// of every page, then the bands, each kept whole on one page; cells are
// word-wrapped into their widths and grow their rows. The same code paints on
// a printer (QPrinter) and into a PDF file (QPdfWriter).
namespace ReportPainter {

// Sets the device to A4 portrait with 10 mm margins and paints the report.
// Returns the number of pages painted (0 for a report that prints nothing
// when empty). Throws Error when the device cannot be painted on (no
// printer, for example).
int paint(const ReportDocument &document, QPagedPaintDevice &device);

// Writes the report as a PDF file through a temporary file that replaces the
// target only when complete. Returns the page count; throws FileError when
// the file cannot be written and Error when the report prints nothing.
int writePdf(const ReportDocument &document, const QString &path);

} // namespace ReportPainter

} // namespace quorimet
