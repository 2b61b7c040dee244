#include "database.h"

#include "base/table_name.h"
#include "db_error.h"
#include "server_changes.h"
#include "sql_dialect.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

namespace quorimet {

namespace {

constexpr int CacheLimit = 128;

// The catalogue of a server database: the columns as the system's dialect
// declared them (the server knows only its own types and lower-case names).
const QString CatalogueTable = QStringLiteral("qm_columns");

QMutex sessionPasswordsLock;
QHash<QString, QString> &sessionPasswords()
{
    static QHash<QString, QString> passwords;
    return passwords;
}

// The server's error codes (SQLSTATE) turned into the system's errors.
DbError serverError(const QSqlError &error)
{
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    text = text.trimmed();
    if (text.startsWith(QLatin1String("ERROR:")))
        text = text.mid(6).trimmed();
    const QString state = error.nativeErrorCode();
    static const QRegularExpression column(QStringLiteral("column \\\"?([^\\\" ]+)\\\"? (?:of relation \\S+ )?does not exist"));
    static const QRegularExpression relation(QStringLiteral("relation \\\"?([^\\\" ]+)\\\"? does not exist"));
    if (state == QLatin1String("23505"))
        return DbError(DbError::Kind::KeyViolation, QStringLiteral("Key violation.\r\n") + text);
    if (state == QLatin1String("42703")) {
        const QRegularExpressionMatch m = column.match(text);
        return DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + (m.hasMatch() ? m.captured(1) : text));
    }
    if (state == QLatin1String("42P01")) {
        const QRegularExpressionMatch m = relation.match(text);
        return DbError(DbError::Kind::MissingTable, QStringLiteral("Table does not exist.\r\n") + (m.hasMatch() ? m.captured(1) : text));
    }
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03"))
        return DbError(DbError::Kind::Locked, text);
    // A lost connection, a full disk, an I/O error, no memory: the unit is lost.
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("53")) || state.startsWith(QLatin1String("58"))
        || state.startsWith(QLatin1String("57P")))
        return DbError(DbError::Kind::Storage, text);
    return DbError(DbError::Kind::Other, text);
}


QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("quorimet_%1").arg(counter.fetchAndAddRelaxed(1));
}

bool hasSqliteHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Turns an engine error into the system's error, worded the way the rest of the
// system and its users know it.
DbError sqliteError(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    static const QRegularExpression noColumn(QStringLiteral("no such column: *(\\S+)"));
    static const QRegularExpression noTable(QStringLiteral("no such table: *(\\S+)"));
    static const QRegularExpression hasNoColumn(QStringLiteral("has no column named (\\S+)"));
    if (text.contains(QLatin1String("UNIQUE constraint failed"))
        || text.contains(QLatin1String("PRIMARY KEY must be unique"))
        || text.contains(QLatin1String("is not unique")))
        return DbError(DbError::Kind::KeyViolation, QStringLiteral("Key violation.\r\n") + text);
    if (auto m = noColumn.match(text); m.hasMatch())
        return DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + m.captured(1));
    if (auto m = hasNoColumn.match(text); m.hasMatch())
        return DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + m.captured(1));
    if (auto m = noTable.match(text); m.hasMatch())
        return DbError(DbError::Kind::MissingTable, QStringLiteral("Table does not exist.\r\n") + m.captured(1));
    if (text.contains(QLatin1String("file is not a database")))
        return DbError(DbError::Kind::NotADatabase, text);
    if (text.contains(QLatin1String("database is locked")))
        return DbError(DbError::Kind::Locked, text);
    // The engine's primary result codes of failures that may end the running
    // transaction: no memory, an I/O error, a damaged file, a full disk.
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    if (numeric && (code == 7 || code == 10 || code == 11 || code == 13))
        return DbError(DbError::Kind::Storage, text);
    return DbError(DbError::Kind::Other, text);
}

DbError toDbError(const QSqlError &error, bool server = false)
{
    return server ? serverError(error) : sqliteError(error);
}

// The server names a missing column in lower case; the statement has it as written.
DbError asWritten(const DbError &error, const QString &sql)
{
    if (error.kind() != DbError::Kind::InvalidField)
        return error;
    const QString lower = error.message().section(QStringLiteral("\r\n"), 1);
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(lower)),
                                  QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = word.match(sql); m.hasMatch())
        return DbError(error.kind(), QStringLiteral("Invalid field name.\r\n") + m.captured(0));
    return error;
}

// The placeholders (":Name") of a statement outside literals, each once, in
// the order of their first appearance, with their colon.
QStringList findPlaceholders(const QString &sql)
{
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_'))
                ++j;
            const QString name = sql.mid(i, j - i);
            if (!names.contains(name))
                names.append(name);
            i = j - 1;
        }
    }
    return names;
}

QVariant paramValue(const QVariantMap &params, const QString &name)
{
    auto it = params.constFind(name);
    if (it != params.cend())
        return *it;
    it = params.constFind(u':' + name);
    if (it != params.cend())
        return *it;
    // Parameter names are matched without regard to letter case, like column names.
    for (auto i = params.cbegin(); i != params.cend(); ++i) {
        QString key = i.key();
        if (key.startsWith(u':'))
            key.remove(0, 1);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return i.value();
    }
    return QVariant();
}

} // namespace

