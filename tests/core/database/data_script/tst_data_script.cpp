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

using namespace quorimet;

namespace {

const QString ScriptFile = QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr");

// The factor windows' range rules for decimal fields (minimum, maximum).
QPair<double, double> floatRange(int rule)
{
    static const QPair<double, double> ranges[] = {
        {0, 1}, {0, 10}, {0.5, 0.99}, {0.1, 1}, {0.5, 1.5}, {0, 1}, {0.5, 2}, {1, 9.99}, {1, 1},
        {0, 15}, {0, 20}, {0.5, 1}, {0.5, 1}, {0.25, 1.5}, {1, 20}, {0, 0.5}, {0, 999999.5}};
    rule = std::abs(rule);
    return rule >= 1 && rule <= 17 ? ranges[rule - 1] : QPair<double, double>{NAN, NAN};
}

ScriptRunResult createDatabase(Database &db, const QString &dir)
{
    QDir().mkpath(dir);
    const QString scratch = QDir(dir).filePath(QStringLiteral("~execsql.sql"));
    scrambleFile(ScriptFile, scratch);
    db.open(dir, true);
    NullProgress progress;
    return RunScript(scratch, db, progress);
}

// Rating levels of the COCOMO drivers, in published order.
const QStringList Levels{"VL", "L", "N", "H", "VH", "XH"};
using LevelValues = QList<double>; // one per level, NAN where the driver has no such rating

// The value list of a sub-type read as (driver, level) -> stored value. A label is the
// value, then groups "DRIVER [DRIVER...] LEVEL" separated by ", "; "nominal" names level N
// and "all" every driver.
QHash<QString, int> driverValues(Database &db, const QString &subType, const QStringList &drivers)
{
    QHash<QString, int> map;
    const Rows rows = db.query(QStringLiteral("select Value_Code, Value_Value from Influences_Value_Codes_L where Value_Code_Flt = :s"),
                               {{QStringLiteral("s"), subType}});
    for (const QVariantList &row : rows.rows) {
        const QString label = row.at(0).toString();
        const QString groups = label.section(u' ', 1);
        for (const QString &group : groups.split(QStringLiteral(", "))) {
            QStringList words = group.split(u' ', Qt::SkipEmptyParts);
            QString level = words.takeLast();
            if (level == QLatin1String("nominal"))
                level = QStringLiteral("N");
            if (words.isEmpty() || words == QStringList{QStringLiteral("all")})
                words = drivers;
            for (const QString &driver : words) {
                const QString key = driver + u' ' + level;
                if (map.contains(key))
                    qWarning("%s named twice in the %s list", qPrintable(key), qPrintable(subType));
                map.insert(key, row.at(1).toInt());
            }
        }
    }
    return map;
}

const QStringList Cocomo81Drivers{"RELY", "DATA", "CPLX", "TIME", "STOR", "VIRT", "TURN", "ACAP",
                                  "AEXP", "PCAP", "VEXP", "LEXP", "MODP", "TOOL", "SCED"};
const QStringList ScaleFactors{"PREC", "FLEX", "RESL", "TEAM", "PMAT"};

// COCOMO II.2000 scale factor values by level VL .. XH.
LevelValues scaleFactorValues(const QString &driver)
{
    static const QHash<QString, LevelValues> values{
        {"PREC", {6.20, 4.96, 3.72, 2.48, 1.24, 0}},
        {"FLEX", {5.07, 4.05, 3.04, 2.03, 1.01, 0}},
        {"RESL", {7.07, 5.65, 4.24, 2.83, 1.41, 0}},
        {"TEAM", {5.48, 4.38, 3.29, 2.19, 1.10, 0}},
        {"PMAT", {7.80, 6.24, 4.68, 3.12, 1.56, 0}}};
    return values.value(driver);
}

} // namespace

class TestDataScript : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    Database m_db;
    ScriptRunResult m_result;
    QString m_scriptText; // the plain script without its comments
    int m_lastProject = 100;

    int newProject() { return ++m_lastProject; }

    QVariantMap project(int index) const { return {{QStringLiteral("Project_Index"), index}}; }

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
        QVariantMap params = project(projectIndex);
        if (!subType.isEmpty())
            params.insert(QStringLiteral("Influence_Sub_Type"), subType);
        const Rows r = m_db.query(sums, params);
        const int count = r.value(0, QStringLiteral("count_")).toInt();
        if (count <= 0)
            return;
        const double total = r.value(0, QStringLiteral("sum_")).toDouble();
        params.insert(QStringLiteral("average"), (subType.isEmpty() ? total : std::nearbyint(total)) / count);
        m_db.exec(update, params);
    }

    void recalculateInfluences(int projectIndex, const QString &subType)
    {
        recalculate(QStringLiteral("select sum(Influence_Weight) as sum_, count(Influence_Weight) count_ from Influences.db "
                                   " where project_index = :project_index  and Influence_Sub_Type=:Influence_Sub_Type "),
                    QStringLiteral("update Influences.db set Influence_Factor = Planned_Influence * Influence_Weight / :average / 100 "
                                   " where project_index = :project_index and Influence_Sub_Type=:Influence_Sub_Type"),
                    projectIndex, subType);
    }

    void recalculateQualities(int projectIndex)
    {
        recalculate(QStringLiteral("select sum(Weight) as sum_, count(Weight) count_ from Qualitys.db where project_index = :project_index"),
                    QStringLiteral("update Qualitys.db set W_Adjustment_Factor = Adjustment_Factor * weight / :average  where project_index = :project_index"),
                    projectIndex);
    }

    void recalculateRisks(int projectIndex)
    {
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
        const Rows rows = m_db.query(QStringLiteral("select rowid, Influence_Name from Influences where Project_Index = :Project_Index and Influence_Sub_Type = :s"),
                                     {{QStringLiteral("Project_Index"), projectIndex}, {QStringLiteral("s"), subType}});
        for (const QVariantList &row : rows.rows) {
            const QString driver = row.at(1).toString().section(u' ', 0, 0);
            QVERIFY2(byDriver.contains(driver), qPrintable(row.at(1).toString()));
            m_db.exec(QStringLiteral("update Influences set Planned_Influence = :v where rowid = :id"),
                      {{QStringLiteral("v"), byDriver.value(driver)}, {QStringLiteral("id"), row.at(0)}});
        }
    }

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
        QVERIFY(m_root.isValid());
        QVERIFY2(QFile::exists(ScriptFile), qPrintable(ScriptFile));
        m_result = createDatabase(m_db, m_root.filePath(QStringLiteral("db")));

        const QString plain = m_root.filePath(QStringLiteral("plain.sql"));
        scrambleFile(ScriptFile, plain);
        QFile f(plain);
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_scriptText = QString::fromUtf8(f.readAll());
        m_scriptText.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    }

    void everyStatementRuns()
    {
        QVERIFY2(m_result.failures.isEmpty(), qPrintable(m_result.failures.join(QLatin1String("\n"))));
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
        again.exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Old')"));
        again.close();
        const ScriptRunResult second = createDatabase(again, dir);
        QVERIFY2(second.failures.isEmpty(), qPrintable(second.failures.join(QLatin1String("\n"))));
        QCOMPARE(second.skippedDrops, 0);
        const Rows tables = m_db.query(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"));
        QCOMPARE(again.query(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name")).rows,
                 tables.rows);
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
            << QStringList{"Project_Index AUTOINC", "Project_Name CHAR(40)", "Product_Name_Long CHAR(40)", "Product_Name_Short CHAR(8)",
                           "Product_Type CHAR(4)", "Project_Type CHAR(4)", "Project_Technology CHAR(4)", "Maximum_Effort INTEGER",
                           "Minimum_Effort INTEGER", "Maximum_Time INTEGER", "Minimum_Time INTEGER", "Requirement_Change_Rate FLOAT",
                           "Nr_Locs INTEGER", "Nr_Stmts INTEGER", "Nr_Funct_Points INTEGER", "Nr_Data_Points INTEGER",
                           "Nr_Objt_Points INTEGER", "Nr_UseCase_Points INTEGER", "Nr_Test_Points INTEGER", "Nr_Error_Points INTEGER",
                           "FWD_Nr_Locs INTEGER", "FWD_Nr_Stmts INTEGER", "FWD_Nr_Funct_Points INTEGER", "FWD_Nr_Data_Points INTEGER",
                           "FWD_Nr_Objt_Points INTEGER", "FWD_Nr_UseCase_Points INTEGER", "FWD_Nr_Test_Points INTEGER",
                           "FWD_Nr_Error_Points INTEGER", "Complexity_Rate FLOAT", "Quality_Rate FLOAT", "Annual_Change_Rate FLOAT",
                           "Coverage_Rate FLOAT", "Planned_Complexity_Rate FLOAT", "Planned_Quality_Rate FLOAT",
                           "Planned_Annual_Change_Rat FLOAT", "Planned_Coverage_Rate FLOAT", "Nr_Components INTEGER",
                           "Nr_Procedures INTEGER", "Nr_Procs_Tested INTEGER", "Nr_Errors INTEGER", "Nr_Files INTEGER",
                           "Nr_Records INTEGER", "Nr_Data INTEGER", "Nr_Data_tested INTEGER", "Nr_Stmts_Tested INTEGER",
                           "Overhead_Rate FLOAT", "Monthly_Personnel_Cost INTEGER"}
            << QStringList{"Project_Index"};
        QTest::newRow("Actors") << "Actors"
            << QStringList{"Project_Index INTEGER", "Actor_Name CHAR(40)", "Actor_Type CHAR(4)", "Nr_Roles INTEGER", "Nr_Views INTEGER", "Change_Rate FLOAT"}
            << QStringList{"Project_Index", "Actor_Name"};
        const auto measurement = [](const char *table, const char *name, const char *type, QStringList counters) {
            QStringList columns{"Project_Index INTEGER", QString::fromLatin1(name) + " CHAR(40)", QString::fromLatin1(type) + " CHAR(4)"};
            for (const QString &c : counters)
                columns.append(c + " INTEGER");
            columns.append("Change_Rate FLOAT");
            QTest::newRow(table) << QString::fromLatin1(table) << columns << QStringList{"Project_Index", QString::fromLatin1(name)};
        };
        measurement("Use_Cases", "Use_Case_Name", "Use_Case_Type", {"Nr_Paths", "Nr_Steps", "Nr_Inputs", "Nr_Outputs"});
        measurement("Objects", "Object_Name", "Object_Type", {"Nr_Relations", "Nr_Methods", "Nr_Keys", "Nr_Attributes"});
        measurement("Interfaces", "Interface_Name", "Interface_Type", {"Nr_Sources", "Nr_Operations", "Nr_Arguments", "Nr_Results"});
        measurement("Components", "Component_Name", "Component_Type", {"Nr_Locs", "Nr_Stmts", "Nr_Functs", "Nr_Branches"});
        measurement("TestCases", "TestCase_Name", "TestCase_Type", {"Nr_Arguments", "Nr_Results", "Nr_Objects", "Nr_Steps"});
        QTest::newRow("Qualitys") << "Qualitys"
            << QStringList{"Project_Index INTEGER", "Quality_Name CHAR(40)", "Internal_Index AUTOINC", "Quality_Type CHAR(4)",
                           "Weight INTEGER", "Median_Score FLOAT", "Planned_Score FLOAT", "Actual_Score FLOAT",
                           "Adjustment_Factor FLOAT", "W_Adjustment_Factor FLOAT", "System_Field INTEGER"}
            << QStringList{"Internal_Index"};
        QTest::newRow("Resources") << "Resources"
            << QStringList{"Project_Index INTEGER", "Resource_Name CHAR(40)", "Resource_Type CHAR(4)", "Dependability FLOAT",
                           "Availability FLOAT", "Relative_Value FLOAT", "Cost_Factor FLOAT", "Adjustment_Factor FLOAT"}
            << QStringList{"Project_Index", "Resource_Name"};
        QTest::newRow("Risks") << "Risks"
            << QStringList{"Project_Index INTEGER", "Risk_Name CHAR(40)", "Risk_Type CHAR(4)", "Risk_Weight INTEGER", "Risk_Exposure FLOAT",
                           "Risk_Probability FLOAT", "Risk_Reduction FLOAT", "Risk_Factor FLOAT", "Adj_Risk_Factor FLOAT"}
            << QStringList{"Project_Index", "Risk_Name"};
        QTest::newRow("Influences") << "Influences"
            << QStringList{"Project_Index INTEGER", "Influence_Name CHAR(40)", "Influence_Type CHAR(4)", "Influence_Sub_Type CHAR(4)",
                           "Influence_Weight FLOAT", "Median_Influence FLOAT", "Planned_Influence INTEGER", "Actual_Influence INTEGER",
                           "Influence_Factor FLOAT"}
            << QStringList{};
        QTest::newRow("Productivitys") << "Productivitys"
            << QStringList{"Productivity_Name CHAR(40)", "Productivity_Type CHAR(4)", "Project_Type CHAR(4)", "Project_Technology CHAR(4)",
                           "Nr_Units INTEGER", "Nr_Person_Months FLOAT", "Nr_Calender_Months INTEGER", "Total_Costs INTEGER"}
            << QStringList{"Productivity_Name", "Productivity_Type", "Project_Type", "Project_Technology"};
        const auto code = [](const char *table, const char *ordering, const char *prefix) {
            const QString p = QString::fromLatin1(prefix);
            QTest::newRow(table) << QString::fromLatin1(table)
                                 << QStringList{QString::fromLatin1(ordering) + " INTEGER", p + "_Short CHAR(4)", p + "_Long CHAR(15)"}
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
        QTest::newRow("Actors_Type_L") << "Actors_Type_L"
            << QStringList{"Actors_Name_i INTEGER", "Actors_Name_Short CHAR(4)", "Actors_Name_Long CHAR(15)", "Actors_Weight INTEGER"}
            << QStringList{"Actors_Name_i"};
        QTest::newRow("Qualitys_Type_L") << "Qualitys_Type_L" << QStringList{"Quality_Name_Short CHAR(4)", "Quality_Name_Long CHAR(25)"}
                                         << QStringList{"Quality_Name_Short"};
        QTest::newRow("Productivitys_Type_L") << "Productivitys_Type_L"
            << QStringList{"Productivity_Name_Short CHAR(4)", "Productivity_Name_Long CHAR(30)"} << QStringList{"Productivity_Name_Short"};
        QTest::newRow("SizeUnits") << "SizeUnits" << QStringList{"SizeUnits_i INTEGER", "SizeUnits_Short CHAR(4)", "SizeUnits_Long CHAR(30)"}
                                   << QStringList{"SizeUnits_i"};
        QTest::newRow("Influences_Type_L") << "Influences_Type_L"
            << QStringList{"Influence_Name_i AUTOINC", "Method_Name_Long CHAR(30)", "Influence_Name_Long CHAR(40)", "Weight_Picture CHAR(4)",
                           "Weight_Tag INTEGER", "Influence_Type CHAR(4)", "Influence_Sub_Type CHAR(4)"}
            << QStringList{"Influence_Name_i"};
        QTest::newRow("Influences_Value_Codes_L") << "Influences_Value_Codes_L"
            << QStringList{"Value_Code_Flt CHAR(4)", "Value_Code CHAR(30)", "Value_Value INTEGER"} << QStringList{"Value_Code_Flt", "Value_Value"};
        QTest::newRow("DBVersion") << "DBVersion" << QStringList{"DataBaseVersion CHAR(3)"} << QStringList{};
        QTest::newRow("Tech_Storage") << "Tech_Storage" << QStringList{"Bunch_Id CHAR(20)", "Statement_Text MEMO"} << QStringList{};
    }

    void schema()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, key);
        QStringList actual;
        for (const ColumnInfo &c : m_db.columns(table))
            actual.append(c.name + u' '
                          + (c.autoIncrement ? QStringLiteral("AUTOINC")
                             : c.declaredType.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0 ? QStringLiteral("MEMO")
                                                                                                          : c.declaredType.toUpper()));
        QCOMPARE(actual, columns);
        QStringList actualKey;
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
        const Rows list = m_db.query(QStringLiteral("select name, \"unique\" from pragma_index_list(:t)"), {{QStringLiteral("t"), table}});
        int found = -1;
        for (int i = 0; i < list.size(); ++i)
            if (list.value(i, 0).toString() == index)
                found = i;
        QVERIFY2(found >= 0, qPrintable(index));
        QCOMPARE(list.value(found, 1).toBool(), unique);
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
        QTest::newRow("project name") << "insert into ProductProjects (Project_Name) values (:a)" << QVariantMap{{"a", "Billing"}}
                                      << QVariantMap{{"a", "Billing 2"}} << false;
        QTest::newRow("productivity")
            << "insert into Productivitys (Productivity_Name,Productivity_Type,Project_Type,Project_Technology,Nr_Units) values (:a,:b,:c,:d,1)"
            << QVariantMap{{"a", "Old"}, {"b", "KLOC"}, {"c", "DEVL"}, {"d", "PROC"}}
            << QVariantMap{{"a", "Old"}, {"b", "KLOC"}, {"c", "DEVL"}, {"d", "RELA"}} << false;
        QTest::newRow("actor of a project") << "insert into Actors (Project_Index,Actor_Name) values (:a,:b)"
                                            << QVariantMap{{"a", 1}, {"b", "Clerk"}} << QVariantMap{{"a", 2}, {"b", "Clerk"}} << false;
        QTest::newRow("use case of a project") << "insert into Use_Cases (Project_Index,Use_Case_Name) values (:a,:b)"
                                               << QVariantMap{{"a", 1}, {"b", "Book"}} << QVariantMap{{"a", 2}, {"b", "Book"}} << false;
        QTest::newRow("influence sub-type") << "insert into Influences_Type_L (Influence_Type,Influence_Sub_Type) values (:a,:b)"
                                            << QVariantMap{{"a", "FCPT"}, {"b", "FCPT"}} << QVariantMap{{"a", "FCPT"}, {"b", "FCP2"}} << true;
        QTest::newRow("value of a sub-type") << "insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values (:a,'x',:b)"
                                             << QVariantMap{{"a", "FCPT"}, {"b", 300}} << QVariantMap{{"a", "FCPT"}, {"b", 250}} << true;
    }

    void keys()
    {
        QFETCH(QString, insert);
        QFETCH(QVariantMap, first);
        QFETCH(QVariantMap, other);
        QFETCH(bool, shipped);
        // A copy, so that the rows written here stay out of the other tests.
        QTemporaryDir dir;
        QVERIFY(QFile::copy(Database::databaseFile(m_db.directory()), Database::databaseFile(dir.path())));
        Database db;
        db.open(dir.path());
        if (!shipped)
            db.exec(insert, first);
        try {
            db.exec(insert, first);
            QFAIL("duplicate key accepted");
        } catch (const DbError &e) {
            QVERIFY2(e.isKeyViolation(), qPrintable(e.message()));
            QVERIFY(e.message().startsWith(QLatin1String("Key violation")));
        }
        db.exec(insert, other);
    }

    // Every code the logic names is there.
    void codes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("required");
        QTest::newRow("methods") << "Influences_Type_L" << "Influence_Type" << QStringList{"COMO", "COM2", "FCPT", "DAPT", "OBPT", "UCPT", "TEST", "ERRO"};
        QTest::newRow("sub-types") << "Influences_Type_L" << "Influence_Sub_Type"
                                   << QStringList{"COMO", "COM2", "FCPT", "DAPT", "OBPT", "UPRJ", "UPRD", "TEST", "ERRO"};
        QTest::newRow("experience units") << "Productivitys_Type_L" << "Productivity_Name_Short"
                                          << QStringList{"KLOC", "KDSI", "FCPT", "DAPT", "OBPT", "UCPT", "TEST", "ERRO"};
        QTest::newRow("COCOMO-II units") << "SizeUnits" << "SizeUnits_Short" << QStringList{"KDSI", "FCPT", "DAPT", "OBPT", "UCPT", "TEST"};
        QTest::newRow("project types") << "Projects_Type_L" << "Project_Type_Short" << QStringList{"PROT", "DEVL", "EVOL", "MIGR", "INTG"};
        QTest::newRow("technologies") << "Project_Technology_L" << "Project_Technology_Short" << QStringList{"PROC", "RELA", "OOPD", "WEBB"};
        QTest::newRow("product types") << "Products_Type_L" << "Product_Type_Short" << QStringList{"PC", "INTG", "DIST", "WEB", "REAL"};
        QTest::newRow("actor types") << "Actors_Type_L" << "Actors_Name_Short" << QStringList{"REAL", "DATA", "PROG"};
        QTest::newRow("use case types") << "Use_Cases_Type_L" << "Use_Case_Name_Short" << QStringList{"BATC", "ONLI", "DIST", "WEB", "SYST", "REAL"};
        QTest::newRow("object types") << "Objects_Type_L" << "Object_Name_Short" << QStringList{"FILE", "DATA", "VIEW", "OBJT"};
        QTest::newRow("interface types") << "Interfaces_Type_L" << "Interface_Name_Short" << QStringList{"FILE"};
        QTest::newRow("risk types") << "Risks_Type_L" << "Risk_Name_Short" << QStringList{"ORG"};
        QTest::newRow("resource types") << "Resources_Type_L" << "Resource_Name_Short" << QStringList{"PERS"};
        QTest::newRow("ISO/IEC 25010 characteristics") << "Qualitys_Type_L" << "Quality_Name_Short"
                                                       << QStringList{"FUNC", "PERF", "COMP", "USAB", "RELI", "SECU", "MAIN", "PORT"};
    }

    void codes()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QStringList, required);
        const QStringList present = firstColumn(QStringLiteral("select %1 from %2").arg(column, table));
        for (const QString &code : required)
            QVERIFY2(present.contains(code), qPrintable(code + u' ' + present.join(u',')));
        // Every row has a long text to show.
        const QList<ColumnInfo> cols = m_db.columns(table);
        for (const ColumnInfo &c : cols)
            if (c.name.endsWith(QLatin1String("_Long")))
                QCOMPARE(m_db.scalar(QStringLiteral("select count(*) from %1 where %2 is null or trim(%2) = ''").arg(table, c.name)).toInt(), 0);
    }

    // The rows that upgrading an older database adds are the same in a new one.
    void upgradeRowsAsWritten()
    {
        QCOMPARE(m_db.query(QStringLiteral("select Actors_Name_i, Actors_Name_Short, Actors_Name_Long, Actors_Weight from Actors_Type_L order by 1")).rows,
                 (QList<QVariantList>{{1, "REAL", "RReal", 3}, {2, "DATA", "Data", 2}, {3, "PROG", "Prog", 1}}));
        QCOMPARE(m_db.query(QStringLiteral("select Object_Name_i, Object_Name_Long from Objects_Type_L where Object_Name_Short = 'OBJT'")).rows,
                 (QList<QVariantList>{{6, "Object"}}));
        QCOMPARE(bunch(QStringLiteral("Risks")),
                 (QStringList{"delete from Risks where Project_Index = :Project_Index",
                              "insert into Risks (Project_Index,Risk_Name,Risk_Type,Risk_Weight,Risk_Exposure,Risk_Probability,Risk_Reduction,"
                              "Risk_Factor,Adj_Risk_Factor) values (:Project_Index,'Default','ORG',1,1,0.1,0.1,1.09,1.09)"}));
        QCOMPARE(bunch(QStringLiteral("Resources")),
                 (QStringList{"delete from Resources where Project_Index = :Project_Index",
                              "insert into Resources (Project_Index,Resource_Name,Resource_Type,Dependability,Availability,Relative_Value,"
                              "Cost_Factor,Adjustment_Factor) values (:Project_Index,'Default','PERS',1,1,1,1,1)"}));
    }

    // No text of the script was cut to fit its column: every stored text stands in the script
    // as a whole literal.
    void textsFitTheirColumns()
    {
        for (const QVariantList &t : m_db.query(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%'")).rows) {
            const QString table = t.at(0).toString();
            for (const ColumnInfo &c : m_db.columns(table)) {
                if (c.charWidth <= 0)
                    continue;
                for (const QVariantList &v : m_db.query(QStringLiteral("select distinct %1 from %2 where %1 is not null").arg(c.name, table)).rows) {
                    QString literal = v.at(0).toString();
                    literal.replace(u'\'', QStringLiteral("''"));
                    QVERIFY2(m_scriptText.contains(u'\'' + literal + u'\''), qPrintable(table + u'.' + c.name + QStringLiteral(": ") + literal));
                }
            }
        }
    }

    void methodList()
    {
        const Rows methods = m_db.query(QStringLiteral("Select distinct Method_Name_Long,Influence_Type from Influences_Type_L order by 1"));
        QStringList seen;
        for (const QVariantList &row : methods.rows)
            seen.append(row.at(1).toString());
        seen.sort();
        QCOMPARE(seen, (QStringList{"COM2", "COMO", "DAPT", "ERRO", "FCPT", "OBPT", "TEST", "UCPT"}));
        const Rows subTypes = m_db.query(QStringLiteral("select Influence_Sub_Type, Influence_Type, Weight_Tag, Weight_Picture from Influences_Type_L"));
        QCOMPARE(subTypes.size(), 9);
        for (const QVariantList &row : subTypes.rows) {
            const QString sub = row.at(0).toString();
            QCOMPARE(row.at(1).toString(), sub.startsWith(QLatin1String("UPR")) ? QStringLiteral("UCPT") : sub);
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
        const QList<QPair<const char *, int>> influences{{"COMO", 15}, {"COM2", 5}, {"FCPT", 14}, {"DAPT", 5},
                                                         {"OBPT", 5},  {"TEST", 4}, {"UPRJ", 8},  {"UPRD", 13}};
        for (const auto &[sub, n] : influences)
            QTest::newRow(sub) << QStringLiteral("Influence.") + sub << "Influences" << n;
    }

    // The default rows: owned by the project, replacing what it had, with codes of the code
    // tables, values the windows accept, and stored factors equal to what the windows compute.
    void defaultRows()
    {
        QFETCH(QString, bunch);
        QFETCH(QString, table);
        QFETCH(int, rows);
        const QString sub = bunch.section(u'.', 1);
        const QString mine = QStringLiteral("select * from %1 where Project_Index = :Project_Index").arg(table)
                             + (sub.isEmpty() ? QString() : QStringLiteral(" and Influence_Sub_Type = '%1'").arg(sub));
        const int p = newProject();
        const int neighbour = newProject();
        runBunch(bunch, neighbour);
        runBunch(bunch, p);
        runBunch(bunch, p); // a second run replaces the rows
        QCOMPARE(m_db.query(mine, project(neighbour)).size(), rows);
        const Rows got = m_db.query(mine + QStringLiteral(" order by rowid"), project(p));
        QCOMPARE(got.size(), rows);

        const QString statements = this->bunch(bunch).join(u'\n');
        const QList<ColumnInfo> cols = m_db.columns(table);
        for (int i = 0; i < got.size(); ++i)
            for (const ColumnInfo &c : cols)
                if (c.charWidth > 0)
                    QVERIFY2(statements.contains(QStringLiteral("'%1'").arg(got.value(i, c.name).toString())),
                             qPrintable(c.name + QStringLiteral(" cut: ") + got.value(i, c.name).toString()));

        const auto inRange = [&](int i, const char *column, int rule) {
            const double v = got.value(i, QLatin1String(column)).toDouble();
            const auto [lo, hi] = floatRange(rule);
            QVERIFY2(v >= lo && v <= hi, qPrintable(QStringLiteral("%1 = %2").arg(QLatin1String(column)).arg(v)));
        };
        if (table == QLatin1String("Qualitys")) {
            const QStringList types = firstColumn(QStringLiteral("select Quality_Name_Short from Qualitys_Type_L"));
            for (int i = 0; i < got.size(); ++i) {
                QVERIFY(types.contains(got.value(i, "Quality_Type").toString()));
                QCOMPARE(got.value(i, "System_Field").toInt(), 1);
                const int weight = got.value(i, "Weight").toInt();
                QVERIFY(weight >= 0 && weight <= 10);
                inRange(i, "Median_Score", 3);
                inRange(i, "Planned_Score", 14);
                inRange(i, "Actual_Score", 4);
                const double m = got.value(i, "Median_Score").toDouble();
                const double p = got.value(i, "Planned_Score").toDouble();
                QVERIFY(p >= 0.5 * m && p <= 1.5 * m);
                const double factor = p > m ? 1 + 0.5 * (p - m) / (1 - m) : p < m ? 1 + 0.5 * (p - m) / (m - 0.5) : 1.0;
                QCOMPARE(got.value(i, "Adjustment_Factor").toDouble(), factor);
            }
            recalculateQualities(p);
            for (int i = 0; i < got.size(); ++i)
                QCOMPARE(m_db.scalar(QStringLiteral("select W_Adjustment_Factor from Qualitys where Internal_Index = :i"),
                                     {{QStringLiteral("i"), got.value(i, "Internal_Index")}})
                             .toDouble(),
                         got.value(i, "W_Adjustment_Factor").toDouble());
            QSet<QString> characteristics;
            for (int i = 0; i < got.size(); ++i)
                characteristics.insert(got.value(i, "Quality_Type").toString());
            QCOMPARE(characteristics.size(), 8);
        } else if (table == QLatin1String("Risks")) {
            QVERIFY(firstColumn(QStringLiteral("select Risk_Name_Short from Risks_Type_L")).contains(got.value(0, "Risk_Type").toString()));
            for (const char *c : {"Risk_Exposure", "Risk_Probability", "Risk_Reduction"})
                inRange(0, c, 6);
            const double factor = got.value(0, "Risk_Exposure").toDouble() * got.value(0, "Risk_Probability").toDouble()
                                      * (1 - got.value(0, "Risk_Reduction").toDouble())
                                  + 1;
            QVERIFY(qFuzzyCompare(got.value(0, "Risk_Factor").toDouble(), factor));
            recalculateRisks(p);
            QVERIFY(qFuzzyCompare(m_db.scalar(QStringLiteral("select Adj_Risk_Factor from Risks where Project_Index = :Project_Index"), project(p)).toDouble(),
                                  got.value(0, "Adj_Risk_Factor").toDouble()));
        } else if (table == QLatin1String("Resources")) {
            QVERIFY(firstColumn(QStringLiteral("select Resource_Name_Short from Resources_Type_L")).contains(got.value(0, "Resource_Type").toString()));
            inRange(0, "Dependability", 12);
            inRange(0, "Availability", 12);
            inRange(0, "Relative_Value", 7);
            inRange(0, "Cost_Factor", 8);
            QCOMPARE(got.value(0, "Adjustment_Factor").toDouble(),
                     got.value(0, "Dependability").toDouble() * got.value(0, "Availability").toDouble() * got.value(0, "Relative_Value").toDouble());
        } else {
            const Rows type = m_db.query(QStringLiteral("select Influence_Type, Weight_Tag from Influences_Type_L where Influence_Sub_Type = :s"),
                                         {{QStringLiteral("s"), sub}});
            QCOMPARE(type.size(), 1);
            const QStringList values = firstColumn(QStringLiteral("select Value_Value from Influences_Value_Codes_L where Value_Code_Flt = '%1'").arg(sub));
            for (int i = 0; i < got.size(); ++i) {
                QCOMPARE(got.value(i, "Influence_Type").toString(), type.value(0, 0).toString());
                QVERIFY2(values.contains(got.value(i, "Planned_Influence").toString()), qPrintable(got.value(i, "Influence_Name").toString()));
                QVERIFY(got.value(i, "Actual_Influence").isNull());
                inRange(i, "Influence_Weight", type.value(0, 1).toInt());
                // The median is the default rating in the units the list shows (stored value / 100).
                QCOMPARE(got.value(i, "Median_Influence").toDouble() * 100, got.value(i, "Planned_Influence").toDouble());
            }
            recalculateInfluences(p, sub);
            const Rows after = m_db.query(mine + QStringLiteral(" order by rowid"), project(p));
            for (int i = 0; i < got.size(); ++i)
                QVERIFY2(std::abs(after.value(i, "Influence_Factor").toDouble() - got.value(i, "Influence_Factor").toDouble()) < 1e-9,
                         qPrintable(got.value(i, "Influence_Name").toString()));
        }
    }

    // The factors at the default (nominal) ratings, computed from the default rows as the
    // windows and the estimation compute them.
    void nominalFactors_data()
    {
        QTest::addColumn<QString>("bunch");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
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
        if (!sub.isEmpty())
            recalculateInfluences(p, sub);
        const QString ofType = QStringLiteral("influence_type = '%1'").arg(sub);
        double factor = NAN;
        if (sub == QLatin1String("FCPT"))
            factor = 0.65 + sum(QStringLiteral("Influence_Factor"), p, ofType) / 100;
        else if (sub == QLatin1String("DAPT") || sub == QLatin1String("OBPT"))
            factor = 1.25 - sum(QStringLiteral("Influence_Factor"), p, ofType) / 100;
        else if (sub == QLatin1String("TEST"))
            factor = 1.2 - sum(QStringLiteral("Influence_Factor"), p, ofType) / 100;
        else if (sub == QLatin1String("COMO")) {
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
            for (const QVariantList &row : m_db.query(QStringLiteral("select Influence_Name, Influence_Weight, Planned_Influence from Influences "
                                                                     "where Project_Index = :Project_Index and Influence_Sub_Type = 'UPRJ'"),
                                                      project(p))
                                               .rows) {
                const QString id = row.at(0).toString().section(u' ', 0, 0);
                const double rating = row.at(2).toDouble() / 100;
                ef += id == QLatin1String("E7") || id == QLatin1String("E8") ? -row.at(1).toDouble() * (5 - rating) : row.at(1).toDouble() * rating;
            }
            factor = 1.4 - 0.03 * ef;
        } else if (bunch == QLatin1String("QualityL")) {
            recalculateQualities(p);
            factor = m_db.scalar(QStringLiteral("select avg(w_adjustment_factor) from Qualitys where Project_index = :Project_Index and not w_adjustment_factor is null"),
                                 project(p))
                         .toDouble();
        } else if (bunch == QLatin1String("Risks")) {
            recalculateRisks(p);
            factor = 1;
            for (const QVariantList &row : m_db.query(QStringLiteral("select Adj_Risk_Factor from Risks where Project_index = :Project_Index"), project(p)).rows)
                factor += row.at(0).toDouble() - 1;
            factor = qMin(factor, 2.0);
        } else if (bunch == QLatin1String("Resources")) {
            factor = 1 / m_db.scalar(QStringLiteral("select avg(Adjustment_Factor) from Resources where Project_index = :Project_Index"), project(p)).toDouble();
        }
        QVERIFY2(std::abs(factor - expected) <= tolerance, qPrintable(QString::number(factor, 'g', 10)));
    }

    void cocomo81_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<LevelValues>("multipliers");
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
        const QHash<QString, int> map = driverValues(m_db, QStringLiteral("COMO"), Cocomo81Drivers);
        QString first, last;
        for (int l = 0; l < Levels.size(); ++l) {
            const QString key = driver + u' ' + Levels.at(l);
            if (std::isnan(multipliers.at(l))) {
                QVERIFY2(!map.contains(key), qPrintable(key));
                continue;
            }
            QVERIFY2(map.contains(key), qPrintable(key));
            QCOMPARE(map.value(key), qRound(multipliers.at(l) * 100));
            const QString part = Levels.at(l) + u' ' + QString::number(multipliers.at(l), 'f', 2);
            if (first.isEmpty())
                first = part;
            last = part;
        }
        const int p = newProject();
        runBunch(QStringLiteral("Influence.COMO"), p);
        const Rows row = m_db.query(QStringLiteral("select Influence_Name, Planned_Influence from Influences where Project_Index = :p and Influence_Name like :d"),
                                    {{QStringLiteral("p"), p}, {QStringLiteral("d"), driver + QStringLiteral(" %")}});
        QCOMPARE(row.size(), 1);
        QVERIFY2(row.value(0, 0).toString().endsWith(u'(' + first + QStringLiteral("..") + last + u')'), qPrintable(row.value(0, 0).toString()));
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
        const LevelValues sf = scaleFactorValues(driver);
        for (int l = 0; l < Levels.size(); ++l) {
            const QString key = driver + u' ' + Levels.at(l);
            QVERIFY2(map.contains(key), qPrintable(key));
            QVERIFY2(std::abs(map.value(key) - (91 + 5 * sf.at(l))) <= 0.5 + 1e-9, qPrintable(key));
        }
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
        const int p = newProject();
        runBunch(QStringLiteral("Influence.COM2"), p);
        const QHash<QString, int> map = driverValues(m_db, QStringLiteral("COM2"), ScaleFactors);
        QHash<QString, int> planned;
        double sumSf = 0;
        for (const QString &d : ScaleFactors) {
            planned.insert(d, map.value(d + u' ' + Levels.at(level)));
            sumSf += scaleFactorValues(d).at(level);
        }
        plan(p, QStringLiteral("COM2"), planned);
        recalculateInfluences(p, QStringLiteral("COM2"));
        const double exponent = sum(QStringLiteral("Influence_Factor"), p, QStringLiteral("influence_type = 'COM2'")) / 5;
        QVERIFY2(std::abs(exponent - (0.91 + 0.01 * sumSf)) <= 0.005, qPrintable(QString::number(exponent)));
    }

    void useCaseFactors_data()
    {
        QTest::addColumn<QString>("subType");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<int>("nominal"); // stored nominal rating of the rows, as in the list
        QTest::newRow("technical") << "UPRD"
                                   << QStringList{"T01", "T02", "T03", "T04", "T05", "T06", "T07", "T08", "T09", "T10", "T11", "T12", "T13"}
                                   << QList<double>{2, 1, 1, 1, 1, 0.5, 0.5, 2, 1, 1, 1, 1, 1} << 300;
        QTest::newRow("environmental") << "UPRJ" << QStringList{"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8"}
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
        const Rows rows = m_db.query(QStringLiteral("select Influence_Name, Influence_Weight, Planned_Influence from Influences "
                                                    "where Project_Index = :Project_Index order by rowid"),
                                     project(p));
        QCOMPARE(rows.size(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            QVERIFY2(rows.value(i, 0).toString().startsWith(ids.at(i) + u' '), qPrintable(rows.value(i, 0).toString()));
            QCOMPARE(rows.value(i, 1).toDouble(), weights.at(i));
            const bool turned = ids.at(i) == QLatin1String("E7") || ids.at(i) == QLatin1String("E8");
            QCOMPARE(rows.value(i, 2).toInt(), turned ? 500 - nominal : nominal);
        }
        QCOMPARE(firstColumn(QStringLiteral("select Value_Value from Influences_Value_Codes_L where Value_Code_Flt = '%1' order by Value_Value").arg(subType)),
                 (QStringList{"0", "100", "200", "300", "400", "500"}));
    }
};

QTEST_GUILESS_MAIN(TestDataScript)
#include "tst_data_script.moc"
