/*
 * Presents a Dataset as a Qt table and turns cell edits into dataset edits. Dataset signals wired
 * in connectDataset() become the model's begin and end calls, while reads go through data()
 * straight to the dataset. An edit runs from setData() through beginEdit() and moveDataset() to
 * the field; a text the field refuses is kept in m_refused, keyed by column and belonging to the
 * current row. Two hooks on the dataset consult that store through refusePost(), so that posting
 * is refused meanwhile. Column numbers are positions in m_columns, which changes only in the
 * constructor and within a model reset.
 */
#include "dataset_model.h"

#include "base/prompter.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "database/db_error.h"

#include <QLocale>

namespace quorimet {

namespace {

bool isNumber(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::AutoInc || kind == FieldKind::Float;
}

} // namespace

DatasetModel::DatasetModel(Dataset &dataset, TMyStatusBarBase &statusBar, Prompter &prompter, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(&dataset), m_statusBar(statusBar), m_prompter(prompter)
{
    readColumns();
    m_indicatorRow = dataset.currentRow();
    connectDataset();
    // A row holding a refused text must not be stored with the rest of what
    // was typed: the refusal comes before the window's own checks.
    Dataset::Hooks &hooks = dataset.hooks();
    // The earlier hooks are kept twice: the lambdas capture them to call on once refusePost() has
    // let the row pass, and the members hold them for the destructor. Either may be empty, hence
    // the test before the call.
    m_previousBeforePost = hooks.beforePost;
    hooks.beforePost = [this, previous = m_previousBeforePost](Dataset &d) {
        refusePost(d);
        if (previous)
            previous(d);
    };
    // Nor is a row holding a refused text left as if it were untouched: the
    // row stays, and the status bar says why, until the text is corrected
    // or the row cancelled.
    m_previousStoreInput = hooks.storeInput;
    hooks.storeInput = [this, previous = m_previousStoreInput](Dataset &d) {
        refusePost(d);
        if (previous)
            previous(d);
    };
}

// The hooks capture this, so a dataset that outlives the model must get its earlier ones back. The
// QPointer is null when the dataset went first, and then nothing is left to restore.
DatasetModel::~DatasetModel()
{
    if (m_dataset) {
        m_dataset->hooks().beforePost = m_previousBeforePost;
        m_dataset->hooks().storeInput = m_previousStoreInput;
    }
}

// Pairs the dataset's announcements of a reset, insert or removal with Qt's begin calls, and the
// completions with the end calls. Refused texts are dropped before rows come or go, because they
// are keyed by column alone and could otherwise show up in another row.
void DatasetModel::connectDataset()
{
    Dataset *ds = m_dataset.data();
    connect(ds, &Dataset::rowsAboutToBeReset, this, [this] {
        forgetRefused(false);
        m_resetting = true;
        beginResetModel();
    });
    connect(ds, &Dataset::rowsReset, this, [this] {
        // A reset may arrive without its announcement; beginning it here keeps the calls paired,
        // and m_resetting prevents a second begin.
        if (!m_resetting)
            beginResetModel();
        // The fields may differ after a reset, so the columns are read before endResetModel()
        // makes views ask for the new layout.
        readColumns();
        m_indicatorRow = m_dataset->currentRow();
        endResetModel();
        m_resetting = false;
    });
    connect(ds, &Dataset::rowAboutToBeInserted, this, [this](int row) {
        forgetRefused(false);
        beginInsertRows(QModelIndex(), row, row);
    });
    connect(ds, &Dataset::rowInserted, this, [this](int) { endInsertRows(); });
    connect(ds, &Dataset::rowAboutToBeRemoved, this, [this](int row) {
        forgetRefused(false);
        // Keeps the mark on its row as rows move up: with the mark on row 5, removing row 2 leaves
        // it on 4, and removing row 5 itself leaves -1.
        if (m_indicatorRow == row)
            m_indicatorRow = -1;
        else if (m_indicatorRow > row)
            --m_indicatorRow;
        beginRemoveRows(QModelIndex(), row, row);
    });
    connect(ds, &Dataset::rowRemoved, this, [this](int) { endRemoveRows(); });
    connect(ds, &Dataset::rowChanged, this, [this](int row) {
        // Without columns there is no last cell to name: index(row, -1) would be invalid.
        if (row < 0 || row >= rowCount() || m_columns.isEmpty())
            return;
        Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    connect(ds, &Dataset::currentChanged, this, [this](int row) {
        forgetRefused(true);
        indicatorChanged(row);
    });
    connect(ds, &Dataset::stateChanged, this, [this](Dataset::State state) {
        // A refused text can wait for its correction only while the row is being edited or
        // inserted; any other state drops it and redraws the cell.
        if (state != Dataset::State::Edit && state != Dataset::State::Insert)
            forgetRefused(true);
        indicatorChanged(m_dataset->currentRow());
    });
}

// The mark itself comes from indicator(); m_indicatorRow only remembers which header to redraw.
// The old row is announced even when the row stays the same, since going from browse to edit
// changes its mark in place. A move from row 2 to 4 announces both, a change of state on row 4
// just that one.
void DatasetModel::indicatorChanged(int row)
{
    const int rows = rowCount();
    const int old = m_indicatorRow;
    m_indicatorRow = row;
    if (old >= 0 && old < rows)
        Q_EMIT headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rows && row != old)
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void DatasetModel::readColumns()
{
    m_columns.clear();
    for (const FieldDef &f : m_dataset->fields())
        if (f.gridColumn && f.visible)
            m_columns.append(f.name);
}

QString DatasetModel::fieldName(int column) const
{
    return m_columns.value(column);
}

int DatasetModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Looks the definition up by name on each call, so no pointer is held across a change of the
// fields. The result is null for a column out of range or once the dataset is gone, and callers
// must test it.
const FieldDef *DatasetModel::columnField(int column) const
{
    if (column < 0 || column >= m_columns.size() || !m_dataset)
        return nullptr;
    return m_dataset->findField(m_columns.at(column));
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset)
        return 0;
    return m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Serves EditRole and is also what setData() compares an editor's text with, so a change of format
// here changes what counts as an unedited cell.
QString DatasetModel::editText(int row, const FieldDef &field) const
{
    const QVariant v = m_dataset->value(row, field.name);
    if (v.isNull())
        return QString();
    switch (field.kind) {
    case FieldKind::Float: {
        // The number as it is, without grouping, so that it reads back as typed.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits show 0.1 as 0.1, where seventeen would give
        // 0.10000000000000001. The decimal sign is that of the default locale.
        return locale.toString(v.toDouble(), 'g', 15);
    }
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        return QString::number(v.toLongLong());
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

const QStringList &DatasetModel::indicators()
{
    static const QStringList marks{QStringLiteral(">"), QStringLiteral("I"), QStringLiteral("*")};
    return marks;
}

QString DatasetModel::indicator(int row) const
{
    // The test for a negative row is needed because a negative currentRow() would equal the same
    // negative argument.
    if (!m_dataset || row != m_dataset->currentRow() || row < 0)
        return QString();
    switch (m_dataset->state()) {
    case Dataset::State::Edit:
        return indicators().at(1);
    case Dataset::State::Insert:
        return indicators().at(2);
    case Dataset::State::Browse:
        return indicators().at(0);
    case Dataset::State::Inactive:
        break;
    }
    return QString();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataset || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    // Views ask for many roles per painted cell; the ones not served here
    // cost nothing.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
    case Qt::TextAlignmentRole:
    case FieldNameRole:
    case LookupChoicesRole:
    case RefusedRole:
    case FieldSizeRole:
        break;
    default:
        return QVariant();
    }
    const FieldDef *f = columnField(index.column());
    if (!f)
        return QVariant();
    const int row = index.row();
    // The store knows columns only; without the row test a refused text would appear in that
    // column on every row.
    const bool refusedHere = row == m_dataset->currentRow() && m_refused.contains(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (refusedHere)
            return m_refused.value(index.column()).text;
        return m_dataset->displayText(row, f->name);
    case Qt::EditRole:
        if (refusedHere)
            return m_refused.value(index.column()).text;
        return editText(row, *f);
    case Qt::ToolTipRole:
        if (refusedHere)
            return m_refused.value(index.column()).message;
        return QVariant();
    case Qt::AccessibleDescriptionRole:
        return f->title();
    case Qt::TextAlignmentRole:
        if (isNumber(f->kind))
            return QVariant::fromValue(int(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(int(Qt::AlignLeft | Qt::AlignVCenter));
    case FieldNameRole:
        return f->name;
    case LookupChoicesRole: {
        if (!f->isLookup())
            return QVariant();
        QStringList texts;
        for (const LookupChoice &c : m_dataset->lookupChoices(f->name))
            texts.append(c.text);
        return texts;
    }
    case RefusedRole:
        return refusedHere;
    case FieldSizeRole:
        return f->kind == FieldKind::String ? f->size : (f->isLookup() ? f->lookupSize : 0);
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const FieldDef *f = columnField(section);
        if (!f)
            return QVariant();
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return f->title();
        if (role == FieldNameRole)
            return f->name;
        return QVariant();
    }
    if (section < 0 || section >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return indicator(section);
    if (role == Qt::AccessibleTextRole)
        return QStringLiteral("Row %1").arg(section + 1);
    return QVariant();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const FieldDef *f = columnField(index.column());
    // setData() tests this same flag, so a cell that is not editable here is not written through
    // the model by a direct call either.
    if (f && !f->readOnly && f->kind != FieldKind::AutoInc && m_dataset && m_dataset->isOpen() && m_dataset->canModify())
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Has to run inside runAction(), as both callers do, because leaving the row may be refused. When
// row is already current it returns first, so an edit under way and its refused texts stay.
void DatasetModel::moveDataset(int row)
{
    Dataset &ds = *m_dataset;
    if (row == ds.currentRow())
        return;
    // Leaving the row may post it or drop an untouched new row, which moves
    // the rows below; the row is found again by its identity.
    const qint64 id = ds.rowId(row);
    ds.checkBrowseMode();
    // Dropping an untouched new row at 2 turns target row 5 into 4, which the identity still
    // finds. The plain position serves when there is no identity or it cannot be located.
    if (id < 0 || !ds.locateRowId(id))
        ds.moveTo(row);
}

bool DatasetModel::moveToRow(int row)
{
    if (!m_dataset || !m_dataset->isOpen() || row < 0 || row >= rowCount())
        return false;
    return runAction(m_prompter, [&] { moveDataset(row); });
}

bool DatasetModel::beginEdit(int row)
{
    if (!m_dataset || !m_dataset->isOpen() || row < 0 || row >= rowCount())
        return false;
    Dataset &ds = *m_dataset;
    // A finished action alone is not enough: setData() goes on to set a field, so the editing
    // state is asked as well.
    return runAction(m_prompter, [&] {
        moveDataset(row);
        ds.edit();
    }) && ds.isEditing();
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_dataset)
        return false;
    const FieldDef *f = columnField(index.column());
    if (!f || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Copied before beginEdit(), which can run the window's hooks; the definition behind f is not
    // relied on afterwards but looked up again by name.
    const QString field = f->name;
    const QString title = f->title();
    const int column = index.column();
    if (!beginEdit(index.row()))
        return false;
    Dataset &ds = *m_dataset;
    // Rows may have shifted in beginEdit(), so the row is asked again. The shortcut below is
    // closed to a cell with a refused text: if the field holds 12 and 12x was refused, typing 12
    // again must reach setValue() to clear the refusal.
    const int row = ds.currentRow();
    // An editor closed without a change changes nothing.
    if (!m_refused.contains(column) && value.typeId() == QMetaType::QString && value.toString() == editText(row, *ds.findField(field)))
        return true;
    bool accepted = false;
    runAction(m_prompter, [&] {
        try {
            ds.setValue(field, value);
        } catch (const DbError &) {
            // A database error is not a refused text: it goes on to runAction() and nothing enters
            // m_refused.
            throw;
        } catch (const Error &e) {
            // The field keeps its value; the cell keeps the user's text.
            const Refused refused{value.toString(), title + u' ' + e.message()};
            // Stored and announced before StopWithError(), which must not return: the lines after
            // the catch would remove the entry again and report the value as accepted.
            m_refused.insert(column, refused);
            const QModelIndex cell = this->index(row, column);
            Q_EMIT dataChanged(cell, cell);
            m_statusBar.StopWithError(refused.message);
        }
        if (m_refused.remove(column) > 0) {
            const QModelIndex cell = this->index(row, column);
            Q_EMIT dataChanged(cell, cell);
        }
        accepted = true;
    });
    return accepted;
}

void DatasetModel::forgetRefused(bool notify)
{
    if (m_refused.isEmpty())
        return;
    // The store is emptied before dataChanged goes out, because views answer it by calling data(),
    // which must already find the dataset's own value.
    const QList<int> columns = m_refused.keys();
    m_refused.clear();
    const int row = m_dataset ? m_dataset->currentRow() : -1;
    if (!notify || row < 0 || row >= rowCount())
        return;
    for (int column : columns)
        Q_EMIT dataChanged(index(row, column), index(row, column));
}

void DatasetModel::refusePost(Dataset &)
{
    if (m_refused.isEmpty())
        return;
    // The first refused column, in grid order.
    int first = -1;
    // QHash keeps no order, so the smallest key is searched for: refusals in columns 5 and 2 give
    // 2.
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it)
        if (first < 0 || it.key() < first)
            first = it.key();
    // The field is selected first, since the stop on the next line ends the function and the post
    // with it.
    m_dataset->setSelectedField(fieldName(first));
    m_statusBar.StopWithError(m_refused.value(first).message);
}

} // namespace quorimet
