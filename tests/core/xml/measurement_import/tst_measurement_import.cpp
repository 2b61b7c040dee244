/*
 * Checks the measurement import from end to end: each test feeds XML files to a real importer and
 * compares the resulting rows, project record, message, status bar and log with fixed
 * expectations. QtTest calls initTestCase() once to build the template database and init() before
 * each test function and data row, so no test sees the rows of another. Part of the tests use the
 * shipped dictionary and sample files; the others load TestDictionary, often with one piece of its
 * text replaced, to isolate a single rule. Slots ending in _data fill the table from which the
 * slot of the same name fetches its values.
 */
#include "import_fixture.h"

#include "estimation/calculation_context.h"
#include "estimation/calculation_engine.h"
#include "base/state_list.h"
#include "base/user_settings.h"
#include "tables/dataset.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Shared by the rows of filesThatCannotBeImported that fail the very first check, before root,
// header or product are looked at.
const QString DocTypeError = QStringLiteral("This file is not valid for import due to missing or invalid DOCTYPE");

// A dictionary of one kind, XENTITY, whose entries the tests below count on:
// the comments give each node's index in the structured list.
const QString TestDictionary = QStringLiteral(R"(
  <MAIN_ENTITY Name="XENTITY" Header_id="HEADER">
    <SUB_ENTITY_KEY>Name</SUB_ENTITY_KEY>
    <SUB_ENTITY_KEY EXTRA="Y">EType</SUB_ENTITY_KEY>
    <FORBIDDEN_ENTITY Name="UC" EType="BAD"/>
    <SUB_ENTITY Name="UC" Table="Use_Cases">
      <ATTRIBUTE Name="EName" DBField="Use_Case_Name"/>
      <ATTRIBUTE Name="EType" DBField="Use_Case_Type" IsKey="N"/>
      <INTFIELD Name="STEPS" DBField="Nr_Steps"/>
      <INTFIELD Name="INPUTS" DBField="Nr_Inputs" Alternate_Name="IN" Default_Value="7"/>
      <FLOATFIELD Name="CHANGE" DBField="Change_Rate" Default_Value="1" Default_For_Zero="0.25"/>
    </SUB_ENTITY>
    <SUB_ENTITY Name="TOTAL" Table="ProductProjects" Type="ADD">
      <ATTRIBUTE Name="EType" DBField="Product_Type"/>
      <ATTRIBUTE Name="EName" DBField="Project_Technology" Store="N"/>
      <INTFIELD Name="LINES" DBField="FWD_Nr_Locs" DivideBy="1000" Type="ADD"/>
      <INTFIELD Name="STMTS" DBField="FWD_Nr_Stmts" DivideBy="1000"/>
      <INTFIELD Name="ERRORS" DBField="Nr_Errors" Type="ADD" Default_Value="0"/>
    </SUB_ENTITY>
  </MAIN_ENTITY>
)");
// Node indices in TestDictionary (the root DICT is 0).
constexpr int HomeIndex = 4;       // the first entry after the keys: FORBIDDEN_ENTITY
// Elements count in document order and end tags do not: DICT is 0, MAIN_ENTITY 1, the two keys 2
// and 3, FORBIDDEN_ENTITY 4, so UC is 5, its five entries are 6 to 10 and TOTAL is 11. An element
// added to TestDictionary shifts these numbers and also the literal indices inside the expected
// messages below.
constexpr int UcDefinition = 5;
constexpr int StepsEntry = 8;
constexpr int InputsEntry = 9;
constexpr int ChangeEntry = 10;

// Builds one UC entity. The three values are substituted in a single arg() call, so a percent sign
// in one of them is not taken for a placeholder. Nothing is escaped: children is meant to be
// markup, and name and type must be valid attribute text.
QString uc(const QString &name, const QString &children, const QString &type = QStringLiteral("ONLI"))
{
    return QStringLiteral("  <UC EType=\"%1\" EName=\"%2\">%3</UC>\n").arg(type, name, children);
}

// Builds one TOTAL entity, which updates the project record instead of inserting a row. Its EName
// is fixed to OOPD, a value that the dictionary marks Store="N", so it must not turn up in
// Project_Technology.
QString total(const QString &children, const QString &type = QStringLiteral("WEB"))
{
    return QStringLiteral("  <TOTAL EType=\"%1\" EName=\"OOPD\">%2</TOTAL>\n").arg(type, children);
}

} // namespace

// All slots work on the one fixture f, which init() renews; a slot can therefore change the
// dictionary, the logging or the project without restoring it.
class TestMeasurementImport : public QObject
{
    Q_OBJECT

private:
    ImportFixture f;

    // Every call overwrites the same x.xml, so a file has to be imported before the next one is
    // built. Tests that import twice nest the call in f.import() for that reason.
    QString xfile(const QString &entities, const QString &product = QStringLiteral("TICKETS"))
    {
        return f.write(QStringLiteral("x.xml"), ImportFixture::measurement(QStringLiteral("XENTITY"), product, entities));
    }

    // A negative project stands for the fixture's current one. Tests take a null result to mean
    // that no such row exists, which is why absence is checked with isNull() and not by comparing
    // with 0.
    QVariant useCase(const QString &name, const QString &column, int project = -1)
    {
        return f.db.scalar(QStringLiteral("select %1 from Use_Cases where Project_Index = :p and Use_Case_Name = :n").arg(column),
                           {{QStringLiteral("p"), project < 0 ? f.project : project}, {QStringLiteral("n"), name}});
    }

    // Puts the five samples into one project. A failing check here leaves only this helper: QtTest
    // records the failure, but the calling test goes on with the files imported so far.
    void importAllSamples()
    {
        for (const char *name : {"tickets_requirements.xml", "tickets_design.xml", "tickets_interfaces.xml", "tickets_code.xml",
                                 "tickets_test.xml"}) {
            QVERIFY2(f.import(ImportFixture::sample(QLatin1String(name))), qPrintable(QLatin1String(name) + QStringLiteral(": ") + f.message));
            QCOMPARE(f.message, QString());
        }
    }

private Q_SLOTS:
    // The template is built once because running the whole creation script for every data row
    // would be needless work; init() merely copies its database file.
    void initTestCase() { QVERIFY(f.buildTemplate()); }
    void init() { f.fresh(); }

    // --- the shipped samples ---------------------------------------------------

    void sampleImportsIntoNewProject_data()
    {
        // A sample can fill more than one table, so tickets_requirements.xml has rows for Actors
        // and for Use_Cases. The rows column is the complete number of rows the table must hold
        // for the project afterwards, not only the probed one.
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("nameColumn");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("probe");

        // Each probe is column=value of the named row; alternates and defaults included.
        QTest::newRow("requirements: actors") << "tickets_requirements.xml" << "Actors" << 4 << "Actor_Name" << "Venue seat plans"
                                              << QStringList{u"Actor_Type=DATA"_s, u"Nr_Roles=1"_s, u"Nr_Views=2"_s, u"Change_Rate=0.5"_s};
        QTest::newRow("requirements: use cases") << "tickets_requirements.xml" << "Use_Cases" << 8 << "Use_Case_Name"
                                                 << "Release unpaid seats"
                                                 << QStringList{u"Use_Case_Type=BATC"_s, u"Nr_Paths=2"_s, u"Nr_Steps=2"_s, u"Nr_Inputs=1"_s,
                                                                u"Nr_Outputs=1"_s, u"Change_Rate=1"_s};
        QTest::newRow("requirements: default paths") << "tickets_requirements.xml" << "Use_Cases" << 8 << "Use_Case_Name"
                                                     << "Print tickets" << QStringList{u"Nr_Paths=1"_s, u"Nr_Steps=3"_s};
        QTest::newRow("design") << "tickets_design.xml" << "Objects" << 11 << "Object_Name" << "Reservation form"
                                << QStringList{u"Object_Type=FORM"_s, u"Nr_Relations=2"_s, u"Nr_Methods=6"_s, u"Nr_Keys=0"_s,
                                               u"Nr_Attributes=12"_s, u"Change_Rate=1"_s};
        QTest::newRow("interfaces") << "tickets_interfaces.xml" << "Interfaces" << 6 << "Interface_Name" << "Booking API"
                                    << QStringList{u"Interface_Type=SERV"_s, u"Nr_Sources=3"_s, u"Nr_Operations=18"_s, u"Nr_Arguments=40"_s,
                                                   u"Nr_Results=25"_s};
        QTest::newRow("code") << "tickets_code.xml" << "Components" << 7 << "Component_Name" << "seat-map"
                              << QStringList{u"Component_Type=CLAS"_s, u"Nr_Locs=2100"_s, u"Nr_Stmts=1400"_s, u"Nr_Functs=48"_s,
                                             u"Nr_Branches=130"_s, u"Change_Rate=1"_s};
        QTest::newRow("test") << "tickets_test.xml" << "TestCases" << 9 << "TestCase_Name" << "Price calculation"
                              << QStringList{u"TestCase_Type=UNIT"_s, u"Nr_Arguments=3"_s, u"Nr_Results=1"_s, u"Nr_Objects=1"_s, u"Nr_Steps=2"_s,
                                             u"Change_Rate=1"_s};
    }

