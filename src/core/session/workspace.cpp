#include "workspace.h"

#include "xml/productivity_interchange.h"

#include "database/database.h"
#include "database/database_check.h"
#include "database/db_error.h"
#include "base/abort.h"
#include "base/environment.h"
#include "base/progress.h"
#include "base/prompter.h"
#include "tables/dataset.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace quorimet {

namespace {

const QString LastProjectNameKey = QStringLiteral("LastProjectName");
const QString CurrentCalcMethodKey = QStringLiteral("CurrentCalcMethod");
const QString ShowProductivityKey = QStringLiteral("ActShowProductivity.Checked");
// Methods whose size unit has no experience rows of its own: the productivity
// window keeps its filter for them.
const QString MethodsWithoutExperience = QStringLiteral("COMO,COM2");
const QString RemoveQuestion = QStringLiteral(
    "You are going to remove all information conerning this project \r\nfrom the data base!!!\r\n"
    "This action cannot be undone!\r\nDo you really want to do this ?");

// A selector cuts trailing blanks from the texts it is given and takes no
// second entry with a text it already holds (letter case ignored).
QString withoutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) <= u' ')
        --n;
    return text.left(n);
}

template<typename Entry>
QList<Entry> selectorEntries(const QList<Entry> &rows)
{
    QList<Entry> result;
    for (Entry entry : rows) {
        entry.name = withoutTrailingBlanks(entry.name);
        const bool taken = std::any_of(result.cbegin(), result.cend(), [&entry](const Entry &e) {
            return e.name.compare(entry.name, Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            result.append(entry);
    }
    return result;
}

QString withoutTrailingSeparator(QString dir)
{
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

} // namespace

Workspace::Workspace(Locations locations, std::unique_ptr<UserSettings> settings, Prompter &prompter, Progress &progress,
                     QObject *parent)
    : QObject(parent)
    , m_locations(std::move(locations))
    , m_settings(std::move(settings))
    , m_prompter(prompter)
    , m_progress(progress)
    , m_statusBar(&prompter)
{
    m_statusBar.setColorErr(8421631);
    m_statusBar.setColorWarn(16405592);
    m_dataModule = std::make_unique<TDM_BDE>(m_statusBar, m_prompter, *m_settings, m_locations, m_progress);
    m_productivityTransfer = std::make_unique<ProductivityInterchange>(&m_prompter, &m_progress);
    m_dataModule->setProductivityTransfer(m_productivityTransfer.get());
}

Workspace::~Workspace() = default;

void Workspace::create(const QStringList &arguments)
{
    m_configuration = readConfiguration(
        m_locations, arguments, *m_settings,
        [this](const QString &netFileSetting) { m_dataModule->SetupSession(netFileSetting); },
        [this](const QString &text) { m_statusBar.ShowError(text, true); },
        [this](bool on) { m_statusBar.setUseMessageBox(on || m_messageBoxesForced); });
    m_statusBar.setUseMessageBox(m_configuration.useMessageBox || m_messageBoxesForced);
    m_dataModule->setPath(m_configuration.connectionDir);
    m_dataModule->setDefaultDatabaseDirectory(m_configuration.defaultDatabaseDir);
    m_dataModule->commandLine() = {m_configuration.commandLineDb, m_configuration.commandLineDbDir};
    m_stateList.clear();
}

const QStringList &Workspace::unusableDatabaseChoices()
{
    static const QStringList choices{QStringLiteral("Connect to an existing database"),
                                     QStringLiteral("Create a new database"), QStringLiteral("Quit")};
    return choices;
}

bool Workspace::settleCommandLineDatabase(StartupView &view)
{
    CommandLineDatabase &named = m_dataModule->commandLine();
    while (named.flag) {
        const DatabaseCheck check = checkDatabase(named.directory);
        if (check.opens())
            return true;
        view.closeSplash();
        ChoiceRequest request;
        request.caption = check.message + QStringLiteral(".\r\nWhich database do you want to work with?");
        request.items = unusableDatabaseChoices();
        request.current = 0;
        const int choice = m_prompter.chooseItem(request);
        if (choice == 0) {
            FileDialogOptions options = connectDialogOptions();
            options.startDirectory = named.directory;
            const QString chosen = m_prompter.chooseOpenFile(options);
            if (!chosen.isEmpty())
                named.directory = withoutTrailingSeparator(QFileInfo(chosen).absolutePath());
        } else if (choice == 1) {
            const QString chosen = m_prompter.chooseSaveFile(createDialogOptions());
            if (!chosen.isEmpty()) {
                m_dataModule->CreateDatabase(chosen);
                named.directory = m_dataModule->path();
            }
        } else {
            return false;
        }
    }
    return true;
}

void Workspace::startupDisplay(StartupView &view)
{
    m_placeholderMade = false;
    view.hideActionsExceptDatabaseAndHelp();
    // A database named on the command line is the one the user means: when
    // it cannot be used, the user chooses; no other database opens silently
    // in its place.
    if (!settleCommandLineDatabase(view)) {
        view.quitProgram();
        throw Abort();
    }
    m_dataModule->EnsureDatabase([&view] { view.closeSplash(); });
    if (m_dataModule->connected()) {
        if (const DatabaseCheck check = checkDatabase(m_dataModule->path()); check.kind == DatabaseCheck::Kind::ReadOnly)
            m_prompter.inform(check.message + QStringLiteral(": you can look at its projects, but no change can be stored."),
                              Prompter::Icon::Warning);
    }
    if (!m_dataModule->connected()) {
        // The installation ran but left no usable database (for example a script
        // whose statements were all refused): report it like any opening failure.
        view.closeSplash();
        m_statusBar.StopWithError(QStringLiteral("Unable to open Database - ")
                                  + QDir::toNativeSeparators(m_dataModule->path()));
    }
    view.showAllActions();
    // The caption says it for as long as the window shows the database, the
    // notice above only once.
    view.setDatabaseCaption(QDir::toNativeSeparators(m_dataModule->path())
                            + (readOnly() ? QStringLiteral(" (read-only)") : QString()));
    view.acceptFileDrops();
    view.showReadOnly(readOnly());
    // Nothing of the previous database's selectors may decide what is saved.
    m_currentProjectIndex = -1;
    m_projectEntries.clear();
    m_projectSelected = -1;
    m_methodEntries.clear();
    m_methodSelected = -1;

    if (store().count() == 0)
        startOnEmptyDatabase();

    ChooseStartProject(view);
    LoadStateList(m_currentProjectIndex);
    ChooseStartMethod(view);
    if (!m_stateList.contains(ShowProductivityKey))
        m_stateList.setValue(ShowProductivityKey, QStringLiteral("Y"));
    windows().showProductProjectWindow();
    windows().showCalculation();
    Q_EMIT sessionStarted();
    view.restoreWindowGeometry();
    windows().applyWindowStates();
    // Shown again after another database was opened: another project is
    // current, so the windows that stay shown read that database's rows and
    // their filters follow its project.
    if (m_displayed)
        Q_EMIT currentProjectChanged(m_currentProjectIndex);
    m_displayed = true;
    if (m_placeholderMade)
        SetNewProjectMode(true);
    view.closeSplash();
    view.restorePanelSizes();
    if (m_newProjectMode)
        return;

    Q_EMIT startupDisplayed(m_currentProjectIndex, selectedMethod());
}

void Workspace::postPendingEdit()
{
    if (m_projectRecord && m_projectRecord->isOpen())
        m_projectRecord->checkBrowseMode();
}

bool Workspace::usesExperience(const QString &method)
{
    return !MethodsWithoutExperience.contains(method);
}

void Workspace::startOnEmptyDatabase()
{
    // The shipped experience, so that a new database estimates out of the box;
    // rows a user has loaded already are never replaced. Its outcome changes
    // nothing of the start.
    importProductivitySampleIfEmpty(m_dataModule->db(), m_locations.shippedFile(ProductivitySampleFile), &m_progress);
    m_prompter.inform(NewDatabaseMessage, Prompter::Icon::Warning);
    // A placeholder row from an earlier start is as good as a new one.
    store().insertPlaceholder();
    m_settings->write(LastProjectNameKey, PlaceholderName);
    m_placeholderMade = true;
}

Projects Workspace::store()
{
    return Projects(m_dataModule->db());
}

QList<ProjectEntry> Workspace::projects()
{
    return store().list();
}

void Workspace::readProjectEntries()
{
    m_projectEntries = selectorEntries(store().list());
    m_projectSelected = m_projectEntries.isEmpty() ? -1 : 0;
}

int Workspace::projectEntryNamed(const QString &name) const
{
    for (int i = 0; i < m_projectEntries.size(); ++i)
        if (m_projectEntries.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Workspace::projectEntryOf(int projectIndex) const
{
    for (int i = 0; i < m_projectEntries.size(); ++i)
        if (m_projectEntries.at(i).index == projectIndex)
            return i;
    return -1;
}

void Workspace::announceProjectList(int projectIndex)
{
    readProjectEntries();
    const int entry = projectEntryOf(projectIndex);
    if (entry >= 0)
        m_projectSelected = entry;
    Q_EMIT projectListChanged(m_projectEntries, m_projectSelected);
}

bool Workspace::selectorShowsPlaceholder() const
{
    return m_projectSelected >= 0 && m_projectSelected < m_projectEntries.size()
           && m_projectEntries.at(m_projectSelected).name == PlaceholderName;
}

QString Workspace::selectedMethod() const
{
    if (m_methodSelected < 0 || m_methodSelected >= m_methodEntries.size())
        return {};
    return m_methodEntries.at(m_methodSelected).code;
}

void Workspace::selectEntryOrLastUsed(StartupView &view, int selected)
{
    // Without an entry chosen, the project used last; without that, the first.
    if (selected < 0)
        selected = projectEntryNamed(m_settings->read(LastProjectNameKey, PlaceholderName));
    if (selected < 0 && !m_projectEntries.isEmpty())
        selected = 0;
    m_projectSelected = selected;
    m_currentProjectIndex = selected < 0 ? -1 : m_projectEntries.at(selected).index;
    Q_EMIT projectListChanged(m_projectEntries, selected);
}

void Workspace::ChooseStartProject(StartupView &view)
{
    readProjectEntries();
    int selected = -1;
    if (m_configuration.commandLineProject) {
        selected = projectEntryNamed(m_configuration.commandLineProjectName);
        m_configuration.commandLineProject = false;
    }
    selectEntryOrLastUsed(view, selected);
}

bool Workspace::selectStartProject(StartupView &view, const QString &name)
{
    readProjectEntries();
    int selected = -1;
    if (!name.isEmpty()) {
        selected = projectEntryNamed(name);
        if (selected < 0)
            return false;
    }
    selectEntryOrLastUsed(view, selected);
    LoadStateList(m_currentProjectIndex);
    ChooseStartMethod(view);
    Q_EMIT sessionStarted();
    return true;
}

void Workspace::selectMethodOfStateList()
{
    m_methodSelected = m_methodEntries.isEmpty() ? -1 : 0;
    const QString stored = m_stateList.value(CurrentCalcMethodKey);
    if (!stored.isEmpty()) {
        // The stored code must match exactly; an unknown code keeps the first method.
        for (int i = 0; i < m_methodEntries.size(); ++i) {
            if (m_methodEntries.at(i).code == stored) {
                m_methodSelected = i;
                break;
            }
        }
    }
    m_stateList.setValue(CurrentCalcMethodKey, selectedMethod());
}

void Workspace::ChooseStartMethod(StartupView &view)
{
    m_methodEntries = selectorEntries(store().methods());
    selectMethodOfStateList();
    view.fillMethodSelector(m_methodEntries, m_methodSelected);
}

void Workspace::selectStoredMethod(StartupView &view)
{
    selectMethodOfStateList();
    view.selectMethod(m_methodSelected);
}

void Workspace::refreshWindowsForProject()
{
    windows().applyWindowStates();
    Q_EMIT currentProjectChanged(m_currentProjectIndex);
}

void Workspace::ChangeProject(StartupView &view, int entry)
{
    if (entry < 0 || entry >= m_projectEntries.size())
        return;
    // The record's pending edit is the old project's: posted while that
    // project is still current, before anything of the change happens.
    postPendingEdit();
    // Saved while the selector still stands on the old project, so that a
    // placeholder being left stores nothing.
    SaveStateList(m_currentProjectIndex);
    m_projectSelected = entry;
    m_currentProjectIndex = m_projectEntries.at(entry).index;
    LoadStateList(m_currentProjectIndex);
    selectStoredMethod(view);
    refreshWindowsForProject();
}

void Workspace::makeImportedProjectCurrent(StartupView &view, int imported)
{
    Projects projects = store();
    const int previous = m_currentProjectIndex;
    const bool previousGone = previous >= 0 && previous != imported
                              && (selectorShowsPlaceholder() || projects.record(previous).isEmpty());
    m_stateList.sort();
    projects.storeList(Projects::stateListKey(imported), m_stateList.text());
    projects.storeList(Projects::importListKey(imported), m_importList.join(QStringLiteral("\r\n")));
    SetNewProjectMode(false);
    // Gone before the selector is filled, so that it does not offer it.
    projects.deletePlaceholder();
    announceProjectList(imported);
    ChangeProject(view, projectEntryOf(imported));
    if (previousGone) {
        // The change of project saved the lists under the old index; no
        // project will have it again, and nothing may stay stored for it.
        m_dataModule->db().exec(QStringLiteral("delete from Tech_Storage where Bunch_Id = :state or Bunch_Id = :imports"),
                                {{QStringLiteral("state"), Projects::stateListKey(previous)},
                                 {QStringLiteral("imports"), Projects::importListKey(previous)}});
    }
}

void Workspace::createProject(StartupView &view)
{
    SaveStateList(m_currentProjectIndex);
    m_previousProjectIndex = m_currentProjectIndex;
    // Refused only when a placeholder exists already, which then serves.
    store().insertPlaceholder();
    readProjectEntries();
    m_projectSelected = projectEntryNamed(PlaceholderName);
    m_currentProjectIndex = m_projectSelected < 0 ? -1 : m_projectEntries.at(m_projectSelected).index;
    Q_EMIT projectListChanged(m_projectEntries, m_projectSelected);
    m_stateList.clear();
    m_stateList.setValue(ShowProductivityKey, QStringLiteral("Y"));
    m_importList.clear();
    Q_EMIT importListReplaced();
    refreshWindowsForProject();
    SetNewProjectMode(true);
}

void Workspace::restorePreviousProject()
{
    m_currentProjectIndex = m_previousProjectIndex;
}

void Workspace::previousProjectRestored(StartupView &view)
{
    SetNewProjectMode(false);
    readProjectEntries();
    m_projectSelected = projectEntryOf(m_currentProjectIndex);
    if (m_projectSelected < 0 && !m_projectEntries.isEmpty())
        m_projectSelected = 0;
    m_currentProjectIndex = m_projectSelected < 0 ? -1 : m_projectEntries.at(m_projectSelected).index;
    Q_EMIT projectListChanged(m_projectEntries, m_projectSelected);
    LoadStateList(m_currentProjectIndex);
    selectStoredMethod(view);
    refreshWindowsForProject();
}

void Workspace::importUndone(StartupView &view, int previousProjectIndex)
{
    // The imported project no longer exists: nothing is saved for it.
    m_currentProjectIndex = previousProjectIndex;
    // The record follows with the other windows.
    previousProjectRestored(view);
}

void Workspace::saveProjectAsChecked(StartupView &view, const QString &name)
{
    if (name.isEmpty())
        m_statusBar.StopWithError(QStringLiteral("Project name must not be empty!"));
    // A copy under the placeholder's name would be deleted as an unfinished
    // project at the next change of project, leaving its rows behind.
    if (withoutTrailingBlanks(name) == PlaceholderName)
        m_statusBar.StopWithError(QStringLiteral("Project name has to be changed to a real one!"));
    // Names the project selector would show as one count as taken: the
    // selector could not show the copy beside the project it resembles.
    if (const QString refusal = store().nameRefusal(name); !refusal.isEmpty())
        m_statusBar.StopWithError(refusal);
    SaveProjectAs(view, name);
}

void Workspace::SaveProjectAs(StartupView &view, const QString &newName)
{
    m_statusBar.ClearMessages();
    // The saving of the source's state and the copy are one unit: a failure
    // or a sudden end leaves no project under the new name that would block
    // the retry.
    Database::Transaction transaction(m_dataModule->db());
    SaveStateList(m_currentProjectIndex);
    // The copy takes the record as the user last typed it.
    postPendingEdit();
    Projects projects = store();
    int newIndex = -1;
    try {
        newIndex = projects.insertProject(newName);
    } catch (const DbError &error) {
        if (!error.isKeyViolation())
            throw;
        m_statusBar.StopWithError(QStringLiteral("There is already a project with the same name"));
    }
    m_statusBar.ClearMessages();
    const int source = m_currentProjectIndex;
    projects.copyRecord(source, newIndex);
    // The copy starts with the state list and import list of its source.
    SaveStateList(newIndex);
    projects.copyProjectRows(source, newIndex);
    transaction.commit();

    readProjectEntries();
    m_projectSelected = projectEntryOf(newIndex);
    Q_EMIT projectListChanged(m_projectEntries, m_projectSelected);
    m_currentProjectIndex = newIndex;
    m_stateList.clear();
    LoadStateList(m_currentProjectIndex);
    refreshWindowsForProject();
    view.setProjectPanelEnabled(false);
}

void Workspace::removeProject(StartupView &view)
{
    if (!m_prompter.askYesNo(RemoveQuestion, Prompter::Icon::Warning))
        return;
    store().removeProject(m_currentProjectIndex);
    m_stateList.clear();
    m_importList.clear();
    Q_EMIT importListReplaced();
    SaveStateList(m_currentProjectIndex);
    announceProjectList(-1);
    windows().hideAllTables();
    // What follows runs as the actions would, through the action hook.
    if (!m_projectEntries.isEmpty()) {
        ChangeProject(view, m_projectSelected);
        if (beforeAction(QStringLiteral("Creation")))
            changeToProject(view);
    } else if (beforeAction(QStringLiteral("Creation"))) {
        createProject(view);
    }
}

void Workspace::changeToProject(StartupView &view)
{
    view.setProjectPanelEnabled(true);
}

void Workspace::leaveProjectPanel(StartupView &view)
{
    view.setProjectPanelEnabled(false);
    Q_EMIT projectPanelLeft(m_currentProjectIndex);
}

void Workspace::chooseMethod(int entry)
{
    if (entry < 0 || entry >= m_methodEntries.size())
        return;
    m_methodSelected = entry;
    const QString method = selectedMethod();
    windows().showInfluenceWindowsFor(method);
    m_stateList.setValue(CurrentCalcMethodKey, method);
    Q_EMIT methodChanged(method);
}

void Workspace::applyJob(const QString &databaseDir, const QString &projectName, bool xmlDebugLog)
{
    m_configuration.commandLineDb = true;
    m_configuration.commandLineDbDir = databaseDir;
    m_configuration.commandLineProject = true;
    m_configuration.commandLineProjectName = projectName;
    m_configuration.xmlDebugLog = xmlDebugLog;
    m_dataModule->commandLine() = {true, databaseDir};
}

void Workspace::leaveDatabase()
{
    SetNewProjectMode(false);
    SaveStateList(m_currentProjectIndex);
}

void Workspace::LoadStateList(int project)
{
    readStoredLists(project);
    Q_EMIT importListReplaced();
}

void Workspace::readStoredLists(int project)
{
    m_stateList.clear();
    m_importList.clear();
    // No project has the index -1; nothing is stored for it.
    if (project < 0 || !m_dataModule->connected())
        return;
    try {
        Projects projects = store();
        if (const std::optional<QString> text = projects.storedList(Projects::stateListKey(project)))
            m_stateList.setText(*text);
        if (const std::optional<QString> text = projects.storedList(Projects::importListKey(project))) {
            static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
            m_importList = text->split(lineBreak, Qt::SkipEmptyParts);
        }
    } catch (const DbError &) {
        // A list that cannot be read starts empty, or with what was read.
    }
}

void Workspace::SaveStateList(int project)
{
    // A database that can only be read keeps the window layout it had: this
    // session's layout is not stored, rather than every change of project
    // failing on the write.
    if (!m_dataModule->connected() || readOnly())
        return;
    Projects projects = store();
    // An unfinished new project does not outlive the next saving.
    projects.deletePlaceholder();
    if (selectorShowsPlaceholder() || project < 0)
        return;
    m_stateList.sort();
    projects.storeList(Projects::stateListKey(project), m_stateList.text());
    projects.storeList(Projects::importListKey(project), m_importList.join(QStringLiteral("\r\n")));
}

bool Workspace::beforeAction(const QString &category)
{
    m_statusBar.ClearMessages();
    if (m_newProjectMode && category == QLatin1String("Window")) {
        m_statusBar.ShowError(QStringLiteral("Please enter project data before working with other tables!"), true);
        return false;
    }
    return true;
}

const QStringList &Workspace::projectActions()
{
    static const QStringList names{
        QStringLiteral("ActCalculate"),         QStringLiteral("ActChangeToProject"),  QStringLiteral("ActCreateProject"),
        QStringLiteral("ActExportDB"),          QStringLiteral("ActSaveAsJobDefinition"), QStringLiteral("ActCreateShortcut"),
        QStringLiteral("ActRemoveProject"),     QStringLiteral("ActSaveProjectAs"),    QStringLiteral("ActSelectEstimationlMethod"),
    };
    return names;
}

const QStringList &Workspace::writingActions()
{
    static const QStringList names{
        QStringLiteral("ActCalculate"),        QStringLiteral("ActCompareMethods"),   QStringLiteral("ActCreateProject"),
        QStringLiteral("ActSaveProjectAs"),    QStringLiteral("ActRemoveProject"),    QStringLiteral("ActDeleteProjectContent"),
        QStringLiteral("ActImportLoadXML"),    QStringLiteral("ActImportLoadAllXML"), QStringLiteral("ActImportProductivityCsv"),
        QStringLiteral("ActLoadExported"),     QStringLiteral("ActLoadProductivity"),
        QStringLiteral("ActPreViewResultTable"), QStringLiteral("ActPrintResultTable"), QStringLiteral("ActPrintToFile"),
    };
    return names;
}

void Workspace::SetNewProjectMode(bool on)
{
    m_newProjectMode = on;
    Q_EMIT newProjectModeChanged(on);
}

FileDialogOptions Workspace::connectDialogOptions() const
{
    FileDialogOptions options;
    options.title = QStringLiteral("Search for a Quorimet Database");
    options.startDirectory = m_dataModule->path();
    options.fileName = Database::FileName;
    options.filter = QStringLiteral("Quorimet Databases|ProductProjects.DB");
    options.mustExist = true;
    return options;
}

void Workspace::connectTo(const QString &chosenFile)
{
    SetNewProjectMode(false);
    m_dataModule->closeConnection();
    const QString directory = withoutTrailingSeparator(QFileInfo(chosenFile).absolutePath());
    m_dataModule->setPath(directory);
    m_settings->write(QStringLiteral("DBPath"), directory);
}

void Workspace::connectToServer(const QString &url)
{
    SetNewProjectMode(false);
    m_dataModule->closeConnection();
    m_dataModule->setPath(url);
    m_settings->write(QStringLiteral("DBPath"), url);
}

FileDialogOptions Workspace::createDialogOptions() const
{
    FileDialogOptions options;
    options.title = QStringLiteral("Define location for a new Quorimet Database!");
    options.fileName = Database::FileName;
    options.filter = QStringLiteral("Quorimet Database|ProductProjects.DB");
    options.defaultExtension = QStringLiteral("DB");
    options.confirmOverwrite = true;
    const QString dbPath = m_settings->read(QStringLiteral("DBPath"));
    QString start = dbPath.isEmpty()
                        ? expandedPath(QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\QuorimetDB_01\\"))
                        : QFileInfo(withoutTrailingSeparator(dbPath)).absolutePath();
    if (!QFileInfo(start).isDir() && !QDir().mkpath(start))
        start = DocumentsFolder();
    options.startDirectory = start;
    return options;
}

void Workspace::createDatabaseAt(const QString &chosenFile)
{
    SetNewProjectMode(false);
    m_dataModule->CreateDatabase(chosenFile);
    m_stateList.clear();
    m_stateList.setValue(ShowProductivityKey, QStringLiteral("Y"));
    m_importList.clear();
}

QString Workspace::aboutText()
{
    QString version;
    if (m_dataModule->connected()) {
        try {
            version = m_dataModule->GetDBVersion();
        } catch (const DbError &) {
        }
    }
    return QStringLiteral("Database version: ") + version + QStringLiteral("\r\nDatabase directory: ")
           + QDir::toNativeSeparators(m_dataModule->path());
}

void Workspace::storeLastProjectName(const QString &name)
{
    m_settings->write(LastProjectNameKey, name);
}

} // namespace quorimet
