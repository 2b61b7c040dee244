// Prints how long one estimation run takes for each method, and how long
// saving the project under a new name takes, for a project that holds 10 000
// rows in every measurement and factor table. The project is driven through
// the workspace and the table windows' logic, the objects the desktop program
// and the command-line tool run on; the database comes from the shipped
// creation script.

#include "bench_util.h"

#include "database/data_module.h"
#include "database/database.h"
#include "estimation/calculation_state.h"
#include "base/locations.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "session/startup_view.h"
#include "base/status_bar.h"
#include "session/table_windows.h"
#include "base/user_settings.h"
#include "session/workspace.h"
#include "tables/factor_tables.h"
#include "tables/productivity_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

constexpr int RowsPerTable = 10000;
constexpr int CalculateRuns = 9;
constexpr int SaveRuns = 3;

const QString ProjectName = QStringLiteral("Benchmark project");
const QString ProjectType = QStringLiteral("DEVL");
const QString ProjectTechnology = QStringLiteral("OOPD");
// Costs in thousands, as the experience table's total costs are.
constexpr int MonthlyPersonnelCost = 8;

const QStringList Methods{QStringLiteral("COMO"), QStringLiteral("COM2"), QStringLiteral("FCPT"), QStringLiteral("DAPT"),
                          QStringLiteral("OBPT"), QStringLiteral("UCPT"), QStringLiteral("TEST"), QStringLiteral("ERRO")};

// The tables whose rows the benchmark fills and whose copies it checks.
const QStringList ProjectTables{QStringLiteral("Actors"),     QStringLiteral("Use_Cases"), QStringLiteral("Objects"),
                                QStringLiteral("Interfaces"), QStringLiteral("Components"), QStringLiteral("TestCases"),
                                QStringLiteral("Qualitys"),   QStringLiteral("Risks"),      QStringLiteral("Resources"),
                                QStringLiteral("Influences")};

// A main window that shows nothing: the benchmark has no windows.
class NullView : public StartupView
{
public:
    void hideActionsExceptDatabaseAndHelp() override {}
    void showAllActions() override {}
    void setDatabaseCaption(const QString &) override {}
    void acceptFileDrops() override {}
    void fillProjectSelector(const QList<ProjectEntry> &, int) override {}
    void restoreWindowGeometry() override {}
    void closeSplash() override {}
    void restorePanelSizes() override {}
    void showNewProjectMode(bool) override {}
};

// Deterministic values, so that every run of the benchmark measures the same project.
class Values
{
public:
    int between(int low, int high) { return low + int(m_rng.bounded(high - low + 1)); }
    double oneOf(std::initializer_list<double> list) { return *(list.begin() + m_rng.bounded(int(list.size()))); }
    QString code(const QStringList &codes, int i) const { return codes.at(i % codes.size()); }

private:
    QRandomGenerator m_rng{20240611u};
};

QStringList codesOf(Database &db, const QString &statement)
{
    QStringList codes;
    for (const QVariantList &row : db.query(statement).rows)
        codes << row.at(0).toString().trimmed();
    return codes;
}

// Inserts count rows with bound values; row(i) gives the values in the order of columns.
void insertRows(Database &db, const QString &table, const QStringList &columns, int count,
                const std::function<QVariantList(int)> &row)
{
    QStringList params;
    for (int j = 0; j < columns.size(); ++j)
        params << QStringLiteral(":p%1").arg(j);
    const QString statement =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), params.join(u','));
    for (int i = 0; i < count; ++i) {
        const QVariantList values = row(i);
        QVariantMap bound;
        for (int j = 0; j < values.size(); ++j)
            bound.insert(QStringLiteral("p%1").arg(j), values.at(j));
        db.exec(statement, bound);
    }
}

QString itemName(const QString &kind, int i)
{
    return QStringLiteral("%1 %2").arg(kind).arg(i + 1, 5, 10, QLatin1Char('0'));
}

int insertProject(Database &db)
{
    const QVariantMap values{
        {QStringLiteral("Project_Name"), ProjectName},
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
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        params << u':' + it.key();
    }
    db.exec(QStringLiteral("insert into ProductProjects (%1) values (%2)").arg(columns.join(u','), params.join(u',')),
            values);
    return db.scalar(QStringLiteral("select Project_Index from ProductProjects where Project_Name = :n"),
                     {{QStringLiteral("n"), ProjectName}})
        .toInt();
}

