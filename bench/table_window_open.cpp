// Prints how fast a grid window opens and scrolls on a project with 10 000
// rows in its table, in the real program: the View action executed to the
// first painted grid, the grid scrolled to its last row, and a walk through
// the whole table in 100 steps (the slowest step shows a stall). Also the
// reading of the rows alone (the table window's refresh), for comparison.

#include "desktop_bench.h"

#include "session/table_windows.h"
#include "desktop/desktop_shell.h"
#include "shell/dock_sites.h"
#include "shell/main_window.h"
#include "tables/table_logic.h"
#include "tables/table_window.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <cstdio>

using namespace quorimet;

namespace {

constexpr int RowsPerTable = 10000;
constexpr int Runs = 5;
constexpr int Steps = 100;

struct Window
{
    const char *action;
    const char *name;
    const char *caption;
};

const Window Windows[] = {
    {"ActShowObjects", "frmObjectsDG", "objects"},
    {"ActShowUse_Cases", "frmUse_CasesDG", "use cases"},
    {"ActShowQuality", "frmQualityDg", "quality (recalculated on showing)"},
    {"ActShowRisks", "frmRisksDG", "risks (recalculated on showing)"},
};

struct Figures
{
    QList<double> open, refresh, toEnd, walk, slowestStep;
};

// Processes events until done() holds, at most timeoutMs.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    benchdesktop::chooseDisplay();
    QApplication app(argc, argv);
    benchdesktop::Installation installation;
    if (!installation.prepare() || installation.createDatabase(RowsPerTable) < 0)
        return 1;

    QList<Figures> figures(std::size(Windows));
    int shownRows = 0;
    for (int run = 0; run < Runs; ++run) {
        DesktopShell shell(Locations(installation.programDir()), {QStringLiteral("quorimet")}, nullptr,
                           std::make_unique<ScriptedPrompter>(), std::make_unique<UserSettings>(installation.userIni()));
        if (shell.failed())
            return 1;
        shell.window().show();
        if (!waitFor([&] { return shell.workspace().dataModule().connected(); }, 30000)) {
            std::fprintf(stderr, "the database did not open\n");
            return 1;
        }
        waitFor([] { return false; }, 50);
        for (std::size_t i = 0; i < std::size(Windows); ++i) {
            const Window &def = Windows[i];
            QAction *view = shell.window().action(QString::fromLatin1(def.action));
            QElapsedTimer timer;
            timer.start();
            view->trigger();
            auto *w = qobject_cast<TableWindow *>(shell.docks().window(QString::fromLatin1(def.name)));
            if (!w) {
                std::fprintf(stderr, "%s did not open\n", def.name);
                return 1;
            }
            QTableView *grid = w->grid();
            benchdesktop::PaintCounter painted(grid->viewport());
            painted.waitForPaint();
            figures[i].open << timer.nsecsElapsed() / 1e6;
            shownRows = grid->model()->rowCount();

            timer.restart();
            grid->scrollToBottom();
            painted.waitForPaint();
            figures[i].toEnd << timer.nsecsElapsed() / 1e6;

            QScrollBar *bar = grid->verticalScrollBar();
            double slowest = 0;
            timer.restart();
            for (int step = 0; step <= Steps; ++step) {
                QElapsedTimer one;
                one.start();
                bar->setValue(bar->maximum() * step / Steps);
                painted.waitForPaint(1000);
                slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
            }
            figures[i].walk << timer.nsecsElapsed() / 1e6;
            figures[i].slowestStep << slowest;

            // The rows read again alone, without any painting.
            timer.restart();
            w->logic().RefreshForProject();
            figures[i].refresh << timer.nsecsElapsed() / 1e6;

            // Hidden again, so that the next run opens it afresh.
            view->trigger();
        }
        shell.window().close();
    }

    std::printf("grid windows on a project with %d rows per table (%d shown), median of %d runs:\n", RowsPerTable, shownRows, Runs);
    for (std::size_t i = 0; i < std::size(Windows); ++i) {
        const Figures &f = figures[i];
        std::printf("  %s\n", Windows[i].caption);
        std::printf("    View action to first painted grid: %8.1f ms\n", median(f.open));
        std::printf("    rows read again (refresh only):    %8.1f ms\n", median(f.refresh));
        std::printf("    scroll to the last row, painted:   %8.1f ms\n", median(f.toEnd));
        std::printf("    walk through all rows, %d steps:  %8.1f ms (slowest step %.1f ms)\n", Steps, median(f.walk),
                    median(f.slowestStep));
    }
    return 0;
}
