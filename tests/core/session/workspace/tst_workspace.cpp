/*
 * Runs a session from its settings files to an open project and checks what reaches the user, the
 * disk and the database. Before a test, a fresh directory tree is built with its own program
 * directory, creation script, temporary folder and runtime folder, and the environment is pointed
 * into it. A test then prepares databases and user settings, builds a workspace on them, connects
 * a recording view and runs the start-up display inside runAction, whose result tells whether the
 * action ran through. The order matters: settings and environment must be in place before the
 * workspace is created, and the view must follow it before the start-up display announces the
 * project list. Questions are answered from a queue filled beforehand, and messages are read back
 * from the same prompter.
 */
#include "database/data_module.h"
#include "database/database.h"
#include "base/abort.h"
#include "base/environment.h"
#include "base/errors.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/user_settings.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/dataset.h"
#include "tables/table_logic.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Records what the start-up display asked of the window.
class FakeView : public StartupView
{
public:
    // Each recorded step adds one short word to calls, so a test can compare the exact sequence; a
    // start that fails on a missing database leaves just "hide", "splash".
    void hideActionsExceptDatabaseAndHelp() override { calls << u"hide"_s; }
    void showAllActions() override { calls << u"show"_s; }
    void setDatabaseCaption(const QString &dir) override { caption = dir; calls << u"caption"_s; }
    void acceptFileDrops() override { calls << u"drops"_s; }
    // Stands for the project selector: shows the workspace's project list.
    void follow(Workspace &ws)
    {
        // The workspace is the context object, so the connection ends with it. The lambda holds a
        // bare pointer to the view, which therefore has to exist whenever the list is announced.
        QObject::connect(&ws, &Workspace::projectListChanged, &ws,
                         [this](const QList<ProjectEntry> &list, int sel) { fillProjectSelector(list, sel); });
    }
    // Keeps the list and the selected position from the same announcement, because selectedName()
    // uses one to index the other.
    void fillProjectSelector(const QList<ProjectEntry> &list, int sel)
    {
        projects = list;
        selected = sel;
        calls << u"projects"_s;
    }
    void restoreWindowGeometry() override { calls << u"geometry"_s; }
    void closeSplash() override { calls << u"splash"_s; }
    void restorePanelSizes() override { calls << u"panels"_s; }
    // Remembers the last state without adding to calls, so the mode does not show up in the
    // compared sequences.
    void showNewProjectMode(bool on) override { newProjectMode = on; }

    QStringList calls;
    QString caption;
    QList<ProjectEntry> projects;
    // Starts below zero, so that selectedName() gives an empty string until a list with a
    // selection has arrived.
    int selected = -2;
    bool newProjectMode = false;
    // A position in the list, not a project index from the database. A negative one means no
    // selection; any other must lie inside the list, as at() does not accept a position beyond the
    // end.
    QString selectedName() const { return selected >= 0 ? projects.at(selected).name : QString(); }
};

} // namespace

// Qt Test calls the private slots in turn, with init() before each test and once more for each
// data row; a slot ending in _data supplies the rows for the test of the same name. The helpers
// above the slots are no slots and are not run as tests.
class TestWorkspace : public QObject
{
    Q_OBJECT

private:
    // Each test's directory lies in one base directory made before TMPDIR is
    // pointed into a test's own directory, so that test directories never nest.
    std::unique_ptr<QTemporaryDir> m_base;
    // Replaced by init() for each test; the paths below are built from it. Declared after m_base,
    // it is destroyed first, so the inner directory goes before the one that holds it.
    std::unique_ptr<QTemporaryDir> m_root;
    // Shared by the workspaces of a test, including those that makeDatabase() creates. Messages
    // from the preparation therefore stay in it until clear(), which matters to tests that look at
    // the first text or expect none.
    ScriptedPrompter m_prompter;
    NullProgress m_progress;

    // cleanPath drops a trailing slash, so root("default/") and root("default") are equal, and an
    // empty argument gives the test directory itself. Where a slash is wanted at the end, the
    // caller has to add it.
    QString root(const QString &rel = {}) const { return QDir::cleanPath(m_root->path() + u'/' + rel); }
    // Ends in a slash because file names are appended to it directly.
    QString programDir() const { return root(QStringLiteral("app/bin")) + u'/'; }
    QString userIni() const { return root(QStringLiteral("user.ini")); }

    // Returns the workspace even when its creation failed, with a warning in the test log, so a
    // test can still read the status bar. Tests that expect the creation to fail build the
    // workspace themselves and check the result of runAction.
    std::unique_ptr<Workspace> makeWorkspace(const QStringList &args = {})
    {
        auto ws = std::make_unique<Workspace>(Locations(programDir()), std::make_unique<UserSettings>(userIni()), m_prompter,
                                              m_progress);
        const bool ok = runAction(m_prompter, [&] { ws->create(args); });
        if (!ok)
            qWarning() << "create failed:" << m_prompter.texts();
        return ws;
    }

