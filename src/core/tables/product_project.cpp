/*
 * Runs the form of the current project's record by hanging its own steps on the dataset's hooks
 * and on the exit of each box. Entering insert or edit notes the effort, leaving a box checks its
 * field and may fill in others, and a post first passes through BackwardCalculation, which can
 * refuse it or add the derived values while the record is still being edited. After the post the
 * selector is refilled before the record is read again. Cancelling has two paths, one through the
 * navigator and one through the dataset's hook, and new-project mode in the session decides what
 * each of them does.
 */
#include "product_project.h"

#include "database/change_notifier.h"

#include "database/database.h"
#include "database/db_error.h"
#include "estimation/productivity_interpolation.h"
#include "base/abort.h"
#include "database/projects.h"
#include "base/status_bar.h"
#include "tables/dataset.h"
#include "tables/validation.h"
#include "tables/window_side.h"

namespace quorimet {

namespace {

const QString ProjectName = QStringLiteral("Project_Name");
const QString ShortName = QStringLiteral("Product_Name_Short");
const QString MaximumEffort = QStringLiteral("Maximum_Effort");
const QString MaximumTime = QStringLiteral("Maximum_Time");
const QString ErrorPoints = QStringLiteral("Nr_Error_Points");
const QString Count = QStringLiteral("#####");
const QString Rate = QStringLiteral("0.##");

// A field of the form that the before-post validation does not walk.
FieldDef formOnly(FieldDef f)
{
    f.gridColumn = false;
    return f;
}

FieldDef count(const QString &name, const QString &label, int rule, bool zeroDefault = true)
{
    // With zeroDefault a new record starts the field at 0. The form-only counters pass false and
    // get no default here, so they can be told apart from a stored 0 until something writes them.
    FieldDef f = FieldDef::integer(name, label, rule, Count);
    if (zeroDefault)
        f.defaultValue = 0;
    return f;
}

// A maximum size of the backward calculation: shown, never typed.
FieldDef derived(const QString &name, const QString &label, const QString &editFormat = {})
{
    // Built on count(), so it starts at 0. Rule 0 and read-only go together: the value does not
    // come from the user but from BackwardCalculation, which writes it with setValue.
    FieldDef f = count(name, label, 0).asReadOnly();
    f.editFormat = editFormat;
    return f;
}

FieldDef rate(const QString &name, const QString &label, int rule, const QString &editFormat = {})
{
    FieldDef f = FieldDef::decimal(name, label, rule, Rate);
    f.editFormat = editFormat;
    return f;
}

FieldDef codeLookup(const QString &name, const QString &keyField, const QString &table, const QString &prefix,
                    const QString &label, const QStringList &orderBy = {})
{
    // The two text columns are named after the prefix: "Product_Type" gives Product_Type_Short and
    // Product_Type_Long. A code table whose columns do not follow this pattern cannot use this
    // helper.
    FieldDef f = FieldDef::lookupField(name, keyField, table, prefix + QStringLiteral("_Short"),
                                       prefix + QStringLiteral("_Long"), label);
    f.lookup.orderBy = orderBy;
    return f;
}

} // namespace

const QList<FieldDef> &productProjectFields()
{
    // Built on the first call and shared afterwards; the constructor passes it to the framework
    // and walks it again for the exit rules. The order matters: the entries down to Nr_Test_Points
    // are validated in this sequence, and a later field that must stay out of it goes through
    // formOnly() or hidden().
    static const QList<FieldDef> fields = [] {
        FieldDef key = FieldDef::integer(QStringLiteral("Project_Index")).hidden().asReadOnly();
        // The database hands out this number, so it is null in a new record until that is stored;
        // BackwardCalculation relies on this to recognise one.
        key.kind = FieldKind::AutoInc;
        return QList<FieldDef>{
            // The fields the before-post validation walks, in its order.
            FieldDef::text(QStringLiteral("Product_Name_Long"), 40, QStringLiteral("Product Name"), -40),
            FieldDef::text(ProjectName, 40, QStringLiteral("Project name"), -40),
            codeLookup(QStringLiteral("l_Product_Type"), QStringLiteral("Product_Type"), QStringLiteral("Products_Type_L"),
                       QStringLiteral("Product_Type"), QStringLiteral("Product type")),
            codeLookup(QStringLiteral("l_Project_Type"), QStringLiteral("Project_Type"), QStringLiteral("Projects_Type_L"),
                       QStringLiteral("Project_Type"), QStringLiteral("Project type"),
                       {QStringLiteral("Project_Type_i"), QStringLiteral("Project_Type_Short")}),
            codeLookup(QStringLiteral("l_Project_Technology"), QStringLiteral("Project_Technology"),
                       QStringLiteral("Project_Technology_L"), QStringLiteral("Project_Technology"),
                       QStringLiteral("Project technology"), {QStringLiteral("Project_Technology_i")}),
            FieldDef::text(ShortName, 8, QStringLiteral("Short product name"), 8),
            count(MaximumEffort, QStringLiteral("Maximum  effort (PMS)"), -2),
            count(QStringLiteral("Minimum_Effort"), QStringLiteral("Minimum effort(PMS)"), 2),
            count(MaximumTime, QStringLiteral("Maximum time (Months)"), -2),
            count(QStringLiteral("Minimum_Time"), QStringLiteral("Minimum time (Months)"), 2),
            rate(QStringLiteral("Requirement_Change_Rate"), QStringLiteral("Requirement Change Rate"), -1),
            rate(QStringLiteral("Overhead_Rate"), QStringLiteral("Overhead Rate"), -16),
            FieldDef::integer(QStringLiteral("Monthly_Personnel_Cost"), QStringLiteral("Monthly Personnel Cost"), -2,
                              QStringLiteral("####0")),
            derived(QStringLiteral("Nr_Locs"), QStringLiteral("Nr KLocs"), QStringLiteral("####")),
            derived(QStringLiteral("Nr_Stmts"), QStringLiteral("Nr KStmts"), QStringLiteral("####")),
            rate(QStringLiteral("Complexity_Rate"), QStringLiteral("Complexity Rate"), 1, Rate),
            rate(QStringLiteral("Quality_Rate"), QStringLiteral("Quality Rate"), 1, Rate),
            rate(QStringLiteral("Annual_Change_Rate"), QStringLiteral("Annual Change Rate"), 1, Rate),
            count(QStringLiteral("Nr_Components"), QStringLiteral("Nr Components"), 2),
            count(QStringLiteral("Nr_Procedures"), QStringLiteral("Nr Procedures"), 2),
            count(QStringLiteral("Nr_Procs_Tested"), QStringLiteral("Nr Procs Tested"), 2),
            count(QStringLiteral("Nr_Errors"), QStringLiteral("Nr Errors"), 2),
            rate(QStringLiteral("Coverage_Rate"), QStringLiteral("Coverage Rate"), 1),
            derived(QStringLiteral("Nr_Funct_Points"), QStringLiteral("Nr Funct Points")),
            derived(QStringLiteral("Nr_Data_Points"), QStringLiteral("Nr Data Points")),
            derived(QStringLiteral("Nr_Objt_Points"), QStringLiteral("Nr  Objt Points")),
            derived(QStringLiteral("Nr_UseCase_Points"), QStringLiteral("Nr UseCase Points")),
            derived(QStringLiteral("Nr_Test_Points"), QStringLiteral("Nr Test Points")),

            // The rest of the form.
            key,
            FieldDef::text(QStringLiteral("Product_Type"), 4, QStringLiteral("Product type")).hidden(),
            FieldDef::text(QStringLiteral("Project_Type"), 4, QStringLiteral("Project type")).hidden(),
            FieldDef::text(QStringLiteral("Project_Technology"), 4, QStringLiteral("Project technology")).hidden(),
            formOnly(derived(ErrorPoints, QString())),
            formOnly(count(QStringLiteral("FWD_Nr_Locs"), QStringLiteral("Nr KLocs"), 2, false)),
            formOnly(count(QStringLiteral("FWD_Nr_Stmts"), QStringLiteral("Nr Stmts"), 2, false)),
            formOnly(count(QStringLiteral("FWD_Nr_Funct_Points"), QStringLiteral("Nr Funct Points"), 2, false)),
            formOnly(count(QStringLiteral("FWD_Nr_Data_Points"), QStringLiteral("Nr Data Points"), 2, false)),
            formOnly(count(QStringLiteral("FWD_Nr_Objt_Points"), QStringLiteral("Nr Objt Points"), 2, false)),
            formOnly(count(QStringLiteral("FWD_Nr_UseCase_Points"), QStringLiteral("Nr UseCase Points"), 2, false)),
            formOnly(count(QStringLiteral("FWD_Nr_Test_Points"), QStringLiteral("Nr Test Points"), 2, false)),
            formOnly(FieldDef::integer(QStringLiteral("FWD_Nr_Error_Points"))),
            formOnly(count(QStringLiteral("Nr_Files"), QStringLiteral("Nr Files"), 2, false)),
            formOnly(count(QStringLiteral("Nr_Records"), QStringLiteral("Nr Records"), 2, false)),
            formOnly(count(QStringLiteral("Nr_Data"), QStringLiteral("Nr Data"), 2, false)),
            formOnly(count(QStringLiteral("Nr_Data_tested"), QStringLiteral("Nr Data tested"), 2, false)),
            formOnly(count(QStringLiteral("Nr_Stmts_Tested"), QString(), 0, false)),
            formOnly(FieldDef::decimal(QStringLiteral("Planned_Complexity_Rate"))),
            formOnly(FieldDef::decimal(QStringLiteral("Planned_Quality_Rate"))),
            formOnly(FieldDef::decimal(QStringLiteral("Planned_Annual_Change_Rat"))),
            formOnly(FieldDef::decimal(QStringLiteral("Planned_Coverage_Rate"))),
        };
    }();
    return fields;
}

ProductProjectLogic::ProductProjectLogic(const TableContext &context, ProjectSession *session)
    : SimpleGridLogic(context, ProductProjectText::Caption, QStringLiteral("ProductProjects.DB"), productProjectFields()),
      m_session(session)
{
    setHelpContext(HelpContext);
    // One colour for each backward field, at the same position, so the list can be read alongside
    // backwardFields() even before the first calculation.
    for (int i = 0; i < backwardFields().size(); ++i)
        m_colours.append(BackwardColour::Window);

    Dataset &ds = dataset();
    // Assigning a hook replaces what it held. BackwardCalculation and ProductProjectPostError
    // therefore call the framework's own step themselves, and a new handler for these hooks has to
    // do the same. The lambdas keep this, so they must not run once the logic is gone.
    Dataset::Hooks &hooks = ds.hooks();
    // The database assigns the key; a new record gets nothing else.
    hooks.afterInsert = [this](Dataset &d) { m_effortSeen = d.value(MaximumEffort); };
    // Noting the effort on entry lets MaximumEffortExit tell a changed effort from one that was
    // merely passed through.
    hooks.afterEdit = [this](Dataset &d) { m_effortSeen = d.value(MaximumEffort); };
    hooks.beforePost = [this](Dataset &d) { BackwardCalculation(d); };
    hooks.onPostError = [this](Dataset &d, const DbError &e) { ProductProjectPostError(d, e); };
    hooks.afterPost = [this](Dataset &d) { ProductProjectAfterPost(d); };
    hooks.afterCancel = [this](Dataset &d) { ProductProjectAfterCancel(d); };

    // Every box checks its field when it is left, except the technology box.
    for (const FieldDef &f : productProjectFields()) {
        // The test looks at visible and not at gridColumn, so formOnly() alone does not take a box
        // out of the exit checks.
        if (!f.visible || f.name == QLatin1String("l_Project_Technology"))
            continue;
        // The two special exits call FieldExitCheck themselves, so these boxes keep the ordinary
        // check as well.
        if (f.name == ShortName)
            ds.setFieldExitRule(f.name, [this](Dataset &d, const FieldDef &field) { ShortNameExit(d, field); });
        else if (f.name == MaximumEffort)
            ds.setFieldExitRule(f.name, [this](Dataset &d, const FieldDef &field) { MaximumEffortExit(d, field); });
        else
            ds.setFieldExitRule(f.name, [this](Dataset &d, const FieldDef &field) { FieldExitCheck(d, field); });
    }
}

void ProductProjectLogic::refillSelector()
{
    // The list is read from the database again, so new and renamed projects appear, and the
    // current project's index goes along with it.
    session().refillProjectSelector(Projects(*m_context.db).list(), m_context.projectIndex());
}

void ProductProjectLogic::RefreshForProject()
{
    SimpleGridLogic::RefreshForProject();
    Dataset &ds = dataset();
    // Beyond this point the record is open and only browsed. One that is already being edited or
    // inserted is left alone.
    if (!ds.isOpen() || ds.state() != Dataset::State::Browse)
        return;
    // The selector's text decides when there is one; without it the record's own name does.
    const QString shown = session().selectorText().value_or(ds.value(ProjectName).toString());
    if (shown == Projects::PlaceholderName)
        ds.edit();
}

void ProductProjectLogic::TableChanged(const TableChanges &changes)
{
    // Goes to the dataset directly and not through RefreshForProject, so a change written
    // elsewhere does not take the path that puts the placeholder's record into edit.
    if (follows(changes))
        dataset().refresh();
}

void ProductProjectLogic::RecalculateStoredRecord()
{
    RefreshForProject();
    Dataset &ds = dataset();
    if (ds.isOpen() && !ds.isEmpty()) {
        // No value is assigned between these two calls. They are there to set off the beforePost
        // hook, in which BackwardCalculation fills in the derived fields that the post then
        // writes.
        ds.edit();
        ds.post();
    }
    RefreshForProject();
}

ProjectProfile ProductProjectLogic::projectProfile() const
{
    const Dataset &ds = dataset();
    // Without a current row the stored record is read instead, so callers get a profile while the
    // window is closed too.
    if (!ds.isOpen() || ds.currentRow() < 0)
        return readProjectProfile(*m_context.db, m_context.projectIndex());
    // These are the dataset's values, including edits not yet posted. BackwardCalculation needs
    // that, as it runs before the record is written. Cost and effort are passed on as variants, so
    // a null stays distinct from 0.
    ProjectProfile p;
    p.projectType = ds.value(QStringLiteral("Project_Type")).toString();
    p.projectTechnology = ds.value(QStringLiteral("Project_Technology")).toString();
    p.monthlyPersonnelCost = ds.value(QStringLiteral("Monthly_Personnel_Cost"));
    p.maximumEffort = ds.value(MaximumEffort);
    return p;
}

double ProductProjectLogic::InterpolateProductivity(const QString &sizeUnit, qint64 key, const QString &lookupColumn,
                                                    const QString &searchedColumn) const
{
    const ProjectProfile p = projectProfile();
    // The qualified name is required: inside the class the plain name finds this member and hides
    // the free function.
    return ::quorimet::InterpolateProductivity(*m_context.db, {p.projectType, p.projectTechnology}, sizeUnit, key,
                                               lookupColumn, searchedColumn);
}

void ProductProjectLogic::BackwardCalculation(Dataset &ds)
{
    // The framework's validation comes first, so the steps below work on values that have passed
    // the field rules.
    TableSimpleGridBeforePost(ds);
    if (ds.value(ProjectName).toString() == Projects::PlaceholderName) {
        if (m_context.statusBar)
            m_context.statusBar->StopWithError(BackwardText::PlaceholderName);
        // Thrown outside the status bar test, so the placeholder name is refused even when there
        // is no bar to report it.
        throw Abort();
    }
    // A new or changed name follows the rule of every project name; names
    // stored before the rule are left as they are while they do not change.
    const QString name = ds.value(ProjectName).toString();
    const QVariant index = ds.value(QStringLiteral("Project_Index"));
    // A record without a key has no stored name, so the variant stays invalid and the name is
    // checked. For a stored record the name is read from the database, because the dataset already
    // holds the edited one.
    const QVariant stored = index.isNull() ? QVariant()
                                           : m_context.db->scalar(QStringLiteral("select Project_Name from ProductProjects "
                                                                                 "where Project_Index = :i"),
                                                                  {{QStringLiteral("i"), index}});
    if (!stored.isValid() || stored.toString() != name) {
        // -1 is passed for a record that has no key yet.
        QString refusal = Projects(*m_context.db).nameRefusal(name, index.isNull() ? -1 : index.toInt());
        if (refusal == Projects::SameNameText) {
            // The very same name is the database's to refuse, with its message;
            // a name that differs only in letter case or trailing blanks is
            // refused here with the same beginning.
            const bool exact = m_context.db->scalar(QStringLiteral("select count(*) from ProductProjects where Project_Name = :n"),
                                                    {{QStringLiteral("n"), name}})
                                   .toInt()
                               > 0;
            // With "Alpha" stored, typing "Alpha" again counts 1 and clears the refusal: the post
            // goes on, the database rejects it and ProductProjectPostError words the message.
            // "ALPHA" counts 0 where the database compares exactly, and is refused here.
            refusal = exact ? QString()
                            : ProductProjectText::DuplicateName
                                  + QStringLiteral("the names differ only in letter case or trailing blanks");
        }
        if (!refusal.isEmpty()) {
            if (m_context.statusBar)
                m_context.statusBar->StopWithError(refusal);
            throw Abort();
        }
    }
    const QVariant shortName = ds.value(ShortName);
    // Repeats what ShortNameExit does, since a post can come without the box being left, as in
    // RecalculateStoredRecord. "ab1" becomes "AB1", a null stays null, and a name already in
    // capitals is not written again.
    if (!shortName.isNull() && shortName.toString() != shortName.toString().toUpper())
        ds.setValue(ShortName, shortName.toString().toUpper());

    // The productivity rows' costs follow this record's personnel cost: the
    // rows the window shows, and the rows this project's cost estimate reads,
    // also while the window is closed.
    session().repostProductivityRows();
    // Taken while the record is still being edited, so the rows below are posted with the new cost
    // and not with the stored one.
    const ProjectProfile profile = projectProfile();
    ProductivityRowsLogic::RepostProfileRows(m_context, profile);

    // A null effort converts to 0 here.
    const BackwardResult result = calculateBackward(*m_context.db, {profile.projectType, profile.projectTechnology},
                                                    ds.value(MaximumEffort).toLongLong());
    // Values and fields are matched by position alone, so result.values must hold an entry for
    // each backward field in the same order.
    for (int i = 0; i < backwardFields().size(); ++i)
        ds.setValue(backwardFields().at(i).field, result.values.at(i));
    // The error points have their own member in the result and are not covered by the loop.
    ds.setValue(ErrorPoints, result.errorPoints);

    // Every other shown window reads the project again here, whatever was
    // written: a step of the backward calculation in its own right, which
    // the announcements of the rows written do not replace.
    session().refreshTableWindows();

    // Kept as well as shown, so that backwardColours() can still give them after the screen call.
    m_colours = result.colours;
    session().screen().showBackwardColours(m_colours);

    // Without a status bar only the message is lost; the values and colours above are already set.
    if (!m_context.statusBar)
        return;
    switch (result.message.kind) {
    // Nothing is thrown for this kind, so the post continues with the derived values after the
    // error has been shown.
    case BackwardMessage::Kind::NonStoppingError:
        m_context.statusBar->ShowError(result.message.text, true);
        break;
    case BackwardMessage::Kind::Status:
        m_context.statusBar->ShowStatus(result.message.text);
        break;
    case BackwardMessage::Kind::None:
        break;
    }
}

void ProductProjectLogic::ProductProjectPostError(Dataset &ds, const DbError &error)
{
    // A duplicate is recognised by the start of the message text, so this depends on the wording
    // the database layer uses. The user reads "Project with this name already exist - Key
    // violation" and whatever follows it.
    if (error.message().startsWith(QLatin1String("Key violation"))) {
        if (m_context.statusBar)
            m_context.statusBar->StopWithError(ProductProjectText::DuplicateName + error.message());
        throw Abort();
    }
    // Every other error is handled as in any grid window.
    TableSimpleGridPostError(ds, error);
}

void ProductProjectLogic::ProductProjectAfterPost(Dataset &)
{
    // The order counts. RefreshForProject looks at the selector's text, and if the placeholder's
    // name were still shown there, the record just posted would go straight back into edit. The
    // refill therefore comes before it.
    session().leaveNewProjectMode();
    refillSelector();
    RefreshForProject();
}

void ProductProjectLogic::ProductProjectAfterCancel(Dataset &ds)
{
    // Cancelling an ordinary edit needs nothing more. NavigatorCancel also ends here, because it
    // leaves new-project mode before it cancels.
    if (!session().newProjectMode())
        return;
    // An open dataset with no row or one row stops here and stays in new-project mode; the steps
    // below are for a closed one or one with several rows.
    if (ds.isOpen() && ds.recordCount() <= 1)
        return;
    session().leaveNewProjectMode();
    Projects projects(*m_context.db);
    // The placeholder is deleted only when the selector offers more than one entry, so it is not
    // removed when it is the sole project.
    if (session().selectorCount() > 1)
        projects.deletePlaceholder();
    // Read after the deletion, so the first entry cannot be a placeholder that has just gone. With
    // an empty list first is -1 and no project is switched to.
    const QList<ProjectEntry> entries = projects.list();
    const int first = entries.isEmpty() ? -1 : entries.first().index;
    session().refillProjectSelector(entries, first);
    if (first != -1)
        session().switchToProject(first);
}

void ProductProjectLogic::NavigatorCancel()
{
    Dataset &ds = dataset();
    if (!session().newProjectMode()) {
        ds.cancel();
        return;
    }
    // Must precede ds.cancel(): the cancel fires ProductProjectAfterCancel, which would otherwise
    // see new-project mode and switch to the first project instead of the previous one.
    session().leaveNewProjectMode();
    session().restorePreviousProject();
    ds.cancel();
    try {
        // Deleted only after the previous project has been restored and the edit dropped, so the
        // record being removed is no longer the one in use. Only a DbError is swallowed; other
        // exceptions pass through.
        Projects(*m_context.db).deletePlaceholder();
    } catch (const DbError &) {
        // The placeholder may already be gone; the previous project is current either way.
    }
    // The session's restoring refreshes the record with the other windows.
    session().previousProjectRestored();
}

void ProductProjectLogic::FieldExitCheck(Dataset &ds, const FieldDef &field)
{
    // The validation reports through the status bar, so without one leaving a box checks nothing.
    if (m_context.statusBar)
        ValidateFieldExit(ds, field.name, *m_context.statusBar);
}

void ProductProjectLogic::ShortNameExit(Dataset &ds, const FieldDef &field)
{
    // Values are changed only during an edit; merely moving through the boxes must not alter a
    // browsed record.
    if (ds.isEditing()) {
        const QVariant v = ds.value(field.name);
        if (!v.isNull() && v.toString() != v.toString().toUpper())
            ds.setValue(field.name, v.toString().toUpper());
    }
    // Runs after the conversion, so the rule judges the text that will be stored.
    FieldExitCheck(ds, field);
}

void ProductProjectLogic::MaximumEffortExit(Dataset &ds, const FieldDef &field)
{
    FieldExitCheck(ds, field);
    if (!ds.isEditing())
        return;
    const QVariant effort = ds.value(field.name);
    // An effort that was not changed leaves the maximum time alone, which keeps a time the user
    // typed over the derived one.
    if (effort == m_effortSeen)
        return;
    // Noted before the null test, so clearing counts as a change too. If 100 is cleared, the time
    // stays as it is and null is remembered; typing 100 again then differs from null, and the time
    // is derived anew.
    m_effortSeen = effort;
    if (effort.isNull())
        return;
    // When no number of months comes back for the effort, the time keeps its value.
    if (const std::optional<int> months = monthsForEffort(effort.toDouble()))
        ds.setValue(MaximumTime, *months);
}

} // namespace quorimet
