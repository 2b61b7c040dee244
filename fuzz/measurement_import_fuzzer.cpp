// libFuzzer target of the measurement import: the input is a measurement file
// imported with the shipped dictionary into a project of a real database, or,
// when it holds a NUL byte, a dictionary (the bytes before it) and a file (the
// bytes after it). Besides crashes and hangs it catches an import that touches
// what it must not: the rows of another project, the shared experience table,
// or the schema.
//
// The database is built once from the scrambled creation script and the
// dictionary read from the build tree's bin directory (QUORIMET_BIN_DIR, or
// the environment variable of that name).

#include "database/database.h"
#include "database/script_runner.h"
#include "base/progress.h"
#include "base/status_bar.h"
#include "xml/import_dictionary.h"
#include "xml/measurement_import.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifndef QUORIMET_BIN_DIR
#define QUORIMET_BIN_DIR "build/bin"
#endif

namespace {

using namespace quorimet;

QString binDir()
{
    const QByteArray env = qgetenv("QUORIMET_BIN_DIR");
    return env.isEmpty() ? QStringLiteral(QUORIMET_BIN_DIR) : QString::fromLocal8Bit(env);
}

struct World
{
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir dir;
    Database db;
    TMyStatusBarBase statusBar;
    NullProgress progress;
    ImportDictionary shipped;
    ImportDictionary own;
    int project = -1;
    int other = -1;
    QString fingerprint; // what the import may never change

    QString otherRows()
    {
        QString text;
        for (const char *table : {"Actors", "Use_Cases", "Objects", "Interfaces", "Components", "TestCases", "ProductProjects"}) {
            const Rows rows = db.query(QStringLiteral("select * from %1 where Project_Index = :p order by 2").arg(QLatin1String(table)),
                                       {{QStringLiteral("p"), other}});
            for (const QVariantList &row : rows.rows)
                for (const QVariant &v : row)
                    text += v.toString() + u'|';
        }
        text += db.scalar(QStringLiteral("select count(*) from Productivitys")).toString() + u'|';
        text += db.scalar(QStringLiteral("select group_concat(name) from sqlite_master")).toString();
        return text;
    }

    World()
    {
        static int argc = 1;
        static char name[] = "measurement_import_fuzzer";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        const QString plain = dir.filePath(QStringLiteral("script.sql"));
        scrambleFile(binDir() + QStringLiteral("/Quorimet.scr"), plain);
        db.open(dir.path(), true);
        RunScript(plain, db, progress);
        db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Fuzzed')"));
        project = int(db.lastInsertId());
        db.exec(QStringLiteral("insert into ProductProjects (Project_Name, Product_Name_Short, FWD_Nr_Locs) values ('Other', 'TICKETS', 3)"));
        other = int(db.lastInsertId());
        for (const char *table : {"Actors", "Use_Cases", "Objects", "Interfaces", "Components", "TestCases"})
            db.exec(QStringLiteral("insert into %1 (Project_Index, %2) values (:p, 'kept')")
                        .arg(QLatin1String(table),
                             db.columns(QLatin1String(table)).at(1).name),
                    {{QStringLiteral("p"), other}});
        if (!shipped.load(binDir() + QStringLiteral("/QuorimetDict.xml"))) {
            std::fprintf(stderr, "%s\n", qPrintable(shipped.errorMessage()));
            std::abort();
        }
        fingerprint = otherRows();
    }
};

World &world()
{
    static World w;
    return w;
}

void writeFile(const QString &path, const char *data, size_t size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data, qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    World &w = world();
    const char *bytes = reinterpret_cast<const char *>(data);
    const char *nul = static_cast<const char *>(memchr(bytes, 0, size));
    ImportDictionary *dictionary = &w.shipped;
    const QString file = w.dir.filePath(QStringLiteral("input.xml"));
    if (nul) {
        const QString dictFile = w.dir.filePath(QStringLiteral("dict.xml"));
        writeFile(dictFile, bytes, size_t(nul - bytes));
        w.own.load(dictFile);
        dictionary = &w.own;
        writeFile(file, nul + 1, size - size_t(nul - bytes) - 1);
    } else {
        writeFile(file, bytes, size);
    }

    MeasurementImport importer(*dictionary, w.db, w.statusBar, w.progress);
    importer.setProject(w.project);
    importer.setLogging(QString(), false);
    (void)importer.ImportMeasurementFile(file); // only what it leaves behind counts
    w.statusBar.ClearMessages();

    if (w.otherRows() != w.fingerprint) {
        std::fprintf(stderr, "the import changed rows it must not touch\n");
        std::abort();
    }
    // Keep the project small between inputs.
    for (const char *table : {"Actors", "Use_Cases", "Objects", "Interfaces", "Components", "TestCases"})
        w.db.exec(QStringLiteral("delete from %1 where Project_Index = :p").arg(QLatin1String(table)), {{QStringLiteral("p"), w.project}});
    // A project record for the next input: named as at the start, no product.
    w.db.exec(QStringLiteral("delete from ProductProjects where Project_Index = :p"), {{QStringLiteral("p"), w.project}});
    w.db.exec(QStringLiteral("insert into ProductProjects (Project_Index, Project_Name) values (:p, 'Fuzzed')"),
              {{QStringLiteral("p"), w.project}});
    return 0;
}
