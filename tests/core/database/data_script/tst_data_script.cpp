// The shipped creation script: it must build the complete schema without a
// refused statement, fill the code tables the logic names, and give default
// factor rows whose factors, computed the way the factor windows and the
// estimation do, reproduce the published models at nominal ratings.

#include "database/database.h"
#include "database/db_error.h"
#include "database/script_runner.h"
#include "base/progress.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// QUORIMET_BIN_DIR has to be defined by the build as a string literal, since it is joined to the
// file name by literal concatenation.
const QString ScriptFile = QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr");

// The factor windows' range rules for decimal fields (minimum, maximum).
QPair<double, double> floatRange(int rule)
{
    // Rule numbers start at 1, so rule r is entry r - 1; rule 9, for instance, is {1, 1} and
    // admits only the value 1. A new rule needs both another entry and a higher bound in the
    // return line.
    static const QPair<double, double> ranges[] = {
        {0, 1}, {0, 10}, {0.5, 0.99}, {0.1, 1}, {0.5, 1.5}, {0, 1}, {0.5, 2}, {1, 9.99}, {1, 1},
        {0, 15}, {0, 20}, {0.5, 1}, {0.5, 1}, {0.25, 1.5}, {1, 20}, {0, 0.5}, {0, 999999.5}};
    // Weight_Tag holds the rule number with a minus sign, so only the magnitude selects the range.
    rule = std::abs(rule);
    // An unknown rule gives NAN for both ends. Comparisons with NAN are false, so a range check
    // against it fails instead of passing by accident.
    return rule >= 1 && rule <= 17 ? ranges[rule - 1] : QPair<double, double>{NAN, NAN};
}

// Builds a database in the given directory from the shipped script and returns what the run
// reported. The database object must be closed beforehand if it was in use; it is left open on the
// new file.
ScriptRunResult createDatabase(Database &db, const QString &dir)
{
    QDir().mkpath(dir);
    const QString scratch = QDir(dir).filePath(QStringLiteral("~execsql.sql"));
    // The shipped file is stored scrambled. Passing it through scrambleFile() gives the readable
    // SQL that RunScript() is handed.
    scrambleFile(ScriptFile, scratch);
    db.open(dir, true);
    NullProgress progress;
    return RunScript(scratch, db, progress);
}

// Rating levels of the COCOMO drivers, in published order.
const QStringList Levels{u"VL"_s, u"L"_s, u"N"_s, u"H"_s, u"VH"_s, u"XH"_s};
using LevelValues = QList<double>; // one per level, NAN where the driver has no such rating

// The value list of a sub-type read as (driver, level) -> stored value. A label is the
// value, then groups "DRIVER [DRIVER...] LEVEL" separated by ", "; "nominal" names level N
// and "all" every driver.
QHash<QString, int> driverValues(Database &db, const QString &subType, const QStringList &drivers)
{
    // Traced with a label "1.15 RELY CPLX H, VIRT H" stored as 115: the text after the first space
    // splits into two groups, and the map gains "RELY H", "CPLX H" and "VIRT H", each with 115. A
    // label "1.00 nominal" gives each driver an entry for level N with 100.
    QHash<QString, int> map;
    const Rows rows = db.query(QStringLiteral("select Value_Code, Value_Value from Influences_Value_Codes_L where Value_Code_Flt = :s"),
                               {{QStringLiteral("s"), subType}});
    for (const QVariantList &row : rows.rows) {
        const QString label = row.at(0).toString();
        const QString groups = label.section(u' ', 1);
        // A label must have at least one word after its value, because takeLast() below may not be
        // called on an empty list.
        for (const QString &group : groups.split(QStringLiteral(", "))) {
            QStringList words = group.split(u' ', Qt::SkipEmptyParts);
            QString level = words.takeLast();
            if (level == QLatin1String("nominal"))
                level = QStringLiteral("N");
            // After the level is taken off, nothing or the single word "all" remains when the
            // group is meant for each driver of the method.
            if (words.isEmpty() || words == QStringList{QStringLiteral("all")})
                words = drivers;
            for (const QString &driver : words) {
                const QString key = driver + u' ' + level;
                // A repeated key is only reported as a warning; the later row then replaces the
                // earlier one in the map.
                if (map.contains(key))
                    qWarning("%s named twice in the %s list", qPrintable(key), qPrintable(subType));
                map.insert(key, row.at(1).toInt());
            }
        }
    }
    return map;
}

// Needed to expand the "nominal" and "all" groups of the COMO list, so the names must match the
// first word of the default rows.
const QStringList Cocomo81Drivers{u"RELY"_s, u"DATA"_s, u"CPLX"_s, u"TIME"_s, u"STOR"_s, u"VIRT"_s, u"TURN"_s, u"ACAP"_s,
                                  u"AEXP"_s, u"PCAP"_s, u"VEXP"_s, u"LEXP"_s, u"MODP"_s, u"TOOL"_s, u"SCED"_s};
const QStringList ScaleFactors{u"PREC"_s, u"FLEX"_s, u"RESL"_s, u"TEAM"_s, u"PMAT"_s};

// COCOMO II.2000 scale factor values by level VL .. XH.
LevelValues scaleFactorValues(const QString &driver)
{
    // Each list has six values in the order of Levels. A name that is not a key gives an empty
    // list, which the callers would then index, so only names from ScaleFactors may be passed.
    static const QHash<QString, LevelValues> values{
        {u"PREC"_s, {6.20, 4.96, 3.72, 2.48, 1.24, 0}},
        {u"FLEX"_s, {5.07, 4.05, 3.04, 2.03, 1.01, 0}},
        {u"RESL"_s, {7.07, 5.65, 4.24, 2.83, 1.41, 0}},
        {u"TEAM"_s, {5.48, 4.38, 3.29, 2.19, 1.10, 0}},
        {u"PMAT"_s, {7.80, 6.24, 4.68, 3.12, 1.56, 0}}};
    return values.value(driver);
}

} // namespace

