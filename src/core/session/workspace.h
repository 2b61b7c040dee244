#pragma once

#include "database/data_module.h"
#include "base/configuration.h"
#include "base/locations.h"
#include "database/projects.h"
#include "base/prompter.h"
#include "base/settings_file.h"
#include "session/startup_view.h"
#include "base/state_list.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "tables/window_side.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace quorimet {

class Dataset;
class ProductivityInterchange;

class Progress;

// The main window's state that is not pixels: settings, the start-up values of
// the command line, the data module, the current project, what the project and
// method selectors hold, the state list and the import list; the non-visual
// steps of starting, connecting and creating databases and of choosing,
// creating, copying and removing projects. What the session's events mean to
// the table logic and the windows travels as this object's signals; the steps
// only a screen can take run through the StartupView and the window side
// (setWindows).
// The desktop program and the command-line tool both run on it.
class Workspace : public QObject
{
    Q_OBJECT

public:
    static inline const QString &PlaceholderName = Projects::PlaceholderName;
    static inline const QString ProductivitySampleFile = QStringLiteral("SampleProductivity.xml");
    static inline const QString NewDatabaseMessage = QStringLiteral(
        "A new data base has been created, with no project.\r\nYou have to create a project before going on. \r\n"
        "You can do it by importing a previously exported project, or\r\ntyping in the project information and import the "
        "required \r\ndata files coming from measurement programs. ");

    Workspace(Locations locations, std::unique_ptr<UserSettings> settings, Prompter &prompter, Progress &progress,
              QObject *parent = nullptr);
    ~Workspace() override;

    // The main window's creation: reads the settings file (writing its default
    // content when missing), the user settings and the command line, prepares
    // the session directories and the log directory. A fatal error (the session
    // directories) is reported and thrown as Abort; the status bar's level then
    // tells the program not to start.
    void create(const QStringList &arguments);

    // The start-up display: opens or installs the database, starts the
    // placeholder project on an empty database, chooses the current project and
    // its method, loads its state list and runs the window steps through the
    // view and the window side.
    void startupDisplay(StartupView &view);
    // The choices offered when the database named on the command line cannot
    // be used: connect to another, create one, quit.
    static const QStringList &unusableDatabaseChoices();

    // The action hook: clears the status bar; in new-project mode refuses the
    // actions of the category "Window". Returns whether the action may run.
    bool beforeAction(const QString &category);

    // Every message reaches the prompter whatever the settings say: for a
    // tool whose only way to report is its prompter.
    void forceMessageBoxes()
    {
        m_messageBoxesForced = true;
        m_statusBar.setUseMessageBox(true);
    }

    void SetNewProjectMode(bool on);
    bool newProjectMode() const { return m_newProjectMode; }
    // The actions that need a real project, disabled in new-project mode.
    static const QStringList &projectActions();
    // The actions that store something in the database, disabled while it
    // can only be read (readOnly). Calculate and Compare are among them: a
    // run stores what it works out with the project's record and rows; so
    // are the results printouts, which run the calculation first.
    static const QStringList &writingActions();

    // --- projects ----------------------------------------------------------

