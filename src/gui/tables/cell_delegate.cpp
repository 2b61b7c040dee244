/*
 * Makes Tab and Backtab in a cell editor commit the text first and move to the neighbouring cell
 * unless the model reports the text as refused. createEditor tags the editor with its cell as a
 * dynamic property, and eventFilter reads the tag back, since the filter is handed the widget and
 * not the index.
 */
#include "cell_delegate.h"

#include "tables/dataset_model.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>

namespace quorimet {

namespace {

const char *const CellProperty = "qmCell";

} // namespace

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    markCell(editor, index);
    return editor;
}

void CellDelegate::markCell(QWidget *editor, const QModelIndex &index)
{
    // The persistent index follows its cell when rows are inserted or removed while the editor is
    // open, where a plain QModelIndex would go stale.
    if (editor)
        editor->setProperty(CellProperty, QVariant::fromValue(QPersistentModelIndex(index)));
}

bool CellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        const bool back = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        const QPersistentModelIndex cell = editor->property(CellProperty).value<QPersistentModelIndex>();
        if ((forward || back) && cell.isValid()) {
            Q_EMIT commitData(editor);
            // The commit may have removed the row, so validity is tested again; a cell that is
            // gone does not count as refused, and the editor closes.
            if (cell.isValid() && cell.data(DatasetModel::RefusedRole).toBool()) {
                if (auto *edit = qobject_cast<QLineEdit *>(editor))
                    edit->selectAll();
                return true;
            }
            Q_EMIT closeEditor(editor, forward ? QAbstractItemDelegate::EditNextItem
                                               : QAbstractItemDelegate::EditPreviousItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace quorimet
