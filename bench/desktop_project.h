/*
 * Builds one synthetic but repeatable project in an open database. fillProject runs the steps in a
 * single transaction: it inserts the product record, passes the index of that record to the
 * measurement and factor fillers, and adds experience rows if there are none yet. Both fillers
 * draw from the same seeded generator, so the data depends on the order of the draws as well as on
 * the seed. The type codes come from the database's own lookup tables, which therefore have to be
 * filled beforehand. Factor rows go in first and are then recalculated per project, since the
 * weighted values depend on the whole set of rows.
 */
#pragma once

// A project as a user would have it after a while of work: a product record,
// rows in every measurement and factor table and the productivity experience
// its methods interpolate in. Shared by the desktop benchmarks and the GUI
// tests, which fill it with 10 000 or with a handful of rows per table.

#include "database/database.h"
#include "tables/factor_tables.h"
#include "tables/productivity_rows.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <functional>

namespace quorimet::benchproject {

inline const QString ProjectName = QStringLiteral("Benchmark project");
// The project record and the experience rows both use this type and the technology below. They
// have to stay equal, or the methods would find no experience for the project.
inline const QString ProjectType = QStringLiteral("DEVL");
inline const QString ProjectTechnology = QStringLiteral("OOPD");
// Costs in thousands, as the experience table's total costs are.
inline constexpr int MonthlyPersonnelCost = 8;

// Deterministic values, so that every run of the benchmark measures the same project.
class Values
{
public:
    // Both ends are included: bounded(n) gives 0 to n - 1, so between(1, 5) draws 0 to 4 and
    // returns 1 to 5. high must not be below low.
    int between(int low, int high) { return low + int(m_rng.bounded(high - low + 1)); }
    // Picks one entry with equal chance; the list must not be empty.
    double oneOf(std::initializer_list<double> list) { return *(list.begin() + m_rng.bounded(int(list.size()))); }
    // Deals the codes out in turn without using the generator: with three codes, rows 0, 1, 2 and
    // 3 get codes 0, 1, 2 and 0. The list must not be empty, as the remainder by zero is
    // undefined.
    QString code(const QStringList &codes, int i) const { return codes.at(i % codes.size()); }

private:
    // A fixed seed gives the same sequence for each new object. Adding, removing or moving one
    // draw shifts all values drawn after it, and figures measured before and after such a change
    // then belong to different projects.
    QRandomGenerator m_rng{20240611u};
};

// Returns the first column of the result with surrounding blanks removed. The callers' statements
// are ordered, because the position of a code decides which rows get it.
inline QStringList codesOf(Database &db, const QString &statement)
{
    QStringList codes;
    for (const QVariantList &row : db.query(statement).rows)
        codes << row.at(0).toString().trimmed();
    return codes;
}

// Inserts count rows with bound values; row(i) gives the values in the order of columns.
inline void insertRows(Database &db, const QString &table, const QStringList &columns, int count,
                const std::function<QVariantList(int)> &row)
{
    // The placeholders are named by position, :p0, :p1 and so on, so row(i) has to give exactly
    // one value for each column, in the same order.
    QStringList params;
    for (int j = 0; j < columns.size(); ++j)
        params << QStringLiteral(":p%1").arg(j);
    const QString statement =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), params.join(u','));
    // row is called once for each index in rising order, which keeps the draws inside it
    // repeatable. A count of zero or less inserts nothing; the padding of the influences relies on
    // that.
    for (int i = 0; i < count; ++i) {
        const QVariantList values = row(i);
        QVariantMap bound;
        // The bound names carry no colon: the value for :p0 is stored under p0.
        for (int j = 0; j < values.size(); ++j)
            bound.insert(QStringLiteral("p%1").arg(j), values.at(j));
        db.exec(statement, bound);
    }
}

// Numbers start at 1 and are padded to five digits, so row 0 becomes "Actor 00001". Sorting by
// name as text thus keeps the row order up to 99999.
inline QString itemName(const QString &kind, int i)
{
    return QStringLiteral("%1 %2").arg(kind).arg(i + 1, 5, 10, QLatin1Char('0'));
}

