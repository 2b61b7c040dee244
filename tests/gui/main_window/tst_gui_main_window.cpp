// The rows of the main window hold windows with minimum heights of their
// own, so the tests run on a desktop-sized screen.
#include "../../common/shell_fixture.h"
#include "immutable_file.h"

#include "database/data_module.h"
#include "database/database.h"
#include "base/action_catalog.h"
#include "desktop/desktop_shell.h"
#include "base/locations.h"
#include "shell/main_window.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "session/workspace.h"
#include "widgets/accelerators.h"
#include "widgets/data_aware_edit.h"
#include "widgets/help_window.h"
#include "session/table_windows.h"
#include "tables/dataset.h"
#include "tables/product_project.h"
#include "shell/project_save_as_dialog.h"
#include "widgets/panel_wm_drop.h"
#include "output/print_control.h"
#include "tables/table_window.h"
#include "windows/productivity_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// An edit box of a record that is or is not being edited.
class FakeFieldEdit : public QLineEdit, public DataAwareEdit
{
public:
    explicit FakeFieldEdit(QWidget *parent) : QLineEdit(parent) {}
    // Reports whatever the test has set, in place of the state of a real record.
    bool isEditing() const override { return editing; }
    // Counts the calls, so that a test can tell a clear requested by the window from text that
    // vanished in another way.
    void clearField() override { ++clears; clear(); }
    bool editing = false;
    int clears = 0;
};

// The entries of a menu as shown: captions without their accelerator
// marks, "-" for separators.
QStringList entries(const QMenu *menu)
{
    // Keeps the order of the menu, so comparing the result with a list checks order and separators
    // as well as the texts.
    QStringList result;
    for (const QAction *a : menu->actions())
        result << (a->isSeparator() ? QStringLiteral("-") : withoutAccelerator(a->text()));
    return result;
}

// The accelerator letter of a caption (lower case); a null character when none.
QChar accelerator(const QString &caption)
{
    // The bound i + 1 keeps the look-ahead inside the text, so an empty caption or a trailing "&"
    // gives no letter.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) == u'&' && caption.at(i + 1) != u'&')
            return caption.at(i + 1).toLower();
        // A doubled "&&" is a literal ampersand, so its second half is skipped too. In "A && &B"
        // the pair at 2 and 3 is passed over, and the mark at 5 gives "b".
        if (caption.at(i) == u'&')
            ++i;
    }
    return QChar();
}

} // namespace

