/*
 * Takes a command from its parsed arguments to an open database, a selected project and edited
 * rows. openProject calls openTables, which calls openDatabase, so asking for the last stage
 * brings the earlier ones with it. Refusals go through fail(), which leaves by an exception, while
 * mistyped arguments throw UsageError. FIELD=VALUE texts become Assignments that are resolved to
 * columns, checked, and posted as one record edit. A read-only database may be swapped for a
 * temporary copy that lives as long as the Cli object. The helpers at the end find similar names
 * and list codes for messages.
 */
#include "cli.h"

#include "output.h"

#include "base/environment.h"
#include "base/errors.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "database/data_module.h"
#include "database/database.h"
#include "database/database_check.h"
#include "database/db_error.h"
#include "database/sql_dialect.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/dataset.h"
#include "tables/field_rules.h"
#include "tables/record_edit.h"
#include "tables/validation.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorimet {

namespace {

// Splits at the first equals sign, so the value may contain more of them: "Name = a=b" gives the
// field "Name" and the value " a=b". Only the name is trimmed, as blanks in the value may be
// meant.
Assignment parseAssignment(const QString &command, const QString &text)
{
    // Covers two cases at once: -1 when there is no equals sign, and 0 when nothing stands before
    // it.
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        throw UsageError{QStringLiteral("%1: '%2' is not of the form FIELD=VALUE").arg(command, text)};
    return {text.left(eq).trimmed(), text.mid(eq + 1)};
}

} // namespace

// One malformed text throws and discards the whole list, so a caller gets either all assignments
// or none.
QList<Assignment> parseAssignments(const QString &command, const QStringList &texts)
{
    QList<Assignment> result;
    for (const QString &t : texts)
        result.append(parseAssignment(command, t));
    return result;
}

Cli::Cli(Workspace &workspace, const Invocation &inv, const Command &command, CommandArguments args)
    : m_ws(workspace)
    , m_inv(inv)
    , m_command(command)
    , m_args(std::move(args))
{
    // The lambda holds this object's address while the status bar belongs to the workspace. The
    // connection is kept so that the destructor can cut it.
    m_errorsFollowed = QObject::connect(&m_ws.statusBar(), &TMyStatusBarBase::changed, [this] { followCollectedErrors(); });
}

// The workspace is only referenced and lives on after this object. Without the disconnect, the
// next change of its status bar would call into a destroyed Cli. The prompter is the workspace's
// too, so a choice answer set for this command is cleared.
Cli::~Cli()
{
    QObject::disconnect(m_errorsFollowed);
    prompter().setChoiceAnswer({});
}

// The cast is unchecked: the workspace has to have been set up with a ScriptedPrompter, as any
// other kind would be undefined behaviour here.
ScriptedPrompter &Cli::prompter()
{
    return static_cast<ScriptedPrompter &>(m_ws.prompter());
}

Database &Cli::db()
{
    return m_ws.dataModule().db();
}

// Does not return. Callers count on that and carry on without a return of their own, as
// openDatabase does after each of its checks.
void Cli::fail(const QString &message)
{
    m_ws.statusBar().StopWithError(message);
    throw Error(message); // not reached: the status bar stops
}

// The bar's list grows while an operation collects errors and starts again
// after a clearing; what is new since the last look is kept.
void Cli::followCollectedErrors()
{
    // With [A] seen and [A, B] now, only B is added. If the list is now [C], it no longer starts
    // with what was seen, so it counts as a fresh one and is taken whole. An emptied list adds
    // nothing but resets what was seen.
    const QStringList &now = m_ws.statusBar().collectedMessages();
    const bool grown = now.size() >= m_seen.size() && now.mid(0, m_seen.size()) == m_seen;
    m_collected << (grown ? now.mid(m_seen.size()) : now);
    m_seen = now;
}

// Looks only at the read-only state found at opening, and so has to be called with the database
// open.
void Cli::requireWritable()
{
    if (m_ws.readOnly())
        fail(QStringLiteral("The database in %1 is read-only; %2 needs to write to it (copy-db makes a copy "
                            "in a folder you can write)")
                 .arg(DatabaseLocation::shown(m_ws.dataModule().path()), m_command.name));
}

