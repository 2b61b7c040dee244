// Prints the time of importing a measurement file of 100,000 entities with the
// shipped dictionary: reading the file alone, the first import into a new
// project (one insert per entity) and importing it again (every entity
// replaces its row), with the import log written each time.

#include "bench_util.h"

#include "database/database.h"
#include "database/script_runner.h"
#include "base/progress.h"
#include "base/status_bar.h"
#include "xml/import_dictionary.h"
#include "xml/measurement_import.h"
#include "xml/my_xml_node_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Makes an XML file and a database in a temporary directory, then times reading the file with
// TMyXMLNodeList and importing it through one MeasurementImport object. The timed imports share
// one project and depend on their order: the first series empties the project before each run, and
// the second works on the rows the first one left. The exit code is 0 when the imports reported
// success and the project's row count equals the number of entities; the times do not affect it.
constexpr int Entities = 100000;

// A requirements file: use cases of every type, five counts each.
QByteArray measurementFile(int entities)
{
    static const char *types[] = {"BATC", "ONLI", "DIST", "WEB", "SYST", "REAL"};
    QByteArray out;
    // An entity with a five-digit number takes under 200 bytes, so 230 for each leaves room for
    // the header and the buffer is allocated once. The product is an int and would overflow above
    // about 9.3 million entities.
    out.reserve(entities * 230);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--DOCTYPE RENTITY SYSTEM \"RENTITY.xsd\"-->\n<RENTITY>\n"
           "  <HEADER Product=\"BENCH\" Tool=\"bench\"/>\n";
    for (int i = 0; i < entities; ++i) {
        out += "  <USECASE Entity=\"Item\" EType=\"";
        // The remainders vary the values but give the same file on every run. Entity 7 gets ONLI,
        // PATHS 4, STEPS 9, INPUTS 1, OUTPUTS 3 and CHANGE 1.
        out += types[i % 6];
        out += "\" EName=\"Use case ";
        // The number makes the name unique; the final check of one row per entity rests on that.
        out += QByteArray::number(i);
        out += "\">\n    <PATHS>";
        out += QByteArray::number(1 + i % 4);
        out += "</PATHS>\n    <STEPS>";
        out += QByteArray::number(2 + i % 9);
        out += "</STEPS>\n    <INPUTS>";
        out += QByteArray::number(1 + i % 7);
        out += "</INPUTS>\n    <OUTPUTS>";
        out += QByteArray::number(1 + i % 5);
        out += "</OUTPUTS>\n    <CHANGE>";
        out += (i % 2) ? "1" : "0.5";
        out += "</CHANGE>\n  </USECASE>\n";
    }
    out += "</RENTITY>\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString script = QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr");
    const QString dictionaryFile = QStringLiteral(QUORIMET_BIN_DIR "/QuorimetDict.xml");
    if (!QFile::exists(script) || !QFile::exists(dictionaryFile)) {
        std::fprintf(stderr, "build the project first: %s or %s is missing\n", qPrintable(script), qPrintable(dictionaryFile));
        return 1;
    }
    // Declared before the database, so it is destroyed after it: the directory is removed once the
    // database object is gone.
    QTemporaryDir tmp;
    const QString dbDir = tmp.filePath(QStringLiteral("db"));
    const QString logDir = tmp.filePath(QStringLiteral("logs")) + u'/';
    QDir().mkpath(dbDir);
    QDir().mkpath(logDir);

    quorimet::Database db;
    {
        const QString plain = tmp.filePath(QStringLiteral("script.sql"));
        // RunScript is given the result of scrambleFile, not the shipped script, so this step has
        // to come first.
        quorimet::scrambleFile(script, plain);
        db.open(dbDir, true);
        quorimet::NullProgress progress;
        quorimet::RunScript(plain, db, progress);
    }
    db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Bench')"));
    // Read straight after the insert, before another one can change it; the imports, the clearing
    // and the final count all use this key.
    const int project = int(db.lastInsertId());

    const QString file = tmp.filePath(QStringLiteral("bench_requirements.xml"));
    {
        // The block ends the life of the QFile, which flushes and closes it before the file is
        // read below.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(measurementFile(Entities)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }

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

    constexpr int runs = 3;
    // The list is made inside the timed function, so building and freeing the nodes counts, while
    // the database is not touched.
    const double parse = medianMs(runs, [&] {
        quorimet::TMyXMLNodeList list;
        list.LoadFromFile(file, true);
    });

    bool ok = true;
    QString message;
    const auto import = [&] {
        const quorimet::Result result = importer.ImportMeasurementFile(file);
        message = result.message;
        // One failed run keeps ok false, whatever the later runs return.
        ok = result.ok && ok;
    };
    // Puts the project back to having no use cases and no short product name, so that the next
    // import inserts its rows instead of replacing them.
    const auto clear = [&] {
        db.exec(QStringLiteral("delete from Use_Cases where Project_Index = :p"), {{QStringLiteral("p"), project}});
        db.exec(QStringLiteral("update ProductProjects set Product_Name_Short = null where Project_Index = :p"),
                {{QStringLiteral("p"), project}});
    };
    QList<double> firstTimes;
    for (int i = 0; i < runs; ++i) {
        // Clearing stays outside the timing, which is why medianMs gets a single run here and the
        // median is taken by hand: index 1 of the three sorted times.
        clear();
        firstTimes.append(medianMs(1, import));
    }
    std::sort(firstTimes.begin(), firstTimes.end());
    const double first = firstTimes.at(runs / 2);
    // No clearing here: the rows of the last first import are still there to be replaced.
    const double again = medianMs(runs, import);

    const int rows = db.scalar(QStringLiteral("select count(*) from Use_Cases where Project_Index = :p"), {{QStringLiteral("p"), project}})
                         .toInt();
    const double mb = QFileInfo(file).size() / 1048576.0;
    std::printf("measurement file: %d entities, %.1f MB, %d rows imported%s\n", Entities, mb, rows,
                ok ? "" : qPrintable(QStringLiteral(" (FAILED: ") + message + u')'));
    std::printf("read and structure the file:       %8.1f ms (median of %d)\n", parse, runs);
    std::printf("import into a new project:         %8.1f ms (median of %d)\n", first, runs);
    std::printf("import again (replacing the rows): %8.1f ms (median of %d)\n", again, runs);
    std::printf("log: %lld bytes\n", qlonglong(QFileInfo(importer.logFileName()).size()));
    // The count catches lost rows as well as doubled ones: had the repeated imports added rows
    // instead of replacing them, it would be above 100,000.
    return ok && rows == Entities ? 0 : 1;
}
