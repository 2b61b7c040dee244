#include "desktop_shell.h"

#include "base/action_catalog.h"
#include "base/environment.h"
#include "session/calculation_run.h"
#include "base/locations.h"
#include "output/output_actions.h"
#include "desktop/desktop_window_side.h"
#include "shell/dock_sites.h"
#include "shell/main_window.h"
#include "shell/progress_window.h"
#include "shell/project_save_as_dialog.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "shell/status_bar_widget.h"
#include "session/table_windows.h"
#include "base/user_settings.h"
#include "shell/widget_prompter.h"
#include "tables/grid_windows.h"
#include "windows/accuracy_windows.h"
#include "windows/cocomo2_size_unit_dialog.h"
#include "windows/form_windows.h"
#include "windows/results_window.h"
#include "session/workspace.h"
#include "database/data_module.h"
#include "database/database.h"
#include "database/database_check.h"
#include "database/database_copy.h"
#include "database/db_error.h"
#include "widgets/panel_wm_drop.h"
#include "widgets/splash_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QSet>
#include <QTimer>

namespace quorimet {

namespace {

// The panel sizes the main window itself keeps; the results and productivity
// windows keep theirs when they exist.
const QStringList MainWindowPanelSizes{
    QStringLiteral("PanelRow_1.Height"),
    QStringLiteral("PanelCImportFiles.Width"),
    QStringLiteral("PageControlRow_2_1.Width"),
};

// The panel sizes of the results window.
const QStringList ResultsPanelSizes{
    QStringLiteral("PanelUpLeft.Width"),
    QStringLiteral("PanelDownLeft.Width"),
};

constexpr int FatalLevel = 3;

// The actions that leave the records being edited (another database or
// project), or work on the stored project or productivity rows (copy,
// remove, export, imports).
const QSet<QString> RecordLeavingActions{
    QStringLiteral("ActConnectDb"),        QStringLiteral("ActCreDb"),
    QStringLiteral("ActConnectServer"),     QStringLiteral("ActCopyDb"),
    QStringLiteral("ActOpenJobDefinition"), QStringLiteral("ActCreateProject"),
    QStringLiteral("ActSaveProjectAs"),     QStringLiteral("ActRemoveProject"),
    QStringLiteral("ActImportLoadXML"),     QStringLiteral("ActImportLoadAllXML"),
    QStringLiteral("ActExportDB"),          QStringLiteral("ActLoadExported"),
    QStringLiteral("ActExportProductivity"), QStringLiteral("ActLoadProductivity"),
    QStringLiteral("ActExportCompressed"),
};

// The selectors carry each entry's key as its value, and a name the selector
// would show twice (letter case ignored) is shown once: the workspace's entry
// of a selector entry is found by that key, never by the position.
QString projectKey(int projectIndex)
{
    return QString::number(projectIndex);
}

int projectEntryOf(const Workspace &workspace, const TIncCombo &selector, int entry)
{
    const QString key = selector.itemData(entry).toString();
    const QList<ProjectEntry> &entries = workspace.projectEntries();
    for (int i = 0; i < entries.size(); ++i)
        if (projectKey(entries.at(i).index) == key)
            return i;
    return -1;
}

int methodEntryOf(const Workspace &workspace, const TIncCombo &selector, int entry)
{
    const QString code = selector.itemData(entry).toString();
    const QList<MethodEntry> &entries = workspace.methodEntries();
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).code == code)
            return i;
    return -1;
}

} // namespace

// --- grid windows: the measurement and factor tables (GridWindows)

namespace {

// The grid windows register with the dock sites and take the influence
// action; a child of the shell, so it lives as long as the windows it wires.
GridWindows *createTableWindows(TfrmQuorimetMain &window, DockSites &docks, Workspace &workspace, TableWindows &tables,
                                Prompter &prompter, QObject *owner)
{
    return new GridWindows(window, docks, workspace, tables, prompter, owner);
}

} // namespace

// --- end of grid windows

