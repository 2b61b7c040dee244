#include "cli_runner.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QStringList RecordValues{
    "Product_Name_Long=Ticket system", "Product_Name_Short=TICKETS", "Product_Type=PC", "Project_Type=DEVL",
    "Project_Technology=PROC", "Maximum_Effort=100", "Monthly_Personnel_Cost=8000", "Requirement_Change_Rate=0.1",
    "Overhead_Rate=0.2",
};

QStringList sampleFiles()
{
    QStringList files;
    const QDir dir(QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples"));
    for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

} // namespace

// The command-line tool over the shipped data: the productivity sample, the
// sample measurement files, and the files it writes and reads back.
class TestCliInterchange : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CliRunner> m_cli;
    QString m_db;

    CliRunner::Result run(const QStringList &args, const QString &db = {})
    {
        return m_cli->run(QStringList{"--db", db.isEmpty() ? m_db : db} + args);
    }

    void makeMeasuredProject()
    {
        CliRunner::Result r = run(QStringList{"new-project", "Tickets"} + RecordValues);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = run(QStringList{"import-measurement"} + sampleFiles());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out.count(QStringLiteral("Import log: ")), int(sampleFiles().size()));
    }

private Q_SLOTS:
    void init()
    {
        m_cli = std::make_unique<CliRunner>();
        m_db = m_cli->home(QStringLiteral("db"));
        const CliRunner::Result r = m_cli->run({"create-db", m_db});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Productivity sample loaded: ")));
    }

    void everyMethodEstimatesTheSampleProject_data()
    {
        QTest::addColumn<QString>("method");
        for (const char *m : {"COMO", "COM2", "FCPT", "DAPT", "OBPT", "UCPT", "TEST", "ERRO"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }

    void everyMethodEstimatesTheSampleProject()
    {
        QFETCH(QString, method);
        QVERIFY(sampleFiles().size() >= 5);
        makeMeasuredProject();
        const CliRunner::Result r = run({"estimate", "--method", method, "--json"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("method").toString(), method);
        QVERIFY(o.value("unadjusted_size").toDouble() > 0);
        QVERIFY(o.value("final_effort").toDouble() > 0);
        QVERIFY(o.value("minimum_time").toDouble() > 0);
    }

    void exportedProjectComesBackTheSame()
    {
        makeMeasuredProject();
        const QString file = m_cli->home(QStringLiteral("tickets.xml"));
        QCOMPARE(run({"export-project", file}).exitCode, 0);

        // The imported record is posted, which derives its backward sizes from
        // the database's experience: the same experience gives the same record.
        const QString other = m_cli->home(QStringLiteral("other"));
        QCOMPARE(m_cli->run({"create-db", other}).exitCode, 0);
        CliRunner::Result r = run({"import-project", file}, other);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        // The record matches column by column but for its index.
        QStringList before = run({"show-project"}).out.split(u'\n').mid(1);
        QStringList after = run({"show-project"}, other).out.split(u'\n').mid(1);
        QCOMPARE(after, before);
        for (const char *table : {"Use_Cases", "Objects", "Interfaces", "Components", "TestCases", "Qualitys", "Risks"})
            QCOMPARE(run({"rows", table}, other).out, run({"rows", table}).out);

        // A second import of the same project is refused unless it may overwrite.
        r = run({"import-project", file}, other);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("File not loaded")));
        QCOMPARE(run({"import-project", file, "--overwrite", "--project", "Tickets"}, other).exitCode, 0);
        QCOMPARE(run({"projects"}, other).out.count(u'\n'), 1);
    }

    // The first estimate after an import gives what every later one gives,
    // and what the exporting database gives: the import posts the record as
    // the desktop's import does, so that no estimate runs on values the
    // record's posting would still change.
    void firstEstimateAfterAnImportIsTheSettledOne_data()
    {
        QTest::addColumn<QString>("method");
        for (const char *m : {"FCPT", "UCPT", "COMO"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }

    void firstEstimateAfterAnImportIsTheSettledOne()
    {
        QFETCH(QString, method);
        makeMeasuredProject();
        const QString file = m_cli->home(QStringLiteral("tickets.xml"));
        QCOMPARE(run({"export-project", file}).exitCode, 0);
        const auto figures = [this, &method](const QString &db) {
            const CliRunner::Result r = run({"estimate", "--method", method, "--json"}, db);
            QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
            o.remove(QStringLiteral("project_index"));
            return o;
        };
        const QJsonObject source = figures(m_db);
        QVERIFY(source.value(QStringLiteral("final_effort")).toDouble() > 0);

        const QString other = m_cli->home(QStringLiteral("other"));
        QCOMPARE(m_cli->run({"create-db", other}).exitCode, 0);
        const CliRunner::Result r = run({"import-project", file}, other);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonObject first = figures(other);
        QCOMPARE(first, source);
        QCOMPARE(run({"set-project", "Overhead_Rate=0.2"}, other).exitCode, 0); // an explicit post
        QCOMPARE(figures(other), first);
    }

    // Without experience the posted record's backward sizes say so (-1), and
    // the import says why; the values of the file are not kept as if derived.
    void importIntoADatabaseWithoutExperienceSaysSo()
    {
        makeMeasuredProject();
        const QString file = m_cli->home(QStringLiteral("tickets.xml"));
        QCOMPARE(run({"export-project", file}).exitCode, 0);
        QVERIFY(run({"show-project"}).out.contains(QStringLiteral("\nNr_Funct_Points=894\n")));
        const QString other = m_cli->home(QStringLiteral("other"));
        QCOMPARE(m_cli->run({"create-db", other, "--no-sample"}).exitCode, 0);
        const CliRunner::Result r = run({"import-project", file}, other);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("The BWD calculation failed for all the fields")), qPrintable(r.err));
        const QString shown = run({"show-project"}, other).out;
        for (const char *field : {"Nr_Locs", "Nr_Funct_Points", "Nr_UseCase_Points"})
            QVERIFY2(shown.contains(QStringLiteral("\n%1=-1\n").arg(QLatin1String(field))), qPrintable(shown));
    }

    void productivityTableRoundTrips()
    {
        const QString file = m_cli->home(QStringLiteral("productivity.xml"));
        CliRunner::Result r = run({"export-productivity", file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString exported = r.out.section(u' ', 0, 0);
        QVERIFY(exported.toInt() > 100);

        const QString other = m_cli->home(QStringLiteral("other"));
        QCOMPARE(m_cli->run({"create-db", other, "--no-sample"}).exitCode, 0);
        r = run({"import-productivity", file}, other);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Productivity table: %1 rows").arg(exported)));
    }

    void brokenFilesAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated productivity") << "import-productivity"
                                                << QByteArray("<?xml version=\"1.0\"?>\n<!--DOCTYPE QUORIMET_PRODUCTIVITY "
                                                              "SYSTEM \"Quorimet_Productivity.xsd\"-->\n<PRODUCTIVITY_EXPORT>\n<ROW>");
        QTest::newRow("not XML productivity") << "import-productivity" << QByteArray("just some words\n");
        QTest::newRow("project of another kind") << "import-project"
                                                 << QByteArray("<?xml version=\"1.0\"?>\n<!--DOCTYPE RENTITY SYSTEM "
                                                               "\"RENTITY.xsd\"-->\n<R><HEADER Product=\"X\"/></R>\n");
    }

    void brokenFilesAreRefusedAndChangeNothing()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, content);
        const QString file = m_cli->home(QStringLiteral("broken.xml"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QString before = run({"export-productivity", m_cli->home(QStringLiteral("p1.xml"))}).out.section(u' ', 0, 0);
        const CliRunner::Result r = run({command, file});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
        QCOMPARE(run({"export-productivity", m_cli->home(QStringLiteral("p2.xml"))}).out.section(u' ', 0, 0), before);
        QCOMPARE(run({"projects"}).out, QString());
    }

    void unreadableCsvKeepsTheExperience_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "missing.csv" << "doesn't exist";
        QTest::newRow("a directory") << "db" << "doesn't exist";
        QTest::newRow("not a productivity CSV") << "other.csv" << "File is not a Quorimet productivity csv - ";
    }

    // The table is emptied only when every file can be imported: a good file
    // before the bad one changes nothing either.
    void unreadableCsvKeepsTheExperience()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFile good(m_cli->home(QStringLiteral("good.csv")));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write("SizeUnit;ProjectType;Technology;Name;Units;PersonMonths\nFCPT;DEVL;PROC;New;10;2\n");
        good.close();
        QFile other(m_cli->home(QStringLiteral("other.csv")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("Name;Units\nNew;10\n");
        other.close();
        const QString before = run({"export-productivity", m_cli->home(QStringLiteral("p1.xml"))}).out.section(u' ', 0, 0);
        QVERIFY(before.toInt() > 0);
        const CliRunner::Result r = run({"import-csv", m_cli->home(QStringLiteral("good.csv")), m_cli->home(file), "--clear"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(run({"export-productivity", m_cli->home(QStringLiteral("p2.xml"))}).out.section(u' ', 0, 0), before);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // A file that is not there is reported as missing, once, and nothing is
    // written for it: no import log, no project.
    void missingImportFileIsReportedOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("import-project") << "import-project";
        QTest::newRow("import-measurement") << "import-measurement";
        QTest::newRow("import-productivity") << "import-productivity";
    }

    void missingImportFileIsReportedOnce()
    {
        QFETCH(QString, command);
        CliRunner::Result r = run(QStringList{"new-project", "Tickets"} + RecordValues);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString file = m_cli->home(QStringLiteral("nothere.xml"));
        r = run({command, file});
        QCOMPARE(r.exitCode, 1);
        const QString missing = QStringLiteral("File \"%1\" doesn't exist").arg(file);
        QVERIFY2(r.err.count(missing) == 1, qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("DOCTYPE")), qPrintable(r.err));
        QVERIFY2(!r.out.contains(QStringLiteral("Import log")), qPrintable(r.out));
        QCOMPARE(run({"projects"}).out.count(u'\n'), 1);
    }

    void xmlListingAndWriter()
    {
        const QString sample = sampleFiles().first();
        CliRunner::Result r = run({"xml-dump", sample, "--structure"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("HEADER")));
        r = run({"xml-write", sample});
        QCOMPARE(r.exitCode, 0);
        // Written text reads back to the same listing.
        const QString rewritten = m_cli->home(QStringLiteral("rewritten.xml"));
        QCOMPARE(run({"xml-write", sample, "--output", rewritten}).exitCode, 0);
        QCOMPARE(run({"xml-dump", rewritten, "--structure"}).out, run({"xml-dump", sample, "--structure"}).out);

        r = run({"xml-dump", m_cli->home(QStringLiteral("missing.xml"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliInterchange)
#include "tst_cli_interchange.moc"
