#pragma once

#include "tables/dataset.h"
#include "tables/field_def.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

namespace quorimet {

class Prompter;
class TMyStatusBarBase;

// The item model of a grid over one Dataset: one row per row of the
// dataset's list (the pending new row included), one column per grid field.
// It keeps no copy of the rows: every cell is read from the dataset when a
// view asks for it, so a table of any length opens at once and only the
// cells on the screen are ever formatted.
//
// The dataset announces every change of its row list before it happens, and
// the model passes that on (begin/end insert, remove, reset), so views,
// proxies and selection models stay consistent through append and cancel.
//
// Editing: setData() moves the dataset to the row, puts it into edit state
// (the window's refusals of an edit apply) and sets the field. A value the
// field refuses (text in a number field, a type that is no choice) leaves the
// field as it was, keeps the typed text in the cell so that the user can
// correct it, and reports "<column title> <reason>" in the status bar as a
// stopping error; the row stays in editing, and posting or leaving it is
// refused with the same message until the text is corrected or the row is
// cancelled, so that no row is stored with half of what the user typed and
// no typed text is dropped without a word. Every gesture runs
// through runAction, the one place that ends a stopped operation.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        // The field name of a column (QString).
        FieldNameRole = Qt::UserRole + 1,
        // The texts of a lookup column's choices (QStringList); invalid for other columns.
        LookupChoicesRole,
        // True for a cell that holds a refused text.
        RefusedRole,
        // The field's size in characters for text fields (int, 0 = no limit).
        FieldSizeRole,
    };

    DatasetModel(Dataset &dataset, TMyStatusBarBase &statusBar, Prompter &prompter, QObject *parent = nullptr);
    ~DatasetModel() override;

    Dataset &dataset() const { return *m_dataset; }

    // The field of a column; an empty text for a column that is not there.
    QString fieldName(int column) const;
    // The column of a field (letter case ignored); -1 when it is no grid column.
    int columnOf(const QString &field) const;
    const FieldDef *columnField(int column) const;

    // Makes row the dataset's current row, as clicking into it does: the row
    // being edited is posted first (or dropped when untouched), and the row is
    // found again by its identity if that moved it. False when refused (the
    // message is shown); the current row then stays.
    bool moveToRow(int row);
    // Moves the dataset to row and puts it into edit state, as starting to type
    // into a cell does; false when that is refused (the message is shown).
    bool beginEdit(int row);
    // Whether a cell of the editing row holds a refused text.
    bool hasRefusedValues() const { return !m_refused.isEmpty(); }

    // --- QAbstractTableModel ---------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The text the row indicator shows for a row: ">" on the current row in
    // browse, "I" while it is edited, "*" while it is a new row; empty elsewhere.
    QString indicator(int row) const;
    // Every text indicator() shows on a row.
    static const QStringList &indicators();

private:
    struct Refused
    {
        QString text;
        QString message;
    };

    void readColumns();
    void moveDataset(int row);
    void connectDataset();
    QString editText(int row, const FieldDef &field) const;
    void forgetRefused(bool notify);
    void refusePost(Dataset &dataset);
    void indicatorChanged(int row);

    QPointer<Dataset> m_dataset;
    TMyStatusBarBase &m_statusBar;
    Prompter &m_prompter;
    // The grid fields' names, in column order; the definitions are read from
    // the dataset each time, because windows change rules and formats at run time.
    QStringList m_columns;
    // Refused texts of the editing row, by column.
    QHash<int, Refused> m_refused;
    int m_indicatorRow = -1;
    bool m_resetting = false;
    Dataset::Hook m_previousBeforePost;
    Dataset::Hook m_previousStoreInput;
};

} // namespace quorimet