struct Database::Prepared
{
    // The server's driver reads a forward-only result row by row and loses
    // it to the next statement; every result is read whole anyway, so on the
    // server it comes in one piece.
    explicit Prepared(const QSqlDatabase &db) : query(db), server(db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL)
    {
        query.setForwardOnly(!server);
    }
    void prepare(const QString &sql)
    {
        if (!query.prepare(sql))
            throw asWritten(toDbError(query.lastError(), server), sql);
        holders = findPlaceholders(sql);
        for (const QString &holder : std::as_const(holders))
            names.append(holder.mid(1));
    }
    QSqlQuery query;
    bool server = false;
    // A text without placeholders that the server runs as it is, unprepared.
    bool direct = false;
    QString text;
    // The placeholders in order, with and without their colon. The values go
    // to the driver by the names made here: the driver's binding by number
    // makes a name of the number on every call.
    QStringList holders;
    QStringList names;
};

int Rows::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Rows::value(int row, const QString &column) const
{
    const int index = columnIndex(column);
    return index < 0 ? QVariant() : rows.at(row).at(index);
}

Database::Database() : m_connectionName(nextConnectionName()), m_notifier(std::make_unique<ChangeNotifier>()) {}

Database::~Database()
{
    close();
}

QString Database::databaseFile(const QString &directory)
{
    return QDir(directory).filePath(FileName);
}

bool Database::holdsDatabase(const QString &directory)
{
    Database probe;
    return probe.openIfDatabase(directory);
}

bool Database::openIfDatabase(const QString &directory)
{
    close();
    if (directory.isEmpty())
        return false;
    // A directory must hold a database file before it is opened (opening
    // would create one); a server database is simply asked.
    if (!DatabaseLocation::isUrl(directory)) {
        const QString file = databaseFile(directory);
        if (!QFileInfo(file).isFile() || !hasSqliteHeader(file))
            return false;
    }
    try {
        open(directory);
        if (tableExists(QStringLiteral("Projects_Type_L")))
            return true;
    } catch (const DbError &) {
    }
    close();
    return false;
}

void Database::setSessionPassword(const DatabaseLocation &location, const QString &password)
{
    QMutexLocker lock(&sessionPasswordsLock);
    sessionPasswords().insert(location.passwordKey(), password);
}

bool Database::isPasswordRequest(const QString &message)
{
    return message.contains(QLatin1String("no password supplied"))
           || message.contains(QLatin1String("password authentication failed"));
}

QSqlDriver *Database::driver() const
{
    if (!isOpen())
        return nullptr;
    return QSqlDatabase::database(m_connectionName, false).driver();
}

namespace {

// Opens a server connection under the name given; returns the failure or an
// empty error.
QSqlError connectServer(const QString &name, const DatabaseLocation &location)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(name);
        return QSqlError(QStringLiteral("The PostgreSQL driver of Qt (QPSQL) is not installed"), {}, QSqlError::ConnectionError);
    }
    db.setHostName(location.host);
    if (location.port > 0)
        db.setPort(location.port);
    db.setUserName(location.user);
    db.setDatabaseName(location.database);
    {
        QMutexLocker lock(&sessionPasswordsLock);
        db.setPassword(sessionPasswords().value(location.passwordKey()));
    }
    QString options = location.options;
    if (!options.contains(QLatin1String("connect_timeout=")))
        options += QStringLiteral(" connect_timeout=10");
    db.setConnectOptions(options.trimmed().replace(u' ', u';'));
    if (db.open())
        return {};
    const QSqlError error = db.lastError();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    return error;
}

