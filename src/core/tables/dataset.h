#pragma once

#include "database/database.h"
#include "tables/field_def.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace quorimet {

class DbError;

// One term of a dataset's filter: the rows whose column equals the value. The
// value is always bound, never spliced into the statement; a null value means
// "the column is null".
struct FilterTerm
{
    QString column;
    QVariant value;
};

// One choice of a lookup field: the code stored and the text shown.
struct LookupChoice
{
    QVariant key;
    QString text;
};

// A handle on one database table as the table windows edit it: the rows that
// pass a filter (normally the current project's), read in the table's order
// into memory, a current row, a record state, and the field definitions that
// give each column its kind, title, rule number, format and lookup.
//
// Life of a record:
//   browse --edit()--> edit --post()/cancel()--> browse
//   browse --insert()/append()--> insert --post()/cancel()--> browse
// post() runs the hooks beforePost (which may refuse by throwing, normally
// Abort after a stopping status message), writes the row (insert or update
// by the row's identity, auto-increment columns left to the database), reads
// the written row back (so the auto-increment key and the database's length
// cuts are seen) and runs afterPost. A database refusal runs onPostError and
// is then re-thrown unless that hook threw first; the record stays in edit or
// insert either way, so nothing the user typed is lost.
//
// Fields: every column of the table is reachable by name (letter case
// ignored). The FieldDefs given to the dataset are its "persistent fields":
// they carry titles, rules, formats and lookups and, in order, make the grid's
// columns. A column without a FieldDef gets a plain definition from the schema
// when the dataset opens (hidden, no rule). Lookup fields are not columns:
// their value is the display text of the code table row whose key equals the
// key field's value; setting a lookup field sets the key field.
//
// Rows are read with "select rowid, * ..." so that every row has an identity
// even in tables without a key, and a row whose key columns are edited is
// still updated in place. The dataset does not re-read after every post: a
// posted row stays in the list (where it was, or where it was inserted) until
// the next open() or refresh(), also when it no longer matches the filter.
//
// The dataset is a QObject only to notify views (the grid model, form
// binders); behaviour lives in the hooks, which are plain functions.
class Dataset : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    using Hook = std::function<void(Dataset &)>;
    using ErrorHook = std::function<void(Dataset &, const DbError &)>;
    using FieldHook = std::function<void(Dataset &, const FieldDef &)>;

    // The behaviour a window attaches. Each hook is one function; a window that
    // extends the framework's behaviour wraps the function it finds there.
    struct Hooks
    {
        Hook beforeInsert; // may throw to refuse the insert (state unchanged)
        Hook afterInsert;  // the new record is in insert state with its defaults
        Hook beforeEdit;   // may throw to refuse the edit
        Hook afterEdit;
        Hook beforePost;   // may throw to refuse the post; the record stays in edit/insert
        Hook afterPost;    // back in browse on the posted row
        ErrorHook onPostError; // the database refused the write; may throw its own error
        Hook beforeCancel;
        Hook afterCancel;  // back in browse; a cancelled insert's row is gone
        Hook beforeDelete; // may throw to refuse the delete
        Hook afterDelete;
        Hook afterOpen;    // after open() and refresh() have read the rows
        Hook afterScroll;  // the current row changed
        // Views store what is still being typed into them, before the record
        // is left (checkBrowseMode); a view holding a text its field refused
        // throws, so that the record is neither posted nor dropped.
        Hook storeInput;
        FieldHook fieldChanged; // after any field's value was set (after the field's own change rule)
    };

    // tableName may carry the ".DB" suffix and any letter case. fields are the
    // persistent field definitions, in grid order.
    Dataset(Database &db, const QString &tableName, const QList<FieldDef> &fields = {}, QObject *parent = nullptr);
    ~Dataset() override;

    Database &database() const { return m_db; }

    // --- definition ---------------------------------------------------------
    // The table name as given ("Objects.DB"); re-pointing needs a closed dataset.
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &name);
    // The table's name as the schema spells it ("Objects"); valid while open.
    QString schemaTableName() const { return m_schemaTable; }

    // The persistent fields, in the order given.
    const QList<FieldDef> &fields() const { return m_fields; }
    // Replaces the persistent fields; needs a closed dataset.
    void setFields(const QList<FieldDef> &fields);
    void addField(const FieldDef &field);
    // A field by name (letter case ignored): a persistent field, else (while
    // open) a column's schema definition; nullptr when there is none.
    const FieldDef *findField(const QString &name) const;
    // As findField, but throws Error("Field '<name>' not found") when absent.
    const FieldDef &field(const QString &name) const;
    // A persistent field for run-time changes (rule number, display format,
    // lookup filter). Throws like field().
    FieldDef &fieldRef(const QString &name);
    // The persistent fields that are grid columns, in order.
    QList<FieldDef> gridFields() const;

    // The table's columns in the table's own order (valid while open).
    QStringList columnNames() const;
    // False for columns the database assigns (auto-increment) and for unknown names.
    bool isColumnModifiable(const QString &column) const;

    // --- filter and order -----------------------------------------------------
    // The filter applies from the next open() or refresh().
    const QList<FilterTerm> &filter() const { return m_filter; }
    void setFilter(const QList<FilterTerm> &terms);
    // Sets (or replaces) the term of one column.
    void setFilterValue(const QString &column, const QVariant &value);
    void removeFilterValue(const QString &column);
    void clearFilter();
    // The value of a column's term; invalid when the column is not filtered.
    QVariant filterValue(const QString &column) const;
    bool isFiltered(const QString &column) const;
    // A readable form of the filter ("Project_Index=3 and Influence_Sub_Type='UPRJ'"),
    // for messages and printouts only; statements always bind the values.
    QString filterText() const;
    // Order of the rows; empty (the default) means the primary key's columns,
    // then the row identity (the order rows were entered for tables without a key).
    void setOrderBy(const QStringList &columns) { m_orderBy = columns; }
    QStringList orderBy() const { return m_orderBy; }

    // --- opening --------------------------------------------------------------
    // Checks the field definitions against the schema (an unknown column
    // throws DbError "Invalid field name."), reads the filtered rows and the
    // lookups' code tables and moves to the first row. On an open dataset it
    // first leaves edit/insert (checkBrowseMode) and reads again.
    void open();
    // Leaves edit/insert by cancelling and forgets the rows.
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // False while its database can only be read: the grids, forms and
    // navigators offer no insert, edit, delete or post.
    bool canModify() const { return !m_db.isReadOnly(); }
    // Leaves edit/insert (checkBrowseMode), reads the rows again and stays on
    // the same row when it is still there (else the nearest position).
    void refresh();
    // As refresh(), for a change the database made to these columns of the
    // rows on show (a recalculation in SQL): only they are read again, the
    // other values are kept. When the rows are no longer those on show (one
    // was added or removed meanwhile) everything is read again, as refresh().
    void refreshColumns(const QStringList &columns);
    // Reads the lookups' code tables again (after their filter changed).
    void refreshLookups();
    // In edit or insert: the views store what is still being typed
    // (Hooks::storeInput), then the record is posted when something was
    // changed and cancelled otherwise, so that only an untouched record is
    // dropped. A refused text or post throws and leaves the record in edit.
    void checkBrowseMode();

    // --- state and navigation -------------------------------------------------
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // True while a statement of the dataset's own (deleting its current row)
    // runs: what the database announces then is in its rows already.
    bool isWritingItself() const { return m_ownWrites > 0; }
    // Rows in the list, the pending new row of an insert included.
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Index of the current row in the list; -1 when the list is empty.
    int currentRow() const { return m_current; }
    // True after a move that could not go further back / forward (and on an empty list).
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // Moving leaves edit/insert first (checkBrowseMode).
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    // Moves to the first row whose columns equal the values (text compared
    // without regard to letter case when caseInsensitive); false and no move
    // when none matches.
    bool locate(const QVariantMap &values, bool caseInsensitive = false);
    bool locate(const QString &column, const QVariant &value, bool caseInsensitive = false);
    // The identity (SQLite rowid) of a row; -1 for the pending new row.
    qint64 rowId(int row) const;
    qint64 currentRowId() const { return rowId(m_current); }
    bool locateRowId(qint64 id);
    // The rowid of the last row this dataset inserted (the auto-increment key
    // where the table has one); -1 before any insert.
    qint64 lastInsertId() const { return m_lastInsertId; }

    // --- values -----------------------------------------------------------------
    // The value of a field of the current record (the edit buffer in edit or
    // insert); a lookup field gives its display text, null when the key is null
    // or matches no row. Invalid when there is no current record.
    QVariant value(const QString &field) const;
    // The same for any row of the list (views read rows without moving).
    QVariant value(int row, const QString &field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    // The value before the current edit began (the current value in browse).
    QVariant oldValue(const QString &field) const;
    // The value shown in a grid cell: the display format applied, lookups
    // resolved, null shown as empty.
    QString displayText(int row, const QString &field) const;
    QString displayText(const QString &field) const { return displayText(m_current, field); }

    // The rows open() would list, read one at a time and not kept, so that a
    // table of any size goes through in the memory of one row (a printout):
    // visit gets each row's display texts of the fields named, as
    // displayText() gives them. Rows as the database holds them: what an open
    // dataset holds in its edit buffer or has not posted is not among them,
    // and the rows on show stay as they are. A closed dataset reads its
    // schema and lookups for it and stays closed. Returns the rows visited.
    qint64 forEachRow(const QStringList &fields, const std::function<void(const QStringList &texts)> &visit);
    // How many rows open() would list, counted by the database.
    qint64 countRows();

    // Posting rows by the hundred thousand (an import): while on, a posted
    // insert is not read back; the row kept in the list is the row written,
    // given what the database gives it (its identity, the auto-increment
    // key, the cut of a text longer than its CHAR(n) column), so that it
    // equals what reading it back would give. Off by default.
    void setBulkInsert(bool on) { m_bulkInsert = on; }
    bool isBulkInsert() const { return m_bulkInsert; }

    // Sets a field of the current record; needs edit or insert state (throws
    // Error otherwise). The value is converted to the field's kind: text to a
    // number by the locale and by "." notation; a value that does not convert
    // (or an infinity or NaN) throws Error "'x' is not a valid ... value" and
    // leaves the field as it was. An empty text sets a numeric field to null.
    // A lookup field takes the display text of a choice, or a key of a choice,
    // and sets its key field; a text that matches no choice throws Error. Runs
    // the field's change rule, then Hooks::fieldChanged.
    void setValue(const QString &field, const QVariant &value);
    void clearField(const QString &field) { setValue(field, QVariant()); }
    // True when a value was set since the record entered edit or insert.
    bool isModified() const { return m_modified; }

    // --- record operations ------------------------------------------------------
    // insert(): a new record before the current row; append(): at the end.
    // Both leave edit/insert first, run beforeInsert, give the new record the
    // fields' default values and run afterInsert. Values set by defaults and
    // afterInsert do not count as changes (isModified() stays false), so a new
    // row the user never touched is dropped when the user moves on. Need an
    // open dataset.
    void insert();
    void append();
    // Browse on a current row -> edit. Already editing: nothing. Empty list: insert.
    void edit();
    // See the class comment. Outside edit/insert: nothing.
    void post();
    // Drops the pending changes; a cancelled insert's row disappears.
    // Outside edit/insert: nothing.
    void cancel();
    // Deletes the current row from the database (a pending insert is only
    // cancelled). Throws Error on an empty list.
    void deleteRecord();

    // --- lookups ----------------------------------------------------------------
    // The choices of a lookup field in the lookup's order, as last read.
    QList<LookupChoice> lookupChoices(const QString &field) const;
    // The text of a code in a lookup field's code table; null when none matches.
    QVariant lookupText(const QString &field, const QVariant &key) const;

    // --- per-field rules ----------------------------------------------------------
    // A rule run right after the field's value was set.
    void setFieldChangeRule(const QString &field, FieldHook rule);
    // A rule run when the user leaves the field's edit box (see fieldExit()).
    void setFieldExitRule(const QString &field, FieldHook rule);
    // Called by form binders when the user leaves a field's box: runs the
    // field's exit rule, if any. Does nothing outside edit/insert.
    void fieldExit(const QString &field);

    // The grid's selected column, kept here so that window rules can read and
    // move it: views report the user's choice through setSelectedField and
    // follow selectedFieldChanged when the validation or a rule moves it.
    QString selectedField() const { return m_selectedField; }
    void setSelectedField(const QString &field);
    // Asks the views to give the focus to the box bound to the field.
    void requestFocus(const QString &field) { Q_EMIT focusRequested(field); }

    Hooks &hooks() { return m_hooks; }
    const Hooks &hooks() const { return m_hooks; }

Q_SIGNALS:
    void stateChanged(quorimet::Dataset::State state);
    // Every change of the row list is announced before it happens and
    // reported after it, always in pairs, so that item models over the
    // dataset can tell their views in the order views need. Nothing else is
    // signalled between the two signals of a pair.
    // The whole list is about to be read again / was read again (open,
    // refresh, close, lookups read again).
    void rowsAboutToBeReset();
    void rowsReset();
    // A row is about to appear at / appeared at position row.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    // The row at position row is about to go / went.
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // A row's values changed (set in the buffer, posted or cancelled).
    void rowChanged(int row);
    void currentChanged(int row);
    void selectedFieldChanged(const QString &field);
    void focusRequested(const QString &field);

private:
    struct Row
    {
        qint64 id = -1;
        QVariantList values; // in the table's column order
    };
    // The rows as the list keeps them: each row's values packed into bytes
    // (a type tag and the value's bytes per column, integers in as few bytes
    // as their size needs), all rows in one block of bytes and one slot per
    // row (its identity and where its bytes begin): a fraction of what one
    // QVariant per cell takes, so that a table of 100 000 rows stays small.
    // Values are unpacked one at a time, as views and rules read them; the
    // edited record (m_buffer) is a plain Row. A row written again is packed
    // at the end of the block; the room it left is taken back once it is
    // more than half of the block.
    class PackedRows
    {
    public:
        qsizetype size() const { return m_slots.size(); }
        bool isEmpty() const { return m_slots.isEmpty(); }
        void clear();
        // values from index from on are the row's columns.
        void append(qint64 id, const QVariantList &values, qsizetype from = 0);
        void insert(qsizetype row, const Row &values);
        void replace(qsizetype row, const Row &values);
        void removeAt(qsizetype row);
        // Gives back the room kept for growth, once all rows are read.
        void squeeze();
        qint64 id(qsizetype row) const { return m_slots.at(row).id; }
        // A column's value; invalid for a column the row does not have.
        QVariant value(qsizetype row, int column) const;
        Row row(qsizetype row) const;

    private:
        struct Slot
        {
            qint64 id = -1;
            qint64 at = 0; // where the row's bytes begin in m_bytes
        };
        qint64 write(const QVariantList &values, qsizetype from);
        qsizetype length(qsizetype row) const;
        void release(qsizetype row);

        QByteArray m_bytes;
        QList<Slot> m_slots;
        qint64 m_unused = 0; // bytes of rows written again or removed
    };
    struct Lookup
    {
        QList<LookupChoice> choices;
    };

    void requireOpen() const;
    // Stops a change before it starts on a database that can only be read.
    void requireModifiable() const;
    void requireEditing(const char *what) const;
    void readSchema();
    QList<Row> readRows(const QList<int> &columns = {});
    PackedRows readPackedRows();
    void replaceRows(const std::function<void()> &change);
    Row readRow(qint64 id);
    void loadLookups();
    int columnIndex(const QString &name) const;
    int storageIndex(const FieldDef &field) const;
    QVariant rawValue(int row, int column) const;
    QVariant fieldValue(int row, const FieldDef &field) const;
    QVariant fieldValueAt(int row, const FieldDef &field, int column) const;
    // A field found by name with its storage column, both remembered until
    // the names are forgotten: a row's values are set and read by name.
    struct FieldSlot
    {
        const FieldDef *field = nullptr;
        int column = -1;
    };
    FieldSlot fieldSlot(const QString &name) const;
    QVariant convert(const FieldDef &field, const QVariant &value) const;
    void setCurrent(int row, bool notify = true);
    void setState(State state);
    void startInsert(int position);
    void writeRow();
    Row writtenRow(qint64 id) const;
    void forgetNames();
    QString selectList() const;
    QString whereClause(QVariantMap &params) const;
    QString rowsStatement(const QString &selectList, QVariantMap &params) const;
    void readDefinitionsIfClosed();
    static QString displayTextOf(const FieldDef &field, const QVariant &value);

    Database &m_db;
    QString m_tableName;
    QString m_schemaTable;
    QList<FieldDef> m_fields;
    QList<FieldDef> m_schemaFields;   // one per column, from the schema
    QStringList m_columns;            // the table's columns, table order
    QString m_readRowSql;             // the statement that reads one row by rowid
    QStringList m_quotedColumns;      // m_columns quoted, and their parameter names
    QStringList m_columnParameters;
    QList<bool> m_autoInc;            // per column
    QList<int> m_charWidth;           // per column: n of CHAR(n), else 0
    // The insert statements by the set of columns written (bit i: column i).
    QHash<quint64, Database::Statement> m_insertStatements;
    bool m_bulkInsert = false;
    int m_ownWrites = 0;
    // Names resolved as callers spell them: rules and imports ask for the
    // same few fields once per row.
    mutable QHash<QString, int> m_columnIndexCache;
    mutable QHash<QString, const FieldDef *> m_fieldCache;
    mutable QHash<QString, FieldSlot> m_slotCache;
    QStringList m_primaryKey;
    QList<FilterTerm> m_filter;
    QStringList m_orderBy;

    PackedRows m_rows;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Inactive;
    Row m_buffer;          // the edited record in edit/insert
    Row m_original;        // the record as it was when the edit began
    bool m_modified = false;
    qint64 m_lastInsertId = -1;

    QHash<QString, Lookup> m_lookups; // by lower-case field name
    QHash<QString, FieldHook> m_changeRules; // by lower-case field name
    QHash<QString, FieldHook> m_exitRules;
    QString m_selectedField;
    Hooks m_hooks;
};

} // namespace quorimet