void fillMeasurementTables(Database &db, int project, Values &v)
{
    const QStringList actorTypes =
        codesOf(db, QStringLiteral("select Actors_Name_Short from Actors_Type_L order by Actors_Name_i"));
    insertRows(db, QStringLiteral("Actors"),
               {u"Project_Index"_s, u"Actor_Name"_s, u"Actor_Type"_s, u"Nr_Roles"_s, u"Nr_Views"_s, u"Change_Rate"_s}, RowsPerTable,
               [&](int i) -> QVariantList {
                   return {project, itemName(u"Actor"_s, i), v.code(actorTypes, i), v.between(1, 5), v.between(1, 10),
                           v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList useCaseTypes =
        codesOf(db, QStringLiteral("select Use_Case_Name_Short from Use_Cases_Type_L order by Use_Case_Name_i"));
    insertRows(db, QStringLiteral("Use_Cases"),
               {u"Project_Index"_s, u"Use_Case_Name"_s, u"Use_Case_Type"_s, u"Nr_Paths"_s, u"Nr_Steps"_s, u"Nr_Inputs"_s, u"Nr_Outputs"_s,
                u"Change_Rate"_s},
               RowsPerTable, [&](int i) -> QVariantList {
                   return {project,          itemName(u"Use case"_s, i), v.code(useCaseTypes, i), v.between(1, 4),
                           v.between(1, 12), v.between(0, 6),         v.between(0, 6),          v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList objectTypes =
        codesOf(db, QStringLiteral("select Object_Name_Short from Objects_Type_L order by Object_Name_i"));
    insertRows(db, QStringLiteral("Objects"),
               {u"Project_Index"_s, u"Object_Name"_s, u"Object_Type"_s, u"Nr_Relations"_s, u"Nr_Methods"_s, u"Nr_Keys"_s, u"Nr_Attributes"_s,
                u"Change_Rate"_s},
               RowsPerTable, [&](int i) -> QVariantList {
                   return {project,          itemName(u"Object"_s, i), v.code(objectTypes, i), v.between(0, 10),
                           v.between(0, 25), v.between(1, 3),       v.between(1, 45),        v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList interfaceTypes =
        codesOf(db, QStringLiteral("select Interface_Name_Short from Interfaces_Type_L order by Interface_Name_i"));
    insertRows(db, QStringLiteral("Interfaces"),
               {u"Project_Index"_s, u"Interface_Name"_s, u"Interface_Type"_s, u"Nr_Sources"_s, u"Nr_Operations"_s, u"Nr_Arguments"_s,
                u"Nr_Results"_s, u"Change_Rate"_s},
               RowsPerTable, [&](int i) -> QVariantList {
                   return {project,          itemName(u"Interface"_s, i), v.code(interfaceTypes, i), v.between(1, 4),
                           v.between(1, 10), v.between(1, 40),         v.between(1, 6),            v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList componentTypes =
        codesOf(db, QStringLiteral("select Component_Name_Short from Components_Type_L order by Component_Name_i"));
    insertRows(db, QStringLiteral("Components"),
               {u"Project_Index"_s, u"Component_Name"_s, u"Component_Type"_s, u"Nr_Locs"_s, u"Nr_Stmts"_s, u"Nr_Functs"_s, u"Nr_Branches"_s,
                u"Change_Rate"_s},
               RowsPerTable, [&](int i) -> QVariantList {
                   const int locs = v.between(100, 3000);
                   return {project, itemName(u"Component"_s, i), v.code(componentTypes, i), locs, locs * 3 / 5,
                           v.between(1, 40), v.between(0, 200), v.oneOf({0.5, 0.75, 1.0})};
               });

    const QStringList testTypes =
        codesOf(db, QStringLiteral("select TestCase_Name_Short from TestCases_Type_L order by TestCase_Name_i"));
    insertRows(db, QStringLiteral("TestCases"),
               {u"Project_Index"_s, u"TestCase_Name"_s, u"TestCase_Type"_s, u"Nr_Arguments"_s, u"Nr_Results"_s, u"Nr_Objects"_s,
                u"Nr_Steps"_s, u"Change_Rate"_s},
               RowsPerTable, [&](int i) -> QVariantList {
                   return {project,          itemName(u"Test case"_s, i), v.code(testTypes, i), v.between(0, 8),
                           v.between(0, 5),  v.between(1, 10),         v.between(1, 20),     1.0};
               });
}

// The factor tables hold the values their windows would store: the per-row
// factors of the windows' formulas, then the weighted factors recalculated.
// The values stay near neutral so that 10 000 rows still give a sensible
// estimate.
void fillFactorTables(Database &db, int project, Values &v)
{
    const QStringList qualityTypes =
        codesOf(db, QStringLiteral("select Quality_Name_Short from Qualitys_Type_L order by Quality_Name_Short"));
    insertRows(db, QStringLiteral("Qualitys"),
               {u"Project_Index"_s, u"Quality_Name"_s, u"Quality_Type"_s, u"Weight"_s, u"Median_Score"_s, u"Planned_Score"_s,
                u"Actual_Score"_s, u"Adjustment_Factor"_s, u"W_Adjustment_Factor"_s, u"System_Field"_s},
               RowsPerTable, [&](int i) -> QVariantList {
                   const double median = 0.7;
                   const double planned = v.oneOf({0.6, 0.65, 0.7, 0.75, 0.8});
                   const double factor = qualityAdjustmentFactor(median, planned).value_or(1.0);
                   return {project, itemName(u"Quality"_s, i), v.code(qualityTypes, i), v.between(1, 3), median, planned,
                           planned, factor, factor, 0};
               });
    recalculateQualityFactors(db, project);

    const QStringList riskTypes =
        codesOf(db, QStringLiteral("select Risk_Name_Short from Risks_Type_L order by Risk_Name_i"));
    insertRows(db, QStringLiteral("Risks"),
               {u"Project_Index"_s, u"Risk_Name"_s, u"Risk_Type"_s, u"Risk_Weight"_s, u"Risk_Exposure"_s, u"Risk_Probability"_s,
                u"Risk_Reduction"_s, u"Risk_Factor"_s, u"Adj_Risk_Factor"_s},
               RowsPerTable, [&](int i) -> QVariantList {
                   const double exposure = 0.001 * v.between(1, 5);
                   const double probability = 0.01 * v.between(1, 7);
                   const double reduction = v.oneOf({0.25, 0.5, 0.75});
                   const double factor = riskFactor(exposure, probability, reduction);
                   return {project, itemName(u"Risk"_s, i), v.code(riskTypes, i), v.between(1, 3), exposure, probability,
                           reduction, factor, factor};
               });
    recalculateRiskFactors(db, project);

    const QStringList resourceTypes =
        codesOf(db, QStringLiteral("select Resource_Name_Short from Resources_Type_L order by Resource_Name_i"));
    insertRows(db, QStringLiteral("Resources"),
               {u"Project_Index"_s, u"Resource_Name"_s, u"Resource_Type"_s, u"Dependability"_s, u"Availability"_s, u"Relative_Value"_s,
                u"Cost_Factor"_s, u"Adjustment_Factor"_s},
               RowsPerTable, [&](int i) -> QVariantList {
                   const double dependability = v.oneOf({0.9, 0.95, 1.0});
                   const double availability = v.oneOf({0.9, 0.95, 1.0});
                   const double relativeValue = v.oneOf({1.0, 1.1, 1.2});
                   return {project, itemName(u"Resource"_s, i), v.code(resourceTypes, i), dependability, availability,
                           relativeValue, 1.0, resourceAdjustmentFactor(dependability, availability, relativeValue)};
               });

    // Influences: every sub-type's default rows, then further rows up to
    // 10 000 with ratings that leave the sums and the product as they are
    // (0, or the nominal multiplier 1.00). The COCOMO-II scale factors get
    // none: their mean is the exponent.
    const QStringList defaults{u"COMO"_s, u"COM2"_s, u"FCPT"_s, u"DAPT"_s, u"OBPT"_s, u"UPRJ"_s, u"UPRD"_s, u"TEST"_s};
    for (const QString &subType : defaults)
        giveDefaultInfluenceRows(db, project, subType);
    const int given = db.scalar(QStringLiteral("select count(*) from Influences where Project_Index = :p"),
                                {{QStringLiteral("p"), project}})
                          .toInt();
    struct Padding
    {
        const char *type;
        const char *subType;
        int rating;
    };
    const QList<Padding> paddings{{"COMO", "COMO", 100}, {"FCPT", "FCPT", 0}, {"DAPT", "DAPT", 0}, {"OBPT", "OBPT", 0},
                                  {"UCPT", "UPRJ", 0},   {"UCPT", "UPRD", 0}, {"TEST", "TEST", 0}};
    insertRows(db, QStringLiteral("Influences"),
               {u"Project_Index"_s, u"Influence_Name"_s, u"Influence_Type"_s, u"Influence_Sub_Type"_s, u"Influence_Weight"_s,
                u"Median_Influence"_s, u"Planned_Influence"_s, u"Actual_Influence"_s, u"Influence_Factor"_s},
               RowsPerTable - given, [&](int i) -> QVariantList {
                   const Padding &p = paddings.at(i % paddings.size());
                   return {project, itemName(u"Further influence"_s, i), QString::fromLatin1(p.type),
                           QString::fromLatin1(p.subType), 1.0, p.rating / 100.0,
                           p.rating, p.rating, p.rating / 100.0};
               });
    for (const QString &subType : defaults)
        recalculateInfluenceFactors(db, project, subType);
}

// Experience of finished projects of the benchmark project's type and
// technology in every size unit that the methods and the backward
// calculation look up: sizes growing by a factor of 3 up to beyond what
// 10 000 rows give, effort growing a little faster than the size.
void fillProductivity(Database &db)
{
    struct Unit
    {
        const char *code;
        double firstSize;
        double unitsPerPersonMonth;
    };
    const QList<Unit> units{{"KLOC", 1, 0.8},  {"KDSI", 1, 0.4}, {"FCPT", 10, 12.0}, {"DAPT", 10, 30.0},
                            {"OBPT", 10, 25.0}, {"UCPT", 10, 8.0}, {"TEST", 10, 6.0},  {"ERRO", 10, 4.0}};
    constexpr int rowsPerUnit = 12;
    const QString statement = QStringLiteral(
        "insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, Project_Technology, Nr_Units, "
        "Nr_Person_Months, Nr_Calender_Months, Total_Costs) values (:name, :unit, :type, :technology, :units, :pm, "
        ":months, :costs)");
    for (const Unit &unit : units) {
        for (int k = 0; k < rowsPerUnit; ++k) {
            const double size = std::round(unit.firstSize * std::pow(3.0, k));
            const double personMonths =
                std::round(10.0 * size / unit.unitsPerPersonMonth * std::pow(3.0, 0.05 * k)) / 10.0;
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

int rowsOf(Database &db, const QString &table, int project)
{
    return db.scalar(QStringLiteral("select count(*) from %1 where Project_Index = :p").arg(table),
                     {{QStringLiteral("p"), project}})
        .toInt();
}

// What the run left to be read: the status bar's text, else the last message.
QString stopText(Workspace &ws, ScriptedPrompter &prompter)
{
    const QString shown = ws.statusBar().shownText();
    if (!shown.isEmpty())
        return shown;
    const QStringList texts = prompter.texts();
    return texts.isEmpty() ? QStringLiteral("(no message)") : texts.last();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString script = QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr");
    if (!QFile::exists(script)) {
        std::fprintf(stderr, "build the project first: %s is missing\n", qPrintable(script));
        return 1;
    }
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        std::fprintf(stderr, "no temporary directory: %s\n", qPrintable(tmp.errorString()));
        return 1;
    }
    const auto path = [&tmp](const QString &rel) { return QDir::cleanPath(tmp.path() + u'/' + rel); };
    const QString programDir = path(QStringLiteral("app/bin")) + u'/';
    const QString userIni = path(QStringLiteral("user.ini"));
    const QString dbDir = path(QStringLiteral("db"));
    QDir().mkpath(programDir);
    QDir().mkpath(path(QStringLiteral("tmp")));
    // The session's scratch files stay inside the benchmark's directory.
    qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
    if (!QFile::copy(script, programDir + QStringLiteral("Quorimet.scr"))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(script));
        return 1;
    }
    {
        QFile settings(programDir + QStringLiteral("Quorimet.INI"));
        if (!settings.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the settings file\n");
            return 1;
        }
        settings.write(QStringList{QStringLiteral("PDOXUSRLocation=") + path(QStringLiteral("net")),
                                   QStringLiteral("LogDir=") + path(QStringLiteral("logs")),
                                   QStringLiteral("DefaultDatabase=") + dbDir + u'/'}
                           .join(u'\n')
                           .toUtf8());
    }

    ScriptedPrompter prompter;
    NullProgress progress;

    // The database, from the shipped script.
    {
        Workspace creator(Locations(programDir), std::make_unique<UserSettings>(userIni), prompter, progress);
        const bool created = runAction(prompter, [&] {
            creator.create({});
            creator.dataModule().CreateDatabase(dbDir + QStringLiteral("/ProductProjects.DB"));
        });
        if (!created) {
            std::fprintf(stderr, "creating the database failed: %s\n", qPrintable(stopText(creator, prompter)));
            return 1;
        }
    }

    // The project and its rows.
    QElapsedTimer fillTimer;
    fillTimer.start();
    int project = -1;
    try {
        Database db;
        db.open(dbDir);
        Database::Transaction transaction(db);
        Values values;
        project = insertProject(db);
        fillMeasurementTables(db, project, values);
        fillFactorTables(db, project, values);
        fillProductivity(db);
        transaction.commit();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "filling the project failed: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "filling the project failed\n");
        return 1;
    }
    const double fillMs = fillTimer.nsecsElapsed() / 1e6;
    {
        UserSettings user(userIni);
        user.write(QStringLiteral("DBPath"), dbDir);
        user.write(QStringLiteral("InstallationDate"), QStringLiteral("benchmark"));
        user.write(QStringLiteral("LastProjectName"), ProjectName);
        user.sync();
    }
    prompter.clear();

    // The program's start: the workspace, the windows' logic, the start-up display.
    Workspace ws(Locations(programDir), std::make_unique<UserSettings>(userIni), prompter, progress);
    NullView view;
    if (!runAction(prompter, [&] { ws.create({}); })) {
        std::fprintf(stderr, "starting failed: %s\n", qPrintable(stopText(ws, prompter)));
        return 1;
    }
    TableWindows windows(ws, view);
    if (!runAction(prompter, [&] { ws.startupDisplay(view); })) {
        std::fprintf(stderr, "the start-up display failed: %s\n", qPrintable(stopText(ws, prompter)));
        return 1;
    }
    if (ws.currentProjectIndex() != project) {
        std::fprintf(stderr, "the start-up display chose project %d, not %d\n", ws.currentProjectIndex(), project);
        return 1;
    }
    Database &db = ws.dataModule().db();
    for (const QString &table : ProjectTables) {
        if (rowsOf(db, table, project) != RowsPerTable) {
            std::fprintf(stderr, "%s holds %d rows of the project, not %d\n", qPrintable(table), rowsOf(db, table, project),
                         RowsPerTable);
            return 1;
        }
    }
    std::printf("project with %d rows in each of %d tables, filled in %.0f ms\n", RowsPerTable,
                int(ProjectTables.size()), fillMs);

    // (a) one estimation run per method. The method is chosen first as the
    // user chooses it, which shows the influence windows it needs; those
    // windows follow every posted project record. The same runs are then
    // timed once more with those windows closed: the run on its own.
    const CalculationState &state = windows.engine().state();
    using V = CalculationState::Value;
    const auto timeCalculate = [&](const QString &method, double &median) {
        prompter.clear();
        // One run first, so that a run that cannot complete is reported once
        // and the timed runs start with their statements prepared.
        if (!runAction(prompter, [&] { windows.calculate(method); })) {
            std::printf("estimation run %s, %d rows per table: stopped: %s\n", qPrintable(method), RowsPerTable,
                        qPrintable(stopText(ws, prompter)));
            return false;
        }
        int failed = 0;
        median = medianMs(CalculateRuns, [&] {
            if (!runAction(prompter, [&] { windows.calculate(method); }))
                ++failed;
        });
        if (failed > 0) {
            std::printf("estimation run %s, %d rows per table: %d of %d runs stopped: %s\n", qPrintable(method),
                        RowsPerTable, failed, CalculateRuns, qPrintable(stopText(ws, prompter)));
            return false;
        }
        return true;
    };
    for (const QString &method : Methods) {
        int entry = -1;
        for (int i = 0; i < ws.methodEntries().size(); ++i)
            if (ws.methodEntries().at(i).code == method)
                entry = i;
        if (entry < 0) {
            std::printf("estimation run %s: the method list does not offer it\n", qPrintable(method));
            continue;
        }
        if (!runAction(prompter, [&] { ws.chooseMethod(entry); })) {
            std::printf("estimation run %s: choosing the method stopped: %s\n", qPrintable(method),
                        qPrintable(stopText(ws, prompter)));
            continue;
        }
        double ms = 0.0;
        if (!timeCalculate(method, ms))
            continue;
        std::printf("estimation run %s, %d rows per table: %8.1f ms (median of %d; size %.1f, minimum effort %.1f PMs)\n",
                    qPrintable(method), RowsPerTable, ms, CalculateRuns, state.value(V::UnadjustedSize),
                    state.value(V::MinimumEffort));
        if (!ws.statusBar().shownText().isEmpty())
            std::printf("  status bar: %s\n", qPrintable(ws.statusBar().shownText()));

        InfluenceTableLogic &a = windows.influence(InfluenceWindow::A);
        InfluenceTableLogic &b = windows.influence(InfluenceWindow::B);
        if (!windows.isShown(a) && !windows.isShown(b))
            continue;
        windows.close(a);
        windows.close(b);
        double alone = 0.0;
        if (timeCalculate(method, alone))
            std::printf("  the same, influence windows closed:        %8.1f ms (median of %d)\n", alone, CalculateRuns);
    }

    // (b) the project saved under a new name, each time from the original project.
    QList<double> saveTimes;
    for (int n = 1; n <= SaveRuns; ++n) {
        int original = -1;
        for (int i = 0; i < ws.projectEntries().size(); ++i)
            if (ws.projectEntries().at(i).index == project)
                original = i;
        if (!runAction(prompter, [&] { ws.ChangeProject(view, original); }) || ws.currentProjectIndex() != project) {
            std::printf("save project as: returning to the project stopped: %s\n", qPrintable(stopText(ws, prompter)));
            break;
        }
        const QString name = QStringLiteral("%1, copy %2").arg(ProjectName).arg(n);
        QElapsedTimer timer;
        timer.start();
        const bool saved = runAction(prompter, [&] { ws.SaveProjectAs(view, name); });
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!saved) {
            std::printf("save project as \"%s\": stopped: %s\n", qPrintable(name), qPrintable(stopText(ws, prompter)));
            continue;
        }
        const int copy = ws.currentProjectIndex();
        if (copy == project) {
            std::printf("save project as \"%s\": the copy did not become the current project\n", qPrintable(name));
            continue;
        }
        QStringList missing;
        for (const QString &table : ProjectTables) {
            const int rows = rowsOf(db, table, copy);
            if (rows != RowsPerTable)
                missing << QStringLiteral("%1 has %2 rows").arg(table).arg(rows);
        }
        if (!missing.isEmpty()) {
            std::printf("save project as \"%s\": the copy is incomplete: %s\n", qPrintable(name),
                        qPrintable(missing.join(QStringLiteral(", "))));
            continue;
        }
        saveTimes.append(ms);
    }
    if (!saveTimes.isEmpty()) {
        std::sort(saveTimes.begin(), saveTimes.end());
        std::printf("save project as, %d rows per table:     %8.0f ms (median of %d)\n", RowsPerTable,
                    saveTimes.at(saveTimes.size() / 2), int(saveTimes.size()));
    }
    return 0;
}
