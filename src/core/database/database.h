#pragma once

#include "database/change_notifier.h"
#include "location.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class QSqlDriver;
class QSqlQuery;

namespace quorimet {

// The rows of a query, read completely.
struct Rows
{
    QStringList columns;
    QList<QVariantList> rows;

    int size() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    int columnIndex(const QString &name) const; // letter case ignored; -1 when absent
    QVariant value(int row, const QString &column) const;
    QVariant value(int row, int column) const { return rows.at(row).at(column); }
};

// A column as the database declares it.
struct ColumnInfo
{
    QString name;
    QString declaredType;
    int charWidth = 0; // n of CHAR(n); 0 for other types
    bool primaryKey = false;
    bool autoIncrement = false;
};

// The one owner of a connection to a database: the SQLite file
// ProductProjects.DB inside a directory, or a database on a PostgreSQL server
// named by a postgresql:// URL (see location.h); every operation behaves the
// same on both. Statements are written
// in the system's own dialect and translated once (see sql_dialect.h); values
// are always bound by name (":Name"); names of tables and columns that come
// from outside are checked against the schema and quoted (Statement binds by
// position for work that runs one statement many times). Text columns declared
// CHAR(n) keep at most n characters. Engine errors become DbError.
class Database
{
    struct Prepared;

public:
    static inline const QString FileName = QStringLiteral("ProductProjects.DB");

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The database file of a directory.
    static QString databaseFile(const QString &directory);
    // Remembers a server password for this process only (never written
    // anywhere); the connections to that server, role and database use it
    // when the password file and service files give none.
    static void setSessionPassword(const DatabaseLocation &location, const QString &password);
    // True when the error is the server asking for a password it was not given
    // or refusing the one it was given.
    static bool isPasswordRequest(const QString &message);
    // True when the directory holds a database of the system: its file is an
    // SQLite database that has the table Projects_Type_L. Never creates a file.
    static bool holdsDatabase(const QString &directory);
    // Opens the database of a directory when it holds a database of the
    // system (as holdsDatabase tells) and returns true; otherwise returns
    // false with nothing open. Never creates a file. The check runs on the
    // connection that stays open, so the schema is read once.
    bool openIfDatabase(const QString &directory);

    // Opens the database of a directory; with create, a missing file is created.
    // Throws DbError when the file is missing (without create), is not an SQLite
    // database or cannot be opened.
    void open(const QString &directory, bool create = false);
    void close();
    bool isOpen() const;
    // True while the open database is one this user can only read: its file
    // or its folder (where the engine writes its journal) is not writable.
    // Such a file is opened read-only, so no statement can change it.
    bool isReadOnly() const { return m_readOnly; }
    QString directory() const { return m_directory; }
    const DatabaseLocation &location() const { return m_location; }
    bool isServer() const { return m_location.isServer(); }
    // The engine's driver, for its notifications; null when closed.
    QSqlDriver *driver() const;
    // The tables of the database as the schema spells them, in name order;
    // the engine's own bookkeeping tables are left out.
    QStringList tableNames();

    // A statement of the system's dialect prepared for running many times:
    // translated, prepared and its placeholders found once; its values are
    // bound by position, in the order in which the placeholders first appear
    // (parameterNames()), so that a run binds and steps and nothing else.
    // Statements are cached by the database: one that the cache dropped, or
    // whose connection was opened again, is prepared again on its next run.
    class Statement
    {
    public:
        Statement() = default;
        bool isValid() const { return m_db != nullptr; }
        const QString &text() const { return m_text; }
        // The placeholders' names without the colon, each once.
        const QStringList &parameterNames() const { return m_names; }
        // Letter case ignored; -1 when the statement has no such placeholder.
        int parameterIndex(const QString &name) const;
        // The value of a placeholder for the next runs (kept between runs).
        void bind(int parameter, const QVariant &value) { m_values[parameter] = value; }
        // Runs the statement; returns the number of rows changed. Throws
        // DbError as Database::exec does.
        int exec();

    private:
        friend class Database;
        Database *m_db = nullptr;
        QString m_text; // translated
        std::weak_ptr<Prepared> m_prepared;
        QStringList m_names;
        QVariantList m_values;
        // What a run that changes rows announces: the table, and the
        // placeholder that holds the project (-1: the project is m_project).
        QString m_table;
        int m_projectParameter = -1;
        int m_project = -1;
    };
    // Throws DbError for a text that is more than one statement, or one that
    // changes the schema (those run through exec()).
    Statement statement(const QString &statement);

