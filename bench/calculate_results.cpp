// Prints how long a calculation takes from the Calculate action to the
// painted, filled results window of the desktop program, for a project with
// 10 000 rows in every measurement and factor table, for each method: the
// median of the runs with the lowest and the highest, and the slowest
// method's median against the target.

#include "bench_util.h"
#include "desktop_bench.h"

#include "estimation/calculation_state.h"
#include "session/table_windows.h"
#include "desktop/desktop_shell.h"
#include "shell/main_window.h"
#include "windows/results_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

using namespace quorimet;

namespace {

constexpr int RowsPerTable = 10000;
// The count is odd, so the sorted list has a true middle: index 21 / 2 = 10 has ten runs below it
// and ten above.
constexpr int Runs = 21;
// These codes have to match the item data of the method selector, which is how main finds each
// entry.
const QStringList Methods{QStringLiteral("COMO"), QStringLiteral("COM2"), QStringLiteral("FCPT"), QStringLiteral("DAPT"),
                          QStringLiteral("OBPT"), QStringLiteral("UCPT"), QStringLiteral("TEST"), QStringLiteral("ERRO")};

} // namespace

int main(int argc, char **argv)
{
    // This has to come before QApplication, because Qt reads the platform choice from the
    // environment while the application object is constructed.
    benchdesktop::chooseDisplay();
    QApplication app(argc, argv);
    benchdesktop::Installation inst;
    QElapsedTimer fill;
    fill.start();
    if (!inst.prepare() || inst.createDatabase(RowsPerTable) < 0) {
        std::fprintf(stderr, "preparing the database failed\n");
        return 1;
    }
    std::printf("project with %d rows per table made in %.1f s\n", RowsPerTable, fill.elapsed() / 1000.0);

    auto shell = std::make_unique<DesktopShell>(Locations(inst.programDir()), QStringList{QStringLiteral("quorimet")},
                                                nullptr, std::make_unique<ScriptedPrompter>(),
                                                std::make_unique<UserSettings>(inst.userIni()));
    TfrmQuorimetMain &window = shell->window();
    window.show();
    // No event loop is started with exec(), so events are pumped here by hand. The project
    // selector is read only once the data module reports its connection.
    while (!shell->workspace().dataModule().connected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QComboBox *projects = window.projectSelector();
    const int entry = projects->findText(benchproject::ProjectName);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is emitted by hand to set off what such a choice would. When the project is already
    // the current entry, neither is needed.
    if (entry >= 0 && projects->currentIndex() != entry) {
        projects->setCurrentIndex(entry);
        Q_EMIT projects->activated(entry);
    }
    TfrmCalculation &results = shell->results();
    benchdesktop::PaintCounter paints(&results);
    QAction *calculate = window.action(QStringLiteral("ActCalculate"));
    CalculationEngine &engine = shell->tables().engine();

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("%-6s %22s %18s  %s\n", "method", "median ms (range)", "final effort", "minimum cost");
    double slowest = 0;
    QString slowestMethod;
    for (const QString &method : Methods) {
        QComboBox *methods = window.methodSelector();
        const int m = methods->findData(method);
        // A method that the selector does not offer gets no line in the table.
        if (m < 0)
            continue;
        methods->setCurrentIndex(m);
        Q_EMIT methods->activated(m);
        bool painted = true;
        QList<double> times;
        for (int run = 0; run < Runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            // The COCOMO-II run takes the remembered size unit: the user's
            // time in the dialog is not the program's.
            engine.sizeUnit().setSuppressSizeUnitPrompt(true);
            calculate->trigger();
            // The update asks for a paint even if the calculation changed nothing visible.
            // waitForPaint counts only paints that begin after its own call, so without this
            // request it could wait until its timeout.
            results.update();
            // The wait stands before painted, so that after one missed paint the later runs still
            // wait and are timed alike.
            painted = paints.waitForPaint() && painted;
            times << timer.nsecsElapsed() / 1e6;
        }
        std::sort(times.begin(), times.end());
        const double ms = times.at(times.size() / 2);
        if (ms > slowest) {
            slowest = ms;
            slowestMethod = method;
        }
        const QString range = QStringLiteral("%1 (%2-%3)").arg(ms, 0, 'f', 1).arg(times.first(), 0, 'f', 1).arg(times.last(), 0, 'f', 1);
        // The effort and the cost are read from the window's labels after the last run, outside
        // the timed part.
        std::printf("%-6s %22s %18s  %s%s\n", qPrintable(method), qPrintable(range),
                    qPrintable(results.label(QStringLiteral("LFinalAdjustedEffort"))->text()),
                    qPrintable(results.label(QStringLiteral("LMinimumCost"))->text()), painted ? "" : "  (no paint seen)");
    }
    std::printf("%d runs per method; slowest method %s: median %.1f ms (target: under 100 ms from Calculate to the "
                "filled results window)\n",
                Runs, qPrintable(slowestMethod), slowest);
    window.close();
    return 0;
}
