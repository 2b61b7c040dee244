// The productivity CSV import on a real database: the header check, the codes
// that stand for long names, the values carried from line to line, the lines
// that are skipped, the refused rows with their message box, the values that
// cannot be converted, and files in other encodings.

#include "table_fixture.h"

#include "database/db_error.h"
#include "base/abort.h"
#include "base/errors.h"
#include "tables/dataset.h"
#include "tables/productivity_csv.h"
#include "tables/productivity_rows.h"

#include <QFile>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

const QByteArray Header = "SizeUnit;ProjectType;Technology;Name;Units;PM\r\n";

// How an import ended.
struct Outcome
{
    // Stays false when the import throws, because the assignment from its return value is then not
    // reached.
    bool ok = false;
    QString failure; // the failure's text; empty when it succeeded
};

} // namespace

// Each test writes a small CSV file, imports it through ProductivityRowsLogic and compares three
// things: the failure text, the message boxes the scripted prompter recorded, and the rows read
// back from the database. Two entry points are covered: ImportProductivityCsv, which throws and
// leaves the failing record in insert, and importProductivityCsvFile, which returns a Result and
// cancels that record.
class TestProductivityCsv : public QObject
{
    Q_OBJECT

    TableFixture f;
    // Replaced in init(), which removes the previous directory with its files, so no test finds a
    // CSV written by an earlier one.
    std::unique_ptr<QTemporaryDir> m_files;

    // Truncates an existing file, so a test may write the default name several times, as
    // utf16File() does, and each import sees just the latest content.
    QString writeFile(const QByteArray &content, const QString &name = QStringLiteral("data.csv"))
    {
        const QString path = m_files->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        // The bytes go out unchanged, without text mode, so line ends and encodings reach the
        // import as the test spells them. The QFile destructor flushes and closes the file before
        // the caller gets to use the path.
        file.write(content);
        return path;
    }

    // Every productivity row, by name: name|unit|type|technology|units|pm|months|costs.
    QStringList rows()
    {
        // Sorted by name, so the expected lists are in name order and not in the order of the
        // file's lines.
        const Rows r = f.db.query(QStringLiteral(
            "select Productivity_Name, Productivity_Type, Project_Type, Project_Technology, Nr_Units, Nr_Person_Months, "
            "Nr_Calender_Months, Total_Costs from Productivitys order by Productivity_Name"));
        QStringList list;
        for (const QVariantList &row : r.rows) {
            QStringList fields;
            // A null and an empty text both become an empty field here; the comparison cannot tell
            // them apart.
            for (const QVariant &v : row)
                fields << v.toString();
            list << fields.join(u'|');
        }
        return list;
    }

    // Keeps just the error boxes. The warnings about skipped lines carry another icon, so they do
    // not disturb the box comparison in import().
    QStringList messageBoxes() const
    {
        QStringList texts;
        for (const ScriptedPrompter::Message &m : f.prompter.messages())
            if (m.kind == ScriptedPrompter::Message::Kind::Inform && m.icon == Prompter::Icon::Error)
                texts << m.text;
        return texts;
    }

    // The throwing import, as the failure reaches its caller.
    Outcome runThrowing(ProductivityRowsLogic &logic, const QString &file)
    {
        // Turns the different ways of failing into one text that a data table can hold. For an
        // Abort the text is taken from the status bar, and the "<abort> " mark keeps a refused
        // post distinguishable from an Error, which brings its own message. Exceptions of other
        // types pass through to the test.
        Outcome o;
        try {
            o.ok = ImportProductivityCsv(logic, file);
        } catch (const Abort &) {
            o.failure = QStringLiteral("<abort> ") + lastStatusMessage(f.statusBar);
        } catch (const Error &e) {
            o.failure = e.message();
        }
        return o;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the number format, so that the expected texts with a decimal point do not depend
        // on the machine's regional settings.
        QLocale::setDefault(QLocale::c());
        // Has to come before the first fresh(). Qt Test runs this slot once, and init() again
        // before every test function and every data row.
        QVERIFY(f.buildTemplate());
    }