    // Runs a statement of the system's dialect; returns the number of rows changed.
    int exec(const QString &statement, const QVariantMap &params = {});
    // Runs a query and reads all its rows.
    Rows query(const QString &statement, const QVariantMap &params = {});
    // Runs a query and hands its rows to visit one by one, as they are read,
    // so that a table of any size goes through in the memory of one row.
    // Returns the result's column names, which visit gets with every row.
    // Nothing else may run on the database from inside visit.
    QStringList queryEach(const QString &statement, const QVariantMap &params,
                   const std::function<void(const QStringList &columns, const QVariantList &row)> &visit);
    // The first column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString &statement, const QVariantMap &params = {});
    qint64 lastInsertId() const { return m_lastInsertId; }

    // Announces, at each outermost commit, the tables of which projects the
    // unit wrote (see ChangeNotifier). Lives as long as this object, across
    // closing and opening.
    ChangeNotifier &notifier() { return *m_notifier; }

    bool tableExists(const QString &name);
    // The table's name as the schema spells it; throws DbError for an unknown
    // table. Accepts the ".db" suffix and any letter case.
    QString tableName(const QString &name);
    QList<ColumnInfo> columns(const QString &table);
    // The column's name as the schema spells it, or empty when the table lacks it.
    QString columnName(const QString &table, const QString &column);

    // Groups work into one unit. commit() makes it permanent; a scope left
    // without commit() (an exception, an early return) undoes it. A scope
    // inside another is a savepoint of the outer one: its commit keeps its
    // work for the outer scope to commit, its end without commit undoes only
    // its own work. A commit the engine refuses (a full disk, the file locked
    // by another program) undoes the work and throws DbError with the
    // engine's text. Only the outermost commit announces what the unit
    // wrote, after the engine made it permanent. After an engine failure that ends the transaction (a
    // full disk, an I/O error), every further statement of the unit is
    // refused with that failure until the outermost scope ends.
    class Transaction
    {
    public:
        explicit Transaction(Database &db);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();

    private:
        Database &m_db;
        int m_level = 0; // 1 for the outermost scope
        bool m_ended = false;
    };

private:
    // The cached prepared statement of a text, its placeholders found once.
    // With mayRunDirect, a server statement without placeholders is kept
    // unprepared and runs as it is.
    std::shared_ptr<Prepared> prepared(const QString &sql, bool mayRunDirect = false);
    void forgetSchema();
    // The statement in the engine's dialect, translated once per text.
    const QStringList &translated(const QString &statement);
    void run(Prepared &statement, const QVariantList &values);
    void run(Prepared &statement, const QVariantMap &params);
    // Server only: the savepoint around a statement of a unit, which gives
    // the server the embedded engine's undoing of a refused statement alone.
    void beginStatementGuard();
    void undoStatement();
    // The statement, preceded by the release of the last statement's
    // savepoint while that is still set.
    QString afterStatementGuard(const QString &sql);
    int finishChange(Prepared &statement);
    void installLengthTriggers(const QString &table);
    void installServerLengthTrigger(const QString &table);
    void openServer(const DatabaseLocation &location, bool create);
    void recordDeclaredColumns(const QString &statement);
    QString spelled(const QString &name);
    void execRaw(const QString &sql);
    void beginWriteUnit();
    void requireOpen() const;
    // A statement's writes: kept for the running unit's commit, or announced
    // at once outside any unit.
    void noteWrite(const QString &statement, const QVariantMap &params);
    void noteChange(const TableChange &change);
    void announce(TableChanges changes);

    QString m_connectionName;
    QString m_directory;
    DatabaseLocation m_location;
    // Server only: whether the catalogue of declared columns exists yet, and
    // the names of tables and columns as declared, by lower-case name.
    bool m_hasCatalogue = false;
    bool m_readOnly = false;
    QHash<QString, QString> m_spelling;
    QHash<QString, std::shared_ptr<Prepared>> m_cache;
    QHash<QString, QStringList> m_translations;
    // The schema as last read, by lower-case table name; forgotten whenever a
    // statement changes the schema and when the connection changes.
    QHash<QString, QString> m_tableNames;
    QHash<QString, QList<ColumnInfo>> m_columns;
    int m_transactionDepth = 0;
    // Server only: the savepoint of the unit's last statement is still set.
    bool m_statementGuard = false;
    // The failure that ended the running transaction inside the engine.
    QString m_transactionFailure;
    qint64 m_lastInsertId = -1;
    std::unique_ptr<ChangeNotifier> m_notifier;
    // Server only: the colleagues' commits, heard on the connection.
    std::unique_ptr<class ServerChanges> m_serverChanges;
    // What the running unit wrote so far, and where each open savepoint
    // began in it, so that undoing a savepoint forgets only its own writes.
    TableChanges m_pending;
    QList<qsizetype> m_savepointMarks;
};

} // namespace quorimet
