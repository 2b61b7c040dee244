#pragma once

// What the desktop benchmarks share: an isolated program directory with the
// shipped creation script, a database made from it, and a way to wait until a
// window has really been painted.

#include "desktop_project.h"

#include "base/locations.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/user_settings.h"
#include "database/data_module.h"
#include "session/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace quorimet::benchdesktop {

// The desktop needs a display; without one the benchmarks paint offscreen.
inline void chooseDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

class Installation
{
public:
    bool prepare()
    {
        const QString script = QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr");
        if (!QFile::exists(script)) {
            std::fprintf(stderr, "build the project first: %s is missing\n", qPrintable(script));
            return false;
        }
        if (!m_tmp.isValid())
            return false;
        QDir().mkpath(programDir());
        QDir().mkpath(path(QStringLiteral("tmp")));
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
        if (!QFile::copy(script, programDir() + QStringLiteral("Quorimet.scr")))
            return false;
        QFile settings(programDir() + QStringLiteral("Quorimet.INI"));
        if (!settings.open(QIODevice::WriteOnly))
            return false;
        settings.write(QStringList{QStringLiteral("PDOXUSRLocation=") + path(QStringLiteral("net")),
                                   QStringLiteral("LogDir=") + path(QStringLiteral("logs")),
                                   QStringLiteral("DefaultDatabase=") + databaseDir() + u'/'}
                           .join(u'\n')
                           .toUtf8());
        return true;
    }

    // The database with one project of rows rows per table; its index, -1 on failure.
    int createDatabase(int rows)
    {
        ScriptedPrompter prompter;
        NullProgress progress;
        {
            Workspace creator(Locations(programDir()), std::make_unique<UserSettings>(userIni()), prompter, progress);
            if (!runAction(prompter, [&] {
                    creator.create({});
                    creator.dataModule().CreateDatabase(databaseDir() + QStringLiteral("/ProductProjects.DB"));
                }))
                return -1;
        }
        try {
            Database db;
            db.open(databaseDir());
            return benchproject::fillProject(db, rows);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "filling the project failed: %s\n", e.what());
            return -1;
        }
    }

    QString path(const QString &rel) const { return QDir::cleanPath(m_tmp.path() + u'/' + rel); }
    QString programDir() const { return path(QStringLiteral("app/bin")) + u'/'; }
    QString userIni() const { return path(QStringLiteral("user.ini")); }
    QString databaseDir() const { return path(QStringLiteral("db")); }

private:
    QTemporaryDir m_tmp;
};

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int count() const { return m_count; }
    // Nanoseconds on clock when the first paint began; -1 before it.
    void setClock(const QElapsedTimer *clock) { m_clock = clock; }
    qint64 firstPaintNs() const { return m_firstPaint; }

    // Processes events until the widget painted again (at most timeoutMs).
    bool waitForPaint(int timeoutMs = 5000)
    {
        const int before = m_count;
        QElapsedTimer timer;
        timer.start();
        while (m_count == before && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return m_count != before;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            if (m_count == 0 && m_clock)
                m_firstPaint = m_clock->nsecsElapsed();
            ++m_count;
        }
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    int m_count = 0;
    const QElapsedTimer *m_clock = nullptr;
    qint64 m_firstPaint = -1;
};

} // namespace quorimet::benchdesktop
