// Prints how long the outputs take: the generic printout of a table with
// 1,000, 5,000 and 10,000 rows to PDF and to text (it should grow linearly
// with the rows), the results report to PDF, and the compressed export of a
// database with 10,000 rows per table beside the archiver alone on the same
// folder. The project is driven through the workspace and the table windows'
// logic, as the command-line tool drives them. Last, the peak memory of
// "print-table Objects --pdf" at 100,000 and 1,000,000 rows, each run a
// process of the command-line tool of its own, its peak resident size from
// the kernel's account of it (it should not grow with the rows).
//
// Usage: bench_output [--cli PATH]   the tool whose printout's memory is
// measured (default: this build's), to compare two builds on the same rows.

#include "bench_util.h"
#include "process_run.h"

#include "base/errors.h"
#include "base/locations.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "database/data_module.h"
#include "database/database.h"
#include "output/compressed_export.h"
#include "output/output_operations.h"
#include "output/report_document.h"
#include "report_painter.h"
#include "session/startup_view.h"
#include "session/table_windows.h"
#include "session/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>


using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Creates a project with the command-line tool's commands, opens its database in this process, and
// times printouts, a report and an export on it before measuring the tool's memory in child
// processes. The phases share that one database and its tables are only ever enlarged, so row
// counts rise from step to step and the largest come last. Timed work runs through runAction,
// whose result is gathered in a flag, and the prompter's texts explain a failure. A failed step
// ends the program with 1, while a missed target is left to the reader of the printed figures.
constexpr int Runs = 5;


// Appended to the new-project command as it stands, one argument for each field of the project
// record.
const QStringList RecordValues{
    u"Product_Name_Long=Benchmark product"_s, u"Product_Name_Short=TICKETS"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
    u"Project_Technology=PROC"_s, u"Maximum_Effort=2000"_s, u"Monthly_Personnel_Cost=8000"_s, u"Requirement_Change_Rate=0.1"_s,
    u"Overhead_Rate=0.2"_s,
};

// Copies the project's first row of a table until it holds count rows, each
// with its own name.
void growTable(Database &db, const QString &table, const QString &nameColumn, int count)
{
    const Rows first = db.query(QStringLiteral("select * from %1 limit 1").arg(table));
    // Without a row there is nothing to copy and the table stays empty; for Objects the record
    // count checked after the printouts then reports it.
    if (first.rows.isEmpty())
        return;
    const int have = db.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    QStringList columns, params;
    for (const QString &c : first.columns) {
        // Copies must not share the first row's key; left out of the insert, it is assigned by the
        // database.
        if (c.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
            continue;
        columns << c;
        params << u':' + c;
    }
    // Parameters carry the names of their columns, so the values can be bound from a map keyed by
    // column: columns A and B give "(A,B) values (:A,:B)".
    const QString statement =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), params.join(u','));
    // One transaction for the whole loop; otherwise each insert would be committed to disk by
    // itself.
    Database::Transaction transaction(db);
    // Numbering starts at the present row count, so a later call does not repeat the names of an
    // earlier one: growing from 1,000 to 5,000 adds "Objects 01000" to "Objects 04999". A table
    // that is already large enough is left alone.
    for (int i = have; i < count; ++i) {
        QVariantMap values;
        for (int c = 0; c < first.columns.size(); ++c)
            values.insert(first.columns.at(c), first.rows.first().at(c));
        // Replaces the copied name. Map keys are case-sensitive, so nameColumn has to be spelled
        // exactly as the table spells it, unlike in growTableTo.
        values.insert(nameColumn, QStringLiteral("%1 %2").arg(table).arg(i, 5, 10, QLatin1Char('0')));
        db.exec(statement, values);
    }
    transaction.commit();
}