// The prompter the shell hands to core: the given one, except that the
// COCOMO-II size unit is asked in its own dialog beside the method selector.
class DesktopShell::ShellPrompter final : public Prompter
{
public:
    ShellPrompter(std::unique_ptr<Prompter> inner, std::function<int(const ChoiceRequest &)> sizeUnit)
        : m_inner(std::move(inner)), m_sizeUnit(std::move(sizeUnit))
    {
    }
    void inform(const QString &text, Icon icon) override { m_inner->inform(text, icon); }
    void fatal(const QString &text) override { m_inner->fatal(text); }
    void generalError(const QString &text) override { m_inner->generalError(text); }
    bool askYesNo(const QString &text, Icon icon) override { return m_inner->askYesNo(text, icon); }
    bool askOkCancel(const QString &text, Icon icon) override { return m_inner->askOkCancel(text, icon); }
    QString chooseOpenFile(const FileDialogOptions &options) override { return m_inner->chooseOpenFile(options); }
    QString chooseSaveFile(const FileDialogOptions &options) override { return m_inner->chooseSaveFile(options); }
    QStringList chooseOpenFiles(const FileDialogOptions &options) override { return m_inner->chooseOpenFiles(options); }
    QString chooseDirectory(const QString &title, const QString &start) override
    {
        return m_inner->chooseDirectory(title, start);
    }
    int chooseItem(const ChoiceRequest &request) override
    {
        if (request.caption == Cocomo2SizeUnit::DialogCaption && m_sizeUnit)
            return m_sizeUnit(request);
        return m_inner->chooseItem(request);
    }
    void beep() override { m_inner->beep(); }

private:
    std::unique_ptr<Prompter> m_inner;
    std::function<int(const ChoiceRequest &)> m_sizeUnit;
};

DesktopShell::DesktopShell(const Locations &locations, const QStringList &arguments, TfrmQuorimetSplash *splash,
                           std::unique_ptr<Prompter> prompter, std::unique_ptr<UserSettings> settings)
    : m_prompter(std::move(prompter))
    , m_splash(splash)
{
    WidgetPrompter *boxes = nullptr;
    if (!m_prompter) {
        auto widgetPrompter = std::make_unique<WidgetPrompter>();
        boxes = widgetPrompter.get();
        m_prompter = std::move(widgetPrompter);
    }
    if (!settings)
        settings = std::make_unique<UserSettings>();
    m_prompter = std::make_unique<ShellPrompter>(std::move(m_prompter),
                                                 [this](const ChoiceRequest &request) { return askSizeUnit(request); });
    m_progress = std::make_unique<ProgressWindow>();
    m_workspace = std::make_unique<Workspace>(locations, std::move(settings), *m_prompter, *m_progress);

    m_window = std::make_unique<TfrmQuorimetMain>();
    connect(m_workspace.get(), &Workspace::projectListChanged, this, &DesktopShell::fillProjectSelector);
    if (boxes)
        boxes->setParentWidget(m_window.get());
    m_window->setPrompter(m_prompter.get());
    m_statusBar = new TMyStatusBar(&m_workspace->statusBar());
    m_window->setStatusBarWidget(m_statusBar);
    m_window->setDevelopmentMode(locations.developmentMode());
    m_window->setHelpDirectory(locations.shippedFile(QStringLiteral("help")));

    // The parameters without the program's own path, which alone would be
    // taken for the database or job named by the default option.
    runAction(*m_prompter, [this, &arguments] { m_workspace->create(arguments.mid(1)); });
    m_failed = m_workspace->statusBar().level() >= FatalLevel;
    if (m_failed)
        return;

    const Configuration &config = m_workspace->configuration();
    const auto setChecked = [this](const char *name, bool on) {
        if (QAction *a = m_window->action(QString::fromLatin1(name)))
            a->setChecked(on);
    };
    setChecked("ActTaskPlanDesign", config.taskPlanDesign);
    setChecked("ActTaskPlanCode", config.taskPlanCode);
    setChecked("ActTaskPlanTest", config.taskPlanTest);
    setChecked("ActTaskPlanDocument", config.taskPlanDocument);
    setChecked(config.preferClipBoardToCSV ? "ActProduceTaskPlanClipboard" : "ActProduceTaskPlanCSV", true);

    m_tables = std::make_unique<TableWindows>(*m_workspace, *this, m_progress.get());
    m_window->fitIntoWorkArea();
    m_docks = std::make_unique<DockSites>(*m_window, m_workspace->stateList());
    installHandlers();
    // The windows register with m_docks here, one function per group of
    // windows, before the View actions get their handlers.
    createResultsWindow();
    // Children of the shell: they live as long as the windows they wire.
    auto *forms = new FormWindows(*m_window, *m_docks, *m_workspace, *m_tables, *this, *m_prompter, this);
    GridWindows *grids = createTableWindows(*m_window, *m_docks, *m_workspace, *m_tables, *m_prompter, this);
    m_windowSide = std::make_unique<DesktopWindowSide>(*m_window, *m_docks, *forms, *grids);
    installDocking();
    connect(m_workspace.get(), &Workspace::newProjectModeChanged, this, [this](bool on) { showNewProjectMode(on); });
    m_window->onFirstShow = [this] { runStartupDisplay(); };
    m_window->canClose = [this] { return m_failed || !m_workspace->dataModule().connected() || m_tables->leaveRecords(); };
    m_window->onClose = [this] { closing(); };
}

