/*
 * Runs the command-line tool end to end and checks its exit codes, its output and the tables it
 * leaves, for copying databases and for importing and exporting projects, measurements,
 * productivity data and XML. Qt Test calls init() before each test function and each data row, so
 * a test starts with a new runner and a newly created database that holds the productivity sample.
 * Commands go through run(), which points them at that database unless another is given; create-db
 * and copy-db take their locations as arguments and go to the runner directly. Tests that need a
 * project with imported measurements call makeMeasuredProject() first. Many checks compare output
 * from before and after a command, or from two databases, instead of fixed figures.
 */
#include "cli_runner.h"
#include "test_engine.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTest>

#include "database/database.h"

using namespace Qt::StringLiterals;

namespace {

// Arguments appended to new-project, one Name=value each. Other tests depend on the Overhead_Rate
// of 0.2: one looks for it as text in the exported XML, another posts the same value again, so a
// change here has to be made there too.
const QStringList RecordValues{
    u"Product_Name_Long=Ticket system"_s, u"Product_Name_Short=TICKETS"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
    u"Project_Technology=PROC"_s, u"Maximum_Effort=100"_s, u"Monthly_Personnel_Cost=8000"_s, u"Requirement_Change_Rate=0.1"_s,
    u"Overhead_Rate=0.2"_s,
};

// Every table of a database as sorted lines of its values, by table name.
QMap<QString, QStringList> dump(const QString &location)
{
    QMap<QString, QStringList> tables;
    quorimet::Database db;
    // Opens the database in the test process itself, not through the tool, so the comparison does
    // not depend on how the tool prints rows.
    db.open(location);
    for (const QString &table : db.tableNames()) {
        const quorimet::Rows rows = db.query(QStringLiteral("select * from %1").arg(table));
        // The column line is kept apart from the values and put in front after the sort, so a
        // table with no rows still shows its columns, and a changed column name or order shows up
        // as a difference.
        QStringList lines{rows.columns.join(u'|')};
        QStringList values;
        for (const QVariantList &row : rows.rows) {
            QStringList fields;
            // A null gets a marker of its own, since toString() would turn it into the same empty
            // text as an empty string and a copy that mixed up the two would go unnoticed.
            for (const QVariant &v : row)
                fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            values << fields.join(u'|');
        }
        // A select without an order by may return rows in any order, and two engines may well
        // differ; sorting the finished lines makes equal tables compare equal.
        values.sort();
        tables.insert(table, lines + values);
    }
    return tables;
}

// Sorted by name, so the files are imported in the same order on every run and first() picks the
// same sample each time. The folder comes from the source tree through a macro set by the build,
// not from the working directory.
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
    // Replaced by init() for every test and data row; home() gives the paths for the files and
    // databases a test makes.
    std::unique_ptr<CliRunner> m_cli;
    // Location of the database init() creates, in the form the engine under test needs. run()
    // falls back to it.
    QString m_db;

    // An empty db means m_db, so a test that works on a second database has to pass it on every
    // call; a forgotten argument quietly reads the first one.
    CliRunner::Result run(const QStringList &args, const QString &db = {})
    {
        return m_cli->run(QStringList{u"--db"_s, db.isEmpty() ? m_db : db} + args);
    }

