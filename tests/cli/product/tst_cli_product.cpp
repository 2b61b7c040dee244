/*
 * Runs quorimet-cli as a script would and compares its exit status, standard output and error text
 * with the wording given here. One database, with the project Billing and one object, is built at
 * the start, and each test function and data row works on its own copy, so changes do not carry
 * over. run() adds that copy as --db after the command; tests that need another database or other
 * places for the options call the runner directly. The help text is used as input as well: the
 * commands it lists are asked for their help, and their examples are run in the order of the list.
 * Status 2 is expected for a command line that is wrong in form, 1 for a well-formed one that is
 * refused.
 */
#include "cli_runner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The values a project record needs to be posted.
const QStringList RecordValues{
    u"Product_Name_Long=Billing system"_s, u"Product_Name_Short=BILL"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
    u"Project_Technology=PROC"_s, u"Maximum_Effort=100"_s, u"Monthly_Personnel_Cost=8000"_s, u"Requirement_Change_Rate=0.1"_s,
    u"Overhead_Rate=0.2"_s,
};

// Copies the files directly in the folder, not subfolders. QFile::copy() does not overwrite, so a
// name that already exists in the target makes the result false; the target should therefore be a
// new folder. A source without files counts as copied.
bool copyDirectory(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    return true;
}

} // namespace

// quorimet-cli as a product: what it says when asked, and what it says when
// it refuses, with the exit status a script sees.
class TestCliProduct : public QObject
{
    Q_OBJECT

private:
    // One runner, and so one home folder, for all tests of the class. Whatever a test creates
    // there stays for the next ones, so names must not clash, and a changed working directory has
    // to be set back.
    std::unique_ptr<CliRunner> m_cli;
    // Filled once by initTestCase() and from then on just copied. A test that wrote to it would
    // change the start of those that follow.
    QString m_template;
    // The copy for the current test, set by init().
    QString m_db;

    // The database goes after the command: global options stand anywhere.
    CliRunner::Result run(const QStringList &args) { return m_cli->run(args + QStringList{u"--db"_s, m_db}); }

