#pragma once

#include "base/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorimet {

class ProductivityRowsLogic;
class TMyStatusBarBase;

// Productivity experience in CSV form: one record per line, the first line a
// header that begins with ProductivityCsvHeader, every further line six
// values separated by ";":
//   size unit;project type;technology;project name;units;person months
// for example "KLOC;DEVL;PROC;Billing;120;35,5". Long names may stand for the
// codes (NormalizeProductivityCodes turns them into codes), codes may be
// written in any letter case (they are stored in upper case), the person months
// take a decimal comma or a decimal point, the size unit of every record is
// the one of line 2, and an empty type or technology repeats the previous
// record's. Lines that do not give exactly six values are skipped. Because
// blanks separate values as well, a project name with a blank must be quoted.

// The exact (case-sensitive) beginning of a productivity CSV file's first line.
inline const QString ProductivityCsvHeader = QStringLiteral("SizeUnit;ProjectType;Technology;");

// The failure of a file that lacks the header line.
inline const QString NotProductivityCsvMessage = QStringLiteral("File is not a Quorimet productivity csv - ");

// Replaces, in this order, every occurrence (letter case ignored) of the long
// names of size units, project types and technologies by their codes:
// "locs;" -> "KLOC;", ";Development" -> ";DEVL", ";Object-oriented" -> ";OOPD"
// (before ";Object") and so on. Applied to whole lines, so a project name that
// begins with one of the words is changed as well.
QString NormalizeProductivityCodes(const QString &line);

// Splits a comma-separated line into values: blanks (any character up to
// U+0020) outside double quotes separate values too; a value in double quotes
// may hold blanks and commas, a doubled quote inside it stands for one quote,
// and a quote left open runs to the end of the line; an empty value between
// two commas counts; a comma at the end of the line adds no value.
QStringList splitCommaValues(const QString &line);

// True when the line begins with ProductivityCsvHeader.
bool isProductivityCsvHeader(const QString &line);
// The text before the first ";" of a line; empty when it has none.
QString productivityCsvSizeUnit(const QString &normalizedLine);

// The line of the message box that shows a refused record:
// "%3.3d %s %s %s %s %s %s " of the line number, the file's size unit, the
// carried type and technology, and the name, units and person months as split.
QString productivityCsvLineText(int lineNumber, const QString &sizeUnit, const QString &projectType,
                                const QString &technology, const QString &name, const QString &units,
                                const QString &personMonths);

// Reads a text file as lines (CR LF, LF or CR end a line; a last line break
// adds no empty line). A byte order mark selects UTF-8, UTF-16 or UTF-32;
// otherwise the text is UTF-8, or Latin-1 when it is no valid UTF-8, so that
// no byte is lost. maxLines >= 0 reads only the first lines (and at most the
// first megabyte), so that a large or binary file is never read whole to look
// at its header. False with the reason in error when the file cannot be read.
bool readTextLines(const QString &fileName, QStringList *lines, QString *error = nullptr, int maxLines = -1);

// What the import file list shows for a productivity CSV file: the size unit
// of its line 2 after normalization (empty for a file without records);
// nullopt when the file cannot be read or lacks the header line.
std::optional<QString> productivityCsvEntryHeader(const QString &fileName);

// Imports a productivity CSV file into the productivity table through the
// productivity window's logic: for every record a row is inserted (its
// after-insert step runs), given the record's values and posted (its before-
// post step derives the duration and the costs and validates the row). The
// logic's table is opened first when it is closed; a pending change in it is
// posted first, as moving to a new row would.
//
// Returns true when every line was handled. Throws on failure:
// - before any record (a missing file, a file that cannot be read, a first
//   line without the header): Error with its message, nothing touched;
// - a value that is no number (units must be whole): Error "'12.5' is not a
//   valid integer value - line 3 of FILE, units: a whole number is expected"
//   (or "... floating point value ..."), no message box;
// - a refused post (validation, database): the message box "Error: " + the
//   failure's text + CR LF + productivityCsvLineText(...) (error icon), then
//   the failure itself (Abort after a validation's stopping message, DbError).
// Rows posted before stay; a refused row is left in insert in the logic's
// table, so that a window can show it for correction.
bool ImportProductivityCsv(ProductivityRowsLogic &logic, const QString &fileName);

// The same import for callers that go on with other work after a failure
// (the import file list): returns not ok with the failure's text instead of
// throwing, and cancels a row of the file left in insert, so that
// the next import and the next refresh of the table do not run into it again.
// A pending change of the user that cannot be posted is left as it is.
Result importProductivityCsvFile(ProductivityRowsLogic &logic, const QString &fileName);

// The whole text of the message a status bar reports last: its last collected
// error while it collects, else its shown text (a shortened text completed
// from the hint). What a stopping error said when only its Abort is caught.
QString lastStatusMessage(const TMyStatusBarBase &statusBar);

// The errors a status bar collects now, in order: the collected list's items
// since the last clearing (collectedMessages() also keeps older ones).
QStringList currentCollectedMessages(const TMyStatusBarBase &statusBar);

} // namespace quorimet
