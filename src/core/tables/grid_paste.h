#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorimet {

class Dataset;
class Prompter;
class TMyStatusBarBase;

// What a paste of rows did: how many rows were stored, and for each refused
// row its number in the pasted text and the reason ("Row 2: # Relations
// 'many' is not a valid integer value").
struct PastedRows
{
    int stored = 0;
    QStringList refused;
};

// Rows copied from a spreadsheet: one line per row, its cells separated by
// tabs ("\r\n" or "\n" between lines, an empty last line ignored). Each line
// becomes a new row at the end of the dataset, its cells going into columns
// (field names, in grid order) from firstColumn on, as if typed: the field's
// conversion and change rules apply, an empty cell leaves the field as a new
// row has it, and the row is posted as Enter posts it, with the window's
// checks. A refused row is dropped and named; the other rows are stored. A
// row being edited is left first (posted, or refused as leaving it is).
PastedRows pasteRows(Dataset &dataset, const QStringList &columns, int firstColumn, const QString &text,
                     TMyStatusBarBase &statusBar, Prompter &prompter);

// The rows' cells of the columns as a spreadsheet takes them: tabs between
// the cells, a line per row; texts are given by cellText(row, column).
template<typename CellText>
QString copiedRows(const QList<int> &rows, int columns, CellText cellText)
{
    QStringList lines;
    for (int row : rows) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            QString text = cellText(row, c);
            // A tab or line break inside a cell would split it.
            text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
            cells << text;
        }
        lines << cells.join(u'\t');
    }
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

} // namespace quorimet