    // The names of the command list of --help.
    QStringList listedCommands()
    {
        QStringList names;
        // Two blanks, then a name in small letters and hyphens, then a blank or the end of the
        // line: "  codes FIELD" gives "codes". A line indented further has a blank where the name
        // should start and is passed over.
        static const QRegularExpression line(QStringLiteral("^  ([a-z][a-z-]+)(?: |$)"));
        // Lines before the heading "Databases:" are not commands, even if they are indented like
        // one.
        bool inList = false;
        for (const QString &l : m_cli->run({u"--help"_s}).out.split(u'\n')) {
            // The options follow the commands, so the list ends here.
            if (l.startsWith(QLatin1String("Options")))
                break;
            // Stays true once the heading has been seen; the later group headings start without
            // blanks and do not match the pattern.
            inList = inList || l == QLatin1String("Databases:");
            const QRegularExpressionMatch m = line.match(l);
            if (inList && m.hasMatch())
                names << m.captured(1);
        }
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_cli = std::make_unique<CliRunner>();
        // Stops before the first use of the runner, as a failure here keeps QTest from running the
        // tests.
        QVERIFY(m_cli->isValid());
        // One database with the project Billing and a row of Objects, copied for every test.
        m_template = m_cli->home(QStringLiteral("template"));
        QCOMPARE(m_cli->run({u"create-db"_s, m_template}).exitCode, 0);
        // run() cannot be used here: it passes m_db, which has no value before init().
        const QStringList db{u"--db"_s, m_template};
        CliRunner::Result r = m_cli->run(db + QStringList{u"new-project"_s, u"Billing"_s} + RecordValues);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // These values come back in the row "rows show code and meaning" as 2, 3, 1, 10 and 1, and
        // in the JSON rows. Changing them means changing those expectations.
        r = m_cli->run(db + QStringList{u"add-row"_s, u"Objects"_s, u"Object_Name=Customer"_s, u"Object_Type=DATA"_s,
                                        u"Nr_Relations=2"_s, u"Nr_Methods=3"_s, u"Nr_Keys=1"_s, u"Nr_Attributes=10"_s,
                                        u"Change_Rate=1"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    void init()
    {
        // Static, so it counts on over all calls and gives db1, db2 and so on. Each name has to be
        // new because the home folder is kept, and copyDirectory() fails on files that exist.
        static int n = 0;
        m_db = m_cli->home(QStringLiteral("db%1").arg(++n));
        // A failure in init() makes QTest skip the test it belongs to, so no test works on half a
        // database.
        QVERIFY(copyDirectory(m_template, m_db));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // "out" selects standard output and "err" the error output; the text has to occur in that
        // stream and need not be all of it.
        QTest::addColumn<QString>("stream");
        QTest::addColumn<QString>("text");

        // Help.
        QTest::newRow("help points to the commands' help")
            << QStringList{u"--help"_s} << 0 << "out" << "'quorimet-cli help COMMAND' or 'quorimet-cli COMMAND --help'";
        // The newline at the end belongs to the expected text, so nothing may follow the options
        // on the usage line.
        QTest::newRow("help of a command") << QStringList{u"help"_s, u"codes"_s} << 0 << "out"
                                           << "Usage: quorimet-cli codes FIELD [--sub-type S] [--json]\n";
        QTest::newRow("help of the CSV layout") << QStringList{u"help"_s, u"import-csv"_s} << 0 << "out"
                                                << "  size unit;project type;technology;name;units;person months\n";
        QTest::newRow("help of an unknown command")
            << QStringList{u"help"_s, u"frobnicate"_s} << 2 << "err" << "unknown command 'frobnicate'";
        // The suggestion and the pointer to the general help are expected together, in this order.
        QTest::newRow("misspelt command") << QStringList{u"estimat"_s} << 2 << "err"
                                          << "unknown command 'estimat'; did you mean estimate?\n"
                                             "Try 'quorimet-cli --help'.\n";
        // The method is valid, so the misspelt option alone is the reason for the refusal. The
        // last line points to the help of this command, not to the general help.
        QTest::newRow("misspelt option") << QStringList{u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--jsn"_s} << 2 << "err"
                                         << "estimate: unknown option '--jsn'; did you mean --json?\n"
                                            "Try 'quorimet-cli estimate --help'.\n";

        // Vocabulary.
        QTest::newRow("project types") << QStringList{u"codes"_s, u"Project_Type"_s} << 0 << "out"
                                       << "PROT\tPrototype\nDEVL\tDevelopment\nEVOL\tEvolution\n";
        // The beginning of the list is enough here: code, tab, meaning. The other methods follow
        // in the output and appear in the row "unknown method".
        QTest::newRow("methods") << QStringList{u"codes"_s, u"method"_s} << 0 << "out"
                                 << "COMO\tCOCOMO\nCOM2\tCOCOMO-II\nFCPT\tFunction Points\n";
        QTest::newRow("size units") << QStringList{u"codes"_s, u"size-unit"_s} << 0 << "out" << "KDSI\tKDSI\nFCPT\tFunction Points\n";
        // The sub-type is given in small letters and is accepted. The value before the tab is the
        // code that is stored, the number after it the level that is shown: code 100 is level 1.
        QTest::newRow("influence levels of a sub-type")
            << QStringList{u"codes"_s, u"Planned_Influence"_s, u"--sub-type"_s, u"fcpt"_s} << 0 << "out"
            << "0\t0 - no influence\n100\t1 - incidental\n";
        // The levels differ between sub-types, so without one there is no single list to print,
        // and the error names the possible ones.
        QTest::newRow("influence levels need a sub-type") << QStringList{u"codes"_s, u"Planned_Influence"_s} << 2 << "err"
                                                          << "give --sub-type S (COMO = COCOMO - Effort Multiplier";
        // The name of a lookup field leads to the codes of the field without the prefix "l_".
        QTest::newRow("lookup field stands for its code") << QStringList{u"codes"_s, u"l_Object_Type"_s} << 0 << "out"
                                                          << "DATA\tData table\n";
        QTest::newRow("misspelt code field") << QStringList{u"codes"_s, u"Projct_Type"_s} << 2 << "err"
                                             << "did you mean Project_Type?";
        // The newline at the start ties the match to the beginning of a line. The cells are field,
        // kind, required, range and code table; a number has no code table, so its line ends with
        // a tab.
        QTest::newRow("a number field") << QStringList{u"fields"_s, u"ProductProjects"_s} << 0 << "out"
                                        << "\nOverhead_Rate\tnumber\trequired\t0 to 0.5\t\n";
        // The table is named in small letters and is found all the same. For a code, the last cell
        // names the table that holds the codes.
        QTest::newRow("a code field") << QStringList{u"fields"_s, u"productprojects"_s} << 0 << "out"
                                      << "\nProject_Type\tcode\trequired\tup to 4 characters\tProjects_Type_L\n";
        QTest::newRow("a text field") << QStringList{u"fields"_s, u"Objects"_s} << 0 << "out"
                                      << "\nObject_Name\ttext\trequired\tup to 40 characters\t\n";
        // Here the range is empty and the last cell adds that the levels depend on the sub-type.
        QTest::newRow("influence levels") << QStringList{u"fields"_s, u"Influences"_s} << 0 << "out"
                                          << "\nPlanned_Influence\tcode\trequired\t\tInfluences_Value_Codes_L (levels per sub-type)\n";
        // The same call is tested in two rows: this one checks the start of the message, the next
        // one its end, and the long list of tables between them stays open.
        QTest::newRow("unknown table") << QStringList{u"fields"_s, u"Objcts"_s} << 2 << "err"
                                       << "unknown table 'Objcts'; tables: Actors, ";
        QTest::newRow("unknown table's suggestion") << QStringList{u"fields"_s, u"Objcts"_s} << 2 << "err"
                                                    << "; did you mean Objects?\nTry 'quorimet-cli fields --help'.\n";
        // The title line and the row of initTestCase() have to follow each other directly. The
        // code is shown with its meaning, while numbers stand alone.
        QTest::newRow("rows show code and meaning") << QStringList{u"rows"_s, u"Objects"_s} << 0 << "out"
                                                    << "Object_Name\tObject_Type\tNr_Relations"
                                                       "\tNr_Methods\tNr_Keys\tNr_Attributes\tChange_Rate\n"
                                                       "Customer\tDATA = Data table\t2\t3\t1\t10\t1\n";
        QTest::newRow("rows show influence levels") << QStringList{u"rows"_s, u"Influences"_s, u"--sub-type"_s, u"FCPT"_s} << 0
                                                    << "out" << "\n01 Data communications\tFCPT\t1\t3\t300 = 3 - average\t\t3\n";

        // A window's class names its own table, not the influences.
        QTest::newRow("rows of the quality window") << QStringList{u"rows"_s, u"TfrmQualityDg"_s} << 0 << "out"
                                                    << "Quality_Name\tQuality_Type\t";
        // Ends with a tab after the second title, so the row passes whatever further columns and
        // rows the table has.
        QTest::newRow("rows of the risk window") << QStringList{u"rows"_s, u"TfrmRisksDG"_s} << 0 << "out"
                                                 << "Risk_Name\tRisk_Type\t";
        QTest::newRow("rows of the resource window") << QStringList{u"rows"_s, u"TfrmResourcesDG"_s} << 0 << "out"
                                                     << "Resource_Name\tResource_Type\t";

        // Refused values say what is accepted.
        QTest::newRow("unknown method") << QStringList{u"estimate"_s, u"--method"_s, u"XYZ"_s} << 2 << "err"
                                        << "estimate: unknown method 'XYZ'; methods: COMO = COCOMO, COM2 = COCOMO-II, "
                                           "FCPT = Function Points, DAPT = Data Points, OBPT = Object Points, "
                                           "UCPT = Use Case Points, TEST = Test Points, ERRO = Error-based Size\n";
        // FCPT is a proper size unit, but the option belongs to COCOMO-II. It is refused and not
        // silently ignored.
        QTest::newRow("size unit of another method") << QStringList{u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--size-unit"_s, u"FCPT"_s}
                                                     << 2 << "err" << "--size-unit gives the size unit of COCOMO-II";
        // The form is right and the value is not, hence status 1. The first line gives the caption
        // and the range, the second the column to correct on the command line.
        QTest::newRow("negative count") << QStringList{u"add-row"_s, u"Use_Cases"_s, u"Use_Case_Name=Sell"_s,
                                                       u"Use_Case_Type=ONLI"_s, u"Nr_Steps=-5"_s}
                                        << 1 << "err"
                                        << "Steps must be between 0 and 99999999\nquorimet-cli: (column Nr_Steps of the new "
                                           "row of Use_Cases)\n";
        QTest::newRow("unknown size unit") << QStringList{u"estimate"_s, u"--method"_s, u"COM2"_s, u"--size-unit"_s, u"LOC"_s} << 2
                                           << "err" << "'LOC' is not a size unit; size units: KDSI, FCPT = Function Points";
        // 3 is the level as it is shown, while the stored code is 300. The level is not converted;
        // the error lists the pairs, "300 = 3 - average" among them.
        QTest::newRow("invalid influence level")
            << QStringList{u"set-row"_s, u"Influences"_s, u"--sub-type"_s, u"FCPT"_s, u"Planned_Influence=3"_s, u"--where"_s,
                           u"Influence_Name=01 Data communications"_s}
            << 1 << "err"
            << "'3' is not a level of Planned_Influence (sub-type FCPT); levels: 0 = 0 - no influence, "
               "100 = 1 - incidental, 200 = 2 - moderate, 300 = 3 - average, 400 = 4 - significant, "
               "500 = 5 - strong influence\n";
        // PC is a code of Product_Type, as RecordValues uses it, but not of Project_Type: the
        // codes are looked up per field.
        QTest::newRow("unknown code") << QStringList{u"set-project"_s, u"Project_Type=PC"_s} << 1 << "err"
                                      << "'PC' is not a code of Project_Type; codes: PROT = Prototype, DEVL = Development";
        // One letter is lacking, which is close enough for a suggestion. The row "far from every
        // field" expects the same message without one.
        QTest::newRow("misspelt field") << QStringList{u"set-project"_s, u"Overhed_Rate=0.2"_s} << 2 << "err"
                                        << "ProductProjects has no column Overhed_Rate; did you mean Overhead_Rate? "
                                           "('fields ProductProjects' lists them)\n";
        // Column names in --where are checked as strictly as those of the values to set.
        QTest::newRow("misspelt where field")
            << QStringList{u"set-row"_s, u"Objects"_s, u"Nr_Keys=2"_s, u"--where"_s, u"Object_Nam=Customer"_s} << 2 << "err"
            << "Objects has no column Object_Nam; did you mean Object_Name?";
        QTest::newRow("far from every field") << QStringList{u"set-project"_s, u"Colour=red"_s} << 2 << "err"
                                              << "ProductProjects has no column Colour ('fields ProductProjects' lists them)\n";

        // Deleting needs the project named.
        QTest::newRow("remove-project") << QStringList{u"remove-project"_s} << 2 << "err"
                                        << "remove-project deletes: name the project with --project NAME";
        // The database holds one project and the command still does not choose it by itself; this
        // is why deleteRowsWhere() passes --project each time.
        QTest::newRow("delete-rows") << QStringList{u"delete-rows"_s, u"Objects"_s} << 2 << "err"
                                     << "delete-rows deletes: name the project with --project NAME";
        // The test creates no x.xml. Status 2 shows that the missing project name is noticed
        // before the file is looked for, which would give 1.
        QTest::newRow("import-project --overwrite") << QStringList{u"import-project"_s, u"x.xml"_s, u"--overwrite"_s} << 2 << "err"
                                                    << "import-project --overwrite replaces a project: name it with --project NAME";
        // The name is matched in any letter case, and the message shows it as it is stored.
        QTest::newRow("named project removed") << QStringList{u"remove-project"_s, u"--project"_s, u"billing"_s} << 0 << "out"
                                               << "Project removed: Billing\n";

        // Global options before or after the command.
        QTest::newRow("project after the command") << QStringList{u"show-project"_s, u"--project=Billing"_s} << 0 << "out"
                                                   << "Project_Name=Billing\n";
        // An unknown name is a well-formed request that cannot be met, so the status is 1.
        QTest::newRow("unknown project after the command") << QStringList{u"show-project"_s, u"--project"_s, u"Nope"_s} << 1
                                                           << "err" << "There is no project named \"Nope\"";
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, stream);
        QFETCH(QString, text);
        const CliRunner::Result r = run(args);
        // Refers to the text inside r, which lives to the end of the function, so nothing is
        // copied.
        const QString &shown = stream == QLatin1String("out") ? r.out : r.err;
        // The message shows the status and both streams, as the reason for a wrong status may be
        // in the one that is not compared. Both go into one arg() call, so a "%3" within the
        // tool's output is not taken for a place to fill.
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1\n%2%3").arg(r.exitCode).arg(r.out, r.err)));
        QVERIFY2(shown.contains(text), qPrintable(shown));
    }

    // A code in another letter case is the code (the method selector ignores
    // case too); it is stored as the code table spells it.
    void codesInAnyLetterCase()
    {
        // Another letter case is accepted, a shortened code is not: "int" is the beginning of INTG
        // and still refused.
        CliRunner::Result r = run({u"set-project"_s, u"Product_Type=int"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("'int' is not a code of Product_Type; codes: PC = Standalone-PC, INTG")),
                 qPrintable(r.err));
        // Two codes in small letters in one call; both have to be stored in the spelling of the
        // code table.
        r = run({u"set-project"_s, u"Product_Type=intg"_s, u"Project_Type=devl"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = run({u"add-row"_s, u"Use_Cases"_s, u"Use_Case_Name=Sell"_s, u"Use_Case_Type=onli"_s, u"Nr_Steps=3"_s,
                 u"Change_Rate=1"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString record = run({u"show-project"_s}).out;
        // The newlines around each text make sure that the whole value is compared and that it
        // belongs to this field.
        QVERIFY2(record.contains(QLatin1String("\nProduct_Type=INTG\n")) && record.contains(QLatin1String("\nProject_Type=DEVL\n")),
                 qPrintable(record));
        QVERIFY(run({u"rows"_s, u"Use_Cases"_s}).out.contains(QLatin1String("\tONLI = ")));
    }

    // Every command that prints data prints it as JSON on request, and the
    // text of numbers does not follow the locale (the runner sets a German one).
    void jsonOfTheDataCommands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("path"); // member path to a value, "0" an array's first item
        QTest::addColumn<QString>("expected");
        // The expected text has to follow the version number of the tool.
        QTest::newRow("info") << QStringList{u"info"_s} << "version" << "2.3";
        // The output is an array at its top level, so the path starts with an index.
        QTest::newRow("projects") << QStringList{u"projects"_s} << "0/name" << "Billing";
        QTest::newRow("fields") << QStringList{u"fields"_s, u"Objects"_s} << "0/field" << "Object_Name";
        // Index 1 is the second item; the first one is PROT, as the row "project types" shows.
        QTest::newRow("codes") << QStringList{u"codes"_s, u"Project_Type"_s} << "1/code" << "DEVL";
        // A code is an object whose member "code" holds the stored value, while a number, as in
        // the next row, is the value itself.
        QTest::newRow("rows, a code") << QStringList{u"rows"_s, u"Objects"_s} << "rows/0/Object_Type/code" << "DATA";
        QTest::newRow("rows, a number") << QStringList{u"rows"_s, u"Objects"_s} << "rows/0/Nr_Attributes" << "10";
        QTest::newRow("show-project") << QStringList{u"show-project"_s} << "Overhead_Rate" << "0.2";
    }

    void jsonOfTheDataCommands()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // run() adds --db at the end, so --json stands between the arguments of the command and a
        // global option.
        const CliRunner::Result r = run(args + QStringList{u"--json"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(r.out));
        // The top level may be an array or an object. Wrapped in a QJsonValue, both can be walked
        // by the same loop.
        QJsonValue v = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        // For "rows/0/Object_Type/code" the steps are the member rows, its first item, the member
        // Object_Type and its code, "DATA". A step that does not exist gives an undefined value,
        // which ends as an empty text and fails the comparison.
        for (const QString &step : path.split(u'/'))
            v = v.isArray() ? v.toArray().at(step.toInt()) : v.toObject().value(step);
        // QString::number() does not follow the locale, so 0.2 becomes "0.2" and 10 becomes "10"
        // on any machine.
        QCOMPARE(v.isDouble() ? QString::number(v.toDouble()) : v.toString(), expected);
    }

    void estimateTextIsTheSameUnderAnyLocale()
    {
        const CliRunner::Result r = run({u"estimate"_s, u"--method"_s, u"OBPT"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Takes the number after the first colon of a line. The pattern allows a comma on purpose:
        // "12,5" has to be caught as a number so that the check below can refuse it.
        static const QRegularExpression number(QStringLiteral("^[^:]+: (-?[0-9.,]+)( |$)"));
        int numbers = 0;
        for (const QString &line : r.out.split(u'\n')) {
            const QRegularExpressionMatch m = number.match(line);
            // Lines whose value is a text, such as the method, are passed over.
            if (!m.hasMatch())
                continue;
            ++numbers;
            QVERIFY2(!m.captured(1).contains(u','), qPrintable(line));
        }
        // Without this lower limit, a changed layout in which no line matched would let the loop
        // pass without having checked anything.
        QVERIFY(numbers > 10);
        // Four digits or more in a row, then a blank and the bracket of the unit: a large amount
        // is printed without a separator between the thousands.
        QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("\nMinimum Cost: [0-9]{4,} \\("))), qPrintable(r.out));
    }

    // "--" ends the options: a name that begins with "-" is an argument.
    void doubleDashEndsTheOptions()
    {
        // Calls the runner directly because run() would put --db after the "--", where it would be
        // one more argument and not an option.
        CliRunner::Result r = m_cli->run({u"--db"_s, m_db, u"save-project-as"_s, u"--"_s, u"--draft"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The tab after the name shows that the project was stored under exactly this name,
        // hyphens included.
        QVERIFY2(run({u"projects"_s}).out.contains(QLatin1String("--draft\t")), qPrintable(run({u"projects"_s}).out));
        r = m_cli->run({u"--db"_s, m_db, u"--"_s, u"projects"_s, u"--json"_s});
        QCOMPARE(r.exitCode, 2); // after "--" nothing is an option
    }

    // Rows are deleted by their values, as set-row finds them.
    void deleteRowsWhere()
    {
        // A second object next to Customer, so that the test can tell one deleted row from an
        // emptied table.
        CliRunner::Result r = run({u"add-row"_s, u"Objects"_s, u"Object_Name=Order"_s, u"Object_Type=DATA"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The value is given in small letters and still finds Order.
        r = run({u"delete-rows"_s, u"Objects"_s, u"--where"_s, u"Object_Name=order"_s, u"--project"_s, u"Billing"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("1 row(s) deleted from Objects\n"));
        const QString rows = run({u"rows"_s, u"Objects"_s}).out;
        // This comparison does distinguish the letter case, so Customer and Order are looked for
        // as they were stored.
        QVERIFY(rows.contains(QLatin1String("Customer")) && !rows.contains(QLatin1String("Order")));
        // Finding nothing is an error with status 1, not a success with 0 rows.
        r = run({u"delete-rows"_s, u"Objects"_s, u"--where"_s, u"Object_Name=nobody"_s, u"--project"_s, u"Billing"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("No row of Objects matches")), qPrintable(r.err));
        // An unknown column is a mistake in the command line and gives 2, in contrast to a known
        // column without a match.
        r = run({u"delete-rows"_s, u"Objects"_s, u"--where"_s, u"Colour=red"_s, u"--project"_s, u"Billing"_s});
        QCOMPARE(r.exitCode, 2);
    }

    void missingFileIsSaidOnce_data()
    {
        QTest::addColumn<QStringList>("args");
        // The file names are relative and no test creates nothere.xml, so the message can be
        // compared with the name just as it was given.
        QTest::newRow("measurement") << QStringList{u"import-measurement"_s, u"nothere.xml"_s};
        QTest::newRow("one of several measurements")
            << QStringList{u"import-measurement"_s, QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples/tickets_code.xml"),
                           u"nothere.xml"_s};
        QTest::newRow("project") << QStringList{u"import-project"_s, u"nothere.xml"_s};
        QTest::newRow("productivity") << QStringList{u"import-productivity"_s, u"nothere.xml"_s};
    }

    void missingFileIsSaidOnce()
    {
        QFETCH(QStringList, args);
        // The contents before the call, compared with those after it at the end.
        const QString before = run({u"rows"_s, u"Objects"_s}).out;
        const CliRunner::Result r = run(args);
        QCOMPARE(r.exitCode, 1);
        // Exactly one mention: a second report of the same file, for example by another layer,
        // fails the test.
        QCOMPARE(r.err.count(QStringLiteral("File \"nothere.xml\" doesn't exist")), 1);
        QVERIFY2(!r.out.contains(QStringLiteral("Import log")), qPrintable(r.out));
        // In the row with several files the first one exists and could be imported. The unchanged
        // table shows that one missing file keeps back the others too.
        QCOMPARE(run({u"rows"_s, u"Objects"_s}).out, before);
    }

    // Every listed command has its help, the same by both ways of asking.
    void everyCommandHasItsHelp()
    {
        const QStringList names = listedCommands();
        // Guards the loop below against a list that was read wrongly and is short or empty. It is
        // a lower limit, so new commands do not need a change here.
        QVERIFY2(names.size() >= 24, qPrintable(names.join(u' ')));
        // A few names from the list, to show that whole names with their hyphens were read.
        for (const char *name : {"create-db", "fields", "codes", "estimate", "help", "import-project"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        for (const QString &name : names) {
            const CliRunner::Result byHelp = m_cli->run({u"help"_s, name});
            const CliRunner::Result byOption = m_cli->run({name, u"--help"_s});
            QCOMPARE(byHelp.exitCode, 0);
            QCOMPARE(byOption.exitCode, 0);
            // Both ways have to give the same text, so the checks that follow look at one of them.
            QCOMPARE(byOption.out, byHelp.out);
            QVERIFY2(byHelp.out.startsWith(QStringLiteral("Usage: quorimet-cli ") + name), qPrintable(byHelp.out));
            // The example has to begin with the command itself and go on with a blank. The length
            // check below counts on this layout: usage line, empty line, heading, example and the
            // empty piece after the last newline are five parts, so six need at least one line of
            // description.
            QVERIFY2(byHelp.out.contains(QStringLiteral("\nExample:\n  quorimet-cli ") + name + u' '), qPrintable(name));
            // A description between the syntax and the example.
            QVERIFY2(byHelp.out.split(u'\n').size() >= 6, qPrintable(byHelp.out));
        }
    }

    // Each command's example is a command line the tool accepts: run in the
    // order of the list from an empty folder (the first creates the database
    // the others name), it may fail for a file it lacks (exit 1), never for
    // its form (exit 2).
    void everyExampleIsWellFormed()
    {
        const QString work = m_cli->home(QStringLiteral("examples"));
        QVERIFY(QDir().mkpath(work));
        // The examples use relative paths, so they need a folder of their own in which the files
        // of one are found by the next.
        m_cli->setWorkingDirectory(work);
        const QStringList names = listedCommands();
        // An empty list would let the loop pass without running a single example.
        QVERIFY(!names.isEmpty());
        for (const QString &name : names) {
            const QString help = m_cli->run({u"help"_s, name}).out;
            // The first section() takes what follows the heading and the program name, the second
            // cuts at the end of that line: an example "  quorimet-cli codes Project_Type" gives
            // "codes Project_Type".
            const QString example = help.section(QStringLiteral("\nExample:\n  quorimet-cli "), 1).section(u'\n', 0, 0);
            QString problem;
            // Splits the line into arguments as a shell would, so quoted names with blanks stay
            // whole; what cannot be split is reported in problem.
            const QStringList args = CliRunner::shellWords(example, &problem);
            // value(0) gives an empty text for an empty list, where at(0) would stop the program,
            // so an empty example fails as a normal check.
            QVERIFY2(problem.isEmpty() && args.value(0) == name, qPrintable(example));
            // Without --db from the test: the database is the one the examples name themselves.
            const CliRunner::Result r = m_cli->run(args);
            QVERIFY2(r.exitCode == 0 || r.exitCode == 1, qPrintable(QStringLiteral("%1: exit %2\n%3").arg(example).arg(r.exitCode).arg(r.err)));
        }
        // The runner is shared by the class, so the working directory is set back for the tests
        // that follow.
        m_cli->setWorkingDirectory({});
    }

    // Every required field in one message; the refused project uses up no
    // project number, so a fresh database's first project is number 1.
    void refusedNewProjectLeavesNoTrace()
    {
        // A test without data rows has no tag, so the name is plain "fresh".
        const QString fresh = m_cli->home(QStringLiteral("fresh%1").arg(QString::fromUtf8(QTest::currentDataTag())));
        // This test needs a database without projects, so it does not use the copy made by init(),
        // which already holds Billing as a project.
        QCOMPARE(m_cli->run({u"create-db"_s, fresh, u"--no-sample"_s}).exitCode, 0);
        const QStringList db{u"--db"_s, fresh};
        // A single field is given, so the message has to name the other required ones together and
        // not stop at the first.
        CliRunner::Result r = m_cli->run(db + QStringList{u"new-project"_s, u"X"_s, u"Product_Type=PC"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral(
                     "Project X not created; these required fields must have a value: Product_Name_Long, Project_Type, "
                     "Project_Technology, Maximum_Effort, Maximum_Time, Requirement_Change_Rate, Overhead_Rate, "
                     "Monthly_Personnel_Cost\n")),
                 qPrintable(r.err));
        // Now the fields are filled, but 0.9 lies above the limit of 0.5 for Overhead_Rate: a
        // refusal for a value, where the first was for missing fields.
        r = m_cli->run(db + QStringList{u"new-project"_s, u"X"_s} + RecordValues + QStringList{u"Overhead_Rate=0.9"_s});
        QCOMPARE(r.exitCode, 1);
        // Nothing is listed, so neither refusal has left a project behind.
        QCOMPARE(m_cli->run(db + QStringList{u"projects"_s}).out, QString());
        r = m_cli->run(db + QStringList{u"new-project"_s, u"Billing"_s} + RecordValues);
        QCOMPARE(r.exitCode, 0);
        // The number follows the name after a tab. It would be 2 or 3 if the refused attempts had
        // used up numbers.
        QCOMPARE(r.out, QStringLiteral("Project created: Billing\t1\n"));
    }

    void estimateTextHasCaptionsAndUnits()
    {
        const CliRunner::Result r = run({u"estimate"_s, u"--method"_s, u"OBPT"_s, u"--project"_s, u"Billing"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // The name of the project comes first, so a saved output tells what it belongs to.
        QCOMPARE(lines.first(), QStringLiteral("Project: Billing"));
        // Each line has the same form, a caption with a capital letter, a colon, a blank and a
        // value, which lets a script take the lines apart at the first colon.
        for (const QString &line : lines)
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("^[A-Z][^:]*: \\S"))), qPrintable(line));
        // MultilineOption lets "^" and "$" match at each line, so a pattern describes one full
        // line. "Object Points" and "Risk Factor" end after the number: a unit behind them would
        // fail.
        for (const char *pattern :
             {"^Method: OBPT$", "^Unadjusted Size: [0-9.,]+ object points$", "^Object Points: [0-9.,]+$",
              "^Risk Factor: [0-9.,]+$", "^Minimum Effort: [0-9.,]+ PM$", "^Final Effort: [0-9.,]+ PM$",
              "^Minimum Time: [0-9.,]+ months$", "^Optimal Staff: [0-9.,]+ persons$",
              "^Minimum Cost: [0-9.,]+ \\(unit of Monthly_Personnel_Cost\\)$", "^Annual Maint. Effort: [0-9.,]+ PM$"})
            QVERIFY2(r.out.contains(QRegularExpression(QLatin1String(pattern), QRegularExpression::MultilineOption)),
                     pattern);
    }

    void estimateJsonHasProjectAndUnits()
    {
        const CliRunner::Result r = run({u"estimate"_s, u"--method"_s, u"OBPT"_s, u"--json"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o.value(u"project_name"_s).toString(), QStringLiteral("Billing"));
        // The units are an object of their own, under the same member names as the values, so that
        // the values stay plain numbers.
        const QJsonObject units = o.value(u"units"_s).toObject();
        QCOMPARE(units.value(u"final_effort"_s).toString(), QStringLiteral("PM"));
        QCOMPARE(units.value(u"minimum_time"_s).toString(), QStringLiteral("months"));
        QCOMPARE(units.value(u"optimal_staff"_s).toString(), QStringLiteral("persons"));
        QCOMPARE(units.value(u"minimum_cost"_s).toString(), QStringLiteral("unit of Monthly_Personnel_Cost"));
        QCOMPARE(units.value(u"unadjusted_size"_s).toString(), QStringLiteral("object points"));
        // A factor has no unit, and the member is left out rather than set to an empty text.
        QVERIFY(!units.contains(u"risk_factor"_s));
        // Every unit belongs to a value of the object.
        for (auto it = units.begin(); it != units.end(); ++it)
            QVERIFY2(o.contains(it.key()), qPrintable(it.key()));
    }

    // The errors a run collects reach its output in order, also when the run
    // goes on and the status bar is cleared afterwards.
    void collectedErrorsAreInTheOutput()
    {
        // Quality_Rate is left unset on purpose: it is what the error-based size complains about.
        // The other fields are given so that this is the only message.
        QCOMPARE(run({u"set-project"_s, u"Nr_Errors=100"_s, u"Coverage_Rate=0.5"_s, u"Complexity_Rate=0.5"_s}).exitCode, 0);
        CliRunner::Result r = run({u"estimate"_s, u"--method"_s, u"ERRO"_s, u"--json"_s});
        // The message does not turn the run into a failure; the estimate is printed and the status
        // is 0.
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonArray messages = QJsonDocument::fromJson(r.out.toUtf8()).object().value(u"messages"_s).toArray();
        // Compared as a whole array, so a repeated or additional message fails.
        QCOMPARE(messages, QJsonArray{u"Quality_Factor cannot be zero!"_s});
        r = run({u"estimate"_s, u"--method"_s, u"ERRO"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // In the text output the messages come after the figures, as the last lines.
        QVERIFY2(r.out.endsWith(QStringLiteral("\nMessage: Quality_Factor cannot be zero!\n")), qPrintable(r.out));
        // With the value given the run collects nothing.
        QCOMPARE(run({u"set-project"_s, u"Quality_Rate=0.8"_s}).exitCode, 0);
        // The same call as before, now with Quality_Rate set: the message is gone.
        r = run({u"estimate"_s, u"--method"_s, u"ERRO"_s, u"--json"_s});
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value(u"messages"_s).toArray(), QJsonArray{});
    }

    // An import replaces only the project named with --project; the question
    // it answers is shown only with --verbose.
    void overwriteReplacesOnlyTheNamedProject()
    {
        // Takes the last part of the database path, so db12 gives "billing-db12.xml". The home
        // folder is shared, and this name is not used by another test.
        const QString file = m_cli->home(QStringLiteral("billing-%1.xml").arg(m_db.section(u'/', -1)));
        QCOMPARE(run({u"export-project"_s, file, u"--project"_s, u"Billing"_s}).exitCode, 0);
        // A second project, so that it can be seen that the import leaves it alone.
        QCOMPARE(run({u"save-project-as"_s, u"Other"_s, u"--project"_s, u"Billing"_s}).exitCode, 0);
        const QString before = run({u"projects"_s}).out;

        // The project exists and --overwrite is not given: the error shows the full command that
        // would replace it, with the name from the file.
        CliRunner::Result r = run({u"import-project"_s, file});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral(
                     "File not loaded: project Billing already exists; import-project --overwrite --project \"Billing\" "
                     "replaces it")),
                 qPrintable(r.err));
        // The project named is not the one in the file. Neither may be touched: Other was named by
        // mistake, and Billing was not named at all.
        r = run({u"import-project"_s, file, u"--overwrite"_s, u"--project"_s, u"Other"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("the file holds project Billing, not Other")), qPrintable(r.err));
        // Both refusals together have left the list of projects as it was.
        QCOMPARE(run({u"projects"_s}).out, before);

        r = run({u"import-project"_s, file, u"--overwrite"_s, u"--project"_s, u"Billing"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Without --verbose the question stays out of the error output, where a script might take
        // it for a problem.
        QVERIFY2(!r.err.contains(QStringLiteral("overwrite ?")), qPrintable(r.err));
        // --verbose is a global option and may stand before the command. The import is repeated,
        // which works because Billing exists again after the first replacement.
        r = run({u"--verbose"_s, u"import-project"_s, file, u"--overwrite"_s, u"--project"_s, u"Billing"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("quorimet-cli: Project Billing already exists , overwrite ? - answered yes\n")),
                 qPrintable(r.err));
        // One line per project: still Billing and Other, so two replacements have neither added a
        // second Billing nor removed Other.
        QCOMPARE(run({u"projects"_s}).out.count(u'\n'), 2);
    }
};

QTEST_GUILESS_MAIN(TestCliProduct)
#include "tst_cli_product.moc"
