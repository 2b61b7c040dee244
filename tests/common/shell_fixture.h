#pragma once

// The desktop program as a user starts it, on an isolated program directory,
// settings file and user settings, with recorded message boxes and scripted
// file dialogs. A database is made from the shipped script on demand, with
// projects of real rows (createDatabase), or by the program on its first start.
//
// Two ways to run it: start() hands the running program to the caller (a test
// that starts and ends it, perhaps more than once, itself), run() keeps it in
// the fixture (a test whose every case begins with a fresh program), with
// shortcuts to its parts.

#include "../../bench/desktop_project.h"

#include "base/locations.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "database/data_module.h"
#include "database/database.h"
#include "desktop/desktop_shell.h"
#include "session/workspace.h"
#include "tables/productivity_csv.h"
#include "shell/main_window.h"
#include "windows/form_windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <functional>
#include <memory>

namespace quorimet::testing {

class ShellFixture
{
public:
    ShellFixture() { prepare(); }

    // A fresh directory with the program's files (the one before goes); false
    // on a set-up failure. The program's temporary files go inside it.
    bool prepare()
    {
        // The system's temporary directory as it was before any fixture
        // pointed TMPDIR into its own directory, which goes with it.
        static const QString systemTemp = QDir::tempPath();
        m_root = std::make_unique<QTemporaryDir>(systemTemp + QStringLiteral("/qm_shell_XXXXXX"));
        if (!m_root->isValid())
            return false;
        QDir().mkpath(programDir());
        QDir().mkpath(path(QStringLiteral("net")));
        QDir().mkpath(path(QStringLiteral("tmp")));
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
        for (const char *file : {"Quorimet.scr", "QuorimetDict.xml"})
            if (!QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/") + QLatin1String(file), programDir() + QLatin1String(file)))
                return false;
        QFile ini(programDir() + QStringLiteral("Quorimet.INI"));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        ini.write(QStringList{QStringLiteral("PDOXUSRLocation=") + path(QStringLiteral("net")),
                              QStringLiteral("LogDir=") + path(QStringLiteral("logs")),
                              QStringLiteral("DefaultDatabase=") + databaseDir() + u'/',
                              QStringLiteral("UseMessageBox=Y")}
                      .join(u'\n')
                      .toUtf8());
        return true;
    }

    bool isValid() const { return m_root && m_root->isValid(); }
    QString path(const QString &rel = {}) const { return QDir::cleanPath(m_root->path() + u'/' + rel); }
    QString root(const QString &rel = {}) const { return path(rel); }
    QString programDir() const { return path(QStringLiteral("app/bin")) + u'/'; }
    QString userIni() const { return path(QStringLiteral("user.ini")); }
    QString databaseDir() const { return path(QStringLiteral("default")); }
    static QString sample(const QString &name) { return QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples/") + name; }

    // Makes the database with one project per name, each with rows rows in
    // every table. Returns the projects' indexes in the order of names.
    QList<int> createDatabase(const QStringList &names, int rows)
    {
        QList<int> indexes;
        ScriptedPrompter prompter;
        NullProgress progress;
        {
            Workspace creator(Locations(programDir()), std::make_unique<UserSettings>(userIni()), prompter, progress);
            const bool made = runAction(prompter, [&] {
                creator.create({});
                creator.dataModule().CreateDatabase(databaseDir() + QStringLiteral("/ProductProjects.DB"));
            });
            if (!made)
                return indexes;
        }
        Database db;
        db.open(databaseDir());
        for (const QString &name : names)
            indexes << benchproject::fillProject(db, rows, name);
        return indexes;
    }

    // --- the program handed to the caller ----------------------------------------
    struct Started
    {
        ScriptedPrompter *prompter = nullptr;
        std::unique_ptr<DesktopShell> shell;
        TfrmQuorimetMain &window() { return shell->window(); }
        Workspace &workspace() { return shell->workspace(); }
    };

    // Starts the program; beforeShow runs between the creation of the shell
    // and its first showing (where the windows of a run are registered).
    Started start(const std::function<void(DesktopShell &)> &beforeShow = {})
    {
        Started s;
        auto prompter = std::make_unique<ScriptedPrompter>();
        s.prompter = prompter.get();
        s.shell = std::make_unique<DesktopShell>(Locations(programDir()), QStringList{QStringLiteral("quorimet")},
                                                 nullptr, std::move(prompter),
                                                 std::make_unique<UserSettings>(userIni()));
        if (s.shell->failed())
            return s;
        if (beforeShow)
            beforeShow(*s.shell);
        s.shell->window().show();
        // Generous: a loaded machine may take seconds to open the database.
        const bool connected = QTest::qWaitFor([&] { return s.shell->workspace().dataModule().connected(); }, 30000);
        Q_UNUSED(connected);
        QTest::qWait(20);
        return s;
    }

    // Closes the window as the user does and ends the program.
    static void quit(Started &s)
    {
        s.shell->window().close();
        s.shell.reset();
    }

    // Picks a project in the project selector, as a click does.
    static bool chooseProject(Started &s, const QString &name)
    {
        QComboBox *selector = s.window().projectSelector();
        const int entry = selector->findText(name);
        if (entry < 0)
            return false;
        selector->setCurrentIndex(entry);
        Q_EMIT selector->activated(entry);
        return s.workspace().currentProjectIndex() == selector->itemData(entry).toInt();
    }

    // Picks an estimation method by its code, as a click does.
    static bool chooseMethod(Started &s, const QString &code)
    {
        QComboBox *selector = s.window().methodSelector();
        const int entry = selector->findData(code);
        if (entry < 0)
            return false;
        selector->setCurrentIndex(entry);
        Q_EMIT selector->activated(entry);
        return s.workspace().selectedMethod() == code;
    }

    // --- the program kept in the fixture -----------------------------------------
    // Starts (or restarts) the program, answering yes by default, and waits
    // for its start-up display.
    void run()
    {
        shell.reset();
        auto p = std::make_unique<ScriptedPrompter>();
        prompter = p.get();
        prompter->setDefaultAnswer(true);
        shell = std::make_unique<DesktopShell>(Locations(programDir()), QStringList{QStringLiteral("quorimet")}, nullptr,
                                               std::move(p), std::make_unique<UserSettings>(userIni()));
        QVERIFY(!shell->failed());
        shell->window().resize(1200, 850);
        shell->window().show();
        QVERIFY(QTest::qWaitFor([this] { return shell->workspace().dataModule().connected(); }));
        QTest::qWait(20);
        QApplication::setActiveWindow(&shell->window());
    }

    Workspace &ws() { return shell->workspace(); }
    Database &db() { return shell->workspace().dataModule().db(); }
    TMyStatusBarBase &statusBar() { return shell->workspace().statusBar(); }
    TfrmQuorimetMain &window() { return shell->window(); }
    FormWindows &forms() { return *shell->findChild<FormWindows *>(); }
    // Triggers a main window action as a menu click does.
    void trigger(const QString &name)
    {
        QAction *a = window().action(name);
        QVERIFY2(a, qPrintable(name));
        QVERIFY2(a->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
        a->trigger();
    }
    int count(const QString &sql, const QVariantMap &params = {}) { return db().scalar(sql, params).toInt(); }
    // The texts the status bar reports now: the errors it collects since it
    // was last cleared, its hint (the whole of a shortened text) and its text.
    QStringList reported()
    {
        QStringList all = currentCollectedMessages(statusBar());
        for (const QString &text : {statusBar().hint(), statusBar().shownText()})
            if (!text.isEmpty())
                all << text;
        // A message too wide for the panel is shown cut, its whole text in the
        // hint, broken after the cut part: once the panel's width is known.
        if (statusBar().shownText().endsWith(QStringLiteral("...")))
            all << QString(statusBar().hint()).remove(QStringLiteral("\r\n"));
        return all;
    }

    ScriptedPrompter *prompter = nullptr;
    std::unique_ptr<DesktopShell> shell;

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

// The offscreen platform's screen is 800 pixels wide, narrower than the main
// window: the window would keep changing size and nothing could float beside
// it. The tests run on a desktop-sized screen instead.
inline int runOnDesktopScreen(int argc, char **argv, const std::function<int(int, char **)> &run)
{
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/qm_screen_XXXXXX.json"));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && config.open()) {
        config.write(R"({"screens":[{"name":"desk","x":0,"y":0,"width":1920,"height":1200,)"
                     R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    return run(argc, argv);
}

} // namespace quorimet::testing

// QTEST_MAIN on the desktop-sized offscreen screen.
#define QUORIMET_GUI_TEST_MAIN(TestObject)                                                                      \
    int main(int argc, char **argv)                                                                             \
    {                                                                                                           \
        return quorimet::testing::runOnDesktopScreen(argc, argv, [](int c, char **v) {                          \
            QApplication app(c, v);                                                                             \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                                            \
            TestObject test;                                                                                    \
            QTEST_SET_MAIN_SOURCE_PATH                                                                          \
            return QTest::qExec(&test, c, v);                                                                   \
        });                                                                                                     \
    }
