#pragma once

#include "base/prompter.h"
#include "session/startup_view.h"
#include "base/user_settings.h"
#include "database/database_check.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace quorimet {

class AccuracyWindows;
class DesktopWindowSide;
class DockSites;
class Locations;
class ProgressWindow;
class TfrmQuorimetMain;
class TfrmQuorimetSplash;
class TMyStatusBar;
class TableWindows;
class TfrmCalculation;
class TfrmCocomo_II_SizeUnit;
class Workspace;

// Binds the main window to the workspace: creates both in the program's order,
// runs every action through the action hook and runAction, carries out the
// visible steps of the start-up display and the closing of the window.
class DesktopShell final : public QObject, public StartupView
{
    Q_OBJECT

public:
    // arguments: the command line, the program's name first. Without a
    // prompter the shell uses message boxes and file dialogs; without user
    // settings, the user's own. Tests pass both.
    DesktopShell(const Locations &locations, const QStringList &arguments, TfrmQuorimetSplash *splash,
                 std::unique_ptr<Prompter> prompter = nullptr, std::unique_ptr<UserSettings> settings = nullptr);
    ~DesktopShell() override;

    // True when the creation hit a fatal error: the program must not start.
    bool failed() const;
    TfrmQuorimetMain &window() { return *m_window; }
    Workspace &workspace() { return *m_workspace; }
    TableWindows &tables() { return *m_tables; }
    // The results window, made now if it was not yet.
    TfrmCalculation &results();
    AccuracyWindows &accuracyWindows() { return *m_accuracyWindows; }
    TfrmCocomo_II_SizeUnit &sizeUnitDialog() { return *m_sizeUnitDialog; }
    // The page controls as dock sites; the windows register here.
    DockSites &docks() { return *m_docks; }

    // The start-up display; also run after connecting to or creating a database.
    void runStartupDisplay();

    // StartupView
    void hideActionsExceptDatabaseAndHelp() override;
    void showAllActions() override;
    void setDatabaseCaption(const QString &directory) override;
    void acceptFileDrops() override;
    void restoreWindowGeometry() override;
    void closeSplash() override;
    void restorePanelSizes() override;
    void showNewProjectMode(bool on) override;
    void fillMethodSelector(const QList<MethodEntry> &methods, int selected) override;
    void selectMethod(int selected) override;
    void setProjectPanelEnabled(bool on) override;
    void quitProgram() override;
    void showReadOnly(bool on) override;

private:
    void connectDatabase();
    void connectServerDatabase();
    void createDatabase();
    void createServerDatabase();
    void copyDatabase();
    QString askServerUrl(const QString &title, const QString &proposed);
    bool retryWithPassword(const QString &url, const QString &failure, int attempt);
    std::optional<CreationCheck> checkServerTarget(const QString &url);
    // Where a new database or a copy can be made: the entries of the question.
    static const QStringList &databasePlaces();
    void closing();
    void storeLayout();
    void installHandlers();
    void installDocking();
    void createResultsWindow();
    int askSizeUnit(const ChoiceRequest &request);
    void connectSelectors();
    // The project selector shows the workspace's project list (projectListChanged).
    void fillProjectSelector(const QList<ProjectEntry> &projects, int selected);
    void connectSwitches();
    void saveProjectAs();
    void focusChanged(QWidget *old, QWidget *now);
    // Runs a user gesture that is not an action (a selector click) the way
    // actions run: status bar cleared, stopping errors caught.
    void runGesture(const std::function<void()> &work);

    class ShellPrompter;
    std::unique_ptr<Prompter> m_prompter;
    AccuracyWindows *m_accuracyWindows = nullptr; // a child of the shell
    std::unique_ptr<ProgressWindow> m_progress;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<TableWindows> m_tables;
    std::unique_ptr<TfrmQuorimetMain> m_window;
    std::unique_ptr<DockSites> m_docks;
    std::unique_ptr<DesktopWindowSide> m_windowSide;
    TMyStatusBar *m_statusBar = nullptr;
    TfrmCalculation *m_results = nullptr; // owned by the main window; made on first need
    TfrmCocomo_II_SizeUnit *m_sizeUnitDialog = nullptr; // owned by the main window
    QPointer<TfrmQuorimetSplash> m_splash;
    bool m_failed = false;
};

} // namespace quorimet
