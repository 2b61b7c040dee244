// The imports against what the disk and the engine allow, in one run:
//   bound       a reference parser (pugixml) reads the measurement file and
//               one prepared statement inserts its rows in one transaction
//   measurement the system's measurement import of the same file (in process)
//   tool        the same file through quorimet-cli import-measurement
//   CSV         as many productivity rows through quorimet-cli import-csv
// and prints the ratios the imports are held to: measurement / bound (at most
// 4) and CSV / measurement through the tool (at most 2).
//
// Usage: bench_import_speed [rows] [runs]

#include "bench_util.h"

#include "database/database.h"
#include "database/script_runner.h"
#include "base/progress.h"
#include "base/status_bar.h"
#include "xml/import_dictionary.h"
#include "xml/measurement_import.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

#ifdef QUORIMET_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

// The generator picks from this list with the remainder of a division by 6, so that number must
// follow the length of the list.
const char *const Types[] = {"BATC", "ONLI", "DIST", "WEB", "SYST", "REAL"};

// The values depend on the entity's number alone, so the same row count gives the same file in
// every run and results can be compared.
QByteArray measurementFile(int entities)
{
    QByteArray out;
    // 230 bytes is an estimate per entity that spares repeated growing; the array still grows if
    // it is too low. The cast comes before the multiplication because ten million entities would
    // need 2.3 billion bytes, more than an int holds.
    out.reserve(qsizetype(entities) * 230);
    // The Product value is also the Product_Name_Short of the project that main creates, so the
    // two must be changed together.
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--DOCTYPE RENTITY SYSTEM \"RENTITY.xsd\"-->\n<RENTITY>\n"
           "  <HEADER Product=\"BENCH\" Tool=\"bench\"/>\n";
    for (int i = 0; i < entities; ++i) {
        // The different divisors keep neighbouring rows from being alike. Entity 7 gets type ONLI
        // (7 % 6 = 1), 4 paths, 9 steps, 1 input, 3 outputs and a change rate of 1, as its number
        // is odd.
        out += "  <USECASE Entity=\"Item\" EType=\"";
        out += Types[i % 6];
        out += "\" EName=\"Use case " + QByteArray::number(i) + "\">\n    <PATHS>" + QByteArray::number(1 + i % 4)
               + "</PATHS>\n    <STEPS>" + QByteArray::number(2 + i % 9) + "</STEPS>\n    <INPUTS>"
               + QByteArray::number(1 + i % 7) + "</INPUTS>\n    <OUTPUTS>" + QByteArray::number(1 + i % 5)
               + "</OUTPUTS>\n    <CHANGE>" + ((i % 2) ? "1" : "0.5") + "</CHANGE>\n  </USECASE>\n";
    }
    out += "</RENTITY>\n";
    return out;
}

// Fields are separated by semicolons because the last column has a decimal comma. Row 21 reads
// FCPT;DEVL;PROC;Project21;121;6,5, with 100 + 21 units and 5 + 21 % 20 = 6 before the comma.
QByteArray csvFile(int rows)
{
    QByteArray out = "SizeUnit;ProjectType;Technology;ProjectName;Units;PersonMonths\n";
    out.reserve(qsizetype(rows) * 40);
    for (int i = 0; i < rows; ++i)
        out += "FCPT;DEVL;PROC;Project" + QByteArray::number(i) + ';' + QByteArray::number(100 + i) + ';'
               + QByteArray::number(5 + i % 20) + ",5\n";
    return out;
}

// Comparing the count of bytes makes a short write a failure too.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