    void init()
    {
        f.fresh();
        m_files = std::make_unique<QTemporaryDir>();
        // Empties the table, so that rows() returns nothing but what the import under test has
        // posted.
        f.db.exec(QStringLiteral("delete from Productivitys"));
        f.project = f.addProject(QStringLiteral("Alpha project"));
        // MIGR and RELA differ from the DEVL and PROC of most test lines on purpose: a row that
        // wrongly took the project's codes would show up. The cost of 8 explains the expected
        // totals, the rounded person months times 8, so 35.5 gives 36 * 8 = 288.
        f.db.exec(QStringLiteral("update ProductProjects set Project_Type = 'MIGR', Project_Technology = 'RELA', "
                                 "Monthly_Personnel_Cost = 8 where Project_Index = :p"),
                  {{QStringLiteral("p"), f.project}});
    }

    void normalize_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("normalized");
        // A unit's long name is recognised by the separator behind it, while types and
        // technologies need one in front. That is why this line ends with a semicolon.
        QTest::newRow("size units") << "locs;stmts;fcpts;dapts;obpts;ucpts;testpts;errors;"
                                    << "KLOC;KDSI;FCPT;DAPT;OBPT;UCPT;TEST;ERRO;";
        QTest::newRow("letter case ignored") << "LOCS;;development;PROCEDURAL" << "KLOC;;DEVL;PROC";
        // The misspelt "Migartion" is accepted as well and gives the same code as "Migration".
        QTest::newRow("project types") << ";Prototype;Evolution;Migration;Migartion;Integration"
                                       << ";PROT;EVOL;MIGR;MIGR;INTG";
        // The longer name has to be replaced first. If "Object" went first, ";Object-oriented"
        // would end as ";OOPD-oriented".
        QTest::newRow("object-oriented before object") << "x;Object-oriented;Object" << "x;OOPD;OOPD";
        QTest::newRow("technologies") << ";Relational;Web-based;Standalone-PC;Integrated;Distributed;Internet;Embedded"
                                      << ";RELA;WEBB;PC;INTG;DIST;WEB;REAL";
        QTest::newRow("every occurrence") << "a;Development;Development" << "a;DEVL;DEVL";
        QTest::newRow("only after a separator") << "Development;Procedural" << "Development;PROC";
        // The match covers the start of a field and not the whole of it, so a product name that
        // begins with a long name is changed too.
        QTest::newRow("inside a name too") << "KLOC;DEVL;PROC;Development tools" << "KLOC;DEVL;PROC;DEVL tools";
        QTest::newRow("unit without separator stays") << "locs" << "locs";
        QTest::newRow("codes stay") << "FCPT;DEVL;PROC;Project1;100;5,5" << "FCPT;DEVL;PROC;Project1;100;5,5";
        // Both replacements need the same semicolon: "locs;" ends with it and ";Prototype" starts
        // with it. The first one must therefore put the separator back for the second to match.
        QTest::newRow("unit and type share a separator") << "locs;Prototype;x" << "KLOC;PROT;x";
        QTest::newRow("name at the end") << "KLOC;DEVL;Embedded" << "KLOC;DEVL;REAL";
        // U+017F, the long s, equals "s" when letter case is folded, so the case-insensitive match
        // finds "locs;" here.
        QTest::newRow("letter that folds to s") << u"loc\u017F;DEVL"_s << "KLOC;DEVL";
    }
    void normalize()
    {
        QFETCH(QString, line);
        QFETCH(QString, normalized);
        QCOMPARE(NormalizeProductivityCodes(line), normalized);
    }

    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("six values") << "KLOC,DEVL,PROC,Billing,120,35.5"
                                    << QStringList{u"KLOC"_s, u"DEVL"_s, u"PROC"_s, u"Billing"_s, u"120"_s, u"35.5"_s};
        // Empty values keep their places. The import depends on this to see that a type or
        // technology is missing and has to be carried from the line before.
        QTest::newRow("empty values count") << ",,,Beta,200,50" << QStringList{u""_s, u""_s, u""_s, u"Beta"_s, u"200"_s, u"50"_s};
        // A separator at the very end closes the last value and opens no new one. A record written
        // with a trailing separator thus still counts six values, like row D in "wrong field
        // counts skipped".
        QTest::newRow("trailing comma adds nothing") << "a,b," << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("trailing comma and blanks") << "a,b,  " << QStringList{u"a"_s, u"b"_s};
        // An unquoted blank ends a value just as a comma does. "Big Bang" without quotes becomes
        // two values, which raises a record's count from six to seven.
        QTest::newRow("blank separates") << "a,Big Bang,c" << QStringList{u"a"_s, u"Big"_s, u"Bang"_s, u"c"_s};
        QTest::newRow("blanks around commas") << " a , b " << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("quoted blank and comma") << "a,\"Big, Bang\",c" << QStringList{u"a"_s, u"Big, Bang"_s, u"c"_s};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x" << QStringList{u"say \"hi\""_s, u"x"_s};
        // Without a closing quote the rest of the line, commas included, belongs to one value. The
        // count then falls short and the import skips the line.
        QTest::newRow("open quote runs to the end") << "a,\"open,1,2" << QStringList{u"a"_s, u"open,1,2"_s};
        // A quote has a special meaning at the start of a value; inside one it is an ordinary
        // character.
        QTest::newRow("quote inside a value") << "a,Bi\"ll,c" << QStringList{u"a"_s, u"Bi\"ll"_s, u"c"_s};
        // The closing quote ends the value even without a separator, so the text right behind it
        // starts the next one.
        QTest::newRow("text after a closing quote") << "\"ab\"cd,e" << QStringList{u"ab"_s, u"cd"_s, u"e"_s};
        QTest::newRow("empty line") << "" << QStringList{};
        // Tab and \x01 act like blanks. The \x01 directly before the comma adds no empty value
        // between b and c.
        QTest::newRow("control characters separate") << QStringLiteral("a\tb\x01,c") << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("lone comma") << "," << QStringList{u""_s};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, values);
        QCOMPARE(splitCommaValues(line), values);
    }

    void lineText()
    {
        // The line number is padded with zeros to three digits, and each value is followed by a
        // blank, the last one included. These trailing blanks are part of the text that the
        // message box shows.
        QCOMPARE(productivityCsvLineText(7, u"KLOC"_s, u"DEVL"_s, u"PROC"_s, u"Eta"_s, u"70"_s, u"1000000"_s),
                 QStringLiteral("007 KLOC DEVL PROC Eta 70 1000000 "));
        // Numbers above 999 keep all their digits. The three empty values each still add their
        // blank, which makes four blanks between "1234" and "a".
        QCOMPARE(productivityCsvLineText(1234, u""_s, u""_s, u""_s, u"a"_s, u"1"_s, u"2"_s), QStringLiteral("1234    a 1 2 "));
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("failure"); // %FILE% stands for the file's path
        QTest::addColumn<QString>("box");     // the message box; empty: none
        QTest::addColumn<QStringList>("rows");

        // The decimal comma of 35,5 is stored as 35.5. The costs use the rounded effort: 36 * 8 =
        // 288.
        QTest::newRow("locs becomes KLOC, decimal comma")
            << Header + "locs;DEVL;PROC;Alpha;120;35,5\r\n" << true << "" << ""
            << QStringList{u"Alpha|KLOC|DEVL|PROC|120|35.5|10|288"_s};
        QTest::newRow("type and technology carried")
            << Header + "locs;DEVL;PROC;Alpha;120;35,5\r\n;;;Beta;200;50\r\n" << true << "" << ""
            << QStringList{u"Alpha|KLOC|DEVL|PROC|120|35.5|10|288"_s, u"Beta|KLOC|DEVL|PROC|200|50|11|400"_s};
        QTest::newRow("a new type, the technology carried")
            << Header + "KLOC;DEVL;PROC;A;1;1\nKLOC;MIGR;;B;2;2\n" << true << "" << ""
            << QStringList{u"A|KLOC|DEVL|PROC|1|1|2|8"_s, u"B|KLOC|MIGR|PROC|2|2|3|16"_s};
        // 2.5 person months round to the even 2, so the costs are 2 * 8 = 16 and not 24.
        QTest::newRow("long names and a decimal point")
            << Header + "fcpts;Development;Object-oriented;Gamma;10;2.5\n" << true << "" << ""
            << QStringList{u"Gamma|FCPT|DEVL|OOPD|10|2.5|4|16"_s};
        QTest::newRow("100 person-months at 8 per month")
            << Header + "KLOC;DEVL;PROC;\"Big Bang\";100;100\n" << true << "" << ""
            << QStringList{u"Big Bang|KLOC|DEVL|PROC|100|100|14|800"_s};
        QTest::newRow("unquoted name with a blank is skipped")
            << Header + "KLOC;DEVL;PROC;Big Bang;100;100\nKLOC;DEVL;PROC;Small;5;5\n" << true << "" << ""
            << QStringList{u"Small|KLOC|DEVL|PROC|5|5|5|40"_s};
        // The unit read from the first record holds for the whole file. B says stmts and is still
        // stored as KLOC.
        QTest::newRow("size unit of line 2 only")
            << Header + "KLOC;DEVL;PROC;A;1;1\nstmts;DEVL;PROC;B;2;2\n" << true << "" << ""
            << QStringList{u"A|KLOC|DEVL|PROC|1|1|2|8"_s, u"B|KLOC|DEVL|PROC|2|2|3|16"_s};
        // The empty line, B with five values and C with seven are left out. D ends with a
        // separator, which adds no value, and is imported.
        QTest::newRow("wrong field counts skipped")
            << Header + "KLOC;DEVL;PROC;A;1;1\n\nKLOC;DEVL;PROC;B;2\nKLOC;DEVL;PROC;C;3;3;3\nKLOC;DEVL;PROC;D;10;10;\n"
            << true << "" << "" << QStringList{u"A|KLOC|DEVL|PROC|1|1|2|8"_s, u"D|KLOC|DEVL|PROC|10|10|6|80"_s};
        // The open quote swallows the two numbers, leaving four values, so that line is skipped.
        // The quote inside Bi"ll is kept as part of the name.
        QTest::newRow("stray quotes")
            << Header + "KLOC;DEVL;PROC;\"Open;10;5\nKLOC;DEVL;PROC;Bi\"ll;10;5\n" << true << "" << ""
            << QStringList{u"Bi\"ll|KLOC|DEVL|PROC|10|5|5|40"_s};
        QTest::newRow("CR line ends") << QByteArray("SizeUnit;ProjectType;Technology;\rKLOC;DEVL;PROC;A;1;1\r") << true
                                      << "" << "" << QStringList{u"A|KLOC|DEVL|PROC|1|1|2|8"_s};
        QTest::newRow("header only") << QByteArray("SizeUnit;ProjectType;Technology;\n") << true << "" << ""
                                     << QStringList{};
        // A lone E9 byte followed by a semicolon is not valid UTF-8, so the name arrives right
        // only if the file is read as Latin-1.
        QTest::newRow("Latin-1 name") << Header + "KLOC;DEVL;PROC;Caf\xE9;1;1\n" << true << "" << ""
                                      << QStringList{QStringLiteral("Caf\u00E9|KLOC|DEVL|PROC|1|1|2|8")};
        // The byte order mark stands in front of "SizeUnit" and must be removed before the header
        // check, or the file would be refused.
        QTest::newRow("UTF-8 with byte order mark") << "\xEF\xBB\xBF" + Header + "KLOC;DEVL;PROC;Caf\xC3\xA9;1;1\n"
                                                    << true << "" << ""
                                                    << QStringList{QStringLiteral("Caf\u00E9|KLOC|DEVL|PROC|1|1|2|8")};

        QTest::newRow("codes in lower case") << Header + "kloc;devl;proc;A;1;1\n" << true << "" << ""
                                             << QStringList{u"A|KLOC|DEVL|PROC|1|1|2|8"_s};
        // A refused header stops the import before any record: the table stays empty and no
        // message box appears, since the failure text alone reports it.
        QTest::newRow("no header") << QByteArray("Unit;Type;Tech\nKLOC;DEVL;PROC;A;1;1\n") << false
                                   << "File is not a Quorimet productivity csv - %FILE%" << "" << QStringList{};
        QTest::newRow("header in another letter case")
            << QByteArray("sizeunit;projecttype;technology;\nKLOC;DEVL;PROC;A;1;1\n") << false
            << "File is not a Quorimet productivity csv - %FILE%" << "" << QStringList{};
        QTest::newRow("empty file") << QByteArray() << false << "File is not a Quorimet productivity csv - %FILE%" << ""
                                    << QStringList{};
        // The length is given explicitly because the data starts with a zero byte, where a
        // constructor that measures the literal would stop.
        QTest::newRow("binary file") << QByteArray("\x00\x01\x02\xFF\xFE\x00", 6) << false
                                     << "File is not a Quorimet productivity csv - %FILE%" << "" << QStringList{};

        QTest::newRow("row refused on line 7")
            << Header + "KLOC;DEVL;PROC;A;1;1\nKLOC;DEVL;PROC;B;2;2\nshort;line\nKLOC;DEVL;PROC;C;3;3\n"
                        "KLOC;DEVL;PROC;D;4;4\nKLOC;DEVL;PROC;Eta;70;1000000\nKLOC;DEVL;PROC;After;5;5\n"
            << false << "<abort> Person Months must be between 0.00 and 999999.50"
            << "Error: Person Months must be between 0.00 and 999999.50\r\n007 KLOC DEVL PROC Eta 70 1000000 "
            << QStringList{u"A|KLOC|DEVL|PROC|1|1|2|8"_s, u"B|KLOC|DEVL|PROC|2|2|3|16"_s, u"C|KLOC|DEVL|PROC|3|3|4|24"_s,
                           u"D|KLOC|DEVL|PROC|4|4|4|32"_s};
        // With no earlier line to carry from, the empty type is refused instead of being filled
        // with the project's MIGR. The box shows two blanks where the type would stand.
        QTest::newRow("empty type before the first")
            << Header + "KLOC;;PROC;First;1;1\n" << false << "<abort> Project Type must have a value"
            << "Error: Project Type must have a value\r\n002 KLOC  PROC First 1 1 " << QStringList{};
        QTest::newRow("negative person months")
            << Header + "KLOC;DEVL;PROC;Neg;1;-1\n" << false << "<abort> Person Months must be between 0.00 and 999999.50"
            << "Error: Person Months must be between 0.00 and 999999.50\r\n002 KLOC DEVL PROC Neg 1 -1 "
            << QStringList{};
        // The message quotes 12.5 although the file says 12,5, because the comma has become a
        // point before the conversion. A conversion failure names line and field in its own text
        // and opens no message box.
        QTest::newRow("units with a decimal comma")
            << Header + "KLOC;DEVL;PROC;A;1;1\nKLOC;DEVL;PROC;B;12,5;3\nKLOC;DEVL;PROC;C;3;3\n" << false
            << "'12.5' is not a valid integer value - line 3 of %FILE%, units: a whole number is expected" << ""
            << QStringList{u"A|KLOC|DEVL|PROC|1|1|2|8"_s};
        QTest::newRow("units with a decimal point")
            << Header + "KLOC;DEVL;PROC;B;12.5;3\n" << false
            << "'12.5' is not a valid integer value - line 2 of %FILE%, units: a whole number is expected" << ""
            << QStringList{};
        QTest::newRow("person months not a number")
            << Header + "KLOC;DEVL;PROC;B;12;many\n" << false
            << "'many' is not a valid floating point value - line 2 of %FILE%, person months: a number with a decimal "
               "comma or point is expected"
            << ""
            << QStringList{};
        // Every comma of the value becomes a point, so 1,000.5 turns into 1.000.5, which is no
        // number.
        QTest::newRow("thousands separator is no number")
            << Header + "KLOC;DEVL;PROC;B;12;1,000.5\n" << false
            << "'1.000.5' is not a valid floating point value - line 2 of %FILE%, person months: a number with a "
               "decimal comma or point is expected"
            << "" << QStringList{};
    }
    void import()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, ok);
        QFETCH(QString, failure);
        QFETCH(QString, box);
        QFETCH(QStringList, rows);
        const QString file = writeFile(content);
        ProductivityRowsLogic logic(f.context());
        const Outcome o = runThrowing(logic, file);
        QCOMPARE(o.ok, ok);
        // Replaces in a copy, because replace() changes the string in place and failure is still
        // needed below to tell the kinds of failure apart.
        QCOMPARE(o.failure, QString(failure).replace(QLatin1String("%FILE%"), file));
        QCOMPARE(messageBoxes(), box.isEmpty() ? QStringList{} : QStringList{box});
        // The fetched column named rows hides the method of the same name, hence the explicit
        // this.
        QCOMPARE(this->rows(), rows);
        // A failing record is left in insert for correction; a file refused
        // before its records leaves the table as it was.
        const bool rowFailed = !ok && !failure.startsWith(QLatin1String("File is not"));
        QCOMPARE(logic.dataset().state() == Dataset::State::Insert, rowFailed);
    }

    void skippedLinesAreReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("warnings"); // %FILE% stands for the file's path
        QTest::newRow("unquoted name with a blank")
            << Header + "KLOC;DEVL;PROC;Big Bang;100;100\nKLOC;DEVL;PROC;Small;5;5\n"
            << QStringList{u"Line 2 of %FILE% is skipped: it gives 7 values instead of 6"_s};
        QTest::newRow("too few and too many, an empty line is no record")
            << Header + "KLOC;DEVL;PROC;A;1;1\n\nKLOC;DEVL;PROC;B;2\nKLOC;DEVL;PROC;C;3;3;3\n"
            << QStringList{u"Line 4 of %FILE% is skipped: it gives 5 values instead of 6"_s,
                           u"Line 5 of %FILE% is skipped: it gives 7 values instead of 6"_s};
        QTest::newRow("nothing skipped") << Header + "KLOC;DEVL;PROC;A;1;1\n" << QStringList{};
    }

    // A skipped line is kept out of the table as before, but with a warning
    // that names its number and its count of values; the import succeeds.
    void skippedLinesAreReported()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, warnings);
        const QString file = writeFile(content);
        // Sends the status bar's warnings to the prompter, where the test can read them. The flag
        // is taken back at the end, as the status bar belongs to the shared fixture.
        f.statusBar.setUseMessageBox(true);
        ProductivityRowsLogic logic(f.context());
        QVERIFY(runThrowing(logic, file).ok);
        QStringList shown;
        for (const ScriptedPrompter::Message &m : f.prompter.messages())
            if (m.icon == Prompter::Icon::Warning)
                shown << m.text;
        for (QString &w : warnings)
            w.replace(QLatin1String("%FILE%"), file);
        QCOMPARE(shown, warnings);
        f.statusBar.setUseMessageBox(false);
    }

    void utf16File()
    {
        const QString text = QString::fromLatin1(Header) + QStringLiteral("KLOC;DEVL;PROC;\u00C5ngstr\u00F6m;1;1\r\n");
        // Both byte orders are written with and without a byte order mark. Without one the import
        // has nothing but the bytes themselves to recognise the encoding from.
        for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            for (const bool bom : {true, false}) {
                // All four files hold the same record, so the row of the previous round has to go
                // or the next post would collide with it.
                f.db.exec(QStringLiteral("delete from Productivitys"));
                QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
                const QString file = writeFile(encoder.encode(text));
                ProductivityRowsLogic logic(f.context());
                const Outcome o = runThrowing(logic, file);
                QVERIFY2(o.ok, qPrintable(o.failure));
                QCOMPARE(rows(), QStringList{QStringLiteral("\u00C5ngstr\u00F6m|KLOC|DEVL|PROC|1|1|2|8")});
            }
        }
    }

    void missingFile()
    {
        ProductivityRowsLogic logic(f.context());
        const QString file = m_files->filePath(QStringLiteral("gone.csv"));
        // The blank at the end is part of the message text.
        QCOMPARE(runThrowing(logic, file).failure, QStringLiteral("File \"") + file + QStringLiteral("\" doesn't exist "));
        // The path of an existing directory is treated like a missing file. This form returns the
        // failure in its Result where the other one throws.
        const Result result = importProductivityCsvFile(logic, m_files->path());
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("File \"") + m_files->path() + QStringLiteral("\" doesn't exist "));
    }

    void keyViolationIsShownWithItsLine()
    {
        const QString file = writeFile(Header + "KLOC;DEVL;PROC;Twice;1;1\nKLOC;DEVL;PROC;Twice;2;2\n");
        ProductivityRowsLogic logic(f.context());
        // The checks in the handler run just when the exception arrives; without this flag an
        // import that threw nothing would pass the test.
        bool threw = false;
        try {
            // Called directly and not through runThrowing(), because the test needs the DbError
            // itself to ask for isKeyViolation().
            ImportProductivityCsv(logic, file);
        } catch (const DbError &e) {
            threw = true;
            QVERIFY(e.isKeyViolation());
            QCOMPARE(messageBoxes().size(), 1);
            QVERIFY2(messageBoxes().first().startsWith(QStringLiteral("Error: ") + e.message() + QStringLiteral("\r\n003 ")),
                     qPrintable(messageBoxes().first()));
        }
        QVERIFY(threw);
        QCOMPARE(rows(), QStringList{u"Twice|KLOC|DEVL|PROC|1|1|2|8"_s});
    }

    // The rows follow the project that is current while they are posted.
    void costsFollowTheProject()
    {
        // Overrides the 8 set by init(): 10 person months now cost 30, while the duration of 6
        // months depends on the effort alone.
        f.db.exec(QStringLiteral("update ProductProjects set Monthly_Personnel_Cost = 3 where Project_Index = :p"),
                  {{QStringLiteral("p"), f.project}});
        const QString file = writeFile(Header + "KLOC;DEVL;PROC;A;1;10\n");
        ProductivityRowsLogic logic(f.context());
        QVERIFY(runThrowing(logic, file).ok);
        QCOMPARE(rows(), QStringList{u"A|KLOC|DEVL|PROC|1|10|6|30"_s});
    }

    // The caller that goes on after a failure: the failing row is cancelled,
    // so that the next file imports and the next refresh does not post it.
    void failureForCallersThatGoOn_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("message");
        // The two rows fail at different moments: the first when a fully filled record is posted,
        // the second while a value is being converted for the record. Both must leave the dataset
        // usable.
        QTest::newRow("refused post") << Header + "KLOC;DEVL;PROC;Bad;1;1000000\n"
                                      << "Person Months must be between 0.00 and 999999.50";
        QTest::newRow("conversion") << Header + "KLOC;DEVL;PROC;Bad;1.5;1\n"
                                    << "'1.5' is not a valid integer value - line 2 of %FILE%, units: a whole number "
                                       "is expected";
    }
    void failureForCallersThatGoOn()
    {
        QFETCH(QByteArray, bad);
        QFETCH(QString, message);
        ProductivityRowsLogic logic(f.context());
        const QString badFile = writeFile(bad, u"bad.csv"_s);
        Result result = importProductivityCsvFile(logic, badFile);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QString(message).replace(QLatin1String("%FILE%"), badFile));
        // This is the difference from ImportProductivityCsv, after which import() finds the
        // failing record still in insert.
        QVERIFY(!logic.dataset().isEditing());

        // Uses the same logic object on purpose: a record left over from the bad file would get in
        // the way of this import or of the refresh below.
        result = importProductivityCsvFile(logic, writeFile(Header + "KLOC;DEVL;PROC;Good;2;2\n", u"good.csv"_s));
        QVERIFY(result.ok);
        QVERIFY(result.message.isEmpty());
        logic.RefreshForProject();
        QCOMPARE(rows(), QStringList{u"Good|KLOC|DEVL|PROC|2|2|3|16"_s});
    }

    // A stopping error while the status bar collects errors: the failure's
    // text is the validation's, not an earlier collected message.
    void failureTextWhileCollecting()
    {
        // Puts an older message into the status bar first, so that the test notices if the result
        // returned the collected texts instead of the last one.
        f.statusBar.AddError(QStringLiteral("earlier problem"), true);
        ProductivityRowsLogic logic(f.context());
        const Result result = importProductivityCsvFile(logic, writeFile(Header + "KLOC;DEVL;PROC;Bad;1;-5\n"));
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("Person Months must be between 0.00 and 999999.50"));
        QVERIFY(messageBoxes().first().startsWith(QStringLiteral("Error: Person Months must be between")));
    }

    void lastStatusMessageOfALongText()
    {
        // 204 characters, long enough for the status bar to shorten what it displays.
        const QString longText = QString(200, u'x') + QStringLiteral(" end");
        try {
            // The Abort is swallowed because the test is about what the status bar keeps after the
            // stop. The display is cut and ends in "...", yet lastStatusMessage() must return the
            // full text, which runThrowing() relies on too.
            f.statusBar.StopWithError(longText);
        } catch (const Abort &) {
        }
        QVERIFY(f.statusBar.shownText().endsWith(QLatin1String("...")));
        QCOMPARE(lastStatusMessage(f.statusBar), longText);
    }

    void entryHeader_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("header"); // "<none>": not a productivity CSV file
        QTest::newRow("normalized unit") << Header + "locs;DEVL;PROC;A;1;1\n" << "KLOC";
        QTest::newRow("line 2 without separator") << Header + "nothing\n" << "";
        QTest::newRow("header only") << QByteArray("SizeUnit;ProjectType;Technology;") << "";
        QTest::newRow("no header") << QByteArray("KLOC;DEVL;PROC;A;1;1\n") << "<none>";
    }
    void entryHeader()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, header);
        const std::optional<QString> h = productivityCsvEntryHeader(writeFile(content));
        // value_or() gives the missing value a text of its own, so the table can tell it from an
        // empty header.
        QCOMPARE(h.value_or(QStringLiteral("<none>")), header);
        // A file that does not exist also gives no value, without an exception.
        QVERIFY(!productivityCsvEntryHeader(m_files->filePath(QStringLiteral("missing.csv"))));
    }
};

// Runs without a GUI application, which is enough because the message boxes go to the scripted
// prompter. The moc file is included below because the Q_OBJECT class is declared in this source
// file.
QTEST_GUILESS_MAIN(TestProductivityCsv)
#include "tst_productivity_csv.moc"