// Moves the open connection from the read-only database to a private copy, so that the command can
// write without touching the original. Any failure ends the command through fail().
void Cli::runOnCopy()
{
    Database &database = db();
    const QString shown = DatabaseLocation::shown(m_ws.dataModule().path());
    // Opened again within the same command: the copy it works on already.
    if (m_runCopy) {
        // Reached when the database was closed and opened again in between, which put the
        // connection back on the read-only original. Switching to the existing copy keeps what the
        // command has already written there; a new copy would lose it.
        try {
            database.close();
            database.open(m_runCopy->path());
        } catch (const Error &e) {
            fail(QStringLiteral("The database in %1 is read-only and %2 cannot work on a copy: %3")
                     .arg(shown, m_command.name, e.message()));
        }
        return;
    }
    QString folder;
    try {
        folder = PrivateFilesDirectory();
    } catch (const FileError &e) {
        fail(QStringLiteral("The database in %1 is read-only and %2 cannot work on a copy: %3")
                 .arg(shown, m_command.name, e.message()));
    }
    // Held locally until the copy has been opened. If a later step fails, the QTemporaryDir is
    // destroyed on the way out and removes its folder.
    auto copy = std::make_unique<QTemporaryDir>(folder + u'/' + ScratchPattern(RunCopyPrefix + QStringLiteral("XXXXXX")));
    if (!copy->isValid())
        fail(QStringLiteral("The database in %1 is read-only and %2 cannot work on a copy: %3")
                 .arg(shown, m_command.name, copy->errorString()));
    // One consistent snapshot, taken through the read-only connection.
    try {
        // Has to come before the close, because the snapshot is read through this connection.
        // SQLite refuses to vacuum into a file that already has content, which a fresh folder
        // rules out.
        database.exec(QStringLiteral("vacuum into :file"), {{QStringLiteral("file"), Database::databaseFile(copy->path())}});
        database.close();
        database.open(copy->path());
    } catch (const Error &e) {
        fail(QStringLiteral("The database in %1 is read-only and %2 cannot work on a copy: %3")
                 .arg(shown, m_command.name, e.message()));
    }
    // From here on the folder lasts as long as this object; letting go of it earlier would delete
    // the database file while it is in use.
    m_runCopy = std::move(copy);
    // Written to err(), so that a script reading the result from out() does not find the notice in
    // it.
    err() << "The database in " << shown << " is read-only: " << m_command.name
          << " works on a copy of it and stores nothing" << Qt::endl;
}

void Cli::openDatabase()
{
    // Goes from the location to the rights to the project: a given location is checked first, then
    // opened, then write access is settled, and last a given project name is looked up. Each
    // refusal leaves through fail().
    TDM_BDE &dm = m_ws.dataModule();
    // A command that opens the database and then its project finds it open
    // already: opened again, a server database would cost new connections
    // and the whole check of the layout once more.
    if (m_databaseOpened && dm.db().isOpen())
        return;
    if (m_inv.db) {
        const QString dir = DatabaseLocation::absolute(*m_inv.db);
        if (DatabaseLocation::isUrl(dir)) {
            // The server's own reason (no such database, no password, refused) is the message.
            // Checked on the connection that the data module goes on with.
            bool holds = false;
            {
                Database &probe = dm.db();
                try {
                    probe.open(dir);
                } catch (const DbError &e) {
                    fail(e.message());
                }
                // An error while looking for the table is dropped on purpose: holds stays false,
                // and the user gets the same message as for a database without that table.
                try {
                    holds = probe.tableExists(QStringLiteral("Projects_Type_L"));
                } catch (const DbError &) {
                }
            }
            if (!holds)
                fail(QStringLiteral("No Quorimet database in %1").arg(DatabaseLocation::shown(dir)));
        } else if (const DatabaseCheck check = checkDatabase(dir); !check.opens()) {
            // What is wrong with the folder, in words the user can act on; a
            // file that is there but no usable database can be replaced.
            const bool replaceable = check.kind == DatabaseCheck::Kind::NotDatabase
                                     || check.kind == DatabaseCheck::Kind::Damaged
                                     || check.kind == DatabaseCheck::Kind::OtherSchema;
            // Only three findings earn the hint about create-db --force: no database, a damaged
            // one, or one with another schema. For anything else the message stands alone, since
            // replacing the file is not offered as the remedy.
            fail(replaceable ? check.message + QStringLiteral(" (create-db --force replaces it)") : check.message);
        }
        // Set only once the checks have passed, as fail() would have left before this point.
        // Without a location in the invocation, the data module keeps the one it has.
        dm.commandLine() = {true, dir};
    }
    if (!dm.OpenDatabase(true))
        fail(QStringLiteral("Unable to open Database - ") + DatabaseLocation::shown(dm.path()));
    // Refused before anything runs: a command stopped by the engine halfway
    // would leave the user guessing what of it was done.
    if (m_ws.readOnly() && m_command.runOnly && m_command.runOnly(m_args))
        runOnCopy();
    else if (m_command.writes)
        requireWritable();
    // Checked here so that a wrong name is reported before any table window is made. Letter case
    // is ignored.
    if (m_inv.project) {
        bool found = false;
        for (const ProjectEntry &p : m_ws.projects())
            found = found || p.name.compare(*m_inv.project, Qt::CaseInsensitive) == 0;
        if (!found)
            fail(QStringLiteral("There is no project named \"%1\" in the database").arg(*m_inv.project));
    }
    // Set last, so that an attempt that failed halfway is not taken for an open database by the
    // next call.
    m_databaseOpened = true;
}

