#pragma once

// The desktop program as a user starts it, on a fresh database in a private
// directory, with recorded message boxes and scripted file dialogs. Shared by
// the form and import tests.

#include "base/locations.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "database/data_module.h"
#include "database/database.h"
#include "session/workspace.h"
#include "tables/productivity_csv.h"
#include "desktop/desktop_shell.h"
#include "shell/main_window.h"
#include "windows/form_windows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ShellFixture
{
public:
    // A fresh directory with the program's files; false on a set-up failure.
    bool prepare()
    {
        m_root = std::make_unique<QTemporaryDir>();
        if (!m_root->isValid())
            return false;
        QDir().mkpath(programDir());
        QDir().mkpath(root(QStringLiteral("net")));
        for (const char *file : {"Quorimet.scr", "QuorimetDict.xml"})
            if (!QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/") + QLatin1String(file), programDir() + QLatin1String(file)))
                return false;
        QFile ini(programDir() + QStringLiteral("Quorimet.INI"));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        const QStringList lines{QStringLiteral("PDOXUSRLocation=") + root(QStringLiteral("net")),
                                QStringLiteral("LogDir=") + root(QStringLiteral("logs")),
                                QStringLiteral("DefaultDatabase=") + root(QStringLiteral("db")) + u'/',
                                QStringLiteral("UseMessageBox=Y")};
        ini.write(lines.join(u'\n').toUtf8());
        return true;
    }

    // Starts (or restarts) the program and waits for its start-up display.
    void start()
    {
        shell.reset();
        auto p = std::make_unique<quorimet::ScriptedPrompter>();
        prompter = p.get();
        prompter->setDefaultAnswer(true);
        shell = std::make_unique<quorimet::DesktopShell>(
            quorimet::Locations(programDir()), QStringList{QStringLiteral("quorimet")}, nullptr, std::move(p),
            std::make_unique<quorimet::UserSettings>(root(QStringLiteral("user.ini"))));
        QVERIFY(!shell->failed());
        shell->window().resize(1200, 850);
        shell->window().show();
        QVERIFY(QTest::qWaitFor([this] { return shell->workspace().dataModule().connected(); }));
        QTest::qWait(20);
        QApplication::setActiveWindow(&shell->window());
    }

    QString root(const QString &rel = {}) const { return QDir::cleanPath(m_root->path() + u'/' + rel); }
    QString programDir() const { return root(QStringLiteral("app/bin")) + u'/'; }
    static QString sample(const QString &name) { return QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples/") + name; }

    quorimet::Workspace &ws() { return shell->workspace(); }
    quorimet::Database &db() { return shell->workspace().dataModule().db(); }
    quorimet::TMyStatusBarBase &statusBar() { return shell->workspace().statusBar(); }
    quorimet::TfrmQuorimetMain &window() { return shell->window(); }
    quorimet::FormWindows &forms() { return *shell->findChild<quorimet::FormWindows *>(); }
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
        QStringList all = quorimet::currentCollectedMessages(statusBar());
        for (const QString &text : {statusBar().hint(), statusBar().shownText()})
            if (!text.isEmpty())
                all << text;
        // A message too wide for the panel is shown cut, its whole text in the
        // hint, broken after the cut part: once the panel's width is known.
        if (statusBar().shownText().endsWith(QStringLiteral("...")))
            all << QString(statusBar().hint()).remove(QStringLiteral("\r\n"));
        return all;
    }

    quorimet::ScriptedPrompter *prompter = nullptr;
    std::unique_ptr<quorimet::DesktopShell> shell;

private:
    std::unique_ptr<QTemporaryDir> m_root;
};