// The tests share one database built by initTestCase(). Tests that write factor rows take a fresh
// project index for them, and keys() works on a copy of the file, so the code tables stay as the
// script left them.
class TestDataScript : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    Database m_db;
    // Kept from the first creation, so that a refused statement is judged in everyStatementRuns()
    // and not during the setup.
    ScriptRunResult m_result;
    QString m_scriptText; // the plain script without its comments
    int m_lastProject = 100;

    // Indexes start at 101 and are not reused, so rows from one test cannot be counted by another.
    // No ProductProjects row is made for them; the factor tables take the index as a plain number.
    int newProject() { return ++m_lastProject; }

    // The recalculation statements spell the placeholder ":project_index", so they rely on
    // parameter names being matched without regard to letter case.
    QVariantMap project(int index) const { return {{QStringLiteral("Project_Index"), index}}; }

    // Returns the statements stored under one id, in the order in which the script inserted them.
    // The order matters because a bunch begins by deleting the project's old rows. An unknown id
    // gives an empty list.
    QStringList bunch(const QString &id)
    {
        QStringList statements;
        for (const QVariantList &row : m_db.query(QStringLiteral("select Statement_Text from Tech_Storage where Bunch_Id = :b order by rowid"),
                                                  {{QStringLiteral("b"), id}})
                                           .rows)
            statements.append(row.at(0).toString());
        return statements;
    }

    // What a factor window does on showing a project without rows: run the bunch with the
    // project's index.
    void runBunch(const QString &id, int projectIndex)
    {
        // Failing the check below leaves only this helper. The calling test is marked as failed
        // but carries on with whatever rows exist.
        const QStringList statements = bunch(id);
        QVERIFY2(!statements.isEmpty(), qPrintable(id));
        for (const QString &statement : statements)
            m_db.exec(statement, project(projectIndex));
    }

    // The factor windows' recalculation: every row's weighted factor over the average weight
    // of the project's rows (of one sub-type). The influence windows take the weight sum as a
    // whole number, halves to even, before they divide.
    void recalculate(const QString &sums, const QString &update, int projectIndex, const QString &subType = {})
    {
        // The same map serves both statements: the first reads the sum and count, then the average
        // is added for the update.
        QVariantMap params = project(projectIndex);
        if (!subType.isEmpty())
            params.insert(QStringLiteral("Influence_Sub_Type"), subType);
        const Rows r = m_db.query(sums, params);
        // The count covers rows whose weight is not null. With none there is no average to divide
        // by, and the rows are left as they are.
        const int count = r.value(0, QStringLiteral("count_")).toInt();
        if (count <= 0)
            return;
        const double total = r.value(0, QStringLiteral("sum_")).toDouble();
        // The UPRJ weights add up to 8.5 over 8 rows. Rounded half to even this is 8, so the
        // average is 1 and not 1.0625. The rounding direction relies on the default floating-point
        // mode.
        params.insert(QStringLiteral("average"), (subType.isEmpty() ? total : std::nearbyint(total)) / count);
        m_db.exec(update, params);
    }

    void recalculateInfluences(int projectIndex, const QString &subType)
    {
        // Ratings are stored a hundredfold, hence the last division. With a stored rating of 300,
        // a weight of 1.5 and an average of 1 the factor becomes 300 * 1.5 / 1 / 100 = 4.5.
        recalculate(QStringLiteral("select sum(Influence_Weight) as sum_, count(Influence_Weight) count_ from Influences.db "
                                   " where project_index = :project_index  and Influence_Sub_Type=:Influence_Sub_Type "),
                    QStringLiteral("update Influences.db set Influence_Factor = Planned_Influence * Influence_Weight / :average / 100 "
                                   " where project_index = :project_index and Influence_Sub_Type=:Influence_Sub_Type"),
                    projectIndex, subType);
    }

    void recalculateQualities(int projectIndex)
    {
        // Because each factor is scaled by weight over average weight, the plain mean of the
        // results equals the weighted mean of the factors. That is why nominalFactors() can use
        // avg() on this column.
        recalculate(QStringLiteral("select sum(Weight) as sum_, count(Weight) count_ from Qualitys.db where project_index = :project_index"),
                    QStringLiteral("update Qualitys.db set W_Adjustment_Factor = Adjustment_Factor * weight / :average  where project_index = :project_index"),
                    projectIndex);
    }

    void recalculateRisks(int projectIndex)
    {
        // With a single row the average is that row's own weight, so the adjusted factor equals
        // the plain one, provided the weight is not 0.
        recalculate(QStringLiteral("select sum(Risk_Weight) as sum_, count(Risk_Weight) count_ from Risks.db where project_index = :project_index"),
                    QStringLiteral("update Risks.db set Adj_Risk_Factor = Risk_Factor * Risk_Weight / :average  where project_index = :project_index"),
                    projectIndex);
    }

    double sum(const QString &expression, int projectIndex, const QString &condition)
    {
        return m_db.scalar(QStringLiteral("select sum(%1) from Influences where Project_Index = :Project_Index and %2").arg(expression, condition),
                           project(projectIndex))
            .toDouble();
    }

    // Sets every row of a sub-type to a planned value per row name prefix (driver code).
    void plan(int projectIndex, const QString &subType, const QHash<QString, int> &byDriver)
    {
        // Influences has no key, so rowid is what identifies a single row for the update.
        const Rows rows = m_db.query(QStringLiteral("select rowid, Influence_Name from Influences where Project_Index = :Project_Index and Influence_Sub_Type = :s"),
                                     {{QStringLiteral("Project_Index"), projectIndex}, {QStringLiteral("s"), subType}});
        for (const QVariantList &row : rows.rows) {
            // The first word of the row's name is the driver code. A row whose code is not in the
            // map stops the helper, since writing the map's default of 0 would distort the factors
            // unnoticed.
            const QString driver = row.at(1).toString().section(u' ', 0, 0);
            QVERIFY2(byDriver.contains(driver), qPrintable(row.at(1).toString()));
            m_db.exec(QStringLiteral("update Influences set Planned_Influence = :v where rowid = :id"),
                      {{QStringLiteral("v"), byDriver.value(driver)}, {QStringLiteral("id"), row.at(0)}});
        }
    }

    // Returns the values as text whatever the column type is, so a stored number 300 must be
    // compared with "300".
    QStringList firstColumn(const QString &select)
    {
        QStringList list;
        for (const QVariantList &row : m_db.query(select).rows)
            list.append(row.at(0).toString());
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The directory and the script are checked before anything is built, so a wrong path shows
        // up as such and not as a failed SQL statement.
        QVERIFY(m_root.isValid());
        QVERIFY2(QFile::exists(ScriptFile), qPrintable(ScriptFile));
        m_result = createDatabase(m_db, m_root.filePath(QStringLiteral("db")));

        const QString plain = m_root.filePath(QStringLiteral("plain.sql"));
        // A second readable copy, made for searching the text only; the database has already been
        // built from its own scratch copy.
        scrambleFile(ScriptFile, plain);
        QFile f(plain);
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_scriptText = QString::fromUtf8(f.readAll());
        // Comments are removed so that a quoted word inside one cannot count as a literal in
        // textsFitTheirColumns(). The match is lazy and crosses line ends, so it stops at the
        // first closing mark even when a comment spans several lines.
        m_scriptText.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    }

    void everyStatementRuns()
    {
        QVERIFY2(m_result.failures.isEmpty(), qPrintable(m_result.failures.join(QLatin1String("\n"))));
        // An empty script would produce no failures either, so the number of executed statements
        // is checked as well.
        QVERIFY(m_result.executed > 0);
        QCOMPARE(m_db.query(QStringLiteral("select DataBaseVersion from DBVersion")).rows,
                 QList<QVariantList>{{QStringLiteral("2.3")}});
        QVERIFY(Database::holdsDatabase(m_db.directory()));
    }

    // Creating a database again in the same directory replaces everything without a refusal
    // and without doubling a row.
    void rerunReplacesTheDatabase()
    {
        Database again;
        const QString dir = m_root.filePath(QStringLiteral("again"));
        QVERIFY(createDatabase(again, dir).failures.isEmpty());
        // A marker row: if the second run kept old data, the count for ProductProjects would be
        // one higher than in the shared database.
        again.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Old')"));
        again.close();
        const ScriptRunResult second = createDatabase(again, dir);
        QVERIFY2(second.failures.isEmpty(), qPrintable(second.failures.join(QLatin1String("\n"))));
        // On the second run each table that the script drops does exist, so no drop may be passed
        // over.
        QCOMPARE(second.skippedDrops, 0);
        const Rows tables = m_db.query(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"));
        QCOMPARE(again.query(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name")).rows,
                 tables.rows);
        // Compares row counts with the shared database, which holds only the script's rows at this
        // point. Qt Test runs the slots in the order of declaration, so tests that add project
        // rows to m_db must stay below this one.
        for (const QVariantList &t : tables.rows) {
            const QString count = QStringLiteral("select count(*) from %1").arg(t.at(0).toString());
            QCOMPARE(again.scalar(count).toInt(), m_db.scalar(count).toInt());
        }
    }

    void schema_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns"); // "Name TYPE"; AUTOINC and MEMO as written in the script
        QTest::addColumn<QStringList>("key");
        QTest::newRow("ProductProjects") << "ProductProjects"
            << QStringList{u"Project_Index AUTOINC"_s, u"Project_Name CHAR(40)"_s, u"Product_Name_Long CHAR(40)"_s, u"Product_Name_Short CHAR(8)"_s,
                           u"Product_Type CHAR(4)"_s, u"Project_Type CHAR(4)"_s, u"Project_Technology CHAR(4)"_s, u"Maximum_Effort INTEGER"_s,
                           u"Minimum_Effort INTEGER"_s, u"Maximum_Time INTEGER"_s, u"Minimum_Time INTEGER"_s, u"Requirement_Change_Rate FLOAT"_s,
                           u"Nr_Locs INTEGER"_s, u"Nr_Stmts INTEGER"_s, u"Nr_Funct_Points INTEGER"_s, u"Nr_Data_Points INTEGER"_s,
                           u"Nr_Objt_Points INTEGER"_s, u"Nr_UseCase_Points INTEGER"_s, u"Nr_Test_Points INTEGER"_s, u"Nr_Error_Points INTEGER"_s,
                           u"FWD_Nr_Locs INTEGER"_s, u"FWD_Nr_Stmts INTEGER"_s, u"FWD_Nr_Funct_Points INTEGER"_s, u"FWD_Nr_Data_Points INTEGER"_s,
                           u"FWD_Nr_Objt_Points INTEGER"_s, u"FWD_Nr_UseCase_Points INTEGER"_s, u"FWD_Nr_Test_Points INTEGER"_s,
                           u"FWD_Nr_Error_Points INTEGER"_s, u"Complexity_Rate FLOAT"_s, u"Quality_Rate FLOAT"_s, u"Annual_Change_Rate FLOAT"_s,
                           u"Coverage_Rate FLOAT"_s, u"Planned_Complexity_Rate FLOAT"_s, u"Planned_Quality_Rate FLOAT"_s,
                           u"Planned_Annual_Change_Rat FLOAT"_s, u"Planned_Coverage_Rate FLOAT"_s, u"Nr_Components INTEGER"_s,
                           u"Nr_Procedures INTEGER"_s, u"Nr_Procs_Tested INTEGER"_s, u"Nr_Errors INTEGER"_s, u"Nr_Files INTEGER"_s,
                           u"Nr_Records INTEGER"_s, u"Nr_Data INTEGER"_s, u"Nr_Data_tested INTEGER"_s, u"Nr_Stmts_Tested INTEGER"_s,
                           u"Overhead_Rate FLOAT"_s, u"Monthly_Personnel_Cost INTEGER"_s}
            << QStringList{u"Project_Index"_s};
        QTest::newRow("Actors") << "Actors"
            << QStringList{u"Project_Index INTEGER"_s, u"Actor_Name CHAR(40)"_s, u"Actor_Type CHAR(4)"_s, u"Nr_Roles INTEGER"_s, u"Nr_Views INTEGER"_s, u"Change_Rate FLOAT"_s}
            << QStringList{u"Project_Index"_s, u"Actor_Name"_s};
        // Builds the row for a table with the common measurement layout. For "Objects" this gives
        // Project_Index, Object_Name CHAR(40), Object_Type CHAR(4), the four counters as INTEGER
        // and Change_Rate FLOAT, with the key made of project and name.
        const auto measurement = [](const char *table, const char *name, const char *type, QStringList counters) {
            QStringList columns{u"Project_Index INTEGER"_s, QString::fromLatin1(name) + u" CHAR(40)"_s, QString::fromLatin1(type) + u" CHAR(4)"_s};
            for (const QString &c : counters)
                columns.append(c + u" INTEGER"_s);
            columns.append(u"Change_Rate FLOAT"_s);
            QTest::newRow(table) << QString::fromLatin1(table) << columns << QStringList{u"Project_Index"_s, QString::fromLatin1(name)};
        };
        measurement("Use_Cases", "Use_Case_Name", "Use_Case_Type", {u"Nr_Paths"_s, u"Nr_Steps"_s, u"Nr_Inputs"_s, u"Nr_Outputs"_s});
        measurement("Objects", "Object_Name", "Object_Type", {u"Nr_Relations"_s, u"Nr_Methods"_s, u"Nr_Keys"_s, u"Nr_Attributes"_s});
        measurement("Interfaces", "Interface_Name", "Interface_Type", {u"Nr_Sources"_s, u"Nr_Operations"_s, u"Nr_Arguments"_s, u"Nr_Results"_s});
        measurement("Components", "Component_Name", "Component_Type", {u"Nr_Locs"_s, u"Nr_Stmts"_s, u"Nr_Functs"_s, u"Nr_Branches"_s});
        measurement("TestCases", "TestCase_Name", "TestCase_Type", {u"Nr_Arguments"_s, u"Nr_Results"_s, u"Nr_Objects"_s, u"Nr_Steps"_s});
        // The key is the counter Internal_Index alone, so the same quality name may occur twice in
        // one project.
        QTest::newRow("Qualitys") << "Qualitys"
            << QStringList{u"Project_Index INTEGER"_s, u"Quality_Name CHAR(40)"_s, u"Internal_Index AUTOINC"_s, u"Quality_Type CHAR(4)"_s,
                           u"Weight INTEGER"_s, u"Median_Score FLOAT"_s, u"Planned_Score FLOAT"_s, u"Actual_Score FLOAT"_s,
                           u"Adjustment_Factor FLOAT"_s, u"W_Adjustment_Factor FLOAT"_s, u"System_Field INTEGER"_s}
            << QStringList{u"Internal_Index"_s};
        QTest::newRow("Resources") << "Resources"
            << QStringList{u"Project_Index INTEGER"_s, u"Resource_Name CHAR(40)"_s, u"Resource_Type CHAR(4)"_s, u"Dependability FLOAT"_s,
                           u"Availability FLOAT"_s, u"Relative_Value FLOAT"_s, u"Cost_Factor FLOAT"_s, u"Adjustment_Factor FLOAT"_s}
            << QStringList{u"Project_Index"_s, u"Resource_Name"_s};
        QTest::newRow("Risks") << "Risks"
            << QStringList{u"Project_Index INTEGER"_s, u"Risk_Name CHAR(40)"_s, u"Risk_Type CHAR(4)"_s, u"Risk_Weight INTEGER"_s, u"Risk_Exposure FLOAT"_s,
                           u"Risk_Probability FLOAT"_s, u"Risk_Reduction FLOAT"_s, u"Risk_Factor FLOAT"_s, u"Adj_Risk_Factor FLOAT"_s}
            << QStringList{u"Project_Index"_s, u"Risk_Name"_s};
        // An empty key list states that the table has no primary key, which is why other tests
        // address its rows by rowid.
        QTest::newRow("Influences") << "Influences"
            << QStringList{u"Project_Index INTEGER"_s, u"Influence_Name CHAR(40)"_s, u"Influence_Type CHAR(4)"_s, u"Influence_Sub_Type CHAR(4)"_s,
                           u"Influence_Weight FLOAT"_s, u"Median_Influence FLOAT"_s, u"Planned_Influence INTEGER"_s, u"Actual_Influence INTEGER"_s,
                           u"Influence_Factor FLOAT"_s}
            << QStringList{};
        QTest::newRow("Productivitys") << "Productivitys"
            << QStringList{u"Productivity_Name CHAR(40)"_s, u"Productivity_Type CHAR(4)"_s, u"Project_Type CHAR(4)"_s, u"Project_Technology CHAR(4)"_s,
                           u"Nr_Units INTEGER"_s, u"Nr_Person_Months FLOAT"_s, u"Nr_Calender_Months INTEGER"_s, u"Total_Costs INTEGER"_s}
            << QStringList{u"Productivity_Name"_s, u"Productivity_Type"_s, u"Project_Type"_s, u"Project_Technology"_s};
        // Builds the row for a plain code table: a number as the key, a short code and a long
        // text. For "Risks_Type_L" the columns are Risk_Name_i, Risk_Name_Short and
        // Risk_Name_Long.
        const auto code = [](const char *table, const char *ordering, const char *prefix) {
            const QString p = QString::fromLatin1(prefix);
            QTest::newRow(table) << QString::fromLatin1(table)
                                 << QStringList{QString::fromLatin1(ordering) + u" INTEGER"_s, p + u"_Short CHAR(4)"_s, p + u"_Long CHAR(15)"_s}
                                 << QStringList{QString::fromLatin1(ordering)};
        };
        code("Projects_Type_L", "Project_Type_i", "Project_Type");
        code("Project_Technology_L", "Project_Technology_i", "Project_Technology");
        code("Products_Type_L", "Product_Type_i", "Product_Type");
        code("Use_Cases_Type_L", "Use_Case_Name_i", "Use_Case_Name");
        code("Objects_Type_L", "Object_Name_i", "Object_Name");
        code("Interfaces_Type_L", "Interface_Name_i", "Interface_Name");
        code("Components_Type_L", "Component_Name_i", "Component_Name");
        code("TestCases_Type_L", "TestCase_Name_i", "TestCase_Name");
        code("Risks_Type_L", "Risk_Name_i", "Risk_Name");
        code("Resources_Type_L", "Resource_Name_i", "Resource_Name");
        // Has a weight column besides the usual three, so it cannot come from the helper above.
        QTest::newRow("Actors_Type_L") << "Actors_Type_L"
            << QStringList{u"Actors_Name_i INTEGER"_s, u"Actors_Name_Short CHAR(4)"_s, u"Actors_Name_Long CHAR(15)"_s, u"Actors_Weight INTEGER"_s}
            << QStringList{u"Actors_Name_i"_s};
        // Keyed by the short code itself, without an ordering number.
        QTest::newRow("Qualitys_Type_L") << "Qualitys_Type_L" << QStringList{u"Quality_Name_Short CHAR(4)"_s, u"Quality_Name_Long CHAR(25)"_s}
                                         << QStringList{u"Quality_Name_Short"_s};
        QTest::newRow("Productivitys_Type_L") << "Productivitys_Type_L"
            << QStringList{u"Productivity_Name_Short CHAR(4)"_s, u"Productivity_Name_Long CHAR(30)"_s} << QStringList{u"Productivity_Name_Short"_s};
        QTest::newRow("SizeUnits") << "SizeUnits" << QStringList{u"SizeUnits_i INTEGER"_s, u"SizeUnits_Short CHAR(4)"_s, u"SizeUnits_Long CHAR(30)"_s}
                                   << QStringList{u"SizeUnits_i"_s};
        QTest::newRow("Influences_Type_L") << "Influences_Type_L"
            << QStringList{u"Influence_Name_i AUTOINC"_s, u"Method_Name_Long CHAR(30)"_s, u"Influence_Name_Long CHAR(40)"_s, u"Weight_Picture CHAR(4)"_s,
                           u"Weight_Tag INTEGER"_s, u"Influence_Type CHAR(4)"_s, u"Influence_Sub_Type CHAR(4)"_s}
            << QStringList{u"Influence_Name_i"_s};
        QTest::newRow("Influences_Value_Codes_L") << "Influences_Value_Codes_L"
            << QStringList{u"Value_Code_Flt CHAR(4)"_s, u"Value_Code CHAR(30)"_s, u"Value_Value INTEGER"_s} << QStringList{u"Value_Code_Flt"_s, u"Value_Value"_s};
        QTest::newRow("DBVersion") << "DBVersion" << QStringList{u"DataBaseVersion CHAR(3)"_s} << QStringList{};
        QTest::newRow("Tech_Storage") << "Tech_Storage" << QStringList{u"Bunch_Id CHAR(20)"_s, u"Statement_Text MEMO"_s} << QStringList{};
    }

    void schema()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, key);
        QStringList actual;
        // Translates the stored declaration back to the script's words: a counter column becomes
        // AUTOINC, TEXT becomes MEMO, anything else is compared in upper case. The counter is
        // tested first because its declared type would hide it.
        for (const ColumnInfo &c : m_db.columns(table))
            actual.append(c.name + u' '
                          + (c.autoIncrement ? QStringLiteral("AUTOINC")
                             : c.declaredType.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0 ? QStringLiteral("MEMO")
                                                                                                          : c.declaredType.toUpper()));
        QCOMPARE(actual, columns);
        QStringList actualKey;
        // pk is the column's position within the primary key, counted from 1, and 0 for columns
        // outside it. Sorting by it checks the order of the key parts and not the order of the
        // columns.
        for (const QVariantList &row : m_db.query(QStringLiteral("select name from pragma_table_info(:t) where pk > 0 order by pk"),
                                                  {{QStringLiteral("t"), table}})
                                           .rows)
            actualKey.append(row.at(0).toString());
        QCOMPARE(actualKey, key);
    }

    void indexes_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("unique");
        // The project name is not the primary key, so this index alone keeps two projects from
        // sharing a name.
        QTest::newRow("project name") << "ProductProjects_Name_I" << "ProductProjects" << "Project_Name" << true;
        QTest::newRow("productivity order") << "Productivity_Nr_Units_I" << "Productivitys" << "Nr_Units" << false;
        QTest::newRow("influence sub-type") << "Influence_Sub_Type_i" << "Influences_Type_L" << "Influence_Sub_Type" << true;
    }

    void indexes()
    {
        QFETCH(QString, index);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, unique);
        // The column name is quoted because unique is also an SQL keyword.
        const Rows list = m_db.query(QStringLiteral("select name, \"unique\" from pragma_index_list(:t)"), {{QStringLiteral("t"), table}});
        // Stays -1 when no index has the name. The comparison respects letter case, so the
        // spelling in the table above must be the script's.
        int found = -1;
        for (int i = 0; i < list.size(); ++i)
            if (list.value(i, 0).toString() == index)
                found = i;
        QVERIFY2(found >= 0, qPrintable(index));
        QCOMPARE(list.value(found, 1).toBool(), unique);
        // Comparing with a list of one row also proves that the index covers no further column.
        QCOMPARE(m_db.query(QStringLiteral("select name from pragma_index_info(:i)"), {{QStringLiteral("i"), index}}).rows,
                 QList<QVariantList>{{column}});
    }

    // The first insert is taken, the same key again is a key violation, a key differing in one
    // part is taken.
    void keys_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QVariantMap>("first");
        QTest::addColumn<QVariantMap>("other");
        QTest::addColumn<bool>("shipped"); // the first key comes with the script
        // The violation here comes from the unique index on the name, as the primary key is
        // assigned by the database and would differ.
        QTest::newRow("project name") << "insert into ProductProjects (Project_Name) values (:a)" << QVariantMap{{u"a"_s, u"Billing"_s}}
                                      << QVariantMap{{u"a"_s, u"Billing 2"_s}} << false;
        QTest::newRow("productivity")
            << "insert into Productivitys (Productivity_Name,Productivity_Type,Project_Type,Project_Technology,Nr_Units) values (:a,:b,:c,:d,1)"
            << QVariantMap{{u"a"_s, u"Old"_s}, {u"b"_s, u"KLOC"_s}, {u"c"_s, u"DEVL"_s}, {u"d"_s, u"PROC"_s}}
            << QVariantMap{{u"a"_s, u"Old"_s}, {u"b"_s, u"KLOC"_s}, {u"c"_s, u"DEVL"_s}, {u"d"_s, u"RELA"_s}} << false;
        QTest::newRow("actor of a project") << "insert into Actors (Project_Index,Actor_Name) values (:a,:b)"
                                            << QVariantMap{{u"a"_s, 1}, {u"b"_s, u"Clerk"_s}} << QVariantMap{{u"a"_s, 2}, {u"b"_s, u"Clerk"_s}} << false;
        QTest::newRow("use case of a project") << "insert into Use_Cases (Project_Index,Use_Case_Name) values (:a,:b)"
                                               << QVariantMap{{u"a"_s, 1}, {u"b"_s, u"Book"_s}} << QVariantMap{{u"a"_s, 2}, {u"b"_s, u"Book"_s}} << false;
        // The script already holds this sub-type, so a single insert must be refused. The second
        // one changes only the sub-type and keeps the method.
        QTest::newRow("influence sub-type") << "insert into Influences_Type_L (Influence_Type,Influence_Sub_Type) values (:a,:b)"
                                            << QVariantMap{{u"a"_s, u"FCPT"_s}, {u"b"_s, u"FCPT"_s}} << QVariantMap{{u"a"_s, u"FCPT"_s}, {u"b"_s, u"FCP2"_s}} << true;
        // The value 250 is free in the FCPT list, so the same sub-type with another value has to
        // be accepted.
        QTest::newRow("value of a sub-type") << "insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values (:a,'x',:b)"
                                             << QVariantMap{{u"a"_s, u"FCPT"_s}, {u"b"_s, 300}} << QVariantMap{{u"a"_s, u"FCPT"_s}, {u"b"_s, 250}} << true;
    }

    void keys()
    {
        QFETCH(QString, insert);
        QFETCH(QVariantMap, first);
        QFETCH(QVariantMap, other);
        QFETCH(bool, shipped);
        // A copy, so that the rows written here stay out of the other tests.
        QTemporaryDir dir;
        // Both paths are made by databaseFile(), so the copy gets the file name that open() looks
        // for in the new directory.
        QVERIFY(QFile::copy(Database::databaseFile(m_db.directory()), Database::databaseFile(dir.path())));
        Database db;
        db.open(dir.path());
        if (!shipped)
            db.exec(insert, first);
        // Only a DbError counts as the expected refusal. If the insert succeeds, QFAIL ends the
        // test before the second key is tried.
        try {
            db.exec(insert, first);
            QFAIL("duplicate key accepted");
        } catch (const DbError &e) {
            QVERIFY2(e.isKeyViolation(), qPrintable(e.message()));
            QVERIFY(e.message().startsWith(QLatin1String("Key violation")));
        }
        // No check is needed around this insert: a refusal throws, and the uncaught exception
        // fails the test.
        db.exec(insert, other);
    }

    // Every code the logic names is there.
    void codes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("required");
        // Methods and sub-types differ for UCPT only, which is split into UPRJ and UPRD; hence the
        // two separate rows.
        QTest::newRow("methods") << "Influences_Type_L" << "Influence_Type" << QStringList{u"COMO"_s, u"COM2"_s, u"FCPT"_s, u"DAPT"_s, u"OBPT"_s, u"UCPT"_s, u"TEST"_s, u"ERRO"_s};
        QTest::newRow("sub-types") << "Influences_Type_L" << "Influence_Sub_Type"
                                   << QStringList{u"COMO"_s, u"COM2"_s, u"FCPT"_s, u"DAPT"_s, u"OBPT"_s, u"UPRJ"_s, u"UPRD"_s, u"TEST"_s, u"ERRO"_s};
        QTest::newRow("experience units") << "Productivitys_Type_L" << "Productivity_Name_Short"
                                          << QStringList{u"KLOC"_s, u"KDSI"_s, u"FCPT"_s, u"DAPT"_s, u"OBPT"_s, u"UCPT"_s, u"TEST"_s, u"ERRO"_s};
        QTest::newRow("COCOMO-II units") << "SizeUnits" << "SizeUnits_Short" << QStringList{u"KDSI"_s, u"FCPT"_s, u"DAPT"_s, u"OBPT"_s, u"UCPT"_s, u"TEST"_s};
        QTest::newRow("project types") << "Projects_Type_L" << "Project_Type_Short" << QStringList{u"PROT"_s, u"DEVL"_s, u"EVOL"_s, u"MIGR"_s, u"INTG"_s};
        QTest::newRow("technologies") << "Project_Technology_L" << "Project_Technology_Short" << QStringList{u"PROC"_s, u"RELA"_s, u"OOPD"_s, u"WEBB"_s};
        QTest::newRow("product types") << "Products_Type_L" << "Product_Type_Short" << QStringList{u"PC"_s, u"INTG"_s, u"DIST"_s, u"WEB"_s, u"REAL"_s};
        QTest::newRow("actor types") << "Actors_Type_L" << "Actors_Name_Short" << QStringList{u"REAL"_s, u"DATA"_s, u"PROG"_s};
        QTest::newRow("use case types") << "Use_Cases_Type_L" << "Use_Case_Name_Short" << QStringList{u"BATC"_s, u"ONLI"_s, u"DIST"_s, u"WEB"_s, u"SYST"_s, u"REAL"_s};
        QTest::newRow("object types") << "Objects_Type_L" << "Object_Name_Short" << QStringList{u"FILE"_s, u"DATA"_s, u"VIEW"_s, u"OBJT"_s};
        QTest::newRow("interface types") << "Interfaces_Type_L" << "Interface_Name_Short" << QStringList{u"FILE"_s};
        QTest::newRow("risk types") << "Risks_Type_L" << "Risk_Name_Short" << QStringList{u"ORG"_s};
        QTest::newRow("resource types") << "Resources_Type_L" << "Resource_Name_Short" << QStringList{u"PERS"_s};
        QTest::newRow("ISO/IEC 25010 characteristics") << "Qualitys_Type_L" << "Quality_Name_Short"
                                                       << QStringList{u"FUNC"_s, u"PERF"_s, u"COMP"_s, u"USAB"_s, u"RELI"_s, u"SECU"_s, u"MAIN"_s, u"PORT"_s};
    }

    void codes()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QStringList, required);
        const QStringList present = firstColumn(QStringLiteral("select %1 from %2").arg(column, table));
        // Only the listed codes are demanded. Further codes in the table are accepted, and a
        // failure prints what is there.
        for (const QString &code : required)
            QVERIFY2(present.contains(code), qPrintable(code + u' ' + present.join(u',')));
        // Every row has a long text to show.
        const QList<ColumnInfo> cols = m_db.columns(table);
        // Finds the text columns by the ending of their names, so the check fits each code table
        // without naming its columns. The second placeholder occurs twice in the statement and
        // both places are filled.
        for (const ColumnInfo &c : cols)
            if (c.name.endsWith(QLatin1String("_Long")))
                QCOMPARE(m_db.scalar(QStringLiteral("select count(*) from %1 where %2 is null or trim(%2) = ''").arg(table, c.name)).toInt(), 0);
    }

    // The rows that upgrading an older database adds are the same in a new one.
    void upgradeRowsAsWritten()
    {
        // Compared to the letter, including the spelling "RReal", because a database that was
        // upgraded has to end up with the same text.
        QCOMPARE(m_db.query(QStringLiteral("select Actors_Name_i, Actors_Name_Short, Actors_Name_Long, Actors_Weight from Actors_Type_L order by 1")).rows,
                 (QList<QVariantList>{{1, u"REAL"_s, u"RReal"_s, 3}, {2, u"DATA"_s, u"Data"_s, 2}, {3, u"PROG"_s, u"Prog"_s, 1}}));
        QCOMPARE(m_db.query(QStringLiteral("select Object_Name_i, Object_Name_Long from Objects_Type_L where Object_Name_Short = 'OBJT'")).rows,
                 (QList<QVariantList>{{6, u"Object"_s}}));
        // The stored statement carries its results as numbers: 1 * 0.1 * (1 - 0.1) + 1 = 1.09. A
        // change to one of the inputs therefore needs both factors changed with it.
        QCOMPARE(bunch(QStringLiteral("Risks")),
                 (QStringList{u"delete from Risks where Project_Index = :Project_Index"_s,
                              QStringLiteral("insert into Risks (Project_Index,Risk_Name,Risk_Type,Risk_Weight,Risk_Exposure,Risk_Probability,Risk_Reduction,"
                              "Risk_Factor,Adj_Risk_Factor) values (:Project_Index,'Default','ORG',1,1,0.1,0.1,1.09,1.09)")}));
        QCOMPARE(bunch(QStringLiteral("Resources")),
                 (QStringList{u"delete from Resources where Project_Index = :Project_Index"_s,
                              QStringLiteral("insert into Resources (Project_Index,Resource_Name,Resource_Type,Dependability,Availability,Relative_Value,"
                              "Cost_Factor,Adjustment_Factor) values (:Project_Index,'Default','PERS',1,1,1,1,1)")}));
    }

    // No text of the script was cut to fit its column: every stored text stands in the script
    // as a whole literal.
    void textsFitTheirColumns()
    {
        for (const QVariantList &t : m_db.query(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%'")).rows) {
            const QString table = t.at(0).toString();
            for (const ColumnInfo &c : m_db.columns(table)) {
                // Only columns with a declared character width can cut a text; numbers and MEMO
                // columns are passed over.
                if (c.charWidth <= 0)
                    continue;
                for (const QVariantList &v : m_db.query(QStringLiteral("select distinct %1 from %2 where %1 is not null").arg(c.name, table)).rows) {
                    QString literal = v.at(0).toString();
                    // A quote inside a text is doubled in an SQL literal, so it must be doubled
                    // here before the script is searched.
                    literal.replace(u'\'', QStringLiteral("''"));
                    // The surrounding quotes are part of the search. A text cut from 'Reliability'
                    // to 'Reliab' would still be found as a fragment, but not as a whole literal.
                    QVERIFY2(m_scriptText.contains(u'\'' + literal + u'\''), qPrintable(table + u'.' + c.name + QStringLiteral(": ") + literal));
                }
            }
        }
    }

    void methodList()
    {
        // Distinct applies to the pair of name and method, so UCPT appears once only if both of
        // its sub-types carry the same long name.
        const Rows methods = m_db.query(QStringLiteral("Select distinct Method_Name_Long,Influence_Type from Influences_Type_L order by 1"));
        QStringList seen;
        for (const QVariantList &row : methods.rows)
            seen.append(row.at(1).toString());
        seen.sort();
        // The exact comparison catches a doubled method as well as a missing one.
        QCOMPARE(seen, (QStringList{u"COM2"_s, u"COMO"_s, u"DAPT"_s, u"ERRO"_s, u"FCPT"_s, u"OBPT"_s, u"TEST"_s, u"UCPT"_s}));
        const Rows subTypes = m_db.query(QStringLiteral("select Influence_Sub_Type, Influence_Type, Weight_Tag, Weight_Picture from Influences_Type_L"));
        // Seven methods have one sub-type named like themselves and UCPT has two, which makes
        // nine.
        QCOMPARE(subTypes.size(), 9);
        for (const QVariantList &row : subTypes.rows) {
            const QString sub = row.at(0).toString();
            QCOMPARE(row.at(1).toString(), sub.startsWith(QLatin1String("UPR")) ? QStringLiteral("UCPT") : sub);
            // The tag must be negative and its magnitude must be one of the rules 1 to 17; for
            // others floatRange() gives NAN.
            QVERIFY2(row.at(2).toInt() < 0 && !std::isnan(floatRange(row.at(2).toInt()).first), qPrintable(sub));
            QVERIFY(!row.at(3).toString().isEmpty());
        }
        // A product or a mean of published figures holds only with equal weights.
        for (const QString &sub : {QStringLiteral("COMO"), QStringLiteral("COM2")})
            QCOMPARE(floatRange(m_db.scalar(QStringLiteral("select Weight_Tag from Influences_Type_L where Influence_Sub_Type = '%1'").arg(sub)).toInt()),
                     (QPair<double, double>{1, 1}));
    }

    // Every label of a value list begins with the value it stands for: a rating r stored as
    // 100 r, a COCOMO multiplier or factor m as 100 m.
    void valueLabels()
    {
        const Rows rows = m_db.query(QStringLiteral("select Value_Code_Flt, Value_Code, Value_Value from Influences_Value_Codes_L"));
        QVERIFY(rows.size() > 0);
        for (const QVariantList &row : rows.rows) {
            bool ok = false;
            const double shown = row.at(1).toString().section(u' ', 0, 0).toDouble(&ok);
            QVERIFY2(ok, qPrintable(row.at(1).toString()));
            // Rounding is needed because 1.15 * 100 is slightly below 115 in binary, and cutting
            // it off would give 114.
            QVERIFY2(qRound(shown * 100) == row.at(2).toInt(), qPrintable(row.at(0).toString() + u' ' + row.at(1).toString()));
        }
    }

    void defaultRows_data()
    {
        QTest::addColumn<QString>("bunch");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("QualityL") << "QualityL" << "Qualitys" << 8;
        QTest::newRow("Risks") << "Risks" << "Risks" << 1;
        QTest::newRow("Resources") << "Resources" << "Resources" << 1;
        // The code serves both as the name of the test row and as the end of the bunch id, as in
        // "Influence.COMO". The numbers are the rows that the bunch has to leave for one project.
        const QList<QPair<const char *, int>> influences{{"COMO", 15}, {"COM2", 5}, {"FCPT", 14}, {"DAPT", 5},
                                                         {"OBPT", 5},  {"TEST", 4}, {"UPRJ", 8},  {"UPRD", 13}};
        for (const auto &[sub, n] : influences)
            QTest::newRow(sub) << QStringLiteral("Influence.") + QString::fromLatin1(sub) << "Influences" << n;
    }

    // The default rows: owned by the project, replacing what it had, with codes of the code
    // tables, values the windows accept, and stored factors equal to what the windows compute.
    void defaultRows()
    {
        QFETCH(QString, bunch);
        QFETCH(QString, table);
        QFETCH(int, rows);
        // Gives "COMO" for "Influence.COMO" and an empty text for "QualityL", which has no dot.
        // Empty means that the table is not divided by sub-type.
        const QString sub = bunch.section(u'.', 1);
        const QString mine = QStringLiteral("select * from %1 where Project_Index = :Project_Index").arg(table)
                             + (sub.isEmpty() ? QString() : QStringLiteral(" and Influence_Sub_Type = '%1'").arg(sub));
        const int p = newProject();
        const int neighbour = newProject();
        // The neighbour is filled first, so a delete in the later runs that reached beyond its own
        // project would show in the neighbour's row count.
        runBunch(bunch, neighbour);
        runBunch(bunch, p);
        // If the bunch did not delete first, this run would either double the rows or break a key.
        runBunch(bunch, p); // a second run replaces the rows
        QCOMPARE(m_db.query(mine, project(neighbour)).size(), rows);
        const Rows got = m_db.query(mine + QStringLiteral(" order by rowid"), project(p));
        QCOMPARE(got.size(), rows);

        // The local variable bunch hides the member function, which is why the call goes through
        // this.
        const QString statements = this->bunch(bunch).join(u'\n');
        const QList<ColumnInfo> cols = m_db.columns(table);
        // Each stored text must stand in the bunch as a whole quoted literal, so a text that lost
        // its end in a narrow column is found here.
        for (int i = 0; i < got.size(); ++i)
            for (const ColumnInfo &c : cols)
                if (c.charWidth > 0)
                    QVERIFY2(statements.contains(QStringLiteral("'%1'").arg(got.value(i, c.name).toString())),
                             qPrintable(c.name + QStringLiteral(" cut: ") + got.value(i, c.name).toString()));

        // The check inside returns from the lambda only, so the loops go on and can report several
        // columns. A NAN range fails for any value.
        const auto inRange = [&](int i, const char *column, int rule) {
            const double v = got.value(i, QLatin1String(column)).toDouble();
            const auto [lo, hi] = floatRange(rule);
            QVERIFY2(v >= lo && v <= hi, qPrintable(QStringLiteral("%1 = %2").arg(QLatin1String(column)).arg(v)));
        };
        if (table == QLatin1String("Qualitys")) {
            const QStringList types = firstColumn(QStringLiteral("select Quality_Name_Short from Qualitys_Type_L"));
            for (int i = 0; i < got.size(); ++i) {
                QVERIFY(types.contains(got.value(i, u"Quality_Type"_s).toString()));
                // The script has to mark its own quality rows with 1 in this column.
                QCOMPARE(got.value(i, u"System_Field"_s).toInt(), 1);
                const int weight = got.value(i, u"Weight"_s).toInt();
                QVERIFY(weight >= 0 && weight <= 10);
                inRange(i, "Median_Score", 3);
                inRange(i, "Planned_Score", 14);
                inRange(i, "Actual_Score", 4);
                const double m = got.value(i, u"Median_Score"_s).toDouble();
                // Inside this loop p is the planned score and hides the project index; the
                // recalculation after the loop uses the project again.
                const double p = got.value(i, u"Planned_Score"_s).toDouble();
                QVERIFY(p >= 0.5 * m && p <= 1.5 * m);
                // Scales the distance from the median to at most half a point: with a median of
                // 0.8, a plan of 0.9 gives 1 + 0.5 * 0.1 / 0.2 = 1.25 and a plan of 0.65 gives 1 -
                // 0.5 * 0.15 / 0.3 = 0.75. The range check above keeps the median at or below
                // 0.99, so 1 - m is not 0.
                const double factor = p > m ? 1 + 0.5 * (p - m) / (1 - m) : p < m ? 1 + 0.5 * (p - m) / (m - 0.5) : 1.0;
                QCOMPARE(got.value(i, u"Adjustment_Factor"_s).toDouble(), factor);
            }
            // The rows in got were read earlier and still hold the script's numbers, so the loop
            // compares those with freshly computed ones.
            recalculateQualities(p);
            for (int i = 0; i < got.size(); ++i)
                QCOMPARE(m_db.scalar(QStringLiteral("select W_Adjustment_Factor from Qualitys where Internal_Index = :i"),
                                     {{QStringLiteral("i"), got.value(i, u"Internal_Index"_s)}})
                             .toDouble(),
                         got.value(i, u"W_Adjustment_Factor"_s).toDouble());
            QSet<QString> characteristics;
            for (int i = 0; i < got.size(); ++i)
                characteristics.insert(got.value(i, u"Quality_Type"_s).toString());
            // Together with the row count of 8 this means one default row per characteristic.
            QCOMPARE(characteristics.size(), 8);
        } else if (table == QLatin1String("Risks")) {
            QVERIFY(firstColumn(QStringLiteral("select Risk_Name_Short from Risks_Type_L")).contains(got.value(0, u"Risk_Type"_s).toString()));
            for (const char *c : {"Risk_Exposure", "Risk_Probability", "Risk_Reduction"})
                inRange(0, c, 6);
            // Exposure times probability, lowered by the share that reduction removes, is added to
            // 1. The default row gives 1 * 0.1 * 0.9 + 1 = 1.09.
            const double factor = got.value(0, u"Risk_Exposure"_s).toDouble() * got.value(0, u"Risk_Probability"_s).toDouble()
                                      * (1 - got.value(0, u"Risk_Reduction"_s).toDouble())
                                  + 1;
            QVERIFY(qFuzzyCompare(got.value(0, u"Risk_Factor"_s).toDouble(), factor));
            recalculateRisks(p);
            QVERIFY(qFuzzyCompare(m_db.scalar(QStringLiteral("select Adj_Risk_Factor from Risks where Project_Index = :Project_Index"), project(p)).toDouble(),
                                  got.value(0, u"Adj_Risk_Factor"_s).toDouble()));
        } else if (table == QLatin1String("Resources")) {
            QVERIFY(firstColumn(QStringLiteral("select Resource_Name_Short from Resources_Type_L")).contains(got.value(0, u"Resource_Type"_s).toString()));
            inRange(0, "Dependability", 12);
            inRange(0, "Availability", 12);
            inRange(0, "Relative_Value", 7);
            inRange(0, "Cost_Factor", 8);
            // The cost factor is checked for its range above but does not enter the product.
            QCOMPARE(got.value(0, u"Adjustment_Factor"_s).toDouble(),
                     got.value(0, u"Dependability"_s).toDouble() * got.value(0, u"Availability"_s).toDouble() * got.value(0, u"Relative_Value"_s).toDouble());
        } else {
            // One row is certain to be enough, since the sub-type has a unique index; its tag
            // names the range for the weights.
            const Rows type = m_db.query(QStringLiteral("select Influence_Type, Weight_Tag from Influences_Type_L where Influence_Sub_Type = :s"),
                                         {{QStringLiteral("s"), sub}});
            QCOMPARE(type.size(), 1);
            const QStringList values = firstColumn(QStringLiteral("select Value_Value from Influences_Value_Codes_L where Value_Code_Flt = '%1'").arg(sub));
            for (int i = 0; i < got.size(); ++i) {
                QCOMPARE(got.value(i, u"Influence_Type"_s).toString(), type.value(0, 0).toString());
                // A default rating must be one that the value list offers. Both sides are compared
                // as text, because firstColumn() returns text.
                QVERIFY2(values.contains(got.value(i, u"Planned_Influence"_s).toString()), qPrintable(got.value(i, u"Influence_Name"_s).toString()));
                // The actual rating has to be null and not 0, as 0 can itself be a rating in a
                // value list.
                QVERIFY(got.value(i, u"Actual_Influence"_s).isNull());
                inRange(i, "Influence_Weight", type.value(0, 1).toInt());
                // The median is the default rating in the units the list shows (stored value / 100).
                QCOMPARE(got.value(i, u"Median_Influence"_s).toDouble() * 100, got.value(i, u"Planned_Influence"_s).toDouble());
            }
            // Overwrites the factors in the table, while got keeps the ones from the script.
            // Reading by rowid both times keeps row i the same row.
            recalculateInfluences(p, sub);
            const Rows after = m_db.query(mine + QStringLiteral(" order by rowid"), project(p));
            for (int i = 0; i < got.size(); ++i)
                QVERIFY2(std::abs(after.value(i, u"Influence_Factor"_s).toDouble() - got.value(i, u"Influence_Factor"_s).toDouble()) < 1e-9,
                         qPrintable(got.value(i, u"Influence_Name"_s).toString()));
        }
    }

    // The factors at the default (nominal) ratings, computed from the default rows as the
    // windows and the estimation compute them.
    void nominalFactors_data()
    {
        QTest::addColumn<QString>("bunch");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        // The factors of the project's rows must add up to 35 here, and to 25 or 20 in the
        // following rows, for the result to be exactly 1.
        QTest::newRow("FCPT value adjustment factor 0.65 + 35/100") << "Influence.FCPT" << 1.0 << 1e-9;
        QTest::newRow("DAPT 1.25 - 25/100") << "Influence.DAPT" << 1.0 << 1e-9;
        QTest::newRow("OBPT 1.25 - 25/100") << "Influence.OBPT" << 1.0 << 1e-9;
        QTest::newRow("TEST 1.2 - 20/100") << "Influence.TEST" << 1.0 << 1e-9;
        QTest::newRow("COMO effort adjustment factor") << "Influence.COMO" << 1.0 << 1e-9;
        // 0.91 + 0.01 x (3.72 + 3.04 + 4.24 + 3.29 + 4.68); whole stored values cost at most 0.005.
        QTest::newRow("COM2 exponent at nominal") << "Influence.COM2" << 1.0997 << 0.005;
        // Published technical factor 0.6 + 0.01 x sum(weight x rating): 0.6 + 0.01 x 42.
        QTest::newRow("UCPT technical factor") << "Influence.UPRD" << 1.02 << 1e-9;
        // Published environmental factor 1.4 - 0.03 x 13.5, with the two turned factors rated back.
        QTest::newRow("UCPT environmental factor") << "Influence.UPRJ" << 0.995 << 1e-9;
        QTest::newRow("quality factor") << "QualityL" << 1.0 << 1e-9;
        QTest::newRow("risk factor") << "Risks" << 1.09 << 1e-9;
        QTest::newRow("resource factor") << "Resources" << 1.0 << 1e-9;
    }

    void nominalFactors()
    {
        QFETCH(QString, bunch);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        const int p = newProject();
        runBunch(bunch, p);
        const QString sub = bunch.section(u'.', 1);
        // The quality, risk and resource bunches have no sub-type; the first two are recalculated
        // in their own branches further down.
        if (!sub.isEmpty())
            recalculateInfluences(p, sub);
        // Filtering by method works with the sub-type's name because the two agree for the methods
        // that use this text. The use case branches filter by sub-type instead.
        const QString ofType = QStringLiteral("influence_type = '%1'").arg(sub);
        // Stays NAN for a bunch that no branch handles, and the final comparison then fails.
        double factor = NAN;
        if (sub == QLatin1String("FCPT"))
            factor = 0.65 + sum(QStringLiteral("Influence_Factor"), p, ofType) / 100;
        else if (sub == QLatin1String("DAPT") || sub == QLatin1String("OBPT"))
            factor = 1.25 - sum(QStringLiteral("Influence_Factor"), p, ofType) / 100;
        else if (sub == QLatin1String("TEST"))
            factor = 1.2 - sum(QStringLiteral("Influence_Factor"), p, ofType) / 100;
        else if (sub == QLatin1String("COMO")) {
            // The COMO factors are multiplied, not added, so the product has to start from 1.
            factor = 1;
            for (const QVariantList &row : m_db.query(QStringLiteral("select Influence_Factor from Influences where Project_Index = :Project_Index and influence_type ='COMO'"),
                                                      project(p))
                                               .rows)
                factor *= row.at(0).toDouble();
        } else if (sub == QLatin1String("COM2"))
            factor = sum(QStringLiteral("Influence_Factor"), p, ofType) / 5;
        else if (sub == QLatin1String("UPRD"))
            factor = 0.6 + 0.01 * sum(QStringLiteral("Influence_Weight * Planned_Influence / 100.0"), p, QStringLiteral("Influence_Sub_Type = 'UPRD'"));
        else if (sub == QLatin1String("UPRJ")) {
            // Part-time staff and a difficult language count against the project: the rows
            // turned round carry 5 minus the published rating.
            double ef = 0;
            // Uses the stored weights and ratings directly. Influence_Factor is no help here,
            // since it is already divided by the average weight.
            for (const QVariantList &row : m_db.query(QStringLiteral("select Influence_Name, Influence_Weight, Planned_Influence from Influences "
                                                                     "where Project_Index = :Project_Index and Influence_Sub_Type = 'UPRJ'"),
                                                      project(p))
                                               .rows) {
                const QString id = row.at(0).toString().section(u' ', 0, 0);
                const double rating = row.at(2).toDouble() / 100;
                // E1 to E6 have weights of 6.5 together and a rating of 3, which gives 19.5. E7
                // and E8 are stored as 2, so each adds -(5 - 2) = -3, and the sum is 13.5.
                ef += id == QLatin1String("E7") || id == QLatin1String("E8") ? -row.at(1).toDouble() * (5 - rating) : row.at(1).toDouble() * rating;
            }
            factor = 1.4 - 0.03 * ef;
        } else if (bunch == QLatin1String("QualityL")) {
            recalculateQualities(p);
            // Rows without a weighted factor are left out of the mean instead of counting as 0.
            factor = m_db.scalar(QStringLiteral("select avg(w_adjustment_factor) from Qualitys where Project_index = :Project_Index and not w_adjustment_factor is null"),
                                 project(p))
                         .toDouble();
        } else if (bunch == QLatin1String("Risks")) {
            recalculateRisks(p);
            factor = 1;
            // Only the part above 1 is added per risk: factors of 1.09 and 1.2 would give 1.29,
            // not their product.
            for (const QVariantList &row : m_db.query(QStringLiteral("select Adj_Risk_Factor from Risks where Project_index = :Project_Index"), project(p)).rows)
                factor += row.at(0).toDouble() - 1;
            // However many risks a project has, they can at most double the result.
            factor = qMin(factor, 2.0);
        } else if (bunch == QLatin1String("Resources")) {
            // The reciprocal is taken because better resources have a higher adjustment factor and
            // must lower the result.
            factor = 1 / m_db.scalar(QStringLiteral("select avg(Adjustment_Factor) from Resources where Project_index = :Project_Index"), project(p)).toDouble();
        }
        QVERIFY2(std::abs(factor - expected) <= tolerance, qPrintable(QString::number(factor, 'g', 10)));
    }

    void cocomo81_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<LevelValues>("multipliers");
        // Marks a level that the driver does not have. The test then demands that the value list
        // has no entry for it.
        const double n = NAN;
        QTest::newRow("RELY") << "RELY" << LevelValues{0.75, 0.88, 1, 1.15, 1.40, n};
        QTest::newRow("DATA") << "DATA" << LevelValues{n, 0.94, 1, 1.08, 1.16, n};
        QTest::newRow("CPLX") << "CPLX" << LevelValues{0.70, 0.85, 1, 1.15, 1.30, 1.65};
        QTest::newRow("TIME") << "TIME" << LevelValues{n, n, 1, 1.11, 1.30, 1.66};
        QTest::newRow("STOR") << "STOR" << LevelValues{n, n, 1, 1.06, 1.21, 1.56};
        QTest::newRow("VIRT") << "VIRT" << LevelValues{n, 0.87, 1, 1.15, 1.30, n};
        QTest::newRow("TURN") << "TURN" << LevelValues{n, 0.87, 1, 1.07, 1.15, n};
        QTest::newRow("ACAP") << "ACAP" << LevelValues{1.46, 1.19, 1, 0.86, 0.71, n};
        QTest::newRow("AEXP") << "AEXP" << LevelValues{1.29, 1.13, 1, 0.91, 0.82, n};
        QTest::newRow("PCAP") << "PCAP" << LevelValues{1.42, 1.17, 1, 0.86, 0.70, n};
        QTest::newRow("VEXP") << "VEXP" << LevelValues{1.21, 1.10, 1, 0.90, n, n};
        QTest::newRow("LEXP") << "LEXP" << LevelValues{1.14, 1.07, 1, 0.95, n, n};
        QTest::newRow("MODP") << "MODP" << LevelValues{1.24, 1.10, 1, 0.91, 0.82, n};
        QTest::newRow("TOOL") << "TOOL" << LevelValues{1.24, 1.10, 1, 0.91, 0.83, n};
        QTest::newRow("SCED") << "SCED" << LevelValues{1.23, 1.08, 1, 1.04, 1.10, n};
    }

    // The value list offers each published multiplier of the driver under its rating, and the
    // driver's default row is nominal and names its rating scale.
    void cocomo81()
    {
        QFETCH(QString, driver);
        QFETCH(LevelValues, multipliers);
        // The list is read again for each driver, with the full driver set, because the "nominal"
        // label is expanded from it.
        const QHash<QString, int> map = driverValues(m_db, QStringLiteral("COMO"), Cocomo81Drivers);
        QString first, last;
        for (int l = 0; l < Levels.size(); ++l) {
            const QString key = driver + u' ' + Levels.at(l);
            // NAN is unequal to itself, so it has to be recognised with isnan and not by
            // comparison.
            if (std::isnan(multipliers.at(l))) {
                QVERIFY2(!map.contains(key), qPrintable(key));
                continue;
            }
            QVERIFY2(map.contains(key), qPrintable(key));
            QCOMPARE(map.value(key), qRound(multipliers.at(l) * 100));
            // Collects the ends of the scale as they appear in the row's name. For RELY the first
            // part is "VL 0.75" and the last "VH 1.40", so the name must end with "(VL 0.75..VH
            // 1.40)".
            const QString part = Levels.at(l) + u' ' + QString::number(multipliers.at(l), 'f', 2);
            if (first.isEmpty())
                first = part;
            last = part;
        }
        const int p = newProject();
        runBunch(QStringLiteral("Influence.COMO"), p);
        // The space before the wildcard ends the driver code, so only names whose whole first word
        // is the driver are matched.
        const Rows row = m_db.query(QStringLiteral("select Influence_Name, Planned_Influence from Influences where Project_Index = :p and Influence_Name like :d"),
                                    {{QStringLiteral("p"), p}, {QStringLiteral("d"), driver + QStringLiteral(" %")}});
        QCOMPARE(row.size(), 1);
        QVERIFY2(row.value(0, 0).toString().endsWith(u'(' + first + QStringLiteral("..") + last + u')'), qPrintable(row.value(0, 0).toString()));
        // 100 is the stored form of the multiplier 1.00.
        QCOMPARE(row.value(0, 1).toInt(), 100);
    }

    void scaleFactors_data()
    {
        QTest::addColumn<QString>("driver");
        for (const QString &d : ScaleFactors)
            QTest::newRow(qPrintable(d)) << d;
    }

    // A rating of scale factor value SF is stored as 100 x (0.91 + 0.05 SF), to the nearest
    // whole number.
    void scaleFactors()
    {
        QFETCH(QString, driver);
        const QHash<QString, int> map = driverValues(m_db, QStringLiteral("COM2"), ScaleFactors);
        // The factor 0.05 follows from the mean over five rows: each scale factor must add 0.01 to
        // the exponent, so its own row has to carry five times as much.
        const LevelValues sf = scaleFactorValues(driver);
        for (int l = 0; l < Levels.size(); ++l) {
            const QString key = driver + u' ' + Levels.at(l);
            QVERIFY2(map.contains(key), qPrintable(key));
            // Comparing the distance, not a rounded value, accepts both neighbours of an exact
            // half: TEAM at VH gives 91 + 5 * 1.10 = 96.5, where 96 and 97 are equally near. The
            // small addition absorbs binary error.
            QVERIFY2(std::abs(map.value(key) - (91 + 5 * sf.at(l))) <= 0.5 + 1e-9, qPrintable(key));
        }
        // Five drivers with six levels make 30 entries, so an additional or misspelt name in the
        // list is noticed too.
        QCOMPARE(map.size(), ScaleFactors.size() * Levels.size());
    }

    void exponentByRating_data()
    {
        QTest::addColumn<int>("level");
        for (int l = 0; l < Levels.size(); ++l)
            QTest::newRow(qPrintable(Levels.at(l))) << l;
    }

    // All five scale factors at one rating: the mean of the row factors is the published
    // exponent 0.91 + 0.01 x the sum of the scale factors.
    void exponentByRating()
    {
        QFETCH(int, level);
        // The default rows are nominal; they serve as a frame whose ratings plan() replaces below.
        const int p = newProject();
        runBunch(QStringLiteral("Influence.COM2"), p);
        const QHash<QString, int> map = driverValues(m_db, QStringLiteral("COM2"), ScaleFactors);
        QHash<QString, int> planned;
        double sumSf = 0;
        for (const QString &d : ScaleFactors) {
            // A missing entry would silently become 0 here; scaleFactors() is the test that checks
            // that each one exists.
            planned.insert(d, map.value(d + u' ' + Levels.at(level)));
            sumSf += scaleFactorValues(d).at(level);
        }
        // The ratings must be written before the recalculation, because the stored factors still
        // belong to the nominal ratings until then.
        plan(p, QStringLiteral("COM2"), planned);
        recalculateInfluences(p, QStringLiteral("COM2"));
        // For nominal ratings the stored values nearest to the formula are 110, 106, 112, 107 and
        // 114. They add up to 549, so the mean factor is 1.098 against a published 1.0997.
        const double exponent = sum(QStringLiteral("Influence_Factor"), p, QStringLiteral("influence_type = 'COM2'")) / 5;
        // Each stored value is off by at most half a hundredth, so the mean of five is off by at
        // most 0.005 as well.
        QVERIFY2(std::abs(exponent - (0.91 + 0.01 * sumSf)) <= 0.005, qPrintable(QString::number(exponent)));
    }

    void useCaseFactors_data()
    {
        QTest::addColumn<QString>("subType");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<int>("nominal"); // stored nominal rating of the rows, as in the list
        // These weights add up to 14, which with a rating of 3 gives the 42 used in the technical
        // factor.
        QTest::newRow("technical") << "UPRD"
                                   << QStringList{u"T01"_s, u"T02"_s, u"T03"_s, u"T04"_s, u"T05"_s, u"T06"_s, u"T07"_s, u"T08"_s, u"T09"_s, u"T10"_s, u"T11"_s, u"T12"_s, u"T13"_s}
                                   << QList<double>{2, 1, 1, 1, 1, 0.5, 0.5, 2, 1, 1, 1, 1, 1} << 300;
        QTest::newRow("environmental") << "UPRJ" << QStringList{u"E1"_s, u"E2"_s, u"E3"_s, u"E4"_s, u"E5"_s, u"E6"_s, u"E7"_s, u"E8"_s}
                                       << QList<double>{1.5, 0.5, 1, 0.5, 1, 2, 1, 1} << 300;
    }

    // The published factors in their order with their weights (the two negative environmental
    // weights turned round), rated average: 3, or 5 - 3 for a factor turned round.
    void useCaseFactors()
    {
        QFETCH(QString, subType);
        QFETCH(QStringList, ids);
        QFETCH(QList<double>, weights);
        QFETCH(int, nominal);
        const int p = newProject();
        runBunch(QStringLiteral("Influence.") + subType, p);
        // The project is new and only this bunch was run for it, so no filter by sub-type is
        // needed. The rowid order is the order in which the bunch inserted the rows.
        const Rows rows = m_db.query(QStringLiteral("select Influence_Name, Influence_Weight, Planned_Influence from Influences "
                                                    "where Project_Index = :Project_Index order by rowid"),
                                     project(p));
        QCOMPARE(rows.size(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            // The space after the id makes sure that the id is the whole first word of the name.
            QVERIFY2(rows.value(i, 0).toString().startsWith(ids.at(i) + u' '), qPrintable(rows.value(i, 0).toString()));
            QCOMPARE(rows.value(i, 1).toDouble(), weights.at(i));
            const bool turned = ids.at(i) == QLatin1String("E7") || ids.at(i) == QLatin1String("E8");
            // With the nominal 300 a turned factor has to be stored as 500 - 300 = 200, which is a
            // rating of 2.
            QCOMPARE(rows.value(i, 2).toInt(), turned ? 500 - nominal : nominal);
        }
        // Sorting happens on the stored numbers, before the values become text, so the six ratings
        // from 0 to 5 come in numeric order.
        QCOMPARE(firstColumn(QStringLiteral("select Value_Value from Influences_Value_Codes_L where Value_Code_Flt = '%1' order by Value_Value").arg(subType)),
                 (QStringList{u"0"_s, u"100"_s, u"200"_s, u"300"_s, u"400"_s, u"500"_s}));
    }
};

QTEST_GUILESS_MAIN(TestDataScript)
#include "tst_data_script.moc"