// The columns an alter table statement drops.
QStringList droppedColumns(const QString &statement)
{
    static const QRegularExpression alterTable(QStringLiteral("^\\s*alter\\s+table\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropColumn(
        QStringLiteral("\\bdrop\\s+(?:column\\s+)?(?:if\\s+exists\\s+)?\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    if (alterTable.match(statement).hasMatch())
        for (QRegularExpressionMatchIterator it = dropColumn.globalMatch(statement); it.hasNext();)
            columns << it.next().captured(1);
    return columns;
}

QString connectionText(const QSqlError &error)
{
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}

} // namespace

void Database::openServer(const DatabaseLocation &location, bool create)
{
    QSqlError error = connectServer(m_connectionName, location);
    if (error.isValid() && create && connectionText(error).contains(QLatin1String("does not exist"))) {
        // A new database on the server: made from the maintenance database,
        // by the same role (which needs the right to create databases).
        const QString maintenance = m_connectionName + QStringLiteral("_create");
        const QSqlError failed = connectServer(maintenance, location.withDatabase(QStringLiteral("postgres")));
        if (failed.isValid())
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot reach the server of %1: %2")
                                                    .arg(location.describe(), connectionText(failed)));
        QString refusal;
        {
            QSqlQuery query(QSqlDatabase::database(maintenance, false));
            if (!query.exec(QStringLiteral("create database %1").arg(sql::quoteIdentifier(location.database))))
                refusal = connectionText(query.lastError());
        }
        QSqlDatabase::database(maintenance, false).close();
        QSqlDatabase::removeDatabase(maintenance);
        if (!refusal.isEmpty())
            throw DbError(DbError::Kind::Other, QStringLiteral("The database %1 could not be created: %2")
                                                    .arg(location.describe(), refusal));
        error = connectServer(m_connectionName, location);
    }
    if (error.isValid()) {
        const QString text = connectionText(error);
        throw DbError(text.contains(QLatin1String("does not exist")) ? DbError::Kind::NotADatabase : DbError::Kind::Other,
                      QStringLiteral("Cannot open the database %1: %2").arg(location.describe(), text));
    }
    m_location = location;
    m_directory = location.text();
    try {
        execRaw(QStringLiteral("set client_min_messages = warning"));
        m_hasCatalogue = scalar(QStringLiteral("select to_regclass('%1') is not null").arg(CatalogueTable)).toBool();
        m_serverChanges = std::make_unique<ServerChanges>(driver(), *m_notifier);
    } catch (...) {
        close();
        throw;
    }
}

void Database::open(const QString &directory, bool create)
{
    close();
    bool usable = true;
    QString problem;
    const DatabaseLocation location = DatabaseLocation::parse(directory, &usable, &problem);
    if (!usable)
        throw DbError(DbError::Kind::NotADatabase, problem);
    if (location.isServer()) {
        openServer(location, create);
        return;
    }
    const QString file = databaseFile(directory);
    const QFileInfo info(file);
    if (!create && !info.isFile())
        throw DbError(DbError::Kind::NotADatabase, QStringLiteral("No database in %1").arg(QDir::toNativeSeparators(directory)));
    if (info.isFile() && info.size() > 0 && !hasSqliteHeader(file))
        throw DbError(DbError::Kind::NotADatabase,
                      QStringLiteral("%1 is not a database file").arg(QDir::toNativeSeparators(file)));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(file);
        // A file the user may not change is opened so that the engine
        // refuses every write at once, instead of failing midway through a
        // unit on the journal it cannot create.
        const bool readOnly = info.isFile() && (!info.isWritable() || !QFileInfo(directory).isWritable());
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        m_readOnly = readOnly;
        if (!db.open()) {
            m_readOnly = false;
            const DbError error = toDbError(db.lastError(), false);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw error;
        }
    }
    m_directory = directory;
    m_location = location;
    // Reading the schema proves that the file really is a database.
    try {
        scalar(QStringLiteral("select count(*) from sqlite_master"));
        // Imports are single transactions of up to some hundred thousand
        // rows: a page cache of 64 MB holds them without spilling pages to
        // the file before the commit (the engine's default is 2 MB).
        scalar(QStringLiteral("pragma cache_size = -65536"));
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    m_serverChanges.reset();
    // The server would be sent a message to free each prepared statement;
    // ending the connection frees them all, so on the server the statements
    // go after the connection.
    auto statements = std::exchange(m_cache, {});
    if (!isServer())
        statements.clear();
    forgetSchema();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen()) {
                // Work of a transaction whose scope has not ended was never
                // committed: it is undone, not written half.
                if (m_transactionDepth > 0)
                    db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    statements.clear();
    m_transactionDepth = 0;
    m_statementGuard = false;
    m_transactionFailure.clear();
    m_pending = {};
    m_savepointMarks.clear();
    m_directory.clear();
    m_location = {};
    m_hasCatalogue = false;
    // A translation is for one engine: the same object may open the other
    // one next (the creation's connection makes a folder's database, then a
    // server's).
    m_translations.clear();
    m_readOnly = false;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void Database::requireOpen() const
{
    if (!isOpen())
        throw DbError(DbError::Kind::Other, QStringLiteral("The database is not open"));
}

std::shared_ptr<Database::Prepared> Database::prepared(const QString &sql, bool mayRunDirect)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return *it;
    if (m_cache.size() >= CacheLimit)
        m_cache.clear();
    auto statement = std::make_shared<Prepared>(QSqlDatabase::database(m_connectionName, false));
    // Most queries of an estimate carry their values in their text and run
    // once: preparing one would cost the server a round trip of its own for
    // the same statement.
    if (mayRunDirect && isServer() && findPlaceholders(sql).isEmpty()) {
        statement->direct = true;
        statement->text = sql;
        m_cache.insert(sql, statement);
        return statement;
    }
    // A statement the server cannot prepare spoils the transaction like one it refuses to run.
    const bool guarded = isServer() && m_transactionDepth > 0;
    if (guarded)
        beginStatementGuard();
    try {
        statement->prepare(sql);
    } catch (const DbError &) {
        if (guarded)
            undoStatement();
        throw;
    }
    m_cache.insert(sql, statement);
    return statement;
}

void Database::run(Prepared &statement, const QVariantList &values)
{
    QSqlQuery &query = statement.query;
    for (int i = 0; i < statement.holders.size(); ++i)
        query.bindValue(statement.holders.at(i), values.at(i));
    // A statement the server refuses spoils its whole transaction, while the
    // embedded engine undoes only that statement and the unit goes on (an
    // import logs a refused row and carries on). A savepoint around each
    // statement of a unit gives the server the same behaviour.
    const bool guarded = isServer() && m_transactionDepth > 0;
    if (guarded)
        beginStatementGuard();
    if (!(statement.direct ? query.exec(statement.text) : query.exec())) {
        DbError error = toDbError(query.lastError(), isServer());
        query.finish();
        if (isServer())
            error = asWritten(error, query.lastQuery());
        if (guarded && !error.isStorageFailure()) {
            try {
                undoStatement();
            } catch (const DbError &) {
            }
        }
        if (error.isStorageFailure() && m_transactionDepth > 0) {
            m_transactionFailure = error.message();
            m_statementGuard = false;
        }
        throw error;
    }
}

// The savepoint of a statement is released only as the next one is set (in
// the same message to the server) or as the unit's own savepoints change:
// a statement that the server accepts costs no further round trip.
void Database::beginStatementGuard()
{
    execRaw(m_statementGuard ? QStringLiteral("release savepoint qm_statement; savepoint qm_statement")
                             : QStringLiteral("savepoint qm_statement"));
    m_statementGuard = true;
}

void Database::undoStatement()
{
    m_statementGuard = false;
    execRaw(QStringLiteral("rollback to savepoint qm_statement; release savepoint qm_statement"));
}

QString Database::afterStatementGuard(const QString &sql)
{
    if (!m_statementGuard)
        return sql;
    m_statementGuard = false;
    return QStringLiteral("release savepoint qm_statement; ") + sql;
}

void Database::run(Prepared &statement, const QVariantMap &params)
{
    QVariantList values;
    values.reserve(statement.names.size());
    for (const QString &name : std::as_const(statement.names))
        values.append(paramValue(params, name));
    run(statement, values);
}

// The rows a change statement changed; the statement is done with.
int Database::finishChange(Prepared &statement)
{
    QSqlQuery &query = statement.query;
    const int changed = qMax(0, query.numRowsAffected());
    if (isServer()) {
        // An insert returns the rowids it made; the last is the one kept.
        while (query.isSelect() && query.next())
            m_lastInsertId = query.value(0).toLongLong();
    } else {
        const QVariant id = query.lastInsertId();
        if (id.isValid())
            m_lastInsertId = id.toLongLong();
    }
    query.finish();
    return changed;
}

int Database::Statement::parameterIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Database::Statement::exec()
{
    if (!m_db)
        throw DbError(DbError::Kind::Other, QStringLiteral("No statement was prepared"));
    m_db->requireOpen();
    if (!m_db->m_transactionFailure.isEmpty())
        throw DbError(DbError::Kind::Storage, m_db->m_transactionFailure);
    // Prepared again when the cache or the connection dropped it.
    std::shared_ptr<Prepared> statement = m_prepared.lock();
    if (!statement) {
        statement = m_db->prepared(m_text);
        m_prepared = statement;
    }
    m_db->run(*statement, m_values);
    const int changed = m_db->finishChange(*statement);
    if (changed > 0 && !m_table.isEmpty()) {
        int project = m_project;
        if (m_projectParameter >= 0) {
            bool ok = false;
            const QVariant &value = m_values.at(m_projectParameter);
            project = value.toInt(&ok);
            if (!ok || value.isNull())
                project = TableChange::AnyProject;
        }
        m_db->noteChange({m_table, project});
    }
    return changed;
}

Database::Statement Database::statement(const QString &text)
{
    requireOpen();
    QStringList statements = translated(text);
    statements.removeAll(QString());
    if (statements.size() != 1 || sql::isSchemaChange(statements.constFirst()))
        throw DbError(DbError::Kind::Other, QStringLiteral("Not a single statement that keeps the schema: ") + text);
    Statement result;
    result.m_db = this;
    result.m_text = statements.constFirst();
    const std::shared_ptr<Prepared> cached = prepared(result.m_text);
    result.m_prepared = cached;
    result.m_names = cached->names;
    result.m_values = QVariantList(result.m_names.size());
    // The statement runs many times (a bulk import's rows): what it writes is
    // read from its text once, here. Each placeholder is given a number of
    // its own, so the project that the text's reading yields tells which
    // placeholder holds it.
    constexpr int probeBase = 1 << 30;
    QVariantMap probe;
    for (int i = 0; i < result.m_names.size(); ++i)
        probe.insert(result.m_names.at(i), probeBase + i);
    const TableChange target = writtenBy(result.m_text, probe);
    result.m_table = target.table;
    if (target.project >= probeBase)
        result.m_projectParameter = target.project - probeBase;
    else
        result.m_project = target.project;
    return result;
}

const QStringList &Database::translated(const QString &statement)
{
    auto it = m_translations.constFind(statement);
    if (it != m_translations.constEnd())
        return *it;
    // Statements are built from fixed texts, so the set stays small; a tool
    // that builds many different ones only loses the cache now and then.
    if (m_translations.size() > 4096)
        m_translations.clear();
    return *m_translations.insert(statement, sql::translate(statement, m_location.engine));
}

int Database::exec(const QString &statement, const QVariantMap &params)
{
    requireOpen();
    // The engine may have rolled the transaction back already; a statement
    // now would run on its own and be committed apart from the unit.
    if (!m_transactionFailure.isEmpty())
        throw DbError(DbError::Kind::Storage, m_transactionFailure);
    int changed = 0;
    bool schemaChanged = false;
    const QStringList statements = translated(statement);
    for (const QString &sql : statements) {
        if (sql.isEmpty())
            continue;
        const bool ddl = sql::isSchemaChange(sql);
        if (ddl) {
            // Schema statements are rare; they run unprepared-cached so that no
            // cached statement outlives the schema it was prepared for.
            forgetSchema();
            schemaChanged = true;
            if (isServer()) {
                // The server prepares only queries and changes of rows.
                const bool guarded = m_transactionDepth > 0;
                if (guarded)
                    beginStatementGuard();
                QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
                if (!query.exec(sql)) {
                    const DbError error = toDbError(query.lastError(), true);
                    if (guarded)
                        undoStatement();
                    throw error;
                }
                continue; // the catalogue and the triggers follow the whole statement
            }
            const QString table = sql::ddlTable(sql);
            // The length triggers name the table's text columns: one that is
            // dropped must not be named by them. They are made again after
            // the statement, whether it ran or not.
            if (!table.isEmpty() && !droppedColumns(sql).isEmpty()) {
                for (const QString &kind : {QStringLiteral("ins"), QStringLiteral("upd")})
                    execRaw(QStringLiteral("DROP TRIGGER IF EXISTS %1")
                                .arg(sql::quoteIdentifier(QStringLiteral("qm_cut_%1_").arg(kind) + tableName(table))));
                try {
                    Prepared schemaChange(QSqlDatabase::database(m_connectionName, false));
                    schemaChange.prepare(sql);
                    run(schemaChange, params);
                } catch (const DbError &) {
                    installLengthTriggers(table);
                    throw;
                }
                installLengthTriggers(table);
                continue;
            }
            Prepared schemaChange(QSqlDatabase::database(m_connectionName, false));
            schemaChange.prepare(sql);
            run(schemaChange, params);
            changed += qMax(0, schemaChange.query.numRowsAffected());
            if (!table.isEmpty())
                installLengthTriggers(table);
            continue;
        }
        Prepared &cached = *prepared(sql, true);
        run(cached, params);
        changed += finishChange(cached);
    }
    if (isServer() && schemaChanged)
        recordDeclaredColumns(statement);
    if (changed > 0 || schemaChanged)
        noteWrite(statement, params);
    return changed;
}

void Database::noteWrite(const QString &statement, const QVariantMap &params)
{
    const TableChange change = writtenBy(statement, params);
    if (!change.table.isEmpty())
        noteChange(change);
}

void Database::noteChange(const TableChange &change)
{
    if (m_transactionDepth > 0) {
        m_pending.add(change);
        return;
    }
    TableChanges alone;
    alone.add(change);
    announce(std::move(alone));
}

void Database::announce(TableChanges changes)
{
    if (changes.isEmpty())
        return;
    if (isServer() && isOpen()) {
        // The others on the server hear of it too; a notification that cannot
        // be sent loses them a refresh, not the committed work.
        try {
            const std::shared_ptr<Prepared> notify = prepared(QStringLiteral("select pg_notify('%1', :payload)").arg(ServerChanges::Channel));
            run(*notify, QVariantList{ServerChanges::payload(changes)});
            notify->query.finish();
        } catch (const DbError &) {
        }
    }
    Q_EMIT m_notifier->committed(changes);
}

Rows Database::query(const QString &statement, const QVariantMap &params)
{
    Rows result;
    result.columns = queryEach(statement, params, [&](const QStringList &, const QVariantList &row) { result.rows.append(row); });
    return result;
}

QStringList Database::queryEach(const QString &statement, const QVariantMap &params,
                         const std::function<void(const QStringList &columns, const QVariantList &row)> &visit)
{
    requireOpen();
    const QString sql = translated(statement).value(0);
    if (isServer())
        spelled(QString()); // reads the names before the query runs
    const std::shared_ptr<Prepared> keep = prepared(sql, true);
    Prepared &cached = *keep;
    run(cached, params);
    QSqlQuery &query = cached.query;
    const QSqlRecord record = query.record();
    QStringList columns;
    // On the server every table has a column rowid that the embedded engine
    // keeps out of sight; a statement that does not ask for it does not see it.
    int hidden = -1;
    static const QRegularExpression from(QStringLiteral("\\bfrom\\b"), QRegularExpression::CaseInsensitiveOption);
    const bool asksForRowid = statement.left(statement.indexOf(from)).contains(QLatin1String("rowid"), Qt::CaseInsensitive);
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (isServer() && hidden < 0 && name == QLatin1String("rowid") && !asksForRowid) {
            hidden = i;
            continue;
        }
        columns.append(isServer() ? spelled(name) : name);
    }
    QVariantList row;
    try {
        while (query.next()) {
            row.clear();
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                if (i != hidden)
                    row.append(query.value(i));
            visit(columns, row);
        }
    } catch (...) {
        query.finish();
        throw;
    }
    if (query.lastError().isValid()) {
        const DbError error = toDbError(query.lastError(), isServer());
        query.finish();
        throw error;
    }
    query.finish();
    return columns;
}

