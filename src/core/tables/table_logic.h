#pragma once

#include "tables/dataset.h"
#include "tables/field_def.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace quorimet {

class Database;
class DbError;
class TableChanges;
class Prompter;
class TMyStatusBarBase;

// What a table window's logic needs from its surroundings: the connection,
// the status bar for its messages, the prompter for its questions and the
// current project index (-1 when no project is selected). The workspace
// supplies these in the program; tests supply their own.
struct TableContext
{
    Database *db = nullptr;
    TMyStatusBarBase *statusBar = nullptr;
    Prompter *prompter = nullptr;
    // Asked at each use: the session above owns the current project.
    std::function<int()> currentProject;

    int projectIndex() const { return currentProject ? currentProject() : -1; }
};

// The logic of the common table window (the grid window a GUI class shows):
// one project table in a grid: the
// dataset filtered to the current project, the common handlers (a new row
// gets the project's index, the rule-number validation before post, a
// database refusal reported as a stopping error), copying a project's rows
// under another project, deleting all of a project's rows and the reset.
// Windows (and the engine, imports and command-line tool) drive it; the
// widget shows dataset() and forwards gestures.
//
// The constructor installs the common handlers as the dataset's hooks. A
// window that adds to a handler wraps it, calling the common one from its own
// (they are public for that).
class SimpleGridLogic
{
public:
    SimpleGridLogic(const TableContext &context, const QString &caption, const QString &tableName,
                          const QList<FieldDef> &fields);
    virtual ~SimpleGridLogic();
    SimpleGridLogic(const SimpleGridLogic &) = delete;
    SimpleGridLogic &operator=(const SimpleGridLogic &) = delete;

    // The window's table handle (TableSimpleGrid).
    Dataset &dataset() { return *m_dataset; }
    const Dataset &dataset() const { return *m_dataset; }
    const TableContext &context() const { return m_context; }

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }
    // Number of rows found by the last RefreshForProject (the print selector shows it).
    int rowsFound() const { return m_rowsFound; }
    // The print and preview actions are enabled exactly when rows were found.
    bool printEnabled() const { return m_rowsFound > 0; }

    // Copies this table's rows of project source to project target: the
    // target's rows are deleted first, then every source row is inserted with
    // Project_Index = target (auto-increment columns get new values). A
    // database error stops the copy and propagates; rows already copied stay.
    virtual void CopyProjectRows(int sourceProject, int targetProject);
    // Opens the table filtered to the current project (keeping the window's
    // own filter terms besides Project_Index) and counts the rows. With no
    // current project the table is closed.
    virtual void RefreshForProject();
    // Sets the filter RefreshForProject opens the table with, without reading
    // a row, so that the rows can be read straight from the database (a
    // printout of any size streams them). False when there is no project or
    // when opening the window does more than filter and read (default rows,
    // recalculated values, a record put in edit): then only opening it shows
    // its rows. A window that overrides RefreshForProject overrides this too.
    virtual bool FilterForProject();

    // The database announced what a unit of work changed (ChangeNotifier).
    // When it wrote this logic's table for the current project while the
    // dataset is open and merely browsed, the logic reads its rows again
    // (RefreshForProject); what the logic writes itself, and a row being
    // edited, are not read over. The session hands the announcements to the
    // logics of the windows that are shown.
    virtual void TableChanged(const TableChanges &changes);

    // Marks the logic's own writes for their duration: the announcements they
    // cause are not followed (its rows are read by the step that wrote).
    class OwnWrites
    {
    public:
        explicit OwnWrites(SimpleGridLogic &logic) : m_logic(logic) { ++m_logic.m_ownWrites; }
        ~OwnWrites() { --m_logic.m_ownWrites; }
        OwnWrites(const OwnWrites &) = delete;
        OwnWrites &operator=(const OwnWrites &) = delete;

    private:
        SimpleGridLogic &m_logic;
    };

    // The number of the project's rows the table shows (0 when closed).
    int projectRowCount() const;
    // Asks "Do you really want to delete %d rows from %s ?" (warning, OK /
    // Cancel) and on OK deletes the shown rows of the project from the
    // database. Nothing when no rows are shown. True when rows were deleted.
    bool DeleteProjectContent();
    // Deletes the project's rows as above (the question may be cancelled),
    // then RefreshForProject.
    void ResetTable();

    // --- the common handlers ---------------------------------------------
    // After insert: Project_Index := the current project index.
    void TableSimpleGridAfterInsert(Dataset &dataset);
    // Before post: the rule-number validation (stopping error on a problem).
    void TableSimpleGridBeforePost(Dataset &dataset);
    // Post refused by the database: its message as a stopping error.
    void TableSimpleGridPostError(Dataset &dataset, const DbError &error);

    // Copies the rows of a table from one project to another as described at
    // CopyProjectRows; usable without a window.
    static void copyProjectRows(Database &db, const QString &tableName, int sourceProject, int targetProject);

protected:
    void setRowsFound(int rows) { m_rowsFound = rows; }
    // True when an announcement of changes is this logic's to follow: its
    // table for the current project, an open and browsed dataset, and not
    // the logic's own writing.
    bool follows(const TableChanges &changes) const;

    TableContext m_context;

private:
    QString m_caption;
    int m_helpContext = 0;
    int m_rowsFound = 0;
    int m_ownWrites = 0;
    std::unique_ptr<Dataset> m_dataset;
};

// The logic of a table window with a footer: its table receives default rows when a project's table is
// empty: the stored statements of Tech_Storage whose Bunch_Id is
// DefaultRowsBunch, run in table order with :project_index bound to the
// current project; every refresh ends with Recalculate.
class SimpleGridWithFooterLogic : public SimpleGridLogic
{
public:
    // The bunch a window gets until it names its own: a name no stored
    // statement carries.
    static inline const QString NoBunch = QStringLiteral("Nemletezo");

    using SimpleGridLogic::SimpleGridLogic;

    // Framework refresh, default rows when the table is empty, Recalculate.
    void RefreshForProject() override;
    bool FilterForProject() override { return false; }
    // Recomputes values derived from the project's rows; nothing here.
    virtual void Recalculate() {}
    // The after-post step of the windows whose rows depend on each other: one
    // Recalculate, not again from the refresh that recalculation causes.
    void RecalculateAfterPost();

    // Runs the statements of a bunch with :project_index := projectIndex, in
    // the table order of Tech_Storage. Returns the number of statements run.
    static int runDefaultRows(Database &db, const QString &bunchId, int projectIndex);

    QString DefaultRowsBunch = NoBunch;
    // Set by descendants while their after-post handler runs Recalculate, so
    // that the recalculation's own refresh does not start it again.
    bool Recalculating = false;
    // True while RefreshForProject recalculates the rows it has just read.
    bool RowsJustRead = false;
};

} // namespace quorimet