inline int insertProject(Database &db, const QString &name = ProjectName)
{
    const QVariantMap values{
        {QStringLiteral("Project_Name"), name},
        {QStringLiteral("Product_Name_Long"), QStringLiteral("Benchmark product")},
        {QStringLiteral("Product_Name_Short"), QStringLiteral("BENCH")},
        {QStringLiteral("Product_Type"), QStringLiteral("INTG")},
        {QStringLiteral("Project_Type"), ProjectType},
        {QStringLiteral("Project_Technology"), ProjectTechnology},
        {QStringLiteral("Maximum_Effort"), 20000},
        {QStringLiteral("Minimum_Effort"), 0},
        {QStringLiteral("Maximum_Time"), 48},
        {QStringLiteral("Minimum_Time"), 0},
        {QStringLiteral("Requirement_Change_Rate"), 0.1},
        {QStringLiteral("Complexity_Rate"), 0.6},
        {QStringLiteral("Quality_Rate"), 0.8},
        {QStringLiteral("Annual_Change_Rate"), 0.15},
        {QStringLiteral("Coverage_Rate"), 0.7},
        {QStringLiteral("Nr_Errors"), 4000},
        {QStringLiteral("Overhead_Rate"), 0.2},
        {QStringLiteral("Monthly_Personnel_Cost"), MonthlyPersonnelCost},
    };
    QStringList columns;
    QStringList params;
    // One pass over the map builds both lists, so each column stands at the same position as its
    // placeholder. The map keys serve as column names and as bound names, and a new column needs
    // only a new entry in the map.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        params << u':' + it.key();
    }
    db.exec(QStringLiteral("insert into ProductProjects (%1) values (%2)").arg(columns.join(u','), params.join(u',')),
            values);
    // The index is assigned by the database, so it is read back by name. The name has to be unique
    // in the table for the result to be the row just inserted.
    return db.scalar(QStringLiteral("select Project_Index from ProductProjects where Project_Name = :n"),
                     {{QStringLiteral("n"), name}})
        .toInt();
}

