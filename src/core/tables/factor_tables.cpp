/*
 * Defines the quality, risk, resource and influence grid windows and computes the factors stored
 * in their rows. On a quality or risk post, a before-post hook derives the row's own factor from
 * its fields, then an after-post recalculation weighs it against the project's average weight in
 * SQL. Resource rows need just the first step, influence rows just the second. The recalculation
 * functions work on the database alone, so filling a project's default rows can use them without a
 * window. An influence window has no sub-type until RefreshForProject runs, and its Recalculate
 * does nothing before that.
 */
#include "factor_tables.h"

#include "base/table_name.h"
#include "database/database.h"
#include "estimation/rounding.h"
#include "base/abort.h"
#include "base/status_bar.h"
#include "tables/dataset.h"

#include <QScopedValueRollback>

namespace quorimet {

namespace {

const QString ProjectIndex = QStringLiteral("Project_Index");
// Names both the hidden field in the influence definition and the column RefreshForProject filters
// on, so the two must stay the same.
const QString SubTypeColumn = QStringLiteral("Influence_Sub_Type");

// The influence windows don't use this list: theirs leaves out Insert and Delete.
QList<NavigatorButton> allButtons()
{
    return {NavigatorButton::First,  NavigatorButton::Prior, NavigatorButton::Next,
            NavigatorButton::Last,   NavigatorButton::Insert, NavigatorButton::Delete,
            NavigatorButton::Edit,   NavigatorButton::Post,   NavigatorButton::Cancel};
}

// Hidden because a window works on one project at a time and the column would show the same number
// in each row.
FieldDef projectIndexField()
{
    return FieldDef::integer(ProjectIndex).hidden();
}

// A key the database assigns on insert.
FieldDef autoIncrementField(const QString &name)
{
    FieldDef f = FieldDef::integer(name).hidden().asReadOnly();
    f.kind = FieldKind::AutoInc;
    return f;
}

// A factor column: decimal, its default, display format and width.
FieldDef factor(const QString &name, const QString &label, int rule, double defaultValue, const QString &format, int width)
{
    return FieldDef::decimal(name, label, rule, format).withDefault(defaultValue).withWidth(width);
}

// The type appears twice: l_Quality_Type is the visible lookup, and the hidden Quality_Type is the
// key column it works through. Adjustment_Factor is filled before a post and W_Adjustment_Factor
// by the recalculation after it, so both are read-only in the grid.
FactorTableDef makeQuality()
{
    FactorTableDef d;
    d.windowClass = QStringLiteral("TfrmQualityDg");
    d.caption = QStringLiteral("Quality Table");
    d.tableName = QStringLiteral("Qualitys.DB");
    d.helpContext = 35;
    d.viewAction = QStringLiteral("ActShowQuality");
    d.defaultRowsBunch = QStringLiteral("QualityL");
    d.defaultDock = QStringLiteral("PageControlProject");
    // One digit is kept before the point and up to two after it, so 0.5 shows as 0.5 and 0.256 as
    // 0.26. Only the display is rounded; the calculations use the field's full value.
    const QString f2 = QStringLiteral("0.##");
    d.fields = {
        FieldDef::text(QStringLiteral("Quality_Name"), 40, QStringLiteral("Quality Name"), -40),
        FieldDef::lookupField(QStringLiteral("l_Quality_Type"), QStringLiteral("Quality_Type"),
                              QStringLiteral("Qualitys_Type_L"), QStringLiteral("Quality_Name_Short"),
                              QStringLiteral("Quality_Name_Long"), QStringLiteral("Quality Type")),
        FieldDef::integer(QStringLiteral("Weight"), QStringLiteral("Weight"), 1, QStringLiteral("#0")).withDefault(5),
        factor(QStringLiteral("Median_Score"), QStringLiteral("Median Score"), 3, 0.5, f2, 4),
        factor(QStringLiteral("Planned_Score"), QStringLiteral("Planned Score"), 14, 1, f2, 4),
        factor(QStringLiteral("Actual_Score"), QStringLiteral("Actual Score"), 4, 1, f2, 4),
        factor(QStringLiteral("Adjustment_Factor"), QStringLiteral("Unweighted Adj. Factor"), 5, 1, f2, 4).asReadOnly(),
        FieldDef::decimal(QStringLiteral("W_Adjustment_Factor"), QStringLiteral("Weighted Adj.Factor"), 0, f2)
            .withWidth(4)
            .asReadOnly(),
        projectIndexField(),
        FieldDef::text(QStringLiteral("Quality_Type"), 4, QStringLiteral("Quality Type")).hidden(),
        autoIncrementField(QStringLiteral("Internal_Index")),
        // 1 marks a standard entry, as the default rows deliver them.
        FieldDef::integer(QStringLiteral("System_Field")).withDefault(0).hidden(),
    };
    d.navigatorButtons = allButtons();
    return d;
}

// Two factor columns exist. The hidden Risk_Factor holds the row's own result, and the visible
// Adj_Risk_Factor, labelled Risk Factor, holds that result after weighting. Code that needs the
// unweighted number must read the hidden one.
FactorTableDef makeRisks()
{
    FactorTableDef d;
    d.windowClass = QStringLiteral("TfrmRisksDG");
    d.caption = QStringLiteral("Risk Table");
    d.tableName = QStringLiteral("Risks.DB");
    d.helpContext = 34;
    d.viewAction = QStringLiteral("ActShowRisks");
    d.defaultRowsBunch = QStringLiteral("Risks");
    d.defaultDock = QStringLiteral("PageControlProject");
    const QString f2 = QStringLiteral("0.##");
    d.fields = {
        FieldDef::text(QStringLiteral("Risk_Name"), 40, QStringLiteral("Risk Name"), -40),
        FieldDef::lookupField(QStringLiteral("l_Risk_Type"), QStringLiteral("Risk_Type"), QStringLiteral("Risks_Type_L"),
                              QStringLiteral("Risk_Name_Short"), QStringLiteral("Risk_Name_Long"),
                              QStringLiteral("Risk Type")),
        FieldDef::integer(QStringLiteral("Risk_Weight"), QStringLiteral("Risk Weight"), 1, QStringLiteral("#0")).withDefault(1),
        factor(QStringLiteral("Risk_Exposure"), QStringLiteral("Risk Exposure"), 6, 1, f2, 5),
        factor(QStringLiteral("Risk_Probability"), QStringLiteral("Risk Probability"), 6, 1, f2, 5),
        factor(QStringLiteral("Risk_Reduction"), QStringLiteral("Risk Reduction"), 6, 1, f2, 5),
        factor(QStringLiteral("Adj_Risk_Factor"), QStringLiteral("Risk Factor"), 0, 1, f2, 5).asReadOnly(),
        projectIndexField(),
        FieldDef::text(QStringLiteral("Risk_Type"), 4, QStringLiteral("Risk Type")).hidden(),
        factor(QStringLiteral("Risk_Factor"), QString(), 0, 1, f2, 5).hidden(),
    };
    d.navigatorButtons = allButtons();
    return d;
}

// There is no weight column here, so Adjustment_Factor is final once the row is posted.
// Cost_Factor is stored beside the other inputs but does not enter that product.
FactorTableDef makeResources()
{
    FactorTableDef d;
    d.windowClass = QStringLiteral("TfrmResourcesDG");
    d.caption = QStringLiteral("Resource Table");
    d.tableName = QStringLiteral("Resources.DB");
    d.helpContext = 33;
    d.viewAction = QStringLiteral("ActShowResources");
    d.defaultRowsBunch = QStringLiteral("Resources");
    d.defaultDock = QStringLiteral("PageControlRow_2_2");
    const QString f2 = QStringLiteral("0.##");
    d.fields = {
        FieldDef::text(QStringLiteral("Resource_Name"), 40, QStringLiteral("Resource Name"), -40),
        FieldDef::lookupField(QStringLiteral("l_Resource_Type"), QStringLiteral("Resource_Type"),
                              QStringLiteral("Resources_Type_L"), QStringLiteral("Resource_Name_Short"),
                              QStringLiteral("Resource_Name_Long"), QStringLiteral("Resource Type")),
        FieldDef::decimal(QStringLiteral("Dependability"), QStringLiteral("Dependability"), 12, f2).withDefault(1),
        FieldDef::decimal(QStringLiteral("Availability"), QStringLiteral("Availability"), 12, f2).withDefault(1),
        FieldDef::decimal(QStringLiteral("Relative_Value"), QStringLiteral("Relative Prod."), 7, f2).withDefault(1),
        FieldDef::decimal(QStringLiteral("Cost_Factor"), QStringLiteral("Cost Factor"), 8, f2).withDefault(1),
        FieldDef::decimal(QStringLiteral("Adjustment_Factor"), QStringLiteral("Adjustment Factor"), 0, QStringLiteral("#.##"))
            .withDefault(1)
            .asReadOnly(),
        projectIndexField(),
        FieldDef::text(QStringLiteral("Resource_Type"), 4, QStringLiteral("Resource Type")).hidden(),
    };
    d.navigatorButtons = allButtons();
    return d;
}

// Both windows show the same table and differ here in their window class alone; the sub-type
// filter set on refresh separates their rows. The caption stays empty because it depends on the
// sub-type as well.
FactorTableDef makeInfluence(InfluenceWindow window)
{
    FactorTableDef d;
    d.windowClass = window == InfluenceWindow::A ? QStringLiteral("TfrmInfluence_A") : QStringLiteral("TfrmInfluence_B");
    d.tableName = QStringLiteral("Influences.DB");
    d.helpContext = 23;
    d.viewAction = QStringLiteral("ActShowInfluenceTable");
    d.defaultRowsBunch = SimpleGridWithFooterLogic::NoBunch; // chosen per sub-type on every refresh
    d.defaultDock = QStringLiteral("PageControlRow_2_2");
    // Planned and actual influence pick from the same code list, so the lookup is built once and
    // just the name, key column, label and rule vary. The filter value is left open here and
    // filled in by InfluenceTableLogic::RefreshForProject.
    auto valueLookup = [](const QString &name, const QString &keyField, const QString &label, int rule) {
        FieldDef f = FieldDef::lookupField(name, keyField, QStringLiteral("Influences_Value_Codes_L"),
                                           QStringLiteral("Value_Value"), QStringLiteral("Value_Code"), label, rule);
        // Each window filters its own copy of the list to its sub-type.
        f.lookup.filterColumn = QStringLiteral("Value_Code_Flt");
        return f;
    };
    // The two l_ columns are what the user sees and picks from; the hidden integers
    // Planned_Influence and Actual_Influence are their key columns. The recalculation reads the
    // hidden Planned_Influence, and the actual value does not enter Influence_Factor.
    d.fields = {
        FieldDef::text(QStringLiteral("Influence_Name"), 40, QStringLiteral("Influence Name")).asReadOnly(),
        FieldDef::text(QStringLiteral("Influence_Type"), 4, QStringLiteral("Influence Type")).asReadOnly(),
        // Rule and format come from the sub-type's Influences_Type_L row.
        FieldDef::decimal(QStringLiteral("Influence_Weight"), QStringLiteral("Influence Weight")),
        FieldDef::decimal(QStringLiteral("Median_Influence"), QStringLiteral("Median Influence"), 0, QStringLiteral("0.##"))
            .asReadOnly(),
        valueLookup(QStringLiteral("l_Planned_Influence"), QStringLiteral("Planned_Influence"),
                    QStringLiteral("Planned Influence"), 0),
        valueLookup(QStringLiteral("l_Actual_Influence"), QStringLiteral("Actual_Influence"),
                    QStringLiteral("Actual Influence"), 999),
        FieldDef::decimal(QStringLiteral("Influence_Factor"), QStringLiteral("Influence Factor"), 0, QStringLiteral("0.##"))
            .asReadOnly(),
        projectIndexField(),
        FieldDef::text(SubTypeColumn, 4).hidden(),
        FieldDef::integer(QStringLiteral("Planned_Influence"), QStringLiteral("Planned Influence")).hidden(),
        FieldDef::integer(QStringLiteral("Actual_Influence"), QStringLiteral("Actual Influence")).hidden(),
    };
    // Influence rows come only from the default rows: no insert, no delete.
    d.navigatorButtons = {NavigatorButton::First, NavigatorButton::Prior, NavigatorButton::Next, NavigatorButton::Last,
                          NavigatorButton::Edit,  NavigatorButton::Post,  NavigatorButton::Cancel};
    return d;
}

// The weight sum and the number of weights of a project's rows.
struct WeightSum
{
    bool any = false; // a row, and a count above 0
    double sum = 0;
    qint64 count = 0;
};

// The statement must name its result columns sum_ and count_, since they are read by those names.
// It should count the weight column rather than rows: SQL leaves nulls out of both sum and count,
// so a row without a weight does not pull the average down.
WeightSum readWeights(Database &db, const QString &statement, const QVariantMap &params)
{
    const Rows rows = db.query(statement, params);
    WeightSum w;
    if (rows.isEmpty())
        return w;
    w.sum = rows.value(0, QStringLiteral("sum_")).toDouble();
    w.count = rows.value(0, QStringLiteral("count_")).toLongLong();
    // An aggregate query returns a row even when nothing matches, so an empty project shows up as
    // a count of 0. Callers divide by the count only after checking this flag.
    w.any = w.count > 0;
    return w;
}

// Does not return. The exception ends the hook or navigator action that called it, so anything the
// user should find afterwards, such as a newly selected field, has to be set before the call.
// Without a status bar the action still ends, but with no text.
void stop(const TableContext &context, const QString &text)
{
    if (context.statusBar)
        context.statusBar->StopWithError(text);
    throw Abort();
}

void clearMessages(const TableContext &context)
{
    if (context.statusBar)
        context.statusBar->ClearMessages();
}

} // namespace

// --- definitions -------------------------------------------------------------------

const FactorTableDef &qualityTableDef()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The same goes for the other definition functions below.
    static const FactorTableDef d = makeQuality();
    return d;
}

