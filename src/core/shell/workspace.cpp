/*
 * Runs the session behind the main window: it reads the start-up configuration, opens or installs
 * the database, picks the current project and builds the answers to the connect and create
 * dialogs. The constructor builds the data module, create must then fill m_configuration, and
 * startupDisplay relies on both. Visible steps go out through the StartupView, while new-project
 * mode is announced by a signal. connectTo and createDatabaseAt leave that mode and change the
 * database but do not redo the display, so the caller runs startupDisplay again afterwards.
 */
#include "workspace.h"

#include "database/db_error.h"
#include "shell/environment.h"
#include "shell/progress.h"
#include "shell/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace quorimet {

namespace {

const QString LastProjectNameKey = QStringLiteral("LastProjectName");

// Removes every "/" at the end but keeps a single character, so "/data/db//" becomes "/data/db"
// while the root "/" stays as it is.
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
    // Built in the body, when the members it is given are in place. The settings must come from
    // m_settings, since the argument of the constructor was moved from and is null by now.
    m_dataModule = std::make_unique<TDM_BDE>(m_statusBar, m_prompter, *m_settings, m_locations, m_progress);
}

Workspace::~Workspace() = default;

void Workspace::create(const QStringList &arguments)
{
    // The two callbacks run while the configuration is still being read, so they must not rely on
    // m_configuration, which is assigned after readConfiguration returns.
    m_configuration = readConfiguration(
        m_locations, arguments, *m_settings,
        [this](const QString &netFileSetting) { m_dataModule->SetupSession(netFileSetting); },
        [this](const QString &text) { m_statusBar.ShowError(text, true); });
    m_statusBar.setUseMessageBox(m_configuration.useMessageBox);
    m_dataModule->setPath(m_configuration.connectionDir);
    m_dataModule->setDefaultDatabaseDirectory(m_configuration.defaultDatabaseDir);
    m_dataModule->commandLine() = {m_configuration.commandLineDb, m_configuration.commandLineDbDir};
    m_stateList.clear();
}

void Workspace::startupDisplay(StartupView &view)
{
    // The display can run again after a change of database, so the flag of an earlier run must not
    // put a database with real projects into new-project mode.
    m_placeholderMade = false;
    view.hideActionsExceptDatabaseAndHelp();
    m_dataModule->EnsureDatabase([&view] { view.closeSplash(); });
    if (!m_dataModule->connected()) {
        // The installation ran but left no usable database (for example a script
        // whose statements were all refused): report it like any opening failure.
        view.closeSplash();
        m_statusBar.StopWithError(QStringLiteral("Unable to open Database - ")
                                  + QDir::toNativeSeparators(m_dataModule->path()));
    }
    view.showAllActions();
    view.setDatabaseCaption(QDir::toNativeSeparators(m_dataModule->path()));
    view.acceptFileDrops();
    m_currentProjectIndex = -1;

    // Checked before the selector is filled, so that on an empty database the placeholder row is
    // already there for chooseStartProject to find.
    const int count = m_dataModule->db().scalar(QStringLiteral("Select Count(*) as c from ProductProjects ")).toInt();
    if (count == 0)
        startOnEmptyDatabase();

    chooseStartProject(view);
    view.restoreWindowGeometry();
    // Switches the mode on but not off; connectTo and createDatabaseAt have switched it off before
    // the display is run again.
    if (m_placeholderMade)
        SetNewProjectMode(true);
    view.closeSplash();
    view.restorePanelSizes();
}

void Workspace::startOnEmptyDatabase()
{
    m_prompter.inform(NewDatabaseMessage, Prompter::Icon::Warning);
    try {
        m_dataModule->db().exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:name)"),
                                {{QStringLiteral("name"), PlaceholderName}});
    } catch (const DbError &) {
        // A placeholder row from an earlier start is as good as a new one.
    }
    // Written even when the insert was refused, because chooseStartProject looks for this name
    // when no command-line project matches.
    m_settings->write(LastProjectNameKey, PlaceholderName);
    m_placeholderMade = true;
}

QList<ProjectEntry> Workspace::projects()
{
    QList<ProjectEntry> result;
    const Rows rows = m_dataModule->db().query(QStringLiteral("Select Project_Name,Project_Index from ProductProjects order by 1"));
    for (const QVariantList &row : rows.rows)
        result.append({row.at(0).toString(), row.at(1).toInt()});
    return result;
}

// Tries the command-line project, then the last project name, then the first entry. With "Alpha"
// and "Beta" stored, an unknown command-line name and "beta" as the last name, position 1 is
// selected. On an empty list both the position and the current index are -1.
int Workspace::chooseStartProject(StartupView &view)
{
    const QList<ProjectEntry> list = projects();
    auto find = [&list](const QString &name) -> int {
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    int selected = -1;
    if (m_configuration.commandLineProject) {
        selected = find(m_configuration.commandLineProjectName);
        // Cleared whether or not the name was found, so a later display goes by the last project
        // name.
        m_configuration.commandLineProject = false;
    }
    if (selected < 0)
        selected = find(m_settings->read(LastProjectNameKey, PlaceholderName));
    if (selected < 0 && !list.isEmpty())
        selected = 0;
    m_currentProjectIndex = selected < 0 ? -1 : list.at(selected).index;
    view.fillProjectSelector(list, selected);
    return selected;
}

bool Workspace::beforeAction(const QString &category)
{
    // Cleared first, so a refusal below is not wiped out by its own action.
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
    // The old connection is closed before the path changes, and the new path is stored so that the
    // next start can use it.
    m_dataModule->closeConnection();
    const QString directory = withoutTrailingSeparator(QFileInfo(chosenFile).absolutePath());
    m_dataModule->setPath(directory);
    m_settings->write(QStringLiteral("DBPath"), directory);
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
    // Starts in the parent of the present database directory: "/data/db1/" gives "/data". The
    // trailing separator has to go first, as absolutePath would otherwise return "/data/db1"
    // itself.
    QString start = dbPath.isEmpty()
                        ? expandedPath(QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\QuorimetDB_01\\"))
                        : QFileInfo(withoutTrailingSeparator(dbPath)).absolutePath();
    // A missing start directory is created; the documents folder is taken when that fails.
    if (!QFileInfo(start).isDir() && !QDir().mkpath(start))
        start = DocumentsFolder();
    options.startDirectory = start;
    return options;
}

void Workspace::createDatabaseAt(const QString &chosenFile)
{
    SetNewProjectMode(false);
    m_dataModule->CreateDatabase(chosenFile);
    // Reset after the creation, so an exception from CreateDatabase leaves the state list as it
    // was.
    m_stateList.clear();
    m_stateList.setValue(QStringLiteral("ActShowProductivity.Checked"), QStringLiteral("Y"));
}

// A version that cannot be read is left blank, so the box still shows the directory when the
// database is closed or its query fails.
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
