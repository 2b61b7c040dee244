#pragma once

#include "tables/field_def.h"
#include "tables/table_logic.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorimet {

class Database;
class Dataset;

// The buttons of a table window's record navigator.
enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };

// The definition of one factor window: what the window shows and which
// stored statements give a project its default rows. The influence windows
// change their caption, bunch, weight rule and weight format at run time from
// the influence sub-type they show (InfluenceTableLogic).
struct FactorTableDef
{
    QString windowClass;      // "TfrmQualityDg"
    QString caption;          // "Quality Table"; empty for the influence windows (set per sub-type)
    QString tableName;        // "Qualitys.DB"
    int helpContext = 0;
    QString viewAction;       // the main window's action that shows it
    QString defaultRowsBunch; // "QualityL"; for the influence windows "Influence." + sub-type
    QString defaultDock;      // the page control the window docks into by default
    // Persistent fields: the grid columns in order, then the hidden fields.
    QList<FieldDef> fields;
    QList<NavigatorButton> navigatorButtons;
};

// The five definitions: quality, risks, resources, influence A, influence B.
const QList<FactorTableDef> &factorTables();
// By window class or table name (".DB" suffix and letter case ignored; the
// influence table gives window A); nullptr when there is none.
const FactorTableDef *findFactorTable(const QString &windowClassOrTable);
const FactorTableDef &qualityTableDef();
const FactorTableDef &riskTableDef();
const FactorTableDef &resourceTableDef();
const FactorTableDef &influenceTableDefA();
const FactorTableDef &influenceTableDefB();

// --- the per-row factors ------------------------------------------------------

namespace FactorText {
inline const QString QualityLimit = QStringLiteral("No more than 12 Quality table entries are permitted!");
inline const QString StandardNotDeletable = QStringLiteral("Standard entries are not deletable!");
inline const QString FieldNotModifiable = QStringLiteral("This field cannot be modified!");
inline const QString PlannedScoreRange = QStringLiteral("Planned Score must be between 50%  and 150% of Median Score");
// A planned score on the side of a median score that leaves no room for a
// factor (0.5 below, 1 above) would divide by zero.
inline const QString PlannedBelowLowestMedian = QStringLiteral(
    "Planned Score cannot be below a Median Score of 0.5: raise the Median Score or the Planned Score");
inline const QString PlannedAboveHighestMedian = QStringLiteral(
    "Planned Score cannot be above a Median Score of 1: lower the Median Score or the Planned Score");
} // namespace FactorText

// True when the planned score lies within 50% .. 150% of the median score.
// The limits themselves belong to the range, also where binary fractions miss them.
bool plannedScoreInRange(double medianScore, double plannedScore);

// The unweighted quality factor of a row:
//   1 + 0.5 (P - M) / (1 - M)    when P > M
//   1 + 0.5 (P - M) / (M - 0.5)  when P < M
//   1                            when P = M
// Nothing when the divisor is 0 (M = 1 with P above it, M = 0.5 with P
// below it); problem then receives the refusal's text.
std::optional<double> qualityAdjustmentFactor(double medianScore, double plannedScore, QString *problem = nullptr);

// exposure x probability x (1 - reduction) + 1
double riskFactor(double exposure, double probability, double reduction);
// dependability x availability x relative productivity (the cost factor enters no formula)
double resourceAdjustmentFactor(double dependability, double availability, double relativeValue);

// --- the weighted factors over a project's rows -------------------------------

// What a recalculation did.
enum class RecalcOutcome {
    NoRows,      // the project has no row with a weight: nothing changed
    Weighted,    // every row got factor x weight / average weight
    ZeroWeights, // the weights sum to 0, so there is no average: the neutral values were stored
};

// Qualitys: W_Adjustment_Factor := Adjustment_Factor x Weight / average weight.
// Weights that sum to 0 store 1 in every row: no characteristic counts, so the
// quality is neutral. rowsWritten, when given, receives the number of rows
// whose value changed (only those are written).
RecalcOutcome recalculateQualityFactors(Database &db, int projectIndex, int *rowsWritten = nullptr);
// Risks: Adj_Risk_Factor := Risk_Factor x Risk_Weight / average weight.
// Weights that sum to 0 store 1 in every row: no risk adds effort.
RecalcOutcome recalculateRiskFactors(Database &db, int projectIndex, int *rowsWritten = nullptr);
// Influences of one sub-type: Influence_Factor := Planned_Influence x
// Influence_Weight / average weight / 100, the average formed from the
// weight sum rounded to a whole number, halves to even. When that rounded
// sum is 0 the weights are taken as equal: Influence_Factor :=
// Planned_Influence / 100, the rating itself.
RecalcOutcome recalculateInfluenceFactors(Database &db, int projectIndex, const QString &subType);

// --- influence sub-types ---------------------------------------------------------

// The two influence windows: A shows the influences of the selected method
// (the use-case method's project factors), B the use-case method's
// technical factors.
enum class InfluenceWindow { A, B };