    void sampleImportsIntoNewProject()
    {
        QFETCH(QString, sample);
        QFETCH(QString, table);
        QFETCH(int, rows);
        QFETCH(QString, nameColumn);
        QFETCH(QString, name);
        QFETCH(QStringList, probe);

        QVERIFY2(f.import(ImportFixture::sample(sample)), qPrintable(f.message));
        QCOMPARE(f.message, QString());
        QCOMPARE(f.rows(table), rows);
        for (const QString &p : probe) {
            // The text before the first equals sign is the column and everything after it the
            // value, so Change_Rate=0.5 gives Change_Rate and 0.5. The comparison is made on text,
            // where a stored rate of 1.0 reads as 1.
            const QString column = p.section(u'=', 0, 0);
            const QString expected = p.section(u'=', 1);
            const QVariant actual =
                f.db.scalar(QStringLiteral("select %1 from %2 where Project_Index = :p and %3 = :n").arg(column, table, nameColumn),
                            {{QStringLiteral("p"), f.project}, {QStringLiteral("n"), name}});
            QCOMPARE(actual.toString(), expected);
        }
        // A new project takes the product of its first file.
        QCOMPARE(f.field(QStringLiteral("Product_Name_Short")).toString(), QStringLiteral("TICKETS"));
        // Both names are derived from the short one: TICKETS becomes Tickets, followed by the word
        // product or project. The placeholder name New project that fresh() gave the record is
        // replaced as well.
        QCOMPARE(f.field(QStringLiteral("Product_Name_Long")).toString(), QStringLiteral("Tickets product"));
        QCOMPARE(f.field(QStringLiteral("Project_Name")).toString(), QStringLiteral("Tickets project"));
        QCOMPARE(f.statusBar.level(), 0);
        // One progress step per entity, and the window hidden at the end.
        QCOMPARE(f.progress.starts, 1);
        // The total announced at the start must equal the steps made, otherwise the progress would
        // stop short of its end or run past it.
        QCOMPARE(f.progress.steps, f.progress.maximum);
        QCOMPARE(f.progress.finishes, 1);
        QCOMPARE(f.progress.caption, QStringLiteral("Importing ") + ImportFixture::sample(sample));
    }

    void samplesFillTheProjectRecord()
    {
        importAllSamples();
        // Code totals: thousands, rounded; test totals replace the test metrics.
        const QList<std::pair<const char *, QVariant>> expected{
            {"FWD_Nr_Locs", 38},       {"FWD_Nr_Stmts", 25},     {"Nr_Components", 7},     {"Complexity_Rate", 0.6},
            {"Nr_Errors", 46},         {"Coverage_Rate", 0.72},  {"Quality_Rate", 0.8},    {"Nr_Procedures", 983},
            {"Nr_Procs_Tested", 712},  {"Nr_Stmts_Tested", 17400}, {"Nr_Files", 11},       {"Nr_Records", 640},
            {"Nr_Data", 125},          {"Nr_Data_tested", 98}};
        // Comparing as double lets whole-number and floating-point columns share one table;
        // QCOMPARE allows for the tiny rounding differences of rates such as 0.6.
        for (const auto &[column, value] : expected)
            QCOMPARE(f.field(QLatin1String(column)).toDouble(), value.toDouble());
    }

    // Joins import and estimation: after the five samples each listed method must find enough
    // input to arrive at a size above 0. A dictionary change that stops filling a column needed by
    // a method shows up here, even if the row counts still agree.
    void samplesGiveEveryMethodASize()
    {
        importAllSamples();
        UserSettings settings(f.path(QStringLiteral("user.ini")));
        StateList stateList;
        CalculationEngine engine;
        CalculationContext context{f.db, f.statusBar, f.prompter, stateList, settings, {}, {}, {}, {}, {}, {}};
        for (const char *method : {"COMO", "COM2", "FCPT", "DAPT", "OBPT", "UCPT", "TEST", "ERRO"}) {
            // The engine is reused for all methods, so the size is cleared first; otherwise a
            // method that computes nothing would pass with the size left by the one before it.
            engine.state().setUnadjustedSize(0);
            engine.MeasureSize(context, f.project, QLatin1String(method));
            QVERIFY2(engine.state().value(CalculationState::Value::UnadjustedSize) > 0, method);
        }
    }

