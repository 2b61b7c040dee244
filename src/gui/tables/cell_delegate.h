#pragma once

#include <QStyledItemDelegate>

namespace quorimet {

// The cell editors of a grid over a DatasetModel. Tab and Backtab store the
// cell and move on only when the field took the text: a refused text keeps
// the cursor in its cell, selected for correction, so that what is typed
// next does not land in the column beside it.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // Remembers the cell an editor stands in (createEditor of a derived
    // delegate that builds its own editor calls it).
    static void markCell(QWidget *editor, const QModelIndex &index);
    bool eventFilter(QObject *object, QEvent *event) override;
};

} // namespace quorimet
