// Prints how long the quality and the risk window take to open on a project
// with 100 000 rows in their tables: in the desktop program, the View action
// executed (the window made, its factors recalculated, its rows read and
// docked) to the first painted grid, against reference_factor_window_open,
// a bare Qt program that opens a QTableView over the same rows of the same
// table, docked the same way in a grid of the same size. Each opening runs in
// a process of its own after the program has started; the programs alternate,
// the order swapped from pair to pair, and each figure is the median of the
// pairs' ratios with the lowest and the highest. The reference runs twice:
// with every row fetched before the grid shows (the desktop reads every row),
// which is the bound, and with QSqlQueryModel's own block-wise fetching, for
// what a grid that reads only what it shows could reach. Before measuring,
// the reference's rows are compared with the desktop's (count, first, last).
//
// Usage: bench_factor_window_open [--rows N] [--pairs N]

#include "desktop_bench.h"

#include "desktop/desktop_shell.h"
#include "shell/dock_sites.h"
#include "shell/main_window.h"
#include "tables/table_window.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace quorimet;

namespace {

constexpr int DefaultRows = 100000;
constexpr int DefaultPairs = 7;

struct Window
{
    const char *action;
    const char *name;
    const char *table; // the reference's name for it
    const char *caption;
};

const Window Windows[] = {
    {"ActShowQuality", "frmQualityDg", "quality", "quality window"},
    {"ActShowRisks", "frmRisksDG", "risks", "risk window"},
};

QString cellText(const QAbstractItemModel &model, int row)
{
    QString text = model.data(model.index(row, 0)).toString();
    text.replace(u' ', u'_');
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// The desktop child: starts the program, waits until the database is open,
// then opens one window by its View action and times it to the painted grid.
int childMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString action = QString::fromLocal8Bit(argv[4]);
    const QString name = QString::fromLocal8Bit(argv[5]);
    DesktopShell shell(Locations(QString::fromLocal8Bit(argv[2])), {QStringLiteral("quorimet")}, nullptr,
                       std::make_unique<ScriptedPrompter>(),
                       std::make_unique<UserSettings>(QString::fromLocal8Bit(argv[3])));
    if (shell.failed())
        return 1;
    shell.window().show();
    QElapsedTimer wait;
    wait.start();
    while (!shell.workspace().dataModule().connected() && wait.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Whatever the start-up display left for the event loop is done first.
    wait.restart();
    while (wait.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QAction *view = shell.window().action(action);
    if (!view || shell.docks().isShown(name)) {
        std::fprintf(stderr, "%s cannot be opened\n", qPrintable(name));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    view->trigger();
    auto *w = qobject_cast<TableWindow *>(shell.docks().window(name));
    if (!w) {
        std::fprintf(stderr, "%s did not open\n", qPrintable(name));
        return 1;
    }
    QTableView *grid = w->grid();
    benchdesktop::PaintCounter painted(grid->viewport());
    painted.waitForPaint(60000);
    const double ms = timer.nsecsElapsed() / 1e6;
    const QAbstractItemModel &model = *grid->model();
    std::printf("opened %.2f %d %s %s %d %d\n", ms, model.rowCount(), qPrintable(cellText(model, 0)),
                qPrintable(cellText(model, model.rowCount() - 1)), grid->width(), grid->height());
    std::fflush(stdout);
    // Ends without the shell's saving of the layout: the next start is alike.
    std::_Exit(0);
}

struct Opening
{
    double ms = -1;
    int rows = 0;
    QString first, last;
    int width = 0, height = 0;
};

Opening run(const QString &program, const QStringList &args)
{
    Opening o;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, args);
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return o;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() >= 7 && f.first() == "opened") {
            o.ms = f.at(1).toDouble();
            o.rows = f.at(2).toInt();
            o.first = QString::fromUtf8(f.at(3));
            o.last = QString::fromUtf8(f.at(4));
            o.width = f.at(5).toInt();
            o.height = f.at(6).toInt();
        }
    }
    return o;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

QString spread(const QList<double> &v, const char *format)
{
    if (v.isEmpty())
        return {};
    const auto [lo, hi] = std::minmax_element(v.cbegin(), v.cend());
    return QString::asprintf(format, median(v)) + QStringLiteral(" (") + QString::asprintf(format, *lo) + u'-'
           + QString::asprintf(format, *hi) + u')';
}

} // namespace

int main(int argc, char **argv)
{
    benchdesktop::chooseDisplay();
    if (argc >= 6 && qstrcmp(argv[1], "--desktop") == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    int rows = DefaultRows;
    int pairs = DefaultPairs;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--rows") == 0)
            rows = std::max(1, std::atoi(argv[++i]));
        else if (qstrcmp(argv[i], "--pairs") == 0)
            pairs = std::max(1, std::atoi(argv[++i]));
    }
    const QString reference = QCoreApplication::applicationDirPath() + QStringLiteral("/reference_factor_window_open");
    if (!QFile::exists(reference)) {
        std::fprintf(stderr, "build reference_factor_window_open first: %s is missing\n", qPrintable(reference));
        return 1;
    }
    benchdesktop::Installation inst;
    QElapsedTimer fill;
    fill.start();
    const int project = inst.prepare() ? inst.createDatabase(rows) : -1;
    if (project < 0) {
        std::fprintf(stderr, "preparing the database failed\n");
        return 1;
    }
    std::printf("project with %d rows per table made in %.1f s\n", rows, fill.elapsed() / 1000.0);
    const QString self = QCoreApplication::applicationFilePath();
    const QString file = inst.databaseDir() + u'/' + Database::FileName;
    for (const Window &w : Windows) {
        const QStringList desktopArgs{QStringLiteral("--desktop"), inst.programDir(), inst.userIni(),
                                      QString::fromLatin1(w.action), QString::fromLatin1(w.name)};
        // A first opening of each, which also gives the grid's size and shows
        // that the reference reads the rows the desktop shows.
        const Opening seen = run(self, desktopArgs);
        if (seen.ms < 0) {
            std::fprintf(stderr, "the desktop program did not open the %s\n", w.caption);
            return 1;
        }
        const auto referenceArgs = [&](const char *fetch) {
            return QStringList{file,
                               QString::number(project),
                               QString::fromLatin1(w.table),
                               QString::fromLatin1(fetch),
                               QString::number(seen.width),
                               QString::number(seen.height)};
        };
        const Opening refSeen = run(reference, referenceArgs("all"));
        run(reference, referenceArgs("lazy"));
        if (refSeen.rows != seen.rows || refSeen.first != seen.first || refSeen.last != seen.last) {
            std::fprintf(stderr, "the reference does not show the %s's rows: %d (%s .. %s) against %d (%s .. %s)\n",
                         w.caption, refSeen.rows, qPrintable(refSeen.first), qPrintable(refSeen.last), seen.rows,
                         qPrintable(seen.first), qPrintable(seen.last));
            return 1;
        }

        QList<double> desktop, all, lazy, ratioAll, ratioLazy;
        for (int i = 0; i < pairs; ++i) {
            Opening d, a, l;
            if (i % 2 == 0) {
                d = run(self, desktopArgs);
                a = run(reference, referenceArgs("all"));
                l = run(reference, referenceArgs("lazy"));
            } else {
                l = run(reference, referenceArgs("lazy"));
                a = run(reference, referenceArgs("all"));
                d = run(self, desktopArgs);
            }
            if (d.ms < 0 || a.ms < 0 || l.ms < 0) {
                std::fprintf(stderr, "an opening failed\n");
                return 1;
            }
            desktop << d.ms;
            all << a.ms;
            lazy << l.ms;
            ratioAll << d.ms / a.ms;
            ratioLazy << d.ms / l.ms;
        }
        std::printf("%s, %d rows (%s .. %s), grid %dx%d, %d pairs alternated:\n", w.caption, seen.rows,
                    qPrintable(seen.first), qPrintable(seen.last), seen.width, seen.height, pairs);
        std::printf("  desktop, View action to the painted grid:        %s ms\n", qPrintable(spread(desktop, "%.1f")));
        std::printf("  bare QTableView, every row fetched:              %s ms\n", qPrintable(spread(all, "%.1f")));
        std::printf("  bare QTableView, QSqlQueryModel's own fetching:  %s ms\n", qPrintable(spread(lazy, "%.1f")));
        std::printf("  ratio to every row fetched: %s (target at most 2)\n", qPrintable(spread(ratioAll, "%.2f")));
        std::printf("  ratio to the block-wise fetching: %s\n", qPrintable(spread(ratioLazy, "%.2f")));
    }
    std::printf("platform: %s\n", qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")));
    return 0;
}