// Each call makes a new TableWindows and destroys the previous one, so references to the old
// windows must not be kept across calls.
void Cli::openTables()
{
    openDatabase();
    m_windows = std::make_unique<TableWindows>(m_ws, m_view);
}

// Without a project in the invocation an empty name is passed, leaving the choice of the start
// project to the workspace. An index below 0 afterwards means that none is selected, which is an
// error only for commands that require one.
void Cli::openProject(bool projectRequired)
{
    openTables();
    if (!m_ws.selectStartProject(m_view, m_inv.project.value_or(QString())))
        fail(QStringLiteral("There is no project named \"%1\" in the database").arg(*m_inv.project));
    if (projectRequired && m_ws.currentProjectIndex() < 0)
        fail(QStringLiteral("The database holds no project; create one with new-project"));
}

// Empty when no entry is selected or the index lies past the end of the list, so it can be called
// without a project.
QString Cli::projectName()
{
    const int entry = m_ws.selectedProjectEntry();
    return entry < 0 || entry >= m_ws.projectEntries().size() ? QString() : m_ws.projectEntries().at(entry).name;
}

// Adds the place to an error that is already on its way, and so only prints and never throws one
// of its own. Without a selected field there is nothing to name.
void Cli::nameRefusedColumn(const Dataset &ds)
{
    if (ds.selectedField().isEmpty())
        return;
    // A code's text is shown by a lookup field; the script sets the code column.
    const FieldDef *field = ds.findField(ds.selectedField());
    const QString column = field ? field->storageColumn() : ds.selectedField();
    err() << "quorimet-cli: (column " << column << " of " << rowPlace(ds) << ")" << Qt::endl;
}

// Resolves in three steps: a real column is returned as it is, a lookup field leads to its key
// column, and anything else is a usage error. The reference points into the dataset's fields and
// is valid only as long as they are. Lookup names are left out of the suggestions, so the user is
// pointed to real columns.
const FieldDef &Cli::fieldNamed(const Dataset &ds, const QString &name)
{
    const FieldDef *field = ds.findField(name);
    if (field && !field->isLookup())
        return *field;
    // A lookup field's own name ("l_Object_Type") stands for its code column.
    if (field)
        if (const FieldDef *key = ds.findField(field->lookup.keyField))
            return *key;
    QStringList columns;
    for (const FieldDef &f : ds.fields())
        if (!f.isLookup())
            columns << f.name;
    // A name the user typed wrong is wrong usage, as a wrong option is.
    throw UsageError{QStringLiteral("%1 has no column %2%3 ('fields %1' lists them)")
                         .arg(ds.schemaTableName(), name, didYouMean(name, columns))};
}