    // Fills the project selector and selects the command-line project (once per
    // run), else the last project, else the first; names compare without regard
    // to letter case. The selected project becomes current.
    void ChooseStartProject(StartupView &view);
    // The start of a scripted session: the project of the given name (letter
    // case ignored), else the last project, else the first becomes current,
    // without anything of another project being saved; its state list, its
    // method and its calculation switches follow. False when a name was given
    // and no project has it.
    bool selectStartProject(StartupView &view, const QString &name);
    // Fills the method selector, selects the method of the state list (else the
    // first) and stores it as "CurrentCalcMethod".
    void ChooseStartMethod(StartupView &view);
    // The project selector's click on the entry at position entry: the old
    // project's state list is saved, the new project's loaded, its method
    // selected and the windows follow.
    void ChangeProject(StartupView &view, int entry);
    // A project just read from an exported file becomes current: it takes over
    // the window layout and the import list of the project that was current,
    // new-project mode ends, the selector is refilled on it and the change of
    // project runs (the old project's lists saved, the imported one's loaded,
    // its method selected, the windows following). Nothing stays stored under
    // a project that is gone by then: a placeholder being created, or the
    // current project when the file replaced it. Posting the record is the
    // table windows' part (TableWindows::importProjectFile).
    void makeImportedProjectCurrent(StartupView &view, int imported);
    // "Create a new project": starts the placeholder project in new-project mode.
    void createProject(StartupView &view);
    // The save-as dialog's OK: refuses with a stopping error (the dialog stays
    // open) an empty name, the placeholder's name and a name the selector would
    // show as an existing project's (letter case and trailing blanks ignored);
    // then SaveProjectAs.
    void saveProjectAsChecked(StartupView &view, const QString &name);
    // Copies the current project with all its rows under a new name; the copy
    // becomes current. A name the database refuses is a stopping error and
    // nothing is copied.
    void SaveProjectAs(StartupView &view, const QString &newName);
    // "Remove current project from database", after the user's confirmation.
    void removeProject(StartupView &view);
    // "Change to an existing project": the project panel takes the focus.
    void changeToProject(StartupView &view);
    // Leaving the project panel: disabled again, the system quantities follow
    // the current project.
    void leaveProjectPanel(StartupView &view);
    // A new project given up: the previous project becomes current again
    // (before the placeholder row is deleted) ...
    void restorePreviousProject();
    // ... and, with the placeholder gone, the selector, the state list, the
    // method and the windows follow it.
    void previousProjectRestored(StartupView &view);
    // An import undone after its project had become current: the project
    // that was current before it is current again, with its lists and windows.
    void importUndone(StartupView &view, int previousProjectIndex);
    // The method selector's click on the entry at position entry.
    void chooseMethod(int entry);
    // Selects the first method, then the one of the state list, and stores the
    // selection as "CurrentCalcMethod" (after a change of project).
    void selectStoredMethod(StartupView &view);

    // Reads the project list again and announces it (projectListChanged),
    // with the entry of the project index selected; when no entry has it,
    // the entry selected before.
    void announceProjectList(int projectIndex);

    // The product/project record's edit in progress posted (an edit without
    // changes is cancelled): before the current project is copied or left,
    // and when an import pass that wrote into it ends.
    void postPendingEdit();

    // The product/project record whose pending edit is posted before the
    // session copies the current project; null (the default) for none.
    void setProjectRecord(Dataset *record) { m_projectRecord = record; }

    // True for the methods whose estimate reads the productivity experience.
    static bool usesExperience(const QString &method);

    // The first step of connecting to, creating or opening another database:
    // leaves new-project mode and saves the current project's state list.
    void leaveDatabase();

    // --- the state list ----------------------------------------------------

    // Replaces the state list and the import list by those stored for the
    // project; errors end the loading quietly with what was read.
    void LoadStateList(int project);
    // While connected: deletes the placeholder project, then, unless the
    // project selector shows the placeholder, stores the state list (sorted)
    // and the import list under the project. Errors reach the caller.
    void SaveStateList(int project);

    // Connecting to another database: chosen is the database file picked in
    // the dialog. The caller re-runs the start-up display afterwards.
    FileDialogOptions connectDialogOptions() const;
    void connectTo(const QString &chosenFile);
    // The same for a database on a server, named by its URL (no password in it).
    void connectToServer(const QString &url);
    // Creating a new database at the file path chosen in the dialog.
    FileDialogOptions createDialogOptions() const;
    void createDatabaseAt(const QString &chosenFile);

    // "Open a Job": the job's database and project become those of the
    // command line for the next start-up display, and its XML debug logging
    // takes effect. An empty project name leaves the choice to the display.
    void applyJob(const QString &databaseDir, const QString &projectName, bool xmlDebugLog);

    // The about box's free text: the database's version and directory.
    QString aboutText();

    // Closing: the project selector's text becomes the last project name.
    void storeLastProjectName(const QString &name);

    QList<ProjectEntry> projects();

    // True while the open database is one this user can only read: the
    // windows then offer nothing that would write, and the tool refuses its
    // writing commands before they start.
    bool readOnly() const { return m_dataModule && m_dataModule->connected() && m_dataModule->db().isReadOnly(); }

    TMyStatusBarBase &statusBar() { return m_statusBar; }
    TDM_BDE &dataModule() { return *m_dataModule; }
    UserSettings &settings() { return *m_settings; }
    const Locations &locations() const { return m_locations; }
    const Configuration &configuration() const { return m_configuration; }
    StateList &stateList() { return m_stateList; }
    Prompter &prompter() { return m_prompter; }
    // The import list in its stored form: one line per entry, "Y" or "N" for
    // its mark followed by its text. Loaded and saved with the state list.
    QStringList &importList() { return m_importList; }