    // Importing the same file again must replace rows, not add to them. Setting Nr_Steps to 99
    // between the two runs proves that the second run really rewrites: the count of 8 alone would
    // also hold if existing rows were simply left as they are.
    void reimportingInsertModeLeavesTheSameRows()
    {
        const QString file = ImportFixture::sample(QStringLiteral("tickets_requirements.xml"));
        QVERIFY(f.import(file));
        f.db.exec(QStringLiteral("update Use_Cases set Nr_Steps = 99 where Project_Index = :p"), {{QStringLiteral("p"), f.project}});
        QVERIFY(f.import(file));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 8);
        QCOMPARE(f.rows(QStringLiteral("Actors")), 4);
        QCOMPARE(useCase(QStringLiteral("Manage events"), QStringLiteral("Nr_Steps")).toInt(), 9);
    }

    // Totals of Type="ADD" accumulate, so reading one file twice doubles them: 38 + 38 = 76, 25 +
    // 25 = 50 and 7 + 7 = 14. The component rows, in contrast, are replaced by key and stay at 7.
    // The initial null check shows that the first addition starts from an empty field.
    void updateModeAddsUpOverFiles()
    {
        const QString file = ImportFixture::sample(QStringLiteral("tickets_code.xml"));
        QVERIFY(f.field(QStringLiteral("FWD_Nr_Locs")).isNull());
        QVERIFY(f.import(file));
        QVERIFY(f.import(file));
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Locs")).toInt(), 76);
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Stmts")).toInt(), 50);
        QCOMPARE(f.field(QStringLiteral("Nr_Components")).toInt(), 14);
        QCOMPARE(f.rows(QStringLiteral("Components")), 7);
    }

    void otherProjectsAreNotTouched()
    {
        // The second project is made as similar as possible: the same product name and a use case
        // that also occurs in the sample. A delete or update that forgot to restrict itself to the
        // project would change its 1 step or its 5 thousand lines.
        const int other = f.addProject(QStringLiteral("Other"), {{u"Product_Name_Short"_s, u"TICKETS"_s}, {u"FWD_Nr_Locs"_s, 5}});
        f.db.exec(QStringLiteral("insert into Use_Cases (Project_Index, Use_Case_Name, Nr_Steps) values (:p, 'Search events', 1)"),
                  {{QStringLiteral("p"), other}});
        QVERIFY(f.import(ImportFixture::sample(QStringLiteral("tickets_requirements.xml"))));
        QVERIFY(f.import(ImportFixture::sample(QStringLiteral("tickets_code.xml"))));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases"), other), 1);
        QCOMPARE(useCase(QStringLiteral("Search events"), QStringLiteral("Nr_Steps"), other).toInt(), 1);
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Locs"), other).toInt(), 5);
        QCOMPARE(f.field(QStringLiteral("Project_Name"), other).toString(), QStringLiteral("Other"));
    }

    // --- the dictionary's entries --------------------------------------------------

    void keysReplaceOnlyRowsWithTheSameKeyValues()
    {
        // An ATTRIBUTE takes part in the key unless it says IsKey="N", so in TestDictionary the
        // name alone decides which row is replaced. The second file names just a, which goes from
        // 1 to 5, while b keeps its 2.
        QVERIFY(f.useDictionary(TestDictionary));
        QVERIFY(f.import(xfile(uc(u"a"_s, u"<STEPS>1</STEPS>"_s) + uc(u"b"_s, u"<STEPS>2</STEPS>"_s))));
        QVERIFY(f.import(xfile(uc(u"a"_s, u"<STEPS>5</STEPS>"_s))));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 2);
        QCOMPARE(useCase(QStringLiteral("a"), QStringLiteral("Nr_Steps")).toInt(), 5);
        QCOMPARE(useCase(QStringLiteral("b"), QStringLiteral("Nr_Steps")).toInt(), 2);
    }

    // With IsKey="N" on both attributes nothing is left to tell one row of the project from
    // another. Each entity then replaces what the one before it wrote: a is written, b takes its
    // place, and c is what remains.
    void withoutKeyColumnsOnlyTheLastEntityRemains()
    {
        QString dictionary = TestDictionary;
        dictionary.replace(QStringLiteral("DBField=\"Use_Case_Name\"/>"), QStringLiteral("DBField=\"Use_Case_Name\" IsKey=\"N\"/>"));
        QVERIFY(f.useDictionary(dictionary));
        QVERIFY(f.import(xfile(uc(u"a"_s, u"<STEPS>1</STEPS>"_s) + uc(u"b"_s, u"<STEPS>2</STEPS>"_s) + uc(u"c"_s, u"<STEPS>3</STEPS>"_s))));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 1);
        QCOMPARE(useCase(QStringLiteral("c"), QStringLiteral("Nr_Steps")).toInt(), 3);
    }

    void keyViolationIsLoggedAndReportedOnce()
    {
        // The replace key is the type; the table's primary key is the name.
        QString dictionary = TestDictionary;
        // The two replacements swap the roles of the attributes. Entity a/ONLI is inserted with 1
        // step; a/WEB finds no row of type WEB to replace, so its insert meets the existing name a
        // and is rejected by the primary key; a/BATC fails in the same way. The first row
        // therefore survives with 1 step.
        dictionary.replace(QStringLiteral("DBField=\"Use_Case_Name\"/>"), QStringLiteral("DBField=\"Use_Case_Name\" IsKey=\"N\"/>"));
        dictionary.replace(QStringLiteral("DBField=\"Use_Case_Type\" IsKey=\"N\"/>"), QStringLiteral("DBField=\"Use_Case_Type\"/>"));
        QVERIFY(f.useDictionary(dictionary));
        const QString file = xfile(uc(u"a"_s, u"<STEPS>1</STEPS>"_s, u"ONLI"_s) + uc(u"a"_s, u"<STEPS>2</STEPS><CHANGE>0.5</CHANGE>"_s, u"WEB"_s)
                                   + uc(u"a"_s, u"<STEPS>3</STEPS>"_s, u"BATC"_s));
        QVERIFY2(f.import(file), qPrintable(f.message)); // a key violation is no failure
        QCOMPARE(f.message, QString());
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 1);
        QCOMPARE(useCase(QStringLiteral("a"), QStringLiteral("Nr_Steps")).toInt(), 1);

        const QStringList lines = f.importer->logLines();
        const int block = lines.indexOf(QStringLiteral("<-------------- Insert error --------------"));
        QVERIFY(block > 0);
        // The logged block shows the statement with its values filled in: 2 steps and 0.5 come
        // from the file, while 7 is the Default_Value of INPUTS, because the entity has no such
        // element.
        QCOMPARE(lines.mid(block, 6),
                 (QStringList{QStringLiteral("<-------------- Insert error --------------"), QStringLiteral("insert into Use_Cases"),
                              QStringLiteral("\t\t(project_index, Use_Case_Name, Use_Case_Type, Nr_Steps, Nr_Inputs, Change_Rate)"),
                              QStringLiteral("\t\tvalues"), QStringLiteral("\t\t(%1, 'a', 'WEB', 2, 7, 0.5)").arg(f.project),
                              QStringLiteral("------------------------------------------>")}));
        // Both rejected entities have their own block in the log, while the status bar gets a
        // single message for the import.
        QCOMPARE(lines.count(QStringLiteral("<-------------- Insert error --------------")), 2);
        // Once per import, as a collected error naming the log.
        QCOMPARE(f.statusBar.level(), 2);
        QCOMPARE(f.statusBar.collectedList().count(QStringLiteral("- ")), 1);
        QVERIFY(f.statusBar.collectedList().startsWith(QStringLiteral("- Insert error see: ") + f.importer->logFileName()
                                                       + QStringLiteral(" Key violation")));
        QVERIFY(QFileInfo::exists(f.importer->logFileName()));
    }

    // A skipped entity makes the import return false, but what stands around it is still written:
    // a and c are stored, b is not. It also counts as a progress step, giving 3 steps for 3
    // entities, and it leaves the status bar alone. Callers must not read false as nothing
    // imported.
    void forbiddenEntityIsSkippedAndTheRestImported()
    {
        QVERIFY(f.useDictionary(TestDictionary));
        const QString file = xfile(uc(u"a"_s, u"<STEPS>1</STEPS>"_s) + uc(u"b"_s, u"<STEPS>2</STEPS>"_s, u"BAD"_s) + uc(u"c"_s, u"<STEPS>3</STEPS>"_s));
        QVERIFY(!f.import(file));
        QCOMPARE(f.message, QStringLiteral("SUB_ENTITY Name=\"UC\" Entity=\"\" EType=\"BAD\" is skipped!"));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 2);
        QVERIFY(useCase(QStringLiteral("b"), QStringLiteral("Nr_Steps")).isNull());
        QCOMPARE(f.statusBar.level(), 0);
        QCOMPARE(f.progress.steps, 3);
    }

    // The same rule with the shipped dictionary: ABST is refused for a USECASE and ONLI is
    // accepted, so one of the two rows arrives. The message also shows the Entity attribute, which
    // is empty for the entities of TestDictionary.
    void shippedDictionaryRefusesItsForbiddenTypes()
    {
        const QString entities = QStringLiteral(
            "  <USECASE Entity=\"Item\" EType=\"ONLI\" EName=\"Login\"><STEPS>3</STEPS><INPUTS>2</INPUTS><OUTPUTS>1</OUTPUTS></USECASE>\n"
            "  <USECASE Entity=\"Item\" EType=\"ABST\" EName=\"Check rights\"><STEPS>3</STEPS><INPUTS>2</INPUTS><OUTPUTS>1</OUTPUTS></USECASE>\n");
        QVERIFY(!f.import(f.write(QStringLiteral("r.xml"), ImportFixture::measurement(QStringLiteral("RENTITY"), QStringLiteral("TICKETS"), entities))));
        QCOMPARE(f.message, QStringLiteral("SUB_ENTITY Name=\"USECASE\" Entity=\"Item\" EType=\"ABST\" is skipped!"));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 1);
    }

    // Two entities without a definition stand between two good ones. The result's message belongs
    // to the first failure, WIDGET; the second, GADGET, can be found in the log alone. The
    // position reported is HomeIndex, the place of the first entry after the keys.
    void missingDefinitionFailsOnlyItsEntity()
    {
        QVERIFY(f.useDictionary(TestDictionary));
        const QString file = xfile(uc(u"a"_s, u"<STEPS>1</STEPS>"_s) + QStringLiteral("  <WIDGET EType=\"X\" Entity=\"Item\"/>\n")
                                   + QStringLiteral("  <GADGET EType=\"Y\"/>\n") + uc(u"c"_s, u"<STEPS>3</STEPS>"_s));
        QVERIFY(!f.import(file));
        QCOMPARE(f.message, QStringLiteral("Definition for SUB_ENTITY Name=\"WIDGET\" Entity=\"Item\" EType=\"X\" is missing from "
                                           "dicionary (Last dict position:%1)!")
                                .arg(HomeIndex));
        QVERIFY(f.log().contains(QStringLiteral("Definition for SUB_ENTITY Name=\"GADGET\"")));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 2);
    }

    // Each row gives the child elements of one UC entity, the column to read back and its stored
    // text. STEPS is in every row because it has neither a default nor an alternate name, so
    // leaving it out would fail the entity before the value under test mattered.
    void fieldValues_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("logLine"); // a line the log must hold; %1 is the file

        // File indices in the log lines count elements like the dictionary's: XENTITY 0, HEADER 1,
        // UC 2, STEPS 3 and the next child 4. A value found under its alternate name or replaced
        // for being zero reports 4, its own element; a default reports 3, since STEPS was the last
        // element found. An empty log line means that the log is not checked.
        QTest::newRow("element") << "<STEPS>4</STEPS><INPUTS>3</INPUTS>" << "Nr_Inputs" << "3" << "";
        // Blanks are dropped even between digits, so the text is read as twelve and not refused as
        // two numbers.
        QTest::newRow("blanks inside a number") << "<STEPS> 1 2 </STEPS>" << "Nr_Steps" << "12" << "";
        // The search for a field goes below the direct children, so INPUTS is found inside MORE
        // although the dictionary does not mention that element.
        QTest::newRow("grandchild") << "<STEPS>4</STEPS><MORE><INPUTS>6</INPUTS></MORE>" << "Nr_Inputs" << "6" << "";
        QTest::newRow("alternate") << "<STEPS>4</STEPS><IN>5</IN>" << "Nr_Inputs" << "5"
                                   << "Dictionary field \"INPUTS\" is missing from import file %1, alternate name IN is used "
                                      "instead (Fileindex:4,Dictionay index:9)!";
        QTest::newRow("default") << "<STEPS>4</STEPS>" << "Nr_Inputs" << "7"
                                 << "Dictionary field \"INPUTS\" is missing from import file %1, Default_Value=\"7\" is used "
                                    "instead (Fileindex:3,Dictionay index:9)!";
        QTest::newRow("zero replaced") << "<STEPS>4</STEPS><CHANGE>0</CHANGE>" << "Change_Rate" << "0.25"
                                       << "Dictionary field \"CHANGE\" has zero value in import file %1, replaced by "
                                          "<<Default_For_Zero>> field (Fileindex:4,Dictionay index:10)!";
        // Zero is judged by value, not by spelling: 0.0 is replaced just like 0. The last row
        // shows the other side, a field without Default_For_Zero that keeps its 0.
        QTest::newRow("zero written 0.0") << "<STEPS>4</STEPS><CHANGE>0.0</CHANGE>" << "Change_Rate" << "0.25" << "";
        QTest::newRow("not zero kept") << "<STEPS>4</STEPS><CHANGE>0.5</CHANGE>" << "Change_Rate" << "0.5" << "";
        QTest::newRow("no Default_For_Zero keeps 0") << "<STEPS>0</STEPS>" << "Nr_Steps" << "0" << "";
    }

    void fieldValues()
    {
        QFETCH(QString, children);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, logLine);
        QVERIFY(f.useDictionary(TestDictionary));
        const QString file = xfile(uc(u"a"_s, children));
        QVERIFY2(f.import(file), qPrintable(f.message));
        QCOMPARE(useCase(QStringLiteral("a"), column).toString(), stored);
        if (!logLine.isEmpty())
            QVERIFY2(f.importer->logLines().contains(logLine.arg(file)), qPrintable(f.log()));
    }

    // STEPS can be neither defaulted nor found under another name, so entity b fails as a whole.
    // The entities before and after it are stored, which leaves 2 rows.
    void missingFieldFailsItsEntity()
    {
        QVERIFY(f.useDictionary(TestDictionary));
        const QString file = xfile(uc(u"a"_s, u"<STEPS>1</STEPS>"_s) + uc(u"b"_s, u"<IN>2</IN>"_s) + uc(u"c"_s, u"<STEPS>3</STEPS>"_s));
        QVERIFY(!f.import(file));
        // The cursor stands on the element found last: IN (index 5) was not
        // looked for yet, so it is the entity b itself (index 4).
        QCOMPARE(f.message, QStringLiteral("Dictionary field \"STEPS\" is missing from import file %1 (Fileindex:4,Dictionay index:%2)!")
                                .arg(file)
                                .arg(StepsEntry));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 2);
    }

    void requirementChangeRateStandsInForZero_data()
    {
        // The rate is a QVariant so that the third row can carry a null: a project without a rate
        // must behave differently from one whose rate is 0.
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<bool>("ok");
        QTest::newRow("rate 0.3") << QVariant(0.3) << true;
        QTest::newRow("rate 0") << QVariant(0.0) << true;
        QTest::newRow("no rate") << QVariant() << false;
    }

    // In the shipped dictionary a CHANGE of 0 is replaced by the project's
    // Requirement_Change_Rate. With 0.3 Login stores 0.3, with 0 it stores 0, and with no rate its
    // entity fails with a message. Logout brings its own 0.5 and must be stored unchanged in all
    // three cases.
    void requirementChangeRateStandsInForZero()
    {
        QFETCH(QVariant, rate);
        QFETCH(bool, ok);
        f.db.exec(QStringLiteral("update ProductProjects set Requirement_Change_Rate = :r where Project_Index = :p"),
                  {{QStringLiteral("r"), rate}, {QStringLiteral("p"), f.project}});
        const QString entities = QStringLiteral(
            "  <USECASE Entity=\"Item\" EType=\"ONLI\" EName=\"Login\"><STEPS>3</STEPS><INPUTS>2</INPUTS><OUTPUTS>1</OUTPUTS>"
            "<CHANGE>0</CHANGE></USECASE>\n"
            "  <USECASE Entity=\"Item\" EType=\"ONLI\" EName=\"Logout\"><STEPS>1</STEPS><INPUTS>1</INPUTS><OUTPUTS>1</OUTPUTS>"
            "<CHANGE>0.5</CHANGE></USECASE>\n");
        const QString file = f.write(QStringLiteral("r.xml"), ImportFixture::measurement(QStringLiteral("RENTITY"), QStringLiteral("TICKETS"), entities));
        QCOMPARE(f.import(file), ok);
        QCOMPARE(useCase(QStringLiteral("Logout"), QStringLiteral("Change_Rate")).toDouble(), 0.5);
        if (ok) {
            QCOMPARE(useCase(QStringLiteral("Login"), QStringLiteral("Change_Rate")).toDouble(), rate.toDouble());
        } else {
            QCOMPARE(f.message, QStringLiteral("Requirement_Change_Rate filed has no value, add something and repeat the import"));
            QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 1);
        }
    }

    // Texts that a lenient parser might let through: inf, nan and 0x10 are accepted by some
    // conversions, and 1,5 by some locales. An empty element counts as present with a bad value,
    // not as a missing field, so it gets the same message.
    void valuesThatAreNoNumbers_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("word") << "many";
        QTest::newRow("decimal comma") << "1,5";
        QTest::newRow("infinity") << "inf";
        QTest::newRow("not a number") << "nan";
        QTest::newRow("hexadecimal") << "0x10";
        QTest::newRow("empty element") << "";
        QTest::newRow("two numbers") << "1.2.3";
    }

    void valuesThatAreNoNumbers()
    {
        QFETCH(QString, steps);
        QVERIFY(f.useDictionary(TestDictionary));
        // The first import stores a with 1 step, so that the refused second version has a row it
        // could destroy. Refusing a value must not cost the data already there, which a delete
        // made before the check would do.
        QVERIFY(f.import(xfile(uc(u"a"_s, u"<STEPS>1</STEPS>"_s))));
        const QString file = xfile(uc(u"a"_s, QStringLiteral("<STEPS>%1</STEPS>").arg(steps)) + uc(u"b"_s, u"<STEPS>2</STEPS>"_s));
        QVERIFY(!f.import(file));
        QVERIFY2(f.message.contains(QStringLiteral("is not a valid floating point value,tag:<STEPS>")), qPrintable(f.message));
        QVERIFY(f.message.startsWith(QStringLiteral("insert into \"Use_Cases\"\r\n")));
        // The row the entity would have replaced stays; the next entity is imported.
        QCOMPARE(useCase(QStringLiteral("a"), QStringLiteral("Nr_Steps")).toInt(), 1);
        QCOMPARE(useCase(QStringLiteral("b"), QStringLiteral("Nr_Steps")).toInt(), 2);
    }

    // Exact halves go to the even neighbour: 2500 / 1000 = 2.5 becomes 2, 3.5 becomes 4 and -2.5
    // becomes -2. Ordinary rounding away from zero would give 3, 4 and -3, so the first and fifth
    // rows tell the two apart. 1499 and 1501 lie on either side of a half and round to the
    // nearest.
    void divideByRoundsHalvesToEven_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("kloc");
        QTest::newRow("2500") << "2500" << 2;
        QTest::newRow("3500") << "3500" << 4;
        QTest::newRow("1499") << "1499" << 1;
        QTest::newRow("1501") << "1501" << 2;
        QTest::newRow("-2500") << "-2500" << -2;
        QTest::newRow("0") << "0" << 0;
    }

    // The same number goes through LINES, which adds, and STMTS, which sets. FWD_Nr_Locs is still
    // null in the new project and counts as 0, so both columns must end up equal. ERRORS is absent
    // and takes its default of 0.
    void divideByRoundsHalvesToEven()
    {
        QFETCH(QString, lines);
        QFETCH(int, kloc);
        QVERIFY(f.useDictionary(TestDictionary));
        QVERIFY2(f.import(xfile(total(QStringLiteral("<LINES>%1</LINES><STMTS>%1</STMTS>").arg(lines)))), qPrintable(f.message));
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Locs")).toInt(), kloc);
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Stmts")).toInt(), kloc);
    }

    // Traces the two ways of updating over two files. FWD_Nr_Locs adds up: 0 + 2 = 2, then 2 + 3 =
    // 5. FWD_Nr_Stmts is set: 9 becomes 1, then 4. Nr_Errors reaches 3 + 4 = 7, and the type of
    // the second file, DIST, replaces WEB.
    void updateModeSetsAddsAndSkipsUnstoredAttributes()
    {
        QVERIFY(f.useDictionary(TestDictionary));
        f.db.exec(QStringLiteral("update ProductProjects set FWD_Nr_Stmts = 9, Project_Technology = 'PROC' where Project_Index = :p"),
                  {{QStringLiteral("p"), f.project}});
        QVERIFY(f.import(xfile(total(u"<LINES>2000</LINES><STMTS>1000</STMTS><ERRORS>3</ERRORS>"_s))));
        QVERIFY(f.import(xfile(total(u"<LINES>3000</LINES><STMTS>4000</STMTS><ERRORS>4</ERRORS>"_s, u"DIST"_s))));
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Locs")).toInt(), 5); // added, null counted as 0
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Stmts")).toInt(), 4); // set
        QCOMPARE(f.field(QStringLiteral("Nr_Errors")).toInt(), 7);
        QCOMPARE(f.field(QStringLiteral("Product_Type")).toString(), QStringLiteral("DIST"));
        QCOMPARE(f.field(QStringLiteral("Project_Technology")).toString(), QStringLiteral("PROC")); // Store="N"
    }

    void divideByRefusesWhatIsNoWholeNumber_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("divideBy");
        QTest::addColumn<QString>("error");
        // The divisor is sound here and the fault lies in the file: a field with DivideBy takes
        // whole numbers, so 2500.5 is refused and not rounded first.
        QTest::newRow("fraction") << "2500.5" << "1000" << "\"2500.5\" is not a valid integer value";
        // The dictionary's divisor must be a positive whole number.
        const QString refused = QStringLiteral("Dictionary field \"LINES\" has DivideBy=\"%1\": it must be a positive whole number");
        QTest::newRow("divisor fraction") << "2500" << "0.5" << refused.arg(u"0.5"_s);
        QTest::newRow("divisor word") << "2500" << "K" << refused.arg(u"K"_s);
        QTest::newRow("divisor zero") << "2500" << "0" << refused.arg(u"0"_s);
        QTest::newRow("divisor negative") << "2500" << "-1" << refused.arg(u"-1"_s);
    }

    void divideByRefusesWhatIsNoWholeNumber()
    {
        QFETCH(QString, lines);
        QFETCH(QString, divideBy);
        QFETCH(QString, error);
        QString dictionary = TestDictionary;
        // The search text includes Type="ADD", which follows DivideBy in the LINES entry but not
        // in STMTS, so just one divisor is changed.
        dictionary.replace(QStringLiteral("DivideBy=\"1000\" Type=\"ADD\""), QStringLiteral("DivideBy=\"%1\" Type=\"ADD\"").arg(divideBy));
        QVERIFY(f.useDictionary(dictionary));
        f.db.exec(QStringLiteral("update ProductProjects set Nr_Errors = 1, FWD_Nr_Locs = 8 where Project_Index = :p"),
                  {{QStringLiteral("p"), f.project}});
        // The type comes before LINES in the dictionary and the statements and errors after it.
        // All of them are good values, so any of them appearing in the record would mean that the
        // entity was written piece by piece; the 8 and the 1 set above have to survive.
        QVERIFY(!f.import(xfile(total(QStringLiteral("<LINES>%1</LINES><STMTS>5000</STMTS><ERRORS>3</ERRORS>").arg(lines)))));
        QVERIFY2(f.message.contains(error), qPrintable(f.message));
        // Nothing of the entity is written, not even its values before the bad one.
        QCOMPARE(f.field(QStringLiteral("Product_Type")).toString(), QString());
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Locs")).toInt(), 8);
        QCOMPARE(f.field(QStringLiteral("Nr_Errors")).toInt(), 1);
    }

    // The entity has no EName at all. It is not refused: the first attribute gets a visible marker
    // text, under which the row can be found.
    void emptyFirstAttributeIsMarked()
    {
        QVERIFY(f.useDictionary(TestDictionary));
        QVERIFY(f.import(xfile(QStringLiteral("  <UC EType=\"ONLI\"><STEPS>1</STEPS></UC>\n"))));
        QCOMPARE(useCase(QStringLiteral("????? Empty"), QStringLiteral("Nr_Steps")).toInt(), 1);
    }

    void gigantic_data()
    {
        QTest::addColumn<int>("size");
        // 1 << 20 is 1,048,576 characters and 16 << 20 is 16,777,216, far beyond what the name
        // column holds.
        QTest::newRow("1 MB name") << (1 << 20);
        QTest::newRow("16 MB name") << (16 << 20);
    }

    // A huge name must neither fail the import nor disturb the entity behind it. The row is looked
    // up by 40 letters n, the shortened form of the name, and b must still be read correctly after
    // it.
    void gigantic()
    {
        QFETCH(int, size);
        QVERIFY(f.useDictionary(TestDictionary));
        const QString name(size, u'n');
        QVERIFY(f.import(xfile(uc(name, u"<STEPS>1</STEPS>"_s) + uc(u"b"_s, u"<STEPS>2</STEPS>"_s))));
        // The name column keeps its 40 characters.
        QCOMPARE(useCase(QString(40, u'n'), QStringLiteral("Nr_Steps")).toInt(), 1);
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 2);
    }

    // --- names from the dictionary -------------------------------------------------

    void unknownOrForbiddenNamesAreRefused_data()
    {
        // Each row replaces one piece of TestDictionary and gives a part of the expected message.
        // Names from the dictionary become part of SQL text, where they cannot be bound as
        // parameters, so they are checked against the tables and columns that exist. Messages show
        // the dictionary's name in capitals and mostly the index of the offending entry: 5 for UC,
        // 8 for STEPS, 11 for TOTAL.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("error");
        QTest::newRow("table") << "Table=\"Use_Cases\"" << "Table=\"No_Such_Table\""
                               << "Dictionary table \"NO_SUCH_TABLE\" does not exist in the database (Dictionary index:5)!";
        QTest::newRow("statement as table") << "Table=\"Use_Cases\"" << "Table=\"Use_Cases; drop table Objects\""
                                            << "Dictionary table \"USE_CASES; DROP TABLE OBJECTS\" does not exist";
        // The entity &quot; is needed because a bare quotation mark would end the attribute; the
        // table name then contains a quote followed by more text.
        QTest::newRow("quoted table") << "Table=\"Use_Cases\"" << "Table=\"Use_Cases&quot; x\""
                                      << "does not exist in the database";
        // Productivitys does exist, but its rows belong to no project, so an import could not
        // confine itself to the current one.
        QTest::newRow("shared table") << "Table=\"Use_Cases\"" << "Table=\"Productivitys\""
                                      << "Dictionary table \"PRODUCTIVITYS\" holds no project rows (Dictionary index:5)!";
        QTest::newRow("no table") << "Table=\"Use_Cases\"" << "" << "Dictionary table \"\" does not exist";
        QTest::newRow("column") << "DBField=\"Nr_Steps\"" << "DBField=\"Nr_Stairs\""
                                << "Dictionary field \"NR_STAIRS\" is not a column of table Use_Cases (Dictionary index:8)!";
        QTest::newRow("statement as column") << "DBField=\"Nr_Steps\"" << "DBField=\"Nr_Steps = 0; delete from Objects\""
                                             << "is not a column of table Use_Cases";
        QTest::newRow("attribute column") << "DBField=\"Use_Case_Type\"" << "DBField=\"Type)\"" << "is not a column";
        // The project index is supplied by the import itself. Written in small letters here and in
        // mixed case in the next row, it is refused both times.
        QTest::newRow("project index") << "DBField=\"Nr_Steps\"" << "DBField=\"project_index\""
                                       << "Dictionary field \"PROJECT_INDEX\" of table Use_Cases cannot be imported (Dictionary index:8)!";
        QTest::newRow("update: project index") << "DBField=\"Product_Type\"" << "DBField=\"Project_Index\"" << "cannot be imported";
        QTest::newRow("update: column") << "DBField=\"FWD_Nr_Locs\"" << "DBField=\"FWD_Nr_Lines\"" << "is not a column";
        // Without Type="ADD" the TOTAL entity would insert, which for ProductProjects would mean
        // creating another project. The final count of 1 project guards the same rule.
        QTest::newRow("insert into the project record")
            << "Table=\"ProductProjects\" Type=\"ADD\"" << "Table=\"ProductProjects\""
            << "Dictionary table \"PRODUCTPROJECTS\" holds the project records and can only be updated (Dictionary index:11)!";
    }

    // The file holds one UC and one TOTAL entity, and each row spoils the definition of one of
    // them. The import returns false, yet the entity with the intact definition is still carried
    // out, so the expected values depend on which one was spoilt.
    void unknownOrForbiddenNamesAreRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, error);
        QString dictionary = TestDictionary;
        // Without this check a row whose search text no longer occurs would make indexOf() return
        // -1, and the replacement would not test what the row says.
        QVERIFY(dictionary.contains(from));
        dictionary.replace(dictionary.indexOf(from), from.size(), to);
        QVERIFY(f.useDictionary(dictionary));
        // Known rows are laid down first. The one in Objects and the count of Productivitys reveal
        // whether a statement smuggled in as a name was executed; the use case and the project
        // values reveal a partial write.
        f.db.exec(QStringLiteral("insert into Use_Cases (Project_Index, Use_Case_Name, Nr_Steps) values (:p, 'a', 1)"),
                  {{QStringLiteral("p"), f.project}});
        f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name) values (:p, 'o')"), {{QStringLiteral("p"), f.project}});
        f.db.exec(QStringLiteral("update ProductProjects set FWD_Nr_Locs = 8, Product_Type = 'PC' where Project_Index = :p"),
                  {{QStringLiteral("p"), f.project}});
        const int productivity = f.count(QStringLiteral("select count(*) from Productivitys"));

        QVERIFY(!f.import(xfile(uc(u"a"_s, u"<STEPS>5</STEPS>"_s) + total(u"<LINES>5000</LINES><STMTS>1000</STMTS>"_s))));
        QVERIFY2(f.message.contains(error), qPrintable(f.message));
        QCOMPARE(f.rows(QStringLiteral("Objects")), 1);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Productivitys")), productivity);
        QVERIFY(f.db.tableExists(QStringLiteral("Objects")));
        // Rows are changed only by entities whose names all passed.
        const bool ucRefused = from != QLatin1String("DBField=\"Product_Type\"") && from != QLatin1String("DBField=\"FWD_Nr_Locs\"")
                               && !from.startsWith(QLatin1String("Table=\"ProductProjects\""));
        // If UC is refused, a keeps its 1 step while TOTAL adds 5000 / 1000 to 8 and gives 13 with
        // type WEB. If TOTAL is refused, a gets 5 steps while the project keeps 8 and PC.
        QCOMPARE(useCase(QStringLiteral("a"), QStringLiteral("Nr_Steps")).toInt(), ucRefused ? 1 : 5);
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Locs")).toInt(), ucRefused ? 13 : 8);
        QCOMPARE(f.field(QStringLiteral("Product_Type")).toString(), ucRefused ? QStringLiteral("WEB") : QStringLiteral("PC"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects")), 1);
    }

    // --- refusals before the entities ----------------------------------------------

    void filesThatCannotBeImported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        const QByteArray decl = "<?xml version=\"1.0\"?>\n";
        const QByteArray body = "<XENTITY><HEADER Product=\"TICKETS\"/><UC EName=\"a\"><STEPS>1</STEPS></UC></XENTITY>\n";
        // The importer expects a comment that starts with DOCTYPE as the second item, directly
        // after the XML declaration. Without it, as a real declaration, first, or third, it is not
        // accepted. The body is the same good one in these rows, so nothing else can cause the
        // refusal.
        QTest::newRow("no DOCTYPE") << (decl + body) << DocTypeError;
        QTest::newRow("real DOCTYPE declaration") << (decl + "<!DOCTYPE XENTITY SYSTEM \"XENTITY.xsd\">\n" + body) << DocTypeError;
        QTest::newRow("DOCTYPE third") << (decl + "<!-- made by a tool -->\n<!--DOCTYPE XENTITY SYSTEM \"XENTITY.xsd\"-->\n" + body)
                                       << DocTypeError;
        QTest::newRow("DOCTYPE first") << ("<!--DOCTYPE XENTITY SYSTEM \"XENTITY.xsd\"-->\n" + body) << DocTypeError;
        QTest::newRow("wrong schema") << (decl + "<!--DOCTYPE XENTITY SYSTEM \"XENTITY.dtd\"-->\n" + body) << DocTypeError;
        QTest::newRow("not XML") << QByteArray("Lines,Statements\n12,5\n") << DocTypeError;
        QTest::newRow("empty") << QByteArray() << DocTypeError;
        // The length is given because the data begins with a zero byte; without it QByteArray
        // would stop there and the row would repeat the empty one.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff<\xfe>\x00", 7) << DocTypeError;
        const QByteArray doctype = decl + "<!--DOCTYPE XENTITY SYSTEM \"XENTITY.xsd\"-->\n";
        // This row passes the DOCTYPE check, which ignores case, and fails at the next hurdle,
        // since its root element has no header. The different message is the proof.
        QTest::newRow("lower-case DOCTYPE") << (decl + "<!--doctype xentity system \"xentity.xsd\"-->\n<XENTITY></XENTITY>\n")
                                            << "This file contains invalid or no header id , valid id is - HEADER";
        QTest::newRow("no root") << doctype << "This file holds no element to import";
        QTest::newRow("unknown root") << (doctype + "<YENTITY><HEADER Product=\"TICKETS\"/></YENTITY>\n")
                                      << "YENTITY tag is not in dictionary!";
        QTest::newRow("no header") << (doctype + "<XENTITY><UC EName=\"a\"><STEPS>1</STEPS></UC></XENTITY>\n")
                                   << "This file contains invalid or no header id , valid id is - HEADER";
        QTest::newRow("header without product") << (doctype + "<XENTITY><HEADER Tool=\"x\"/><UC EName=\"a\"/></XENTITY>\n")
                                                << "This file contains invalid or no header id , valid id is - HEADER";
        QTest::newRow("unbalanced tags") << (doctype + "<XENTITY><HEADER Product=\"TICKETS\"/><UC EName=\"a\"><STEPS>1</UC></XENTITY>\n")
                                         << "No matching tag found for </UC>!";
        // The empty error text means that the wording is left open: the test then asks just for
        // some message.
        QTest::newRow("stray end tag") << (doctype + "<XENTITY><HEADER Product=\"TICKETS\"/></XENTITY></XENTITY>\n")
                                       << "";
        QTest::newRow("other product") << (doctype + "<XENTITY><HEADER Product=\"Billing\"/><UC EName=\"a\"><STEPS>1</STEPS></UC></XENTITY>\n")
                                       << "This file contains data for a different product! - Billing";
    }

    void filesThatCannotBeImported()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        // The project already has product TICKETS and a use case a with 9 steps. The file bodies
        // mostly carry an a with 1 step, so a file that slipped through would change the 9. The
        // product is set so that the last row has something to differ from.
        QVERIFY(f.useDictionary(TestDictionary));
        f.db.exec(QStringLiteral("update ProductProjects set Product_Name_Short = 'TICKETS' where Project_Index = :p"),
                  {{QStringLiteral("p"), f.project}});
        f.db.exec(QStringLiteral("insert into Use_Cases (Project_Index, Use_Case_Name, Nr_Steps) values (:p, 'a', 9)"),
                  {{QStringLiteral("p"), f.project}});
        const QString file = f.write(QStringLiteral("bad.xml"), content);
        QVERIFY(!f.import(file));
        if (!error.isEmpty())
            QCOMPARE(f.message, error);
        else
            QVERIFY(!f.message.isEmpty());
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 1);
        QCOMPARE(useCase(QStringLiteral("a"), QStringLiteral("Nr_Steps")).toInt(), 9);
        // The progress must be finished even when the import gives up before its first entity, or
        // the window would stay open.
        QCOMPARE(f.progress.finishes, 1);
        QCOMPARE(f.statusBar.level(), 0); // only key violations reach the status bar
        // The failure is the log's second line.
        QCOMPARE(f.importer->logLines().value(0), QStringLiteral("Processed file: ") + file);
        QCOMPARE(f.importer->logLines().value(1), f.message);
        QVERIFY(QFileInfo::exists(f.importer->logFileName()));
    }

    // A file that is not there is reported as missing and leaves no trace:
    // no log, no status-bar message of its own, no row.
    void missingFile()
    {
        const int rowsBefore = f.rows(QStringLiteral("Actors"));
        const QString file = f.path(QStringLiteral("nowhere.xml"));
        QVERIFY(!f.import(file));
        QCOMPARE(f.message, QStringLiteral("File \"") + file + QStringLiteral("\" doesn't exist "));
        QVERIFY(f.importer->logFileName().isEmpty());
        QVERIFY(f.importer->logLines().isEmpty());
        QVERIFY(QDir(f.logDir()).entryList(QDir::Files).isEmpty());
        QVERIFY(f.statusBar.shownText().isEmpty());
        QCOMPARE(f.rows(QStringLiteral("Actors")), rowsBefore);
        // With an empty name path() gives the work directory itself, which exists but is no file.
        // It is refused as well, and again no log appears.
        QVERIFY(!f.import(f.path(QString())));
        QVERIFY(QDir(f.logDir()).entryList(QDir::Files).isEmpty());
    }

    // A file cut anywhere before its root element's end tag is refused and
    // imports nothing: cut inside a tag, or between two elements (where
    // the reader would take it with its last elements left open).
    void truncatedFileIsRefused()
    {
        QFile sample(ImportFixture::sample(QStringLiteral("tickets_requirements.xml")));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray content = sample.readAll();
        // The offset just behind the last closing bracket, so that a final line break does not
        // count. Every cut is smaller than this, and content.left(end) at the bottom is the
        // complete document.
        const qsizetype end = content.lastIndexOf('>') + 1;
        QList<qsizetype> cuts;
        // Walks backwards from the last bracket in steps of 97 bytes, which lands at varying
        // places within tags and texts without trying every length.
        for (qsizetype cut = end - 1; cut > 0; cut -= 97)
            cuts << cut;
        // Right after each tag of the second half: between elements.
        for (qsizetype at = content.indexOf('>', content.size() / 2); at >= 0 && at + 1 < end; at = content.indexOf('>', at + 1))
            cuts << at + 1;
        for (const qsizetype cut : std::as_const(cuts)) {
            // Both tables are emptied before each cut, so rows left by one cut cannot be blamed on
            // another, and the sum of 0 speaks for the current one.
            f.db.exec(QStringLiteral("delete from Use_Cases"));
            f.db.exec(QStringLiteral("delete from Actors"));
            QVERIFY2(!f.import(f.write(QStringLiteral("cut.xml"), content.left(cut))), qPrintable(QString::number(cut)));
            QCOMPARE(f.rows(QStringLiteral("Use_Cases")) + f.rows(QStringLiteral("Actors")), 0);
        }
        // The text </USECASE> has 10 characters, so adding 10 keeps the end tag whole and leaves
        // just the root open. Adding 3 keeps </U and ends in the middle of the tag. The two cases
        // have different messages.
        f.import(f.write(QStringLiteral("cut.xml"), content.left(content.lastIndexOf("</USECASE>") + 10)));
        QCOMPARE(f.message, QStringLiteral("This file is incomplete: <RENTITY> is not closed"));
        f.import(f.write(QStringLiteral("cut.xml"), content.left(content.lastIndexOf("</USECASE>") + 3)));
        QCOMPARE(f.message, QStringLiteral("This file is incomplete: it ends inside an end tag"));
        // The whole file imports.
        QVERIFY2(f.import(f.write(QStringLiteral("whole.xml"), content.left(end))), qPrintable(f.message));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 8);
        // A comment or a quote left open swallows the rest of the file.
        for (const char *opener : {"<!-- ", "<NOTE text=\""}) {
            // The complete import above, or the previous opener, may have left rows, so the table
            // is cleared before 0 is expected.
            f.db.exec(QStringLiteral("delete from Use_Cases"));
            QByteArray broken = content;
            // The opener goes in front of the first use case's end tag, so good entities follow it
            // and must not be imported either.
            broken.insert(broken.indexOf("</USECASE>"), opener);
            QVERIFY(!f.import(f.write(QStringLiteral("open.xml"), broken)));
            QVERIFY2(f.message.startsWith(QStringLiteral("This file is incomplete: it ends inside ")), qPrintable(f.message));
            QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 0);
        }
    }

    void valuesPassTheWindowsRules_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("error"); // empty: imported
        // The replacement puts characters in front of the number already in the sample. A count of
        // 9, for example, would turn into 1e+239, 0.9, -9 or 19, and a rate that had no integer
        // part worth keeping gets a leading 1.
        QTest::newRow("a count beyond any whole column") << QByteArray("<STEPS>") << QByteArray("<STEPS>1e+23")
                                                         << "is not a whole number (field Nr_Steps)";
        QTest::newRow("a count with a fraction") << QByteArray("<STEPS>") << QByteArray("<STEPS>0.")
                                                 << "is not a whole number (field Nr_Steps)";
        QTest::newRow("a change rate above 1") << QByteArray("<CHANGE>") << QByteArray("<CHANGE>1")
                                               << "Change Rate must be between";
        QTest::newRow("a negative count") << QByteArray("<STEPS>") << QByteArray("<STEPS>-")
                                          << "Steps must be between 0 and 99999999";
        QTest::newRow("a whole count") << QByteArray("<STEPS>") << QByteArray("<STEPS>1") << "";
    }

    // An imported value passes the rules of the table's window and of
    // add-row; a refused value fails its entity with the rule's message and
    // the other entities are imported.
    void valuesPassTheWindowsRules()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, error);
        QFile sample(ImportFixture::sample(QStringLiteral("tickets_requirements.xml")));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QByteArray content = sample.readAll();
        // Searching from the first USECASE skips earlier entities, because the change must hit a
        // use case: the row counts below are those of Use_Cases.
        const qsizetype first = content.indexOf(from, content.indexOf("<USECASE"));
        QVERIFY(first > 0);
        content.replace(first, from.size(), to);
        const bool ok = f.import(f.write(QStringLiteral("rules.xml"), content));
        if (error.isEmpty()) {
            QVERIFY2(ok, qPrintable(f.message));
            QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 8);
            return;
        }
        QVERIFY(!ok);
        QVERIFY2(f.message.contains(error), qPrintable(f.message));
        // One of the sample's 8 use cases is refused and the other 7 are stored.
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 7);
    }

    // A Product attribute on the root is accepted in place of a HEADER element: the import
    // succeeds and the project takes the product name. The test also pins down that no use case
    // row results from such a file. Compare the row named no header above, where the root has no
    // product and the file is refused.
    void headerlessFileWithProductOnItsRoot()
    {
        QVERIFY(f.useDictionary(TestDictionary));
        const QString file = f.write(QStringLiteral("h.xml"),
                                     QStringLiteral("<?xml version=\"1.0\"?>\n<!--DOCTYPE XENTITY SYSTEM \"XENTITY.xsd\"-->\n"
                                                    "<XENTITY Product=\"TICKETS\"><UC EName=\"a\"><STEPS>1</STEPS></UC></XENTITY>\n"));
        QVERIFY2(f.import(file), qPrintable(f.message));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 0);
        QCOMPARE(f.field(QStringLiteral("Product_Name_Short")).toString(), QStringLiteral("TICKETS"));
    }

    // A main entity needs at least one key that is not marked EXTRA; an extra key alone is no
    // substitute. The marker is written as a small y here, while TestDictionary uses a capital.
    void keysOfTheMainEntity_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("none") << "";
        QTest::newRow("extra only") << "<SUB_ENTITY_KEY EXTRA=\"y\">Name</SUB_ENTITY_KEY>";
    }

    void keysOfTheMainEntity()
    {
        QFETCH(QString, keys);
        QString dictionary = TestDictionary;
        // The search text includes the line break and the four blanks between the two keys. If
        // TestDictionary is laid out differently, nothing is replaced and the import succeeds
        // where it should fail.
        dictionary.replace(QStringLiteral("<SUB_ENTITY_KEY>Name</SUB_ENTITY_KEY>\n    <SUB_ENTITY_KEY EXTRA=\"Y\">EType</SUB_ENTITY_KEY>"), keys);
        QVERIFY(f.useDictionary(dictionary));
        QVERIFY(!f.import(xfile(uc(u"a"_s, u"<STEPS>1</STEPS>"_s))));
        QCOMPARE(f.message, QStringLiteral("MAIN_ENTITY XENTITY has no SUB_ENTITY keys"));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 0);
    }

    void moreThanFiveKeys()
    {
        // Every key takes part; the key lists have no fixed length.
        QString dictionary = TestDictionary;
        dictionary.replace(QStringLiteral("<SUB_ENTITY_KEY EXTRA=\"Y\">EType</SUB_ENTITY_KEY>"),
                           QStringLiteral("<SUB_ENTITY_KEY>K1</SUB_ENTITY_KEY><SUB_ENTITY_KEY>K2</SUB_ENTITY_KEY>"
                                          "<SUB_ENTITY_KEY>K3</SUB_ENTITY_KEY><SUB_ENTITY_KEY>K4</SUB_ENTITY_KEY>"
                                          "<SUB_ENTITY_KEY>K5</SUB_ENTITY_KEY><SUB_ENTITY_KEY>K6</SUB_ENTITY_KEY>"));
        // The definition gets a value for each of the new keys, which an entity has to match to be
        // recognised as this UC.
        dictionary.replace(QStringLiteral("<SUB_ENTITY Name=\"UC\" Table"),
                           QStringLiteral("<SUB_ENTITY Name=\"UC\" K1=\"1\" K2=\"2\" K3=\"3\" K4=\"4\" K5=\"5\" K6=\"6\" Table"));
        QVERIFY(f.useDictionary(dictionary));
        // The entities differ in K6 alone: a has 6 like the definition, b has 7. If keys after the
        // fifth were ignored, both would match and 2 rows would be stored; instead b has no
        // definition.
        QVERIFY(!f.import(xfile(QStringLiteral("<UC EName=\"a\" K1=\"1\" K2=\"2\" K3=\"3\" K4=\"4\" K5=\"5\" K6=\"6\"><STEPS>1</STEPS></UC>"
                                               "<UC EName=\"b\" K1=\"1\" K2=\"2\" K3=\"3\" K4=\"4\" K5=\"5\" K6=\"7\"><STEPS>1</STEPS></UC>"))));
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), 1);
        QVERIFY(f.message.startsWith(QStringLiteral("Definition for SUB_ENTITY Name=\"UC\"")));
    }

    // --- the product -----------------------------------------------------------------

    void productCheck_data()
    {
        // An empty projectProduct leaves the new project without a product, so it takes the
        // file's. An empty longName marks the rows in which the long name is not checked and the
        // project name must stay as it was.
        QTest::addColumn<QString>("projectProduct");
        QTest::addColumn<QString>("fileProduct");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("longName");
        QTest::newRow("same") << "TICKETS" << "TICKETS" << true << "TICKETS" << "";
        // Upper and lower case are the same product, and the stored spelling is kept.
        QTest::newRow("other case") << "TICKETS" << "tickets" << true << "TICKETS" << "";
        QTest::newRow("other") << "BILLING" << "TICKETS" << false << "BILLING" << "";
        QTest::newRow("new, lower case") << "" << "tickets" << true << "TICKETS" << "Tickets product";
        // Short names have 8 characters: Timetabling becomes TIMETABL, and the long name is formed
        // from the shortened text. The next row shows that a file's name is shortened before it is
        // compared with the stored one.
        QTest::newRow("new, long") << "" << "Timetabling" << true << "TIMETABL" << "Timetabl product";
        QTest::newRow("stored long") << "TIMETABL" << "Timetabling" << true << "TIMETABL" << "";
        // Shortening applies at 8 characters only; a stored TICK is not taken as the beginning of
        // TICKETS.
        QTest::newRow("stored prefix") << "TICK" << "TICKETS" << false << "TICK" << "";
    }

    void productCheck()
    {
        QFETCH(QString, projectProduct);
        QFETCH(QString, fileProduct);
        QFETCH(bool, ok);
        QFETCH(QString, shortName);
        QFETCH(QString, longName);
        QVERIFY(f.useDictionary(TestDictionary));
        if (!projectProduct.isEmpty())
            f.db.exec(QStringLiteral("update ProductProjects set Product_Name_Short = :s where Project_Index = :p"),
                      {{QStringLiteral("s"), projectProduct}, {QStringLiteral("p"), f.project}});
        QCOMPARE(f.import(xfile(uc(u"a"_s, u"<STEPS>1</STEPS>"_s), fileProduct)), ok);
        QCOMPARE(f.rows(QStringLiteral("Use_Cases")), ok ? 1 : 0);
        // The message quotes the product as the file spells it.
        if (!ok)
            QCOMPARE(f.message, QStringLiteral("This file contains data for a different product! - ") + fileProduct);
        QCOMPARE(f.field(QStringLiteral("Product_Name_Short")).toString(), shortName);
        if (!longName.isEmpty()) {
            QCOMPARE(f.field(QStringLiteral("Product_Name_Long")).toString(), longName);
            // The part of the long name before the blank is reused, so Timetabl product leads to
            // Timetabl project.
            QCOMPARE(f.field(QStringLiteral("Project_Name")).toString(), longName.section(u' ', 0, 0) + QStringLiteral(" project"));
        } else {
            QCOMPARE(f.field(QStringLiteral("Project_Name")).toString(), QStringLiteral("New project"));
        }
    }

    void productGoesIntoTheRecordLeftInEditing()
    {
        // The record stands for a project already open in the caller's hands. Given to
        // setProject(), it receives the product names and stays in edit mode, so the caller
        // decides when to post. It has to outlive the imports, since the second one below still
        // reads from it.
        Dataset record(f.db, QStringLiteral("ProductProjects.DB"));
        record.setFilterValue(QStringLiteral("Project_Index"), f.project);
        record.open();
        f.importer->setProject(f.project, &record);
        QVERIFY(f.import(ImportFixture::sample(QStringLiteral("tickets_code.xml"))));
        QVERIFY(record.isEditing());
        QCOMPARE(record.value(QStringLiteral("Product_Name_Short")).toString(), QStringLiteral("TICKETS"));
        QCOMPARE(record.value(QStringLiteral("Project_Name")).toString(), QStringLiteral("Tickets project"));
        QVERIFY(f.field(QStringLiteral("Product_Name_Short")).isNull()); // posted by the caller's refresh
        // Update-mode values went to the database and survive the post.
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Locs")).toInt(), 38);
        // The record was opened before the import and knows nothing of the 38 written straight to
        // the database. Posting must therefore write back just the edited fields; writing the
        // whole old row would set the value to null again.
        record.post();
        QCOMPARE(f.field(QStringLiteral("Product_Name_Long")).toString(), QStringLiteral("Tickets product"));
        QCOMPARE(f.field(QStringLiteral("FWD_Nr_Locs")).toInt(), 38);

        // The record's rate (also while it is edited) stands in for a zero change rate.
        record.edit();
        // The rate is deliberately not posted: 0.4 exists in the edited record alone, so finding
        // it in Login's row proves that the import asks the record and not the table.
        record.setValue(QStringLiteral("Requirement_Change_Rate"), 0.4);
        const QString entities = QStringLiteral(
            "  <USECASE Entity=\"Item\" EType=\"ONLI\" EName=\"Login\"><STEPS>3</STEPS><INPUTS>2</INPUTS><OUTPUTS>1</OUTPUTS>"
            "<CHANGE>0</CHANGE></USECASE>\n");
        QVERIFY(f.import(f.write(QStringLiteral("r.xml"), ImportFixture::measurement(QStringLiteral("RENTITY"), QStringLiteral("Tickets"), entities))));
        QCOMPARE(useCase(QStringLiteral("Login"), QStringLiteral("Change_Rate")).toDouble(), 0.4);
    }

    void noProjectToImportInto()
    {
        // A negative index means that no project is chosen. The components are counted over all
        // projects, because rows() would filter by f.project and could miss rows stored under
        // another index.
        f.importer->setProject(-1);
        QVERIFY(!f.import(ImportFixture::sample(QStringLiteral("tickets_code.xml"))));
        QCOMPARE(f.message, QStringLiteral("There is no current project to import into"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from Components")), 0);
    }

    // --- the dictionary ----------------------------------------------------------------

    void brokenDictionary_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The first two rows carry the same empty content and differ in their tag: for missing no
        // file is written, for empty a file of length 0 is.
        QTest::newRow("missing") << QByteArray() << "the file does not exist";
        QTest::newRow("empty") << QByteArray("") << "it holds no XML elements";
        QTest::newRow("plain text") << QByteArray("MAIN_ENTITY RENTITY\n") << "it holds no XML elements";
        QTest::newRow("unbalanced") << QByteArray("<D><MAIN_ENTITY Name=\"X\"></D>") << "No matching tag found for </D>!";
    }

    void brokenDictionary()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString file = f.path(QStringLiteral("broken.xml"));
        if (QLatin1StringView(QTest::currentDataTag()) != QLatin1String("missing"))
            f.write(QStringLiteral("broken.xml"), content);
        // fresh() has already loaded the shipped dictionary, so a failed load must also discard
        // what was there. If the old definitions stayed usable, the import below would succeed
        // with a dictionary the user had meant to replace.
        QVERIFY(!f.dictionary.load(file));
        QVERIFY(!f.dictionary.isLoaded());
        const QString expected = QStringLiteral("The import dictionary \"%1\" cannot be used: %2").arg(file, reason);
        QCOMPARE(f.dictionary.errorMessage(), expected);
        QVERIFY(!f.import(ImportFixture::sample(QStringLiteral("tickets_code.xml"))));
        QCOMPARE(f.message, expected);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Components")), 0);
        QVERIFY(f.field(QStringLiteral("Product_Name_Short")).isNull());
        // A dictionary read again afterwards works.
        QVERIFY(f.dictionary.load(ImportFixture::shippedDictionary()));
        // The importer works with the same dictionary object, so it need not be rebuilt after a
        // successful load.
        QVERIFY(f.import(ImportFixture::sample(QStringLiteral("tickets_code.xml"))));
    }

    // --- logs ----------------------------------------------------------------------------

    void importLog()
    {
        const QString file = ImportFixture::sample(QStringLiteral("tickets_test.xml"));
        QVERIFY(f.import(file));
        const QString log = f.importer->logFileName();
        // The log is named after the measurement file, followed by month, day, hour, minute and
        // second of the fixture's clock: 03 07 09 05 02.
        QCOMPARE(log, f.logDir() + QStringLiteral("tickets_test.xml_ImportLog_0307090502.txt"));
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(written.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.first(), QStringLiteral("Processed file: ") + file);
        // The first entity has index 2 because the root is 0 and the header 1.
        QCOMPARE(lines.at(1), QStringLiteral("Trying TESTCASE Entity=\"Item\" EType=\"SYST\" EName=\"Search by date\", Index=2 "));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("Processing SUB_ENTITY Name=\"TESTCASE\" Entity=\"Item\" EType=\"SYST\", Index=")));
        // There is one such line for each entity tried: the nine test cases of this sample and one
        // more entity.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Trying "))).size(), 10);
        // No XML listing without XML debug logging.
        QVERIFY(!QFileInfo::exists(f.logDir() + QStringLiteral("tickets_test.xml_XML_Loaded.txt")));
        QVERIFY(f.importer->logWritten());
    }

    // A log of many lines goes to its file as it grows: memory keeps only its
    // first lines, the file holds every one.
    void longLogIsWrittenAsItGrows()
    {
        QByteArray content = "<?xml version=\"1.0\"?>\n<!--DOCTYPE RENTITY SYSTEM \"RENTITY.xsd\"-->\n<RENTITY>"
                             "<HEADER Product=\"TICKETS\"/>";
        // Each unknown entity produces at least one log line, so 12000 of them exceed the 10000
        // lines kept in memory by more than 2000. The file must hold the surplus too, which the
        // last check measures.
        for (int i = 0; i < 12000; ++i)
            content += "<UNKNOWN Entity=\"Item\" EType=\"X\" EName=\"n" + QByteArray::number(i) + "\"/>";
        content += "</RENTITY>\n";
        QVERIFY(!f.import(f.write(QStringLiteral("long.xml"), content)));
        QVERIFY(f.importer->logWritten());
        QCOMPARE(f.importer->logLines().size(), 10000);
        QFile written(f.importer->logFileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        QVERIFY2(lines.size() > 12000, qPrintable(QString::number(lines.size())));
        // Splitting at the line feed leaves a carriage return at the end of each line, which
        // trimmed() removes before the comparison.
        QCOMPARE(QString::fromUtf8(lines.first()).trimmed(), f.importer->logLines().first());
        QVERIFY(lines.size() > f.importer->logLines().size() + 2000);
    }

    // A log directory that cannot be written changes nothing of the import,
    // and the import does not claim a log it did not write.
    void unwritableLogDirectory()
    {
        // An ordinary file is put where a directory would be needed, so nothing can be created
        // below it, whatever rights the test runs with.
        const QString blocker = f.logDir() + QStringLiteral("blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        f.importer->setLogging(blocker + QStringLiteral("/logs/"), false);
        QVERIFY(f.import(ImportFixture::sample(QStringLiteral("tickets_test.xml"))));
        QVERIFY(!f.importer->logWritten());
        // The importer may still know the name it intended, so logWritten() is the way to find out
        // whether a log exists.
        QVERIFY(!QFileInfo::exists(f.importer->logFileName()));
        QVERIFY(f.rows(QStringLiteral("TestCases")) > 0);
    }

    void xmlDebugLogging()
    {
        f.importer->setLogging(f.logDir(), true);
        QVERIFY(f.import(ImportFixture::sample(QStringLiteral("tickets_test.xml"))));
        QFile listing(f.logDir() + QStringLiteral("tickets_test.xml_XML_Loaded.txt"));
        QVERIFY(listing.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(listing.readAll());
        // The listing shows the elements with three-digit indices, the same numbering as in the
        // log messages, and attribute names in capitals.
        QVERIFY(text.startsWith(QStringLiteral("000 TENTITY -  - \r\n001 HEADER -  -  PRODUCT=\"TICKETS\"")));

        // Loading with a directory and the flag set also writes the dictionary as it was read,
        // again with attribute names in capitals while values such as RENTITY are kept.
        QVERIFY(f.dictionary.load(ImportFixture::shippedDictionary(), f.logDir(), true));
        QFile copy(f.logDir() + ImportDictionary::DebugCopyName);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll().contains("<MAIN_ENTITY NAME=\"RENTITY\" HEADER_ID=\"HEADER\">"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include after it is
// required because a class with Q_OBJECT is defined in this source file and its generated code has
// to be compiled along with it.
QTEST_GUILESS_MAIN(TestMeasurementImport)
#include "tst_measurement_import.moc"