// Copies the project's first row of a table in one statement until it holds
// count rows, named as growTable names them: a million rows in seconds.
void growTableTo(Database &db, const QString &table, const QString &nameColumn, qint64 count)
{
    const Rows first = db.query(QStringLiteral("select * from %1 limit 1").arg(table));
    const qint64 have = db.scalar(QStringLiteral("select count(*) from %1").arg(table)).toLongLong();
    // The early return for a full table is needed: the recursive query yields its starting number
    // before testing the limit, so with have equal to count it would still add a row.
    if (first.rows.isEmpty() || have >= count)
        return;
    QStringList columns, values;
    for (const QString &c : first.columns) {
        if (c.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
            continue;
        columns << c;
        // Selects the numbered name for the name column and the template row's value for the
        // others. Five digits are a minimum width: 42 gives 00042, and 100000 keeps its six.
        values << (c.compare(nameColumn, Qt::CaseInsensitive) == 0
                       ? QStringLiteral("'%1 ' || printf('%05d', n.i)").arg(table)
                       : QStringLiteral("f.") + c);
    }
    Database::Transaction transaction(db);
    // The query counts from have to count - 1 and joins each number with the single template row:
    // from 10,000 to 100,000 rows it adds numbers 10000 to 99999. The value list must be filled in
    // last, because it contains "%05d", which a later arg call could take for place marker 5.
    db.exec(QStringLiteral("insert into %1 (%2) with recursive n(i) as (select %3 union all select i + 1 from n "
                           "where i < %4) select %5 from n, (select * from %1 limit 1) f")
                .arg(table, columns.join(u','))
                .arg(have)
                .arg(count - 1)
                .arg(values.join(u',')));
    // The child processes open the database themselves and see only committed rows, so this has to
    // happen before they start.
    transaction.commit();
}

// What the memory table needs of a ProcessRun, with the time in seconds: 1,500 ms become 1.5. The
// peak is passed on unchanged.
struct ChildRun
{
    bool ok = false;
    double seconds = 0;
    double peakMb = 0;
};

// One run of the command-line tool as a process of its own, with the
// settings home given; its peak resident size as the kernel counted it.
ChildRun runChild(const QString &program, const QStringList &args, const QString &home)
{
    // With false the child's standard output goes to /dev/null and stays out of the printed table;
    // its error messages still appear.
    const ProcessRun run = runProcessWithHome(program, args, home, false);
    return {run.ok, run.ms / 1e3, run.peakMb};
}

// The printout's peak memory at 100,000 and 1,000,000 rows of Objects.
bool printPeakMemory(Database &db, const QString &cli, const QString &dbDir, const QString &home, const QString &out)
{
    std::printf("print-table Objects --pdf, a process of its own (%s):\n", qPrintable(cli));
    std::printf("  %9s %6s %12s %12s %12s %10s\n", "rows", "runs", "peak MB", "peak low", "peak high", "seconds");
    const QString pdf = out + QStringLiteral("/objects-peak.pdf");
    // Ascending, since growTableTo cannot shrink a table: the second size is reached by adding
    // 900,000 rows to the first.
    for (const auto &[rows, runs] : {std::pair{qint64(100000), 3}, std::pair{qint64(1000000), 3}}) {
        growTableTo(db, QStringLiteral("Objects"), QStringLiteral("Object_Name"), rows);
        QList<double> peaks, seconds;
        for (int i = 0; i < runs; ++i) {
            const ChildRun run = runChild(cli, {QStringLiteral("--db"), dbDir, QStringLiteral("print-table"),
                                                QStringLiteral("Objects"), QStringLiteral("--pdf"), pdf},
                                          home);
            if (!run.ok) {
                std::fprintf(stderr, "print-table at %lld rows failed\n", rows);
                return false;
            }
            peaks.append(run.peakMb);
            seconds.append(run.seconds);
        }
        // The two lists are sorted separately, so the median peak and the median time may come
        // from different runs. With three runs the median is index 1, and the first and last peaks
        // are the lowest and highest.
        std::sort(peaks.begin(), peaks.end());
        std::sort(seconds.begin(), seconds.end());
        std::printf("  %9lld %6d %12.0f %12.0f %12.0f %10.1f\n", rows, runs, peaks.at(runs / 2), peaks.first(),
                    peaks.last(), seconds.at(runs / 2));
    }
    std::printf("  (target: at most 200 MB at 1,000,000 rows, not growing with the rows)\n");
    return true;
}

bool runArchiver(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // A question from the archiver meets the end of input instead of waiting for an answer.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(CompressedExport::findArchiver(), args);
    // Waits without a time limit. True means that the process ran to its end, not that an archive
    // was made; the caller looks for the file.
    return p.waitForFinished(-1);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QGuiApplication is constructed, which picks its platform then.
    // Offscreen needs no display; a value already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype cliAt = arguments.indexOf(QStringLiteral("--cli"));
    // Index 0 is the program's own name and -1 means the option is absent. An option given last,
    // without a path, falls back to this build's tool.
    const QString cli = cliAt > 0 && cliAt + 1 < arguments.size() ? QFileInfo(arguments.at(cliAt + 1)).absoluteFilePath()
                                                                  : QStringLiteral(QUORIMET_BIN_DIR "/quorimet-cli");
    QTemporaryDir tmp;
    const QString home = tmp.filePath(QStringLiteral("home"));
    const QString dbDir = tmp.filePath(QStringLiteral("db"));
    QDir().mkpath(home);
    if (!runCli({QStringLiteral("create-db"), dbDir}, home)
        || !runCli(QStringList{QStringLiteral("--db"), dbDir, QStringLiteral("new-project"), QStringLiteral("Bench")} + RecordValues,
                   home)) {
        std::fprintf(stderr, "creating the database failed\n");
        return 1;
    }
    const QDir samples(QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples"));
    // All samples go into one command, sorted by name so that the rows are made in the same order
    // each time. growTable needs existing rows to copy.
    QStringList import{QStringLiteral("--db"), dbDir, QStringLiteral("import-measurement")};
    for (const QString &name : samples.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        import << samples.filePath(name);
    if (!runCli(import, home)) {
        std::fprintf(stderr, "importing the samples failed\n");
        return 1;
    }

    // Set before the workspace is made, so that what this process looks up under HOME is in the
    // temporary directory and not in the user's own.
    qputenv("HOME", home.toLocal8Bit());
    ScriptedPrompter prompter;
    NullProgress progress;
    auto settings = std::make_unique<UserSettings>(tmp.filePath(QStringLiteral("user.ini")));
    Workspace ws(Locations(QStringLiteral(QUORIMET_BIN_DIR)), std::move(settings), prompter, progress);
    NoStartupView view;
    // Held by pointer because it can be made only after the workspace is created and its database
    // open, inside the action below.
    std::unique_ptr<TableWindows> tables;
    if (!runAction(prompter, [&] {
            ws.create({});
            ws.dataModule().commandLine() = {true, dbDir};
            if (!ws.dataModule().OpenDatabase())
                throw Error(QStringLiteral("the database does not open"));
            tables = std::make_unique<TableWindows>(ws, view);
            ws.selectStartProject(view, QStringLiteral("Bench"));
        })) {
        std::fprintf(stderr, "opening the project failed: %s\n", qPrintable(prompter.texts().join(u'|')));
        return 1;
    }
    OutputOperations ops(ws, *tables);
    Database &db = ws.dataModule().db();
    const QString out = tmp.filePath(QStringLiteral("out"));
    QDir().mkpath(out);

    std::printf("table printout of Objects (median of %d runs):\n", Runs);
    std::printf("  %7s %12s %12s %8s %12s\n", "rows", "PDF ms", "ms/1000 rows", "pages", "text ms");
    for (int rows : {1000, 5000, 10000}) {
        growTable(db, QStringLiteral("Objects"), QStringLiteral("Object_Name"), rows);
        SimpleGridLogic &objects = *tables->find(QStringLiteral("Objects"));
        // Shown after the table has grown; the record count compared below confirms that the
        // window's dataset holds the new rows.
        tables->show(objects);
        int pages = 0;
        bool ok = true;
        const double pdf = medianMs(Runs, [&] {
            // The call stands left of "&& ok", so it runs even after a failure and the flag still
            // remembers that failure. The printout is built inside the timed part, so fetching the
            // rows counts as well as painting them.
            ok = runAction(prompter, [&] {
                pages = ReportPainter::writePdf(ops.tablePrintout(objects), out + QStringLiteral("/objects.pdf"));
            }) && ok;
        });
        const double text = medianMs(Runs, [&] {
            ok = runAction(prompter, [&] { ReportText::write(ops.tablePrintout(objects), out + QStringLiteral("/objects.txt")); })
                 && ok;
        });
        if (!ok || objects.dataset().recordCount() != rows) {
            std::fprintf(stderr, "the printout failed: %s\n", qPrintable(prompter.texts().join(u'|')));
            return 1;
        }
        // Linear growth keeps the third column level: 850 ms for 5,000 rows is 170 ms per 1,000,
        // and 10,000 rows should again give about 170.
        std::printf("  %7d %12.1f %12.1f %8d %12.1f\n", rows, pdf, pdf * 1000.0 / rows, pages, text);
    }
    std::printf("  (target: under 2000 ms for 10,000 rows to PDF)\n");

    int pages = 0;
    bool ok = true;
    const double run = medianMs(9, [&] { ok = runAction(prompter, [&] { ops.resultsReport(QStringLiteral("FCPT")); }) && ok; });
    // Runs the report again before painting it, so the difference from the figure above is roughly
    // the cost of the PDF.
    const double report = medianMs(9, [&] {
        ok = runAction(prompter, [&] {
            pages = ReportPainter::writePdf(ops.resultsReport(QStringLiteral("FCPT")), out + QStringLiteral("/results.pdf"));
        }) && ok;
    });
    if (!ok) {
        std::fprintf(stderr, "the results report failed: %s\n", qPrintable(prompter.texts().join(u'|')));
        return 1;
    }
    std::printf("results report to PDF (run included): %.1f ms, %d page; the run alone %.1f ms (target: under 200 ms)\n",
                report, pages, run);

    // A missing archiver skips the export without counting as a failure; the memory figures still
    // follow and decide the exit code.
    if (CompressedExport::findArchiver().isEmpty()) {
        std::printf("compressed export: skipped, arj is not installed (scripts/setup.sh installs it)\n");
        return printPeakMemory(db, cli, dbDir, home, out) ? 0 : 1;
    }
    // Objects is not listed because the printout loop has already brought it to 10,000 rows.
    for (const auto &[table, column] : {std::pair{"Actors", "Actor_Name"}, std::pair{"Use_Cases", "Use_Case_Name"},
                                        std::pair{"Interfaces", "Interface_Name"}, std::pair{"Components", "Component_Name"},
                                        std::pair{"TestCases", "TestCase_Name"}})
        growTable(db, QString::fromLatin1(table), QString::fromLatin1(column), 10000);
    const QString archive = out + QStringLiteral("/export.arj");
    const QString plain = out + QStringLiteral("/plain.arj");
    const double exportMs = medianMs(3, [&] {
        ok = runAction(prompter, [&] { ops.exportCompressed(archive, false); }) && ok;
    });
    const double arjMs = medianMs(3, [&] {
        // Makes each run start without an archive, as the first one does, instead of working on
        // the one left before.
        QFile::remove(plain);
        runArchiver(dbDir, CompressedExport::arguments(plain, plain, false));
    });
    if (!ok || !QFileInfo::exists(archive) || !QFileInfo::exists(plain)) {
        std::fprintf(stderr, "the compressed export failed: %s\n", qPrintable(prompter.texts().join(u'|')));
        return 1;
    }
    // The ratio sets the whole export against the archiver alone: 300 ms against 240 ms gives
    // 1.25, within the target.
    std::printf("compressed export of %.1f MB: %.1f ms, arj alone %.1f ms, ratio %.2f (target: within 1.5)\n",
                QFileInfo(Database::databaseFile(dbDir)).size() / 1e6, exportMs, arjMs, exportMs / arjMs);
    // Last: the million rows would weigh on the export above.
    return printPeakMemory(db, cli, dbDir, home, out) ? 0 : 1;
}