// Tries the most telling description first: the project record, a new row, the first text column
// of the grid, and finally the row number. Rows count from 0 inside and from 1 in the message, so
// currentRow() 0 reads "row 1".
QString Cli::rowPlace(const Dataset &ds)
{
    const QString table = ds.schemaTableName();
    if (table.compare(QLatin1String("ProductProjects"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the project record");
    if (ds.state() == Dataset::State::Insert)
        return QStringLiteral("the new row of %1").arg(table);
    for (const FieldDef &f : ds.gridFields())
        if (f.kind == FieldKind::String && !f.isLookup())
            return QStringLiteral("row '%1' of %2").arg(ds.value(f.name).toString().trimmed(), table);
    return QStringLiteral("row %1 of %2").arg(ds.currentRow() + 1).arg(table);
}

// Checks one value in full before it reaches the dataset: first whether the column may be set,
// then the number format, then the code table. The field's own spelling of the name is used from
// here on, whatever the user typed.
void Cli::assign(Dataset &ds, const Assignment &a, bool runExitRule)
{
    const FieldDef *field = &fieldNamed(ds, a.field);
    const QString name = field->name;
    if (name.compare(QLatin1String("Project_Index"), Qt::CaseInsensitive) == 0)
        fail(QStringLiteral("Project_Index is given by the project and cannot be set"));
    if (!ds.isColumnModifiable(name))
        fail(QStringLiteral("%1 is assigned by the database and cannot be set").arg(name));

    // Where the value goes and what the field takes, for every refusal.
    const auto refuse = [&](const QString &problem) {
        const IntegerRange *range = integerRange(field->rule);
        QString accepted;
        if (field->kind == FieldKind::Integer && range)
            accepted = QStringLiteral("; it takes a whole number from %1 to %2").arg(range->min).arg(range->max);
        else if (field->kind == FieldKind::Integer)
            accepted = QStringLiteral("; it takes a whole number");
        else if (field->kind == FieldKind::Float)
            accepted = QStringLiteral("; it takes a number with \".\" as decimal separator");
        fail(QStringLiteral("%1 (field %2 of %3)%4").arg(problem, name, rowPlace(ds), accepted));
    };
    // "FIELD=" leaves this an invalid QVariant, which goes to setValue without the number and code
    // checks and so clears the field as far as the dataset allows.
    QVariant value;
    if (!a.value.isEmpty()) {
        switch (field->kind) {
        case FieldKind::Integer:
        case FieldKind::AutoInc: {
            bool ok = false;
            // Read in the C locale, so a script gives the same result on every machine. 3000000000
            // parses as 64 bits but exceeds 2147483647 and is refused below with its place named.
            const qlonglong n = QLocale::c().toLongLong(a.value.trimmed(), &ok);
            if (!ok)
                refuse(QStringLiteral("'%1' is not a whole number").arg(a.value));
            // The columns hold 32 bits; the conversion below would refuse it without a word on where.
            if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
                refuse(QStringLiteral("'%1' is too large").arg(a.value));
            value = n;
            break;
        }
        case FieldKind::Float: {
            bool ok = false;
            const double d = QLocale::c().toDouble(a.value.trimmed(), &ok);
            // The finite test is needed besides ok, because texts such as "inf" and "nan" convert
            // successfully.
            if (!ok || !std::isfinite(d))
                refuse(QStringLiteral("'%1' is not a number").arg(a.value));
            value = d;
            break;
        }
        default:
            value = a.value;
            break;
        }
        // Runs for every non-empty value; a column without a code table gets its value back
        // unchanged.
        value = checkCode(ds, *field, value);
    }
    try {
        ds.setValue(name, value);
    } catch (const Error &e) {
        refuse(e.message());
    }
    // Comes after the value is set, so the rule works on the new value and may in turn change
    // other columns.
    if (runExitRule)
        ds.fieldExit(name);
}


// A code column takes one of its code table's codes, in any letter case, and
// stores it as the code table spells it; an influence level one of the
// levels of the table's sub-type.
QVariant Cli::checkCode(Dataset &ds, const FieldDef &column, const QVariant &code)
{
    // The link runs from the lookup field to its key column, so the fields are searched for one
    // that points here. The first match decides, either by returning or by failing.
    for (const FieldDef &f : ds.fields()) {
        if (!f.isLookup() || f.lookup.keyField.compare(column.name, Qt::CaseInsensitive) != 0)
            continue;
        QList<CodeChoice> choices;
        for (const LookupChoice &choice : ds.lookupChoices(f.name)) {
            // A text code is returned in the table's own spelling without padding. The choices
            // passed over are collected for the error message, so on a miss the list is complete.
            if (sameCode(choice.key, code))
                return choice.key.typeId() == QMetaType::QString ? QVariant(choice.key.toString().trimmed()) : code;
            choices.append({choice.key.toString(), choice.text});
        }
        const QString given = code.toString();
        if (!f.lookup.filterColumn.isEmpty())
            fail(QStringLiteral("'%1' is not a level of %2 (sub-type %3); levels: %4")
                     .arg(given, column.name, f.lookup.filterValue.toString(), codeList(choices)));
        fail(QStringLiteral("'%1' is not a code of %2; codes: %3").arg(given, column.name, codeList(choices)));
    }
    return code;
}

void Cli::assignAndPost(Dataset &ds, const QList<Assignment> &values, bool runExitRules)
{
    // A refused value or post leaves nothing half-written.
    RecordEdit edit(ds);
    // Applied in the order given, so with exit rules on, a later assignment overrides what the
    // rule of an earlier one filled in.
    for (const Assignment &a : values)
        assign(ds, a, runExitRules);
    // Only the post needs this help, since refusals in assign() already name the field and the
    // row. The bare throw passes on the original exception with its type.
    try {
        edit.post();
    } catch (...) {
        nameRefusedColumn(ds);
        throw;
    }
}

} // namespace quorimet

namespace quorimet {

namespace {

// Counts the insertions, deletions and replacements that turn one text into the other, keeping a
// single row of the table. "ab" and "b" give 1; two swapped letters count as 2, since a swap is
// not a step of its own.
int editDistance(const QString &a, const QString &b)
{
    QList<int> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten: the old value at j is the diagonal neighbour of j +
            // 1.
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

QStringList nearestNames(const QString &name, const QStringList &candidates)
{
    // The limit is a third of the length, held between 1 and 3: 4 letters allow 1 edit, 9 letters
    // 3, and 15 letters still 3. Both sides are lowered, so letter case costs nothing.
    const QString wanted = name.toLower();
    // A few edits, and fewer for short names, so that the suggestion is a
    // likely slip rather than any word.
    const int allowed = std::clamp(int(wanted.size()) / 3, 1, 3);
    QList<std::pair<int, QString>> near;
    for (const QString &c : candidates) {
        const int d = editDistance(wanted, c.toLower());
        if (d <= allowed)
            near.append({d, c});
    }
    // A stable sort keeps equally distant names in the candidates' order, so the one that
    // didYouMean picks is predictable.
    std::stable_sort(near.begin(), near.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    QStringList result;
    for (const auto &n : near)
        result << n.second;
    return result;
}

// Returns a piece that starts with its own semicolon, or nothing, so callers can append it to a
// message without testing it.
QString didYouMean(const QString &name, const QStringList &candidates)
{
    const QStringList near = nearestNames(name, candidates);
    return near.isEmpty() ? QString() : QStringLiteral("; did you mean %1?").arg(near.first());
}

// Identifiers cannot be bound as parameters, so they are looked up in the database and quoted,
// while the filter value is bound as :f.
QList<CodeChoice> codeChoices(Database &db, const LookupDef &lookup)
{
    const QString table = db.tableName(lookup.table);
    auto column = [&](const QString &name) { return sql::quoteIdentifier(db.columnName(table, name)); };
    QString statement = QStringLiteral("select %1, %2 from %3")
                            .arg(column(lookup.keyColumn), column(lookup.displayColumn), sql::quoteIdentifier(table));
    QVariantMap params;
    if (!lookup.filterColumn.isEmpty()) {
        statement += QStringLiteral(" where %1 = :f").arg(column(lookup.filterColumn));
        params.insert(QStringLiteral("f"), lookup.filterValue);
    }
    // The order the windows' lists show.
    QStringList order;
    for (const QString &c : lookup.orderBy)
        order << column(c);
    // Primary key columns step in only when the lookup names no order. The rowid added after
    // either one settles ties, so the list comes out the same each time.
    if (order.isEmpty())
        for (const ColumnInfo &c : db.columns(table))
            if (c.primaryKey)
                order << sql::quoteIdentifier(c.name);
    order << QStringLiteral("rowid");
    statement += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
    QList<CodeChoice> choices;
    for (const QVariantList &row : db.query(statement, params).rows)
        choices.append({row.at(0).toString().trimmed(), row.at(1).toString().trimmed()});
    return choices;
}

QString codeList(const QList<CodeChoice> &choices)
{
    QStringList items;
    // A meaning that is empty or repeats the code is left out: (1, Low) and (X, X) give "1 = Low,
    // X".
    for (const CodeChoice &c : choices)
        items << (c.meaning.isEmpty() || c.meaning == c.code ? c.code : c.code + QStringLiteral(" = ") + c.meaning);
    return items.join(QStringLiteral(", "));
}

} // namespace quorimet
