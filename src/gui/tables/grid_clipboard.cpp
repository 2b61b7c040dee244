/*
 * Copies the selected grid rows to the clipboard as text and pastes clipboard text as new rows
 * through pasteRows(). The event filter installed on the grid turns the platform's copy and paste
 * keys into these two calls and consumes them. The outcome is told in the status bar.
 */
#include "grid_clipboard.h"

#include "base/status_bar.h"
#include "tables/dataset_model.h"
#include "tables/grid_paste.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSet>
#include <QTableView>

#include <algorithm>

namespace quorimet {

// The grid becomes the QObject parent and deletes this object; the model, status bar and prompter
// are held by reference and must outlive it.
GridClipboard::GridClipboard(QTableView &grid, DatasetModel &model, TMyStatusBarBase &statusBar, Prompter &prompter)
    : QObject(&grid), m_grid(grid), m_model(model), m_statusBar(statusBar), m_prompter(prompter)
{
    grid.installEventFilter(this);
}

void GridClipboard::copySelectedRows()
{
    // selectedIndexes() lists cells, so the set reduces them to one entry per row; a set has no
    // order, hence the sort below.
    QSet<int> chosen;
    for (const QModelIndex &index : m_grid.selectionModel()->selectedIndexes())
        chosen.insert(index.row());
    if (chosen.isEmpty() && m_grid.currentIndex().isValid())
        chosen.insert(m_grid.currentIndex().row());
    QList<int> rows(chosen.begin(), chosen.end());
    std::sort(rows.begin(), rows.end());
    const QString text = copiedRows(rows, m_model.columnCount(), [this](int row, int column) {
        return m_model.data(m_model.index(row, column), Qt::EditRole).toString();
    });
    QGuiApplication::clipboard()->setText(text);
    m_statusBar.ShowStatus(QStringLiteral("%1 rows copied").arg(rows.size()));
}

void GridClipboard::paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty())
        return;
    QStringList columns;
    for (int c = 0; c < m_model.columnCount(); ++c)
        columns << m_model.fieldName(c);
    // Whole rows go in from the first column; fewer cells from the cursor's.
    const int cells = int(text.section(u'\n', 0, 0).split(u'\t').size());
    // With five columns, a first line of five cells starts at column 0, and one of two cells
    // starts at the cursor's column. Without a current cell column() is -1, and qMax makes it 0.
    const int first = cells >= columns.size() ? 0 : qMax(0, m_grid.currentIndex().column());
    m_statusBar.ClearMessages();
    const PastedRows outcome = pasteRows(m_model.dataset(), columns, first, text, m_statusBar, m_prompter);
    const int total = outcome.stored + int(outcome.refused.size());
    const QString summary = QStringLiteral("%1 of %2 pasted rows stored").arg(outcome.stored).arg(total);
    // Messages left by the paste itself give way to the summary: 3 rows stored and 2 refused read
    // as 3 of 5.
    m_statusBar.ClearMessages();
    if (outcome.refused.isEmpty()) {
        m_statusBar.ShowStatus(summary);
        return;
    }
    m_statusBar.AddError(summary + QStringLiteral("; refused:"), true);
    for (const QString &refusal : outcome.refused)
        m_statusBar.AddError(refusal, true);
}

bool GridClipboard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            copySelectedRows();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorimet
