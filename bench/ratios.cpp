// The system against honest bounds, every figure as a ratio.
//
// Each operation runs as a whole process of the system (quorimet-cli, or a
// benchmark program's one-shot mode) and as a whole process of its reference
// (bench/reference: the same work on the same bytes in its best form, linking
// only its own library: pugixml parsing in place, the sqlite3 C API with
// prepared statements in one transaction). The two run alternately, the
// order swapped from one pair to the next, so that neither always finds the
// page cache and the machine's load as the other left them. A figure is the
// median of the pairs' ratios (system / reference), with the smallest and the
// largest ratio. Memory figures are the processes' peak resident sizes; a
// child is charged with at least this driver's own peak (printed), which the
// driver keeps small by writing its input files as it makes them.
//
// Prints a Markdown table (the README's performance section shows the one of
// the last run).
//
// Usage: bench_ratios [rows ...] [--runs N]     rows default: 100000

#include "bench_util.h"
#include "process_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>


namespace {

const QString BenchDir = QStringLiteral(QUORIMET_BIN_DIR "/../bench");

using Run = ProcessRun;

// One process, timed from its start to its end; its peak resident size from
// the kernel's account of it, its standard output kept.
Run runProcess(const QString &program, const QStringList &args, const QString &home)
{
    Run run = runProcessWithHome(program, args, home, true);
    if (!run.ok)
        std::fprintf(stderr, "%s %s failed\n", qPrintable(program), qPrintable(args.join(u' ')));
    return run;
}

struct Spread
{
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(QList<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    const double median = n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
    return {median, values.first(), values.last()};
}

// What a pair's figure is read from: the process's wall time, or the
// milliseconds it printed first (a one-shot mode that times only its work).
enum class Measure { Wall, Printed };

double figure(const Run &run, Measure measure)
{
    return measure == Measure::Wall ? run.ms : run.output.split(' ').value(0).trimmed().toDouble();
}

struct Pairs
{
    Spread own;
    Spread reference;
    Spread ratio;
    bool ok = true;
};

// Runs both sides alternately; before the pairs, each once untimed, so that
// both find their files in the page cache.
Pairs alternate(int runs, Measure measure, const std::function<Run()> &own, const std::function<Run()> &reference)
{
    Pairs result;
    result.ok = own().ok && reference().ok;
    QList<double> ownFigures, referenceFigures, ratios;
    for (int i = 0; i < runs && result.ok; ++i) {
        Run a, b;
        if (i % 2 == 0) {
            a = own();
            b = reference();
        } else {
            b = reference();
            a = own();
        }
        result.ok = a.ok && b.ok;
        const double x = figure(a, measure);
        const double y = figure(b, measure);
        ownFigures << x;
        referenceFigures << y;
        if (y > 0)
            ratios << x / y;
    }
    result.own = spreadOf(ownFigures);
    result.reference = spreadOf(referenceFigures);
    result.ratio = spreadOf(ratios);
    return result;
}

// The input files are written as they are made, so that this process stays
// small: a child started from it is charged with this process's peak
// resident size up to the moment it starts its own program.
class ChunkedFile
{
public:
    explicit ChunkedFile(const QString &path) : m_file(path) { m_ok = m_file.open(QIODevice::WriteOnly); }
    void add(const QByteArray &bytes)
    {
        m_chunk += bytes;
        if (m_chunk.size() >= (1 << 20))
            flush();
    }
    bool finish()
    {
        flush();
        m_file.close();
        return m_ok;
    }

private:
    void flush()
    {
        m_ok = m_ok && m_file.write(m_chunk) == m_chunk.size();
        m_chunk.truncate(0);
    }
    QFile m_file;
    QByteArray m_chunk;
    bool m_ok = false;
};

bool writeMeasurementFile(const QString &path, int entities)
{
    static const char *const types[] = {"BATC", "ONLI", "DIST", "WEB", "SYST", "REAL"};
    ChunkedFile out(path);
    out.add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--DOCTYPE RENTITY SYSTEM \"RENTITY.xsd\"-->\n<RENTITY>\n"
            "  <HEADER Product=\"BENCH\" Tool=\"bench\"/>\n");
    for (int i = 0; i < entities; ++i)
        out.add("  <USECASE Entity=\"Item\" EType=\"" + QByteArray(types[i % 6]) + "\" EName=\"Use case " + QByteArray::number(i)
                + "\">\n    <PATHS>" + QByteArray::number(1 + i % 4) + "</PATHS>\n    <STEPS>" + QByteArray::number(2 + i % 9)
                + "</STEPS>\n    <INPUTS>" + QByteArray::number(1 + i % 7) + "</INPUTS>\n    <OUTPUTS>"
                + QByteArray::number(1 + i % 5) + "</OUTPUTS>\n    <CHANGE>" + ((i % 2) ? "1" : "0.5")
                + "</CHANGE>\n  </USECASE>\n");
    out.add("</RENTITY>\n");
    return out.finish();
}

bool writeCsvFile(const QString &path, int rows)
{
    ChunkedFile out(path);
    out.add("SizeUnit;ProjectType;Technology;ProjectName;Units;PersonMonths\n");
    for (int i = 0; i < rows; ++i)
        out.add("FCPT;DEVL;PROC;Project" + QByteArray::number(i) + ';' + QByteArray::number(100 + i) + ';'
                + QByteArray::number(5 + i % 20) + ",5\n");
    return out.finish();
}

QString ratioText(const Spread &s)
{
    return QStringLiteral("%1× (%2–%3)").arg(s.median, 0, 'f', 2).arg(s.low, 0, 'f', 2).arg(s.high, 0, 'f', 2);
}

QStringList tableRows;

void row(const QString &operation, const QString &own, const QString &bound, const QString &ratio, const QString &target)
{
    tableRows << QStringLiteral("| %1 | %2 | %3 | %4 | %5 |").arg(operation, own, bound, ratio, target);
    std::printf("%s\n", qPrintable(tableRows.constLast()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at >= 0 && at + 1 < args.size()) {
        runs = std::max(1, args.at(at + 1).toInt());
        args.remove(at, 2);
    }
    QList<int> sizes;
    for (const QString &a : args)
        if (a.toInt() > 0)
            sizes << a.toInt();
    if (sizes.isEmpty())
        sizes << 100000;

    const QString cli = QStringLiteral(QUORIMET_BIN_DIR "/quorimet-cli");
    const QString ownParser = BenchDir + QStringLiteral("/bench_xml_parse");
    const QString refParser = BenchDir + QStringLiteral("/reference_xml_parse");
    const QString refMeasurement = BenchDir + QStringLiteral("/reference_measurement_import");
    const QString refCsv = BenchDir + QStringLiteral("/reference_csv_import");
    for (const QString &program : {cli, ownParser, refParser, refMeasurement, refCsv})
        if (!QFileInfo(program).isExecutable()) {
            std::fprintf(stderr, "%s is missing: build the benchmarks (pugixml and SQLite3 development files)\n",
                         qPrintable(program));
            return 1;
        }

    QTemporaryDir tmp;
    const QString home = tmp.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    const auto cliRun = [&](const QStringList &a) { return runProcess(cli, a, home); };
    bool ok = true;

    std::printf("alternated pairs of processes, %d per figure; ratio = system / reference, median (lowest–highest)\n", runs);
    row(QStringLiteral("operation"), QStringLiteral("system, median"), QStringLiteral("reference, median"),
        QStringLiteral("ratio"), QStringLiteral("target"));
    row(QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"));

    for (const int rows : sizes) {
        const QString n = QLocale::c().toString(rows);
        const QString xml = tmp.filePath(QStringLiteral("requirements_%1.xml").arg(rows));
        const QString csv = tmp.filePath(QStringLiteral("productivity_%1.csv").arg(rows));
        if (!writeMeasurementFile(xml, rows) || !writeCsvFile(csv, rows)) {
            std::fprintf(stderr, "cannot write the input files\n");
            return 1;
        }
        // Two databases made alike: one for each side.
        const QString ownDb = tmp.filePath(QStringLiteral("own_%1").arg(rows));
        const QString refDb = tmp.filePath(QStringLiteral("ref_%1").arg(rows));
        if (!cliRun({QStringLiteral("create-db"), ownDb, QStringLiteral("--no-sample")}).ok
            || !cliRun({QStringLiteral("--db"), ownDb, QStringLiteral("new-project"), QStringLiteral("Bench"),
                        QStringLiteral("Product_Name_Long=Bench"), QStringLiteral("Product_Name_Short=BENCH"),
                        QStringLiteral("Product_Type=PC"), QStringLiteral("Project_Type=DEVL"),
                        QStringLiteral("Project_Technology=PROC"), QStringLiteral("Maximum_Effort=100"),
                        QStringLiteral("Monthly_Personnel_Cost=8000"), QStringLiteral("Requirement_Change_Rate=0.1"),
                        QStringLiteral("Overhead_Rate=0.2")})
                    .ok) {
            std::fprintf(stderr, "quorimet-cli could not make the database\n");
            return 1;
        }
        QDir().mkpath(refDb);
        QFile::copy(ownDb + QStringLiteral("/ProductProjects.DB"), refDb + QStringLiteral("/ProductProjects.DB"));
        const QString refFile = refDb + QStringLiteral("/ProductProjects.DB");
        const QString project = QStringLiteral("1");

        const Pairs parse = alternate(runs, Measure::Printed, [&] { return runProcess(ownParser, {QStringLiteral("--own"), xml}, home); },
                                      [&] { return runProcess(refParser, {xml}, home); });
        ok = ok && parse.ok;
        row(QStringLiteral("XML parser vs pugixml in place, %1 entities (%2 MB)").arg(n).arg(QFileInfo(xml).size() / 1e6, 0, 'f', 1),
            QStringLiteral("%1 ms").arg(parse.own.median, 0, 'f', 1), QStringLiteral("%1 ms").arg(parse.reference.median, 0, 'f', 1),
            ratioText(parse.ratio), QStringLiteral("≤ 1.5×"));

        const Pairs measurement = alternate(
            runs, Measure::Wall, [&] { return cliRun({QStringLiteral("--db"), ownDb, QStringLiteral("import-measurement"), xml}); },
            [&] { return runProcess(refMeasurement, {xml, refFile, project}, home); });
        ok = ok && measurement.ok;
        row(QStringLiteral("measurement import, %1 entities").arg(n), QStringLiteral("%1 ms").arg(measurement.own.median, 0, 'f', 0),
            QStringLiteral("%1 ms").arg(measurement.reference.median, 0, 'f', 0), ratioText(measurement.ratio),
            QStringLiteral("≤ 2×"));

        const Pairs productivity = alternate(
            runs, Measure::Wall,
            [&] { return cliRun({QStringLiteral("--db"), ownDb, QStringLiteral("import-csv"), csv, QStringLiteral("--clear")}); },
            [&] { return runProcess(refCsv, {csv, refFile, QStringLiteral("8000")}, home); });
        ok = ok && productivity.ok;
        row(QStringLiteral("productivity CSV import, %1 rows").arg(n), QStringLiteral("%1 ms").arg(productivity.own.median, 0, 'f', 0),
            QStringLiteral("%1 ms").arg(productivity.reference.median, 0, 'f', 0), ratioText(productivity.ratio),
            QStringLiteral("≤ 2.5×"));

        // The project now holds the file's use cases: their printout, then
        // the project's export and import.
        const QString printout = tmp.filePath(QStringLiteral("use_cases_%1.pdf").arg(rows));
        QList<double> printPeaks, printMs;
        for (int i = 0; i < std::max(1, runs / 2); ++i) {
            const Run run = cliRun({QStringLiteral("--db"), ownDb, QStringLiteral("--project"), QStringLiteral("Bench"),
                                    QStringLiteral("print-table"), QStringLiteral("Use_Cases"), QStringLiteral("--pdf"), printout});
            ok = ok && run.ok;
            printPeaks << run.peakMb;
            printMs << run.ms;
        }
        QFile::remove(printout);
        const Spread printPeak = spreadOf(printPeaks);
        row(QStringLiteral("print-table to PDF, %1 rows: peak memory (time)").arg(n),
            QStringLiteral("%1 MB (%2 s)").arg(printPeak.median, 0, 'f', 0).arg(spreadOf(printMs).median / 1000, 0, 'f', 1),
            QStringLiteral("200 MB"),
            QStringLiteral("%1× of the bound").arg(printPeak.median / 200.0, 0, 'f', 2), QStringLiteral("≤ 1× at any size"));

        const QString exported = tmp.filePath(QStringLiteral("project_%1.xml").arg(rows));
        QList<double> exportPeaks;
        for (int i = 0; i < std::max(1, runs / 2); ++i) {
            const Run run = cliRun({QStringLiteral("--db"), ownDb, QStringLiteral("export-project"), exported});
            ok = ok && run.ok;
            exportPeaks << run.peakMb;
        }
        const double exportedMb = QFileInfo(exported).size() / 1048576.0;
        const Spread exportPeak = spreadOf(exportPeaks);
        row(QStringLiteral("export-project, %1 rows (%2 MB file): peak memory").arg(n).arg(exportedMb, 0, 'f', 0),
            QStringLiteral("%1 MB").arg(exportPeak.median, 0, 'f', 0), QStringLiteral("100 MB"),
            QStringLiteral("%1× of the bound").arg(exportPeak.median / 100.0, 0, 'f', 2), QStringLiteral("≤ 1× at any size"));

        QList<double> importPeaks;
        for (int i = 0; i < std::max(1, runs / 2); ++i) {
            const Run run = cliRun({QStringLiteral("--db"), ownDb, QStringLiteral("--project"), QStringLiteral("Bench"), QStringLiteral("import-project"), exported, QStringLiteral("--overwrite")});
            ok = ok && run.ok;
            importPeaks << run.peakMb;
        }
        const Spread importPeak = spreadOf(importPeaks);
        row(QStringLiteral("import-project, %1 rows: peak memory / file size").arg(n),
            QStringLiteral("%1 MB").arg(importPeak.median, 0, 'f', 0), QStringLiteral("%1 MB").arg(exportedMb, 0, 'f', 0),
            QStringLiteral("%1×").arg(exportedMb > 0 ? importPeak.median / exportedMb : 0.0, 0, 'f', 2), QStringLiteral("≤ 2×"));
    }
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("\nthe driver's own peak, which a peak figure may include: %.0f MB\n", self.ru_maxrss / 1024.0);
    return ok ? 0 : 1;
}
