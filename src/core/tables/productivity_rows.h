#pragma once

#include "tables/dataset.h"
#include "tables/field_def.h"
#include "tables/table_logic.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace quorimet {

class Database;

// What the productivity rows take from the current project: the type and
// technology that new rows and the start filter follow, and the monthly
// personnel cost that prices every posted row. While the project record is
// being edited these are the record's edited values, not the stored ones.
struct ProjectProfile
{
    QString projectType;
    QString projectTechnology;
    QVariant monthlyPersonnelCost; // null when the project has none
    QVariant maximumEffort;
};
using ProjectProfileSource = std::function<ProjectProfile()>;

// The stored values of a project record (empty for an unknown project or -1).
ProjectProfile readProjectProfile(Database &db, int projectIndex);

// The values of the three filter combos. "NONE" (the "All" entry) in the type
// or technology lets every value through.
struct ProductivityFilter
{
    static inline const QString All = QStringLiteral("NONE");

    QString sizeUnit;
    QString projectType = All;
    QString projectTechnology = All;
};

// The dataset filter of the combos' values: the size unit always (also when
// empty), the type and technology unless they are "All". Every value is bound.
QList<FilterTerm> productivityFilterTerms(const ProductivityFilter &filter);

// The entries of the filter combos: the size units (Productivitys_Type_L),
// and "All" (value "NONE") followed by the project types / technologies.
QList<LookupChoice> sizeUnitChoices(Database &db);
QList<LookupChoice> projectTypeChoices(Database &db);
QList<LookupChoice> projectTechnologyChoices(Database &db);

// The size unit the filter takes when the estimation method changes: the
// method's code, except for the two COCOMO methods, which keep the current one.
QString sizeUnitForMethod(const QString &method, const QString &currentSizeUnit);

// The derived values of a posted row: the duration Round(2.5 x PM^0.38) and
// the costs Round(PM) x the monthly personnel cost (whole numbers, halves to
// even; the costs clamped to the 32-bit column, where validation refuses
// them). Nothing for a negative effort, which has no duration: such a row is
// left to the validation, which refuses it.
struct ProductivityDerived
{
    int calendarMonths = 0;
    int totalCosts = 0;
};
std::optional<ProductivityDerived> deriveProductivityValues(double personMonths, qint64 monthlyPersonnelCost);

// The grid columns and hidden fields of the productivity window.
const QList<FieldDef> &productivityFields();

// The productivity rows as the productivity window edits them: the rows of
// one size unit (and optionally one type and technology), in the order of
// their units; new rows start from the filter and the project; every post
// derives duration and costs. The rows belong to no project: no default rows,
// nothing to copy, a database refusal is left to the general error handler.
class ProductivityRowsLogic : public SimpleGridWithFooterLogic
{
public:
    static inline const QString Caption = QStringLiteral("Productivity Table");
    static constexpr int HelpContext = 22;

    // profile gives the current project's values; without one they are read
    // from the stored record of the context's current project.
    explicit ProductivityRowsLogic(const TableContext &context, ProjectProfileSource profile = {});

    void setProfileSource(ProjectProfileSource profile) { m_profile = std::move(profile); }
    const ProjectProfileSource &profileSource() const { return m_profile; }
    ProjectProfile projectProfile() const;

    const ProductivityFilter &filter() const { return m_filter; }
    // Sets the combos' values; applied by the next FilterChanged or refresh.
    void setFilter(const ProductivityFilter &filter) { m_filter = filter; }

    // Opens (or re-reads) the rows: the type and technology combos follow the
    // current project ("All" while it has none), the size unit stays (the
    // first size unit of the database when none was chosen yet or the
    // database does not know it). No default rows are inserted.
    void RefreshForProject() override;
    bool FilterForProject() override { return false; }
    void CopyProjectRows(int, int) override {}

    // A combo changed: the rows of the new filter are shown and posted again,
    // so that their costs follow the current project. Nothing while the table
    // is closed (the window was never shown).
    void FilterChanged();
    // The estimation method changed: the size unit follows it (sizeUnitForMethod),
    // then FilterChanged.
    void MethodChanged(const QString &method);

    // Edits and posts every shown row (duration and costs derived again), then
    // returns to the first row. Skipped when viewOpen is false or the table is
    // closed. A refused row stops the loop with its error.
    void RepostProductivityRows(bool viewOpen);

    // The experience rows of the profile's project type and technology, of
    // every size unit, re-derived as a post in this window derives them: the
    // rows that the estimates of such a project interpolate in follow its
    // monthly personnel cost whether or not the window is open. Only rows whose
    // duration or costs change are posted. A row whose new values the window
    // would refuse (costs beyond the column's range) keeps its old ones and is
    // named in a collected error; the caller's post goes on. Nothing without a
    // type and a technology.
    static void RepostProfileRows(const TableContext &context, const ProjectProfile &profile);

    // The chart is shown when the open table shows more than one row and no
    // row is being edited.
    bool chartVisible() const;

    // The hooks, public so that a window can wrap them.
    void ProductivityAfterInsert(Dataset &dataset);
    void ProductivityBeforePost(Dataset &dataset);

private:
    void applyFilter();

    ProjectProfileSource m_profile;
    ProductivityFilter m_filter;
};

} // namespace quorimet
