#pragma once

#include "database/data_module.h"
#include "shell/configuration.h"
#include "shell/locations.h"
#include "shell/prompter.h"
#include "shell/settings_file.h"
#include "shell/startup_view.h"
#include "shell/state_list.h"
#include "shell/status_bar.h"
#include "shell/user_settings.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace quorimet {

class Progress;

// The main window's state that is not pixels: settings, the start-up values of
// the command line, the data module, the current project and the state list,
// and the non-visual steps of starting, connecting and creating databases.
// The desktop program and the command-line tool both run on it.
class Workspace : public QObject
{
    Q_OBJECT

public:
    static inline const QString PlaceholderName = QStringLiteral("<Create a new project>");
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
    // placeholder project on an empty database and chooses the current project.
    void startupDisplay(StartupView &view);

    // The action hook: clears the status bar; in new-project mode refuses the
    // actions of the category "Window". Returns whether the action may run.
    bool beforeAction(const QString &category);

    void SetNewProjectMode(bool on);
    bool newProjectMode() const { return m_newProjectMode; }
    // The actions that need a real project, disabled in new-project mode.
    static const QStringList &projectActions();

    // Connecting to another database: chosen is the database file picked in
    // the dialog. The caller re-runs the start-up display afterwards.
    FileDialogOptions connectDialogOptions() const;
    void connectTo(const QString &chosenFile);
    // Creating a new database at the file path chosen in the dialog.
    FileDialogOptions createDialogOptions() const;
    void createDatabaseAt(const QString &chosenFile);

    // The about box's free text: the database's version and directory.
    QString aboutText();

    // Closing: the project selector's text becomes the last project name.
    void storeLastProjectName(const QString &name);

    QList<ProjectEntry> projects();

    TMyStatusBarBase &statusBar() { return m_statusBar; }
    TDM_BDE &dataModule() { return *m_dataModule; }
    UserSettings &settings() { return *m_settings; }
    const Locations &locations() const { return m_locations; }
    const Configuration &configuration() const { return m_configuration; }
    StateList &stateList() { return m_stateList; }
    Prompter &prompter() { return m_prompter; }

    int currentProjectIndex() const { return m_currentProjectIndex; }
    int previousProjectIndex() const { return m_previousProjectIndex; }
    bool placeholderMade() const { return m_placeholderMade; }

Q_SIGNALS:
    void newProjectModeChanged(bool on);

private:
    void startOnEmptyDatabase();
    int chooseStartProject(StartupView &view);

    Locations m_locations;
    std::unique_ptr<UserSettings> m_settings;
    Prompter &m_prompter;
    Progress &m_progress;
    TMyStatusBarBase m_statusBar;
    std::unique_ptr<TDM_BDE> m_dataModule;
    Configuration m_configuration;
    StateList m_stateList;

    int m_currentProjectIndex = -1;
    int m_previousProjectIndex = -1;
    bool m_newProjectMode = false;
    bool m_placeholderMade = false;
};

} // namespace quorimet