    // Replaces the whole file, so a setting that init() wrote is gone unless the test passes it
    // again. The file is closed when the function returns, and the text is on disk before a
    // workspace reads it.
    void writeSettingsFile(const QStringList &lines)
    {
        QFile f(programDir() + QStringLiteral("Quorimet.INI"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(u'\n').toUtf8());
    }

    // Reads through a settings object of its own, so it sees what is in the file and not what a
    // workspace holds in memory. A missing key gives "<absent>", which keeps it apart from a key
    // stored with an empty value.
    QString readUser(const QString &key)
    {
        UserSettings s(userIni());
        return s.contains(key) ? s.read(key) : QStringLiteral("<absent>");
    }

    // The sync puts the value into the file before the test goes on, since the workspace reads it
    // through another settings object on the same path.
    void writeUser(const QString &key, const QString &value)
    {
        UserSettings s(userIni());
        s.write(key, value);
        s.sync();
    }

    // Creates a database with the shipped script and one project in dir.
    void makeDatabase(const QString &dir, const QString &project)
    {
        // A workspace of its own runs the creation script found in the program directory, so the
        // script must still be whole at this point. The project row is then inserted through a
        // separate connection, past the workspace's own rules.
        auto ws = makeWorkspace();
        QVERIFY(runAction(m_prompter, [&] { ws->dataModule().CreateDatabase(dir + QStringLiteral("/ProductProjects.DB")); }));
        Database db;
        db.open(dir);
        db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{u"n"_s, project}});
    }

    // The default database with one project, Tickets, whose record passes
    // every field rule, chosen as the database used last.
    void useCompleteTicketsDatabase()
    {
        // The same directory that init() names as DefaultDatabase.
        const QString dir = root(QStringLiteral("default"));
        makeDatabase(dir, QStringLiteral("Tickets"));
        {
            // The inner scope ends this connection object before the test's workspace opens the
            // same directory.
            Database db;
            db.open(dir);
            // No where clause is needed: the database holds the one project inserted just before.
            // With these values a later edit can be posted without a field rule refusing the
            // record.
            db.exec(QStringLiteral("update ProductProjects set Product_Name_Long = 'Ticket system', "
                                   "Product_Name_Short = 'TICKETS', Product_Type = 'PC', Project_Type = 'DEVL', "
                                   "Project_Technology = 'PROC', Maximum_Effort = 100, Minimum_Effort = 0, Maximum_Time = 0, "
                                   "Minimum_Time = 0, Monthly_Personnel_Cost = 8000, "
                                   "Requirement_Change_Rate = 0.1, Overhead_Rate = 0.2"));
        }
        writeUser(QStringLiteral("DBPath"), dir);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, before the first init() changes TMPDIR, so the base lies in the temporary
        // directory that the test program was started with.
        m_base = std::make_unique<QTemporaryDir>();
        QVERIFY(m_base->isValid());
    }

    void init()
    {
        // Removes the previous test's directory before the next one is made; assigning the new one
        // directly would create it while the old one still existed.
        m_root.reset();
        // The Xs are replaced by random characters, so the path differs from test to test and
        // nothing can depend on a fixed location.
        m_root = std::make_unique<QTemporaryDir>(m_base->filePath(QStringLiteral("test-XXXXXX")));
        QVERIFY(m_root->isValid());
        QDir().mkpath(programDir());
        QDir().mkpath(root(QStringLiteral("tmp")));
        // Temporary files made through Qt now land in the test's own tree, where a test can check
        // that none were left.
        qputenv("TMPDIR", root(QStringLiteral("tmp")).toLocal8Bit());
        QDir().mkpath(root(QStringLiteral("run")));
        // The runtime folder must be the owner's alone. With wider rights the private folder would
        // go to the cache folder, as runtimeFolderOfOthersIsRefused() shows, and paths under "run"
        // would not match.
        QFile::setPermissions(root(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", root(QStringLiteral("run")).toLocal8Bit());
        // A copy, so tests can delete or shorten the script without touching the one in the build
        // directory.
        QVERIFY(QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), programDir() + QStringLiteral("Quorimet.scr")));
        // Default settings for a test that does not write its own. DefaultDatabase gets its slash
        // back here because root() strips it.
        writeSettingsFile({QStringLiteral("PDOXUSRLocation=") + root(QStringLiteral("net")),
                           QStringLiteral("LogDir=") + root(QStringLiteral("logs")),
                           QStringLiteral("DefaultDatabase=") + root(QStringLiteral("default")) + u'/',
                           QStringLiteral("UseMessageBox=Y")});
        // The prompter outlives a single test, so messages of the previous one have to go before
        // the next starts.
        m_prompter.clear();
    }

    // A bad yes/no value read after UseMessageBox takes the way that setting chose.
    void settingsErrorsFollowUseMessageBox_data()
    {
        QTest::addColumn<QString>("useMessageBox");
        QTest::addColumn<bool>("boxShown");
        QTest::newRow("message boxes") << "Y" << true;
        QTest::newRow("status bar only") << "N" << false;
    }

    void settingsErrorsFollowUseMessageBox()
    {
        QFETCH(QString, useMessageBox);
        QFETCH(bool, boxShown);
        // The order of the lines matters: UseMessageBox stands before the bad value, so its choice
        // is already known when "maybe" is read.
        writeSettingsFile({QStringLiteral("PDOXUSRLocation=") + root(QStringLiteral("net")),
                           QStringLiteral("LogDir=") + root(QStringLiteral("logs")),
                           QStringLiteral("UseMessageBox=") + useMessageBox,
                           QStringLiteral("PreferClipBoardToCSV=maybe")});
        auto ws = makeWorkspace();
        // The status bar names the bad value in both rows; the rows differ in the message box
        // alone. For "N" the prompter must have stayed empty, for "Y" it must hold a text.
        QVERIFY(ws->statusBar().shownText().contains(QStringLiteral("maybe")));
        QCOMPARE(!m_prompter.texts().isEmpty(), boxShown);
    }

    // No user settings are written beforehand, which makes this a first start: the database goes
    // to DefaultDatabase and the settings are filled in by the start itself.
    void firstStartInstallsAndStartsThePlaceholder()
    {
        auto ws = makeWorkspace();
        FakeView view;
        view.follow(*ws);
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        const QString dir = root(QStringLiteral("default"));
        QVERIFY(Database::holdsDatabase(dir));
        QVERIFY(ws->dataModule().connected());
        QCOMPARE(QDir::cleanPath(readUser(QStringLiteral("DBPath"))), dir);
        // The key must exist with an empty value; if it were missing, readUser() would return
        // "<absent>" and the comparison would fail.
        QCOMPARE(readUser(QStringLiteral("InstallDatabase")), QString());
        QVERIFY(!readUser(QStringLiteral("InstallationDate")).isEmpty());
        QCOMPARE(readUser(QStringLiteral("LastProjectName")), Workspace::PlaceholderName);
        // Compares the whole list, so a second message during the installation would fail the test
        // as well.
        QCOMPARE(m_prompter.texts(), QStringList{Workspace::NewDatabaseMessage});
        QCOMPARE(view.selectedName(), Workspace::PlaceholderName);
        // currentProjectIndex() is the project's index in the database, so it is compared with the
        // entry's index and not with its position in the list.
        QCOMPARE(ws->currentProjectIndex(), view.projects.first().index);
        QVERIFY(ws->newProjectMode());
        // The actions are hidden before anything else happens. The two checks after it ask whether
        // the steps took place, not in which order.
        QCOMPARE(view.calls.first(), QStringLiteral("hide"));
        QVERIFY(view.calls.contains(QStringLiteral("show")));
        QVERIFY(view.calls.contains(QStringLiteral("splash")));
        QCOMPARE(QDir::cleanPath(view.caption), dir);

        // In new-project mode the table windows are refused.
        QVERIFY(!ws->beforeAction(QStringLiteral("Window")));
        QCOMPARE(ws->statusBar().shownText(), QStringLiteral("Please enter project data before working with other tables!"));
        // An accepted action also clears the refusal from the status bar, so the old message does
        // not stay beside a window that opened.
        QVERIFY(ws->beforeAction(QStringLiteral("DataBase")));
        QCOMPARE(ws->statusBar().shownText(), QString());

        // The second start opens the installed database and keeps the placeholder.
        m_prompter.clear();
        // The first workspace still exists here, so two sessions share the program directory and
        // the user settings file. The prompter is cleared first, since the installation message of
        // the first start would otherwise count against the second.
        auto again = makeWorkspace();
        FakeView second;
        second.follow(*again);
        QVERIFY(runAction(m_prompter, [&] { again->startupDisplay(second); }));
        QVERIFY(m_prompter.texts().isEmpty());
        QCOMPARE(second.projects.size(), 1);
        // The placeholder is still the one project, yet new-project mode stays off: the mode does
        // not follow from the project's name alone.
        QVERIFY(!again->newProjectMode());
    }

    // Without its dictionary no measurement file can be read: every import
    // fails with the dictionary's reason and nothing reaches the project.
    void measurementImportFailsWithoutTheDictionary()
    {
        const QString dir = root(QStringLiteral("default"));
        makeDatabase(dir, QStringLiteral("Tickets"));
        writeUser(QStringLiteral("DBPath"), dir);
        // With this key set the start counts as a later one, so the existing database is opened
        // and no installation is tried.
        writeUser(QStringLiteral("InstallationDate"), QStringLiteral("before"));
        auto ws = makeWorkspace();
        FakeView view;
        view.follow(*ws);
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        TableWindows windows(*ws, view);
        // Guards the test itself: init() copies the script but no dictionary, and with one present
        // the import would fail for another reason or not at all.
        QVERIFY(!QFile::exists(programDir() + QStringLiteral("QuorimetDict.xml")));

        const Result result
            = windows.importMeasurementFile(QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples/tickets_design.xml"));
        QVERIFY(!result.ok);
        // The message has to name the dictionary, which proves that the import stopped there and
        // not on the sample file.
        QVERIFY2(result.message.contains(QStringLiteral("QuorimetDict.xml")), qPrintable(result.message));
        QCOMPARE(ws->dataModule().db().scalar(QStringLiteral("select count(*) from Objects")).toInt(), 0);
    }

    void laterStartWithoutItsDatabaseOffersOnlyDatabaseActions()
    {
        // An installation date together with a DBPath that leads nowhere: the start may not treat
        // this as a first one and install a new database.
        writeUser(QStringLiteral("InstallationDate"), QStringLiteral("yesterday"));
        writeUser(QStringLiteral("DBPath"), root(QStringLiteral("deleted")));
        auto ws = makeWorkspace();
        FakeView view;
        view.follow(*ws);
        QVERIFY(!runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        // The complete sequence: neither "show" nor "caption" nor "projects" may appear, while the
        // splash screen is closed even though the start fails.
        QCOMPARE(view.calls, (QStringList{u"hide"_s, u"splash"_s}));
        QCOMPARE(ws->statusBar().shownText(), QStringLiteral("Unable to open Database - ") + root(QStringLiteral("deleted")));
        // The default directory must not have been created as a replacement for the lost database.
        QVERIFY(!QFileInfo::exists(root(QStringLiteral("default"))));
    }

    void firstStartKeepsAnExistingDatabaseWhenTheAnswerIsNo()
    {
        makeDatabase(root(QStringLiteral("default")), QStringLiteral("Kept"));
        writeUser(QStringLiteral("DBPath"), root(QStringLiteral("elsewhere")));
        // makeDatabase() may have left messages; after clear() the first text is the question
        // asked by the start under test.
        m_prompter.clear();
        // The queued "no" declines to replace the database found in the default place, so its
        // project "Kept" must still be there afterwards.
        m_prompter.queueAnswer(false);
        auto ws = makeWorkspace();
        FakeView view;
        view.follow(*ws);
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        QVERIFY(m_prompter.texts().first().startsWith(QStringLiteral("There is already a Quorimet database at location \r\n")));
        QCOMPARE(view.projects.size(), 1);
        QCOMPARE(view.selectedName(), QStringLiteral("Kept"));
        // DBPath held "elsewhere" before; the start moves it to the database that was actually
        // opened.
        QCOMPARE(QDir::cleanPath(readUser(QStringLiteral("DBPath"))), root(QStringLiteral("default")));
    }

    void commandLineDatabase_data()
    {
        QTest::addColumn<bool>("dbPathSet");
        QTest::newRow("DBPath empty") << false;
        QTest::newRow("DBPath set") << true;
    }

    // The database on the command line is opened in both rows, but it is stored as DBPath only
    // where none was set. With "one" set, "two" is opened and DBPath stays "one"; with an empty
    // DBPath it becomes "two".
    void commandLineDatabase()
    {
        QFETCH(bool, dbPathSet);
        makeDatabase(root(QStringLiteral("one")), QStringLiteral("Alpha"));
        makeDatabase(root(QStringLiteral("two")), QStringLiteral("Beta"));
        {
            UserSettings s(userIni());
            s.write(QStringLiteral("InstallationDate"), QStringLiteral("before"));
            s.write(QStringLiteral("DBPath"), dbPathSet ? root(QStringLiteral("one")) : QString());
            s.sync();
        }
        // Shows two ways to pass a value: joined with an equals sign for -DB, as the next argument
        // for -PN. The name "beta" finds the project "Beta", so upper and lower case do not
        // matter.
        auto ws = makeWorkspace({QStringLiteral("-DB=") + root(QStringLiteral("two")), QStringLiteral("-PN"), QStringLiteral("beta")});
        FakeView view;
        view.follow(*ws);
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        QCOMPARE(view.selectedName(), QStringLiteral("Beta"));
        QCOMPARE(QDir::cleanPath(readUser(QStringLiteral("DBPath"))), root(dbPathSet ? QStringLiteral("one") : QStringLiteral("two")));
    }

    // A command-line directory without a usable database is not replaced
    // silently by the last one used or by a new default database: the user
    // is told what is wrong and connects elsewhere, creates one, or quits.
    void unusableCommandLineDatabaseLetsTheUserChoose_data()
    {
        QTest::addColumn<bool>("firstStart"); // no database used before
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("opened"); // the project then current; empty: the program ends
        // The number is the position of the answer in Workspace::unusableDatabaseChoices(): 0
        // connects, 1 creates, 2 quits.
        QTest::newRow("connect elsewhere") << false << 0 << "Beta";
        QTest::newRow("create one") << false << 1 << "<Create a new project>";
        QTest::newRow("quit") << false << 2 << "";
        QTest::newRow("quit on the first start") << true << 2 << "";
    }

    void unusableCommandLineDatabaseLetsTheUserChoose()
    {
        QFETCH(bool, firstStart);
        QFETCH(int, choice);
        QFETCH(QString, opened);
        // Leaves a usable last database behind, so that opening it silently would show up as
        // "Alpha", a name that no row expects.
        if (!firstStart) {
            makeDatabase(root(QStringLiteral("one")), QStringLiteral("Alpha"));
            writeUser(QStringLiteral("DBPath"), root(QStringLiteral("one")));
            writeUser(QStringLiteral("InstallationDate"), QStringLiteral("1.1.26"));
        }
        makeDatabase(root(QStringLiteral("two")), QStringLiteral("Beta"));
        QDir().mkpath(root(QStringLiteral("bad")));
        // A text file under the database's file name: the directory looks like a database
        // directory, and the contents decide that it is none.
        QFile text(root(QStringLiteral("bad/ProductProjects.DB")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("some notes\n");
        // Closed so that the text is on disk before the workspace looks at it, and so that the
        // same object can be opened for reading at the end.
        text.close();
        auto ws = makeWorkspace({QStringLiteral("-DB"), root(QStringLiteral("bad"))});
        m_prompter.clear();
        m_prompter.queueChoice(choice);
        // The answer to the file dialog that follows the choice: an existing database for 0, a
        // place for a new one for 1. Choice 2 ends the program without needing it.
        m_prompter.queueFile(choice == 0 ? root(QStringLiteral("two/ProductProjects.DB")) : root(QStringLiteral("new/ProductProjects.DB")));
        // Local to this test because quitting matters in no other; it records the request instead
        // of ending the test program.
        struct QuitView : FakeView
        {
            void quitProgram() override { quit = true; }
            bool quit = false;
        } view;
        view.follow(*ws);
        // Counted just before the start, so the comparison shows that this start asked exactly
        // once, whatever was asked earlier.
        const qsizetype asked = m_prompter.choiceRequests().size();
        const bool ran = runAction(m_prompter, [&] { ws->startupDisplay(view); });
        QCOMPARE(m_prompter.choiceRequests().size(), asked + 1);
        QCOMPARE(m_prompter.choiceRequests().last().caption,
                 root(QStringLiteral("bad/ProductProjects.DB")) + QStringLiteral(" is not a database file.\r\nWhich database do you want to work with?"));
        QCOMPARE(m_prompter.choiceRequests().last().items, Workspace::unusableDatabaseChoices());
        // An empty name in the row stands for quitting: the action then does not run through and
        // quitProgram() is called. In the row "connect elsewhere" the name is "Beta", so ran must
        // be true and quit false.
        QCOMPARE(ran, !opened.isEmpty());
        QCOMPARE(view.quit, opened.isEmpty());
        if (!opened.isEmpty())
            QCOMPARE(view.selectedName(), opened);
        else
            QVERIFY(!ws->dataModule().connected());
        // Nothing was made in the default place, and the text file is as it was.
        QVERIFY(!QFileInfo::exists(root(QStringLiteral("default/ProductProjects.DB"))));
        // The unusable file belongs to the user and has to keep its contents byte for byte, also
        // when a new database was created elsewhere.
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(text.readAll(), QByteArray("some notes\n"));
    }

    void connectingStoresTheDirectory()
    {
        makeDatabase(root(QStringLiteral("one")), QStringLiteral("Alpha"));
        makeDatabase(root(QStringLiteral("two")), QStringLiteral("Beta"));
        writeUser(QStringLiteral("DBPath"), root(QStringLiteral("one")));
        auto ws = makeWorkspace();
        FakeView view;
        view.follow(*ws);
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        const FileDialogOptions options = ws->connectDialogOptions();
        QCOMPARE(options.title, QStringLiteral("Search for a Quorimet Database"));
        QCOMPARE(options.filter, QStringLiteral("Quorimet Databases|ProductProjects.DB"));
        // connectTo() takes the path of the database file, while DBPath later holds its directory.
        // It closes the current database and leaves the opening to the next start-up display, so
        // between the two calls nothing is connected.
        ws->connectTo(root(QStringLiteral("two/ProductProjects.DB")));
        QVERIFY(!ws->dataModule().connected());
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        QCOMPARE(view.selectedName(), QStringLiteral("Beta"));
        // Compared without cleanPath, so the stored directory must have no trailing slash.
        QCOMPARE(readUser(QStringLiteral("DBPath")), root(QStringLiteral("two")));
        QCOMPARE(ws->aboutText(), QStringLiteral("Database version: 2.3\r\nDatabase directory: ") + root(QStringLiteral("two")));
    }

    // The start-up display on another database: the table windows that stay
    // shown read that database's rows, not those they held.
    void shownWindowsReadTheOtherDatabase()
    {
        // The two databases get the same structure but different object names, so a row held over
        // from the first is recognised by its text.
        for (const QString &name : {QStringLiteral("one"), QStringLiteral("two")}) {
            makeDatabase(root(name), name);
            Database db;
            db.open(root(name));
            // Takes the project's index from the table instead of assuming a number; with one
            // project in the database, one object is inserted.
            db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name) "
                                   "select Project_Index, :n from ProductProjects"),
                    {{u"n"_s, u"object of "_s + name}});
        }
        writeUser(QStringLiteral("DBPath"), root(QStringLiteral("one")));
        auto ws = makeWorkspace();
        FakeView view;
        view.follow(*ws);
        TableWindows windows(*ws, view);
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        // The reference is kept across the change of database, so the later check reads the same
        // window logic. find() returns a pointer that is used without a check, so the table name
        // must be one the windows know.
        SimpleGridLogic &objects = *windows.find(QStringLiteral("Objects"));
        windows.show(objects);
        QCOMPARE(objects.dataset().value(QStringLiteral("Object_Name")).toString(), QStringLiteral("object of one"));

        ws->connectTo(root(QStringLiteral("two/ProductProjects.DB")));
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        // show() is not called again: the shown window has to reload its rows as part of the
        // start-up display.
        QCOMPARE(objects.dataset().value(QStringLiteral("Object_Name")).toString(), QStringLiteral("object of two"));
    }

    // Save as copies the record as the user last typed it: the pending edit
    // is posted before the copy is made.
    void saveAsPostsThePendingEditFirst()
    {
        useCompleteTicketsDatabase();
        auto ws = makeWorkspace();
        FakeView view;
        view.follow(*ws);
        // Created before the start-up display, so the product record exists when the project is
        // opened and is open afterwards.
        TableWindows windows(*ws, view);
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        Dataset &record = windows.productProject().dataset();
        QVERIFY(record.isOpen());
        // The new name is set but not posted, so at this moment it exists in the record's edit
        // buffer and not in the database.
        record.edit();
        record.setValue(QStringLiteral("Product_Name_Long"), QStringLiteral("Typed, not posted"));
        QVERIFY2(runAction(m_prompter, [&] { ws->saveProjectAsChecked(view, QStringLiteral("Copy")); }),
                 qPrintable(ws->statusBar().shownText() + m_prompter.texts().join(u'\n')));
        // Reads the table itself and not the record, since the record would show the typed text
        // even if the copy had been made from the old row.
        const QVariant copied = ws->dataModule().db().scalar(
            QStringLiteral("select Product_Name_Long from ProductProjects where Project_Name = 'Copy'"));
        QCOMPARE(copied.toString(), QStringLiteral("Typed, not posted"));
        // After the save the record stands on the copy, not on the project it was made from.
        QCOMPARE(record.value(QStringLiteral("Project_Name")).toString(), QStringLiteral("Copy"));
    }

    // A project renamed in its record is announced with the project list, the
    // renamed project selected; a post that keeps the name announces the
    // list as well (the selector is refilled after every post).
    void renameAnnouncesTheProjectList()
    {
        useCompleteTicketsDatabase();
        auto ws = makeWorkspace();
        FakeView view;
        TableWindows windows(*ws, view);
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        QList<QList<ProjectEntry>> lists;
        QList<int> selected;
        // Connected after the start-up display, so its announcement of the list is not counted and
        // the single entry expected below comes from the post.
        QObject::connect(ws.get(), &Workspace::projectListChanged, ws.get(),
                         [&](const QList<ProjectEntry> &entries, int sel) {
                             lists << entries;
                             selected << sel;
                         });
        Dataset &record = windows.productProject().dataset();
        QVERIFY(record.isOpen());
        record.edit();
        record.setValue(QStringLiteral("Project_Name"), QStringLiteral("Renamed"));
        QVERIFY2(runAction(m_prompter, [&] { record.post(); }), qPrintable(ws->statusBar().shownText()));
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first().size(), 1);
        QCOMPARE(lists.first().first().name, QStringLiteral("Renamed"));
        // The position of the renamed project in the list; with one project it can only be 0.
        QCOMPARE(selected.first(), 0);
    }

    void creationErrors_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // The first column names a preparation step, the second a target, either relative to the
        // test directory or absolute when it begins with a slash.
        QTest::newRow("script missing") << "no-script" << "new" << "Quorimet.scr is missing, cannot continue";
        QTest::newRow("root directory") << "" << "/" << "It is not allowed to create a database in the root directory of any drive!";
    }

    void creationErrors()
    {
        QFETCH(QString, setup);
        QFETCH(QString, target);
        QFETCH(QString, message);
        if (setup == QLatin1String("no-script"))
            QFile::remove(programDir() + QStringLiteral("Quorimet.scr"));
        auto ws = makeWorkspace();
        // "new" becomes a directory below the test directory, while "/" is used as it stands and
        // leads to a database file directly in the root directory.
        const QString dir = target.startsWith(u'/') ? target : root(target);
        QVERIFY(!runAction(m_prompter, [&] { ws->dataModule().CreateDatabase(QDir(dir).filePath(QStringLiteral("ProductProjects.DB"))); }));
        // The reason may stand at the end of the status text, after other words, or in the hint,
        // so either place is accepted.
        QVERIFY2(ws->statusBar().shownText().endsWith(message) || ws->statusBar().hint().contains(message),
                 qPrintable(ws->statusBar().shownText()));
        // A creation that fails for want of its script may not leave an empty target directory
        // behind.
        QVERIFY(!QFileInfo::exists(root(QStringLiteral("new"))));
    }

    void truncatedScriptLeavesNoDatabase()
    {
        // A script cut short refuses its last statements; the opening then
        // reports the database as missing instead of opening half of one.
        QFile script(programDir() + QStringLiteral("Quorimet.scr"));
        QVERIFY(script.open(QIODevice::ReadWrite));
        // Keeps the first 200 bytes, which cuts the script off before its end. The file is then
        // closed, so the installation reads the shortened version.
        script.resize(200);
        script.close();
        auto ws = makeWorkspace();
        FakeView view;
        view.follow(*ws);
        QVERIFY(!runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        QVERIFY(ws->statusBar().shownText().startsWith(QStringLiteral("Unable to open Database - ")));
        QVERIFY(!ws->dataModule().connected());
    }

    void sessionDirectories_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("runtime folder") << true;
        QTest::newRow("cache folder without one") << false;
    }

    // The private directory is the user's own: in the runtime folder (or the
    // cache folder), mode 0700, and two sessions of the same moment get
    // directories of their own. A folder of the old shared name in the
    // temporary directory that this user cannot write blocks nothing.
    void sessionDirectories()
    {
        QFETCH(bool, runtimeFolder);
        if (!runtimeFolder) {
            // Not restored here, because init() sets the runtime folder again before the next
            // test.
            qunsetenv("XDG_RUNTIME_DIR");
            qputenv("XDG_CACHE_HOME", root(QStringLiteral("cache")).toLocal8Bit());
        }
        const QString base = root(runtimeFolder ? QStringLiteral("run/quorimet") : QStringLiteral("cache/quorimet"));
        QDir().mkpath(root(QStringLiteral("tmp/QuorimetPrivateDir")));
        // Read and enter rights alone, so an attempt to create something in the old shared folder
        // would fail and show up as a failed start.
        QFile::setPermissions(root(QStringLiteral("tmp/QuorimetPrivateDir")), QFile::ReadOwner | QFile::ExeOwner);
        // Both workspaces are alive at the same time, which is what makes a clash of directory
        // names possible.
        auto ws = makeWorkspace();
        auto second = makeWorkspace();
        // init() does not reset this variable, so it is cleared here, before the first check that
        // could leave the test early and pass it on to the next one.
        if (!runtimeFolder)
            qunsetenv("XDG_CACHE_HOME");
        const QString privateDir = ws->dataModule().privateDirectory();
        QVERIFY2(privateDir.startsWith(base + QStringLiteral("/QuorimetPrivateDir/Dir_")), qPrintable(privateDir));
        QVERIFY(QFileInfo(privateDir).isDir());
        // Qt's permission digits stand for owner, current user, group and others. The mask 0x7077
        // leaves out the current user's digit, which repeats the rights of whoever runs the test;
        // what remains must be 0x7000, the mode 0700.
        QCOMPARE(QFile::permissions(base) & QFileDevice::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(QFile::permissions(privateDir) & QFileDevice::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(second->dataModule().privateDirectory() != privateDir);
        QCOMPARE(ws->dataModule().netFileDirectory(), root(QStringLiteral("net")));
        QVERIFY(QFileInfo(root(QStringLiteral("logs"))).isDir());
        // Ending the session removes its private directory, so the path has to be gone once both
        // workspaces are destroyed.
        ws.reset();
        second.reset();
        QVERIFY(!QFileInfo::exists(privateDir));
        // Gives the folder its write right back before the test directory is cleaned up.
        QFile::setPermissions(root(QStringLiteral("tmp/QuorimetPrivateDir")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A private folder whose mode another program widened is made private
    // again; the creation script's scratch file has a unique name there and
    // is gone after the creation.
    void scratchFilesArePrivateAndUnique()
    {
        const QString base = root(QStringLiteral("run/quorimet"));
        QDir().mkpath(base);
        // 0x7755 is mode 0755: group and others may read and enter. The first call of
        // UniqueScratchFile() has to bring it back to 0700.
        QFile::setPermissions(base, QFileDevice::Permissions(0x7755));
        // Two calls with the same template must give different names, since the Xs are filled in
        // anew each time.
        const QString one = UniqueScratchFile(QStringLiteral("~execsql_XXXXXX.sql"));
        const QString two = UniqueScratchFile(QStringLiteral("~execsql_XXXXXX.sql"));
        QVERIFY(one != two);
        QVERIFY(one.startsWith(base + QStringLiteral("/~execsql_")));
        QCOMPARE(QFile::permissions(base) & QFileDevice::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The file itself is readable and writable by its owner alone, so it does not rely on the
        // folder's mode.
        QCOMPARE(QFile::permissions(one) & QFileDevice::Permissions(0x7077), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(one);
        QFile::remove(two);
        QFile::setPermissions(base, QFileDevice::Permissions(0x7700));
        // A link in place of the folder is refused.
        QVERIFY(QDir(base).removeRecursively());
        // The link leads to a folder that exists and belongs to the same user, so the refusal can
        // rest only on its being a link.
        QVERIFY(QFile::link(root(QStringLiteral("tmp")), base));
        QVERIFY_THROWS_EXCEPTION(FileError, UniqueScratchFile(QStringLiteral("x_XXXXXX")));
        // Removes the link and not the folder it points to; the start below needs the place free
        // to make the real folder.
        QFile::remove(base);

        auto ws = makeWorkspace();
        FakeView view;
        view.follow(*ws);
        QVERIFY(runAction(m_prompter, [&] { ws->startupDisplay(view); }));
        QVERIFY(ws->dataModule().connected());
        // The creation script has run by now, and its scratch file must be gone from the private
        // folder. The next check makes sure that no file was left in the general temporary folder
        // either.
        QCOMPARE(QDir(base).entryList({QStringLiteral("~execsql*")}, QDir::Files), QStringList());
        QCOMPARE(QDir(root(QStringLiteral("tmp"))).entryList(QDir::Files), QStringList());
    }

    // A runtime folder that others can enter or write is not used: the
    // private folder goes to the cache folder instead.
    void runtimeFolderOfOthersIsRefused()
    {
        // Mode 0777, so others could place or replace files in the runtime folder.
        QFile::setPermissions(root(QStringLiteral("run")), QFileDevice::Permissions(0x7777));
        qputenv("XDG_CACHE_HOME", root(QStringLiteral("cache")).toLocal8Bit());
        // No workspace is needed: the function finds the folder from the environment by itself, so
        // the cache variable can be cleared right after the call.
        const QString scratch = UniqueScratchFile(QStringLiteral("x_XXXXXX"));
        qunsetenv("XDG_CACHE_HOME");
        QFile::remove(scratch);
        QVERIFY2(scratch.startsWith(root(QStringLiteral("cache/quorimet/"))), qPrintable(scratch));
        // The refused folder must be left untouched, without a private folder made in it and then
        // abandoned.
        QVERIFY(!QFileInfo::exists(root(QStringLiteral("run/quorimet"))));
    }

    // The empty private folders and the scratch files of runs that were
    // killed are removed at the next start; a running one's are kept.
    void leftoversOfKilledRunsAreRemoved()
    {
        const QString parent = root(QStringLiteral("run/quorimet/QuorimetPrivateDir"));
        QDir().mkpath(parent);
        // A short program is started and awaited to get the id of a process that has certainly
        // ended.
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        // Read while the process is still known to QProcess; after waitForFinished() the id would
        // be 0.
        const QString gone = QString::number(ended.processId());
        QVERIFY(ended.waitForFinished());
        // The test program's own id serves as that of a running session.
        const QString running = QString::number(QCoreApplication::applicationPid());
        // The process id stands between the second and third underscore and decides whether the
        // owner still runs. Of the three folders, the empty one of the ended process goes, the one
        // of the running process stays, and the one with contents stays although its process has
        // ended.
        QVERIFY(QDir().mkpath(parent + QStringLiteral("/Dir_1234_") + gone + QStringLiteral("_aBcDeF")));
        QVERIFY(QDir().mkpath(parent + QStringLiteral("/Dir_1234_") + running + QStringLiteral("_aBcDeF")));
        QVERIFY(QDir().mkpath(parent + QStringLiteral("/Dir_1234_") + gone + QStringLiteral("_full00/inside")));
        QFile scratch(root(QStringLiteral("run/quorimet/QuorimetProductivity_")) + gone + QStringLiteral("_xYz123.xml"));
        QVERIFY(scratch.open(QIODevice::WriteOnly));
        scratch.close();
        // A killed run's copy of a read-only database goes with its files.
        const QString copy = root(QStringLiteral("run/quorimet/Run_")) + gone + QStringLiteral("_qWeRtY");
        const QString runningCopy = root(QStringLiteral("run/quorimet/Run_")) + running + QStringLiteral("_qWeRtY");
        // Both copies contain a database file. Unlike a private folder with contents, the ended
        // run's copy is removed together with its file.
        for (const QString &dir : {copy, runningCopy}) {
            QVERIFY(QDir().mkpath(dir));
            QFile db(dir + QStringLiteral("/ProductProjects.DB"));
            QVERIFY(db.open(QIODevice::WriteOnly));
        }
        auto ws = makeWorkspace();
        QVERIFY(ws->dataModule().sessionActive());
        QStringList left = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Takes the new session's own directory out of the list and proves at the same time that
        // it was there; what is left are the folders prepared above.
        QVERIFY(left.removeOne(QDir(ws->dataModule().privateDirectory()).dirName()));
        QStringList kept{QStringLiteral("Dir_1234_") + gone + QStringLiteral("_full00"),
                         QStringLiteral("Dir_1234_") + running + QStringLiteral("_aBcDeF")};
        // The names contain process ids, whose order as text changes from run to run, so both
        // lists are sorted before they are compared.
        left.sort();
        kept.sort();
        QCOMPARE(left, kept);
        QVERIFY(!scratch.exists());
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(QFileInfo::exists(runningCopy + QStringLiteral("/ProductProjects.DB")));
    }

    // A private folder that cannot be made is a fatal error naming its path.
    void refusedPrivateFolderIsFatalWithItsPath()
    {
        QVERIFY(QFile::link(root(QStringLiteral("tmp")), root(QStringLiteral("run/quorimet"))));
        // Built directly and not through makeWorkspace(), because the failure of create() is what
        // the test checks.
        auto ws = std::make_unique<Workspace>(Locations(programDir()), std::make_unique<UserSettings>(userIni()), m_prompter,
                                              m_progress);
        QVERIFY(!runAction(m_prompter, [&] { ws->create({}); }));
        QCOMPARE(m_prompter.messages().last().kind, ScriptedPrompter::Message::Kind::Fatal);
        // The text names the folder that was refused, here the link itself and not the private
        // directory that would have been made below it.
        QCOMPARE(m_prompter.messages().last().text, QStringLiteral("Could not create ParadoxPrivateDir at ")
                                                        + root(QStringLiteral("run/quorimet"))
                                                        + QStringLiteral(" (it is not a folder of its own)"));
    }

    void uncreatableNetFileDirectoryIsFatal()
    {
        // A regular file stands where a parent directory is needed, so "blocker/net" cannot be
        // created whatever rights the user has.
        QFile blocker(root(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Replaces the default settings with this single line, so the failure can come from no
        // other path in the file.
        writeSettingsFile({QStringLiteral("PDOXUSRLocation=") + root(QStringLiteral("blocker/net"))});
        auto ws = std::make_unique<Workspace>(Locations(programDir()), std::make_unique<UserSettings>(userIni()), m_prompter,
                                              m_progress);
        QVERIFY(!runAction(m_prompter, [&] { ws->create({}); }));
        QCOMPARE(ws->statusBar().level(), 3);
        QCOMPARE(m_prompter.messages().last().kind, ScriptedPrompter::Message::Kind::Fatal);
        QCOMPARE(m_prompter.messages().last().text, QStringLiteral("Could not create Paradox Netfiledir at ") + root(QStringLiteral("blocker/net")));
    }

    void versionReadAndWrite()
    {
        makeDatabase(root(QStringLiteral("one")), QStringLiteral("Alpha"));
        writeUser(QStringLiteral("DBPath"), root(QStringLiteral("one")));
        auto ws = makeWorkspace();
        TDM_BDE &dm = ws->dataModule();
        // Opens the database without the start-up display, so the version calls are tested on
        // their own.
        QVERIFY(dm.OpenDatabase());
        QCOMPARE(dm.GetDBVersion(), QStringLiteral("2.3"));
        // 2.1 is lower than the stored 2.3, so the call must change nothing. The cache is cleared
        // afterwards, since a remembered 2.3 would hide a lowered row.
        dm.SetDBVersion(QStringLiteral("2.1")); // never lowers
        dm.clearVersionCache();
        QCOMPARE(dm.GetDBVersion(), QStringLiteral("2.3"));

        // A database without the version table counts as older than everything
        // for this opening, while the stored row says 2.0.
        dm.db().exec(QStringLiteral("drop table DBVersion"));
        dm.clearVersionCache();
        // Once the table is dropped, reading gives 0.0 but also leaves a table behind whose row
        // says 2.0, which the next query reads directly.
        QCOMPARE(dm.GetDBVersion(), QStringLiteral("0.0"));
        QCOMPARE(dm.db().scalar(QStringLiteral("select DataBaseVersion from DBVersion")).toString(), QStringLiteral("2.0"));
        // This time 2.1 is higher than the stored 2.0, so the same call that had no effect above
        // now writes the row.
        dm.SetDBVersion(QStringLiteral("2.1"));
        QCOMPARE(dm.db().scalar(QStringLiteral("select DataBaseVersion from DBVersion")).toString(), QStringLiteral("2.1"));
    }
};

QTEST_GUILESS_MAIN(TestWorkspace)
#include "tst_workspace.moc"