QVariant Database::scalar(const QString &statement, const QVariantMap &params)
{
    const Rows rows = query(statement, params);
    if (rows.isEmpty() || rows.columns.isEmpty())
        return QVariant();
    return rows.value(0, 0);
}

bool Database::tableExists(const QString &name)
{
    const QString bare = bareTableName(name.trimmed());
    if (isServer()) {
        // A check of the layout asks for many tables: the names come in one
        // query, kept with the schema as this connection last read it. A
        // table not among them is asked for again (a colleague may make it).
        const QString key = bare.toLower();
        if (m_tableNames.contains(key))
            return true;
        const Rows tables = query(QStringLiteral("select table_name from information_schema.tables where table_schema = current_schema()"));
        for (const QVariantList &row : tables.rows) {
            const QString table = row.at(0).toString();
            m_tableNames.insert(table.toLower(), spelled(table.toLower()));
        }
        return m_tableNames.contains(key);
    }
    return scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = :name collate nocase"),
                  {{QStringLiteral("name"), bare}})
               .toInt()
           > 0;
}

void Database::forgetSchema()
{
    m_spelling.clear();
    m_cache.clear();
    m_tableNames.clear();
    m_columns.clear();
}

QString Database::tableName(const QString &name)
{
    const QString bare = bareTableName(name.trimmed());
    const QString key = bare.toLower();
    const auto known = m_tableNames.constFind(key);
    if (known != m_tableNames.constEnd())
        return *known;
    QVariant found;
    if (isServer()) {
        if (tableExists(bare))
            found = spelled(bare.toLower());
    } else {
        found = scalar(QStringLiteral("select name from sqlite_master where type = 'table' and name = :name collate nocase"),
                       {{QStringLiteral("name"), bare}});
    }
    if (!found.isValid())
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("Table does not exist.\r\n") + name);
    m_tableNames.insert(key, found.toString());
    return found.toString();
}

