/*
 * Drives the command-line program from outside and judges it by exit code, standard output and
 * standard error. A test usually creates a project with a full set of record values, runs further
 * commands against the same database, then reads the result back through the listing commands.
 * Because the commands share nothing but the database given with --db, what one run stored is what
 * the next one sees. The expected codes are 0 for success, 1 for input or a state that is refused,
 * and 2 for wrong usage.
 */
#include "cli_runner.h"
#include "database/database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// The values a project record needs to be posted.
const QStringList RecordValues{
    u"Product_Name_Long=Billing system"_s, u"Product_Name_Short=bill"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
    u"Project_Technology=PROC"_s, u"Maximum_Effort=100"_s, u"Monthly_Personnel_Cost=8000"_s, u"Requirement_Change_Rate=0.1"_s,
    u"Overhead_Rate=0.2"_s,
};

// Turns FIELD=VALUE lines into a map. The cut is at the first '=', so a value may hold further
// ones: "a=b=c" gives "a" and "b=c". A line without '=' gives -1, for which left() and mid(0) both
// return the whole line, so it ends up as key and value alike. A repeated field keeps its last
// value.
QMap<QString, QString> fieldLines(const QString &text)
{
    QMap<QString, QString> fields;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        fields.insert(line.left(eq), line.mid(eq + 1));
    }
    return fields;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data. The helpers stand in the plain private section so that they are not run as
// tests themselves.
class TestCliProjects : public QObject
{
    Q_OBJECT

private:
    // Replaced in init(), so a test never works with the runner of the test before it.
    std::unique_ptr<CliRunner> m_cli;
    QString m_db;

    // Puts --db in front of the command, so the tests pass only what comes after it. init() calls
    // the runner directly instead, since create-db takes the path as its own argument.
    CliRunner::Result run(const QStringList &args) { return m_cli->run(QStringList{u"--db"_s, m_db} + args); }

    // A failing QVERIFY2 leaves only this helper: the test is marked as failed, but its remaining
    // lines still run. Errors that follow a failure here are usually consequences of it.
    void newProject(const QString &name, const QStringList &extra = {})
    {
        const CliRunner::Result r = run(QStringList{u"new-project"_s, name} + RecordValues + extra);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    QStringList projectNames()
    {
        QStringList names;
        // Takes the text before the first tab of each line as the name. Skipping empty parts drops
        // the piece after the last line break, so no output gives an empty list, not a list with
        // one empty name.
        for (const QString &line : run({u"projects"_s}).out.split(u'\n', Qt::SkipEmptyParts))
            names << line.section(u'\t', 0, 0);
        return names;
    }

    // The rows command's lines: the header, then the rows, split at the tabs.
    QList<QStringList> rows(const QStringList &args)
    {
        QList<QStringList> result;
        const CliRunner::Result r = run(QStringList{u"rows"_s} + args);
        // Empty lines are skipped, but the split at the tabs keeps empty cells. A column index
        // found in the header therefore fits the rows too, even where a cell before it is empty.
        for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts))
            result << line.split(u'\t');
        return result;
    }