DesktopShell::~DesktopShell()
{
    if (!m_failed) {
        try {
            m_workspace->SaveStateList(m_workspace->currentProjectIndex());
        } catch (...) {
            // The program ends whatever the database refused.
        }
    }
    // Closing the window moves the focus; the shell no longer follows it.
    disconnect(qApp, nullptr, this, nullptr);
    // The window goes before the workspace whose status bar it shows; the
    // dock sites before the window whose page controls they manage. The
    // workspace's window steps go back to the core's before the real windows go.
    if (m_tables)
        m_workspace->setWindows(&m_tables->windowSide());
    m_windowSide.reset();
    m_docks.reset();
    m_window.reset();
    m_tables.reset();
}

TfrmCalculation &DesktopShell::results()
{
    if (!m_results)
        m_docks->ensureWindow(TfrmCalculation::ComponentName);
    return *m_results;
}

bool DesktopShell::failed() const
{
    return m_failed;
}

void DesktopShell::installHandlers()
{
    m_window->actionHook = [this](QAction *action) {
        // A project or method found by typing and not yet taken is what the
        // selector shows, so the action works on it (a click on a tool
        // button leaves the focus in the selector).
        m_window->projectSelector()->takeTypedChoice();
        m_window->methodSelector()->takeTypedChoice();
        if (!m_workspace->beforeAction(action->property("category").toString()))
            return false;
        // What was typed into a record reaches the database before the
        // action leaves the record or works on the stored project.
        return !RecordLeavingActions.contains(action->objectName()) || m_tables->leaveRecords();
    };
    m_window->setActionHandler(QStringLiteral("ActConnectDb"), [this] { connectDatabase(); });
    m_window->setActionHandler(QStringLiteral("ActCreDb"), [this] { createDatabase(); });
    m_window->setActionHandler(QStringLiteral("ActConnectServer"), [this] { connectServerDatabase(); });
    m_window->setActionHandler(QStringLiteral("ActCopyDb"), [this] { copyDatabase(); });
    m_window->setAboutMemoProvider([this] { return m_workspace->aboutText(); });

    m_window->setActionHandler(QStringLiteral("ActCreateProject"), [this] { m_workspace->createProject(*this); });
    m_window->setActionHandler(QStringLiteral("ActChangeToProject"), [this] { m_workspace->changeToProject(*this); });
    m_window->setActionHandler(QStringLiteral("ActRemoveProject"), [this] { m_workspace->removeProject(*this); });
    m_window->setActionHandler(QStringLiteral("ActSaveProjectAs"), [this] { saveProjectAs(); });
    m_window->setActionHandler(QStringLiteral("ActSelectEstimationlMethod"), [this] {
        TIncCombo *selector = m_window->methodSelector();
        selector->parentWidget()->setEnabled(true);
        selector->setFocus();
    });
    connectSelectors();
    connectSwitches();
    installOutputActions(*m_window, *m_workspace, *m_tables, *this);
}

