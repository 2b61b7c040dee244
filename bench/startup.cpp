// Prints how long the desktop program takes from its start to the shown main
// window on an existing database whose current project's state list shows
// five table windows (besides the results and the product/project window),
// against a bare Qt Widgets program that shows one empty main window, both
// measured in the same run, alternately, on the same display.

#include "bench_util.h"
#include "desktop_bench.h"

#include "desktop/desktop_shell.h"
#include "shell/dock_sites.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QProcess>

#include <cstdlib>

using namespace quorimet;

namespace {

constexpr int Runs = 9;
constexpr int RowsPerTable = 200;
const QStringList FiveWindows{QStringLiteral("ActShowActors"), QStringLiteral("ActShowObjects"),
                              QStringLiteral("ActShowComponents"), QStringLiteral("ActShowQuality"),
                              QStringLiteral("ActShowResources")};

std::unique_ptr<DesktopShell> startShell(benchdesktop::Installation &inst)
{
    auto shell = std::make_unique<DesktopShell>(Locations(inst.programDir()), QStringList{QStringLiteral("quorimet")},
                                                nullptr, std::make_unique<ScriptedPrompter>(),
                                                std::make_unique<UserSettings>(inst.userIni()));
    return shell;
}

// The child programs: each shows its window, waits for its first paint,
// prints "shown" and ends.
int childMain(int argc, char **argv, bool desktop, const QString &programDir, const QString &userIni)
{
    QElapsedTimer phases;
    phases.start();
    QApplication app(argc, argv);
    const double appMs = phases.nsecsElapsed() / 1e6;
    std::unique_ptr<DesktopShell> shell;
    std::unique_ptr<QMainWindow> bare;
    QWidget *window = nullptr;
    if (desktop) {
        shell = std::make_unique<DesktopShell>(Locations(programDir), QStringList{QStringLiteral("quorimet")}, nullptr,
                                               std::make_unique<ScriptedPrompter>(),
                                               std::make_unique<UserSettings>(userIni));
        window = &shell->window();
    } else {
        bare = std::make_unique<QMainWindow>();
        bare->resize(1106, 790);
        window = bare.get();
    }
    const double madeMs = phases.nsecsElapsed() / 1e6;
    benchdesktop::PaintCounter paints(window);
    paints.setClock(&phases);
    window->show();
    if (shell) {
        // Shown means: the database open and the state list's windows docked.
        while (!shell->workspace().dataModule().connected())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        window->update();
    }
    const double displayMs = phases.nsecsElapsed() / 1e6;
    paints.waitForPaint();
    const double paintMs = phases.nsecsElapsed() / 1e6;
    int shown = 0;
    if (shell) {
        for (const QString &name : shell->docks().names())
            shown += shell->docks().isShown(name) ? 1 : 0;
    }
    std::printf("shown %d %.1f %.1f %.1f %.1f %.1f\n", shown, appMs, madeMs, displayMs, paintMs,
                paints.firstPaintNs() / 1e6);
    std::fflush(stdout);
    // The shell's destruction saves the layout; a measured start must not
    // change the next one's, so the child ends without it.
    std::_Exit(0);
}

// Process start to the child's "shown" line.
// The child's own phases: application made, window made, start-up display
// run, painted (ms since its main began).
struct Phases
{
    QList<double> app, made, display, paint, firstPaint;
};

double timedStart(const QStringList &args, int *shownWindows, Phases *phases = nullptr)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForStarted(10000))
        return -1;
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    const double ms = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(10000);
    const QList<QByteArray> fields = out.trimmed().split(' ');
    if (shownWindows && fields.size() >= 2)
        *shownWindows = fields.at(1).toInt();
    if (phases && fields.size() >= 6) {
        phases->app << fields.at(2).toDouble();
        phases->made << fields.at(3).toDouble();
        phases->display << fields.at(4).toDouble();
        phases->paint << fields.at(5).toDouble();
        if (fields.size() >= 7)
            phases->firstPaint << fields.at(6).toDouble();
    }
    return out.startsWith("shown") ? ms : -1;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    benchdesktop::chooseDisplay();
    if (argc >= 2 && qstrcmp(argv[1], "--bare") == 0)
        return childMain(argc, argv, false, {}, {});
    if (argc >= 4 && qstrcmp(argv[1], "--desktop") == 0)
        return childMain(argc, argv, true, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QApplication app(argc, argv);
    benchdesktop::Installation inst;
    if (!inst.prepare() || inst.createDatabase(RowsPerTable) < 0) {
        std::fprintf(stderr, "preparing the database failed\n");
        return 1;
    }

    // The project's state list: five table windows shown, stored at closing.
    {
        auto shell = startShell(inst);
        shell->window().show();
        while (!shell->workspace().dataModule().connected())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (const QString &name : FiveWindows) {
            QAction *a = shell->window().action(name);
            if (a && !a->isChecked())
                a->trigger();
        }
        shell->window().close();
    }

    const QStringList desktopArgs{QStringLiteral("--desktop"), inst.programDir(), inst.userIni()};
    const QStringList bareArgs{QStringLiteral("--bare")};
    // One start of each before measuring: files, fonts and plugins are warm.
    int shownWindows = 0;
    timedStart(desktopArgs, &shownWindows);
    timedStart(bareArgs, nullptr);

    QList<double> desktop;
    QList<double> bare;
    Phases desktopPhases;
    Phases barePhases;
    for (int i = 0; i < Runs; ++i) {
        desktop << timedStart(desktopArgs, &shownWindows, &desktopPhases);
        bare << timedStart(bareArgs, nullptr, &barePhases);
        if (desktop.last() < 0 || bare.last() < 0) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
    }
    const double d = median(desktop);
    const double b = median(bare);
    // The first paint seen from outside: the whole start less what the child
    // did after its first paint.
    QList<double> desktopFirst;
    QList<double> bareFirst;
    for (int i = 0; i < Runs; ++i) {
        desktopFirst << desktop.at(i) - (desktopPhases.paint.at(i) - desktopPhases.firstPaint.at(i));
        bareFirst << bare.at(i) - (barePhases.paint.at(i) - barePhases.firstPaint.at(i));
    }
    const double df = median(desktopFirst);
    const double bf = median(bareFirst);
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("windows shown at start: %d (5 from the state list, results, product/project, productivity)\n",
                shownWindows);
    std::printf("process start to painted window, each program its own process:\n");
    std::printf("bare Qt Widgets program, one empty main window: %8.1f ms (median of %d)\n", b, Runs);
    std::printf("desktop program, database open, windows docked: %8.1f ms (median of %d)\n", d, Runs);
    std::printf("ratio: %.2f (target: at most 1.5)\n", b > 0 ? d / b : 0.0);
    std::printf("process start to the first painted frame of the main window (menus, tool bar, page controls;\n"
                "the database opens after it):\n");
    std::printf("bare Qt Widgets program:                         %8.1f ms\n", bf);
    std::printf("desktop program:                                 %8.1f ms\n", df);
    std::printf("ratio: %.2f\n", bf > 0 ? df / bf : 0.0);
    const auto phaseLine = [](const char *what, const Phases &p) {
        std::printf("  %-8s inside the process: application %.1f, window made %.1f, first paint %.1f, start-up display "
                    "%.1f, painted %.1f ms\n",
                    what, median(p.app), median(p.made), median(p.firstPaint), median(p.display), median(p.paint));
    };
    phaseLine("bare", barePhases);
    phaseLine("desktop", desktopPhases);
    return 0;
}