QList<ColumnInfo> Database::columns(const QString &table)
{
    const QString name = tableName(table);
    const auto known = m_columns.constFind(name.toLower());
    if (known != m_columns.constEnd())
        return *known;
    if (isServer()) {
        QList<ColumnInfo> result;
        const Rows declared =
            m_hasCatalogue ? query(QStringLiteral("select column_name, declared_type, primary_key, auto_increment from %1 "
                                                  "where lower(table_name) = lower(:t) order by position")
                                       .arg(CatalogueTable),
                                   {{QStringLiteral("t"), name}})
                           : Rows();
        for (const QVariantList &row : declared.rows) {
            ColumnInfo column;
            column.name = row.at(0).toString();
            column.declaredType = row.at(1).toString();
            column.charWidth = sql::charWidth(column.declaredType);
            column.primaryKey = row.at(2).toInt() > 0;
            column.autoIncrement = row.at(3).toInt() > 0;
            result.append(column);
        }
        if (result.isEmpty()) {
            // A table the system did not make: the server's own description.
            const Rows info = query(QStringLiteral("select column_name, data_type from information_schema.columns "
                                                   "where table_schema = current_schema() and table_name = lower(:t) "
                                                   "and column_name <> 'rowid' order by ordinal_position"),
                                    {{QStringLiteral("t"), name}});
            for (const QVariantList &row : info.rows)
                result.append({row.at(0).toString(), row.at(1).toString()});
        }
        m_columns.insert(name.toLower(), result);
        return result;
    }
    const Rows info = query(QStringLiteral("select name, type, pk from pragma_table_info(:t)"), {{QStringLiteral("t"), name}});
    const QString createSql =
        scalar(QStringLiteral("select sql from sqlite_master where type = 'table' and name = :t"), {{QStringLiteral("t"), name}})
            .toString();
    QList<ColumnInfo> result;
    for (const QVariantList &row : info.rows) {
        ColumnInfo column;
        column.name = row.at(0).toString();
        column.declaredType = row.at(1).toString();
        column.charWidth = sql::charWidth(column.declaredType);
        column.primaryKey = row.at(2).toInt() > 0;
        column.autoIncrement = column.primaryKey && column.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
                               && createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        result.append(column);
    }
    m_columns.insert(name.toLower(), result);
    return result;
}

