// The server engine beside the embedded one: the same command-line work on a
// SQLite directory and on a PostgreSQL database, alternated round by round,
// each run a process of its own. Prints per operation the median time on
// each engine and the median ratio server / embedded with its range.
// Without QUORIMET_BENCH_SERVER (a URL without a database) it starts a
// private server with scripts/test_server.sh and stops it at the end.

#include "bench_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Field=value arguments that follow the project name in new-project, so both engines start each
// round from the same record.
const QStringList RecordValues{
    QStringLiteral("Product_Name_Long=Ticket system"), QStringLiteral("Product_Name_Short=TICKETS"),
    QStringLiteral("Product_Type=PC"), QStringLiteral("Project_Type=DEVL"), QStringLiteral("Project_Technology=PROC"),
    QStringLiteral("Maximum_Effort=100"), QStringLiteral("Monthly_Personnel_Cost=8000"),
    QStringLiteral("Requirement_Change_Rate=0.1"), QStringLiteral("Overhead_Rate=0.2"),
};

// Sorted by name, so the import gets its files in the same order on both engines; a missing
// directory gives an empty list.
QStringList sampleFiles()
{
    QStringList files;
    const QDir dir(QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples"));
    for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// The figure covers a whole runCli call, process start included. The call stands left of && so
// that it still runs after an earlier failure, while ok, once false, stays false.
double timedMs(const QStringList &args, const QString &home, bool *ok)
{
    QElapsedTimer timer;
    timer.start();
    *ok = runCli(args, home) && *ok;
    return timer.nsecsElapsed() / 1e6;
}

// Sorts its own copy, so the caller's list keeps its round order, which the ratios in main depend
// on. The list must not be empty; seven values give index 3, and an even count gives the upper of
// the middle two.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Blocks for up to two minutes. A nonzero exit code returns the script's error output, which main
// prints when the start fails.
QString runScript(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QUORIMET_SOURCE_DIR "/scripts/test_server.sh"), args);
    p.waitForFinished(120000);
    return p.exitCode() == 0 ? QStringLiteral("ok") : QString::fromUtf8(p.readAllStandardError());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    QString server = qEnvironmentVariable("QUORIMET_BENCH_SERVER");
    const QString state = tmp.filePath(QStringLiteral("server.state"));
    const bool ownServer = server.isEmpty();
    if (ownServer) {
        const QString started = runScript({QStringLiteral("start"), state});
        QFile file(state);
        if (started != QLatin1String("ok") || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "No PostgreSQL server could be started: %s\n", qPrintable(started));
            return 1;
        }
        // The state file's first line is the server's URL; trimming drops the newline before a
        // database name is appended.
        server = QString::fromUtf8(file.readLine()).trimmed();
    }
    constexpr int rounds = 7;
    // The index is the engine everywhere below: 0 is SQLite, 1 the server.
    const QStringList locations{tmp.filePath(QStringLiteral("sqlite")), server + QStringLiteral("/bench_server")};
    struct Operation
    {
        const char *name;
        QStringList args;
    };
    // The order matters: the loop knows save-as by its index 2. The --db argument is left out here
    // and appended per engine.
    const QList<Operation> operations{
        {"measurement import", QStringList{QStringLiteral("import-measurement")} + sampleFiles()},
        {"estimate (FCPT)", {QStringLiteral("estimate"), QStringLiteral("--method"), QStringLiteral("FCPT")}},
        {"save-as", {QStringLiteral("save-project-as"), QStringLiteral("Copy"), QStringLiteral("--project"), QStringLiteral("Tickets")}},
        {"project export", {QStringLiteral("export-project"), tmp.filePath(QStringLiteral("out.xml")), QStringLiteral("--project"), QStringLiteral("Tickets")}},
    };
    bool ok = true;
    QList<QList<double>> times[2];
    for (auto &t : times)
        t.resize(operations.size());
    for (int round = 0; round < rounds; ++round) {
        // The embedded engine first in even rounds, the server first in odd ones.
        for (int k = 0; k < 2; ++k) {
            // Round 3 gives 1 and then 0, so the server runs first.
            const int e = (round + k) % 2;
            const QString &db = locations.at(e);
            // Creating the database and its project is setup outside the timing, but a failure
            // here still marks the whole run as failed.
            ok = runCli({QStringLiteral("create-db"), db, QStringLiteral("--force")}, tmp.path()) && ok;
            ok = runCli(QStringList{QStringLiteral("new-project"), QStringLiteral("Tickets")} + RecordValues + QStringList{QStringLiteral("--db"), db},
                        tmp.path())
                 && ok;
            for (int o = 0; o < operations.size(); ++o) {
                if (o == 2) // save-as copies under a new name each round
                    runCli({QStringLiteral("remove-project"), QStringLiteral("--project"), QStringLiteral("Copy"), QStringLiteral("--db"), db},
                           tmp.path());
                // A failed run's time is appended too, so every list holds one entry per round and
                // index r means the same round on both engines.
                times[e][o].append(timedMs(operations.at(o).args + QStringList{QStringLiteral("--db"), db}, tmp.path(), &ok));
            }
        }
    }
    std::printf("%-20s %12s %12s %26s\n", "operation", "SQLite ms", "server ms", "server/SQLite (range)");
    for (int o = 0; o < operations.size(); ++o) {
        QList<double> ratios;
        // Each ratio pairs two runs of one round: 300 ms on the server against 200 ms on SQLite
        // gives 1.5. The median of these can differ from the ratio of the two printed medians.
        for (int r = 0; r < rounds; ++r)
            ratios.append(times[1][o].at(r) / times[0][o].at(r));
        const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("%-20s %12.1f %12.1f %12.2fx (%.2f-%.2f)\n", operations.at(o).name, median(times[0][o]), median(times[1][o]),
                    median(ratios), *lo, *hi);
    }
    std::printf("(%d rounds, each a quorimet-cli process, engines alternated)%s\n", rounds, ok ? "" : "  SOME RUNS FAILED");
    // Must run before tmp is destroyed, since the state file lies in that directory.
    if (ownServer)
        runScript({QStringLiteral("stop"), state});
    return ok ? 0 : 1;
}
