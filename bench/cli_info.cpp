// Prints the median time of `quorimet-cli --db DIR info` on an existing database.

#include "bench_util.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("db"));
    // The database is made once, before the timing, so that the runs measure info alone.
    if (!runCli({QStringLiteral("create-db"), dir}, tmp.path())) {
        std::fprintf(stderr, "quorimet-cli create-db failed; build the project first\n");
        return 1;
    }
    constexpr int runs = 15;
    bool ok = true;
    // runCli stands before ok: the other way round, one failure would skip all later runs and the
    // median would time empty calls.
    const double info = medianMs(runs, [&] { ok = runCli({QStringLiteral("--db"), dir, QStringLiteral("info")}, tmp.path()) && ok; });
    std::printf("quorimet-cli info:                   %8.1f ms (median of %d)%s\n", info, runs, ok ? "" : "  (some runs failed)");
    return 0;
}