const FactorTableDef &riskTableDef()
{
    static const FactorTableDef d = makeRisks();
    return d;
}

const FactorTableDef &resourceTableDef()
{
    static const FactorTableDef d = makeResources();
    return d;
}

const FactorTableDef &influenceTableDefA()
{
    static const FactorTableDef d = makeInfluence(InfluenceWindow::A);
    return d;
}

const FactorTableDef &influenceTableDefB()
{
    static const FactorTableDef d = makeInfluence(InfluenceWindow::B);
    return d;
}

// The list holds copies of the definitions. An entry found here has the same contents as the one
// from qualityTableDef() and its siblings but a different address, so compare entries by name, not
// by pointer.
const QList<FactorTableDef> &factorTables()
{
    static const QList<FactorTableDef> list{qualityTableDef(), riskTableDef(), resourceTableDef(), influenceTableDefA(),
                                            influenceTableDefB()};
    return list;
}

// Accepts a window class or a table name, in any letter case, and returns null when neither
// matches. The first match wins: both influence windows use Influences.DB, so that table name
// finds window A, and window B is reached through its class name.
const FactorTableDef *findFactorTable(const QString &windowClassOrTable)
{
    const QString wanted = bareTableName(windowClassOrTable);
    for (const FactorTableDef &d : factorTables()) {
        if (d.windowClass.compare(windowClassOrTable, Qt::CaseInsensitive) == 0
            || bareTableName(d.tableName).compare(wanted, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

// --- per-row factors ------------------------------------------------------------------

bool plannedScoreInRange(double medianScore, double plannedScore)
{
    // Scores are typed with two decimals; in binary 1.5 x 0.6 lies just below
    // 0.9, so a planned score of exactly 150% would be refused without the
    // allowance for the representation error.
    constexpr double slack = 1e-9;
    // The planned score may lie between 50% and 150% of the median, both ends included. For a
    // median of 0.6 that means 0.3 to 0.9.
    return !(plannedScore < 0.5 * medianScore - slack || plannedScore > 1.5 * medianScore + slack);
}

// Scales the distance from the median so that the ends of the score range give fixed factors: a
// planned score of 1 gives 1.5, one of 0.5 gives 0.5, and the median itself gives 1. The two sides
// have separate divisors because the median need not lie in the middle. An empty result means no
// factor exists, and problem, if given, then holds the text to show.
std::optional<double> qualityAdjustmentFactor(double medianScore, double plannedScore, QString *problem)
{
    const double m = medianScore;
    const double p = plannedScore;
    // Tested first so that a median of 1 or 0.5 with an equal planned score gives 1 and never
    // reaches a zero divisor below.
    if (p == m)
        return 1.0;
    if (p > m) {
        const double divisor = 1.0 - m;
        // A median of exactly 1 leaves no room above it to scale. A planned score of 1.2 passes
        // the range check for that median, so this case has to be caught here.
        if (divisor == 0.0) {
            if (problem)
                *problem = FactorText::PlannedAboveHighestMedian;
            return std::nullopt;
        }
        // With a median of 0.7 and a planned score of 0.85, this is 1 + 0.5 * 0.15 / 0.3 = 1.25.
        return 1.0 + 0.5 * (p - m) / divisor;
    }
    const double divisor = m - 0.5;
    // The mirror case: a median of exactly 0.5 has no room below it, although a planned score of
    // 0.4 is still within 50% to 150% of it.
    if (divisor == 0.0) {
        if (problem)
            *problem = FactorText::PlannedBelowLowestMedian;
        return std::nullopt;
    }
    // The difference is negative here, so the factor falls below 1 for a median above 0.5. A
    // median of 0.7 and a planned score of 0.6 give 1 + 0.5 * -0.1 / 0.2 = 0.75.
    return 1.0 + 0.5 * (p - m) / divisor;
}

double riskFactor(double exposure, double probability, double reduction)
{
    return exposure * probability * (1.0 - reduction) + 1.0;
}

// The inputs multiply, so any one of them at 0 makes the whole factor 0, and with the default of 1
// in all three it stays 1. For example, 0.9 * 0.8 * 1.25 = 0.9.
double resourceAdjustmentFactor(double dependability, double availability, double relativeValue)
{
    return dependability * availability * relativeValue;
}

// --- weighted factors -------------------------------------------------------------------

namespace {

// A factor table whose weighted factor is its factor times its weight over
// the project's average weight.
struct WeightedColumns
{
    // Given without the .db ending, which the statements add themselves. Table and column names
    // can't be bound as SQL parameters, so these are put into the statement text and must be fixed
    // names from the code.
    QLatin1String table;
    QLatin1String weight;
    // The row's own factor, which is read and left as it is; the result goes to the weighted
    // column. Because the two are separate, the recalculation can run again and again without
    // compounding.
    QLatin1String factor;
    QLatin1String weighted;
};

// A row of average weight keeps its factor, a heavier one is raised and a lighter one lowered in
// proportion. Weights 2, 4 and 6 average 4, so a factor of 1.1 becomes 0.55, 1.1 and 1.65. Since
// the average covers the whole project, changing one weight can change the result of every other
// row.
RecalcOutcome recalculateWeighted(Database &db, int projectIndex, const WeightedColumns &c, int *rowsWritten)
{
    // Set before the first return, so that a caller also gets a count of 0 when the project has no
    // weights.
    if (rowsWritten)
        *rowsWritten = 0;
    const QVariantMap project{{QStringLiteral("project_index"), projectIndex}};
    const WeightSum w = readWeights(db,
                                    QStringLiteral("select sum(%1) as sum_, count(%1) count_ from %2.db where project_index = :project_index")
                                        .arg(c.weight, c.table),
                                    project);
    if (!w.any)
        return RecalcOutcome::NoRows;
    // Both are whole numbers; the average is a true division.
    const double average = double(qint64(w.sum)) / double(w.count);
    // Only the rows whose weighted factor changes are written: a window that
    // opens recalculates, and mostly finds every value as it was.
    if (average == 0.0) {
        // With an average of 0 there is nothing to divide by, so the weighted factor becomes a
        // neutral 1 and the row's own factor is not used. The null test is needed because in SQL
        // null <> 1 is not true, and a row never calculated would otherwise be passed over.
        const int written =
            db.exec(QStringLiteral("update %1.db set %2 = 1 where project_index = :project_index and (%2 <> 1 or %2 is null)")
                        .arg(c.table, c.weighted),
                    project);
        if (rowsWritten)
            *rowsWritten = written;
        return RecalcOutcome::ZeroWeights;
    }
    QVariantMap params = project;
    params.insert(QStringLiteral("average"), average);
    // The assignment and the test must keep the same expression, or unchanged rows would be
    // written again. The last term handles nulls: it is true when exactly one of the stored and
    // the new value is null, a change that the plain <> does not report. If both are null, the row
    // is left alone.
    const int written =
        db.exec(QStringLiteral("update %1.db set %2 = %3 * %4 / :average where project_index = :project_index "
                               "and (%2 <> %3 * %4 / :average or (%2 is null) <> (%3 * %4 / :average is null))")
                    .arg(c.table, c.weighted, c.factor, c.weight),
                params);
    if (rowsWritten)
        *rowsWritten = written;
    return RecalcOutcome::Weighted;
}

} // namespace

// Reads Adjustment_Factor as stored, so a changed row has to be posted before this runs.
RecalcOutcome recalculateQualityFactors(Database &db, int projectIndex, int *rowsWritten)
{
    return recalculateWeighted(db, projectIndex,
                               {QLatin1String("Qualitys"), QLatin1String("Weight"), QLatin1String("Adjustment_Factor"),
                                QLatin1String("W_Adjustment_Factor")},
                               rowsWritten);
}

// The result goes to Adj_Risk_Factor; Risk_Factor is the input here and must already be stored
// with the row.
RecalcOutcome recalculateRiskFactors(Database &db, int projectIndex, int *rowsWritten)
{
    return recalculateWeighted(db, projectIndex,
                               {QLatin1String("Risks"), QLatin1String("Risk_Weight"), QLatin1String("Risk_Factor"),
                                QLatin1String("Adj_Risk_Factor")},
                               rowsWritten);
}

// Works on one sub-type at a time, with an average taken from that sub-type's rows alone. The
// factor is computed straight from Planned_Influence, divided by 100, so there is no separate
// unweighted column. A planned value of 120 with weight 2 and an average weight of 4 gives 120 * 2
// / 4 / 100 = 0.6.
RecalcOutcome recalculateInfluenceFactors(Database &db, int projectIndex, const QString &subType)
{
    const QVariantMap where{{QStringLiteral("project_index"), projectIndex}, {QStringLiteral("Influence_Sub_Type"), subType}};
    const WeightSum w = readWeights(db,
                                    QStringLiteral("select sum(Influence_Weight) as sum_, count(Influence_Weight) count_ "
                                                   "from Influences.db  where project_index = :project_index  "
                                                   "and Influence_Sub_Type=:Influence_Sub_Type "),
                                    where);
    if (!w.any)
        return RecalcOutcome::NoRows;
    // The sum is rounded to a whole number before it is divided, which matters because influence
    // weights are decimals. Three weights adding up to 10.2 average 10 / 3. A sum of 0.4 rounds to
    // 0 and takes the zero-weight branch.
    const double average = double(roundHalfEven(w.sum)) / double(w.count);
    // Unlike quality and risk rows, these don't fall back to 1: the weight is left out and the
    // planned value still counts, so 120 gives 1.2. Dividing by 100.0 rather than 100 keeps the
    // fraction of an integer column.
    if (average == 0.0) {
        // Only the rows whose factor changes are written, so that a
        // recalculation that finds every factor as it was announces nothing.
        db.exec(QStringLiteral("update Influences.db set Influence_Factor = Planned_Influence / 100.0  "
                               "where project_index = :project_index and Influence_Sub_Type=:Influence_Sub_Type "
                               "and Influence_Factor is distinct from Planned_Influence / 100.0"),
                where);
        return RecalcOutcome::ZeroWeights;
    }
    QVariantMap params = where;
    // The key must match the placeholder, which the statement uses both to assign the factor and
    // to test whether it changes. As there, "is distinct from" compares nulls as ordinary values.
    params.insert(QStringLiteral("SulyPerAdjust"), average);
    db.exec(QStringLiteral("update Influences.db set Influence_Factor = Planned_Influence * Influence_Weight / :SulyPerAdjust / 100  "
                           "where project_index = :project_index and Influence_Sub_Type=:Influence_Sub_Type "
                           "and Influence_Factor is distinct from Planned_Influence * Influence_Weight / :SulyPerAdjust / 100"),
            params);
    return RecalcOutcome::Weighted;
}

// --- influence sub-types ------------------------------------------------------------------

QString influenceSubType(InfluenceWindow window, const QString &method)
{
    // Window B shows this one sub-type whatever the method is, so whether the window applies at
    // all must be asked of influenceWindowsForMethod.
    if (window == InfluenceWindow::B)
        return QStringLiteral("UPRD");
    if (method == QLatin1String("UCPT"))
        return QStringLiteral("UPRJ");
    // Other methods use their own code as the sub-type. An empty method therefore gives an empty
    // sub-type, for which neither the default rows nor the recalculation do anything.
    return method;
}

// For the sub-type UPRD this gives Influence.UPRD. The default rows must be registered under
// exactly that name.
QString influenceDefaultRowsBunch(const QString &subType)
{
    return QStringLiteral("Influence.") + subType;
}

// ERRO uses no influence table, UCPT uses both, and any other method, an empty one included, uses
// window A alone.
InfluenceWindows influenceWindowsForMethod(const QString &method)
{
    if (method == QLatin1String("ERRO"))
        return {false, false};
    if (method == QLatin1String("UCPT"))
        return {true, true};
    return {true, false};
}

QString InfluenceSubTypeInfo::caption() const
{
    // Both names go in with a single arg call, so a percent sign with a digit inside the first
    // name is not taken for a placeholder.
    return QStringLiteral("%1 %2 Table").arg(methodNameLong, influenceNameLong);
}

// Without a matching row the result keeps found at false, and callers must check that before they
// use the texts. The values are read by position, so the order of the selected columns and the
// indexes below have to change together.
InfluenceSubTypeInfo readInfluenceSubType(Database &db, const QString &subType)
{
    const Rows rows = db.query(QStringLiteral("select Method_Name_Long, Influence_Name_Long, Weight_Picture, Weight_Tag, "
                                              "Influence_Type from Influences_Type_L where Influence_Sub_Type = :sub_type"),
                               {{QStringLiteral("sub_type"), subType}});
    InfluenceSubTypeInfo info;
    if (rows.isEmpty())
        return info;
    info.found = true;
    info.methodNameLong = rows.value(0, 0).toString();
    info.influenceNameLong = rows.value(0, 1).toString();
    info.weightPicture = rows.value(0, 2).toString();
    info.weightTag = rows.value(0, 3).toInt();
    info.influenceType = rows.value(0, 4).toString();
    return info;
}

// Safe to repeat for a project: default rows are added only if this sub-type has none, so rows the
// user has edited are kept and none are doubled. The factors are recalculated either way, which
// also brings existing rows up to date.
void giveDefaultInfluenceRows(Database &db, int projectIndex, const QString &subType)
{
    // Checked before any statement runs: no project, no sub-type, or a database that can't be
    // written.
    if (projectIndex == -1 || subType.isEmpty() || db.isReadOnly())
        return;
    const qint64 rows = db.scalar(QStringLiteral("select count(*) from Influences.db where project_index = :project_index "
                                                 "and Influence_Sub_Type = :Influence_Sub_Type"),
                                  {{QStringLiteral("project_index"), projectIndex},
                                   {QStringLiteral("Influence_Sub_Type"), subType}})
                            .toLongLong();
    if (rows == 0)
        SimpleGridWithFooterLogic::runDefaultRows(db, influenceDefaultRowsBunch(subType), projectIndex);
    recalculateInfluenceFactors(db, projectIndex, subType);
}

// Asks first which windows the method uses, because influenceSubType gives window B a sub-type
// even for methods that don't show it.
void giveDefaultInfluenceRowsForMethod(Database &db, int projectIndex, const QString &method)
{
    const InfluenceWindows shown = influenceWindowsForMethod(method);
    if (shown.a)
        giveDefaultInfluenceRows(db, projectIndex, influenceSubType(InfluenceWindow::A, method));
    if (shown.b)
        giveDefaultInfluenceRows(db, projectIndex, influenceSubType(InfluenceWindow::B, method));
}

namespace {

// With an empty sub-type the condition is dropped and the rows of the whole table count for the
// project. Influence callers need to pass theirs, or rows of another method would pass for this
// one's.
bool projectHasRows(Database &db, const QString &table, int projectIndex, const QString &subType = {})
{
    QString statement = QStringLiteral("select count(*) from %1 where project_index = :project_index").arg(table);
    QVariantMap params{{QStringLiteral("project_index"), projectIndex}};
    if (!subType.isEmpty()) {
        statement += QStringLiteral(" and Influence_Sub_Type = :Influence_Sub_Type");
        params.insert(QStringLiteral("Influence_Sub_Type"), subType);
    }
    return db.scalar(statement, params).toLongLong() > 0;
}

} // namespace

// Fills just the tables in which the project has no rows yet and returns their names, so a caller
// can tell what changed. A second call with the same method finds the rows and returns an empty
// list.
QStringList giveDefaultFactorRows(Database &db, int projectIndex, const QString &method)
{
    QStringList given;
    if (projectIndex == -1)
        return given;
    // The error-based size takes its quality from the project record.
    if (method != QLatin1String("ERRO") && !projectHasRows(db, QStringLiteral("Qualitys"), projectIndex)) {
        SimpleGridWithFooterLogic::runDefaultRows(db, qualityTableDef().defaultRowsBunch, projectIndex);
        // Default rows arrive unweighted against this project's average, so the weighted column is
        // computed right after they are added.
        recalculateQualityFactors(db, projectIndex);
        given << QStringLiteral("Qualitys");
    }
    if (!projectHasRows(db, QStringLiteral("Risks"), projectIndex)) {
        SimpleGridWithFooterLogic::runDefaultRows(db, riskTableDef().defaultRowsBunch, projectIndex);
        recalculateRiskFactors(db, projectIndex);
        given << QStringLiteral("Risks");
    }
    if (!projectHasRows(db, QStringLiteral("Resources"), projectIndex)) {
        // The resource window recalculates nothing: its rows carry their factors.
        SimpleGridWithFooterLogic::runDefaultRows(db, resourceTableDef().defaultRowsBunch, projectIndex);
        given << QStringLiteral("Resources");
    }
    const InfluenceWindows shown = influenceWindowsForMethod(method);
    // Both windows write to the same table, so the flag makes its name appear once in the list
    // even when both received rows.
    bool influences = false;
    for (const auto &[window, on] : {std::pair{InfluenceWindow::A, shown.a}, std::pair{InfluenceWindow::B, shown.b}}) {
        const QString subType = influenceSubType(window, method);
        // Rows are looked for per sub-type. A project that already has influences for one method
        // still gets the defaults for another after its method changes.
        if (!on || projectHasRows(db, QStringLiteral("Influences"), projectIndex, subType))
            continue;
        giveDefaultInfluenceRows(db, projectIndex, subType);
        influences = true;
    }
    if (influences)
        given << QStringLiteral("Influences");
    return given;
}

namespace {

// A window's factors recalculated for the current project; a window that
// shows them reads them again, unless the project has no rows to recalculate.
// The recalculation changes one column of the rows on show: only it is read
// again. Rows the window has just read, in which the recalculation changed
// nothing, already show what it found.
template<typename Recalculation>
void recalculateAndShow(SimpleGridWithFooterLogic &logic, const QString &column, Recalculation recalculate)
{
    const int project = logic.context().projectIndex();
    // The factors stored with the rows stay on show where nothing can be stored.
    if (project == -1 || logic.context().db->isReadOnly())
        return;
    // The recalculated column is read back below, not from its announcement.
    SimpleGridLogic::OwnWrites recalculating(logic);
    // Stays at -1 if the recalculation does not report a count. That differs from 0, so the column
    // is then read again, as it must be when it's unknown whether anything changed.
    int written = -1;
    if (recalculate(*logic.context().db, project, &written) == RecalcOutcome::NoRows)
        return;
    // Both conditions are needed. With nothing written, a grid read some time ago may still show
    // older values, so the shortcut holds only for rows that have just been read.
    if (written == 0 && logic.RowsJustRead)
        return;
    if (logic.dataset().isOpen())
        logic.dataset().refreshColumns({column});
}

} // namespace

// --- quality window ---------------------------------------------------------------------------

QualityTableLogic::QualityTableLogic(const TableContext &context)
    : SimpleGridWithFooterLogic(context, qualityTableDef().caption, qualityTableDef().tableName, qualityTableDef().fields)
{
    setHelpContext(qualityTableDef().helpContext);
    DefaultRowsBunch = qualityTableDef().defaultRowsBunch;
    // The hooks capture this, so the object must stay where it is for as long as the dataset can
    // call them. Errors thrown in the before hooks stop the edit or post; the after hook runs once
    // the row is stored.
    Dataset::Hooks &hooks = dataset().hooks();
    hooks.beforeEdit = [this](Dataset &d) { QualityBeforeEdit(d); };
    hooks.beforePost = [this](Dataset &d) { QualityBeforePost(d); };
    hooks.afterPost = [this](Dataset &d) { QualityAfterPost(d); };
}

bool QualityTableLogic::isStandardEntry() const
{
    const Dataset &ds = dataset();
    // With a closed dataset or no current row there is no entry to protect, so the navigator and
    // column checks can call this on an empty table.
    if (!ds.isOpen() || ds.currentRow() < 0)
        return false;
    return ds.value(QStringLiteral("System_Field")).toInt() == 1;
}

namespace {
// Includes both the visible lookup and the key column behind it, since either would change the
// type of a standard entry.
bool isNameOrTypeColumn(const QString &field)
{
    return field.compare(QLatin1String("Quality_Name"), Qt::CaseInsensitive) == 0
           || field.compare(QLatin1String("l_Quality_Type"), Qt::CaseInsensitive) == 0
           || field.compare(QLatin1String("Quality_Type"), Qt::CaseInsensitive) == 0;
}
} // namespace

void QualityTableLogic::NavigatorBeforeAction(NavigatorButton button)
{
    clearMessages(m_context);
    // The count is taken before the new row exists, so reaching MaxEntries already refuses the
    // insert. The check looks at the whole project's rows.
    if (button == NavigatorButton::Insert && projectRowCount() >= MaxEntries)
        stop(m_context, FactorText::QualityLimit);
    if (button == NavigatorButton::Delete && isStandardEntry())
        stop(m_context, FactorText::StandardNotDeletable);
}

void QualityTableLogic::ColumnEntered(const QString &field)
{
    // Moves the selection on to Weight, the first column a standard entry lets the user change. It
    // returns without clearing the status bar, so a message on show stays readable.
    if (isStandardEntry() && isNameOrTypeColumn(field)) {
        dataset().setSelectedField(QStringLiteral("Weight"));
        return;
    }
    clearMessages(m_context);
}

void QualityTableLogic::QualityBeforeEdit(Dataset &ds)
{
    // ColumnEntered already steers away from these columns, but an edit can also begin while one
    // is selected, so the rule is enforced again here. The selection moves before stop because
    // stop throws; the next attempt then starts in Weight.
    if (ds.value(QStringLiteral("System_Field")).toInt() == 1 && isNameOrTypeColumn(ds.selectedField())) {
        ds.setSelectedField(QStringLiteral("Weight"));
        stop(m_context, FactorText::FieldNotModifiable);
    }
    clearMessages(m_context);
}

// The base check runs first, then the range, then the factor. Each failure selects Planned_Score
// and ends the post, so no row is stored with a factor that does not match its scores.
void QualityTableLogic::QualityBeforePost(Dataset &ds)
{
    TableSimpleGridBeforePost(ds);
    const double median = ds.value(QStringLiteral("Median_Score")).toDouble();
    const double planned = ds.value(QStringLiteral("Planned_Score")).toDouble();
    if (!plannedScoreInRange(median, planned)) {
        ds.setSelectedField(QStringLiteral("Planned_Score"));
        stop(m_context, FactorText::PlannedScoreRange);
    }
    QString problem;
    // Still needed after the range check. A median of 1 with a planned score of 1.2 is within
    // 150%, yet has no factor.
    const std::optional<double> f = qualityAdjustmentFactor(median, planned, &problem);
    if (!f) {
        ds.setSelectedField(QStringLiteral("Planned_Score"));
        stop(m_context, problem);
    }
    // Set while the post is still pending, so the factor is stored together with the scores it
    // came from and is ready for the weighting afterwards.
    ds.setValue(QStringLiteral("Adjustment_Factor"), *f);
}

// The weighting has to wait until the row is stored, because its SQL reads the weights and factors
// from the table, not from the edit buffer.
void QualityTableLogic::QualityAfterPost(Dataset &)
{
    RecalculateAfterPost();
}

void QualityTableLogic::Recalculate()
{
    // Names the one column the quality recalculation writes. If that function came to write
    // another, the grid would go on showing the other's old values.
    recalculateAndShow(*this, QStringLiteral("W_Adjustment_Factor"),
                       [](Database &db, int project, int *written) { return recalculateQualityFactors(db, project, written); });
}

// --- risk window --------------------------------------------------------------------------------

RiskTableLogic::RiskTableLogic(const TableContext &context)
    : SimpleGridWithFooterLogic(context, riskTableDef().caption, riskTableDef().tableName, riskTableDef().fields)
{
    setHelpContext(riskTableDef().helpContext);
    DefaultRowsBunch = riskTableDef().defaultRowsBunch;
    Dataset::Hooks &hooks = dataset().hooks();
    // There is no edit hook, as risk rows have no protected standard entries; a row can be changed
    // in any column that isn't read-only.
    hooks.beforePost = [this](Dataset &d) { RiskBeforePost(d); };
    hooks.afterPost = [this](Dataset &d) { RiskAfterPost(d); };
}

void RiskTableLogic::RiskBeforePost(Dataset &ds)
{
    TableSimpleGridBeforePost(ds);
    // Fills the hidden unweighted factor. The visible Adj_Risk_Factor still holds its earlier
    // value at this point and follows in RiskAfterPost.
    ds.setValue(QStringLiteral("Risk_Factor"),
                riskFactor(ds.value(QStringLiteral("Risk_Exposure")).toDouble(),
                           ds.value(QStringLiteral("Risk_Probability")).toDouble(),
                           ds.value(QStringLiteral("Risk_Reduction")).toDouble()));
}

void RiskTableLogic::RiskAfterPost(Dataset &)
{
    RecalculateAfterPost();
}

void RiskTableLogic::Recalculate()
{
    recalculateAndShow(*this, QStringLiteral("Adj_Risk_Factor"),
                       [](Database &db, int project, int *written) { return recalculateRiskFactors(db, project, written); });
}

// --- resource window ----------------------------------------------------------------------------

ResourceTableLogic::ResourceTableLogic(const TableContext &context)
    : SimpleGridWithFooterLogic(context, resourceTableDef().caption, resourceTableDef().tableName,
                                resourceTableDef().fields)
{
    setHelpContext(resourceTableDef().helpContext);
    DefaultRowsBunch = resourceTableDef().defaultRowsBunch;
    // No after-post hook is needed: a resource row's factor depends on that row alone, so posting
    // one row leaves the others correct.
    dataset().hooks().beforePost = [this](Dataset &d) { ResourceBeforePost(d); };
}

void ResourceTableLogic::ResourceBeforePost(Dataset &ds)
{
    TableSimpleGridBeforePost(ds);
    // Overwrites whatever the column held, so a factor delivered with a default row stays until
    // the first time that row is posted.
    ds.setValue(QStringLiteral("Adjustment_Factor"),
                resourceAdjustmentFactor(ds.value(QStringLiteral("Dependability")).toDouble(),
                                         ds.value(QStringLiteral("Availability")).toDouble(),
                                         ds.value(QStringLiteral("Relative_Value")).toDouble()));
}

// --- influence windows ----------------------------------------------------------------------------

InfluenceTableLogic::InfluenceTableLogic(const TableContext &context, InfluenceWindow window,
                                         std::function<QString()> currentMethod)
    : SimpleGridWithFooterLogic(context, QString(),
                                (window == InfluenceWindow::A ? influenceTableDefA() : influenceTableDefB()).tableName,
                                (window == InfluenceWindow::A ? influenceTableDefA() : influenceTableDefB()).fields),
      m_window(window), m_currentMethod(std::move(currentMethod))
{
    // Both influence definitions carry the same help number, so A's serves either window. The
    // caption, default rows and sub-type are still open here and are set by RefreshForProject.
    setHelpContext(influenceTableDefA().helpContext);
    dataset().hooks().afterPost = [this](Dataset &d) { InfluenceAfterPost(d); };
}

void InfluenceTableLogic::CopyProjectRows(int sourceProject, int targetProject)
{
    // Window A's copy takes every sub-type of the project; B must not copy them twice.
    if (m_window == InfluenceWindow::A)
        SimpleGridWithFooterLogic::CopyProjectRows(sourceProject, targetProject);
}

// The order matters. The sub-type comes first because everything else is derived from it; the
// filters, format and rule are set before the base class refreshes, so that it works with the new
// sub-type; the recalculation comes last, on the rows then current.
void InfluenceTableLogic::RefreshForProject()
{
    Dataset &ds = dataset();
    // The method is asked for on each refresh, so a change of method takes effect the next time
    // the window is refreshed, not before.
    const QString method = m_currentMethod ? m_currentMethod() : QString();
    m_subType = influenceSubType(m_window, method);

    const InfluenceSubTypeInfo info = readInfluenceSubType(*m_context.db, m_subType);
    // For an unknown sub-type the caption, and further down the weight's format and rule, keep
    // their previous values rather than becoming empty.
    if (info.found)
        setCaption(info.caption());
    DefaultRowsBunch = influenceDefaultRowsBunch(m_subType);
    // Both lookups must follow the sub-type, or the user could pick a code that belongs to another
    // one.
    for (const QString &name : {QStringLiteral("l_Planned_Influence"), QStringLiteral("l_Actual_Influence")})
        ds.fieldRef(name).lookup.filterValue = m_subType;
    // Replaces the condition of a previous sub-type; the project term is the framework's.
    ds.setFilterValue(SubTypeColumn, m_subType);
    if (info.found) {
        FieldDef &weight = ds.fieldRef(QStringLiteral("Influence_Weight"));
        weight.displayFormat = info.weightPicture;
        weight.rule = info.weightTag;
    }
    SimpleGridWithFooterLogic::RefreshForProject();
    Recalculate();
}

// One changed weight shifts the average for the whole sub-type, so all its rows are recalculated
// and not just the posted one.
void InfluenceTableLogic::InfluenceAfterPost(Dataset &)
{
    RecalculateAfterPost();
}

void InfluenceTableLogic::Recalculate()
{
    // True until the first refresh, and also in window A when no method is known. Without a
    // sub-type there is no set of rows to average.
    if (m_subType.isEmpty())
        return;
    // The influence recalculation reports no row count, so the lambda ignores the pointer and
    // Influence_Factor is read again on each run that finds weights, even if nothing changed.
    recalculateAndShow(*this, QStringLiteral("Influence_Factor"),
                       [this](Database &db, int project, int *) { return recalculateInfluenceFactors(db, project, m_subType); });
}

} // namespace quorimet
