#include "table_logic.h"

#include "tables/validation.h"
#include "database/change_notifier.h"
#include "database/database.h"
#include "database/projects.h"
#include "database/db_error.h"
#include "database/sql_dialect.h"
#include "base/prompter.h"
#include "base/status_bar.h"

#include <QScopedValueRollback>

namespace quorimet {

namespace {

const QString ProjectIndex = QStringLiteral("Project_Index");

} // namespace

SimpleGridLogic::SimpleGridLogic(const TableContext &context, const QString &caption, const QString &tableName,
                                 const QList<FieldDef> &fields)
    : m_context(context), m_caption(caption), m_dataset(std::make_unique<Dataset>(*context.db, tableName, fields))
{
    Dataset::Hooks &hooks = m_dataset->hooks();
    hooks.afterInsert = [this](Dataset &d) { TableSimpleGridAfterInsert(d); };
    hooks.beforePost = [this](Dataset &d) { TableSimpleGridBeforePost(d); };
    hooks.onPostError = [this](Dataset &d, const DbError &e) { TableSimpleGridPostError(d, e); };
}

SimpleGridLogic::~SimpleGridLogic() = default;

void SimpleGridLogic::TableSimpleGridAfterInsert(Dataset &dataset)
{
    if (dataset.findField(ProjectIndex))
        dataset.setValue(ProjectIndex, m_context.projectIndex());
}

void SimpleGridLogic::TableSimpleGridBeforePost(Dataset &dataset)
{
    if (m_context.statusBar)
        ValidateBeforePost(dataset, *m_context.statusBar);
}

void SimpleGridLogic::TableSimpleGridPostError(Dataset &, const DbError &error)
{
    // The database's own message, as a stopping error; the record stays in
    // edit or insert because the dataset only leaves it after a write.
    if (m_context.statusBar)
        m_context.statusBar->StopWithError(error.message());
}

void SimpleGridLogic::RefreshForProject()
{
    const int project = m_context.projectIndex();
    Dataset &ds = dataset();
    if (project == -1) {
        // No project: nothing of a previous project stays on show.
        ds.close();
        m_rowsFound = 0;
        return;
    }
    // The project term replaces the previous one; the window's own terms stay.
    ds.setFilterValue(ProjectIndex, project);
    ds.open();
    m_rowsFound = ds.recordCount();
}

bool SimpleGridLogic::follows(const TableChanges &changes) const
{
    const Dataset &ds = dataset();
    return m_ownWrites == 0 && ds.isOpen() && !ds.isEditing() && !ds.isWritingItself()
           && changes.touches(ds.tableName(), m_context.projectIndex());
}

void SimpleGridLogic::TableChanged(const TableChanges &changes)
{
    if (!follows(changes))
        return;
    // What the re-reading itself writes (default rows, recalculated
    // factors) is part of it, not a change to follow again.
    OwnWrites reading(*this);
    RefreshForProject();
}

bool SimpleGridLogic::FilterForProject()
{
    const int project = m_context.projectIndex();
    if (project == -1)
        return false;
    dataset().setFilterValue(ProjectIndex, project);
    return true;
}

int SimpleGridLogic::projectRowCount() const
{
    const Dataset &ds = dataset();
    if (!ds.isOpen())
        return 0;
    return ds.recordCount() - (ds.state() == Dataset::State::Insert ? 1 : 0);
}

bool SimpleGridLogic::DeleteProjectContent()
{
    Dataset &ds = dataset();
    if (!ds.isOpen())
        return false;
    ds.cancel(); // a pending change of a row about to go is dropped
    const int rows = projectRowCount();
    // A table whose rows belong to no project is never emptied from here, so
    // the question would promise what does not happen.
    if (rows == 0 || !ds.isFiltered(ProjectIndex))
        return false;
    // Refused before the question: a yes would promise what cannot happen.
    if (!ds.canModify())
        throw Error(QStringLiteral("The database is read-only: the rows of %1 cannot be deleted").arg(m_caption));
    const QString question = QStringLiteral("Do you really want to delete %1 rows from %2 ?").arg(rows).arg(m_caption);
    if (!m_context.prompter || !m_context.prompter->askOkCancel(question, Prompter::Icon::Warning))
        return false;
    OwnWrites deleting(*this);
    // Exactly the rows the window shows and the question counted: the
    // project's rows, narrowed by the window's own filter terms.
    Database &db = *m_context.db;
    const QString table = db.tableName(ds.tableName());
    QStringList conditions;
    QVariantMap params;
    int n = 0;
    for (const FilterTerm &term : ds.filter()) {
        const QString column = db.columnName(table, term.column);
        if (column.isEmpty())
            throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + term.column);
        if (term.value.isNull()) {
            conditions.append(sql::quoteIdentifier(column) + QStringLiteral(" is null"));
        } else {
            const QString name = QStringLiteral("p%1").arg(n++);
            conditions.append(sql::quoteIdentifier(column) + QStringLiteral(" = :") + name);
            params.insert(name, term.value);
        }
    }
    db.exec(QStringLiteral("delete from %1 where %2").arg(sql::quoteIdentifier(table), conditions.join(QLatin1String(" and "))),
            params);
    // The deleted rows must not stay editable on screen.
    ds.refresh();
    return true;
}

void SimpleGridLogic::ResetTable()
{
    DeleteProjectContent();
    RefreshForProject();
}

void SimpleGridLogic::CopyProjectRows(int sourceProject, int targetProject)
{
    copyProjectRows(*m_context.db, dataset().tableName(), sourceProject, targetProject);
}

void SimpleGridLogic::copyProjectRows(Database &db, const QString &tableName, int sourceProject, int targetProject)
{
    Projects(db).copyProjectRows(tableName, sourceProject, targetProject);
}

void SimpleGridWithFooterLogic::RefreshForProject()
{
    // The default rows and the recalculation are written by this reading.
    OwnWrites reading(*this);
    SimpleGridLogic::RefreshForProject();
    Dataset &ds = dataset();
    if (!ds.isOpen())
        return;
    // A database this user can only read shows what it holds: no default
    // rows are added and the stored factors are not worked out again.
    if (!ds.canModify())
        return;
    if (ds.recordCount() == 0) {
        runDefaultRows(*m_context.db, DefaultRowsBunch, m_context.projectIndex());
        ds.refresh();
        // The count follows the rows really shown, default rows included.
        setRowsFound(ds.recordCount());
    }
    QScopedValueRollback fresh(RowsJustRead, true);
    Recalculate();
}

void SimpleGridWithFooterLogic::RecalculateAfterPost()
{
    if (Recalculating)
        return;
    QScopedValueRollback guard(Recalculating, true);
    OwnWrites recalculating(*this);
    Recalculate();
}

int SimpleGridWithFooterLogic::runDefaultRows(Database &db, const QString &bunchId, int projectIndex)
{
    const Rows statements = db.query(
        QStringLiteral("select Statement_Text from Tech_Storage where Bunch_Id = :bunch order by rowid"),
        {{QStringLiteral("bunch"), bunchId}});
    int count = 0;
    for (const QVariantList &row : statements.rows) {
        const QString statement = row.value(0).toString();
        if (statement.trimmed().isEmpty())
            continue;
        db.exec(statement, {{QStringLiteral("project_index"), projectIndex}});
        ++count;
    }
    return count;
}

} // namespace quorimet
