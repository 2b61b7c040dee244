// Prints how long the desktop program takes from its start to the painted
// main window on an existing database whose current project's state list
// shows five table windows (besides the results, the product/project and the
// productivity window), against the bare Qt program reference_startup, which
// opens the same database file and shows the same rows of the same project in
// as many grids, docked as tabs of the same page controls with the same tab in
// front, in a window of the same size. The two run as processes of their own,
// alternately, the order swapped from pair to pair; the figure is the median of
// the pairs' ratios with the lowest and the highest. Before measuring, one
// start of each is compared window by window (page control, tab in front, row
// count, first and last row): a reference that shows other rows is refused.
// An empty QMainWindow is timed too, for the first painted frame and to show
// what the Qt start alone costs.
//
// Usage: bench_startup [--pairs N] [--shots DIR]
// --shots saves a picture of each program's painted window into DIR.

#include "bench_util.h"
#include "desktop_bench.h"

#include "desktop/desktop_shell.h"
#include "shell/dock_sites.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMap>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>

#include <cstdlib>

using namespace quorimet;

namespace {

constexpr int DefaultPairs = 15;
constexpr int RowsPerTable = 200;
const QStringList FiveWindows{QStringLiteral("ActShowActors"), QStringLiteral("ActShowObjects"),
                              QStringLiteral("ActShowComponents"), QStringLiteral("ActShowQuality"),
                              QStringLiteral("ActShowResources")};
const char *const ShotVariable = "QUORIMET_BENCH_SHOT";

std::unique_ptr<DesktopShell> startShell(benchdesktop::Installation &inst)
{
    auto shell = std::make_unique<DesktopShell>(Locations(inst.programDir()), QStringList{QStringLiteral("quorimet")},
                                                nullptr, std::make_unique<ScriptedPrompter>(),
                                                std::make_unique<UserSettings>(inst.userIni()));
    return shell;
}

// The first cell of a grid's row, as the layout line carries it.
QString cellText(const QAbstractItemModel &model, int row)
{
    QString text = model.data(model.index(row, 0)).toString();
    text.replace(u' ', u'_');
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// The child programs: each shows its window, waits for its first paint with
// everything shown, prints "shown", then what it shows, and ends.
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
    // What is shown, after the timed part: each page control's tabs in order,
    // the one in front, a grid's rows with its first and last.
    if (shell) {
        std::printf("layout");
        for (const QString &site : DockSites::siteNames()) {
            QTabWidget *tabs = shell->docks().site(site);
            for (int i = 0; tabs && i < tabs->count(); ++i) {
                QWidget *w = tabs->widget(i);
                std::printf(" %s:%s:%d", qPrintable(site), qPrintable(w->objectName()), i == tabs->currentIndex() ? 1 : 0);
                const QTableView *grid = w->findChild<QTableView *>();
                if (grid && grid->model()) {
                    const QAbstractItemModel &model = *grid->model();
                    std::printf(":%d:%s:%s", model.rowCount(), qPrintable(cellText(model, 0)),
                                qPrintable(cellText(model, model.rowCount() - 1)));
                } else {
                    std::printf(":-1");
                }
            }
        }
        std::printf("\nsize %d %d\n", window->width(), window->height());
    }
    if (!qEnvironmentVariableIsEmpty(ShotVariable))
        window->grab().save(qEnvironmentVariable(ShotVariable));
    std::fflush(stdout);
    // The shell's destruction saves the layout; a measured start must not
    // change the next one's, so the child ends without it.
    std::_Exit(0);
}

// One window as a child's layout line tells it.
struct Shown
{
    QString site;
    bool front = false;
    int rows = -1;
    QString first, last;
};

// One start, seen from outside: process start to the child's "shown" line,
// and the child's own phases (ms since its main began: application made,
// window made, start-up display run, painted, first paint).
struct Start
{
    double ms = -1;
    int windows = 0;
    double app = 0, made = 0, display = 0, paint = 0, firstPaint = 0;
    QMap<QString, Shown> layout;
    QSize size;
    // The first paint seen from outside: the whole start less what the
    // child did after its first paint.
    double firstPaintOutside() const { return ms - (paint - firstPaint); }
};

Start timedStart(const QString &program, const QStringList &args)
{
    Start s;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, args);
    if (!child.waitForStarted(10000))
        return s;
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    const double ms = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(20000);
    out += child.readAllStandardOutput();
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.first() == "shown" && fields.size() >= 7) {
            s.ms = ms;
            s.windows = fields.at(1).toInt();
            s.app = fields.at(2).toDouble();
            s.made = fields.at(3).toDouble();
            s.display = fields.at(4).toDouble();
            s.paint = fields.at(5).toDouble();
            s.firstPaint = fields.at(6).toDouble();
        } else if (fields.first() == "layout") {
            for (const QByteArray &f : fields.mid(1)) {
                const QList<QByteArray> parts = f.split(':');
                if (parts.size() < 4)
                    continue;
                Shown w;
                w.site = QString::fromUtf8(parts.at(0));
                w.front = parts.at(2) == "1";
                w.rows = parts.at(3).toInt();
                if (parts.size() >= 6) {
                    w.first = QString::fromUtf8(parts.at(4));
                    w.last = QString::fromUtf8(parts.at(5));
                }
                s.layout.insert(QString::fromUtf8(parts.at(1)), w);
            }
        } else if (fields.first() == "size" && fields.size() >= 3) {
            s.size = QSize(fields.at(1).toInt(), fields.at(2).toInt());
        }
    }
    return s;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double lowest(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend());
}

