/*
 * Adds a tab-separated text to a dataset, one row per line. Each line is appended, filled from
 * firstColumn rightwards and posted inside its own runAction, so a refused line is cancelled and
 * the following ones are still tried. Rows stored before a refusal are not taken back, and the
 * outcome carries their number and a reason for each refusal.
 */
#include "grid_paste.h"

#include "base/errors.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "database/db_error.h"
#include "tables/dataset.h"

#include <QRegularExpression>

namespace quorimet {

PastedRows pasteRows(Dataset &dataset, const QStringList &columns, int firstColumn, const QString &text,
                     TMyStatusBarBase &statusBar, Prompter &prompter)
{
    PastedRows outcome;
    if (!dataset.canModify()) {
        outcome.refused << QStringLiteral("The database is read-only: no row can be stored");
        return outcome;
    }
    if (!runAction(prompter, [&dataset] { dataset.checkBrowseMode(); }) || dataset.isEditing()) {
        outcome.refused << QStringLiteral("The row being edited: ") + statusBar.shownText();
        return outcome;
    }
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // A copied block commonly ends in a line break, which would otherwise give an empty extra row;
    // empty lines further up are kept.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(u'\t');
        QString reason;
        const bool stored = runAction(prompter, [&] {
            dataset.append();
            for (int c = 0; c < cells.size(); ++c) {
                const int column = firstColumn + c;
                const QString cell = cells.at(c).trimmed();
                // Tested before the width check, so empty cells past the last column do not refuse
                // the row.
                if (cell.isEmpty())
                    continue;
                if (column >= columns.size()) {
                    reason = QStringLiteral("it has more cells than the grid has columns");
                    break;
                }
                try {
                    dataset.setValue(columns.at(column), cell);
                } catch (const DbError &) {
                    throw;
                } catch (const Error &e) {
                    const FieldDef *f = dataset.findField(columns.at(column));
                    reason = (f ? f->title() : columns.at(column)) + u' ' + e.message();
                    break;
                }
            }
            if (reason.isEmpty())
                dataset.post();
        });
        // A refused cell leaves the action by break, not by an exception, so the result alone does
        // not prove the row was stored.
        if (stored && reason.isEmpty() && !dataset.isEditing()) {
            ++outcome.stored;
            continue;
        }
        if (reason.isEmpty())
            reason = statusBar.shownText();
        outcome.refused << QStringLiteral("Row %1: %2").arg(i + 1).arg(reason);
        runAction(prompter, [&dataset] { dataset.cancel(); });
    }
    return outcome;
}

} // namespace quorimet
