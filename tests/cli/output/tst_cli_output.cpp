// quorimet-cli's output commands on a known project (the shipped measurement
// samples): the text channel's lines, PDF files read back with poppler, the
// task plan, the arj archive, job files, and what bad input gives.

#include "cli_runner.h"
#include "pdf_reader.h"

#include "database/database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Arguments for new-project in the form field=value. init() creates Tickets from them, and
// jobRoundTrip() creates its second project from the same list. productReportText() expects
// several of these values on paper: the effort 100, both product names, and the code PC as its
// meaning Standalone-PC. A change here has to be carried over to those checks.
const QStringList RecordValues{
    u"Product_Name_Long=Ticket system"_s, u"Product_Name_Short=TICKETS"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
    u"Project_Technology=PROC"_s, u"Maximum_Effort=100"_s, u"Monthly_Personnel_Cost=8000"_s, u"Requirement_Change_Rate=0.1"_s,
    u"Overhead_Rate=0.2"_s,
};

// The list is sorted by name, so the samples are imported in the same order on each run and
// first() picks the same file for dashIsStandardOutput().
QStringList sampleFiles()
{
    const QDir dir(QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples"));
    QStringList files;
    // entryList() gives bare names, and the tool runs in a process of its own, so each name gets
    // the sample folder in front.
    for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// Splits at "\n" alone, so a "\r" before it stays in the line; taskPlanToFileAndBadKind() relies
// on this when it expects "Design\r". A file that cannot be opened comes back as one line with its
// path, which then shows in the failed comparison. An empty file gives an empty list, on which
// first() must not be called.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot read %1>").arg(path)};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The newline that ends the last line leaves an empty item behind it: "a\nb\n" splits into
    // three items and is two lines. A single item is dropped, so a blank line at the end of the
    // text still counts. productReportText() compares this number with the one the command
    // reports.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The line holding a caption, blanks folded.
QString lineWith(const QStringList &lines, const QString &caption)
{
    // The search runs on the line as printed and folds it afterwards. A caption printed with two
    // blanks must therefore be asked for with two, as "Maximum  effort (PMS)" is, though the
    // result shows one. The first matching line wins.
    for (const QString &line : lines)
        if (line.contains(caption))
            return line.simplified();
    // A missing caption gives a text and not an empty string, so that the failure message names
    // it. The check of the headings in resultsReportMatchesTheEstimate() tests for its start, "<no
    // line".
    return QStringLiteral("<no line with %1>").arg(caption);
}

} // namespace

// QTest calls init() before each test function and each data row, so all of them start with a new
// home folder, a new database and the project Tickets with the samples imported. A function whose
// name ends in _data supplies the rows for the function of the same name.
class TestCliOutput : public QObject
{
    Q_OBJECT

    std::unique_ptr<CliRunner> m_cli;
    // A folder, not a single file: compressedExport() puts a file into it. Set by init() from the
    // home of the current runner.
    QString m_db;

    // Puts --db before the command. Calls that have to do without it, such as those of the job
    // tests, go to m_cli->run() directly.
    CliRunner::Result run(const QStringList &args) { return m_cli->run(QStringList{u"--db"_s, m_db} + args); }
    QString path(const QString &name) const { return m_cli->home(name); }

    // A column of the rows command's output, in the table's order.
    QStringList column(const QString &table, int index)
    {
        // The names found here are the yardstick for the printouts and the task plan, so those
        // tests need not know what the samples contain.
        QStringList values;
        const QStringList lines = run({u"rows"_s, table}).out.split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i)
            values << lines.at(i).section(u'\t', index, index);
        return values;
    }

private Q_SLOTS:
    // When initTestCase() fails, QTest runs none of the test functions, so missing poppler tools
    // are reported once, with the remedy, and not by each PDF test.
    void initTestCase() { QVERIFY2(PdfReader::available(), "scripts/setup.sh installs poppler-utils"); }

    void init()
    {
        // The new runner replaces the one of the previous test. m_db is built from its home, so it
        // has to be set after this line.
        m_cli = std::make_unique<CliRunner>();
        m_db = path(QStringLiteral("db"));
        // create-db takes the folder as its own argument, so it does not go through run(), which
        // would add --db for a database that does not exist yet.
        QCOMPARE(m_cli->run({u"create-db"_s, m_db}).exitCode, 0);
        CliRunner::Result r = run(QStringList{u"new-project"_s, u"Tickets"_s} + RecordValues);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The import names no project and works on the one just created, so new-project has to
        // come first.
        r = run(QStringList{u"import-measurement"_s} + sampleFiles());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    void helpListsTheOutputCommands()
    {
        const QString help = m_cli->run({u"--help"_s}).out;
        // The text looked for is also the failure message, so a command that is lacking is named
        // in the log.
        for (const char *command : {"report product|results", "print-table TABLE", "print-selected DIR", "task-plan",
                                    "export-compressed FILE", "save-job FILE", "--job FILE"})
            QVERIFY2(help.contains(QLatin1String(command)), command);
    }

    void productReportText()
    {
        // An estimate writes the forward metrics the report shows.
        QCOMPARE(run({u"estimate"_s, u"--method"_s, u"FCPT"_s}).exitCode, 0);
        const QString file = path(QStringLiteral("p.txt"));
        const CliRunner::Result r = run({u"report"_s, u"product"_s, u"--text"_s, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = fileLines(file);
        // The number the command reports has to be the number of lines in the file: 60 lines read
        // back need "(60 lines)" in the output.
        QVERIFY(r.out.contains(QStringLiteral("(%1 lines)").arg(lines.size())));
        QVERIFY2(lines.first().startsWith(QLatin1String("Page : 1")), qPrintable(lines.first()));
        QVERIFY(lines.first().contains(QLatin1String("Tickets / Ticket system - Product/Project data")));
        QVERIFY(lines.first().contains(QLatin1String("Printed on ")));
        // lineWith() folds the blanks between caption and value, so the width of the columns does
        // not matter here.
        QCOMPARE(lineWith(lines, u"Project Name"_s), QStringLiteral("Project Name Tickets"));
        // The long and the short name share one printed line, so both captions and both values are
        // expected in one text.
        QCOMPARE(lineWith(lines, u"Product name"_s), QStringLiteral("Product name Ticket system Short product name TICKETS"));
        // The record holds the code PC; the report prints the meaning of the code.
        QCOMPARE(lineWith(lines, u"Product type"_s), QStringLiteral("Product type Standalone-PC"));
        // The caption to look for has two blanks, the folded result one. Only the start is
        // compared here, as the number of function points at the end depends on the samples and is
        // checked against the record below.
        QVERIFY2(lineWith(lines, u"Maximum  effort (PMS)"_s).startsWith(QLatin1String("Maximum effort (PMS) 100 Nr Funct Points")),
                 qPrintable(lineWith(lines, u"Maximum  effort (PMS)"_s)));
        // The record as the window formats it: the forward metrics the import derived.
        const QString record = run({u"show-project"_s}).out;
        // Takes the digits right after the equals sign. A negative or empty value does not match
        // and leaves fwd empty.
        const QString fwd = QRegularExpression(QStringLiteral("FWD_Nr_Funct_Points=(\\d+)")).match(record).captured(1);
        // Makes sure there is a number to compare before the report line is checked for it.
        QVERIFY(!fwd.isEmpty());
        // The count stands last on the line, so endsWith() compares the whole of it: with 120 in
        // the record, a printed 1120 fails because of the blank in front.
        QVERIFY2(lineWith(lines, u"Maximum  effort (PMS)"_s).endsWith(QStringLiteral("Nr Funct Points ") + fwd),
                 qPrintable(lineWith(lines, u"Maximum  effort (PMS)"_s)));
        QVERIFY(lineWith(lines, u"Complexity Rate"_s).contains(QLatin1String("Nr Components")));
    }

    void resultsReportMatchesTheEstimate_data()
    {
        // The method arguments are kept apart from the rest of the command line because the same
        // list goes to both report and estimate.
        QTest::addColumn<QStringList>("method");
        QTest::addColumn<QString>("title");
        QTest::newRow("function points") << QStringList{u"--method"_s, u"FCPT"_s} << "Estimation method: Function Points";
        // COCOMO-II is estimated for a chosen size unit, and the unit becomes part of the title,
        // "COCOMO-II/KDSI".
        QTest::newRow("COCOMO-II in KDSI") << QStringList{u"--method"_s, u"COM2"_s, u"--size-unit"_s, u"KDSI"_s}
                                           << "Estimation method: COCOMO-II/KDSI";
    }

    void resultsReportMatchesTheEstimate()
    {
        QFETCH(QStringList, method);
        QFETCH(QString, title);
        const QString file = path(QStringLiteral("r.txt"));
        CliRunner::Result r = run(QStringList{u"report"_s, u"results"_s} + method + QStringList{u"--text"_s, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = fileLines(file);
        // The whole first line has to be the title; trimming takes away just the blanks used to
        // place it.
        QCOMPARE(lines.first().trimmed(), title);
        // The same figures as the estimate of the same method.
        const CliRunner::Result estimate = run(QStringList{u"estimate"_s} + method);
        QCOMPARE(estimate.exitCode, 0);
        const QStringList estimateLines = estimate.out.split(u'\n');
        // The number after a caption, whatever unit the two print after it.
        const auto number = [](const QString &line, const char *caption) {
            // What follows the caption on the line. Some captions are given with their colon and
            // some without: "Risk Factor" leaves ": 1.1", "Final Effort:" leaves " 12.3 PM".
            const QString after = line.mid(line.indexOf(QLatin1String(caption)) + qstrlen(caption));
            // Anchored to the start, so the number has to follow the caption directly: ": 1.1"
            // gives "1.1" and " 12.3 PM" gives "12.3". For a caption that was not found, the text
            // of lineWith() still contains the caption, and the ">" after it matches nothing, so
            // the result is empty.
            return QRegularExpression(QStringLiteral("^:?\\s*(\\d[\\d.,]*)")).match(after).captured(1);
        };
        // The factors differ (the default risk row raises effort, the default
        // resource row does not), so a line showing another's value shows.
        for (const char *caption : {"Minimum Effort:", "Minimum Time:", "Optimal Staff:", "Final Effort:", "Final adjusted Size:",
                                    "Objects:", "Influence Factor", "Resource Factor", "Risk Factor"}) {
            // The figure of the estimate command sets what the report has to print, so no expected
            // numbers stand in this test.
            const QString wanted = number(lineWith(estimateLines, QLatin1String(caption)), caption);
            const QString printed = number(lineWith(lines, QLatin1String(caption)), caption);
            // Two captions without a number would compare as equal, so the wanted number must not
            // be empty. The message shows the printed line first and the line of the estimate
            // after it.
            QVERIFY2(!wanted.isEmpty() && printed == wanted,
                     qPrintable(lineWith(lines, QLatin1String(caption)) + u" / "_s + lineWith(estimateLines, QLatin1String(caption))));
        }
        for (const char *heading : {"Project Limits", "Maximum Possible Sizes", "Measured Sizes", "Assigned Metrics",
                                    "Measured Counts", "Project Costs", "Calculated Effort", "Adjusted Sizes"})
            QVERIFY2(!lineWith(lines, QLatin1String(heading)).startsWith(QLatin1String("<no line")), heading);
        // Values the record leaves negative or empty print as blanks: no minus sign anywhere.
        for (const QString &line : lines)
            QVERIFY2(!QRegularExpression(QStringLiteral("\\s-\\d")).match(line).hasMatch(), qPrintable(line));
    }

    void resultsReportPdf()
    {
        const QString file = path(QStringLiteral("r.pdf"));
        const CliRunner::Result r = run({u"report"_s, u"results"_s, u"--method"_s, u"FCPT"_s, u"--pdf"_s, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The results, then the accuracy page.
        QVERIFY(r.out.contains(QLatin1String("(2 pages)")));
        // Counted by poppler in the file itself, so the number in the command's message is checked
        // against the real pages.
        QCOMPARE(PdfReader::pages(file), 2);
        const QString text = PdfReader::text(file);
        QVERIFY(text.contains(QLatin1String("Estimation method: Function Points")));
        QVERIFY(text.contains(QLatin1String("Minimum Effort:")));
        QVERIFY(text.contains(QLatin1String("Tickets")));
    }

    void tablePrintoutText()
    {
        const QString file = path(QStringLiteral("o.txt"));
        const CliRunner::Result r = run({u"print-table"_s, u"Objects"_s, u"--text"_s, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = fileLines(file);
        QVERIFY(lines.first().contains(QLatin1String("Tickets / Ticket system - Object Table")));
        // Column titles in grid order on the header line.
        const QString header = lines.at(1);
        // Each title has to be found to the right of the one before. Starting at -1 lets the first
        // stand at position 0, and a missing title gives -1, which is not greater than at and
        // fails as well.
        qsizetype at = -1;
        for (const char *title : {"Object Name", "Object Type", "Change Rate"}) {
            const qsizetype next = header.indexOf(QLatin1String(title));
            QVERIFY2(next > at, qPrintable(header));
            at = next;
        }
        // One line per object, in the table's order, its name where the first column starts.
        QStringList printed;
        // Drops the page header, the title line and lines that start with a blank; what is left
        // should be one line per object. The name is taken from the first 40 characters, the
        // greatest length of Object_Name. An empty line would pass as an empty name and fail the
        // comparison.
        for (const QString &line : lines)
            if (!line.startsWith(QLatin1String(" ")) && !line.startsWith(QLatin1String("Page")) && !line.startsWith(QLatin1String("Object Name")))
                printed << line.left(40).trimmed();
        // Compares names, number and order at once, since both are lists.
        QCOMPARE(printed, column(QStringLiteral("Objects"), 0));
    }

    void tablePrintoutPdfOverSeveralPages()
    {
        {
            // The inner block ends the test's own Database object before the tool opens the same
            // database.
            Database db;
            db.open(m_db);
            // Adds the rows Extra 000 to Extra 149 straight into the table. The project number and
            // the type are copied from an object already there, so at least one has to come from
            // the samples; with an empty table the select yields nothing and no row is added.
            for (int i = 0; i < 150; ++i)
                db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type, Nr_Keys) "
                                       "select Project_Index, :n, Object_Type, :k from Objects limit 1"),
                        {{QStringLiteral("n"), QStringLiteral("Extra %1").arg(i, 3, 10, QLatin1Char('0'))}, {QStringLiteral("k"), i}});
        }
        const QString file = path(QStringLiteral("o.pdf"));
        const CliRunner::Result r = run({u"print-table"_s, u"Objects"_s, u"--pdf"_s, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const int pages = PdfReader::pages(file);
        // The exact number depends on the page layout, so the test asks for more than one page and
        // then for agreement between the file and the command's message.
        QVERIFY2(pages > 1, qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("(%1 pages)").arg(pages)), qPrintable(r.out));
        // The last page has to carry its own page number and the column titles again, not just the
        // rest of the rows.
        const QString last = PdfReader::text(file, pages);
        QVERIFY(last.contains(QStringLiteral("Page : %1").arg(pages)));
        QVERIFY(last.contains(QLatin1String("Object Name")));
        // Searched without a page number, so the test does not depend on the page on which the
        // last row ends up.
        QVERIFY(PdfReader::text(file).contains(QLatin1String("Extra 149")));
    }

    void emptyTableIsNotPrinted()
    {
        // delete-rows demands that the project is named, even though the database holds a single
        // one.
        QCOMPARE(run({u"delete-rows"_s, u"Actors"_s, u"--project"_s, u"Tickets"_s}).exitCode, 0);
        const QString file = path(QStringLiteral("a.pdf"));
        const CliRunner::Result r = run({u"print-table"_s, u"Actors"_s, u"--pdf"_s, file});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("nothing to print")), qPrintable(r.err));
        // The refusal has to come before the target is opened: not even an empty PDF may be left
        // behind.
        QVERIFY(!QFile::exists(file));
    }

    void printSelectedWritesBothFiles()
    {
        const QString dir = path(QStringLiteral("out"));
        // The command does not create its folder; badOutputTargets() checks that a missing one is
        // refused.
        QVERIFY(QDir().mkpath(dir));
        const CliRunner::Result r = run({u"print-selected"_s, dir});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QStringList files = QDir(dir).entryList(QDir::Files);
        QCOMPARE(files.size(), 2);
        QVERIFY(files.contains(QLatin1String("Tickets_ProductProjects.DB.TXT")));
        // The middle of the name is the method's, which depends on the method the project used
        // last, so the pattern leaves it open. Exactly one file may match.
        QVERIFY2(files.filter(QRegularExpression(QStringLiteral("^Tickets_.+_Results\\.TXT$"))).size() == 1, qPrintable(files.join(u' ')));
    }

    // --method names the results to print, whatever method the project used last.
    void printSelectedOfANamedMethod()
    {
        const QString dir = path(QStringLiteral("named"));
        QVERIFY(QDir().mkpath(dir));
        // The code is given in small letters and is still found; the file name uses the full name
        // of the method, blanks included.
        CliRunner::Result r = run({u"print-selected"_s, dir, u"--method"_s, u"ucpt"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(QFile::exists(dir + QStringLiteral("/Tickets_Use Case Points_Results.TXT")),
                 qPrintable(QDir(dir).entryList(QDir::Files).join(u' ')));
        // Two letters swapped make an unknown code. It is refused with status 2, as a mistake in
        // the command line.
        r = run({u"print-selected"_s, dir, u"--method"_s, u"UCTP"_s});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QLatin1String("unknown method 'UCTP'")), qPrintable(r.err));
    }

    void taskPlan_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("delimiter");
        // The kinds are asked for as test,design and expected as Design, Test: the plan follows
        // the fixed order of the kinds, not the order of the request. The word TAB stands for the
        // tab character.
        QTest::newRow("test and design, tabs") << QStringList{u"--kinds"_s, u"test,design"_s, u"--delimiter"_s, u"TAB"_s}
                                               << QStringList{u"Design"_s, u"Test"_s} << "\t";
        // A delimiter may be longer than one character, and a kind may be written with a capital.
        QTest::newRow("code, double semicolon") << QStringList{u"--kinds"_s, u"Code"_s, u"--delimiter"_s, u";;"_s} << QStringList{u"Code"_s} << ";;";
        // Without arguments the settings decide. In the fresh home of the test these give all four
        // kinds and a dash.
        QTest::newRow("settings: all kinds, dash") << QStringList{} << QStringList{u"Design"_s, u"Code"_s, u"Test"_s, u"Document"_s} << "-";
    }

    void taskPlan()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, kinds);
        QFETCH(QString, delimiter);
        const CliRunner::Result r = run(QStringList{u"task-plan"_s} + args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.endsWith(QLatin1String("\r\n")));
        // Splitting at the pair leaves a lone "\n" inside a line, where the comparison with the
        // expected lines would show it.
        const QStringList lines = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList objects = column(QStringLiteral("Objects"), 0);
        const QStringList interfaces = column(QStringLiteral("Interfaces"), 0);
        const QStringList useCases = column(QStringLiteral("Use_Cases"), 0);
        QStringList expected;
        const auto sorted = [](QStringList list) {
            // Compares the UTF-8 bytes, so the order does not follow the locale: "Zebra" comes
            // before "apple", as capitals have the smaller codes.
            std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
            return list;
        };
        // Each kind starts with a line of its own, followed by the objects, the interfaces and the
        // use cases, each group sorted by itself. For the kind Code, the delimiter ";;" and an
        // object Customer the lines are "Code" and "Code;;Object;;Customer".
        for (const QString &kind : kinds) {
            expected << kind;
            for (const QString &n : sorted(objects))
                expected << kind + delimiter + u"Object"_s + delimiter + n;
            for (const QString &n : sorted(interfaces))
                expected << kind + delimiter + u"Interface"_s + delimiter + n;
            for (const QString &n : sorted(useCases))
                expected << kind + delimiter + u"UseCase"_s + delimiter + n;
        }
        QCOMPARE(lines, expected);
    }

    void taskPlanToFileAndBadKind()
    {
        const QString file = path(QStringLiteral("plan.csv"));
        CliRunner::Result r = run({u"task-plan"_s, u"--kinds"_s, u"design"_s, u"--output"_s, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The file has the same "\r\n" line ends as standard output; fileLines() takes off the
        // "\n" and leaves the "\r".
        QCOMPARE(fileLines(file).first(), QStringLiteral("Design\r"));
        // One wrong kind refuses the whole request, although design alone would be accepted.
        r = run({u"task-plan"_s, u"--kinds"_s, u"design,review"_s});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains(QLatin1String("'review' is not a task kind")));
    }

    void compressedExport()
    {
        {
            QFile net(m_db + QStringLiteral("/session.net"));
            // Opening for writing creates the file, and the end of the block closes it. It stands
            // for the .net files, which must not get into the archive.
            QVERIFY(net.open(QIODevice::WriteOnly));
        }
        // A blank in the folder and quotes in the file name: the path has to reach the archiver as
        // one argument, unchanged.
        const QString archive = path(QStringLiteral("save dir/Tickets \"db\".arj"));
        QVERIFY(QDir().mkpath(QFileInfo(archive).absolutePath()));
        const CliRunner::Result r = run({u"export-compressed"_s, archive});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.startsWith(QLatin1String("Exported file: ")) && r.out.contains(QLatin1String("Status: ")), qPrintable(r.out));
        QProcess list;
        // arj itself lists the archive, so the check does not rest on what the export reports. The
        // arguments go to the process as a list, without a shell, so the quotes in the name need
        // no escaping.
        list.start(QStringLiteral("arj"), {QStringLiteral("l"), archive});
        QVERIFY(list.waitForFinished(60000));
        const QString listing = QString::fromLocal8Bit(list.readAllStandardOutput());
        QVERIFY2(listing.contains(QLatin1String("ProductProjects.DB")), qPrintable(listing));
        QVERIFY2(!listing.contains(QLatin1String(".net")), qPrintable(listing));
    }

    void compressedExportWithoutArchiver()
    {
        const QString archive = path(QStringLiteral("save.exe"));
        QProcess p;
        // This test starts the tool by itself because it needs another PATH. HOME and
        // XDG_CONFIG_HOME are set so that the settings in the test's home are used and not those
        // of the user.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_cli->home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_cli->home(QStringLiteral(".config")));
        // The test creates no folder of this name, so no program is found through PATH. The tool
        // still starts, since it is called by its full path.
        env.insert(QStringLiteral("PATH"), m_cli->home(QStringLiteral("empty")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORIMET_BIN_DIR "/quorimet-cli"), {u"--db"_s, m_db, u"export-compressed"_s, archive, u"--self-extracting"_s});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(QLatin1String("Process did not start!")) && err.contains(QLatin1String("install the package arj")),
                 qPrintable(err));
        QVERIFY(!QFile::exists(archive));
    }

    void jobRoundTrip()
    {
        // With a second project in the database, it matters which name the job gives; with one
        // project the right answer would come out by itself.
        QVERIFY(run(QStringList{u"new-project"_s, u"Other"_s} + RecordValues).exitCode == 0);
        const QString job = path(QStringLiteral("my jobs/db_Tickets.Quorimet"));
        QVERIFY(QDir().mkpath(QFileInfo(job).absolutePath()));
        CliRunner::Result r = run({u"--project"_s, u"Tickets"_s, u"save-job"_s, job});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The list is compared as a whole, so a job file has these three lines in this order. The
        // folder is written with a "/" at its end, which m_db does not have.
        QCOMPARE(fileLines(job), (QStringList{u"CommandLineDbDir="_s + QDir::toNativeSeparators(m_db) + u"/"_s,
                                              u"CommandProjectName=Tickets"_s, u"XML_Debug_LOG=N"_s}));
        // Without --db and --project, the job names both.
        r = m_cli->run({u"--job"_s, job, u"show-project"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The newlines on both sides tie the match to a whole line, so a longer name that contains
        // Tickets does not pass.
        QVERIFY2(r.out.contains(QLatin1String("\nProject_Name=Tickets\n")), qPrintable(r.out));
        // A --project on the command line wins over the name in the job, while the database still
        // comes from the job.
        r = m_cli->run({u"--job"_s, job, u"--project"_s, u"Other"_s, u"show-project"_s});
        QVERIFY2(r.out.contains(QLatin1String("\nProject_Name=Other\n")), qPrintable(r.out));
    }

    // A job whose database or project is missing is an error that names what
    // is missing: a script must never go on with another database or project
    // and change it.
    void jobNamingWhatIsMissing_data()
    {
        // QTest calls this function before init(), when the folder of the coming test does not
        // exist yet. The rows therefore hold placeholders, which the test fills in.
        QTest::addColumn<QString>("content"); // %DB% the test's database, %NOWHERE% a missing folder
        QTest::addColumn<QString>("message");
        QTest::newRow("missing database") << "CommandLineDbDir=%NOWHERE%\nCommandProjectName=Tickets\n"
                                          << "names the database %NOWHERE%, which does not exist";
        QTest::newRow("no database") << "CommandProjectName=Tickets\n" << "names no database; give --db DIR";
        QTest::newRow("missing project") << "CommandLineDbDir=%DB%\nCommandProjectName=No such project\n"
                                         << "names the project \"No such project\", which is not in the database";
    }

    void jobNamingWhatIsMissing()
    {
        QFETCH(QString, content);
        QFETCH(QString, message);
        // The database the tool opens without a job, which must stay untouched.
        {
            QSettings user(m_cli->home(QStringLiteral(".config/Mireva/Quorimet.conf")), QSettings::IniFormat);
            // The end of the block destroys the QSettings object, which writes the file before the
            // tool reads it.
            user.setValue(QStringLiteral("LocationInfo/DBPath"), m_db);
        }
        const QString nowhere = QDir::toNativeSeparators(path(u"nowhere"_s));
        content.replace(QLatin1String("%DB%"), m_db).replace(QLatin1String("%NOWHERE%"), nowhere);
        // The message quotes the path, so it needs the same replacement as the job's text.
        message.replace(QLatin1String("%NOWHERE%"), nowhere);
        const QString job = path(QStringLiteral("missing.Quorimet"));
        {
            QFile f(job);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content.toUtf8());
        }
        const CliRunner::Result r
            = m_cli->run({u"--job"_s, job, u"set-project"_s, u"Maximum_Effort=321"_s});
        // The command line is well formed; it is what the job names that is lacking, hence 1 and
        // not 2.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Read back without the job. The project was created with an effort of 100, so 321 would
        // mean that the tool had gone on with this database.
        QVERIFY(!run({u"show-project"_s}).out.contains(QLatin1String("Maximum_Effort=321")));
    }

    void jobThatIsNoJobFile()
    {
        const CliRunner::Result r = m_cli->run({u"--job"_s, path(u"no.Quorimet"_s), u"projects"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QLatin1String("is no job definition")));
    }

    void badOutputTargets_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // "@/" stands for the home folder, which is not known when the rows are made. Status 1 is
        // expected for a target that cannot be used, 2 for a command line that is wrong in itself.
        QTest::newRow("missing folder") << QStringList{u"report"_s, u"product"_s, u"--pdf"_s, u"@/missing/x.pdf"_s} << 1 << "Cannot write the file";
        QTest::newRow("missing folder, text") << QStringList{u"print-table"_s, u"Objects"_s, u"--text"_s, u"@/missing/x.txt"_s} << 1
                                              << "Cannot write the file";
        QTest::newRow("selector into a missing folder") << QStringList{u"print-selected"_s, u"@/missing"_s} << 1 << "does not exist";
        QTest::newRow("two channels") << QStringList{u"report"_s, u"product"_s, u"--pdf"_s, u"a"_s, u"--text"_s, u"b"_s} << 2
                                      << "needs either --pdf FILE or --text FILE";
        QTest::newRow("no channel") << QStringList{u"print-table"_s, u"Objects"_s} << 2 << "needs either --pdf FILE or --text FILE";
        QTest::newRow("results without method") << QStringList{u"report"_s, u"results"_s, u"--text"_s, u"x"_s} << 2
                                                << "report results needs --method CODE";
        QTest::newRow("unknown report") << QStringList{u"report"_s, u"summary"_s, u"--text"_s, u"x"_s} << 2 << "'product' or 'results'";
        // The target could be written here, so the row also shows that the method is checked
        // before the file is created.
        QTest::newRow("unknown method") << QStringList{u"report"_s, u"results"_s, u"--method"_s, u"XXXX"_s, u"--text"_s, u"@/r.txt"_s} << 2
                                        << "report: unknown method 'XXXX'; methods: COMO = COCOMO";
        QTest::newRow("job file name") << QStringList{u"save-job"_s, u"@/job.txt"_s} << 1 << "ends with \".Quorimet\"";
    }

    void badOutputTargets()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The loop variable is a reference: the replacement has to change the list that is passed
        // to run().
        for (QString &a : args)
            a.replace(QStringLiteral("@/"), m_cli->home() + u'/');
        const CliRunner::Result r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Neither the missing folder nor the report of the refused method may appear as a side
        // effect.
        QVERIFY(!QFile::exists(m_cli->home(QStringLiteral("missing"))));
        QVERIFY(!QFile::exists(m_cli->home(QStringLiteral("r.txt"))));
    }

    // Rows shared by the tests for a pipe and for standard output. An argument "@" is the target
    // each test fills in; start holds the first bytes to expect, which are enough to tell the
    // format. A row added here runs in both tests.
    void targets_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("report --text") << QStringList{u"report"_s, u"product"_s, u"--text"_s, u"@"_s} << QByteArray("Page : 1");
        QTest::newRow("report --pdf") << QStringList{u"report"_s, u"product"_s, u"--pdf"_s, u"@"_s} << QByteArray("%PDF-");
        QTest::newRow("print-table --text") << QStringList{u"print-table"_s, u"Objects"_s, u"--text"_s, u"@"_s} << QByteArray("Page : 1");
        QTest::newRow("task-plan --output") << QStringList{u"task-plan"_s, u"--output"_s, u"@"_s} << QByteArray("Design");
        QTest::newRow("export-project") << QStringList{u"export-project"_s, u"@"_s} << QByteArray("<?xml");
        QTest::newRow("export-productivity") << QStringList{u"export-productivity"_s, u"@"_s} << QByteArray("<?xml");
    }

    // A target that exists and is not a regular file (here a pipe) gets the
    // bytes and stays what it was: it is never replaced by a file.
    void targetThatIsNoFileIsWrittenInPlace_data() { targets_data(); }

    void targetThatIsNoFileIsWrittenInPlace()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, start);
        const QString fifo = path(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The reader is there before the tool, and a writer of the test's
        // own keeps the pipe from ending before the tool has written.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        // Opened without blocking, as a plain open for reading would wait for a writer that does
        // not exist yet.
        QVERIFY(reader >= 0);
        // Opening a pipe for writing waits for a reader; as the reader is already open, this
        // returns at once.
        const int holder = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        QVERIFY(holder >= 0);
        ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
        QByteArray received;
        // The pipe has to be emptied while the tool is running: its buffer is limited, and a tool
        // that fills it would wait in write() and run() would not return. Until join(), received
        // belongs to this thread.
        std::thread reading([&] {
            char buffer[65536];
            // With O_NONBLOCK cleared, read() waits for bytes. It returns 0 once the last writer
            // has closed and -1 on an error; both end the loop.
            for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
                received.append(buffer, n);
        });
        // Replaces an argument that is "@" as a whole, not one that merely contains the character.
        args.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), fifo);
        const CliRunner::Result r = run(args);
        ::close(holder);
        // The thread ends when no writer is left, so the tool has to be finished and holder closed
        // before this wait; otherwise join() would not return.
        reading.join();
        ::close(reader);
        // The checks come after join() because a failed one leaves the function at once, and
        // destroying a std::thread that is still joinable ends the program.
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(received.startsWith(start), received.left(80).constData());
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
        // QDir::System makes the listing include the pipe, and QDir::Hidden names that begin with
        // a dot. Just the pipe may remain, with no temporary file beside it.
        QCOMPARE(QDir(m_cli->home()).entryList({QStringLiteral("pipe*"), QStringLiteral(".pipe*")}, QDir::System | QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("pipe")});
    }

    // "-" where a file is asked for is standard output: the bytes and
    // nothing else, and no file named "-".
    void dashIsStandardOutput_data()
    {
        targets_data();
        // This row has an input file too. "@db/../" marks its path, so that it is not taken for
        // the target "@". It is added here and not in targets_data() because sample.xml is copied
        // in this test alone.
        QTest::newRow("xml-write --output") << QStringList{u"xml-write"_s, u"@db/../sample.xml"_s, u"--output"_s, u"@"_s} << QByteArray("<CENTITY>");
    }

    void dashIsStandardOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, start);
        QVERIFY(QFile::copy(sampleFiles().first(), path(QStringLiteral("sample.xml"))));
        args.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), QStringLiteral("-"));
        // Turns "@db/../sample.xml" into the path of the copy in the home folder. The "-" set just
        // before is not touched, as it lacks this prefix.
        args.replaceInStrings(QRegularExpression(QStringLiteral("^@db/../")), m_cli->home() + u'/');
        m_cli->setWorkingDirectory(m_cli->home());
        QProcess p;
        p.setProcessEnvironment(m_cli->environment());
        // The tool works in the home folder, so a file wrongly created as "-" would be found there
        // by the last check.
        p.setWorkingDirectory(m_cli->home());
        p.start(CliRunner::program(), QStringList{u"--db"_s, m_db} + args);
        QVERIFY(p.waitForFinished(60000));
        // Read as raw bytes and not through run(), whose output is text: a PDF need not survive
        // the conversion.
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY2(out.startsWith(start), out.left(80).constData());
        // The notices that other targets get would corrupt the data for whoever reads the output.
        QVERIFY(!out.contains("written to") && !out.contains("exported to"));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("-"))));
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCliOutput)
#include "tst_cli_output.moc"