private Q_SLOTS:
    // Runs before each test function and again before each data row, so they all start with a
    // database without projects. If a check fails here, Qt Test does not run the test itself.
    void init()
    {
        m_cli = std::make_unique<CliRunner>();
        QVERIFY(m_cli->isValid());
        m_db = m_cli->home(QStringLiteral("db"));
        QCOMPARE(m_cli->run({u"create-db"_s, m_db}).exitCode, 0);
    }

    void newProjectPostsTheRecordWithItsRules()
    {
        newProject(QStringLiteral("Billing"));
        QCOMPARE(projectNames(), QStringList{u"Billing"_s});
        // The project was created as "Billing" and is selected as "billing": the selector has to
        // ignore letter case.
        const CliRunner::Result r = run({u"--project"_s, u"billing"_s, u"show-project"_s});
        QCOMPARE(r.exitCode, 0);
        const QMap<QString, QString> f = fieldLines(r.out);
        QCOMPARE(f.value(u"Project_Name"_s), QStringLiteral("Billing"));
        QCOMPARE(f.value(u"Product_Name_Short"_s), QStringLiteral("BILL")); // upper-cased on leaving the field
        QCOMPARE(f.value(u"Requirement_Change_Rate"_s), QStringLiteral("0.1"));
        // 100^0.38 is about 5.75, and 2.5 times that about 14.4, which rounds to 14.
        QCOMPARE(f.value(u"Maximum_Time"_s), QStringLiteral("14")); // Round(2.5 x 100^0.38)
        QCOMPARE(f.value(u"Minimum_Effort"_s), QString());            // null prints empty
        QVERIFY(r.out.startsWith(QStringLiteral("Project_Index=")));

        // A changed maximum effort brings its maximum time.
        QCOMPARE(run({u"set-project"_s, u"Maximum_Effort=200"_s}).exitCode, 0);
        // By the same formula 200^0.38 is about 7.49, times 2.5 about 18.7, so 19. The value is
        // read in a new run, which shows that it was stored.
        QCOMPARE(fieldLines(run({u"show-project"_s}).out).value(u"Maximum_Time"_s), QStringLiteral("19"));
    }

    void projectNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("other letter case") << "tickets" << "the names differ only in letter case or trailing blanks";
        QTest::newRow("a trailing blank") << "Tickets " << "the names differ only in letter case or trailing blanks";
        QTest::newRow("the same name") << "Tickets" << "Project with this name already exist - Key violation";
        QTest::newRow("blanks only") << "   " << "Project name must not be empty!";
        // The listing separates its columns by tabs and its records by line breaks, so such a name
        // would break it: projectNames() would read "Tick" here.
        QTest::newRow("a tab") << "Tick\tets" << "must not hold a tab, a line break";
        QTest::newRow("a line break") << "Tick\nets" << "must not hold a tab, a line break";
        // Blanks count at the front but not at the end, so this name passes where "Tickets " does
        // not.
        QTest::newRow("a leading blank is another name") << " Tickets" << "";
        QTest::newRow("another name") << "Tickets 2" << "";
    }

    // New names, copies and imported names follow one rule: --project can
    // reach every project, the selector can tell every two apart.
    void projectNameRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        newProject(QStringLiteral("Tickets"));
        const CliRunner::Result created = run(QStringList{u"new-project"_s, name} + RecordValues);
        // The source is named explicitly because in the accepted rows the database already holds
        // two projects at this point.
        const CliRunner::Result copied = run({u"--project"_s, u"Tickets"_s, u"save-project-as"_s, name});
        if (message.isEmpty()) {
            QVERIFY2(created.exitCode == 0, qPrintable(created.err));
            // Two and not three: the copy was tried after new-project had taken the name, so it
            // must not have added another project.
            QCOMPARE(projectNames().size(), 2);
            return;
        }
        QCOMPARE(created.exitCode, 1);
        QVERIFY2(created.err.contains(message), qPrintable(created.err));
        QCOMPARE(copied.exitCode, 1);
        QCOMPARE(projectNames(), QStringList{u"Tickets"_s});

        // An imported project of that name is refused in the same way.
        const QString file = m_cli->home(QStringLiteral("p.xml"));
        // Exporting the existing project yields a well-formed file. Only the name in it is then
        // changed, so a refusal can be put down to the name.
        QCOMPARE(run({u"export-project"_s, file}).exitCode, 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        if (name.contains(u'\t') || name.contains(u'\n'))
            return; // a file cannot carry these as they stand
        // The name is replaced both as a quoted value and as text between tags, so the file does
        // not contradict itself whichever form the export uses.
        text.replace("\"Tickets\"", "\"" + name.toUtf8() + "\"");
        text.replace(">Tickets<", ">" + name.toUtf8() + "<");
        // Opening with WriteOnly truncates the file, so a text shorter than the exported one
        // leaves no old bytes at the end.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // QFile buffers its writes; closing brings the text to the disk before import-project
        // reads it.
        f.close();
        const CliRunner::Result imported = run({u"import-project"_s, file});
        // With the name "Tickets" the replacements change nothing, so only the rows with an
        // altered name are judged here.
        if (name != QLatin1String("Tickets")) {
            QCOMPARE(imported.exitCode, 1);
            QCOMPARE(projectNames(), QStringList{u"Tickets"_s});
        }
    }

    void refusedInputWritesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode"); // a name typed wrong is wrong usage
        QTest::addColumn<QString>("message");
        QTest::newRow("required value missing") << QStringList{u"new-project"_s, u"X"_s, u"Product_Type=PC"_s}
                                                << 1 << "must have a value";
        // The bad value is appended after the good one for the same field in RecordValues, so the
        // later assignment must not be overlooked. The rows below that override a field work the
        // same way.
        QTest::newRow("unknown code") << (QStringList{u"new-project"_s, u"X"_s} + RecordValues + QStringList{u"Project_Type=PC"_s})
                                      << 1 << "'PC' is not a code of Project_Type";
        QTest::newRow("not a number") << (QStringList{u"new-project"_s, u"X"_s} + RecordValues + QStringList{u"Overhead_Rate=0,2"_s})
                                      << 1 << "'0,2' is not a number (field Overhead_Rate of the project record); it takes a "
                                              "number with \".\" as decimal separator";
        // 2147483648 is 2^31, one more than a signed 32-bit integer holds. It has to be refused
        // with the field's range, not wrapped to a negative number.
        QTest::newRow("beyond 32 bits") << (QStringList{u"new-project"_s, u"X"_s} + RecordValues
                                            + QStringList{u"Maximum_Effort=2147483648"_s})
                                        << 1
                                        << "'2147483648' is too large (field Maximum_Effort of the project record); it "
                                           "takes a whole number from 0 to 99999";
        QTest::newRow("unknown column") << (QStringList{u"new-project"_s, u"X"_s} + RecordValues + QStringList{u"Colour=red"_s})
                                        << 2 << "ProductProjects has no column Colour";
        // 0.9 reads well as a number, so this row gets past the format check and reaches the range
        // rule of the field.
        QTest::newRow("out of range") << (QStringList{u"new-project"_s, u"X"_s} + RecordValues + QStringList{u"Overhead_Rate=0.9"_s})
                                      << 1 << "Overhead Rate must be between";
    }

    // The database holds no project before the command, so an empty list afterwards shows that the
    // refused run stored none.
    void refusedInputWritesNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const CliRunner::Result r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Neither the project nor its placeholder is left behind.
        QVERIFY(projectNames().isEmpty());
    }

    void duplicateNameIsRefused()
    {
        newProject(QStringLiteral("Billing"));
        const CliRunner::Result r = run(QStringList{u"new-project"_s, u"Billing"_s} + RecordValues);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(projectNames(), QStringList{u"Billing"_s});
    }

    void tablesAreEditedAsTheirWindowsDo()
    {
        newProject(QStringLiteral("Billing"));
        // Showing the influence table gives the project its default rows.
        QList<QStringList> fcpt = rows({u"Influences"_s, u"--sub-type"_s, u"FCPT"_s});
        // One header line and 14 default rows.
        QCOMPARE(fcpt.size(), 1 + 14);
        // The column is looked up by its title, so the test does not depend on the column order.
        // indexOf gives -1 for a missing title, which has to be caught before the index is used in
        // at().
        const int factor = int(fcpt.first().indexOf(QStringLiteral("Influence_Factor")));
        QVERIFY(factor >= 0);

        CliRunner::Result r = run({u"set-row"_s, u"Influences"_s, u"--sub-type"_s, u"FCPT"_s, u"Planned_Influence=500"_s, u"--where"_s,
                                   u"Influence_Name=01 Data communications"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        fcpt = rows({u"Influences"_s, u"--sub-type"_s, u"FCPT"_s});
        QCOMPARE(fcpt.at(1).first(), QStringLiteral("01 Data communications"));
        // Only Planned_Influence was set; the factor has to follow from it, 500 giving 5. Index 1
        // is the first row after the header.
        QCOMPARE(fcpt.at(1).at(factor), QStringLiteral("5"));

        r = run({u"add-row"_s, u"Objects"_s, u"Object_Name=Customer"_s, u"Object_Type=DATA"_s, u"Nr_Relations=2"_s, u"Nr_Methods=3"_s,
                 u"Nr_Keys=1"_s, u"Nr_Attributes=10"_s, u"Change_Rate=1"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // A row the validation refuses names its column and is not written.
        r = run({u"add-row"_s, u"Objects"_s, u"Object_Name=Order"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("(column Object_Type of the new row of Objects)")), qPrintable(r.err));
        // The header and Customer; a stored Order would make it 3.
        QCOMPARE(rows({u"Objects"_s}).size(), 2);

        // A condition that matches no row is an error, not a success that changed nothing.
        r = run({u"set-row"_s, u"Objects"_s, u"Nr_Attributes=20"_s, u"--where"_s, u"Object_Name=nobody"_s});
        QCOMPARE(r.exitCode, 1);
        // Deleting needs the project named.
        QCOMPARE(run({u"--project"_s, u"Billing"_s, u"delete-rows"_s, u"Objects"_s}).exitCode, 0);
        // Only the header line is left, so the Customer row is gone.
        QCOMPARE(rows({u"Objects"_s}).size(), 1);
    }

    void savedAndRemovedProjects()
    {
        newProject(QStringLiteral("Billing"));
        QCOMPARE(run({u"add-row"_s, u"Objects"_s, u"Object_Name=Customer"_s, u"Object_Type=DATA"_s, u"Nr_Relations=2"_s,
                      u"Nr_Methods=3"_s, u"Nr_Keys=1"_s, u"Nr_Attributes=10"_s, u"Change_Rate=1"_s}).exitCode, 0);
        CliRunner::Result r = run({u"save-project-as"_s, u"Billing copy"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(projectNames(), (QStringList{u"Billing"_s, u"Billing copy"_s}));
        // Two line breaks are the header and the Customer row: the copy took the table rows along,
        // not just the project record.
        QCOMPARE(m_cli->run({u"--db"_s, m_db, u"--project"_s, u"Billing copy"_s, u"rows"_s, u"Objects"_s}).out.count(u'\n'), 2);
        QCOMPARE(run({u"save-project-as"_s, u"billing"_s}).exitCode, 1);

        QCOMPARE(run({u"--project"_s, u"Billing"_s, u"remove-project"_s}).exitCode, 0);
        // The copy has to survive the removal of the project it was made from.
        QCOMPARE(projectNames(), QStringList{u"Billing copy"_s});
        r = run({u"--project"_s, u"Billing"_s, u"show-project"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("There is no project named \"Billing\"")));
    }

    void removingTheLastProjectLeavesAnEmptyDatabase()
    {
        newProject(QStringLiteral("Billing"));
        const CliRunner::Result r = run({u"--project"_s, u"Billing"_s, u"remove-project"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Project removed: Billing")));
        // The project started at once in its place has no window to be filled
        // in: its placeholder row must not stay behind.
        QVERIFY(projectNames().isEmpty());
    }

    void estimateGivesTextAndJson()
    {
        newProject(QStringLiteral("Billing"));
        {
            // The block ends the life of this connection before the next command opens the same
            // database.
            Database db;
            db.open(m_db);
            // Pairs of units and person months, stored as P10, P100 and P1000. Their type, project
            // type and technology are FCPT, DEVL and PROC, the latter two matching RecordValues,
            // so the estimate finds experience to work from. DAPT gets no such rows, which the
            // last step relies on.
            const int sizes[][2] = {{10, 5}, {100, 40}, {1000, 500}};
            for (const auto &s : sizes)
                db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                       "Project_Technology, Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs) "
                                       "values (:n, 'FCPT', 'DEVL', 'PROC', :u, :pm, 10, 1000)"),
                        {{u"n"_s, QStringLiteral("P%1").arg(s[0])}, {u"u"_s, s[0]}, {u"pm"_s, s[1]}});
        }
        QCOMPARE(run({u"add-row"_s, u"Use_Cases"_s, u"Use_Case_Name=Pay"_s, u"Use_Case_Type=BATC"_s, u"Nr_Paths=1"_s, u"Nr_Steps=5"_s,
                      u"Nr_Inputs=4"_s, u"Nr_Outputs=2"_s, u"Change_Rate=1"_s}).exitCode, 0);

        // MultilineOption lets ^ and $ match at line ends inside the output, so the pattern must
        // fill a whole line. [.,] accepts either decimal separator.
        CliRunner::Result r = run({u"estimate"_s, u"--method"_s, u"FCPT"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The text shows the values as the results window does, in the locale's format.
        QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("^Function Points: 26[.,]00$"),
                                                   QRegularExpression::MultilineOption)),
                 qPrintable(r.out));

        // The method is given in lower case here, and the answer must still carry the code as
        // FCPT.
        r = run({u"estimate"_s, u"--method"_s, u"fcpt"_s, u"--json"_s, u"--no-influence"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value(u"method"_s).toString(), QStringLiteral("FCPT"));
        // Use case inputs 4 x 4 and outputs 2 x 5 at 5 steps.
        QCOMPARE(o.value(u"function_points"_s).toDouble(), 26.0);
        // 26 x 1.1 is 28.6. QCOMPARE compares doubles with a tolerance, so the last binary digits
        // do not matter.
        QCOMPARE(o.value(u"final_adjusted_size"_s).toDouble(), 26.0 * 1.1);
        // A key that is absent yields an undefined value, for which isNull() is false. The key
        // must therefore be present and hold null.
        QVERIFY(o.value(u"influence_factor"_s).isNull()); // switched off for this run
        QVERIFY(o.value(u"kdsi"_s).toDouble() == 0);
        QVERIFY(o.value(u"final_effort"_s).toDouble() > o.value(u"minimum_effort"_s).toDouble());
        QVERIFY(o.value(u"messages"_s).isArray());

        // No experience for the method: the run stops with its message.
        r = run({u"estimate"_s, u"--method"_s, u"DAPT"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("set-row without where") << QStringList{u"set-row"_s, u"Objects"_s, u"Nr_Keys=1"_s} << "set-row needs --where";
        QTest::newRow("estimate without method") << QStringList{u"estimate"_s} << "estimate needs --method CODE";
        QTest::newRow("not an assignment") << QStringList{u"add-row"_s, u"Objects"_s, u"Customer"_s} << "is not of the form FIELD=VALUE";
        QTest::newRow("unknown flag") << QStringList{u"rows"_s, u"Objects"_s, u"--all"_s} << "rows: unknown option '--all'";
    }

    // No project is created here, yet the code must be 2 and not 1: the arguments are judged
    // before the lack of a project matters.
    void wrongUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRunner::Result r = run(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void unknownTableAndSubType()
    {
        // With a project in place, the unknown table or sub-type is the only thing left to
        // complain about.
        newProject(QStringLiteral("Billing"));
        CliRunner::Result r = run({u"rows"_s, u"Planets"_s});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains(QStringLiteral("unknown table 'Planets'")));
        r = run({u"rows"_s, u"Influences"_s, u"--sub-type"_s, u"FCPX"_s});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("'FCPX' is not an influence sub-type; sub-types: COMO, COM2, FCPT")),
                 qPrintable(r.err));
        // FCPX is one letter away from FCPT, near enough for a suggestion on top of the list of
        // valid codes.
        QVERIFY2(r.err.contains(QStringLiteral("did you mean FCPT?")), qPrintable(r.err));
    }
};

// Supplies a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliProjects)
#include "tst_cli_projects.moc"