// Fills six tables in a fixed order, each with the given number of rows. The types are dealt out
// in turn and the counts are drawn at random, so that all types of a table occur once there are as
// many rows as types.
inline void fillMeasurementTables(Database &db, int project, Values &v, int rows)
{
    const QStringList actorTypes =
        codesOf(db, QStringLiteral("select Actors_Name_Short from Actors_Type_L order by Actors_Name_i"));
    insertRows(db, QStringLiteral("Actors"),
               {QStringLiteral("Project_Index"), QStringLiteral("Actor_Name"), QStringLiteral("Actor_Type"), QStringLiteral("Nr_Roles"), QStringLiteral("Nr_Views"), QStringLiteral("Change_Rate")}, rows,
               [&](int i) -> QVariantList {
                   // The values of a braced list are evaluated from left to right, which fixes the
                   // order of the draws. Moving them into ordinary function arguments would lose
                   // that guarantee.
                   return {project, itemName(QStringLiteral("Actor"), i), v.code(actorTypes, i), v.between(1, 5), v.between(1, 10),
                           v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList useCaseTypes =
        codesOf(db, QStringLiteral("select Use_Case_Name_Short from Use_Cases_Type_L order by Use_Case_Name_i"));
    insertRows(db, QStringLiteral("Use_Cases"),
               {QStringLiteral("Project_Index"), QStringLiteral("Use_Case_Name"), QStringLiteral("Use_Case_Type"), QStringLiteral("Nr_Paths"), QStringLiteral("Nr_Steps"), QStringLiteral("Nr_Inputs"), QStringLiteral("Nr_Outputs"),
                QStringLiteral("Change_Rate")},
               rows, [&](int i) -> QVariantList {
                   return {project,          itemName(QStringLiteral("Use case"), i), v.code(useCaseTypes, i), v.between(1, 4),
                           v.between(1, 12), v.between(0, 6),         v.between(0, 6),          v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList objectTypes =
        codesOf(db, QStringLiteral("select Object_Name_Short from Objects_Type_L order by Object_Name_i"));
    insertRows(db, QStringLiteral("Objects"),
               {QStringLiteral("Project_Index"), QStringLiteral("Object_Name"), QStringLiteral("Object_Type"), QStringLiteral("Nr_Relations"), QStringLiteral("Nr_Methods"), QStringLiteral("Nr_Keys"), QStringLiteral("Nr_Attributes"),
                QStringLiteral("Change_Rate")},
               rows, [&](int i) -> QVariantList {
                   return {project,          itemName(QStringLiteral("Object"), i), v.code(objectTypes, i), v.between(0, 10),
                           v.between(0, 25), v.between(1, 3),       v.between(1, 45),        v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList interfaceTypes =
        codesOf(db, QStringLiteral("select Interface_Name_Short from Interfaces_Type_L order by Interface_Name_i"));
    insertRows(db, QStringLiteral("Interfaces"),
               {QStringLiteral("Project_Index"), QStringLiteral("Interface_Name"), QStringLiteral("Interface_Type"), QStringLiteral("Nr_Sources"), QStringLiteral("Nr_Operations"), QStringLiteral("Nr_Arguments"),
                QStringLiteral("Nr_Results"), QStringLiteral("Change_Rate")},
               rows, [&](int i) -> QVariantList {
                   return {project,          itemName(QStringLiteral("Interface"), i), v.code(interfaceTypes, i), v.between(1, 4),
                           v.between(1, 10), v.between(1, 40),         v.between(1, 6),            v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList componentTypes =
        codesOf(db, QStringLiteral("select Component_Name_Short from Components_Type_L order by Component_Name_i"));
    insertRows(db, QStringLiteral("Components"),
               {QStringLiteral("Project_Index"), QStringLiteral("Component_Name"), QStringLiteral("Component_Type"), QStringLiteral("Nr_Locs"), QStringLiteral("Nr_Stmts"), QStringLiteral("Nr_Functs"), QStringLiteral("Nr_Branches"),
                QStringLiteral("Change_Rate")},
               rows, [&](int i) -> QVariantList {
                   // The lines are drawn first because the statements are derived from them as
                   // three fifths: 100 lines give 60 statements, 3000 give 1800. Multiplying
                   // before dividing matters, as 3 / 5 alone is 0 in integers.
                   const int locs = v.between(100, 3000);
                   return {project, itemName(QStringLiteral("Component"), i), v.code(componentTypes, i), locs, locs * 3 / 5,
                           v.between(1, 40), v.between(0, 200), v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList testTypes =
        codesOf(db, QStringLiteral("select TestCase_Name_Short from TestCases_Type_L order by TestCase_Name_i"));
    insertRows(db, QStringLiteral("TestCases"),
               {QStringLiteral("Project_Index"), QStringLiteral("TestCase_Name"), QStringLiteral("TestCase_Type"), QStringLiteral("Nr_Arguments"), QStringLiteral("Nr_Results"), QStringLiteral("Nr_Objects"),
                QStringLiteral("Nr_Steps"), QStringLiteral("Change_Rate")},
               rows, [&](int i) -> QVariantList {
                   // The change rate is a constant here and takes no draw, unlike in the five
                   // tables above.
                   return {project,          itemName(QStringLiteral("Test case"), i), v.code(testTypes, i), v.between(0, 8),
                           v.between(0, 5),  v.between(1, 10),         v.between(1, 20),     1.0};
               });
}

// The factor tables hold the values their windows would store: the per-row
// factors of the windows' formulas, then the weighted factors recalculated.
// The values stay near neutral so that 10 000 rows still give a sensible
// estimate.
inline void fillFactorTables(Database &db, int project, Values &v, int rows)
{
    const QStringList qualityTypes =
        codesOf(db, QStringLiteral("select Quality_Name_Short from Qualitys_Type_L order by Quality_Name_Short"));
    insertRows(db, QStringLiteral("Qualitys"),
               {QStringLiteral("Project_Index"), QStringLiteral("Quality_Name"), QStringLiteral("Quality_Type"), QStringLiteral("Weight"), QStringLiteral("Median_Score"), QStringLiteral("Planned_Score"),
                QStringLiteral("Actual_Score"), QStringLiteral("Adjustment_Factor"), QStringLiteral("W_Adjustment_Factor"), QStringLiteral("System_Field")},
               rows, [&](int i) -> QVariantList {
                   const double median = 0.7;
                   // The planned scores lie evenly around the median of 0.7, so that factors above
                   // and below neutral can offset each other over many rows.
                   const double planned = v.oneOf({0.6, 0.65, 0.7, 0.75, 0.8});
                   // If no factor can be computed from the two scores, the row counts as neutral
                   // with 1.0.
                   const double factor = qualityAdjustmentFactor(median, planned).value_or(1.0);
                   // The planned score also serves as the actual score, and the plain factor is
                   // the starting value of the weighted one until the recalculation below.
                   return {project, itemName(QStringLiteral("Quality"), i), v.code(qualityTypes, i), v.between(1, 3), median, planned,
                           planned, factor, factor, 0};
               });
    // This has to follow the inserts, because it works on the rows already stored for the project.
    recalculateQualityFactors(db, project);

    const QStringList riskTypes =
        codesOf(db, QStringLiteral("select Risk_Name_Short from Risks_Type_L order by Risk_Name_i"));
    insertRows(db, QStringLiteral("Risks"),
               {QStringLiteral("Project_Index"), QStringLiteral("Risk_Name"), QStringLiteral("Risk_Type"), QStringLiteral("Risk_Weight"), QStringLiteral("Risk_Exposure"), QStringLiteral("Risk_Probability"),
                QStringLiteral("Risk_Reduction"), QStringLiteral("Risk_Factor"), QStringLiteral("Adj_Risk_Factor")},
               rows, [&](int i) -> QVariantList {
                   // Small ranges on purpose of the neutral estimate: the exposure runs from 0.001
                   // to 0.005 and the probability from 0.01 to 0.07.
                   const double exposure = 0.001 * v.between(1, 5);
                   const double probability = 0.01 * v.between(1, 7);
                   const double reduction = v.oneOf({0.25, 0.5, 0.75});
                   const double factor = riskFactor(exposure, probability, reduction);
                   return {project, itemName(QStringLiteral("Risk"), i), v.code(riskTypes, i), v.between(1, 3), exposure, probability,
                           reduction, factor, factor};
               });
    recalculateRiskFactors(db, project);

    const QStringList resourceTypes =
        codesOf(db, QStringLiteral("select Resource_Name_Short from Resources_Type_L order by Resource_Name_i"));
    insertRows(db, QStringLiteral("Resources"),
               {QStringLiteral("Project_Index"), QStringLiteral("Resource_Name"), QStringLiteral("Resource_Type"), QStringLiteral("Dependability"), QStringLiteral("Availability"), QStringLiteral("Relative_Value"),
                QStringLiteral("Cost_Factor"), QStringLiteral("Adjustment_Factor")},
               rows, [&](int i) -> QVariantList {
                   // The three values are drawn into variables because each is used twice, once as
                   // a stored column and once in the factor. Drawing again would store a factor
                   // that does not fit its row.
                   const double dependability = v.oneOf({0.9, 0.95, 1.0});
                   const double availability = v.oneOf({0.9, 0.95, 1.0});
                   const double relativeValue = v.oneOf({1.0, 1.1, 1.2});
                   return {project, itemName(QStringLiteral("Resource"), i), v.code(resourceTypes, i), dependability, availability,
                           relativeValue, 1.0, resourceAdjustmentFactor(dependability, availability, relativeValue)};
               });

    // Influences: every sub-type's default rows, then further rows up to
    // 10 000 with ratings that leave the sums and the product as they are
    // (0, or the nominal multiplier 1.00). The COCOMO-II scale factors get
    // none: their mean is the exponent.
    const QStringList defaults{QStringLiteral("COMO"), QStringLiteral("COM2"), QStringLiteral("FCPT"), QStringLiteral("DAPT"), QStringLiteral("OBPT"), QStringLiteral("UPRJ"), QStringLiteral("UPRD"), QStringLiteral("TEST")};
    for (const QString &subType : defaults)
        giveDefaultInfluenceRows(db, project, subType);
    // Counted after the defaults are in place, so that defaults and padding together come to the
    // wanted number of rows. With a handful of rows the defaults may already exceed it; rows -
    // given is then negative and no padding is added.
    const int given = db.scalar(QStringLiteral("select count(*) from Influences where Project_Index = :p"),
                                {{QStringLiteral("p"), project}})
                          .toInt();
    struct Padding
    {
        const char *type;
        const char *subType;
        // The rating is in hundredths: 100 stands for the multiplier 1.00.
        int rating;
    };
    // UCPT has two sub-types and so two entries. COMO alone is padded with 100, since its neutral
    // value is 1.00, while the others use 0.
    const QList<Padding> paddings{{"COMO", "COMO", 100}, {"FCPT", "FCPT", 0}, {"DAPT", "DAPT", 0}, {"OBPT", "OBPT", 0},
                                  {"UCPT", "UPRJ", 0},   {"UCPT", "UPRD", 0}, {"TEST", "TEST", 0}};
    insertRows(db, QStringLiteral("Influences"),
               {QStringLiteral("Project_Index"), QStringLiteral("Influence_Name"), QStringLiteral("Influence_Type"), QStringLiteral("Influence_Sub_Type"), QStringLiteral("Influence_Weight"),
                QStringLiteral("Median_Influence"), QStringLiteral("Planned_Influence"), QStringLiteral("Actual_Influence"), QStringLiteral("Influence_Factor")},
               rows - given, [&](int i) -> QVariantList {
                   // The seven entries take turns, so padding rows 0 and 7 both belong to COMO and
                   // the sub-types' shares differ by one row at most.
                   const Padding &p = paddings.at(i % paddings.size());
                   // The planned and actual columns hold the whole rating, the median and the
                   // factor its hundredth part: COMO stores 100, 100 and 1.0, 1.0.
                   return {project, itemName(QStringLiteral("Further influence"), i), QString::fromLatin1(p.type),
                           QString::fromLatin1(p.subType), 1.0, p.rating / 100.0,
                           p.rating, p.rating, p.rating / 100.0};
               });
    // Runs for all eight sub-types after the padding, so that the new rows are taken into account
    // too.
    for (const QString &subType : defaults)
        recalculateInfluenceFactors(db, project, subType);
}

// Experience of finished projects of the benchmark project's type and
// technology in every size unit that the methods and the backward
// calculation look up: sizes growing by a factor of 3 up to beyond what
// 10 000 rows give, effort growing a little faster than the size.
inline void fillProductivity(Database &db)
{
    // A size unit with its smallest project and the productivity at that size, from which the
    // whole series is computed.
    struct Unit
    {
        const char *code;
        double firstSize;
        double unitsPerPersonMonth;
    };
    const QList<Unit> units{{"KLOC", 1, 0.8},  {"KDSI", 1, 0.4}, {"FCPT", 10, 12.0}, {"DAPT", 10, 30.0},
                            {"OBPT", 10, 25.0}, {"UCPT", 10, 8.0}, {"TEST", 10, 6.0},  {"ERRO", 10, 4.0}};
    // The last of the twelve rows is 3^11 = 177147 times the first size, so FCPT runs from 10 to
    // 1771470 units.
    constexpr int rowsPerUnit = 12;
    const QString statement = QStringLiteral(
        "insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, Project_Technology, Nr_Units, "
        "Nr_Person_Months, Nr_Calender_Months, Total_Costs) values (:name, :unit, :type, :technology, :units, :pm, "
        ":months, :costs)");
    for (const Unit &unit : units) {
        for (int k = 0; k < rowsPerUnit; ++k) {
            const double size = std::round(unit.firstSize * std::pow(3.0, k));
            // Effort grows as size to the power 1.05, since each step of 3 in size adds a factor
            // 3^0.05, and is rounded to a tenth. For FCPT, 10 units give 10 / 12 = 0.83, stored as
            // 0.8; 30 units give 2.5 * 1.056 = 2.64, stored as 2.6.
            const double personMonths =
                std::round(10.0 * size / unit.unitsPerPersonMonth * std::pow(3.0, 0.05 * k)) / 10.0;
            // Calendar months and costs come from the same function as the tables' own derived
            // values; if it gives no result, a default-constructed record is stored instead.
            const ProductivityDerived derived =
                deriveProductivityValues(personMonths, MonthlyPersonnelCost).value_or(ProductivityDerived{});
            db.exec(statement, {{QStringLiteral("name"), QStringLiteral("Finished project %1").arg(k + 1)},
                                {QStringLiteral("unit"), QString::fromLatin1(unit.code)},
                                {QStringLiteral("type"), ProjectType},
                                {QStringLiteral("technology"), ProjectTechnology},
                                {QStringLiteral("units"), qint64(size)},
                                {QStringLiteral("pm"), personMonths},
                                {QStringLiteral("months"), derived.calendarMonths},
                                {QStringLiteral("costs"), derived.totalCosts}});
        }
    }
}


// The project with rows rows in each table and the experience, in one transaction.
inline int fillProject(Database &db, int rows, const QString &name = ProjectName)
{
    // One transaction spares a commit for each inserted row. An exception in any step below leaves
    // before the commit is reached.
    Database::Transaction transaction(db);
    // Each call starts a new sequence, so the same number of rows and the same type lists give the
    // same measurement values again, whatever the project's name.
    Values values;
    const int project = insertProject(db, name);
    fillMeasurementTables(db, project, values, rows);
    fillFactorTables(db, project, values, rows);
    // The experience belongs to no single project. Existing rows, from a sample or an earlier
    // call, are left as they are, so a second project does not double them.
    if (db.scalar(QStringLiteral("select count(*) from Productivitys")).toInt() == 0)
        fillProductivity(db);
    transaction.commit();
    return project;
}

} // namespace quorimet::benchproject