void DesktopShell::createResultsWindow()
{
    m_sizeUnitDialog = new TfrmCocomo_II_SizeUnit(m_window.get());
    m_accuracyWindows = new AccuracyWindows(*m_window, *m_workspace, *m_tables, *m_prompter, this);
    DockableWindow def;
    def.name = TfrmCalculation::ComponentName;
    def.viewAction = QStringLiteral("ActShowCalculation");
    def.defaultSite = QStringLiteral("PageControlRow_2_1");
    // Made when it is first shown (the start-up display docks it), so that
    // its many labels do not hold up the first painting of the main window;
    // it shows the calculation state as it stands when it is made.
    def.create = [this] {
        m_results = new TfrmCalculation(m_tables->engine().state(), *m_window);
        m_accuracyWindows->attachResults(*m_results);
        m_results->onUndock = [this] { runGesture([this] { m_docks->undock(TfrmCalculation::ComponentName); }); };
        m_results->onHide = [this] { runGesture([this] { m_docks->hideTable(TfrmCalculation::ComponentName); }); };
        return m_results;
    };
    def.docked = [this] { m_results->restorePanelSizes(); };
    m_docks->registerWindow(def);
    m_window->setActionHandler(QStringLiteral("ActCalculate"),
                               [this] { m_tables->calculate(m_workspace->selectedMethod()); });
}

int DesktopShell::askSizeUnit(const ChoiceRequest &request)
{
    if (!m_sizeUnitDialog)
        return -1;
    QComboBox *selector = m_window->methodSelector();
    const QPoint at = selector->isVisible() ? selector->mapToGlobal(QPoint(selector->width(), 0)) : QPoint(-1, -1);
    return m_sizeUnitDialog->ask(request, at);
}

void DesktopShell::installDocking()
{
    m_docks->installActionHandlers();
    // The workspace runs its window steps through the real windows from now on.
    m_workspace->setWindows(m_windowSide.get());
}

void DesktopShell::connectSwitches()
{
    CalculationEngine &engine = m_tables->engine();
    for (CalculationSwitches::Switch which :
         {CalculationSwitches::Influence, CalculationSwitches::Resource, CalculationSwitches::Risk}) {
        QAction *action = m_window->action(CalculationSwitches::actionName(which));
        if (!action)
            continue;
        action->setChecked(engine.switches().isOn(which));
        // The engine's state decides; the action only shows it.
        connect(&engine.switches(), &CalculationSwitches::switchChanged, action,
                [action, which](CalculationSwitches::Switch changed, bool on) {
                    if (changed == which) {
                        const QSignalBlocker blocker(action);
                        action->setChecked(on);
                    }
                });
        m_window->setActionHandler(action->objectName(), [this, which] {
            ToggleSwitchByUser(m_tables->engine(), which, m_workspace->stateList(), m_workspace->dataModule().db(),
                                                  m_workspace->currentProjectIndex());
        });
    }
}

void DesktopShell::runGesture(const std::function<void()> &work)
{
    runAction(*m_prompter, [this, &work] {
        m_workspace->statusBar().ClearMessages();
        work();
    });
}

void DesktopShell::connectSelectors()
{
    // A click on an entry, or an entry found by typing and taken with Enter
    // or by leaving the selector.
    TIncCombo *projects = m_window->projectSelector();
    connect(projects, &QComboBox::activated, this, [this, projects](int entry) {
        const QString key = projects->itemData(entry).toString();
        m_workspace->statusBar().ClearMessages();
        if (!m_tables->leaveRecords()) {
            // The changes stay; so does the project they belong to.
            setProjectPanelEnabled(false);
            return;
        }
        // Posting the record refills the selector on the current project.
        if (projects->secondInd() != key) {
            const QSignalBlocker blocker(projects);
            projects->setSecondInd(key);
        }
        const int chosen = projectEntryOf(*m_workspace, *projects, projects->findData(key));
        runGesture([this, chosen] { m_workspace->ChangeProject(*this, chosen); });
    });
    TIncCombo *methods = m_window->methodSelector();
    connect(methods, &QComboBox::activated, this, [this, methods](int entry) {
        const int chosen = methodEntryOf(*m_workspace, *methods, entry);
        runGesture([this, chosen] { m_workspace->chooseMethod(chosen); });
    });
    connect(qApp, &QApplication::focusChanged, this, &DesktopShell::focusChanged);
}