QString Database::columnName(const QString &table, const QString &column)
{
    for (const ColumnInfo &c : columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.name;
    return {};
}

// A text column declared CHAR(n) keeps at most n characters, whatever statement
// writes it: two triggers per table cut longer values right after they are
// written. Triggers do not fire recursively, so the cut itself is not cut again.
void Database::installLengthTriggers(const QString &table)
{
    if (!tableExists(table))
        return; // the statement dropped it
    if (isServer()) {
        installServerLengthTrigger(table);
        return;
    }
    const QString name = tableName(table);
    const QString insertTrigger = sql::quoteIdentifier(QStringLiteral("qm_cut_ins_") + name);
    const QString updateTrigger = sql::quoteIdentifier(QStringLiteral("qm_cut_upd_") + name);
    QStringList conditions;
    QStringList assignments;
    for (const ColumnInfo &c : columns(name)) {
        if (c.charWidth <= 0)
            continue;
        const QString column = sql::quoteIdentifier(c.name);
        conditions.append(QStringLiteral("length(NEW.%1) > %2").arg(column).arg(c.charWidth));
        assignments.append(QStringLiteral("%1 = substr(%1, 1, %2)").arg(column).arg(c.charWidth));
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    auto execRaw = [&db](const QString &sql) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw toDbError(q.lastError(), false);
    };
    execRaw(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(insertTrigger));
    execRaw(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(updateTrigger));
    if (conditions.isEmpty())
        return;
    const QString quotedTable = sql::quoteIdentifier(name);
    const QString body = QStringLiteral("WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                             .arg(conditions.join(QLatin1String(" OR ")), quotedTable, assignments.join(QLatin1String(", ")));
    execRaw(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 %3").arg(insertTrigger, quotedTable, body));
    execRaw(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 %3").arg(updateTrigger, quotedTable, body));
}

// The server's form of the length triggers: one function per table cuts the
// values before they are written.
void Database::installServerLengthTrigger(const QString &table)
{
    const QString name = tableName(table).toLower();
    const QString function = sql::quoteIdentifier(QStringLiteral("qm_cut_") + name);
    const QString trigger = sql::quoteIdentifier(QStringLiteral("qm_cut_") + name);
    QStringList assignments;
    for (const ColumnInfo &c : columns(name))
        if (c.charWidth > 0)
            assignments.append(QStringLiteral("NEW.%1 := left(NEW.%1, %2);").arg(sql::quoteIdentifier(c.name.toLower())).arg(c.charWidth));
    const QString quotedTable = sql::quoteIdentifier(name);
    execRaw(QStringLiteral("drop trigger if exists %1 on %2").arg(trigger, quotedTable));
    if (assignments.isEmpty())
        return;
    execRaw(QStringLiteral("create or replace function %1() returns trigger language plpgsql as $qm$ begin %2 return NEW; end $qm$")
                .arg(function, assignments.join(u' ')));
    execRaw(QStringLiteral("create trigger %1 before insert or update on %2 for each row execute function %3()")
                .arg(trigger, quotedTable, function));
}

// Keeps the server's catalogue of declared columns in step with a schema
// statement that has just run, and the length triggers with it.
void Database::recordDeclaredColumns(const QString &statement)
{
    static const QRegularExpression drop(
        QStringLiteral("^\\s*drop\\s+table\\s+(?:if\\s+exists\\s+)?\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString table;
    if (const QRegularExpressionMatch m = drop.match(statement); m.hasMatch())
        table = m.captured(1);
    else
        table = sql::ddlTable(statement);
    if (table.isEmpty())
        return;
    if (!m_hasCatalogue) {
        execRaw(QStringLiteral("create table if not exists %1 (table_name text, column_name text, position integer, "
                               "declared_type text, primary_key integer, auto_increment integer, rowid bigserial)")
                    .arg(CatalogueTable));
        m_hasCatalogue = true;
    }
    const bool creating = sql::ddlTable(statement).size() > 0 && statement.trimmed().startsWith(QLatin1String("create"), Qt::CaseInsensitive);
    if (creating || drop.match(statement).hasMatch())
        exec(QStringLiteral("delete from %1 where lower(table_name) = lower(:t)").arg(CatalogueTable), {{QStringLiteral("t"), table}});
    if (drop.match(statement).hasMatch()) {
        forgetSchema();
        return;
    }
    // Columns an alter table dropped leave the catalogue with them.
    for (const QString &column : droppedColumns(statement))
        exec(QStringLiteral("delete from %1 where lower(table_name) = lower(:t) and lower(column_name) = lower(:c)")
                 .arg(CatalogueTable),
             {{QStringLiteral("t"), table}, {QStringLiteral("c"), column}});
    int position = scalar(QStringLiteral("select coalesce(max(position), 0) from %1 where lower(table_name) = lower(:t)").arg(CatalogueTable),
                          {{QStringLiteral("t"), table}})
                       .toInt();
    for (const sql::DeclaredColumn &c : sql::declaredColumns(statement))
        exec(QStringLiteral("insert into %1 (table_name, column_name, position, declared_type, primary_key, auto_increment) "
                            "values (:t, :c, :p, :d, :k, :a)")
                 .arg(CatalogueTable),
             {{QStringLiteral("t"), table},
              {QStringLiteral("c"), c.name},
              {QStringLiteral("p"), ++position},
              {QStringLiteral("d"), c.declaredType},
              {QStringLiteral("k"), c.primaryKey ? 1 : 0},
              {QStringLiteral("a"), c.autoIncrement ? 1 : 0}});
    forgetSchema();
    installLengthTriggers(table);
}

// The name as the system declared it, for a name the server gives in lower case.
QString Database::spelled(const QString &name)
{
    if (m_spelling.isEmpty() && m_hasCatalogue) {
        QSqlQuery names(QSqlDatabase::database(m_connectionName, false));
        if (!names.exec(QStringLiteral("select table_name, column_name from %1").arg(CatalogueTable)))
            throw toDbError(names.lastError(), true);
        while (names.next()) {
            for (int i = 0; i < 2; ++i) {
                const QString n = names.value(i).toString();
                if (!m_spelling.contains(n.toLower()))
                    m_spelling.insert(n.toLower(), n);
            }
        }
        if (m_spelling.isEmpty())
            m_spelling.insert(QString(), QString()); // read once, even when empty
    }
    return m_spelling.value(name, name);
}

QStringList Database::tableNames()
{
    QStringList result;
    if (isServer()) {
        const Rows tables = query(QStringLiteral("select table_name from information_schema.tables where table_schema = current_schema() "
                                                 "and table_type = 'BASE TABLE' and table_name <> '%1' order by table_name")
                                      .arg(CatalogueTable));
        for (const QVariantList &row : tables.rows)
            result.append(spelled(row.at(0).toString()));
        return result;
    }
    const Rows tables = query(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
    for (const QVariantList &row : tables.rows)
        if (!row.at(0).toString().startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            result.append(row.at(0).toString());
    return result;
}

Database::Transaction::Transaction(Database &db) : m_db(db)
{
    db.requireOpen();
    m_level = m_db.m_transactionDepth + 1;
    if (m_level == 1) {
        m_db.m_statementGuard = false;
        m_db.beginWriteUnit();
        m_db.m_transactionFailure.clear();
        m_db.m_pending = {};
        m_db.m_savepointMarks.clear();
    } else {
        m_db.execRaw(m_db.afterStatementGuard(QStringLiteral("SAVEPOINT qm_level_%1").arg(m_level)));
        m_db.m_savepointMarks.append(m_db.m_pending.size());
    }
    m_db.m_transactionDepth = m_level;
}

Database::Transaction::~Transaction()
{
    if (m_ended)
        return;
    // The connection may have been closed (and its work undone) inside the scope.
    if (m_db.m_transactionDepth < m_level || !m_db.isOpen())
        return;
    m_db.m_transactionDepth = m_level - 1;
    // Undoing the unit or its savepoint undoes the last statement's too.
    m_db.m_statementGuard = false;
    QSqlDatabase connection = QSqlDatabase::database(m_db.m_connectionName, false);
    if (m_level == 1) {
        connection.rollback();
        m_db.m_transactionFailure.clear();
        m_db.m_pending = {};
        m_db.m_savepointMarks.clear();
        return;
    }
    if (!m_db.m_savepointMarks.isEmpty())
        m_db.m_pending.truncate(m_db.m_savepointMarks.takeLast());
    if (!m_db.m_transactionFailure.isEmpty())
        return; // nothing is left to roll back to; the outermost scope reports it
    QSqlQuery query(connection);
    query.exec(QStringLiteral("ROLLBACK TO qm_level_%1").arg(m_level));
    query.exec(QStringLiteral("RELEASE qm_level_%1").arg(m_level));
}

void Database::Transaction::commit()
{
    if (m_ended)
        return;
    if (m_db.m_transactionDepth < m_level || !m_db.isOpen())
        throw DbError(DbError::Kind::Other, QStringLiteral("The database was closed before its work was committed"));
    const QString failure = m_db.m_transactionFailure;
    if (!failure.isEmpty()) {
        m_db.m_statementGuard = false;
        m_ended = true;
        m_db.m_transactionDepth = m_level - 1;
        if (m_level == 1) {
            QSqlDatabase::database(m_db.m_connectionName, false).rollback();
            m_db.m_transactionFailure.clear();
            m_db.m_pending = {};
            m_db.m_savepointMarks.clear();
        } else if (!m_db.m_savepointMarks.isEmpty()) {
            m_db.m_savepointMarks.removeLast();
        }
        throw DbError(DbError::Kind::Storage, failure);
    }
    if (m_level > 1) {
        // Releases the last statement's savepoint with it.
        m_db.m_statementGuard = false;
        m_db.execRaw(QStringLiteral("RELEASE qm_level_%1").arg(m_level));
        m_ended = true;
        m_db.m_transactionDepth = m_level - 1;
        // The savepoint's writes now belong to the enclosing unit.
        if (!m_db.m_savepointMarks.isEmpty())
            m_db.m_savepointMarks.removeLast();
        return;
    }
    m_ended = true;
    m_db.m_transactionDepth = 0;
    m_db.m_statementGuard = false;
    TableChanges written = std::exchange(m_db.m_pending, {});
    m_db.m_savepointMarks.clear();
    QSqlDatabase connection = QSqlDatabase::database(m_db.m_connectionName, false);
    if (connection.commit()) {
        m_db.announce(std::move(written));
        return;
    }
    const DbError error = toDbError(connection.lastError(), m_db.isServer());
    // A refused commit leaves the transaction open in the engine: undo it, so
    // that nothing of it is written later by another statement or on closing.
    connection.rollback();
    throw error;
}

// A unit takes the write lock as it begins. Begun deferred, it would take it
// at its first write while holding a read lock, and the engine refuses that
// at once when another writer holds the lock (waiting could deadlock), so the
// busy timeout would never apply. A database that cannot be written at all
// (a read-only file) still gets a unit: its reads run, its writes fail.
void Database::beginWriteUnit()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (isServer()) {
        // The server locks rows, not the database: a plain unit.
        if (query.exec(QStringLiteral("BEGIN")))
            return;
        throw toDbError(query.lastError(), true);
    }
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return;
    const QSqlError error = query.lastError();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    constexpr int ReadOnly = 8;
    if (numeric && code == ReadOnly && query.exec(QStringLiteral("BEGIN")))
        return;
    throw toDbError(error);
}

void Database::execRaw(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(sql))
        throw toDbError(query.lastError(), isServer());
}

} // namespace quorimet
