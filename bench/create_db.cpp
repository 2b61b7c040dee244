// Prints the median time of creating a database from the shipped, scrambled
// creation script: in-process (unscramble and run the script) and through
// `quorimet-cli create-db` (a whole process start included).

#include "bench_util.h"

#include "database/database.h"
#include "database/script_runner.h"
#include "base/progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString script = QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr");
    if (!QFile::exists(script)) {
        std::fprintf(stderr, "build the project first: %s is missing\n", qPrintable(script));
        return 1;
    }
    constexpr int runs = 9;
    QTemporaryDir tmp;
    // The number is shared by the in-process and both command-line series and never reset, so each
    // run gets a new directory: db0 to db8, then cli9 to cli17, then cli18 to cli26.
    int n = 0;
    int tables = 0;
    const double inProcess = medianMs(runs, [&] {
        const QString dir = tmp.filePath(QStringLiteral("db%1").arg(n++));
        QDir().mkpath(dir);
        const QString plain = dir + QStringLiteral("/~execsql.sql");
        // The timed work begins with making the directory and covers this conversion to plain
        // text, opening the database, running the script and the short count query.
        quorimet::scrambleFile(script, plain);
        quorimet::Database db;
        db.open(dir, true);
        quorimet::NullProgress progress;
        quorimet::RunScript(plain, db, progress);
        tables = db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table'")).toInt();
    });
    const auto cliRun = [&](const QStringList &extra) {
        // A failed run is reported on stderr and the series goes on. The extra arguments follow
        // the directory name on the command line.
        return medianMs(runs, [&] {
            if (!runCli(QStringList{QStringLiteral("create-db"), tmp.filePath(QStringLiteral("cli%1").arg(n++))} + extra,
                        tmp.path()))
                std::fprintf(stderr, "quorimet-cli create-db failed\n");
        });
    };
    const double cli = cliRun({QStringLiteral("--no-sample")});
    // With no extra argument the tool also loads the productivity sample, so the difference from
    // the line before is the sample's cost.
    const double withSample = cliRun({});
    std::printf("create database, in process:         %8.1f ms (median of %d, %d tables)\n", inProcess, runs, tables);
    std::printf("create database, quorimet-cli:       %8.1f ms (median of %d)\n", cli, runs);
    std::printf("  the same with the productivity sample: %5.1f ms (median of %d)\n", withSample, runs);
    return 0;
}