// Tests of two kinds: some build a bare TfrmQuorimetMain and check menus, layout and key handling
// without a database, others call start() for a complete shell over a database in the test's own
// directory. Settings are read from files below that directory, so a test can start the shell
// repeatedly and find what the previous run stored.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Replaced for each test, which deletes the previous directory with everything in it.
    std::unique_ptr<QTemporaryDir> m_root;
    // The system's temporary directory as it was before init() redirected TMPDIR.
    QString m_systemTemp;

    QString root(const QString &rel = {}) const { return QDir::cleanPath(m_root->path() + u'/' + rel); }
    // cleanPath strips a trailing slash, so it is put back here: callers append a file name
    // directly.
    QString programDir() const { return root(QStringLiteral("app/bin")) + u'/'; }
    // Stays the same within a test, so a second start() reads the settings that the first one
    // stored.
    QString userIni() const { return root(QStringLiteral("user.ini")); }

    // Replaces the whole file, so a test that calls it again must list every setting it still
    // needs.
    void writeSettingsFile(const QStringList &lines)
    {
        QFile f(programDir() + QStringLiteral("Quorimet.INI"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(u'\n').toUtf8());
    }

    // The prompter is owned by the shell, so the pointer is valid only as long as the shell is.
    struct Started
    {
        ScriptedPrompter *prompter = nullptr;
        std::unique_ptr<DesktopShell> shell;
    };

    // The shell as the program makes it, with recorded message boxes and
    // isolated settings; shown so that the start-up display runs.
    Started start(const QStringList &args = {}, bool show = true)
    {
        // With show set to false the shell is built but its start-up display does not run; that is
        // enough for tests that just create databases or expect the start to fail.
        Started s;
        auto prompter = std::make_unique<ScriptedPrompter>();
        // Taken before the move below, which leaves the local pointer empty.
        s.prompter = prompter.get();
        // The argument list starts with the program name, as argv does, and the test's own
        // arguments follow.
        s.shell = std::make_unique<DesktopShell>(Locations(programDir()), QStringList{QStringLiteral("quorimet")} + args,
                                                 nullptr, std::move(prompter),
                                                 std::make_unique<UserSettings>(userIni()));
        // A shell that failed to start has nothing to show and is returned as it is, for the
        // caller to inspect.
        if (show && !s.shell->failed()) {
            s.shell->window().show();
            // The display runs once the first showing has been processed.
            QTest::qWaitFor([&] { return s.shell->workspace().dataModule().connected() || !s.prompter->texts().isEmpty(); });
            // Lets the event loop run a little longer, for work still queued after the connection
            // or the first message.
            QTest::qWait(20);
        }
        return s;
    }

    // Opens the file anew, so it sees what has been stored and not what a running shell holds in
    // memory. The marker distinguishes a key that was never written from one with an empty value.
    QString readUser(const QString &key)
    {
        UserSettings s(userIni());
        return s.contains(key) ? s.read(key) : QStringLiteral("<absent>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to happen before the first init(): from then on tempPath() follows TMPDIR and would
        // name the directory of a test, which is deleted when the next one begins.
        m_systemTemp = QDir::tempPath();
    }

    // Builds a program directory, a temporary directory and a settings file for one test, all
    // below m_root, so that tests share no files.
    void init()
    {
        // Each case's own temporary directory stands in for the system's.
        m_root = std::make_unique<QTemporaryDir>(m_systemTemp + QStringLiteral("/qm_gui_XXXXXX"));
        QVERIFY(m_root->isValid());
        QDir().mkpath(programDir());
        QDir().mkpath(root(QStringLiteral("tmp")));
        // On Unix Qt takes the temporary directory from TMPDIR, so whatever the shell puts there
        // lands inside the test's directory.
        qputenv("TMPDIR", root(QStringLiteral("tmp")).toLocal8Bit());
        QVERIFY(QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), programDir() + QStringLiteral("Quorimet.scr")));
        // The net, log and database directories named here do not exist yet. A first start
        // therefore finds no database and has to create one in "default".
        writeSettingsFile({QStringLiteral("PDOXUSRLocation=") + root(QStringLiteral("net")),
                           QStringLiteral("LogDir=") + root(QStringLiteral("logs")),
                           QStringLiteral("DefaultDatabase=") + root(QStringLiteral("default")) + u'/',
                           QStringLiteral("UseMessageBox=Y")});
    }

    // One row per menu, with the entries in display order and "-" for a separator.
    void menusShowTheirEntriesInOrder_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("database") << "MenuDatabase" << "Database operations"
                                  << QStringList{u"Connect to an existing database"_s, u"Create a new database"_s, u"Connect to a server database"_s,
                                               u"Copy the database to a folder or a server"_s, u"-"_s,
                                                 u"Open a Job"_s, u"Save as Job definition"_s,
                                                 u"Create an icon on the desktop to the current Database/Project"_s};
        QTest::newRow("estimation") << "MenuEstimation" << "Estimation ..."
                                    << QStringList{u"Select Estimation Method"_s, u"Calculate results"_s, u"-"_s,
                                                   u"Use Influence Factor"_s, u"Use Resource Factor"_s, u"Use Risk Factor"_s,
                                                   u"-"_s, u"Experience accuracy"_s, u"Compare methods"_s};
        QTest::newRow("help") << "MenuHelp" << "Help" << QStringList{u"&Contents"_s, u"&Help on Help"_s, u"&Topic Search"_s, u"About"_s};
        QTest::newRow("popup") << "PopupMenuMain" << ""
                               << QStringList{u"Select Estimation Method"_s, u"-"_s, u"Change to an existing project"_s,
                                              u"Save current product/project under a new name"_s, u"Create a new project"_s,
                                              u"Remove current project from database"_s, u"-"_s,
                                              u"Export current project to XML file"_s, u"Import a previously exported project"_s,
                                              u"Import Productivity database from XML data"_s};
    }

    void menusShowTheirEntriesInOrder()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        // A bare window is enough, since the menus are built with it and need no shell or
        // database.
        TfrmQuorimetMain w;
        QMenu *m = w.menu(menu);
        QVERIFY(m);
        QCOMPARE(withoutAccelerator(m->title()), withoutAccelerator(title));
        QStringList shown;
        // Expected texts go through the same stripping as the shown ones, so rows may be written
        // with or without accelerator marks.
        for (const QString &item : std::as_const(items))
            shown << withoutAccelerator(item);
        QCOMPARE(entries(m), shown);
    }

    // Every menu of the menu bar and every entry of those menus has an Alt
    // accelerator of its own within its menu.
    void everyMenuAndEntryHasAnAccelerator()
    {
        TfrmQuorimetMain w;
        // Checks one level of a menu. Letters have to differ within it but may be used again in
        // another menu, so the set starts empty at each call. A failing check returns from the
        // lambda alone, and the other menus are still checked.
        const auto verifyUnique = [](const QList<QAction *> &actions, const QString &where) {
            QSet<QChar> seen;
            for (const QAction *a : actions) {
                if (a->isSeparator())
                    continue;
                // The letter is in lower case, so "&C" and "&c" count as a clash.
                const QChar letter = accelerator(a->text());
                QVERIFY2(!letter.isNull(), qPrintable(where + QStringLiteral(": ") + a->text()));
                QVERIFY2(!seen.contains(letter), qPrintable(where + QStringLiteral(": ") + a->text()));
                seen.insert(letter);
            }
        };
        // The titles in the bar compete for Alt keys among themselves, so they are checked as a
        // group of their own. The loop after this relies on each title having a menu.
        verifyUnique(w.menuBar()->actions(), QStringLiteral("menu bar"));
        for (QAction *title : w.menuBar()->actions())
            verifyUnique(title->menu()->actions(), title->text());
        // The actions themselves keep their plain captions.
        QCOMPARE(w.action(QStringLiteral("ActCalculate"))->text(), QStringLiteral("Calculate results"));
    }

    // The help pages show in the program's own window, without a browser:
    // the contents from the Help menu, a window part's page from F1.
    void helpShowsInTheProgramsOwnWindow()
    {
        TfrmQuorimetMain w;
        w.setHelpDirectory(QStringLiteral(QUORIMET_SOURCE_DIR "/data/help"));
        // The help window is created on first use, so there is none before the action is
        // triggered.
        QVERIFY(!w.helpWindow());
        w.action(QStringLiteral("HelpContents"))->trigger();
        HelpWindow *help = w.helpWindow();
        QVERIFY(help && help->isVisible());
        QVERIFY(help->currentPage().toLocalFile().endsWith(QLatin1String("/index.html")));
        QVERIFY(!help->browser()->toPlainText().trimmed().isEmpty());
        // The second page opens in the same window, which gives its history a step to go back to.
        QVERIFY(w.showHelp(15));
        QVERIFY(help->currentPage().toLocalFile().endsWith(QLatin1String("/15.html")));
        // Restricted to direct children, so that buttons nested deeper, for instance inside the
        // browser, are not found by mistake.
        auto *back = help->findChild<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(back);
        QVERIFY(back->isEnabled());
        help->browser()->backward();
        QVERIFY(help->currentPage().toLocalFile().endsWith(QLatin1String("/index.html")));
    }

    // Alt and a menu's letter opens that menu, also from a box of the
    // product/project form: the key does not reach the box.
    void altAndTheLetterOpensTheMenu()
    {
        using quorimet::testing::ShellFixture;
        // Uses the shared fixture instead of start(), because it needs a database that already
        // holds a project and a way to choose it.
        ShellFixture fixture;
        QVERIFY(fixture.isValid());
        QCOMPARE(fixture.createDatabase({QStringLiteral("Alpha")}, 1).size(), 1);
        ShellFixture::Started s = fixture.start();
        QVERIFY(s.shell && !s.shell->failed());
        QVERIFY(ShellFixture::chooseProject(s, QStringLiteral("Alpha")));
        TfrmQuorimetMain &w = s.window();
        QMenu *views = w.menu(QStringLiteral("MenuViews"));
        const QChar letter = accelerator(views->title());
        QVERIFY(!letter.isNull());
        // A box tied to the project's record: a key that reached it could start an edit, and that
        // is how the test notices a leak.
        auto *box = w.findChild<QLineEdit *>(QStringLiteral("DBEditMonthly_Personnel_Cost"));
        QVERIFY(box);
        w.activateWindow();
        // Keyboard focus takes effect only in an active window, so the test waits for that before
        // it focuses the box.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        box->setFocus();
        // An open menu takes over the keyboard, so it is closed after 200 ms whatever happens.
        // With the menu as context object the timer does nothing once the menu is gone.
        QTimer::singleShot(200, views, [views] { views->close(); });
        QTest::keyClick(box, letter.toLatin1(), Qt::AltModifier);
        // Either sign is accepted, a visible menu or an active title in the bar, since the menu
        // may already have been closed when this is evaluated.
        QTRY_VERIFY(views->isVisible() || w.menuBar()->activeAction() != nullptr);
        QVERIFY(!s.shell->tables().productProject().dataset().isEditing());
        // Ends the shell while the fixture and its database still exist.
        ShellFixture::quit(s);
    }

    void mainMenuBarHoldsTheSevenMenus()
    {
        TfrmQuorimetMain w;
        QStringList titles;
        for (QAction *a : w.menuBar()->actions())
            titles << withoutAccelerator(a->text());
        // Compared as one list, so a menu that is added, missing or moved makes the test fail.
        QCOMPARE(titles, (QStringList{u"Database operations"_s, u"Project operations"_s, u"Import/Export"_s, u"Views"_s,
                                      u"Estimation ..."_s, u"Print"_s, u"Help"_s}));
    }

    // Other code finds these parts by object name, as the tests here do, so renaming one in the
    // window breaks such lookups without an error from the compiler.
    void layoutHasItsNamedParts()
    {
        TfrmQuorimetMain w;
        for (const char *name : {"PageControlImport", "PageControlProject", "PageControlRow_2_1", "PageControlRow_2_2"})
            QVERIFY2(w.pageControl(QString::fromLatin1(name)), name);
        QCOMPARE(w.pageControl(u"PageControlImport"_s)->tabText(0), QStringLiteral("Import files"));
        for (const char *name : {"ToolBar1", "PanelEvalMethod", "InCEvalMethod", "BitBtnEvalMethod", "ShapeDeveloperSite",
                                 "PanelProjectsHandleWM_Drop", "PanelProjectsHandle", "IncCProjectsHandle",
                                 "BitBtnCalculate", "PanelRow_1", "PanelRow_2", "PanelCImportFiles", "MyStB"})
            QVERIFY2(w.findChild<QObject *>(QString::fromLatin1(name)), name);
        // The caption ends in a colon, behind which captionWithDatabase() later puts the path.
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorimet - Calculate project costs - Current database  :"));
        QVERIFY(!w.findChild<QWidget *>(u"PanelProjectsHandle"_s)->isEnabled());
    }

    void unbuiltActionsAreDisabledUntilGivenBehaviour()
    {
        TfrmQuorimetMain w;
        // The catalog decides: an action starts enabled exactly when its definition is marked as
        // built.
        for (const ActionDef &def : ActionCatalog::instance().actions())
            QCOMPARE(w.action(def.name)->isEnabled(), def.built);
        int runs = 0;
        // Setting a handler enables the action by itself; no separate call is needed.
        w.setActionHandler(QStringLiteral("ActCalculate"), [&] { ++runs; });
        QVERIFY(w.action(u"ActCalculate"_s)->isEnabled());
        w.action(u"ActCalculate"_s)->trigger();
        QCOMPARE(runs, 1);
    }

    // The hook runs before the handler and can refuse it. A refused switch must look as if it had
    // not been touched.
    void actionHookCanRefuseAndKeepsTheCheckedState()
    {
        TfrmQuorimetMain w;
        QAction *risk = w.action(QStringLiteral("ActUseRiskFactor"));
        int runs = 0;
        w.setActionHandler(risk->objectName(), [&] { ++runs; });
        const bool before = risk->isChecked();
        QStringList seen;
        bool allow = false;
        // The lambda refers to allow, so changing the variable further down changes the answer of
        // the same hook.
        w.actionHook = [&](QAction *a) {
            seen << a->objectName();
            return allow;
        };
        // Qt flips a checkable action before it emits triggered, so on a refusal the window has to
        // set the old state back. The check on isChecked() proves that it does.
        risk->trigger();
        QCOMPARE(seen, QStringList{u"ActUseRiskFactor"_s});
        QCOMPARE(runs, 0);
        QCOMPARE(risk->isChecked(), before);
        allow = true;
        risk->trigger();
        QCOMPARE(runs, 1);
        QCOMPARE(risk->isChecked(), !before);
    }

    // Text up to the first colon is kept and the rest replaced: "Quorimet - x  : /old: dir"
    // becomes "Quorimet - x  : /d", where the second colon goes away with the old path. A caption
    // without a colon gets one.
    void captionKeepsTheTextBeforeTheColon_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("initial") << "Quorimet - Calculate project costs - Current database  :"
                                 << "Quorimet - Calculate project costs - Current database  : /d";
        QTest::newRow("again") << "Quorimet - x  : /old: dir" << "Quorimet - x  : /d";
        QTest::newRow("no colon") << "Quorimet" << "Quorimet: /d";
    }

    void captionKeepsTheTextBeforeTheColon()
    {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        QCOMPARE(TfrmQuorimetMain::captionWithDatabase(caption, QStringLiteral("/d")), expected);
    }

    void escapeClearsTheFieldOnlyWhileEditing()
    {
        TfrmQuorimetMain w;
        // The page control is its parent, which makes it part of the window and also deletes it.
        auto *edit = new FakeFieldEdit(w.pageControl(u"PageControlProject"_s));
        edit->setText(QStringLiteral("name"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());

        // The record is not being edited, so Escape must neither call clearField() nor change the
        // text.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->clears, 0);
        QCOMPARE(edit->text(), QStringLiteral("name"));

        edit->editing = true;
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->clears, 1);
        QVERIFY(edit->text().isEmpty());

        // Other keys reach the edit box unchanged.
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text(), QStringLiteral("a"));
        // A result of false means that the window does not take the key and the focused widget
        // gets it.
        QVERIFY(!w.keyHandler(Qt::Key_A, Qt::NoModifier));
    }

    void layoutValuesRoundTrip()
    {
        TfrmQuorimetMain w;
        // Shown before any size is set, because the final geometry of the panels is settled only
        // when the window is laid out.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.setLayoutValue(QStringLiteral("PanelRow_1.Height"), 250));
        QVERIFY(w.setLayoutValue(QStringLiteral("PanelCImportFiles.Width"), 310));
        QCOMPARE(w.layoutValue(QStringLiteral("PanelRow_1.Height")), 250);
        QCOMPARE(w.layoutValue(QStringLiteral("PanelCImportFiles.Width")), 310);
        // An unknown name reads as -1 and cannot be set; neither is an error that stops the
        // program.
        QCOMPARE(w.layoutValue(QStringLiteral("Unknown.Width")), -1);
        QVERIFY(!w.setLayoutValue(QStringLiteral("Unknown.Width"), 10));
    }

    // --- the desktop shell over a real database

    void firstStartShowsTheMessageAndThePlaceholder()
    {
        Started s = start();
        QVERIFY(!s.shell->failed());
        TfrmQuorimetMain &w = s.shell->window();
        QVERIFY(Database::holdsDatabase(root(QStringLiteral("default"))));
        // Comparing the whole list also proves that no other message box appeared.
        QCOMPARE(s.prompter->texts(), QStringList{Workspace::NewDatabaseMessage});
        QCOMPARE(w.projectSelector()->currentText(), Workspace::PlaceholderName);
        QVERIFY(s.shell->workspace().newProjectMode());
        QVERIFY(!w.findChild<QWidget *>(u"PanelEvalMethod"_s)->isEnabled());
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("Current database  : ")
                                         + QDir::toNativeSeparators(root(QStringLiteral("default")))));
        QVERIFY(w.importPanel()->fileDropsEnabled());
        QVERIFY(w.projectDropPanel()->fileDropsEnabled());
        // An action may be hidden only if its catalog entry says so. The lookup is used without a
        // null test, so it relies on each action of the window being in the catalog under its
        // object name.
        for (QAction *a : w.actions())
            QVERIFY2(a->isVisible() || !ActionCatalog::instance().find(a->objectName())->visible,
                     qPrintable(a->objectName()));

        // View actions are refused while the new project is being filled in.
        w.setActionHandler(QStringLiteral("ActShowActors"), [] {});
        // The handler set above does nothing, so the message checked next can only come from the
        // refusal that precedes it.
        w.action(QStringLiteral("ActShowActors"))->trigger();
        QCOMPARE(s.shell->workspace().statusBar().shownText(),
                 QStringLiteral("Please enter project data before working with other tables!"));
    }

    void closingStoresProjectAndLayoutOnlyInNormalState()
    {
        {
            // The inner block destroys the first shell before the settings are read and the next
            // one starts.
            Started s = start();
            TfrmQuorimetMain &w = s.shell->window();
            w.setGeometry(40, 50, 500, 560);
            QTest::qWait(20);
            w.close();
        }
        QCOMPARE(readUser(QStringLiteral("LastProjectName")), Workspace::PlaceholderName);
        // The stored width, not the requested 500, is what the next start is compared with, since
        // the layout may not allow the requested size.
        const QString storedWidth = readUser(QStringLiteral("MainForm.Width"));
        QVERIFY(storedWidth != QStringLiteral("<absent>"));
        const int storedRow = readUser(QStringLiteral("PanelRow_1.Height")).toInt();
        QVERIFY(storedRow > 0);

        {
            Started s = start();
            TfrmQuorimetMain &w = s.shell->window();
            QCOMPARE(w.width(), storedWidth.toInt());
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
            // The maximized state can be reported before the new size arrives, so the height is
            // awaited separately. This needs a screen more than 900 pixels high.
            QTRY_VERIFY(w.height() > 900);
            // Altered on purpose: if closing a maximized window stored the layout, the row height
            // read afterwards would be 40 too large.
            QVERIFY(w.setLayoutValue(QStringLiteral("PanelRow_1.Height"), storedRow + 40));
            QCOMPARE(w.layoutValue(QStringLiteral("PanelRow_1.Height")), storedRow + 40);
            w.close();
        }
        // The maximized window left the normal layout as it was.
        QCOMPARE(readUser(QStringLiteral("MainForm.Width")), storedWidth);
        QCOMPARE(readUser(QStringLiteral("PanelRow_1.Height")).toInt(), storedRow);
    }

    // Builds a second database, connects to it through the menu and checks that selector, caption
    // and stored path all follow.
    void connectingToAnotherDatabaseRerunsTheDisplay()
    {
        // A second database with one real project.
        const QString other = root(QStringLiteral("other"));
        {
            // Not shown, because only the data module is needed to create the database.
            Started s = start({}, false);
            const bool created = runAction(*s.prompter, [&] {
                s.shell->workspace().dataModule().CreateDatabase(other + QStringLiteral("/ProductProjects.DB"));
            });
            QVERIFY2(created, qPrintable(s.prompter->texts().join(u'|')));
        }
        {
            // Opened after the shell above has gone, so the project is inserted with no other
            // connection from this test in use.
            Database db;
            db.open(other);
            db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{u"n"_s, u"Billing"_s}});
        }

        Started s = start();
        // Drops the first start's message about the new database, so that the list can be expected
        // empty after connecting.
        s.prompter->clear();
        s.prompter->queueFile(other + QStringLiteral("/ProductProjects.DB"));
        s.shell->window().action(QStringLiteral("ActConnectDb"))->trigger();
        QCOMPARE(QDir::cleanPath(s.shell->workspace().dataModule().path()), other);
        QCOMPARE(s.shell->window().projectSelector()->currentText(), QStringLiteral("Billing"));
        QVERIFY(!s.shell->workspace().newProjectMode());
        QVERIFY(s.shell->window().windowTitle().endsWith(QDir::toNativeSeparators(other)));
        QCOMPARE(QDir::cleanPath(readUser(QStringLiteral("DBPath"))), other);
        QVERIFY(s.prompter->texts().isEmpty());

        // A cancelled dialog changes nothing.
        s.shell->window().action(QStringLiteral("ActConnectDb"))->trigger();
        // No file name was queued for this second dialog, which therefore ends as if cancelled.
        QCOMPARE(QDir::cleanPath(s.shell->workspace().dataModule().path()), other);
    }

    // A database this user can only read opens with a notice, the caption
    // says it, and nothing that would store is offered; a database that can
    // be written, connected to afterwards, offers everything again.
    void readOnlyDatabaseOffersNothingThatWrites()
    {
        const QString readOnly = root(QStringLiteral("readonly"));
        const QString writable = root(QStringLiteral("writable"));
        {
            Started s = start({}, false);
            // Both databases get a project of the same name, so the path and the caption, not the
            // selector, show which one is open.
            for (const QString &dir : {readOnly, writable}) {
                const bool created = runAction(*s.prompter, [&] {
                    s.shell->workspace().dataModule().CreateDatabase(dir + QStringLiteral("/ProductProjects.DB"));
                });
                QVERIFY2(created, qPrintable(s.prompter->texts().join(u'|')));
                Database db;
                db.open(dir);
                db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{u"n"_s, u"Billing"_s}});
            }
        }
        // Declared before the shell, so it is destroyed after it and the file stays immutable for
        // as long as the shell uses it.
        const ImmutableFile immutable(Database::databaseFile(readOnly));
        // Setting the attribute needs privileges and a file system that supports it. Without them
        // the test is skipped with the reason, not passed.
        if (!immutable.ok())
            QSKIP(qPrintable(QStringLiteral("NOT TESTED: no read-only file for this user: chattr +i failed: ") + immutable.why()));

        // The -DB argument makes the shell open this database in place of the default one.
        Started s = start({QStringLiteral("-DB=") + readOnly});
        TfrmQuorimetMain &w = s.shell->window();
        QVERIFY(s.shell->workspace().readOnly());
        QVERIFY2(s.prompter->texts().join(u'|').contains(QStringLiteral("is read-only")), qPrintable(s.prompter->texts().join(u'|')));
        QVERIFY2(w.windowTitle().endsWith(QDir::toNativeSeparators(readOnly) + QStringLiteral(" (read-only)")),
                 qPrintable(w.windowTitle()));
        QCOMPARE(w.projectSelector()->currentText(), QStringLiteral("Billing"));
        // The list may name actions this window does not have; those are passed over.
        for (const QString &name : Workspace::writingActions())
            if (QAction *a = w.action(name))
                QVERIFY2(!a->isEnabled(), qPrintable(name));
        QVERIFY(!w.projectDropPanel()->fileDropsEnabled());
        // The button may not exist yet when start() returns, so it is awaited before its state is
        // checked.
        QTRY_VERIFY(w.findChild<QToolButton *>(u"BtnImportCsv"_s));
        QVERIFY(!w.findChild<QToolButton *>(u"BtnImportCsv"_s)->isEnabled());
        // A file dragged onto the productivity window would be imported: it is not taken.
        auto *productivity = w.findChild<TfrmProductivityDG *>();
        QVERIFY(productivity);
        {
            // An empty file will do, because the drag has to be turned down before any content is
            // read.
            const QString csv = root(QStringLiteral("rows.csv"));
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(csv)});
            QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(productivity, &enter);
            QVERIFY(!enter.isAccepted());
            // Sent although the enter event was refused, to check that the drop handler refuses by
            // itself as well.
            QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(productivity, &drop);
            QVERIFY(!drop.isAccepted());
        }
        // Reading goes on: a table is shown, another project can be chosen.
        QVERIFY(w.action(QStringLiteral("ActShowActors"))->isEnabled());
        QVERIFY(w.action(QStringLiteral("ActExportDB"))->isEnabled());
        QVERIFY(w.action(QStringLiteral("ActProduceTaskPlanClipboard"))->isEnabled());
        // A table window's menu offers no emptying of the table.
        if (!w.action(QStringLiteral("ActShowActors"))->isChecked())
            w.action(QStringLiteral("ActShowActors"))->trigger();
        // A QPointer, because the window is used again after the change of database and would read
        // as null if it had been deleted by then.
        QPointer<TableWindow> actors;
        for (TableWindow *t : w.findChildren<TableWindow *>())
            if (t->dataset().tableName().startsWith(QStringLiteral("Actors")))
                actors = t;
        QVERIFY(actors);
        QVERIFY(actors->dataset().isOpen());
        // Both actions remove rows, so they must be disabled, while refreshing, which only reads,
        // stays enabled.
        for (const QString &name : {u"ActResetTable"_s, u"ActDeleteProjectContent"_s}) {
            QAction *a = actors->findChild<QAction *>(name);
            QVERIFY2(a && !a->isEnabled(), qPrintable(name));
        }
        QVERIFY(actors->findChild<QAction *>(u"ActRefreshTable"_s)->isEnabled());
        // The printout selector prints the project's record, not the results
        // (their printout runs the calculation, which stores them).
        bool seen = false;
        // Queued before the trigger, because the selector is modal and the trigger returns only
        // when it is closed. The callback runs inside the dialog's event loop, notes what it sees
        // and rejects the dialog to let the test go on.
        QTimer::singleShot(0, this, [&seen] {
            auto *selector = qobject_cast<TfrmPrintControl *>(QApplication::activeModalWidget());
            QVERIFY(selector);
            seen = selector->rowCount() == 2 && selector->checkBox(0)->isEnabled() && !selector->checkBox(1)->isEnabled();
            selector->reject();
        });
        w.action(QStringLiteral("ActShowPrintSelector"))->trigger();
        // Checked out here so that the test also fails if the callback never met the dialog.
        QVERIFY(seen);

        s.prompter->clear();
        s.prompter->queueFile(writable + QStringLiteral("/ProductProjects.DB"));
        w.action(QStringLiteral("ActConnectDb"))->trigger();
        QCOMPARE(QDir::cleanPath(s.shell->workspace().dataModule().path()), writable);
        QVERIFY(!s.shell->workspace().readOnly());
        QVERIFY(!w.windowTitle().contains(QStringLiteral("read-only")));
        // Actions without a handler may stay disabled, since nothing has given them behaviour; the
        // others must be enabled again.
        for (const QString &name : {u"ActCalculate"_s, u"ActSaveProjectAs"_s, u"ActLoadExported"_s, u"ActImportLoadXML"_s})
            QVERIFY2(w.action(name)->isEnabled() || !w.hasHandler(name), qPrintable(name));
        QVERIFY(w.action(QStringLiteral("ActCalculate"))->isEnabled());
        QVERIFY(w.action(QStringLiteral("ActPrintResultTable"))->isEnabled());
        QVERIFY(w.projectDropPanel()->fileDropsEnabled());
        // The table window opened on the read-only database must still exist and must have
        // followed the change.
        QVERIFY(actors);
        // Sent by hand in place of opening the menu, so that its entries are brought up to date
        // for the new database.
        Q_EMIT actors->popupMenu()->aboutToShow();
        QVERIFY(actors->findChild<QAction *>(u"ActResetTable"_s)->isEnabled());
        w.close();
    }

    void projectsAreChangedAndSavedThroughTheWindow()
    {
        const QString other = root(QStringLiteral("other"));
        {
            Started s = start({}, false);
            QVERIFY(runAction(*s.prompter, [&] {
                s.shell->workspace().dataModule().CreateDatabase(other + QStringLiteral("/ProductProjects.DB"));
            }));
        }
        {
            Database db;
            db.open(other);
            // Two named projects, so the selector holds 2 entries at first and 3 once a copy has
            // been saved.
            for (const char *name : {"Billing", "Alpha"})
                db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{u"n"_s, QString::fromLatin1(name)}});
        }
        Started s = start();
        s.prompter->queueFile(other + QStringLiteral("/ProductProjects.DB"));
        TfrmQuorimetMain &w = s.shell->window();
        w.action(QStringLiteral("ActConnectDb"))->trigger();
        QCOMPARE(w.projectSelector()->count(), 2);
        QCOMPARE(w.methodSelector()->count(), 8);
        QVERIFY(w.action(QStringLiteral("ActSaveProjectAs"))->isEnabled());

        // Choosing a project in the selector makes it current.
        const int alpha = w.projectSelector()->findText(QStringLiteral("Alpha"));
        // The signal alone is what a user's choice amounts to, and it must be enough to make the
        // project current.
        Q_EMIT w.projectSelector()->activated(alpha);
        QCOMPARE(s.shell->workspace().currentProjectIndex(), w.projectSelector()->itemData(alpha).toInt());

        // Save as: a taken name keeps the dialog open with the message, a new
        // one closes it and the copy becomes current.
        QStringList seenMessages;
        // Runs within the modal dialog's event loop. It first tries the name Billing, which is
        // taken, and then confirms a free one with Return.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TfrmProjectSaveAs *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("BitBtnProjectsHandleOK"));
            dialog->nameEdit()->setText(QStringLiteral("Billing"));
            ok->click();
            QVERIFY(dialog->isVisible());
            // Noted at this moment, because the status text may change once the copy succeeds.
            seenMessages << s.shell->workspace().statusBar().shownText();
            dialog->nameEdit()->setText(QStringLiteral("Alpha copy"));
            QTest::keyClick(dialog->nameEdit(), Qt::Key_Return);
        });
        w.action(QStringLiteral("ActSaveProjectAs"))->trigger();
        QCOMPARE(seenMessages, QStringList{QStringLiteral("There is already a project with the same name (2)")});
        QCOMPARE(w.projectSelector()->currentText(), QStringLiteral("Alpha copy"));
        QCOMPARE(w.projectSelector()->count(), 3);
        // The copy is a record of its own, so the current index must differ from that of Alpha.
        QVERIFY(s.shell->workspace().currentProjectIndex() != w.projectSelector()->itemData(alpha).toInt());

        // The switches of the Estimation menu are the project's.
        QAction *risk = w.action(QStringLiteral("ActUseRiskFactor"));
        QVERIFY(risk->isChecked());
        risk->trigger();
        QVERIFY(!risk->isChecked());
        // The switch is kept in the project's state list as well as in the menu, with "N" for off.
        QCOMPARE(s.shell->workspace().stateList().value(QStringLiteral("UseRiskFactor")), QStringLiteral("N"));

        // Escape in the dialog cancels: nothing is copied.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TfrmProjectSaveAs *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->nameEdit()->setText(QStringLiteral("Never"));
            QTest::keyClick(dialog->nameEdit(), Qt::Key_Escape);
        });
        w.action(QStringLiteral("ActSaveProjectAs"))->trigger();
        // Still 3: the two projects and the first copy. The name typed before Escape left no
        // trace.
        QCOMPARE(w.projectSelector()->count(), 3);
    }

    void aboutTextNamesVersionAndDirectory()
    {
        Started s = start();
        const QString text = s.shell->workspace().aboutText();
        // The lines are separated by \r\n, and the directory appears with native separators, as in
        // the caption.
        QCOMPARE(text, QStringLiteral("Database version: 2.3\r\nDatabase directory: ")
                           + QDir::toNativeSeparators(root(QStringLiteral("default"))));
    }

    void fatalSessionErrorStopsTheStart()
    {
        // The net file directory cannot be made below a plain file.
        QFile blocker(root(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Replaces the file written by init() and points the net directory below a plain file,
        // where no directory can be created, whatever the rights of the user.
        writeSettingsFile({QStringLiteral("PDOXUSRLocation=") + root(QStringLiteral("blocker/net")),
                           QStringLiteral("LogDir=") + root(QStringLiteral("logs"))});
        Started s = start({}, false);
        QVERIFY(s.shell->failed());
        // Exactly one message: the start has to stop at the first fatal error and not go on to
        // report others that follow from it.
        QCOMPARE(s.prompter->messages().size(), 1);
        QCOMPARE(s.prompter->messages().first().kind, ScriptedPrompter::Message::Kind::Fatal);
        QVERIFY(s.prompter->texts().first().startsWith(QStringLiteral("Could not create Paradox Netfiledir at ")));
    }
};

QUORIMET_GUI_TEST_MAIN(TestMainWindow)
#include "tst_gui_main_window.moc"
