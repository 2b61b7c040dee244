// The output layer without a display: the column layout of the table
// printout, the text channel, the reports' lines, the task plan, the archive
// made by arj, job files and the desktop launcher's command line.

#include "table_fixture.h"

#include "base/abort.h"
#include "base/errors.h"
#include "base/job_definition.h"
#include "estimation/calculation_state.h"
#include "output/compressed_export.h"
#include "output/desktop_integration.h"
#include "output/report_document.h"
#include "output/reports.h"
#include "output/table_printout.h"
#include "output/task_plan.h"
#include "base/action_catalog.h"
#include "tables/dataset.h"
#include "tables/factor_tables.h"
#include "tables/measurement_tables.h"
#include "tables/productivity_rows.h"
#include "tables/product_project.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// The argument vector a launcher's Exec value stands for, by the rules of the
// desktop entry format: the value's escapes first, then the quoting, then the
// field code escape "%%".
QStringList execArguments(const QString &value)
{
    // The escapes must be undone over the whole value before the quotes are read, as they are the
    // outer of two layers. A literal dollar sign inside quotes stands in the file as \\$: this
    // pass turns it into \$, and the pass below into $. In the other order the doubled backslash
    // would be taken for an escaped backslash and the dollar sign for a plain character.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash that is the last character has nothing to escape, so it falls to the branch
        // below and is kept as it stands.
        if (c == u'\\' && i + 1 < value.size()) {
            // The index moves on here, so the escaped character is consumed together with its
            // backslash and the loop does not see it a second time. Of \\s, for example, only the
            // first two characters form the escape, and the s stays a letter.
            const QChar n = value.at(++i);
            switch (n.unicode()) {
            case 's': unescaped += u' '; break;
            case 'n': unescaped += u'\n'; break;
            case 't': unescaped += u'\t'; break;
            case 'r': unescaped += u'\r'; break;
            case '\\': unescaped += u'\\'; break;
            // An unknown escape keeps its backslash, so that \$ or \" written with a single
            // backslash still reaches the quoting pass below as an escape.
            default: unescaped += u'\\'; unescaped += n;
            }
        } else {
            unescaped += c;
        }
    }
    QStringList args;
    QString current;
    bool inQuotes = false;
    // This flag tells an empty quoted argument from mere blanks. With it, a "" b gives three
    // arguments, the middle one empty, while two blanks between a and b still give two arguments.
    // Testing whether the collected text is empty could not tell these apart.
    bool started = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped.at(i);
        if (inQuotes) {
            // Inside quotes a backslash escapes only the double quote, the backtick, the dollar
            // sign and the backslash; before another character it is kept as text. The test has to
            // come before the one for the closing quote, or \" would end the quoted part.
            if (c == u'\\' && i + 1 < unescaped.size() && QStringLiteral("\"`$\\").contains(unescaped.at(i + 1)))
                current += unescaped.at(++i);
            else if (c == u'"')
                inQuotes = false;
            else
                current += c;
        } else if (c == u' ') {
            // Only a blank outside quotes ends an argument. A closing quote does not, so -PN="a b"
            // and "-PN=a b" both give the one argument -PN=a b.
            if (started)
                args << current;
            current.clear();
            started = false;
        } else if (c == u'"') {
            inQuotes = true;
            started = true;
        } else {
            current += c;
            started = true;
        }
    }
    // The last argument has no blank after it, so it is added here.
    if (started)
        args << current;
    // The field code escape is undone last and within each finished argument: 100%% becomes 100%.
    // A single %f is left alone, which fileTypeRegistration relies on when it looks for that field
    // code.
    for (QString &a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Lists an archive by running arj itself and picking the file names out of its printed table, so
// the tests check what is really in the archive and not what the export claims. Names come in the
// archive's order; a caller that expects several has to sort them. If arj gives no output, the
// list is empty and the caller's comparison fails.
QStringList arjListing(const QString &archive)
{
    // With the null device as input, a question from arj meets the end of input and cannot wait
    // for a key that nobody presses.
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(CompressedExport::findArchiver(), {QStringLiteral("l"), archive});
    p.waitForFinished(60000);
    const QString text = QString::fromLocal8Bit(p.readAllStandardOutput());
    QStringList names;
    for (const QString &line : text.split(u'\n')) {
        // The name is the first word of its line. Lines whose first word has no dot, and rules
        // made of dashes, are passed over, so this works only for names that have a dot and no
        // blank, such as Notes.txt and ProductProjects.DB.
        const QString first = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (first.contains(u'.') && !first.startsWith(QLatin1String("---")))
            names << first;
    }
    return names;
}

} // namespace

// Each private slot is one test, run by Qt Test in the order of declaration; a slot whose name
// ends in _data fills the table of rows for the test of the same name without that ending. The
// tests share the fixture f, which supplies the database and the status bar, and init() renews it,
// so a test has to enter the rows it needs itself.
class TestOutput : public QObject
{
    Q_OBJECT

    TableFixture f;

