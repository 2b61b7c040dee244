#include "cli_runner.h"
#include "database/database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace quorimet;

namespace {

// The values a project record needs to be posted.
const QStringList RecordValues{
    "Product_Name_Long=Billing system", "Product_Name_Short=bill", "Product_Type=PC", "Project_Type=DEVL",
    "Project_Technology=PROC", "Maximum_Effort=100", "Monthly_Personnel_Cost=8000", "Requirement_Change_Rate=0.1",
    "Overhead_Rate=0.2",
};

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

class TestCliProjects : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CliRunner> m_cli;
    QString m_db;

    CliRunner::Result run(const QStringList &args) { return m_cli->run(QStringList{"--db", m_db} + args); }

    void newProject(const QString &name, const QStringList &extra = {})
    {
        const CliRunner::Result r = run(QStringList{"new-project", name} + RecordValues + extra);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    QStringList projectNames()
    {
        QStringList names;
        for (const QString &line : run({"projects"}).out.split(u'\n', Qt::SkipEmptyParts))
            names << line.section(u'\t', 0, 0);
        return names;
    }

    // The rows command's lines: the header, then the rows, split at the tabs.
    QList<QStringList> rows(const QStringList &args)
    {
        QList<QStringList> result;
        const CliRunner::Result r = run(QStringList{"rows"} + args);
        for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts))
            result << line.split(u'\t');
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_cli = std::make_unique<CliRunner>();
        QVERIFY(m_cli->isValid());
        m_db = m_cli->home(QStringLiteral("db"));
        QCOMPARE(m_cli->run({"create-db", m_db}).exitCode, 0);
    }

    void newProjectPostsTheRecordWithItsRules()
    {
        newProject(QStringLiteral("Billing"));
        QCOMPARE(projectNames(), QStringList{"Billing"});
        const CliRunner::Result r = run({"--project", "billing", "show-project"});
        QCOMPARE(r.exitCode, 0);
        const QMap<QString, QString> f = fieldLines(r.out);
        QCOMPARE(f.value("Project_Name"), QStringLiteral("Billing"));
        QCOMPARE(f.value("Product_Name_Short"), QStringLiteral("BILL")); // upper-cased on leaving the field
        QCOMPARE(f.value("Requirement_Change_Rate"), QStringLiteral("0.1"));
        QCOMPARE(f.value("Maximum_Time"), QStringLiteral("14")); // Round(2.5 x 100^0.38)
        QCOMPARE(f.value("Minimum_Effort"), QString());            // null prints empty
        QVERIFY(r.out.startsWith(QStringLiteral("Project_Index=")));

        // A changed maximum effort brings its maximum time.
        QCOMPARE(run({"set-project", "Maximum_Effort=200"}).exitCode, 0);
        QCOMPARE(fieldLines(run({"show-project"}).out).value("Maximum_Time"), QStringLiteral("19"));
    }

    void projectNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("other letter case") << "tickets" << "the names differ only in letter case or trailing blanks";
        QTest::newRow("a trailing blank") << "Tickets " << "the names differ only in letter case or trailing blanks";
        QTest::newRow("the same name") << "Tickets" << "Project with this name already exist - Key violation";
        QTest::newRow("blanks only") << "   " << "Project name must not be empty!";
        QTest::newRow("a tab") << "Tick\tets" << "must not hold a tab, a line break";
        QTest::newRow("a line break") << "Tick\nets" << "must not hold a tab, a line break";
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
        const CliRunner::Result created = run(QStringList{"new-project", name} + RecordValues);
        const CliRunner::Result copied = run({"--project", "Tickets", "save-project-as", name});
        if (message.isEmpty()) {
            QVERIFY2(created.exitCode == 0, qPrintable(created.err));
            QCOMPARE(projectNames().size(), 2);
            return;
        }
        QCOMPARE(created.exitCode, 1);
        QVERIFY2(created.err.contains(message), qPrintable(created.err));
        QCOMPARE(copied.exitCode, 1);
        QCOMPARE(projectNames(), QStringList{"Tickets"});

        // An imported project of that name is refused in the same way.
        const QString file = m_cli->home(QStringLiteral("p.xml"));
        QCOMPARE(run({"export-project", file}).exitCode, 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        if (name.contains(u'\t') || name.contains(u'\n'))
            return; // a file cannot carry these as they stand
        text.replace("\"Tickets\"", "\"" + name.toUtf8() + "\"");
        text.replace(">Tickets<", ">" + name.toUtf8() + "<");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        const CliRunner::Result imported = run({"import-project", file});
        if (name != QLatin1String("Tickets")) {
            QCOMPARE(imported.exitCode, 1);
            QCOMPARE(projectNames(), QStringList{"Tickets"});
        }
    }

    void refusedInputWritesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("required value missing") << QStringList{"new-project", "X", "Product_Type=PC"}
                                                << "must have a value";
        QTest::newRow("unknown code") << (QStringList{"new-project", "X"} + RecordValues + QStringList{"Project_Type=PC"})
                                      << "'PC' is not a code of Project_Type";
        QTest::newRow("not a number") << (QStringList{"new-project", "X"} + RecordValues + QStringList{"Overhead_Rate=0,2"})
                                      << "'0,2' is not a number";
        QTest::newRow("unknown column") << (QStringList{"new-project", "X"} + RecordValues + QStringList{"Colour=red"})
                                        << "ProductProjects has no column Colour";
        QTest::newRow("out of range") << (QStringList{"new-project", "X"} + RecordValues + QStringList{"Overhead_Rate=0.9"})
                                      << "Overhead Rate must be between";
    }

    void refusedInputWritesNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRunner::Result r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Neither the project nor its placeholder is left behind.
        QVERIFY(projectNames().isEmpty());
    }

    void duplicateNameIsRefused()
    {
        newProject(QStringLiteral("Billing"));
        const CliRunner::Result r = run(QStringList{"new-project", "Billing"} + RecordValues);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(projectNames(), QStringList{"Billing"});
    }

    void tablesAreEditedAsTheirWindowsDo()
    {
        newProject(QStringLiteral("Billing"));
        // Showing the influence table gives the project its default rows.
        QList<QStringList> fcpt = rows({"Influences", "--sub-type", "FCPT"});
        QCOMPARE(fcpt.size(), 1 + 14);
        const int factor = int(fcpt.first().indexOf(QStringLiteral("Influence_Factor")));
        QVERIFY(factor >= 0);

        CliRunner::Result r = run({"set-row", "Influences", "--sub-type", "FCPT", "Planned_Influence=500", "--where",
                                   "Influence_Name=01 Data communications"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        fcpt = rows({"Influences", "--sub-type", "FCPT"});
        QCOMPARE(fcpt.at(1).first(), QStringLiteral("01 Data communications"));
        QCOMPARE(fcpt.at(1).at(factor), QStringLiteral("5"));

        r = run({"add-row", "Objects", "Object_Name=Customer", "Object_Type=DATA", "Nr_Relations=2", "Nr_Methods=3",
                 "Nr_Keys=1", "Nr_Attributes=10", "Change_Rate=1"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // A row the validation refuses names its column and is not written.
        r = run({"add-row", "Objects", "Object_Name=Order"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("(column Object_Type)")), qPrintable(r.err));
        QCOMPARE(rows({"Objects"}).size(), 2);

        r = run({"set-row", "Objects", "Nr_Attributes=20", "--where", "Object_Name=nobody"});
        QCOMPARE(r.exitCode, 1);
        // Deleting needs the project named.
        QCOMPARE(run({"--project", "Billing", "delete-rows", "Objects"}).exitCode, 0);
        QCOMPARE(rows({"Objects"}).size(), 1);
    }

    void savedAndRemovedProjects()
    {
        newProject(QStringLiteral("Billing"));
        QCOMPARE(run({"add-row", "Objects", "Object_Name=Customer", "Object_Type=DATA", "Nr_Relations=2",
                      "Nr_Methods=3", "Nr_Keys=1", "Nr_Attributes=10", "Change_Rate=1"}).exitCode, 0);
        CliRunner::Result r = run({"save-project-as", "Billing copy"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(projectNames(), (QStringList{"Billing", "Billing copy"}));
        QCOMPARE(m_cli->run({"--db", m_db, "--project", "Billing copy", "rows", "Objects"}).out.count(u'\n'), 2);
        QCOMPARE(run({"save-project-as", "billing"}).exitCode, 1);

        QCOMPARE(run({"--project", "Billing", "remove-project"}).exitCode, 0);
        QCOMPARE(projectNames(), QStringList{"Billing copy"});
        r = run({"--project", "Billing", "show-project"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("There is no project named \"Billing\"")));
    }

    void removingTheLastProjectLeavesAnEmptyDatabase()
    {
        newProject(QStringLiteral("Billing"));
        const CliRunner::Result r = run({"--project", "Billing", "remove-project"});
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
            Database db;
            db.open(m_db);
            const int sizes[][2] = {{10, 5}, {100, 40}, {1000, 500}};
            for (const auto &s : sizes)
                db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                       "Project_Technology, Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs) "
                                       "values (:n, 'FCPT', 'DEVL', 'PROC', :u, :pm, 10, 1000)"),
                        {{"n", QStringLiteral("P%1").arg(s[0])}, {"u", s[0]}, {"pm", s[1]}});
        }
        QCOMPARE(run({"add-row", "Use_Cases", "Use_Case_Name=Pay", "Use_Case_Type=BATC", "Nr_Paths=1", "Nr_Steps=5",
                      "Nr_Inputs=4", "Nr_Outputs=2", "Change_Rate=1"}).exitCode, 0);

        CliRunner::Result r = run({"estimate", "--method", "FCPT"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The text shows the values as the results window does, in the locale's format.
        QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("^Function Points: 26[.,]00$"),
                                                   QRegularExpression::MultilineOption)),
                 qPrintable(r.out));

        r = run({"estimate", "--method", "fcpt", "--json", "--no-influence"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("method").toString(), QStringLiteral("FCPT"));
        // Use case inputs 4 x 4 and outputs 2 x 5 at 5 steps.
        QCOMPARE(o.value("function_points").toDouble(), 26.0);
        QCOMPARE(o.value("final_adjusted_size").toDouble(), 26.0 * 1.1);
        QVERIFY(o.value("influence_factor").isNull()); // switched off for this run
        QVERIFY(o.value("kdsi").toDouble() == 0);
        QVERIFY(o.value("final_effort").toDouble() > o.value("minimum_effort").toDouble());
        QVERIFY(o.value("messages").isArray());

        // No experience for the method: the run stops with its message.
        r = run({"estimate", "--method", "DAPT"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("set-row without where") << QStringList{"set-row", "Objects", "Nr_Keys=1"} << "set-row needs --where";
        QTest::newRow("estimate without method") << QStringList{"estimate"} << "estimate needs --method CODE";
        QTest::newRow("not an assignment") << QStringList{"add-row", "Objects", "Customer"} << "is not of the form FIELD=VALUE";
        QTest::newRow("unknown flag") << QStringList{"rows", "Objects", "--all"} << "rows: unknown option '--all'";
    }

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
        newProject(QStringLiteral("Billing"));
        CliRunner::Result r = run({"rows", "Planets"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("Unknown table 'Planets'")));
        r = run({"rows", "Influences", "--sub-type", "XXXX"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("'XXXX' is not an influence sub-type")));
    }
};

QTEST_GUILESS_MAIN(TestCliProjects)
#include "tst_cli_projects.moc"