#ifdef QUORIMET_HAVE_PUGIXML
// The bound: the reference parser and one prepared insert per use case, all
// in one transaction, on a connection of its own.
bool referenceImport(const QString &dbFile, const QString &xmlFile, int project, int *rows)
{
    // Every step below is joined to this flag, so the first failure keeps the later database
    // steps, the commit among them, from running.
    bool ok = true;
    {
        // The inner block ends the life of the connection object and its queries before
        // removeDatabase is called, as Qt requires; otherwise it warns that the connection is
        // still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reference"));
        db.setDatabaseName(dbFile);
        ok = db.open() && db.transaction();
        QSqlQuery clear(db);
        // The old rows are deleted inside the timed work, as the system's own import is also timed
        // together with its clearing.
        ok = ok && clear.exec(QStringLiteral("delete from Use_Cases where Project_Index = %1").arg(project));
        QFile file(xmlFile);
        ok = ok && file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        pugi::xml_document doc;
        ok = ok && doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        QSqlQuery insert(db);
        ok = ok
             && insert.prepare(QStringLiteral("insert into Use_Cases (Project_Index, Use_Case_Name, Use_Case_Type, Nr_Paths, "
                                              "Nr_Steps, Nr_Inputs, Nr_Outputs, Change_Rate) values (?, ?, ?, ?, ?, ?, ?, ?)"));
        *rows = 0;
        // Stepping by name passes over the HEADER element. A failed insert clears the flag and
        // ends the loop.
        for (pugi::xml_node e = doc.child("RENTITY").child("USECASE"); ok && e; e = e.next_sibling("USECASE")) {
            insert.bindValue(0, project);
            insert.bindValue(1, QString::fromUtf8(e.attribute("EName").value()));
            insert.bindValue(2, QString::fromUtf8(e.attribute("EType").value()));
            insert.bindValue(3, e.child("PATHS").text().as_llong());
            insert.bindValue(4, e.child("STEPS").text().as_llong());
            insert.bindValue(5, e.child("INPUTS").text().as_llong());
            insert.bindValue(6, e.child("OUTPUTS").text().as_llong());
            insert.bindValue(7, e.child("CHANGE").text().as_double());
            ok = insert.exec();
            ++*rows;
        }
        // After a failure nothing is committed, and SQLite drops the open transaction when the
        // connection closes.
        ok = ok && db.commit();
        if (!ok)
            std::fprintf(stderr, "reference import: %s\n", qPrintable(insert.lastError().text()));
        db.close();
    }
    // Frees the name, so the next timed run can add a connection under it again.
    QSqlDatabase::removeDatabase(QStringLiteral("reference"));
    return ok;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 3;
    const QString script = QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr");
    const QString dictionaryFile = QStringLiteral(QUORIMET_BIN_DIR "/QuorimetDict.xml");
    if (!QFile::exists(script) || !QFile::exists(dictionaryFile)) {
        std::fprintf(stderr, "build the project first: %s or %s is missing\n", qPrintable(script), qPrintable(dictionaryFile));
        return 1;
    }
    QTemporaryDir tmp;
    const QString home = tmp.filePath(QStringLiteral("home"));
    const QString dbDir = tmp.filePath(QStringLiteral("db"));
    const QString logDir = tmp.filePath(QStringLiteral("logs")) + u'/';
    QDir().mkpath(home);
    QDir().mkpath(logDir);
    const QString xmlFile = tmp.filePath(QStringLiteral("bench_requirements.xml"));
    const QString csv = tmp.filePath(QStringLiteral("bench_productivity.csv"));
    if (!writeFile(xmlFile, measurementFile(rows)) || !writeFile(csv, csvFile(rows))) {
        std::fprintf(stderr, "cannot write the input files\n");
        return 1;
    }

    // The database, with one project of the file's product.
    if (!runCli({QStringLiteral("create-db"), dbDir, QStringLiteral("--no-sample")}, home)
        || !runCli({QStringLiteral("--db"), dbDir, QStringLiteral("new-project"), QStringLiteral("Bench"),
                    QStringLiteral("Product_Name_Long=Bench"), QStringLiteral("Product_Name_Short=BENCH"),
                    QStringLiteral("Product_Type=PC"), QStringLiteral("Project_Type=DEVL"),
                    QStringLiteral("Project_Technology=PROC"), QStringLiteral("Maximum_Effort=100"),
                    QStringLiteral("Monthly_Personnel_Cost=8000"), QStringLiteral("Requirement_Change_Rate=0.1"),
                    QStringLiteral("Overhead_Rate=0.2")},
                   home)) {
        std::fprintf(stderr, "quorimet-cli could not make the database\n");
        return 1;
    }
    // This connection serves the import in this process and the row counts. It is opened only
    // after the tool has made the database and the project.
    quorimet::Database db;
    db.open(dbDir);
    const int project = db.scalar(QStringLiteral("select Project_Index from ProductProjects where Project_Name = 'Bench'")).toInt();
    const auto clear = [&] {
        db.exec(QStringLiteral("delete from Use_Cases where Project_Index = :p"), {{QStringLiteral("p"), project}});
    };
    // Counts what is stored in the table and does not rely on a number reported by the import.
    const auto useCases = [&] {
        return db.scalar(QStringLiteral("select count(*) from Use_Cases where Project_Index = :p"), {{QStringLiteral("p"), project}})
            .toInt();
    };

    // Collects the outcome of all measurements. In the assignments below the call stands before
    // the \"&& ok\", so that a run is still carried out and timed after an earlier one has failed.
    bool ok = true;
    std::printf("%d rows, %.1f MB measurement file, %.1f MB CSV file; median of %d runs\n", rows,
                QFileInfo(xmlFile).size() / 1048576.0, QFileInfo(csv).size() / 1048576.0, runs);

    // Stays 0 when the reference parser was not built in, and the ratio to it is then not printed,
    // which also avoids dividing by zero.
    double bound = 0;
#ifdef QUORIMET_HAVE_PUGIXML
    int referenceRows = 0;
    bound = medianMs(runs, [&] { ok = referenceImport(quorimet::Database::databaseFile(dbDir), xmlFile, project, &referenceRows) && ok; });
    std::printf("bound: pugixml + prepared inserts:          %8.1f ms (%d rows)\n", bound, referenceRows);
#else
    std::printf("bound: pugixml not found by the build, skipped\n");
#endif

    // Loaded once, outside the timed part, so the in-process figure covers the import alone.
    quorimet::ImportDictionary dictionary;
    if (!dictionary.load(dictionaryFile)) {
        std::fprintf(stderr, "%s\n", qPrintable(dictionary.errorMessage()));
        return 1;
    }
    quorimet::TMyStatusBarBase statusBar;
    quorimet::NullProgress progress;
    quorimet::MeasurementImport importer(dictionary, db, statusBar, progress);
    importer.setProject(project);
    importer.setLogging(logDir, false);
    QString message;
    // Each run starts by emptying the project's use cases. After three runs of 100000 rows the
    // count printed below is therefore 100000 and not 300000.
    const double measurement = medianMs(runs, [&] {
        clear();
        const quorimet::Result result = importer.ImportMeasurementFile(xmlFile);
        if (!result.ok)
            message = result.message;
        ok = result.ok && ok;
    });
    std::printf("measurement import (in process):          %8.1f ms (%d rows)%s\n", measurement, useCases(),
                ok ? "" : qPrintable(QStringLiteral(" FAILED: ") + message));
    // The tool works on the same database file from a process of its own, so this connection is
    // closed meanwhile and opened again for the last count.
    db.close();

    const double tool = medianMs(runs, [&] {
        ok = runCli({QStringLiteral("--db"), dbDir, QStringLiteral("import-measurement"), xmlFile}, home) && ok;
    });
    std::printf("measurement import (quorimet-cli):        %8.1f ms\n", tool);
    const double csvTime = medianMs(runs, [&] {
        ok = runCli({QStringLiteral("--db"), dbDir, QStringLiteral("import-csv"), csv, QStringLiteral("--clear")}, home) && ok;
    });
    db.open(dbDir);
    std::printf("CSV import (quorimet-cli):                %8.1f ms (%d rows)\n", csvTime,
                db.scalar(QStringLiteral("select count(*) from Productivitys")).toInt());
    if (bound > 0)
        std::printf("measurement / bound:                       %8.2f (at most 4)\n", measurement / bound);
    // Divides by the tool's time and not by the in-process one, so both sides include the start of
    // the program. With 3000 ms for the CSV file and 2000 ms for the measurement file it prints
    // 1.50.
    std::printf("CSV / measurement, both through the tool:  %8.2f (at most 2)\n", csvTime / tool);
    // The exit code tells only whether the imports succeeded; a ratio above its limit is printed
    // but does not change it.
    return ok ? 0 : 1;
}