    // Creates the project "Tickets" and imports the sample measurements into it. The check macros
    // return from this helper only: after a failure here the test is marked as failed, but the
    // calling function still runs on.
    void makeMeasuredProject()
    {
        CliRunner::Result r = run(QStringList{u"new-project"_s, u"Tickets"_s} + RecordValues);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = run(QStringList{u"import-measurement"_s} + sampleFiles());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // One log line per file shows that no sample was passed over, which the exit code alone
        // would not tell.
        QCOMPARE(r.out.count(QStringLiteral("Import log: ")), int(sampleFiles().size()));
    }

private Q_SLOTS:
    void serverDatabaseIsNotArchived()
    {
        // Applies only when the engine under test is a server; the embedded engine keeps its
        // database in a folder, which can be archived.
        if (!TestEngine::server())
            QSKIP("A database folder is archived (see the output tests)");
        const CliRunner::Result r = run({u"export-compressed"_s, m_cli->home(QStringLiteral("db.arj"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("has no files to archive: back it up with pg_dump")), qPrintable(r.err));
        // The refusal must come before the archive is created, so no empty or partial file may be
        // left.
        QVERIFY(!QFile::exists(m_cli->home(QStringLiteral("db.arj"))));
    }

    // From the embedded engine to the engine under test and back: every table
    // (code tables, default-row statements, projects, experience) dumps the same.
    void copyRoundTripKeepsEveryTable()
    {
        // start and end are plain paths and so use the embedded engine; only middle goes through
        // TestEngine::location(). Data thus crosses between the engines in both directions when a
        // server is under test.
        const QString start = m_cli->home(QStringLiteral("start"));
        QCOMPARE(m_cli->run({u"create-db"_s, start}).exitCode, 0);
        QCOMPARE(run(QStringList{u"new-project"_s, u"Tickets"_s} + RecordValues, start).exitCode, 0);
        QCOMPARE(run(QStringList{u"import-measurement"_s} + sampleFiles(), start).exitCode, 0);
        // Run before the copy, so that whatever an estimate leaves in the tables is part of the
        // comparison.
        QCOMPARE(run({u"estimate"_s, u"--method"_s, u"FCPT"_s}, start).exitCode, 0);
        const QString middle = TestEngine::location(m_cli->home(QStringLiteral("middle")));
        const QString end = m_cli->home(QStringLiteral("end"));
        CliRunner::Result r = m_cli->run({u"copy-db"_s, start, middle});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral(" rows")), qPrintable(r.out));
        r = m_cli->run({u"copy-db"_s, middle, end});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, QStringList> before = dump(start);
        // Guards against two empty dumps comparing equal. The first line of a table is its column
        // line, so more than 10 lines means at least 10 rows.
        QVERIFY(before.value(QStringLiteral("Tech_Storage")).size() > 10);
        // Checking middle as well as end shows which of the two copies lost something, and catches
        // a loss that the way back would hide.
        QCOMPARE(dump(middle), before);
        QCOMPARE(dump(end), before);
        // The copy goes on as a database of its own: new keys follow the copied ones.
        QCOMPARE(run({u"save-project-as"_s, u"Tickets 2"_s, u"--project"_s, u"Tickets"_s}, middle).exitCode, 0);
        QVERIFY(run({u"projects"_s}, middle).out.contains(QStringLiteral("Tickets 2\t2")));
        // A second copy onto a database is refused unless forced.
        r = m_cli->run({u"copy-db"_s, start, end});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("use --force")), qPrintable(r.err));
        QCOMPARE(m_cli->run({u"copy-db"_s, start, end, u"--force"_s}).exitCode, 0);
    }

    // Qt Test finds this slot by its name. If a check in it fails, the test function that follows
    // is not run.
    void init()
    {
        // The new runner is built before the assignment destroys the old one, so for a moment both
        // exist.
        m_cli = std::make_unique<CliRunner>();
        m_db = TestEngine::location(m_cli->home(QStringLiteral("db")));
        const CliRunner::Result r = m_cli->run({u"create-db"_s, m_db});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // create-db loads the sample unless told --no-sample. Tests that estimate or derive sizes
        // rely on these rows.
        QVERIFY(r.out.contains(QStringLiteral("Productivity sample loaded: ")));
    }

    // Qt Test pairs this with the test of the same name without _data. Each method is a row of its
    // own, so one failing method does not hide the others, and each gets a new database.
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
        const CliRunner::Result r = run({u"estimate"_s, u"--method"_s, method, u"--json"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Output that is not valid JSON parses to an empty object, so the comparison of the method
        // name below then fails instead of the parsing.
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value(u"method"_s).toString(), method);
        QVERIFY(o.value(u"unadjusted_size"_s).toDouble() > 0);
        QVERIFY(o.value(u"final_effort"_s).toDouble() > 0);
        QVERIFY(o.value(u"minimum_time"_s).toDouble() > 0);
    }

    void exportedProjectComesBackTheSame()
    {
        makeMeasuredProject();
        const QString file = m_cli->home(QStringLiteral("tickets.xml"));
        QCOMPARE(run({u"export-project"_s, file}).exitCode, 0);

        // The imported record is posted, which derives its backward sizes from
        // the database's experience: the same experience gives the same record.
        const QString other = TestEngine::location(m_cli->home(QStringLiteral("other")));
        QCOMPARE(m_cli->run({u"create-db"_s, other}).exitCode, 0);
        CliRunner::Result r = run({u"import-project"_s, file}, other);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        // The record matches column by column but for its index.
        QStringList before = run({u"show-project"_s}).out.split(u'\n').mid(1);
        QStringList after = run({u"show-project"_s}, other).out.split(u'\n').mid(1);
        QCOMPARE(after, before);
        // The rows that belong to the project are compared table by table, since show-project
        // covers the record alone.
        for (const char *table : {"Use_Cases", "Objects", "Interfaces", "Components", "TestCases", "Qualitys", "Risks"})
            QCOMPARE(run({u"rows"_s, QString::fromLatin1(table)}, other).out, run({u"rows"_s, QString::fromLatin1(table)}).out);

        // A second import of the same project is refused unless it may overwrite.
        r = run({u"import-project"_s, file}, other);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("File not loaded")));
        QCOMPARE(run({u"import-project"_s, file, u"--overwrite"_s, u"--project"_s, u"Tickets"_s}, other).exitCode, 0);
        // One line per project: a single line break shows that the overwrite took the place of the
        // old project and did not add a second one.
        QCOMPARE(run({u"projects"_s}, other).out.count(u'\n'), 1);
    }

    // A project name longer than the record keeps is stored cut to the
    // column's 40 characters, and the import finds the record under it.
    void longProjectNameIsCutOnImport()
    {
        makeMeasuredProject();
        const QString file = m_cli->home(QStringLiteral("tickets.xml"));
        QCOMPARE(run({u"export-project"_s, file}).exitCode, 0);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray content = in.readAll();
        in.close();
        const QByteArray name = "A project with a name of forty-five letters.."; // 45
        QCOMPARE(name.size(), 45);
        // The replacement below works on plain text, so the name must occur in these two places
        // and nowhere else; a third hit would alter unrelated data.
        QCOMPARE(content.count("Tickets"), 2); // the root's attribute and the record's field
        content.replace("Tickets", name);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        // Closing writes out the buffered bytes. The tool opens the file by itself and would
        // otherwise find it incomplete.
        out.close();
        const QString other = m_cli->home(QStringLiteral("other"));
        QCOMPARE(m_cli->run({u"create-db"_s, other}).exitCode, 0);
        const CliRunner::Result r = run({u"import-project"_s, file}, other);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // projects prints the name up to the first tab. The last 5 of the 45 characters fall away,
        // which leaves "A project with a name of forty-five lett".
        QCOMPARE(run({u"projects"_s}, other).out.section(u'\t', 0, 0), QString::fromLatin1(name.left(40)));
        // Equal rows show that they were attached to the record under its cut name; a lookup by
        // the full 45 characters would not find it.
        QCOMPARE(run({u"rows"_s, u"Use_Cases"_s}, other).out, run({u"rows"_s, u"Use_Cases"_s}).out);
    }

    // An import whose record the post refuses is undone as a whole: an
    // overwritten project keeps its index, its record and its rows, and a new
    // one is not made.
    void refusedImportKeepsTheOldProjectWhole_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("--overwrite") << true;
        QTest::newRow("into a database without it") << false;
    }

    void refusedImportKeepsTheOldProjectWhole()
    {
        QFETCH(bool, overwrite);
        makeMeasuredProject();
        const QString good = m_cli->home(QStringLiteral("tickets.xml"));
        QCOMPARE(run({u"export-project"_s, good}).exitCode, 0);
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray content = in.readAll();
        const QByteArray field = "<DATAFIELD Name=\"Overhead_Rate\" Type=\"float\">0.2</DATAFIELD>";
        // replace() does nothing when the text is not found, and the import would then succeed
        // with the old rate. The check makes a changed export format or sample value visible here.
        QVERIFY(content.contains(field));
        content.replace(field, "<DATAFIELD Name=\"Overhead_Rate\" Type=\"float\">0.9</DATAFIELD>");
        const QString bad = m_cli->home(QStringLiteral("bad.xml"));
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();

        // With overwrite the target is the source database, which already holds Tickets; without
        // it the target is a new database with no project.
        const QString db = overwrite ? m_db : m_cli->home(QStringLiteral("other"));
        if (!overwrite)
            QCOMPARE(m_cli->run({u"create-db"_s, db}).exitCode, 0);
        // Taken before the import and compared after it. In the new database these are the outputs
        // for a database without a project, so a half-made project would change them.
        const QString projects = run({u"projects"_s}, db).out;
        const QString record = run({u"show-project"_s}, db).out;
        const QString rows = run({u"rows"_s, u"Use_Cases"_s}, db).out;
        QStringList args{u"import-project"_s, bad};
        if (overwrite)
            args << u"--overwrite"_s << u"--project"_s << u"Tickets"_s;
        const CliRunner::Result r = run(args, db);
        QCOMPARE(r.exitCode, 1);
        // The message must name the altered field, so the import was refused for the rate of 0.9
        // and not for some other reason.
        QVERIFY2(r.err.contains(QStringLiteral("Overhead")), qPrintable(r.err));
        QCOMPARE(run({u"projects"_s}, db).out, projects);
        QCOMPARE(run({u"show-project"_s}, db).out, record);
        QCOMPARE(run({u"rows"_s, u"Use_Cases"_s}, db).out, rows);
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
        QCOMPARE(run({u"export-project"_s, file}).exitCode, 0);
        // Runs one estimate and returns its JSON as an object without project_index, which
        // identifies the record within its database and is no part of the result.
        const auto figures = [this, &method](const QString &db) {
            const CliRunner::Result r = run({u"estimate"_s, u"--method"_s, method, u"--json"_s}, db);
            QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
            o.remove(QStringLiteral("project_index"));
            return o;
        };
        const QJsonObject source = figures(m_db);
        // Two failed estimates would both parse to empty objects and compare equal; a positive
        // effort rules that out.
        QVERIFY(source.value(QStringLiteral("final_effort")).toDouble() > 0);

        const QString other = TestEngine::location(m_cli->home(QStringLiteral("other")));
        QCOMPARE(m_cli->run({u"create-db"_s, other}).exitCode, 0);
        const CliRunner::Result r = run({u"import-project"_s, file}, other);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonObject first = figures(other);
        QCOMPARE(first, source);
        // Sets the rate to the value it already has, so nothing but the posting itself could
        // change the next estimate.
        QCOMPARE(run({u"set-project"_s, u"Overhead_Rate=0.2"_s}, other).exitCode, 0); // an explicit post
        QCOMPARE(figures(other), first);
    }

    // Without experience the posted record's backward sizes say so (-1), and
    // the import says why; the values of the file are not kept as if derived.
    void importIntoADatabaseWithoutExperienceSaysSo()
    {
        makeMeasuredProject();
        const QString file = m_cli->home(QStringLiteral("tickets.xml"));
        QCOMPARE(run({u"export-project"_s, file}).exitCode, 0);
        // The source holds a real size of 894, so the -1 expected in the other database cannot
        // have come from the file.
        QVERIFY(run({u"show-project"_s}).out.contains(QStringLiteral("\nNr_Funct_Points=894\n")));
        const QString other = TestEngine::location(m_cli->home(QStringLiteral("other")));
        QCOMPARE(m_cli->run({u"create-db"_s, other, u"--no-sample"_s}).exitCode, 0);
        const CliRunner::Result r = run({u"import-project"_s, file}, other);
        // Missing experience is reported on the error stream, but the import still succeeds and
        // the record is stored.
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("The BWD calculation failed for all the fields")), qPrintable(r.err));
        const QString shown = run({u"show-project"_s}, other).out;
        // The line breaks on both sides tie the match to a whole line, so a longer field name or a
        // value such as -10 does not pass.
        for (const char *field : {"Nr_Locs", "Nr_Funct_Points", "Nr_UseCase_Points"})
            QVERIFY2(shown.contains(QStringLiteral("\n%1=-1\n").arg(QLatin1String(field))), qPrintable(shown));
    }

    void productivityTableRoundTrips()
    {
        const QString file = m_cli->home(QStringLiteral("productivity.xml"));
        CliRunner::Result r = run({u"export-productivity"_s, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The message begins with the number of rows, and section() takes the text before the
        // first space. Other tests count the table in the same way.
        const QString exported = r.out.section(u' ', 0, 0);
        QVERIFY(exported.toInt() > 100);

        const QString other = TestEngine::location(m_cli->home(QStringLiteral("other")));
        // Starts without the sample, so the rows counted after the import come from the file.
        QCOMPARE(m_cli->run({u"create-db"_s, other, u"--no-sample"_s}).exitCode, 0);
        r = run({u"import-productivity"_s, file}, other);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Productivity table: %1 rows").arg(exported)));
    }

    // Three ways to be refused: XML that breaks off inside an open ROW, text that is no XML at
    // all, and well-formed XML whose document type and root belong to something else.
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
        const QString before = run({u"export-productivity"_s, m_cli->home(QStringLiteral("p1.xml"))}).out.section(u' ', 0, 0);
        const CliRunner::Result r = run({command, file});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
        // Compares the number of rows, not their contents. The second export goes to a file of its
        // own.
        QCOMPARE(run({u"export-productivity"_s, m_cli->home(QStringLiteral("p2.xml"))}).out.section(u' ', 0, 0), before);
        // init() creates no project, so the list must still be empty; a null QString compares
        // equal to an empty one.
        QCOMPARE(run({u"projects"_s}).out, QString());
    }

    void unreadableCsvKeepsTheExperience_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "missing.csv" << "doesn't exist";
        // "db" is the name init() uses for its database, which the embedded engine keeps as a
        // folder. A path that exists but is not a file gets the same message as a missing one.
        QTest::newRow("a directory") << "db" << "doesn't exist";
        QTest::newRow("not a productivity CSV") << "other.csv" << "File is not a Quorimet productivity csv - ";
        // The same file as in the row before; the two rows check two parts of one message, the
        // kind of file and what its first line must be.
        QTest::newRow("not a productivity CSV, what line 1 must be")
            << "other.csv" << ": line 1 reads \"Name;Units\"; it must begin with the header SizeUnit;ProjectType;Technology;";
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
        const QString before = run({u"export-productivity"_s, m_cli->home(QStringLiteral("p1.xml"))}).out.section(u' ', 0, 0);
        QVERIFY(before.toInt() > 0);
        // The good file comes first on purpose: a command that cleared the table or stored rows
        // before looking at the second file would change the count.
        const CliRunner::Result r = run({u"import-csv"_s, m_cli->home(QStringLiteral("good.csv")), m_cli->home(file), u"--clear"_s});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(run({u"export-productivity"_s, m_cli->home(QStringLiteral("p2.xml"))}).out.section(u' ', 0, 0), before);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // A row refused in the second file: with --clear the clearing and both
    // files are one unit and the table stays as it was; without it the rows
    // stored before the refusal stay, and the message counts them.
    void refusedRowInALaterFile_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::newRow("with --clear") << true;
        QTest::newRow("without --clear") << false;
    }

    void refusedRowInALaterFile()
    {
        QFETCH(bool, clear);
        // Writes a file under home() and returns its full path. The QFile is destroyed on return,
        // which closes it, so the content is complete before the tool starts.
        const auto write = [&](const QString &name, const QByteArray &content) {
            QFile f(m_cli->home(name));
            if (f.open(QIODevice::WriteOnly))
                f.write(content);
            return f.fileName();
        };
        const QByteArray header = "SizeUnit;ProjectType;Technology;Name;Units;PersonMonths\n";
        const QString a = write(u"a.csv"_s, header + "FCPT;DEVL;PROC;A1;10;2\nFCPT;DEVL;PROC;A2;20;4\n");
        // B1 is valid and B2 is not, because units must be a whole number and 12.5 is none. The
        // refusal thus comes after three good rows.
        const QString b = write(u"b.csv"_s, header + "FCPT;DEVL;PROC;B1;30;6\nFCPT;DEVL;PROC;B2;12.5;3\n");
        const int before = run({u"export-productivity"_s, m_cli->home(u"p1.xml"_s)}).out.section(u' ', 0, 0).toInt();
        QVERIFY(before > 100);
        QStringList args{u"import-csv"_s, a, b};
        if (clear)
            args << u"--clear"_s;
        const CliRunner::Result r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("'12.5' is not a valid integer value - line 3 of %1, units: a whole "
                                               "number is expected")
                                    .arg(b)),
                 qPrintable(r.err));
        const int after = run({u"export-productivity"_s, m_cli->home(u"p2.xml"_s)}).out.section(u' ', 0, 0).toInt();
        if (clear) {
            QVERIFY2(r.err.contains(QStringLiteral("nothing was imported and the productivity table is as it was")),
                     qPrintable(r.err));
            QCOMPARE(after, before);
        } else {
            // The message counts the rows of the refused file alone, here B1, and not those of the
            // file before it.
            QVERIFY2(r.err.contains(QStringLiteral("1 row(s) of %1 were stored before the refusal").arg(b)),
                     qPrintable(r.err));
            // The three are A1 and A2 from the first file and B1 from the second.
            QCOMPARE(after, before + 3);
        }
    }

    // Rows imported stay when the command has ended: a later process finds
    // them, added to the table or in place of it.
    void importedCsvRowsStay_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::newRow("added") << false;
        QTest::newRow("with --clear") << true;
    }

    void importedCsvRowsStay()
    {
        QFETCH(bool, clear);
        QFile csv(m_cli->home(u"stay.csv"_s));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("SizeUnit;ProjectType;Technology;Name;Units;PersonMonths\nFCPT;DEVL;PROC;S1;10;2\nFCPT;DEVL;PROC;S2;20;4\n");
        csv.close();
        const int before = run({u"export-productivity"_s, m_cli->home(u"p1.xml"_s)}).out.section(u' ', 0, 0).toInt();
        QVERIFY(before > 100);
        QStringList args{u"import-csv"_s, csv.fileName()};
        if (clear)
            args << u"--clear"_s;
        const CliRunner::Result r = run(args);
        QCOMPARE(r.exitCode, 0);
        const int after = run({u"export-productivity"_s, m_cli->home(u"p2.xml"_s)}).out.section(u' ', 0, 0).toInt();
        // With --clear only S1 and S2 remain; without it they are added to the sample rows.
        QCOMPARE(after, clear ? 2 : before + 2);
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
        // The project exists beforehand, so import-measurement fails for the missing file and not
        // for want of a project.
        CliRunner::Result r = run(QStringList{u"new-project"_s, u"Tickets"_s} + RecordValues);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString file = m_cli->home(QStringLiteral("nothere.xml"));
        r = run({command, file});
        QCOMPARE(r.exitCode, 1);
        const QString missing = QStringLiteral("File \"%1\" doesn't exist").arg(file);
        // Counts instead of using contains(), since a message printed twice would pass a plain
        // search.
        QVERIFY2(r.err.count(missing) == 1, qPrintable(r.err));
        // A missing file must not lead to a second complaint about its document type, as if it had
        // been read.
        QVERIFY2(!r.err.contains(QStringLiteral("DOCTYPE")), qPrintable(r.err));
        QVERIFY2(!r.out.contains(QStringLiteral("Import log")), qPrintable(r.out));
        // Still just the project created above.
        QCOMPARE(run({u"projects"_s}).out.count(u'\n'), 1);
    }

    void xmlListingAndWriter()
    {
        const QString sample = sampleFiles().first();
        CliRunner::Result r = run({u"xml-dump"_s, sample, u"--structure"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("HEADER")));
        // Without --output only the exit code is checked; the written text is checked through the
        // file below.
        r = run({u"xml-write"_s, sample});
        QCOMPARE(r.exitCode, 0);
        // Written text reads back to the same listing.
        const QString rewritten = m_cli->home(QStringLiteral("rewritten.xml"));
        QCOMPARE(run({u"xml-write"_s, sample, u"--output"_s, rewritten}).exitCode, 0);
        // The listings are compared, not the bytes, so the writer may lay out the text differently
        // from the sample.
        QCOMPARE(run({u"xml-dump"_s, rewritten, u"--structure"_s}).out, run({u"xml-dump"_s, sample, u"--structure"_s}).out);

        r = run({u"xml-dump"_s, m_cli->home(QStringLiteral("missing.xml"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
    }
};

// Needs no display, as only a core application is created. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliInterchange)
#include "tst_cli_interchange.moc"
