// Prints how fast a grid window opens and scrolls on a project with 10 000
// rows in its table, in the real program: the View action executed to the
// first painted grid, the grid scrolled to its last row, and a walk through
// the whole table in 100 steps (the slowest step shows a stall). Also the
// reading of the rows alone (the table window's refresh), for comparison.
//
// Memory and time to open: the heap a window takes from its View action to
// its first painted grid, per row shown, and the time that takes, against a
// bare QTableView over the same rows, columns and order in a process of its
// own (bench/reference/table_window_memory.cpp, Qt and sqlite3 only, the rows
// held as compactly as text can be), run after each of the system's openings;
// the median of the pairs' ratios with the lowest and highest.
//
// usage: bench_table_window_open [rows per table ...] [--runs N]   (10000 by default)

#include "desktop_bench.h"

#include "session/table_windows.h"
#include "desktop/desktop_shell.h"
#include "shell/dock_sites.h"
#include "shell/main_window.h"
#include "tables/table_logic.h"
#include "tables/table_window.h"
#include "tables/dataset.h"
#include "database/database.h"
#include "database/sql_dialect.h"

#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <malloc.h>

using namespace quorimet;

namespace {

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
    QList<double> bytesPerRow, referenceBytesPerRow, ratio;
    QList<double> referenceOpen, openRatio;
};

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The statement that selects the rows a dataset shows in its order, its
// filter's values written out, for the reference grid.
QString selectOf(Dataset &ds)
{
    QStringList terms;
    for (const FilterTerm &t : ds.filter()) {
        const QString column = sql::quoteIdentifier(t.column);
        if (t.value.isNull())
            terms.append(column + QStringLiteral(" is null"));
        else if (t.value.typeId() == QMetaType::QString)
            terms.append(column + QStringLiteral(" = '") + t.value.toString().replace(u'\'', QStringLiteral("''")) + u'\'');
        else
            terms.append(column + QStringLiteral(" = ") + t.value.toString());
    }
    QString select = QStringLiteral("select rowid, * from ") + sql::quoteIdentifier(ds.schemaTableName());
    if (!terms.isEmpty())
        select += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    QStringList order;
    for (const QString &c : ds.orderBy())
        order.append(sql::quoteIdentifier(c));
    if (order.isEmpty())
        for (const ColumnInfo &c : ds.database().columns(ds.schemaTableName()))
            if (c.primaryKey)
                order.append(sql::quoteIdentifier(c.name));
    order.append(QStringLiteral("rowid"));
    return select + QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
}

struct Reference
{
    double bytesPerRow = -1; // -1 when it failed
    double openMs = -1;
};

// The reference grid over the same statement.
Reference runReference(const QString &databaseFile, const QString &select, int expectedRows)
{
#ifdef QUORIMET_REFERENCE_GRID
    QProcess process;
    process.start(QStringLiteral(QUORIMET_REFERENCE_GRID), {databaseFile, select});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        std::fprintf(stderr, "the reference grid failed: %s\n", process.readAllStandardError().constData());
        return {};
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const auto rows = QRegularExpression(QStringLiteral("rows=(\\d+)")).match(out);
    const auto perRow = QRegularExpression(QStringLiteral("bytes_per_row=([0-9.]+)")).match(out);
    const auto open = QRegularExpression(QStringLiteral("open_ms=([0-9.]+)")).match(out);
    if (!rows.hasMatch() || !perRow.hasMatch() || !open.hasMatch())
        return {};
    if (rows.captured(1).toInt() != expectedRows) {
        std::fprintf(stderr, "the reference read %s rows, the window shows %d\n", qPrintable(rows.captured(1)), expectedRows);
        return {};
    }
    return {perRow.captured(1).toDouble(), open.captured(1).toDouble()};
#else
    Q_UNUSED(databaseFile);
    Q_UNUSED(select);
    Q_UNUSED(expectedRows);
    return {};
#endif
}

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
    QList<int> sizes;
    int Runs = 5;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            Runs = std::max(1, args.at(++i).toInt());
        else if (args.at(i).toInt() > 0)
            sizes.append(args.at(i).toInt());
    }
    if (sizes.isEmpty())
        sizes.append(10000);
    for (const int RowsPerTable : sizes) {
    benchdesktop::Installation installation;
    if (!installation.prepare() || installation.createDatabase(RowsPerTable) < 0)
        return 1;

    QList<Figures> figures(std::size(Windows));
    QList<int> shown(std::size(Windows));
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
            const std::size_t heapBefore = heapInUse();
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
            const std::size_t heapAfter = heapInUse();
            const int shownRows = grid->model()->rowCount();
            shown[i] = shownRows;
            if (shownRows > 0) {
                const double own = double(qint64(heapAfter) - qint64(heapBefore)) / shownRows;
                const Reference reference = runReference(Database::databaseFile(installation.databaseDir()),
                                                         selectOf(w->dataset()), shownRows);
                figures[i].bytesPerRow << own;
                if (reference.bytesPerRow > 0) {
                    figures[i].referenceBytesPerRow << reference.bytesPerRow;
                    figures[i].ratio << own / reference.bytesPerRow;
                    figures[i].referenceOpen << reference.openMs;
                    figures[i].openRatio << figures[i].open.last() / reference.openMs;
                }
            }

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

    std::printf("grid windows on a project with %d rows per table, median of %d runs:\n", RowsPerTable, Runs);
    for (std::size_t i = 0; i < std::size(Windows); ++i) {
        const Figures &f = figures[i];
        std::printf("  %s (%d rows shown)\n", Windows[i].caption, shown[i]);
        if (!f.ratio.isEmpty()) {
            const auto [low, high] = std::minmax_element(f.ratio.cbegin(), f.ratio.cend());
            std::printf("    heap per row, window / bare grid:  %8.0f B / %.0f B = %.2fx (%.2f-%.2f)\n", median(f.bytesPerRow),
                        median(f.referenceBytesPerRow), median(f.ratio), *low, *high);
        } else if (!f.bytesPerRow.isEmpty()) {
            std::printf("    heap per row (no reference):       %8.0f B\n", median(f.bytesPerRow));
        }
        if (!f.openRatio.isEmpty()) {
            const auto [low, high] = std::minmax_element(f.openRatio.cbegin(), f.openRatio.cend());
            std::printf("    View action to first painted grid: %8.1f ms / %.1f ms = %.2fx (%.2f-%.2f)\n", median(f.open),
                        median(f.referenceOpen), median(f.openRatio), *low, *high);
        } else {
            std::printf("    View action to first painted grid: %8.1f ms\n", median(f.open));
        }
        std::printf("    rows read again (refresh only):    %8.1f ms\n", median(f.refresh));
        std::printf("    scroll to the last row, painted:   %8.1f ms\n", median(f.toEnd));
        std::printf("    walk through all rows, %d steps:  %8.1f ms (slowest step %.1f ms)\n", Steps, median(f.walk),
                    median(f.slowestStep));
    }
    std::fflush(stdout);
    }
    return 0;
}
