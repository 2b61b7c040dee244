/*
 * Shows an ImportFileList as tickable rows and passes ticks and dropped files back to it. The list
 * holds the state: its changed signal leads to reload(), which rewrites the rows, while a user's
 * tick goes through itemTicked() to setMarked(). Row numbers equal entry indexes, and m_filling
 * keeps the widget's own writes from being taken for ticks.
 */
#include "import_list_widget.h"

#include "base/run_action.h"
#include "base/status_bar.h"
#include "widgets/panel_wm_drop.h"
#include "xml/import_list.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

namespace quorimet {

ImportListWidget::ImportListWidget(ImportFileList &list, TMyStatusBarBase &statusBar, Prompter &prompter,
                                   QWidget *parent)
    : QListWidget(parent), m_list(list), m_statusBar(statusBar), m_prompter(prompter)
{
    setObjectName(QStringLiteral("CBImportFiles"));
    setAccessibleName(QStringLiteral("Import files"));
    setAccessibleDescription(QStringLiteral("Files waiting for import; tick the ones to import"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // Rows accept drops but cannot be dragged out or reordered, which keeps row numbers equal to
    // entry indexes.
    setDragDropMode(QAbstractItemView::DropOnly);
    connect(&m_list, &ImportFileList::changed, this, &ImportListWidget::reload);
    connect(this, &QListWidget::itemChanged, this, &ImportListWidget::itemTicked);
    reload();
}

ImportListWidget::~ImportListWidget() = default;

void ImportListWidget::setContextMenu(QMenu *menu)
{
    m_menu = menu;
}

// Runs the work under runAction() with this widget's prompter and passes its result on.
bool ImportListWidget::gesture(const std::function<void()> &work)
{
    return runAction(m_prompter, work);
}

// Gives -1 when no row is selected, which callers must expect.
int ImportListWidget::selectedIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ImportListWidget::reload()
{
    const QList<ImportEntry> entries = m_list.entries();
    const int selected = selectedIndex();
    // The item setters below emit itemChanged; while this is set, itemTicked() ignores them.
    m_filling = true;
    // Keep the items when only their marks changed, so the view does not jump.
    if (count() != entries.size()) {
        clear();
        for (int i = 0; i < entries.size(); ++i)
            addItem(new QListWidgetItem);
    }
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < entries.size(); ++i) {
        const ImportEntry &e = entries.at(i);
        QListWidgetItem *it = item(i);
        it->setText(e.text);
        it->setToolTip(e.enabled ? e.text : e.text + QStringLiteral(" (disabled)"));
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (e.enabled)
            flags |= Qt::ItemIsUserCheckable;
        // A disabled entry loses just its tickable flag. It can still be selected, so its grey
        // colour has to be set by hand below.
        it->setFlags(flags);
        it->setCheckState(e.marked ? Qt::Checked : Qt::Unchecked);
        it->setForeground(e.enabled ? palette().color(QPalette::Text) : grey);
        it->setData(Qt::AccessibleDescriptionRole, e.enabled ? QString() : QStringLiteral("disabled"));
    }
    // clear() loses the selection, so it is restored by row number, not by file. With row 3
    // selected and the list cut to three entries, 3 < 3 fails and no row is chosen.
    if (selected >= 0 && selected < count())
        setCurrentRow(selected);
    m_filling = false;
}

// itemChanged also reports changes of text or colour, so the tick is compared with the stored mark
// and passed on just when they differ.
void ImportListWidget::itemTicked(QListWidgetItem *item)
{
    if (m_filling)
        return;
    const int index = row(item);
    const bool marked = item->checkState() == Qt::Checked;
    if (m_list.entry(index).marked != marked)
        gesture([this, index, marked] { m_list.setMarked(index, marked); });
}

// Move is offered so that a drag proposing it is not turned away; dropEvent() then answers it
// without a move.
Qt::DropActions ImportListWidget::supportedDropActions() const
{
    return Qt::CopyAction | Qt::LinkAction | Qt::MoveAction;
}

void ImportListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!TPanelWM_Drop::droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base class is not asked, so files may be dropped anywhere on the list, also on blank space
// below the rows.
void ImportListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!TPanelWM_Drop::droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImportListWidget::dropEvent(QDropEvent *event)
{
    const QStringList files = TPanelWM_Drop::droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    // The files are only read: a move is answered as having had no effect,
    // so that the source keeps its files.
    if (event->proposedAction() == Qt::MoveAction || !(event->possibleActions() & (Qt::CopyAction | Qt::LinkAction)))
        event->setDropAction(Qt::IgnoreAction);
    else if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else
        event->setDropAction(Qt::LinkAction);
    // acceptProposedAction() would put the proposed action back in place of the one chosen above;
    // accept() keeps it.
    event->accept();
    gesture([this, files] { m_list.DropOnList(files); });
}

void ImportListWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // Selects the row under the pointer first, because the import actions work on selectedIndex().
    // A click on blank space keeps the earlier selection.
    if (QListWidgetItem *it = itemAt(event->pos()))
        setCurrentItem(it);
    if (m_menu)
        m_menu->popup(event->globalPos());
    event->accept();
}

void ImportListWidget::showEvent(QShowEvent *event)
{
    // Brings the rows up to date before the base class handles the show.
    reload();
    QListWidget::showEvent(event);
}

} // namespace quorimet
