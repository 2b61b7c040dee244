/*
 * Supplies the rules of the productivity table: which rows show, what a new row starts with, and
 * how duration and costs follow from person-months and a project's monthly personnel cost. A
 * filter of size unit, project type and technology is turned into dataset terms, which take effect
 * when the dataset is opened or refreshed. Hooks on the dataset fill a row after insert and derive
 * its values before post, so reposting a row is enough to recalculate it. The project's profile
 * comes from a replaceable source or else from the database. A separate pass updates the rows
 * matching a changed profile inside one transaction.
 */
#include "productivity_rows.h"

#include <algorithm>

#include "database/database.h"
#include "estimation/backward_calculation.h"
#include "estimation/rounding.h"
#include "base/status_bar.h"
#include "tables/validation.h"

#include <limits>

namespace quorimet {

namespace {

// Despite its name, this column holds the size unit (such as KLOC); the project type is in
// ProjectTypeColumn. Mixing the two up would filter on the wrong codes.
const QString TypeColumn = QStringLiteral("Productivity_Type");
const QString ProjectTypeColumn = QStringLiteral("Project_Type");
const QString TechnologyColumn = QStringLiteral("Project_Technology");
const QString PersonMonths = QStringLiteral("Nr_Person_Months");
const QString CalendarMonths = QStringLiteral("Nr_Calender_Months");
const QString TotalCosts = QStringLiteral("Total_Costs");
const QString Units = QStringLiteral("Nr_Units");

// The statement must select the long name first and the short code second: column 1 becomes the
// key that filters compare, column 0 the text shown.
QList<LookupChoice> choices(Database &db, const QString &statement)
{
    QList<LookupChoice> list;
    const Rows rows = db.query(statement);
    for (const QVariantList &row : rows.rows)
        list.append({row.value(1), row.value(0).toString()});
    return list;
}

// The All key is no stored code. productivityFilterTerms recognises it and leaves the term out, so
// choosing it widens the filter.
QList<LookupChoice> withAll(QList<LookupChoice> list)
{
    list.prepend({ProductivityFilter::All, QStringLiteral("All")});
    return list;
}

} // namespace

ProjectProfile readProjectProfile(Database &db, int projectIndex)
{
    ProjectProfile profile;
    // An index of -1 means no project. That case and a project that isn't found both give the
    // default profile, so callers must cope with an empty type and technology.
    if (projectIndex == -1)
        return profile;
    const Rows rows = db.query(QStringLiteral("select Project_Type, Project_Technology, Monthly_Personnel_Cost, Maximum_Effort "
                                              "from ProductProjects where Project_Index = :project_index"),
                               {{QStringLiteral("project_index"), projectIndex}});
    if (rows.isEmpty())
        return profile;
    profile.projectType = rows.value(0, 0).toString();
    profile.projectTechnology = rows.value(0, 1).toString();
    // Kept as a variant, so a missing cost stays distinguishable here; the calculations below read
    // it with toLongLong, which turns null into 0.
    profile.monthlyPersonnelCost = rows.value(0, 2);
    profile.maximumEffort = rows.value(0, 3);
    return profile;
}

QList<FilterTerm> productivityFilterTerms(const ProductivityFilter &filter)
{
    // The size unit is filtered on even when it is empty; unlike the other two it has no All
    // choice. With KLOC, All and PROC the terms are Productivity_Type = KLOC and
    // Project_Technology = PROC.
    QList<FilterTerm> terms{{TypeColumn, filter.sizeUnit}};
    if (filter.projectType != ProductivityFilter::All)
        terms.append({ProjectTypeColumn, filter.projectType});
    if (filter.projectTechnology != ProductivityFilter::All)
        terms.append({TechnologyColumn, filter.projectTechnology});
    return terms;
}

QList<LookupChoice> sizeUnitChoices(Database &db)
{
    return choices(db, QStringLiteral("select Productivity_Name_Long, Productivity_Name_Short from Productivitys_Type_L "
                                      "order by Productivity_Name_Short"));
}

QList<LookupChoice> projectTypeChoices(Database &db)
{
    return withAll(choices(db, QStringLiteral("select Project_Type_Long, Project_Type_Short from Projects_Type_L "
                                              "order by Project_Type_i, Project_Type_Short")));
}

QList<LookupChoice> projectTechnologyChoices(Database &db)
{
    return withAll(choices(db, QStringLiteral("select Project_Technology_Long, Project_Technology_Short "
                                              "from Project_Technology_L order by Project_Technology_i")));
}

QString sizeUnitForMethod(const QString &method, const QString &currentSizeUnit)
{
    // COMO and COM2 do not name a size unit of their own, so the unit in use stays, as it does for
    // an empty method. Any other method code is itself taken as the size unit.
    if (method.isEmpty() || method == QLatin1String("COMO") || method == QLatin1String("COM2"))
        return currentSizeUnit;
    return method;
}

std::optional<ProductivityDerived> deriveProductivityValues(double personMonths, qint64 monthlyPersonnelCost)
{
    const std::optional<int> months = monthsForEffort(personMonths);
    // Without a duration there are no costs either: callers get both values or neither, and leave
    // the row's stored ones alone.
    if (!months)
        return std::nullopt;
    ProductivityDerived d;
    d.calendarMonths = *months;
    // Person-months up to 999999.5 times a cost up to 99999 exceed 32 bits:
    // multiplied in 64 bits, clamped, and left to the costs' range rule.
    const qint64 pm = roundHalfEven(personMonths);
    const qint64 limit = std::numeric_limits<int>::max();
    qint64 costs = 0;
    // Dividing first tells whether the product would pass the limit. With a cost of 99999 the
    // quotient is 21475: 21475 person-months give 2147478525, which fits, while 21476 would give
    // 2147578524 and are clamped to 2147483647. A negative cost clamps to the lower end, and the
    // zero test keeps the division valid.
    if (monthlyPersonnelCost != 0 && pm > limit / qAbs(monthlyPersonnelCost))
        costs = monthlyPersonnelCost > 0 ? limit : std::numeric_limits<int>::min();
    else
        costs = qBound<qint64>(std::numeric_limits<int>::min(), pm * monthlyPersonnelCost, limit);
    // The narrowing loses nothing, since both branches leave costs within the range of int. For
    // example, 35.5 person-months round to 36, and at a monthly cost of 5 give 180.
    d.totalCosts = int(costs);
    return d;
}

const QList<FieldDef> &productivityFields()
{
    // Built once, on the first call, and shared by reference afterwards. The two lookup fields
    // show long names for codes held in the hidden columns at the end of the list, so those
    // columns must stay although no one sees them.
    static const QList<FieldDef> fields = [] {
        FieldDef type = FieldDef::lookupField(QStringLiteral("l_Project_Type"), ProjectTypeColumn,
                                              QStringLiteral("Projects_Type_L"), QStringLiteral("Project_Type_Short"),
                                              QStringLiteral("Project_Type_Long"), QStringLiteral("Project Type"))
                            .withWidth(80);
        // The same order as in projectTypeChoices, so that the grid's lookup and the filter list
        // agree; the technology lookup below likewise matches projectTechnologyChoices.
        type.lookup.orderBy = {QStringLiteral("Project_Type_i"), QStringLiteral("Project_Type_Short")};
        FieldDef technology =
            FieldDef::lookupField(QStringLiteral("l_Project_Technology"), TechnologyColumn,
                                  QStringLiteral("Project_Technology_L"), QStringLiteral("Project_Technology_Short"),
                                  QStringLiteral("Project_Technology_Long"), QStringLiteral("Project Technology"))
                .withWidth(103);
        technology.lookup.orderBy = {QStringLiteral("Project_Technology_i")};
        return QList<FieldDef>{
            FieldDef::text(TypeColumn, 4, QStringLiteral("Size Unit"), -4),
            type,
            technology,
            FieldDef::text(QStringLiteral("Productivity_Name"), 40, QStringLiteral("Project Name"), -40).withWidth(105),
            FieldDef::integer(Units, QStringLiteral("Nr Units"), -3, QStringLiteral("#,##0")).withWidth(47),
            FieldDef::decimal(PersonMonths, QStringLiteral("Person Months"), -17, QStringLiteral("000000.#")),
            FieldDef::integer(CalendarMonths, QStringLiteral("Nr Calender Months"), -3, QStringLiteral("###0")).withWidth(5),
            FieldDef::integer(TotalCosts, QStringLiteral("Total Costs(K)"), -3, QStringLiteral("###,##0")).withWidth(6),
            FieldDef::text(ProjectTypeColumn, 4, QStringLiteral("Project Type")).hidden(),
            FieldDef::text(TechnologyColumn, 4, QStringLiteral("Project Technology")).hidden(),
        };
    }();
    return fields;
}

ProductivityRowsLogic::ProductivityRowsLogic(const TableContext &context, ProjectProfileSource profile)
    : SimpleGridWithFooterLogic(context, Caption, QStringLiteral("Productivitys.DB"), productivityFields()),
      m_profile(std::move(profile))
{
    setHelpContext(HelpContext);
    // The order of the index on the units.
    dataset().setOrderBy({Units});
    // The hooks capture this, so they are valid only as long as this object stays alive at its
    // address.
    Dataset::Hooks &hooks = dataset().hooks();
    hooks.afterInsert = [this](Dataset &d) { ProductivityAfterInsert(d); };
    hooks.beforePost = [this](Dataset &d) { ProductivityBeforePost(d); };
    // A refused post goes on to the general error handler as it is.
    hooks.onPostError = nullptr;
}

ProjectProfile ProductivityRowsLogic::projectProfile() const
{
    // A source that is set wins over the database. Without one each call runs a query, and both
    // the insert and the post of a row call this; the CSV import therefore sets a fixed profile
    // while it runs.
    if (m_profile)
        return m_profile();
    return readProjectProfile(*m_context.db, m_context.projectIndex());
}

void ProductivityRowsLogic::applyFilter()
{
    dataset().setFilter(productivityFilterTerms(m_filter));
}

void ProductivityRowsLogic::RefreshForProject()
{
    // A size unit this database does not know (another database was
    // connected) gives way to its first one, as none chosen does.
    const QList<LookupChoice> units = sizeUnitChoices(*m_context.db);
    const bool known = std::any_of(units.cbegin(), units.cend(),
                                   [this](const LookupChoice &c) { return c.key.toString() == m_filter.sizeUnit; });
    if (!known)
        m_filter.sizeUnit = units.isEmpty() ? QString() : units.first().key.toString();
    // Without a project the type and technology filters keep their last values; only the size unit
    // has been checked by then.
    if (m_context.projectIndex() != -1) {
        // The filters follow the project; a project without a type or a
        // technology yet (a new one) shows every type or technology, not
        // the values of whatever was shown before.
        const ProjectProfile profile = projectProfile();
        m_filter.projectType = profile.projectType.isEmpty() ? ProductivityFilter::All : profile.projectType;
        m_filter.projectTechnology =
            profile.projectTechnology.isEmpty() ? ProductivityFilter::All : profile.projectTechnology;
    }
    // The filter must be set before the open, so that the rows read and the count reported belong
    // to the new selection.
    applyFilter();
    dataset().open();
    setRowsFound(dataset().recordCount());
}

void ProductivityRowsLogic::FilterChanged()
{
    applyFilter();
    Dataset &ds = dataset();
    // While the table is closed the new filter is only stored, ready for the next open.
    if (!ds.isOpen())
        return;
    ds.refresh();
    // The newly selected rows may carry costs from an earlier personnel cost, so they are
    // recalculated at once. If a post throws, the row count below is not updated.
    RepostProductivityRows(true);
    setRowsFound(ds.recordCount());
}

void ProductivityRowsLogic::MethodChanged(const QString &method)
{
    m_filter.sizeUnit = sizeUnitForMethod(method, m_filter.sizeUnit);
    FilterChanged();
}

void ProductivityRowsLogic::RepostProductivityRows(bool viewOpen)
{
    Dataset &ds = dataset();
    if (!viewOpen || !ds.isOpen())
        return;
    // A change still pending is settled before the loop moves away from its row.
    ds.checkBrowseMode();
    for (int row = 0; row < ds.recordCount(); ++row) {
        ds.moveTo(row);
        // Nothing is assigned between edit and post: the post is there to run
        // ProductivityBeforePost, which derives the values anew.
        ds.edit();
        ds.post();
    }
    ds.first();
}

void ProductivityRowsLogic::RepostProfileRows(const TableContext &context, const ProjectProfile &profile)
{
    // Rows are matched by type and technology together, so a profile lacking either has no set of
    // rows to update.
    if (profile.projectType.isEmpty() || profile.projectTechnology.isEmpty())
        return;
    // One unit: the rows' posts are announced once, so that a shown
    // productivity window reads them once, not after every row.
    Database::Transaction unit(*context.db);
    // A logic object of its own, with the given profile fixed, so its before-post hook calculates
    // with the same cost as the loop below instead of reading the project again.
    ProductivityRowsLogic rows(context, [profile] { return profile; });
    Dataset &ds = rows.dataset();
    // Set directly on the dataset, bypassing m_filter: no size unit is given, so rows of all size
    // units are covered.
    ds.setFilter({{ProjectTypeColumn, profile.projectType}, {TechnologyColumn, profile.projectTechnology}});
    ds.open();
    const qint64 cost = profile.monthlyPersonnelCost.toLongLong();
    // Rows the user does not see must not stop the project's post: a row whose
    // new values its window would refuse keeps its old ones, and is named.
    QStringList kept;
    for (int row = 0; row < ds.recordCount(); ++row) {
        ds.moveTo(row);
        const std::optional<ProductivityDerived> derived =
            deriveProductivityValues(ds.value(PersonMonths).toDouble(), cost);
        // Rows already right are not written again. The null tests matter because null reads as 0:
        // with a cost of 0 the derived total is 0, and an empty Total_Costs would otherwise pass
        // as up to date.
        if (derived && !ds.isNull(CalendarMonths) && !ds.isNull(TotalCosts)
            && ds.value(CalendarMonths).toLongLong() == derived->calendarMonths
            && ds.value(TotalCosts).toLongLong() == derived->totalCosts)
            continue;
        ds.edit();
        if (derived) {
            ds.setValue(CalendarMonths, derived->calendarMonths);
            ds.setValue(TotalCosts, derived->totalCosts);
        }
        QString problem;
        // Checked before the post, with the new values in place, so that a refusal becomes an
        // entry in kept instead of an exception that would end the loop before the commit.
        const QString field = FirstInvalidField(ds, &problem);
        if (!field.isEmpty()) {
            kept << QStringLiteral("%1 %2 (%3 %4)")
                        .arg(ds.value(TypeColumn).toString().trimmed(), ds.value(QStringLiteral("Productivity_Name")).toString(),
                             ds.field(field).title(), problem);
            // The text above is built first because cancel drops the edited values along with the
            // edit.
            ds.cancel();
            continue;
        }
        ds.post();
    }
    // Committed before the message is given, so the user hears of kept rows only once the other
    // rows' changes are stored.
    unit.commit();
    if (!kept.isEmpty() && context.statusBar)
        context.statusBar->AddError(
            QStringLiteral("The costs of these productivity rows cannot follow the Monthly Personnel Cost and were kept: ")
                + kept.join(QStringLiteral("; ")),
            true);
}

bool ProductivityRowsLogic::chartVisible() const
{
    const Dataset &ds = dataset();
    // A chart needs at least two rows, and none is shown while a row is being edited, when its
    // values may be unfinished.
    return ds.isOpen() && !ds.isEditing() && ds.recordCount() > 1;
}

void ProductivityRowsLogic::ProductivityAfterInsert(Dataset &ds)
{
    const ProjectProfile profile = projectProfile();
    ds.setValue(TypeColumn, m_filter.sizeUnit);
    // A specific filter value wins over the project's, so that the new row fits the selection on
    // screen; All is no code to store and gives way to the project's own type. If that is empty
    // too, the field stays unset.
    const QString type = m_filter.projectType == ProductivityFilter::All ? profile.projectType : m_filter.projectType;
    if (!type.isEmpty())
        ds.setValue(ProjectTypeColumn, type);
    const QString technology =
        m_filter.projectTechnology == ProductivityFilter::All ? profile.projectTechnology : m_filter.projectTechnology;
    if (!technology.isEmpty())
        ds.setValue(TechnologyColumn, technology);
    // Outside their ranges, so that the user must fill them in.
    for (const QString &field : {CalendarMonths, PersonMonths, Units, TotalCosts})
        ds.setValue(field, -1);
    ds.setSelectedField(QStringLiteral("Productivity_Name"));
}

void ProductivityRowsLogic::ProductivityBeforePost(Dataset &ds)
{
    const ProjectProfile profile = projectProfile();
    const std::optional<ProductivityDerived> derived =
        deriveProductivityValues(ds.value(PersonMonths).toDouble(), profile.monthlyPersonnelCost.toLongLong());
    // When nothing can be derived the old values stay; in a new row these are the -1 placeholders
    // from the insert.
    if (derived) {
        ds.setValue(CalendarMonths, derived->calendarMonths);
        ds.setValue(TotalCosts, derived->totalCosts);
    }
    // Called last, so that the general checks see the derived duration and costs rather than the
    // values from before.
    TableSimpleGridBeforePost(ds);
}

} // namespace quorimet