    // Shortens the fixture's call for tests that expect an operation to be stopped; they compare
    // the start of the message that it returns.
    QString stopped(const std::function<void()> &operation) { return f.stopped(operation); }

private Q_SLOTS:
    // Runs once before the tests. The default locale is fixed first, so that texts such as 0.25 or
    // 10.0 do not depend on the settings of the machine. The template is built once, ahead of the
    // first f.fresh().
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(f.buildTemplate());
    }

    // Qt Test calls this before each test and also before each row of a data-driven test, so
    // projects named Alpha can be added again without meeting those of the run before.
    void init() { f.fresh(); }

    // --- the table printout's columns ---------------------------------------------

    void columnLayout_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("band");
        QTest::addColumn<QList<int>>("expectedWidths");
        QTest::addColumn<QList<int>>("expectedLefts");
        // (718 - 3 x 5) / 220 scales 100, 60, 60 to 319, 191, 191.
        QTest::newRow("three columns") << QList<int>{100, 60, 60} << 718 << QList<int>{319, 191, 191}
                                       << QList<int>{0, 324, 520};
        // With one column the whole width less one gap is left: 718 - 5 = 713. The gap is taken
        // off for the last column too, not only between columns.
        QTest::newRow("one column fills the band less its gap") << QList<int>{50} << 718 << QList<int>{713}
                                                                << QList<int>{0};
        // A ninth column takes its share of the width but gets no slot.
        QTest::newRow("nine columns, eight slots") << QList<int>(9, 100) << 718 << QList<int>(8, 74)
                                                   << QList<int>{0, 79, 158, 237, 316, 395, 474, 553};
        // Without columns the sum of the widths is 0, so the layout has to return an empty list
        // without dividing by that sum.
        QTest::newRow("no columns") << QList<int>{} << 718 << QList<int>{} << QList<int>{};
    }

    void columnLayout()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, band);
        QFETCH(QList<int>, expectedWidths);
        QFETCH(QList<int>, expectedLefts);
        // Widths and left edges are whole pixels, and fractions are cut off, not rounded: 100 x
        // 703 / 220 is 319.5 and gives 319. Each left edge is the one before plus that column's
        // cut width plus 5, hence 0, 324 and 520.
        const QList<TablePrintout::Slot> slots = TablePrintout::layout(widths, band);
        QList<int> w, l;
        for (const TablePrintout::Slot &s : slots) {
            w << s.width;
            l << s.left;
        }
        QCOMPARE(w, expectedWidths);
        QCOMPARE(l, expectedLefts);
    }

    // Two ways of hiding a field are told apart here. A field with visible set to false is still
    // returned by gridColumns(), with its display width of 6, while one made with hidden() is left
    // out. That is why three fields give two columns.
    void hiddenGridColumnTakesASlot()
    {
        FieldDef name = FieldDef::text(QStringLiteral("Object_Name"), 40, QStringLiteral(" Object Name "));
        FieldDef keys = FieldDef::integer(QStringLiteral("Nr_Keys"), QStringLiteral("# Keys"));
        keys.visible = false; // hidden in the grid, still one of its columns
        keys.displayWidth = 6;
        Dataset ds(f.db, QStringLiteral("Objects.DB"), {name, keys, FieldDef::integer(QStringLiteral("Project_Index")).hidden()});
        const QList<TablePrintout::Column> columns = TablePrintout::gridColumns(ds);
        QCOMPARE(columns.size(), 2);
        QCOMPARE(columns.at(1).field, QStringLiteral("Nr_Keys"));
        // The pixel width follows from the field's width in characters, 40 for the name and 6 for
        // the keys, through the same gridWidthPx() that the printout uses. The test therefore does
        // not depend on the factor.
        QCOMPARE(columns.at(0).widthPx, TablePrintout::gridWidthPx(40));
        QCOMPARE(columns.at(1).widthPx, TablePrintout::gridWidthPx(6));
    }

    // The rows hold names already made, not the arguments, because four different functions are
    // checked by the one comparison in fileNames().
    void fileNames_data()
    {
        QTest::addColumn<QString>("produced");
        QTest::addColumn<QString>("expected");
        QTest::newRow("table") << TablePrintout::textFileName(u"Alpha"_s, u"Objects.DB"_s) << "Alpha_Objects.DB.TXT";
        // The suffix .DB is added only where the table name lacks it, so Objects and Objects.DB
        // lead to the same file.
        QTest::newRow("table without suffix") << TablePrintout::textFileName(u"Alpha"_s, u"Objects"_s) << "Alpha_Objects.DB.TXT";
        QTest::newRow("product/project") << TablePrintout::textFileName(u"Alpha"_s, u"ProductProjects.DB"_s)
                                         << "Alpha_ProductProjects.DB.TXT";
        // Only the method code COM2 brings the last argument, KDSI, into the file name and the
        // method's name. For another code such as FCPT it is passed in the same way but leaves no
        // trace.
        QTest::newRow("results COM2") << Reports::resultsFileName(u"Alpha"_s, u"M"_s, u"COM2"_s, u"KDSI"_s) << "Alpha_M_KDSI_Results.TXT";
        QTest::newRow("results other") << Reports::resultsFileName(u"Alpha"_s, u"M"_s, u"FCPT"_s, u"KDSI"_s) << "Alpha_M_Results.TXT";
        QTest::newRow("method COM2") << Reports::methodName(u"COCOMO-II"_s, u"COM2"_s, u"KDSI"_s) << "COCOMO-II/KDSI";
        QTest::newRow("method other") << Reports::methodName(u"Function Points"_s, u"FCPT"_s, u"KDSI"_s) << "Function Points";
        // Slashes and backslashes in a project name become underscores. Otherwise ../up/A\B would
        // name a file outside the chosen folder; the two dots alone are harmless once no separator
        // follows them.
        QTest::newRow("separators stay in the folder") << TablePrintout::textFileName(u"../up/A\\B"_s, u"Objects.DB"_s)
                                                       << ".._up_A_B_Objects.DB.TXT";
        QTest::newRow("results, separators") << Reports::resultsFileName(u"a/b"_s, u"M"_s, u"COM2"_s, u"K/L"_s) << "a_b_M_K_L_Results.TXT";
        QTest::newRow("title") << TablePrintout::title(u"Alpha"_s, u"Billing"_s, u"Object Table"_s) << "Alpha / Billing - Object Table";
    }

    void fileNames()
    {
        QFETCH(QString, produced);
        QFETCH(QString, expected);
        QCOMPARE(produced, expected);
    }

    // --- the text channel ------------------------------------------------------------

    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "Order entry" << 20 << QStringList{u"Order entry"_s};
        // The limit is inclusive: "Order entry" has exactly 11 characters and stays whole at width
        // 11.
        QTest::newRow("two lines") << "Order entry form" << 11 << QStringList{u"Order entry"_s, u"form"_s};
        // A word longer than the width is neither cut nor joined with its neighbours.
        // Relationships has 13 characters and takes a line of its own although the width is 5.
        QTest::newRow("long word keeps its line") << "a Relationships b" << 5 << QStringList{u"a"_s, u"Relationships"_s, u"b"_s};
        // Empty text gives one empty line, not an empty list.
        QTest::newRow("empty") << "" << 5 << QStringList{u""_s};
        // A carriage return with line feed counts as one break, so no empty line appears between
        // the two words.
        QTest::newRow("line break") << "one\r\ntwo" << 10 << QStringList{u"one"_s, u"two"_s};
    }

    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QCOMPARE(ReportText::wrap(text, width), lines);
    }

    void textLinesPlaceCellsAsOnThePage()
    {
        ReportDocument doc;
        doc.headerLeft = QStringLiteral("Page : %page%");
        // One unit is the width of one character, so the cell positions below can be read as text
        // columns: 0, 10, 20 and 30.
        const double mm = ReportText::CharWidthMm;
        ReportBand band;
        ReportRow row;
        // Traced through the alignments: Name starts at column 0; the 7 is flush right in columns
        // 10 to 19 and lands on 19; ab has 8 columns to spare, 4 on each side, and starts at 24.
        // The last cell is 6 wide, so "one two" with 7 characters does not fit and each word gets
        // its own line, still starting at column 30.
        row.cells = {{0, 10 * mm, QStringLiteral("Name"), ReportCell::Align::Left, true},
                     {10 * mm, 10 * mm, QStringLiteral("7"), ReportCell::Align::Right, true},
                     {20 * mm, 10 * mm, QStringLiteral("ab"), ReportCell::Align::Center, true},
                     {30 * mm, 6 * mm, QStringLiteral("one two three"), ReportCell::Align::Left, true}};
        band.sections.append({{row}, false, {}});
        doc.bands.append(band);
        const QStringList lines = ReportText::lines(doc);
        // Only the last cell needs more than one line; the others leave their columns blank below
        // the first. The place holder %page% in the header is replaced by the page number.
        QCOMPARE(lines, (QStringList{QStringLiteral("Page : 1"),
                                     QStringLiteral("Name               7    ab    one"),
                                     QStringLiteral("                              two"),
                                     QStringLiteral("                              three")}));
    }

    void tablePrintoutLines()
    {
        const int p = f.addProject(QStringLiteral("Alpha"));
        f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type, Nr_Keys) values "
                                 "(:p, 'Order', 'OBJT', 3), (:p, 'Customer record', 'DATA', 12)"),
                  {{QStringLiteral("p"), p}});
        Dataset ds(f.db, QStringLiteral("Objects.DB"),
                   {FieldDef::text(QStringLiteral("Object_Name"), 40, QStringLiteral("Object Name")),
                    FieldDef::integer(QStringLiteral("Nr_Keys"), QStringLiteral("# Keys")),
                    FieldDef::integer(QStringLiteral("Project_Index")).hidden()});
        // The filter is set before open(), so the dataset reads only this project's rows.
        ds.setFilterValue(QStringLiteral("Project_Index"), p);
        ds.open();
        // The second title is given with blanks around it, as grid titles may have them; the
        // search further down looks for the title without relying on them.
        const QList<TablePrintout::Column> columns{{QStringLiteral("Object Name"), QStringLiteral("Object_Name"), 100},
                                                   {QStringLiteral(" # Keys "), QStringLiteral("Nr_Keys"), 60}};
        const QStringList lines = ReportText::lines(TablePrintout::build(QStringLiteral("Alpha / B - Objects"), columns, ds));
        // One page header, one line of column titles and two rows.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines.at(0).startsWith(QLatin1String("Page : 1")) && lines.at(0).contains(QLatin1String("Alpha / B - Objects"))
                     && lines.at(0).contains(QLatin1String("Printed on  ")),
                 qPrintable(lines.at(0)));
        // The second column starts where the scale puts it: (718 - 10) / 160 x 100 + 5 pixels.
        const int secondLeft = TablePrintout::layout({100, 60}).at(1).left;
        QCOMPARE(secondLeft, 447);
        const int secondWidth = TablePrintout::layout({100, 60}).at(1).width;
        // Turns a pixel position of the layout into a text column, by way of millimetres and the
        // width of a character, and rounds to the nearest column. The expected range is thus
        // worked out from the layout's own constants and stays right if the scale changes.
        const auto column = [](double px) { return int(std::lround(px * TablePrintout::MmPerPx / ReportText::CharWidthMm)); };
        const int from = column(secondLeft);
        const int to = column(secondLeft + secondWidth);
        QVERIFY(lines.at(1).startsWith(QLatin1String("Object Name")));
        const qsizetype keys = lines.at(1).indexOf(QLatin1String("# Keys"));
        // The title has 6 characters and must lie wholly between the edges of its column, wherever
        // the alignment puts it.
        QVERIFY2(keys >= from && keys + 6 <= to, qPrintable(lines.at(1)));
        // Rows in the table's order, each value in its column.
        QVERIFY(lines.at(2).startsWith(QLatin1String("Order")) || lines.at(2).startsWith(QLatin1String("Customer record")));
        // The names are sorted before they are compared, so this test does not settle which row
        // comes first; streamedPrintoutAsHeld() checks the order.
        QStringList names{lines.at(2).left(20).trimmed(), lines.at(3).left(20).trimmed()};
        names.sort();
        QCOMPARE(names, (QStringList{u"Customer record"_s, u"Order"_s}));
        for (int i = 2; i < 4; ++i) {
            // Cutting at the second column's left edge must leave the number alone. A name running
            // over into that column, or a number printed too far left, would make the comparison
            // fail.
            const QString value = lines.at(i).mid(from).trimmed();
            QVERIFY2(value == QLatin1String("3") || value == QLatin1String("12"), qPrintable(lines.at(i)));
        }

        // A row being typed and not yet posted is no part of the table.
        ds.append();
        ds.setValue(QStringLiteral("Object_Name"), QStringLiteral("Unposted"));
        const QStringList whileTyping = ReportText::lines(TablePrintout::build(QStringLiteral("Alpha / B - Objects"), columns, ds));
        QCOMPARE(whileTyping.size(), 4);
        QVERIFY(!whileTyping.join(u'\n').contains(QLatin1String("Unposted")));
        // Drops the row that was begun, so the dataset does not go out of scope in the middle of
        // an entry.
        ds.cancel();
    }

    void emptyTablePrintsNothing()
    {
        const int p = f.addProject(QStringLiteral("Alpha"));
        Dataset ds(f.db, QStringLiteral("Objects.DB"), {FieldDef::text(QStringLiteral("Object_Name"), 40)});
        ds.setFilterValue(QStringLiteral("Project_Index"), p);
        ds.open();
        // Not even the page header or the column titles are printed when the table has no rows.
        // Both ways of making the document, build() from the open dataset and stream() from the
        // database, must agree on this.
        QVERIFY(ReportText::lines(TablePrintout::build(QStringLiteral("t"), TablePrintout::gridColumns(ds), ds)).isEmpty());
        const ReportDocument streamed = TablePrintout::stream(QStringLiteral("t"), TablePrintout::gridColumns(ds), ds);
        QVERIFY(!streamed.hasDetail());
        QVERIFY(ReportText::lines(streamed).isEmpty());
    }

    // The printout read row by row from the database is the one made from
    // the rows an open dataset holds: same rows in the same order (the
    // table's key, not the order of entry), the project's only, lookups
    // resolved (a code without a row shows nothing), formats applied, nulls
    // empty.
    void streamedPrintoutAsHeld()
    {
        const int p = f.addProject(QStringLiteral("Alpha"));
        const int other = f.addProject(QStringLiteral("Beta"));
        // The rows are chosen so that each rule shows: Order is entered before Account, Account
        // has no type and no key count, Zeta has a type code without a row in the lookup table and
        // no rate, and the last row belongs to the other project.
        f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type, Nr_Keys, Change_Rate) values "
                                 "(:p, 'Order', 'OBJT', 3, 0.25), (:p, 'Account', null, null, 1.5), "
                                 "(:p, 'Zeta', 'ZZZZ', 12, null), "
                                 "(:o, 'Belongs to another project', 'OBJT', 1, 0)"),
                  {{QStringLiteral("p"), p}, {QStringLiteral("o"), other}});
        const QList<FieldDef> fields{
            FieldDef::text(QStringLiteral("Object_Name"), 40, QStringLiteral("Object Name")),
            FieldDef::lookupField(QStringLiteral("l_Object_Type"), QStringLiteral("Object_Type"), QStringLiteral("Objects_Type_L"),
                                  QStringLiteral("Object_Name_Short"), QStringLiteral("Object_Name_Long"), QStringLiteral("Type")),
            FieldDef::integer(QStringLiteral("Nr_Keys"), QStringLiteral("# Keys")),
            FieldDef::decimal(QStringLiteral("Change_Rate"), QStringLiteral("Rate"), 0, QStringLiteral("0.00")),
            FieldDef::integer(QStringLiteral("Project_Index")).hidden()};
        Dataset held(f.db, QStringLiteral("Objects.DB"), fields);
        held.setFilterValue(QStringLiteral("Project_Index"), p);
        held.open();
        // This dataset has the same fields and filter but is not opened, so it holds no rows of
        // its own and stream() has to fetch them.
        Dataset closed(f.db, QStringLiteral("Objects.DB"), fields);
        closed.setFilterValue(QStringLiteral("Project_Index"), p);
        const QList<TablePrintout::Column> columns = TablePrintout::gridColumns(held);
        const QString title = QStringLiteral("Alpha / B - Objects");
        const QStringList expected = ReportText::lines(TablePrintout::build(title, columns, held));
        // The page header, the titles, the project's three rows.
        QCOMPARE(expected.size(), 5);
        QVERIFY2(expected.at(2).startsWith(QLatin1String("Account")) && expected.at(3).contains(QLatin1String("0.25")),
                 qPrintable(expected.join(u'\n')));
        // Streaming must give the same lines whether or not the dataset is open.
        for (Dataset *ds : {&closed, &held}) {
            const ReportDocument doc = TablePrintout::stream(title, columns, *ds);
            QCOMPARE(doc.streamedDetails, 3);
            QCOMPARE(ReportText::lines(doc), expected);
            // Read again for a second channel, the same lines come.
            QCOMPARE(ReportText::lines(doc), expected);
        }
        // Streaming must leave the datasets as they were: the closed one is still closed, and the
        // open one still holds its three rows.
        QVERIFY(!closed.isOpen());
        QCOMPARE(held.recordCount(), 3);
    }

    void textFileIntoMissingFolderFailsWithoutFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("missing/x.txt"));
        ReportDocument doc;
        doc.headerCentre = QStringLiteral("x");
        try {
            ReportText::write(doc, file);
            // Reached only if write() returns normally. Without this line a missing error would
            // pass unnoticed.
            QFAIL("no error");
        } catch (const FileError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(file)), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(file));
    }

    // --- the reports ------------------------------------------------------------------

    void reportsShowTheRecordAndTheRun()
    {
        const int p = f.addProject(QStringLiteral("Alpha"));
        // The limit of -3 months is there on purpose: the product report prints it as stored,
        // while the results report leaves its place empty.
        f.db.exec(QStringLiteral("update ProductProjects set Product_Name_Long = 'Billing', Product_Name_Short = 'BILL', "
                                 "Maximum_Time = -3, Maximum_Effort = 120, Nr_Funct_Points = 450, "
                                 "FWD_Nr_Funct_Points = 310 where Project_Index = :p"),
                  {{QStringLiteral("p"), p}});
        Dataset record(f.db, QStringLiteral("ProductProjects.DB"), productProjectFields());
        record.setFilterValue(QStringLiteral("Project_Index"), p);
        record.open();

        const QStringList product = ReportText::lines(Reports::productProject(record, QStringLiteral("Alpha / Billing - P")));
        // Finds the first line with the caption and returns it with runs of blanks reduced to one,
        // so the checks do not depend on column positions. The caption is searched in the line as
        // printed, hence the two blanks in "Maximum  effort". If no line matches, a marker text
        // comes back, which explains a failure and also lets a check ask that a line is absent.
        const auto line = [](const QStringList &lines, const QString &caption) {
            for (const QString &l : lines)
                if (l.contains(caption))
                    return l.simplified();
            return QStringLiteral("<no line %1>").arg(caption);
        };
        QCOMPARE(line(product, u"Project Name"_s), QStringLiteral("Project Name Alpha"));
        QCOMPARE(line(product, u"Product name"_s), QStringLiteral("Product name Billing Short product name BILL"));
        QVERIFY(line(product, u"Maximum time"_s).startsWith(QLatin1String("Maximum time (Months) -3 Nr KLocs")));
        QVERIFY2(line(product, u"Maximum  effort"_s).contains(QLatin1String("(PMS) 120 Nr Funct Points 450 Nr Funct Points 310")),
                 qPrintable(line(product, u"Maximum  effort"_s)));

        CalculationState state;
        state.setLocale(QLocale::c());
        // The effort of 10 with an influence factor of 0.2 gives the final effort expected below:
        // 10 x (1 + 0.2) = 12.0.
        state.setMinimumEffort(10, 0.2);
        state.setMinimumTime(-1); // not computed
        state.setMinimumCost(5000);
        state.setUseCases(4);
        const QStringList results = ReportText::lines(Reports::results(record, state, QStringLiteral("Function Points")));
        QCOMPARE(results.first().trimmed(), QStringLiteral("Estimation method: Function Points"));
        QVERIFY2(line(results, u"Minimum Effort:"_s).startsWith(QLatin1String("Minimum Effort: 10.0 PMs")),
                 qPrintable(line(results, u"Minimum Effort:"_s)));
        // -1 and a negative field leave their places empty.
        QVERIFY2(line(results, u"Minimum Time:"_s).startsWith(QLatin1String("Minimum Time: Influence Factor")),
                 qPrintable(line(results, u"Minimum Time:"_s)));
        QVERIFY2(line(results, u"Maximum time"_s).startsWith(QLatin1String("Maximum time (Months) Nr KLocs")),
                 qPrintable(line(results, u"Maximum time"_s)));
        QVERIFY(line(results, u"Minimum Cost:"_s).startsWith(QLatin1String("Minimum Cost: 5,000")));
        QVERIFY(line(results, u"UseCases"_s).contains(QLatin1String("UseCases 4")));
        QVERIFY(line(results, u"Final Effort:"_s).contains(QLatin1String("Final Effort: 12.0 PMs")));
        for (const char *heading : {"Project Limits", "Maximum Possible Sizes", "Measured Sizes", "Assigned Metrics",
                                       "Measured Counts", "Project Costs", "Calculated Effort", "Adjusted Sizes"})
            QVERIFY2(line(results, QString::fromLatin1(heading)).contains(QLatin1String(heading)), heading);
        // The layout's disabled lines do not print.
        QVERIFY(line(results, u"COCOMO-II Unadj. Effort:"_s).startsWith(QLatin1String("<no line")));
    }

    // The labels of a calculation state outlive a run, so values of one method would still be
    // printed in the report of the next. The test sets a value, clears the labels listed for
    // clearing, and sets the value again.
    void reportRunClearsTheLinesOfOtherMethods()
    {
        CalculationState state;
        state.setExponentFactor(1.1);
        QVERIFY(state.reportLabel(QStringLiteral("LCExponentFactor")).enabled);
        state.disableReportLabels(Reports::labelsClearedBeforeRun());
        for (const QString &name : Reports::labelsClearedBeforeRun())
            QVERIFY2(!state.reportLabel(name).enabled, qPrintable(name));
        // The same value set again by the next run shows again.
        state.setExponentFactor(1.1);
        // The value has not changed since the first call, so a setter that skipped equal values
        // would leave the label disabled here.
        QVERIFY(state.reportLabel(QStringLiteral("LExponentFactor")).enabled);
    }

    // --- the task plan ---------------------------------------------------------------

    void delimiter_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("tab") << "tab" << "\t";
        QTest::newRow("TAB") << "TAB" << "\t";
        // An empty setting falls back to a hyphen, so the parts of a plan's line do not run
        // together.
        QTest::newRow("empty") << "" << "-";
        QTest::newRow("several characters") << ";;" << ";;";
        // Blanks around the delimiter belong to it and are not trimmed.
        QTest::newRow("as written") << " | " << " | ";
    }

    void delimiter()
    {
        QFETCH(QString, setting);
        QFETCH(QString, delimiter);
        QCOMPARE(TaskPlan::delimiterFromSetting(setting), delimiter);
    }

    void taskPlan_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QString>("text");
        using K = TaskPlan::Kind;
        QTest::newRow("design only") << QList<int>{int(K::Design)} << "-" << true
                                     << "Design\r\nDesign-Object-Order\r\nDesign-Interface-Login\r\nDesign-UseCase-Pay\r\n";
        QTest::newRow("output order, not the order asked")
            << QList<int>{int(K::Document), int(K::Code)} << ";;" << true
            << "Code\r\nCode;;Object;;Order\r\nCode;;Interface;;Login\r\nCode;;UseCase;;Pay\r\n"
               "Document\r\nDocument;;Object;;Order\r\nDocument;;Interface;;Login\r\nDocument;;UseCase;;Pay\r\n";
        QTest::newRow("no kind") << QList<int>{} << "-" << true << "";
        // The heading of a chosen kind is printed even when the project has nothing to list, and
        // Design comes before Test although Test is asked first.
        QTest::newRow("empty project") << QList<int>{int(K::Test), int(K::Design)} << "\t" << false << "Design\r\nTest\r\n";
    }

    void taskPlan()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(QString, delimiter);
        QFETCH(bool, withRows);
        QFETCH(QString, text);
        const int p = f.addProject(QStringLiteral("Alpha"));
        const int other = f.addProject(QStringLiteral("Beta"));
        const QVariantMap params{{QStringLiteral("p"), p}, {QStringLiteral("o"), other}};
        if (withRows) {
            // The object of the second project must not turn up in the plan, as the expected texts
            // name only Order, Login and Pay.
            f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name) values (:p, 'Order'), (:o, 'Other')"), params);
            f.db.exec(QStringLiteral("insert into Interfaces (Project_Index, Interface_Name) values (:p, 'Login')"), params);
            f.db.exec(QStringLiteral("insert into Use_Cases (Project_Index, Use_Case_Name) values (:p, 'Pay')"), params);
        }
        QList<TaskPlan::Kind> chosen;
        for (int k : kinds)
            chosen << TaskPlan::Kind(k);
        // For each chosen kind the plan gives a heading, then objects, interfaces and use cases,
        // one to a line, as kind, delimiter, type, delimiter, name. Lines end with carriage return
        // and line feed on every platform.
        QCOMPARE(TaskPlan::text(f.db, p, chosen, delimiter), text);
    }

    void taskPlanNamesSortedAndAsStored()
    {
        const int p = f.addProject(QStringLiteral("Alpha"));
        f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name) values (:p, 'Zeta'), (:p, 'Alpha, \"b\"'), (:p, '')"),
                  {{QStringLiteral("p"), p}});
        // An empty name sorts first and still gets its line, which ends with the delimiter. Commas
        // and quotes are written as they are, without the quoting of a CSV file.
        QCOMPARE(TaskPlan::text(f.db, p, {TaskPlan::Kind::Test}, QStringLiteral("-")),
                 QStringLiteral("Test\r\nTest-Object-\r\nTest-Object-Alpha, \"b\"\r\nTest-Object-Zeta\r\n"));
    }

    // --- the compressed export ------------------------------------------------------------

    void archiveNames()
    {
        // A separator at the end does not count, so the name is that of the last folder and not
        // empty.
        QCOMPARE(CompressedExport::databaseName(QStringLiteral("/data/FirstDB/")), QStringLiteral("FirstDB"));
        // Backslashes are taken as separators on every platform, and the folder's suffix is
        // dropped: First.DB gives First.
        QCOMPARE(CompressedExport::databaseName(QStringLiteral("C:\\Data\\First.DB\\")), QStringLiteral("First"));
        QCOMPARE(CompressedExport::proposedFileName(QStringLiteral("/data/FirstDB/"), QDate(2024, 1, 31)),
                 QStringLiteral("QuorimetDBSave_FirstDB_20240131"));
        QCOMPARE(CompressedExport::dialogTitle(QStringLiteral("/data/FirstDB")), QStringLiteral("Export compressed data base FirstDB"));
    }

    void archiverArguments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("selfExtracting");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("log");
        QTest::newRow("plain") << "/out/Save.arj" << false << "-je-" << "-ji/out/Save_ExportCompressed.log";
        // The self-extracting choice changes only the switch. The typed name keeps its .arj, and
        // the log's name is made by putting _ExportCompressed.log in place of the suffix.
        QTest::newRow("self-extracting type, typed .arj") << "/out/Save.arj" << true << "-je+" << "-ji/out/Save_ExportCompressed.log";
        QTest::newRow("blanks and quotes") << "/out/my \"db\" $(x).exe" << true << "-je+"
                                           << "-ji/out/my \"db\" $(x)_ExportCompressed.log";
    }

    void archiverArguments()
    {
        QFETCH(QString, file);
        QFETCH(bool, selfExtracting);
        QFETCH(QString, kind);
        QFETCH(QString, log);
        const QStringList args = CompressedExport::arguments(file, file, selfExtracting);
        // The arguments form a list with one entry each, so blanks, quotes and $(x) in a path stay
        // as typed and need no quoting. The whole list is compared, so the order of the switches
        // is checked too.
        QCOMPARE(args, (QStringList{u"a"_s, QDir::toNativeSeparators(file), u"*.*"_s, u"-s"_s, u"-x*.net"_s, u"-p+"_s, u"-p1+"_s, u"-r-"_s, kind,
                                    QDir::toNativeSeparators(log)}));
    }

    void archiveHoldsTheDatabaseFiles()
    {
        if (TestEngine::server())
            QSKIP("A server database has no files to archive");
        QVERIFY2(!CompressedExport::findArchiver().isEmpty(), "arj is not installed; scripts/setup.sh installs it");
        QTemporaryDir root;
        // A folder name that a shell would take apart.
        const QString db = root.filePath(QStringLiteral("it's \"my\" $(touch PWNED) db"));
        QVERIFY(QDir().mkpath(db));
        // The test works on a copy in its own folder, so the files added and removed below do not
        // touch the fixture's database.
        QVERIFY(QFile::copy(Database::databaseFile(f.db.directory()), Database::databaseFile(db)));
        const auto touch = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
        };
        // This file must be missing from the listing, because the archiver is called with -x*.net.
        // Notes.txt is there to show that other files beside the database are taken along.
        QVERIFY(touch(db + QStringLiteral("/control.net")));
        QVERIFY(touch(db + QStringLiteral("/Notes.txt")));
        const QString out = root.filePath(QStringLiteral("out dir"));
        QVERIFY(QDir().mkpath(out));
        const QString archive = out + QStringLiteral("/Save.arj");
        // The old file holds a single x and is no valid archive, so adding to it could not work.
        QVERIFY(touch(archive)); // an old archive of that name is replaced, not extended

        const QString written = CompressedExport::run(db, archive, false, f.statusBar);
        QCOMPARE(written, archive);
        QStringList names = arjListing(archive);
        names.sort();
        // The listing is in sorted order: the notes and the database, but neither control.net nor
        // the archive's log.
        QCOMPARE(names, (QStringList{u"Notes.txt"_s, u"ProductProjects.DB"_s}));
        QVERIFY2(f.statusBar.shownText().startsWith(QLatin1String("Exported file: ")), qPrintable(f.statusBar.shownText()));
        QVERIFY(QFile::exists(out + QStringLiteral("/Save_ExportCompressed.log")));
        // If a shell had read the folder's name, its $(touch PWNED) would have made this file,
        // either in the current folder or in the database folder if that was the working folder of
        // the process. Both places are checked.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("PWNED"))));
        QVERIFY(!QFile::exists(db + QStringLiteral("/PWNED")));
        // Nothing temporary stays beside the archive.
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // Once more without the notes: the archive is made anew.
        QVERIFY(QFile::remove(db + QStringLiteral("/Notes.txt")));
        // The archiver's command a adds to an archive that is already there. If the second run
        // were given the first archive, Notes.txt would still be listed.
        CompressedExport::run(db, archive, false, f.statusBar);
        QCOMPARE(arjListing(archive), QStringList{u"ProductProjects.DB"_s});
    }

    void missingArchiverIsNamedAndNothingHappens()
    {
        QTemporaryDir root;
        const QString archive = root.filePath(QStringLiteral("Save.arj"));
        {
            // The inner block closes the file, so its text is on disk before the export runs.
            QFile old(archive);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old archive");
        }
        const QByteArray path = qgetenv("PATH");
        // PATH names a folder that does not exist, so arj cannot be found even where it is
        // installed.
        qputenv("PATH", root.filePath(QStringLiteral("nothing here")).toLocal8Bit());
        const QString message = stopped([&] { CompressedExport::run(f.db.directory(), archive, true, f.statusBar); });
        // PATH is restored before the first check, because a failed QVERIFY leaves the function at
        // once and the later tests would then run without arj.
        qputenv("PATH", path);
        QVERIFY2(message.startsWith(QLatin1String("Process did not start!")) && message.contains(QLatin1String("\"arj\""))
                     && message.contains(QLatin1String("install the package arj")),
                 qPrintable(message));
        QFile old(archive);
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The old archive must be unchanged: a run that cannot start its archiver may not have
        // removed or emptied the target before.
        QCOMPARE(old.readAll(), QByteArray("old archive"));
    }

    void archiveIntoMissingFolder()
    {
        // With arj present, the failure below can only come from the folder and not from a missing
        // archiver.
        QVERIFY(!CompressedExport::findArchiver().isEmpty());
        QTemporaryDir root;
        const QString message = stopped(
            [&] { CompressedExport::run(f.db.directory(), root.filePath(QStringLiteral("no/such/Save.arj")), false, f.statusBar); });
        QVERIFY2(message.startsWith(QLatin1String("Cannot write into the folder")), qPrintable(message));
    }

    // --- job files and the launcher ---------------------------------------------------------

    void jobRoundTrip_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("xmlDebug");
        QTest::newRow("plain") << "Alpha" << false;
        // The equals sign and the quotes could be mistaken for syntax when the file is read back,
        // so the name has to survive them unchanged. The folder in jobRoundTrip() does the same
        // for a blank and a closing slash.
        QTest::newRow("blanks, quotes and equals") << "My \"big\" one = two" << true;
    }

    void jobRoundTrip()
    {
        QFETCH(QString, project);
        QFETCH(bool, xmlDebug);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Est1_job.Quorimet"));
        JobDefinition::write(file, QStringLiteral("/data/Est 1/"), project, xmlDebug);
        QVERIFY(JobDefinition::isJobFile(file));
        const JobDefinition job = JobDefinition::read(file);
        QCOMPARE(job.commandLineDbDir, QStringLiteral("/data/Est 1/"));
        QCOMPARE(job.commandProjectName, project);
        QCOMPARE(job.xmlDebugLogging(), xmlDebug);
    }

    void launcherExecLine_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("dir");
        QTest::newRow("plain") << "Alpha" << "/data/Est1/";
        QTest::newRow("blank") << "Alpha Beta" << "/data/Est 1/";
        QTest::newRow("quotes") << "He said \"go\"" << "/data/Est1/";
        // One row gathers characters that mean something to a shell, to the quoting rules or to
        // the field codes. The percent sign, for example, has to be written as %% and must come
        // back single from execArguments().
        QTest::newRow("shell characters") << "$HOME `id` \\ 100% ;&|" << "/data/it's/";
    }

    void launcherExecLine()
    {
        QFETCH(QString, project);
        QFETCH(QString, dir);
        QTemporaryDir desktop;
        const QString program = QStringLiteral("/opt/Quorimet app/bin/quorimet");
        // Two blanks are put before the project name, and the expected argument has none: leading
        // blanks are dropped when the launcher is written.
        const QString file = DesktopIntegration::createShortcut(desktop.path(), program, dir, QStringLiteral("  ") + project);
        QFile launcher(file);
        QVERIFY(launcher.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(launcher.readAll()).split(u'\n');
        QVERIFY(lines.contains(QLatin1String("[Desktop Entry]")));
        // The pattern is tied to the start of the line, so a key that merely ends in Exec= does
        // not count.
        const QStringList exec = lines.filter(QRegularExpression(QStringLiteral("^Exec=")));
        QCOMPARE(exec.size(), 1);
        // mid(5) takes off "Exec=". The program's path contains a blank, so the comparison
        // succeeds only if the path was quoted and comes back as one argument.
        QCOMPARE(execArguments(exec.first().mid(5)),
                 (QStringList{program, QStringLiteral("-DB=") + dir, QStringLiteral("-PN=") + project}));
        QVERIFY(QFileInfo(file).fileName().startsWith(QLatin1String("Quorimet Job ")));
        QVERIFY(QFileInfo(file).isExecutable());
    }

    // F1 of every window opens the page of its help context.
    void everyWindowHasItsHelpPage()
    {
        // The contexts are gathered from the definitions that the windows and menus themselves
        // use, so a new table or menu without its page in data/help makes the test fail. A context
        // that occurs twice is merely checked twice.
        QList<int> contexts{ProductProjectLogic::HelpContext, ProductivityRowsLogic::HelpContext};
        for (const MeasurementTableDef &def : measurementTables())
            contexts << def.helpContext;
        for (const FactorTableDef &def : factorTables())
            contexts << def.helpContext;
        for (const MenuDef &menu : ActionCatalog::instance().mainMenus())
            contexts << menu.helpContext;
        for (int context : contexts) {
            if (context == 0)
                continue; // the enclosing window's page
            const QString page = QStringLiteral(QUORIMET_SOURCE_DIR "/data/help/%1.html").arg(context);
            QVERIFY2(QFile::exists(page), qPrintable(page));
        }
    }

    void fileTypeRegistration()
    {
        QTemporaryDir home;
        // The temporary folder takes the place of the user's data folder, so the test does not
        // register anything for the account it runs under.
        QVERIFY(DesktopIntegration::RegisterJobFileType(home.path(), QStringLiteral("/usr/bin/quorimet")));
        QFile mime(home.filePath(QStringLiteral("mime/packages/quorimet-job.xml")));
        QVERIFY(mime.open(QIODevice::ReadOnly));
        const QString mimeText = QString::fromUtf8(mime.readAll());
        QVERIFY(mimeText.contains(QLatin1String("application/x-quorimet-job")));
        // The pattern has a capital letter and is marked as case-sensitive, so only names ending
        // in exactly .Quorimet are matched. jobRoundTrip() uses the same ending.
        QVERIFY(mimeText.contains(QLatin1String("pattern=\"*.Quorimet\" case-sensitive=\"true\"")));
        QFile launcher(home.filePath(QStringLiteral("applications/quorimet.desktop")));
        QVERIFY(launcher.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(launcher.readAll()).split(u'\n');
        QVERIFY(lines.contains(QLatin1String("MimeType=application/x-quorimet-job;")));
        // value(0) gives an empty text if there is no Exec line, so the comparison fails instead
        // of reading past the end of the list. The field code %f must stand unescaped, because the
        // desktop puts the path of the opened job file in its place.
        QCOMPARE(execArguments(lines.filter(QRegularExpression(QStringLiteral("^Exec="))).value(0).mid(5)),
                 (QStringList{u"/usr/bin/quorimet"_s, u"-PrJob"_s, u"%f"_s}));
    }
};

// Makes a main() with a QCoreApplication, so the tests run without a display; a test that needs
// widgets cannot be added here. The .moc file is included below because the class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestOutput)
#include "tst_output.moc"