double highest(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend());
}

// The windows the desktop shows that the reference does not show alike; empty
// when every one is matched (grids by their rows; the two forms, which have
// no grid, by their place).
QStringList differences(const Start &desktop, const Start &reference)
{
    QStringList diffs;
    if (desktop.layout.size() != reference.layout.size())
        diffs << QStringLiteral("%1 tabs against %2").arg(desktop.layout.size()).arg(reference.layout.size());
    for (auto it = desktop.layout.cbegin(); it != desktop.layout.cend(); ++it) {
        const Shown &d = it.value();
        const auto r = reference.layout.constFind(it.key());
        if (r == reference.layout.cend()) {
            diffs << it.key() + QStringLiteral(" missing");
            continue;
        }
        if (r->site != d.site || r->front != d.front)
            diffs << it.key() + QStringLiteral(" stands elsewhere");
        if (d.rows >= 0 && (r->rows != d.rows || r->first != d.first || r->last != d.last))
            diffs << QStringLiteral("%1 shows %2 rows (%3 .. %4) against %5 (%6 .. %7)")
                         .arg(it.key())
                         .arg(d.rows)
                         .arg(d.first, d.last)
                         .arg(r->rows)
                         .arg(r->first, r->last);
    }
    return diffs;
}

void printLayout(const char *who, const Start &s)
{
    std::printf("  %s:\n", who);
    for (const QString &site : DockSites::siteNames()) {
        QStringList tabs;
        for (auto it = s.layout.cbegin(); it != s.layout.cend(); ++it) {
            if (it->site != site)
                continue;
            QString t = it.key();
            if (it->rows >= 0)
                t += QStringLiteral(" (%1 rows)").arg(it->rows);
            if (it->front)
                t += QStringLiteral(" [front]");
            tabs << t;
        }
        std::printf("    %-20s %s\n", qPrintable(site), qPrintable(tabs.join(QStringLiteral(", "))));
    }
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
    int pairs = DefaultPairs;
    QString shots;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--pairs") == 0)
            pairs = std::max(1, std::atoi(argv[++i]));
        else if (qstrcmp(argv[i], "--shots") == 0)
            shots = QString::fromLocal8Bit(argv[++i]);
    }
    const QString referenceProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/reference_startup");
    if (!QFile::exists(referenceProgram)) {
        std::fprintf(stderr, "build reference_startup first: %s is missing\n", qPrintable(referenceProgram));
        return 1;
    }
    benchdesktop::Installation inst;
    const int project = inst.prepare() ? inst.createDatabase(RowsPerTable) : -1;
    if (project < 0) {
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

    const QString self = QCoreApplication::applicationFilePath();
    const QStringList desktopArgs{QStringLiteral("--desktop"), inst.programDir(), inst.userIni()};
    const QStringList bareArgs{QStringLiteral("--bare")};

    // One start of each before measuring (files, fonts and plugins warm),
    // which also shows what each program shows.
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        qputenv(ShotVariable, QDir(shots).filePath(QStringLiteral("desktop.png")).toLocal8Bit());
    }
    const Start desktopSeen = timedStart(self, desktopArgs);
    if (desktopSeen.ms < 0 || !desktopSeen.size.isValid()) {
        std::fprintf(stderr, "the desktop program did not start\n");
        return 1;
    }
    const QStringList referenceArgs{inst.databaseDir() + u'/' + Database::FileName, QString::number(project),
                                    QString::number(desktopSeen.size.width()),
                                    QString::number(desktopSeen.size.height())};
    if (!shots.isEmpty())
        qputenv(ShotVariable, QDir(shots).filePath(QStringLiteral("reference.png")).toLocal8Bit());
    const Start referenceSeen = timedStart(referenceProgram, referenceArgs);
    qunsetenv(ShotVariable);
    timedStart(self, bareArgs);
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("windows shown at start: %d desktop, %d reference; window %dx%d; the page controls' tabs:\n",
                desktopSeen.windows, referenceSeen.windows, desktopSeen.size.width(), desktopSeen.size.height());
    printLayout("desktop", desktopSeen);
    printLayout("reference", referenceSeen);
    const QStringList diffs = differences(desktopSeen, referenceSeen);
    if (!diffs.isEmpty() || referenceSeen.windows != desktopSeen.windows) {
        std::fprintf(stderr, "the reference does not show what the desktop program shows:\n  %s\n",
                     qPrintable(diffs.join(QStringLiteral("\n  "))));
        return 1;
    }
    std::printf("the reference shows the same windows in the same places, the same tabs in front, and every grid "
                "the same rows (count, first and last)\n");

    QList<Start> desktop;
    QList<Start> reference;
    QList<Start> bare;
    QList<double> ratios;
    QList<double> firstFrameRatios;
    for (int i = 0; i < pairs; ++i) {
        // The order swapped from pair to pair; the empty window between.
        Start d;
        Start r;
        if (i % 2 == 0) {
            d = timedStart(self, desktopArgs);
            bare << timedStart(self, bareArgs);
            r = timedStart(referenceProgram, referenceArgs);
        } else {
            r = timedStart(referenceProgram, referenceArgs);
            bare << timedStart(self, bareArgs);
            d = timedStart(self, desktopArgs);
        }
        if (d.ms < 0 || r.ms < 0 || bare.last().ms < 0) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
        desktop << d;
        reference << r;
        ratios << d.ms / r.ms;
        firstFrameRatios << d.firstPaintOutside() / bare.last().firstPaintOutside();
    }
    const auto figures = [](const QList<Start> &starts, double (*of)(const Start &)) {
        QList<double> values;
        for (const Start &s : starts)
            values << of(s);
        return values;
    };
    const auto whole = [](const Start &s) { return s.ms; };
    const auto firstFrame = [](const Start &s) { return s.firstPaintOutside(); };
    const QList<double> d = figures(desktop, whole);
    const QList<double> r = figures(reference, whole);
    const QList<double> b = figures(bare, whole);
    std::printf("process start to the painted window with every window shown, %d pairs alternated:\n", pairs);
    std::printf("  desktop program, database open, windows docked:   %8.1f ms (%.1f-%.1f)\n", median(d), lowest(d),
                highest(d));
    std::printf("  bare Qt reference, the same grids over the same rows: %5.1f ms (%.1f-%.1f)\n", median(r),
                lowest(r), highest(r));
    std::printf("  ratio, median of the pairs: %.2f (%.2f-%.2f), target at most 1.5\n", median(ratios), lowest(ratios),
                highest(ratios));
    std::printf("  an empty QMainWindow, for scale:                 %8.1f ms (%.1f-%.1f)\n", median(b), lowest(b),
                highest(b));
    const QList<double> df = figures(desktop, firstFrame);
    const QList<double> bf = figures(bare, firstFrame);
    std::printf("process start to the first painted frame of the desktop's main window (menus, tool bar, page\n"
                "controls; the database opens after it) against the empty QMainWindow's:\n");
    std::printf("  %.1f ms against %.1f ms, ratio %.2f (%.2f-%.2f)\n", median(df), median(bf), median(firstFrameRatios),
                lowest(firstFrameRatios), highest(firstFrameRatios));
    const auto phaseLine = [](const char *what, const QList<Start> &starts) {
        QList<double> app, made, first, display, paint;
        for (const Start &s : starts) {
            app << s.app;
            made << s.made;
            first << s.firstPaint;
            display << s.display;
            paint << s.paint;
        }
        std::printf("  %-9s inside the process: application %.1f, window made %.1f, first paint %.1f, start-up display "
                    "%.1f, painted %.1f ms\n",
                    what, median(app), median(made), median(first), median(display), median(paint));
    };
    phaseLine("desktop", desktop);
    phaseLine("reference", reference);
    phaseLine("empty", bare);
    return 0;
}
