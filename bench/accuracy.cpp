// Prints, side by side, the three speed figures of how far to trust an
// estimate: the accuracy of a 10 000-row experience cell (target under 1 s),
// the ranges of 10 000 trials beside the plain run (target: under 50 ms more),
// and the comparison of the eight methods beside one run (target: under 5
// times). Each figure is the median over several runs with its range; the
// plain run and the run with ranges alternate, and so do one run and the
// comparison, so that neither side profits from a warmer cache. A run is the
// estimate as the command-line tool runs it (the project record posted with
// its backward calculation). The project holds 1 000 rows in every table; the
// database comes from the shipped creation script.

#include "bench_util.h"
#include "desktop_bench.h"

#include "accuracy/estimate_ranges.h"
#include "accuracy/experience_accuracy.h"
#include "accuracy/experience_cells.h"
#include "accuracy/method_comparison.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/state_list.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "database/database.h"
#include "estimation/calculation_engine.h"
#include "session/startup_view.h"
#include "session/table_windows.h"
#include "session/workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace quorimet;

namespace {

constexpr int ProjectRows = 1000;
constexpr int CellRows = 10000;
constexpr int Runs = 9;

struct Figure
{
    double median = 0;
    double low = 0;
    double high = 0;
};

Figure figureOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.at(values.size() / 2), values.constFirst(), values.constLast()};
}

double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// A cell of CellRows finished projects on a log-normal line.
void fillLargeCell(Database &db)
{
    std::mt19937_64 generator(5);
    std::uniform_real_distribution<double> size(20.0, 20000.0);
    std::normal_distribution<double> noise(0.0, 0.4);
    Database::Transaction transaction(db);
    for (int i = 0; i < CellRows; ++i) {
        const double units = std::round(size(generator));
        const double pm = 0.08 * std::pow(units, 1.05) * std::exp(noise(generator));
        db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                               "Project_Technology, Nr_Units, Nr_Person_Months, Total_Costs) values "
                               "(:n, 'FCPT', 'LRGE', 'CELL', :u, :p, :c)"),
                {{QStringLiteral("n"), QStringLiteral("Large %1").arg(i)},
                 {QStringLiteral("u"), units},
                 {QStringLiteral("p"), pm},
                 {QStringLiteral("c"), std::round(pm * 8000)}});
    }
    transaction.commit();
}

void print(const char *what, const Figure &ours, const char *unit, const char *target)
{
    std::printf("  %-46s %10.2f %-6s (%.2f - %.2f)   target %s\n", what, ours.median, unit, ours.low, ours.high, target);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchdesktop::Installation installation;
    if (!installation.prepare())
        return 1;
    const int project = installation.createDatabase(ProjectRows);
    if (project < 0)
        return 1;
    try {
        Database db;
        db.open(installation.databaseDir());
        fillLargeCell(db);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "filling the experience failed: %s\n", e.what());
        return 1;
    }
    {
        UserSettings user(installation.userIni());
        user.write(QStringLiteral("DBPath"), installation.databaseDir());
        user.write(QStringLiteral("InstallationDate"), QStringLiteral("benchmark"));
        user.write(QStringLiteral("LastProjectName"), benchproject::ProjectName);
        user.sync();
    }

    // The program as the command-line tool runs it: a run posts the project
    // record with its backward calculation.
    ScriptedPrompter prompter;
    NullProgress progress;
    Workspace ws(Locations(installation.programDir()), std::make_unique<UserSettings>(installation.userIni()), prompter,
                 progress);
    NoStartupView view;
    if (!runAction(prompter, [&] { ws.create({}); }))
        return 1;
    TableWindows windows(ws, view);
    if (!runAction(prompter, [&] { ws.startupDisplay(view); }) || ws.currentProjectIndex() != project) {
        std::fprintf(stderr, "the start-up display failed\n");
        return 1;
    }
    Database &db = ws.dataModule().db();
    CalculationEngine &engine = windows.engine();
    const QString method = QStringLiteral("FCPT");
    bool ok = true;
    const auto run = [&] { ok = runAction(prompter, [&] { windows.calculate(method); }) && ok; };
    run(); // the project's default factor rows, given once

    QList<double> accuracy, plainRun, withRanges, oneRun, comparison;
    int largeRows = 0;
    double coverage = 0;
    for (int i = 0; i < Runs; ++i) {
        accuracy << msOf([&] {
            const QList<CellAccuracy> cells =
                experienceAccuracy(cellsOfUnit(readExperienceCells(db), QStringLiteral("FCPT")));
            for (const CellAccuracy &c : cells)
                if (c.key.projectType == QLatin1String("LRGE")) {
                    largeRows = int(c.rows.size());
                    coverage = c.interpolation.coverage;
                }
        });
        plainRun << msOf(run);
        withRanges << msOf([&] {
            run();
            ok = estimateRanges(db, engine.state(), RangeOptions{}).available && ok;
        });
        oneRun << msOf(run);
        comparison << msOf([&] {
            const MethodComparison c =
                compareMethods(windows.calculationContext(), engine.switches(), project, std::nullopt);
            ok = c.methods.size() == 8 && ok;
        });
    }
    if (!ok || largeRows != CellRows) {
        std::fprintf(stderr, "a run failed (%s)\n", qPrintable(ws.statusBar().shownText()));
        return 1;
    }
    const Figure a = figureOf(accuracy);
    const Figure p = figureOf(plainRun);
    const Figure r = figureOf(withRanges);
    QList<double> extra, ratio;
    for (int i = 0; i < Runs; ++i) {
        extra << withRanges.at(i) - plainRun.at(i);
        ratio << comparison.at(i) / oneRun.at(i);
    }
    std::printf("How far to trust an estimate: medians of %d runs (range), a project of %d rows per table\n", Runs,
                ProjectRows);
    print("accuracy of the FCPT cells (one of 10 000 rows)", a, "ms", "< 1000 ms");
    print("plain run (FCPT)", p, "ms", "");
    print("run with ranges, 10 000 trials", r, "ms", "");
    print("  ranges beyond the plain run", figureOf(extra), "ms", "< 50 ms");
    print("one run (FCPT)", figureOf(oneRun), "ms", "");
    print("compare of the eight methods", figureOf(comparison), "ms", "");
    print("  compare / one run", figureOf(ratio), "x", "< 5 x");
    std::printf("  (coverage of the 10 000-row cell's P10-P90 ranges: %.3f)\n", coverage);
    return 0;
}