void DesktopShell::focusChanged(QWidget *old, QWidget *now)
{
    if (!m_window)
        return;
    QWidget *panel = m_window->projectSelector()->parentWidget();
    const auto inside = [panel](QWidget *w) { return w && (w == panel || panel->isAncestorOf(w)); };
    // Leaving the project panel for another part of the main window ends the
    // change of project; a pop-up list of the selector itself does not.
    if (inside(old) && !inside(now) && panel->isEnabled() && now && now->window() == m_window.get())
        runGesture([this] { m_workspace->leaveProjectPanel(*this); });
    // A method selector left emptied (Escape) or on an entry not taken shows
    // the method in use again.
    QWidget *methodPanel = m_window->methodSelector()->parentWidget();
    const auto inMethodPanel = [methodPanel](QWidget *w) { return w && (w == methodPanel || methodPanel->isAncestorOf(w)); };
    if (inMethodPanel(old) && !inMethodPanel(now) && now && now->window() == m_window.get())
        selectMethod(m_workspace->selectedMethodEntry());
}

void DesktopShell::saveProjectAs()
{
    TfrmProjectSaveAs dialog(m_window.get());
    dialog.onAccept = [this](const QString &name) {
        return runAction(*m_prompter, [this, &name] { m_workspace->saveProjectAsChecked(*this, name); });
    };
    TIncCombo *selector = m_window->projectSelector();
    dialog.placeEditAt(selector->mapToGlobal(QPoint(0, 20)));
    dialog.nameEdit()->setFocus();
    dialog.exec();
}

void DesktopShell::runStartupDisplay()
{
    runAction(*m_prompter, [this] { m_workspace->startupDisplay(*this); });
    if (OutputActions *output = OutputActions::of(*m_window))
        output->reportStartJobOutcome();
}

void DesktopShell::connectDatabase()
{
    m_workspace->leaveDatabase();
    const QString chosen = m_prompter->chooseOpenFile(m_workspace->connectDialogOptions());
    if (chosen.isEmpty())
        return;
    m_workspace->connectTo(chosen);
    m_workspace->startupDisplay(*this);
}