// The sub-type a window shows for a method: A the method's code with UCPT
// replaced by UPRJ, B always UPRD.
QString influenceSubType(InfluenceWindow window, const QString &method);
// The stored statements that give a project its default rows of a sub-type.
QString influenceDefaultRowsBunch(const QString &subType);

// Which influence windows the influence view shows for a method: none for
// the error-based method, both for use-case points, A for any other.
struct InfluenceWindows
{
    bool a = false;
    bool b = false;
};
InfluenceWindows influenceWindowsForMethod(const QString &method);

// The row of Influences_Type_L of a sub-type.
struct InfluenceSubTypeInfo
{
    bool found = false;
    QString methodNameLong;
    QString influenceNameLong;
    QString weightPicture; // display format of Influence_Weight
    int weightTag = 0;     // rule number of Influence_Weight
    QString influenceType;
    // "%s %s Table" with the two long names.
    QString caption() const;
};
InfluenceSubTypeInfo readInfluenceSubType(Database &db, const QString &subType);

// What showing an influence window does to a project's rows of a sub-type:
// when the project has none, the sub-type's default rows are inserted (the
// same stored statements the window runs); then the factors are
// recalculated. The estimation engine calls this when a project's influence
// sum is empty.
void giveDefaultInfluenceRows(Database &db, int projectIndex, const QString &subType);
// The same for every sub-type the influence view shows for a method
// (influenceWindowsForMethod): nothing for ERRO, UPRJ and UPRD for UCPT.
void giveDefaultInfluenceRowsForMethod(Database &db, int projectIndex, const QString &method);

// What showing the factor windows gives the factor tables that an estimation
// run of a method reads: Qualitys (except for ERRO, which takes its quality
// from the project record), Risks, Resources and the influences of the
// sub-types the influence view shows for the method. Each of them that holds
// no row of the project receives its default rows and their weighted factors,
// exactly as the window's first showing gives them; tables with rows are left
// as they are. Returns the tables that received rows ("Qualitys", "Risks",
// "Resources", "Influences").
QStringList giveDefaultFactorRows(Database &db, int projectIndex, const QString &method);

// --- the window logic ----------------------------------------------------------

// The quality window: at most twelve entries through the navigator, standard
// entries (System_Field 1) keep their name and type and cannot be deleted, the
// unweighted factor on post and the weighted factors after every post.
class QualityTableLogic : public SimpleGridWithFooterLogic
{
public:
    static constexpr int MaxEntries = 12;

    explicit QualityTableLogic(const TableContext &context);

    void Recalculate() override;

    // Before any navigator button acts (after the common clearing of the status
    // bar): refuses inserting beyond twelve rows and deleting a standard entry
    // with a stopping error (throws Abort).
    void NavigatorBeforeAction(NavigatorButton button);
    // The grid's selected column moved to field: on a standard entry the name
    // and type columns hand the selection on to Weight; otherwise the status
    // bar is cleared.
    void ColumnEntered(const QString &field);
    // Whether the current row is a standard entry.
    bool isStandardEntry() const;

    // The hooks, public so that a window can wrap them.
    void QualityBeforeEdit(Dataset &dataset);
    void QualityBeforePost(Dataset &dataset);
    void QualityAfterPost(Dataset &dataset);
};

// The risk window: the risk factor on post, the weighted factors after every
// post and once more after every refresh.
class RiskTableLogic : public SimpleGridWithFooterLogic
{
public:
    explicit RiskTableLogic(const TableContext &context);

    void Recalculate() override;

    void RiskBeforePost(Dataset &dataset);
    void RiskAfterPost(Dataset &dataset);
};

// The resource window: the adjustment factor on post; nothing is recalculated.
class ResourceTableLogic : public SimpleGridWithFooterLogic
{
public:
    explicit ResourceTableLogic(const TableContext &context);

    void ResourceBeforePost(Dataset &dataset);
};

// An influence window: the project's rows of one sub-type, chosen on every
// refresh; the caption, the default rows, the value list and the weight's rule
// and format follow the sub-type. Window B copies nothing when a project is
// saved under a new name (window A copies every sub-type).
class InfluenceTableLogic : public SimpleGridWithFooterLogic
{
public:
    // currentMethod gives the method selected on the main window (window A
    // shows its influences; window B ignores it); asked at each use, since
    // the session that holds it is a layer above.
    InfluenceTableLogic(const TableContext &context, InfluenceWindow window,
                        std::function<QString()> currentMethod = {});

    InfluenceWindow window() const { return m_window; }
    // The sub-type of the last refresh (empty before the first one).
    QString subType() const { return m_subType; }
    void setCurrentMethod(std::function<QString()> currentMethod) { m_currentMethod = std::move(currentMethod); }

    void CopyProjectRows(int sourceProject, int targetProject) override;
    void RefreshForProject() override;
    bool FilterForProject() override { return false; }
    void Recalculate() override;

    void InfluenceAfterPost(Dataset &dataset);

private:
    InfluenceWindow m_window;
    std::function<QString()> m_currentMethod;
    QString m_subType;
};

} // namespace quorimet
