#pragma once

#include "estimation/calculation_context.h"
#include "estimation/calculation_engine.h"
#include "tables/factor_tables.h"
#include "tables/product_project.h"
#include "tables/productivity_rows.h"
#include "tables/table_logic.h"
#include "tables/project_session.h"
#include "tables/window_side.h"
#include "xml/import_dictionary.h"
#include "xml/import_header.h"
#include "xml/import_list.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace quorimet {

class Progress;
class StartupView;
class Workspace;

// The logic of every table window and of the results window, made once per
// run and bound to the workspace: the desktop program shows these objects in
// its windows, the command-line tool drives them directly. A window counts as
// shown from its first RefreshForProject until it is closed, as the windows'
// own state would say; only shown windows follow changes of project and of
// method, which it hears as the workspace's signals. Whether a window is
// shown is the window side's to say (the desktop's dock sites); this object
// keeps that record itself only while it is the window side. It is the session of the
// product/project record, and the workspace's window side for a caller
// without windows, for as long as it lives.
class TableWindows : private WindowSide, private ProjectSession
{
public:
    // view receives the project selector refills that posting the project
    // record causes.
    // progress shows the imports' progress; none when null.
    TableWindows(Workspace &workspace, StartupView &view, Progress *progress = nullptr);
    ~TableWindows();
    TableWindows(const TableWindows &) = delete;
    TableWindows &operator=(const TableWindows &) = delete;

    // Every table's logic by the name of its table ("Objects", "Objects.DB",
    // any letter case) or of its window ("TfrmObjectsDG"). "Influences" is
    // the first influence window. Null for other names.
    SimpleGridLogic *find(const QString &name);
    // The table names find() knows, in the order the View menu lists them.
    static QStringList tableNames();

    ProductProjectLogic &productProject() { return *m_productProject; }
    ProductivityRowsLogic &productivity() { return *m_productivity; }
    InfluenceTableLogic &influence(InfluenceWindow window);
    CalculationEngine &engine() { return m_engine; }
    // The window side of a caller without windows (showing a window is
    // reading its table); a desktop sets its own into the workspace and
    // falls back on this one where its windows are not made yet.
    WindowSide &windowSide() { return *this; }
    CalculationContext &calculationContext() { return m_calculation; }

    // Shows a window's logic: RefreshForProject, and without windows it
    // counts as shown from now on.
    void show(SimpleGridLogic &logic);
    // Whether the logic's window is shown, as the workspace's window side says.
    bool isShown(const SimpleGridLogic &logic) const;
    // Without windows: the logic's window counts as closed from now on (a
    // screen closes its windows itself).
    void close(SimpleGridLogic &logic);

    // RefreshForProject of every shown window except the product/project record.
    void refreshTableWindows() override;
    // Every window but the product/project record counts as closed.
    void hideAllTables() override;

    // Leaving the records before the program closes, another project or
    // database is opened, or a project is made, copied, removed, exported or
    // imported: every record being edited (the product/project record and
    // the rows of the shown windows) keeps what was typed: it is posted, and
    // only an untouched one is dropped. When a post is refused, its message
    // stays in the status bar and the user is asked whether to discard those
    // changes; false when the user keeps them (the record stays in edit, and
    // the caller does not go on).
    bool leaveRecords();
    static inline const QString DiscardQuestion = QStringLiteral(
        "The changes in \"%1\" cannot be saved:\n%2\n\nDiscard these changes and go on?\n"
        "(No keeps them, so that you can correct them.)");

    // The influence table of a sub-type shown, as the influence view shows it
    // (window B for UPRD, else window A for the method whose influences these are).
    InfluenceTableLogic &showInfluenceSubType(const QString &subType);

    // One estimation run for the current project and a method, as the results
    // window's calculate does. Stopping errors throw Abort after their message.
    void calculate(const QString &method);

    // --- imports ----------------------------------------------------------------
    // The import dictionary, read on first use for the whole run.
    ImportDictionary &dictionary();
    // The current project's list of files waiting for import, wired to the
    // measurement and CSV imports and to the windows' finishing steps.
    ImportFileList &importList() { return *m_importList; }
    // "Import a previously exported project": the file's checks and import
    // (ImportProjectFile), then the imported project becomes current
    // (Workspace::makeImportedProjectCurrent) and its record is recalculated once
    // so that its posting checks and the backward calculation run for the
    // imported values before anything is estimated. Gives the imported
    // project's index; a file that was not imported is a failure whose
    // message the user was told already. Stopping errors throw Abort after
    // their message.
    ValueResult<int> importProjectFile(ImportFileContext &context, const QString &file);
    // One measurement file into the current project, as the list imports it.
    // Gives the import log's path, empty when no log was written (also when
    // the import failed).
    ValueResult<QString> importMeasurementFile(const QString &file);

private:
    // WindowSide, without windows: showing a window reads its table.
    void showProductProjectWindow() override;
    void showInfluenceWindowsFor(const QString &method) override;
    bool windowShown(const SimpleGridLogic &logic) const override;
    void tableShown(const SimpleGridLogic &logic) override;

    // What the workspace's signals mean to the table logic.
    void followWorkspace();
    // The database's announcements that the record and the shown windows follow.
    void followTableWrites();
    // The logics of the shown windows but the product/project record, in the
    // order the View menu lists them.
    QList<SimpleGridLogic *> shownTables();
    void productivityFilter(const QString &sizeUnit, const QString &projectType, const QString &technology);
    void methodChosen(const QString &method);

    // ProjectSession: the session as the product/project record reaches it.
    bool newProjectMode() override;
    void leaveNewProjectMode() override;
    void refillProjectSelector(const QList<ProjectEntry> &entries, int selectProject) override;
    std::optional<QString> selectorText() override;
    int selectorCount() override;
    void switchToProject(int project) override;
    void restorePreviousProject() override;
    void previousProjectRestored() override;
    void repostProductivityRows() override;
    WindowSide &screen() override;

    void postProjectRecord();
    QString readProjectProduct();
    TableContext tableContext();

    Workspace &m_workspace;
    StartupView &m_view;
    CalculationEngine m_engine;
    CalculationContext m_calculation;

    std::vector<std::unique_ptr<SimpleGridLogic>> m_measurements;
    std::unique_ptr<QualityTableLogic> m_quality;
    std::unique_ptr<RiskTableLogic> m_risks;
    std::unique_ptr<ResourceTableLogic> m_resources;
    std::unique_ptr<InfluenceTableLogic> m_influenceA;
    std::unique_ptr<InfluenceTableLogic> m_influenceB;
    std::unique_ptr<ProductProjectLogic> m_productProject;
    std::unique_ptr<ProductivityRowsLogic> m_productivity;
    // While the announcement of a write is being followed.
    bool m_following = false;
    // The windows shown while this object is the window side (no windows).
    QHash<const SimpleGridLogic *, bool> m_shown;
    ImportDictionary m_dictionary;
    bool m_dictionaryRead = false;
    std::unique_ptr<ImportFileList> m_importList;
    Progress *m_progress = nullptr;
    // The method the first influence window shows; the selected one unless a
    // sub-type was asked for directly.
    QString m_influenceMethod;
};

} // namespace quorimet