// The URL of a server database, asked in a dialog; empty when cancelled or
// when what was typed is no server URL (the user is told why).
QString DesktopShell::askServerUrl(const QString &title, const QString &proposed)
{
    QInputDialog dialog(m_window.get());
    dialog.setWindowTitle(title);
    dialog.setLabelText(QStringLiteral("Database URL: postgresql://[user@]host[:port]/dbname"));
    dialog.setTextValue(proposed);
    if (QLineEdit *edit = dialog.findChild<QLineEdit *>())
        edit->setAccessibleName(QStringLiteral("Database URL"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString url = dialog.textValue().trimmed();
    bool usable = false;
    QString problem;
    const DatabaseLocation location = DatabaseLocation::parse(url, &usable, &problem);
    if (!usable || !location.isServer()) {
        m_prompter->inform(usable ? QStringLiteral("%1 is not a server URL (postgresql://...)").arg(url) : problem,
                           Prompter::Icon::Error);
        return {};
    }
    return url;
}

// After a failure to reach a server: when the server asked for a password,
// one is asked for and kept for this session only (never stored), for the
// database and for the server's maintenance database that makes new ones;
// true when the attempt should be made again. Any other failure is told.
bool DesktopShell::retryWithPassword(const QString &url, const QString &failure, int attempt)
{
    if (!Database::isPasswordRequest(failure) || attempt >= 3) {
        m_prompter->inform(failure, Prompter::Icon::Error);
        return false;
    }
    const DatabaseLocation location = DatabaseLocation::parse(url);
    QInputDialog ask(m_window.get());
    ask.setWindowTitle(QStringLiteral("Password"));
    ask.setLabelText(QStringLiteral("Password for %1 (kept for this session only):").arg(location.describe()));
    ask.setTextEchoMode(QLineEdit::Password);
    if (QLineEdit *edit = ask.findChild<QLineEdit *>())
        edit->setAccessibleName(QStringLiteral("Password"));
    if (ask.exec() != QDialog::Accepted)
        return false;
    Database::setSessionPassword(location, ask.textValue());
    Database::setSessionPassword(location.withDatabase(QStringLiteral("postgres")), ask.textValue());
    return true;
}

// What a server location holds for a new database (or a copy), asked with
// the password the server wants; nullopt when the server could not be asked
// (told) or the user cancelled.
std::optional<CreationCheck> DesktopShell::checkServerTarget(const QString &url)
{
    for (int attempt = 0;; ++attempt) {
        const CreationCheck check = checkCreationTarget(url);
        if (check.kind != CreationCheck::Kind::Refused || !Database::isPasswordRequest(check.message))
            return check;
        if (!retryWithPassword(url, check.message, attempt))
            return std::nullopt;
    }
}

// A database on a server: its URL is asked for; the password comes from the
// password file or a service entry, else it is asked for and kept for this
// session only (never stored).
void DesktopShell::connectServerDatabase()
{
    const QString url = askServerUrl(QStringLiteral("Connect to a server database"),
                                     DatabaseLocation::isUrl(m_workspace->dataModule().path())
                                         ? m_workspace->dataModule().path()
                                         : QStringLiteral("postgresql://"));
    if (url.isEmpty())
        return;
    for (int attempt = 0;; ++attempt) {
        QString failure;
        try {
            Database probe;
            probe.open(url);
            if (!probe.tableExists(QStringLiteral("Projects_Type_L"))) {
                m_prompter->inform(QStringLiteral("No Quorimet database in %1 (Create a new database makes one)").arg(url),
                                   Prompter::Icon::Error);
                return;
            }
            break;
        } catch (const DbError &e) {
            failure = e.message();
        }
        if (!retryWithPassword(url, failure, attempt))
            return;
    }
    m_workspace->leaveDatabase();
    m_workspace->connectToServer(url);
    m_workspace->startupDisplay(*this);
}

const QStringList &DesktopShell::databasePlaces()
{
    static const QStringList places{QStringLiteral("In a folder on this computer"),
                                    QStringLiteral("On a PostgreSQL server (a postgresql:// URL)")};
    return places;
}

void DesktopShell::createDatabase()
{
    ChoiceRequest where;
    where.caption = QStringLiteral("Where should the new database be made?");
    where.items = databasePlaces();
    where.current = 0;
    const int place = m_prompter->chooseItem(where);
    if (place < 0)
        return;
    if (place == 1) {
        createServerDatabase();
        return;
    }
    m_workspace->leaveDatabase();
    const QString chosen = m_prompter->chooseSaveFile(m_workspace->createDialogOptions());
    if (chosen.isEmpty())
        return;
    m_workspace->createDatabaseAt(chosen);
    m_workspace->startupDisplay(*this);
}

// The tables of the system made in a server database: a new one, or an empty
// one; one that holds a database of the system already is refused, as the
// command-line tool's create-db refuses it.
void DesktopShell::createServerDatabase()
{
    const QString url = askServerUrl(QStringLiteral("Create a new database on a server"), QStringLiteral("postgresql://"));
    if (url.isEmpty())
        return;
    const std::optional<CreationCheck> check = checkServerTarget(url);
    if (!check)
        return;
    if (check->kind == CreationCheck::Kind::Occupied) {
        m_prompter->inform(check->message + QStringLiteral(
                                                ".\r\nIt was left as it is: connect to it with \"Connect to a server "
                                                "database\", or name another database for the new one."),
                           Prompter::Icon::Error);
        return;
    }
    if (check->kind != CreationCheck::Kind::Free) {
        m_prompter->inform(check->message, Prompter::Icon::Error);
        return;
    }
    m_workspace->leaveDatabase();
    m_workspace->createDatabaseAt(url);
    m_workspace->startupDisplay(*this);
}

// A copy of the whole current database in a folder or on a server, made as
// the command-line tool's copy-db makes it; the desktop stays on its database.
void DesktopShell::copyDatabase()
{
    TDM_BDE &dm = m_workspace->dataModule();
    if (!dm.connected()) {
        m_prompter->inform(QStringLiteral("No database is open: connect to the database to be copied first"),
                           Prompter::Icon::Error);
        return;
    }
    const QString source = dm.path();
    ChoiceRequest where;
    where.caption = QStringLiteral("Where should the copy of the database %1 be made?").arg(DatabaseLocation::shown(source));
    where.items = databasePlaces();
    where.current = 0;
    const int place = m_prompter->chooseItem(where);
    if (place < 0)
        return;
    QString target;
    if (place == 0) {
        const QString start = DatabaseLocation::isUrl(source) ? DocumentsFolder() : QFileInfo(source).absolutePath();
        target = m_prompter->chooseDirectory(QStringLiteral("Folder for the copy of the database"), start);
    } else {
        target = askServerUrl(QStringLiteral("Copy the database to a server"), QStringLiteral("postgresql://"));
        if (!target.isEmpty() && !checkServerTarget(target))
            return;
    }
    if (target.isEmpty())
        return;
    ValueResult<DatabaseCopyOutcome> copied = copyDatabaseTo(dm, source, target, false);
    if (!copied.ok && copied.value.targetOccupied) {
        if (!m_prompter->askYesNo(copied.message + QStringLiteral(".\r\nReplace its content with a copy of this database?"),
                                  Prompter::Icon::Warning))
            return;
        copied = copyDatabaseTo(dm, source, target, true);
    }
    if (!copied.ok) {
        m_prompter->inform(copied.message, Prompter::Icon::Error);
        return;
    }
    m_prompter->inform(QStringLiteral("Database copied to %1: %2 tables, %3 rows")
                           .arg(DatabaseLocation::shown(target))
                           .arg(copied.value.tables)
                           .arg(copied.value.rows),
                       Prompter::Icon::Information);
}

// --- the visible steps of the start-up display

void DesktopShell::hideActionsExceptDatabaseAndHelp()
{
    for (QAction *action : m_window->actions()) {
        if (action->toolTip().isEmpty())
            action->setToolTip(action->text());
        const QString category = action->property("category").toString();
        if (category != QLatin1String(ActionCategory::DataBase) && category != QLatin1String(ActionCategory::Help))
            action->setVisible(false);
    }
}

void DesktopShell::showAllActions()
{
    const ActionCatalog &catalog = ActionCatalog::instance();
    for (QAction *action : m_window->actions()) {
        const ActionDef *def = catalog.find(action->objectName());
        action->setVisible(!def || def->visible);
    }
}

void DesktopShell::setDatabaseCaption(const QString &directory)
{
    m_window->setDatabaseCaption(directory);
}

void DesktopShell::acceptFileDrops()
{
    m_window->importPanel()->setFileDropsEnabled(true);
    m_window->projectDropPanel()->setFileDropsEnabled(true);
}

void DesktopShell::fillProjectSelector(const QList<ProjectEntry> &projects, int selected)
{
    TIncCombo *selector = m_window->projectSelector();
    const QSignalBlocker blocker(selector);
    selector->clearEntries();
    for (const ProjectEntry &p : projects)
        selector->AddItem(p.name, projectKey(p.index));
    selector->setCurrentIndex(-1);
    if (selected >= 0 && selected < projects.size())
        selector->setSecondInd(projectKey(projects.at(selected).index));
}

void DesktopShell::restoreWindowGeometry()
{
    UserSettings &settings = m_workspace->settings();
    TfrmQuorimetMain &w = *m_window;
    const int top = settings.readInt(QStringLiteral("MainForm.Top"), w.y());
    const int left = settings.readInt(QStringLiteral("MainForm.Left"), w.x());
    const int width = settings.readInt(QStringLiteral("MainForm.Width"), w.width());
    const int height = settings.readInt(QStringLiteral("MainForm.Height"), w.height());
    w.move(left, top);
    w.resize(width, height);
    // A position stored on a larger or another screen must not hide the window.
    w.fitIntoWorkArea();
}

void DesktopShell::closeSplash()
{
    if (!m_splash)
        return;
    QApplication::processEvents();
    m_splash->close();
    m_splash->deleteLater();
    m_splash = nullptr;
}

void DesktopShell::restorePanelSizes()
{
    UserSettings &settings = m_workspace->settings();
    for (const QString &name : MainWindowPanelSizes)
        m_window->setLayoutValue(name, settings.readInt(name, m_window->layoutValue(name)));
    TfrmCalculation &calculation = results();
    for (const QString &name : ResultsPanelSizes)
        calculation.setLayoutValue(name, settings.readInt(name, calculation.layoutValue(name)));
}

void DesktopShell::showNewProjectMode(bool on)
{
    for (const QString &name : Workspace::projectActions()) {
        if (QAction *action = m_window->action(name))
            action->setEnabled(!on && m_window->hasHandler(name)
                               && !(m_workspace->readOnly() && Workspace::writingActions().contains(name)));
    }
    m_window->methodSelector()->parentWidget()->setEnabled(!on);
}

void DesktopShell::showReadOnly(bool on)
{
    for (const QString &name : Workspace::writingActions()) {
        if (QAction *action = m_window->action(name))
            action->setEnabled(!on && m_window->hasHandler(name)
                               && !(m_workspace->newProjectMode() && Workspace::projectActions().contains(name)));
    }
    // A project file dropped on the window is imported: nowhere to store it.
    m_window->projectDropPanel()->setFileDropsEnabled(!on);
    if (on)
        m_workspace->statusBar().ShowStatus(QStringLiteral("The database is read-only: nothing can be changed"));
}

void DesktopShell::fillMethodSelector(const QList<MethodEntry> &methods, int selected)
{
    TIncCombo *selector = m_window->methodSelector();
    const QSignalBlocker blocker(selector);
    selector->clearEntries();
    for (const MethodEntry &m : methods)
        selector->AddItem(m.name, m.code);
    selector->setCurrentIndex(-1);
    if (selected >= 0 && selected < methods.size())
        selector->setSecondInd(methods.at(selected).code);
}

void DesktopShell::selectMethod(int selected)
{
    TIncCombo *selector = m_window->methodSelector();
    const QSignalBlocker blocker(selector);
    const QList<MethodEntry> &methods = m_workspace->methodEntries();
    selector->setCurrentIndex(-1);
    if (selected >= 0 && selected < methods.size())
        selector->setSecondInd(methods.at(selected).code);
}

void DesktopShell::quitProgram()
{
    // Also before the main loop runs: the loop ends as soon as it starts.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void DesktopShell::setProjectPanelEnabled(bool on)
{
    TIncCombo *selector = m_window->projectSelector();
    if (!on) {
        // Left emptied (Escape) or on an entry the change refused: the
        // selector shows the current project again.
        const QString current = projectKey(m_workspace->currentProjectIndex());
        if (selector->secondInd() != current) {
            const QSignalBlocker blocker(selector);
            selector->setSecondInd(current);
        }
    }
    selector->parentWidget()->setEnabled(on);
    if (on)
        selector->setFocus();
}

// --- closing

void DesktopShell::closing()
{
    m_docks->setProgramClosing(true);
    if (!m_workspace->dataModule().connected())
        return;
    try {
        TIncCombo *selector = m_window->projectSelector();
        selector->setSecondInd(projectKey(m_workspace->currentProjectIndex()));
        m_workspace->storeLastProjectName(selector->currentText());
        storeLayout();
        m_workspace->SaveStateList(m_workspace->currentProjectIndex());
    } catch (...) {
        // Closing goes on whatever the settings refused.
    }
}

void DesktopShell::storeLayout()
{
    TfrmQuorimetMain &w = *m_window;
    // A minimized or maximized window keeps the normal position stored last.
    if (w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    UserSettings &settings = m_workspace->settings();
    settings.writeInt(QStringLiteral("MainForm.Top"), w.y());
    settings.writeInt(QStringLiteral("MainForm.Left"), w.x());
    settings.writeInt(QStringLiteral("MainForm.Width"), w.width());
    settings.writeInt(QStringLiteral("MainForm.Height"), w.height());
    for (const QString &name : MainWindowPanelSizes)
        settings.writeInt(name, w.layoutValue(name));
    TfrmCalculation &calculation = results();
    for (const QString &name : ResultsPanelSizes)
        settings.writeInt(name, calculation.layoutValue(name));
    settings.sync();
}

} // namespace quorimet