    int currentProjectIndex() const { return m_currentProjectIndex; }
    int previousProjectIndex() const { return m_previousProjectIndex; }
    bool placeholderMade() const { return m_placeholderMade; }

    // What the selectors hold: the same entries, in the same order, as the
    // view was given; -1 when no entry is selected.
    const QList<ProjectEntry> &projectEntries() const { return m_projectEntries; }
    int selectedProjectEntry() const { return m_projectSelected; }
    const QList<MethodEntry> &methodEntries() const { return m_methodEntries; }
    int selectedMethodEntry() const { return m_methodSelected; }
    // The selected method's code, empty when none is selected.
    QString selectedMethod() const;
    // True while the project selector shows the placeholder project.
    bool selectorShowsPlaceholder() const;

    // The windows' side that runs the steps of the windows in the sequences
    // above; null (the default) skips them. Whoever sets it sets null again
    // before it goes.
    void setWindows(WindowSide *windows) { m_windows = windows; }
    // The window side set, or one that does nothing; for the steps a window
    // action runs outside these sequences (opening a job hides every table).
    WindowSide &windows() const { return m_windows ? *m_windows : noWindows(); }

Q_SIGNALS:
    // The session's events, in the order the windows must follow them. Every
    // connection is direct: a step of this object goes on once its
    // listeners have followed.

    // The start project's state list and method are in (a start-up display
    // or a scripted session's start): the calculation switches follow.
    void sessionStarted();
    // The start-up display is done on a real project: the productivity
    // experience on show and the results' system quantities follow it.
    void startupDisplayed(int project, const QString &method);
    // Another project is current (a change in the selector, a new project, a
    // copy, an import, a new project given up, another database shown again),
    // its window states applied:
    // every shown table window and the product/project record read it.
    void currentProjectChanged(int project);
    // The method selector chose another method: the shown windows follow.
    void methodChanged(const QString &method);
    // The project panel was left: the results' system quantities follow the
    // current project.
    void projectPanelLeft(int project);
    void newProjectModeChanged(bool on);
    // The list of projects was read again: a database opened, a project
    // created, removed, renamed (its record posted), copied or imported, a
    // new project given up. The project selectors show entries and select the
    // entry at position selected (-1: none).
    void projectListChanged(const QList<quorimet::ProjectEntry> &entries, int selected);
    // The import list was replaced as a whole: loaded for the project that
    // became current, or emptied for a new or a removed project.
    void importListReplaced();

private:
    // When the database named on the command line cannot be used, says what
    // is wrong and lets the user connect to another one or create one;
    // false when the user chooses to quit.
    bool settleCommandLineDatabase(StartupView &view);
    void startOnEmptyDatabase();
    void readStoredLists(int project);
    Projects store();
    void readProjectEntries();
    void selectEntryOrLastUsed(StartupView &view, int selected);
    int projectEntryNamed(const QString &name) const;
    int projectEntryOf(int projectIndex) const;
    void selectMethodOfStateList();
    void refreshWindowsForProject();

    Locations m_locations;
    std::unique_ptr<UserSettings> m_settings;
    Prompter &m_prompter;
    Progress &m_progress;
    TMyStatusBarBase m_statusBar;
    std::unique_ptr<TDM_BDE> m_dataModule;
    // Carries the productivity rows through the layout upgrade of old databases.
    std::unique_ptr<ProductivityInterchange> m_productivityTransfer;
    Configuration m_configuration;
    StateList m_stateList;
    QStringList m_importList;
    QList<ProjectEntry> m_projectEntries;
    int m_projectSelected = -1;
    QList<MethodEntry> m_methodEntries;
    int m_methodSelected = -1;

    int m_currentProjectIndex = -1;
    int m_previousProjectIndex = -1;
    bool m_newProjectMode = false;
    bool m_messageBoxesForced = false;
    bool m_displayed = false; // the start-up display ran before
    bool m_placeholderMade = false;
    WindowSide *m_windows = nullptr;
    Dataset *m_projectRecord = nullptr;
};

} // namespace quorimet
