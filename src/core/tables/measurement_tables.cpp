/*
 * Describes six grid windows as data and turns a description into a working window logic. Five
 * descriptions come from standardTable, which lays out name, type lookup, counters, change rate
 * and hidden keys in a fixed order; the Actors one is put together by hand in the same order,
 * without labels and formats. buildDefinitions runs once, on the first call of measurementTables,
 * and its list is shared from then on. findMeasurementTable searches that list and hands out a
 * pointer into it, and createMeasurementLogic takes such a definition to set up a SimpleGridLogic.
 */
#include "measurement_tables.h"

#include "base/table_name.h"

namespace quorimet {

namespace {

const QString ProjectIndex = QStringLiteral("Project_Index");
const QString CountFormat = QStringLiteral("#,##0");
const QString RateFormat = QStringLiteral("##0.##");
constexpr int CountWidth = 6;
constexpr int NameRule = -40;    // required, at most 40 characters
constexpr int RateRule = 1;      // 0..1
// Counts are never negative, and stay far enough below the 32-bit range that
// the sizes summed from them can be carried by the estimation.
constexpr int CountRule = 3;     // 0..99999999
constexpr int NameSize = 40;
constexpr int CodeSize = 4;

// A labelled counter column. The range rule and the number format are attached here, so a counter
// built this way cannot miss them; withWidth = false leaves the width as FieldDef::integer set it,
// which only Nr_Locs of the components asks for.
FieldDef count(const QString &name, const QString &label, bool withWidth = true)
{
    FieldDef f = FieldDef::integer(name, label, CountRule, CountFormat);
    if (withWidth)
        f.displayWidth = CountWidth;
    return f;
}

// A new row is counted whole until the user says otherwise: the sizes multiply
// by the change rate, so a row without one would count nothing. The import
// dictionary gives the same default.
FieldDef changeRateField(const QString &label = {}, int rule = 0, const QString &format = {})
{
    // The default is attached whatever the arguments are. The actors call this with none of them,
    // so their rows still start at 1.0 although the field has no 0..1 rule and no format.
    return FieldDef::decimal(QStringLiteral("Change_Rate"), label, rule, format).withDefault(1.0);
}

FieldDef projectIndexField()
{
    return FieldDef::integer(ProjectIndex).hidden();
}

// The column that stores the type's code, at most 4 characters. The lookup column finds its text
// through this field, so the name given here has to be the key field name given to the lookup.
FieldDef typeCodeField(const QString &name, const QString &label)
{
    return FieldDef::text(name, CodeSize, label).hidden();
}

// The measurement windows that carry labels, rules and formats share one shape:
// name (-40), type lookup, four counters, change rate (rule 1).
MeasurementTableDef standardTable(const QString &windowClass, const QString &caption, const QString &table,
                                  int helpContext, const QString &viewAction, const QString &nameField,
                                  const QString &nameLabel, const QString &typeField, const QString &lookupField,
                                  const QString &typeLabel, const QString &typeCodeLabel, const QString &codeTable,
                                  const QString &codeShort, const QString &codeLong, const QList<FieldDef> &counters)
{
    // Only values handed in are used, and the caller gets its own copy, so a window that differs a
    // little can adjust the result before it is put into the list.
    MeasurementTableDef def;
    def.windowClass = windowClass;
    def.caption = caption;
    def.tableName = table;
    def.helpContext = helpContext;
    def.viewAction = viewAction;
    def.nameField = nameField;
    def.typeField = typeField;
    // NameSize and NameRule both say 40; change them together, or the column's size and the rule's
    // limit drift apart.
    def.fields.append(FieldDef::text(nameField, NameSize, nameLabel, NameRule));
    // The lookup has to stay the second field: the objects' definition reaches it as fields[1].
    def.fields.append(FieldDef::lookupField(lookupField, typeField, codeTable, codeShort, codeLong, typeLabel));
    // All counters go in as one block, in the order the caller lists them, which is also their
    // order in the grid.
    def.fields.append(counters);
    def.fields.append(changeRateField(QStringLiteral("Change Rate"), RateRule, RateFormat));
    def.fields.append(projectIndexField());
    def.fields.append(typeCodeField(typeField, typeCodeLabel));
    return def;
}

QList<MeasurementTableDef> buildDefinitions()
{
    QList<MeasurementTableDef> defs;

    // Actors: no labels (titles are the field names), no formats, no rules
    // besides the type lookup's requirement and the counts' range.
    {
        // standardTable would attach labels, formats and the name rule, so this one is filled in
        // field by field. helpContext is not set and stays 0, which means none.
        MeasurementTableDef def;
        def.windowClass = QStringLiteral("TfrmActorsDG");
        def.caption = QStringLiteral("Actors Table");
        def.tableName = QStringLiteral("Actors.DB");
        def.viewAction = QStringLiteral("ActShowActors");
        def.nameField = QStringLiteral("Actor_Name");
        def.typeField = QStringLiteral("Actor_Type");
        def.fields.append(FieldDef::text(QStringLiteral("Actor_Name"), NameSize));
        FieldDef type = FieldDef::lookupField(QStringLiteral("Actor_Type_l"), QStringLiteral("Actor_Type"),
                                              QStringLiteral("Actors_Type_L"), QStringLiteral("Actors_Name_Short"),
                                              QStringLiteral("Actors_Name_Long"));
        type.displayWidth = 10;
        type.lookupSize = 15;
        def.fields.append(type);
        // Built with FieldDef::integer directly, because count() would also bring the number
        // format and the column width. The range rule has to be passed by hand for that reason.
        def.fields.append(FieldDef::integer(QStringLiteral("Nr_Roles"), {}, CountRule));
        def.fields.append(FieldDef::integer(QStringLiteral("Nr_Views"), {}, CountRule));
        def.fields.append(changeRateField());
        def.fields.append(projectIndexField());
        def.fields.append(typeCodeField(QStringLiteral("Actor_Type"), {}));
        defs.append(def);
    }

    // The arguments are nearly all strings in a fixed order, so two swapped neighbours still
    // compile and show up only as a wrong label or column name. The order is class, caption,
    // table, help context, action, name field and label, type field, lookup field, their two
    // labels, code table, short and long name columns, counters.
    defs.append(standardTable(
        QStringLiteral("TfrmUse_CasesDG"), QStringLiteral("Usecase Table"), QStringLiteral("Use_Cases.DB"), 29,
        QStringLiteral("ActShowUse_Cases"), QStringLiteral("Use_Case_Name"), QStringLiteral("Usecase Name"),
        QStringLiteral("Use_Case_Type"), QStringLiteral("l_Use_Case_Type"), QStringLiteral("Usecase Type"),
        QStringLiteral("Usecase Type"), QStringLiteral("Use_Cases_Type_L"), QStringLiteral("Use_Case_Name_Short"),
        QStringLiteral("Use_Case_Name_Long"),
        {count(QStringLiteral("Nr_Paths"), QStringLiteral("Paths")), count(QStringLiteral("Nr_Steps"), QStringLiteral("Steps")),
         count(QStringLiteral("Nr_Inputs"), QStringLiteral("Inputs")),
         count(QStringLiteral("Nr_Outputs"), QStringLiteral("Outputs"))}));

    {
        // Kept in a local first, since the type lookup is adjusted before the definition joins the
        // list.
        MeasurementTableDef def = standardTable(
            QStringLiteral("TfrmObjectsDG"), QStringLiteral("Object Table"), QStringLiteral("Objects.DB"), 17,
            QStringLiteral("ActShowObjects"), QStringLiteral("Object_Name"), QStringLiteral("Object Name"),
            QStringLiteral("Object_Type"), QStringLiteral("l_Object_Type"), QStringLiteral("Object Type"),
            QStringLiteral("Object Type"), QStringLiteral("Objects_Type_L"), QStringLiteral("Object_Name_Short"),
            QStringLiteral("Object_Name_Long"),
            {count(QStringLiteral("Nr_Relations"), QStringLiteral("# Relations")),
             count(QStringLiteral("Nr_Methods"), QStringLiteral("# Methods")),
             count(QStringLiteral("Nr_Keys"), QStringLiteral("# Keys")),
             count(QStringLiteral("Nr_Attributes"), QStringLiteral("# Attributes"))});
        // The object types are offered in the order of their ordering column.
        def.fields[1].lookup.orderBy = {QStringLiteral("Object_Name_i")};
        // Index 1 is the type lookup, as standardTable appends the name at 0 and the lookup right
        // after it. A field put in front of it would silently receive this width and the ordering
        // above.
        def.fields[1].displayWidth = 15;
        defs.append(def);
    }

    defs.append(standardTable(
        QStringLiteral("TfrmInterfacesDG"), QStringLiteral("Interface Table"), QStringLiteral("Interfaces.DB"), 18,
        QStringLiteral("ActShowInterfaces"), QStringLiteral("Interface_Name"), QStringLiteral("Interface Name"),
        QStringLiteral("Interface_Type"), QStringLiteral("l_Interface_Type"), QStringLiteral("Interface Type"),
        QStringLiteral("Interface Type"), QStringLiteral("Interfaces_Type_L"), QStringLiteral("Interface_Name_Short"),
        QStringLiteral("Interface_Name_Long"),
        {count(QStringLiteral("Nr_Sources"), QStringLiteral("Sources")),
         count(QStringLiteral("Nr_Operations"), QStringLiteral("Operations")),
         count(QStringLiteral("Nr_Arguments"), QStringLiteral("Arguments")),
         count(QStringLiteral("Nr_Results"), QStringLiteral("Results"))}));

    // The empty argument after the lookup's label is the label of the hidden Component_Type field;
    // the visible lookup column keeps its title.
    defs.append(standardTable(
        QStringLiteral("TfrmComponentsDG"), QStringLiteral("Component Table"), QStringLiteral("Components.DB"), 20,
        QStringLiteral("ActShowComponents"), QStringLiteral("Component_Name"), QStringLiteral("Component Name"),
        QStringLiteral("Component_Type"), QStringLiteral("l_Component_Type"), QStringLiteral("Component Type"), {},
        QStringLiteral("Components_Type_L"), QStringLiteral("Component_Name_Short"), QStringLiteral("Component_Name_Long"),
        {count(QStringLiteral("Nr_Locs"), QStringLiteral("Locs"), false),
         count(QStringLiteral("Nr_Stmts"), QStringLiteral("Stmts")),
         count(QStringLiteral("Nr_Functs"), QStringLiteral("Functs")),
         count(QStringLiteral("Nr_Branches"), QStringLiteral("Branches"))}));

    // The action is ActShowTestCase, without the plural that the other five share with their table
    // names, so it cannot be derived from "TestCases.DB" and has to be spelled out.
    defs.append(standardTable(
        QStringLiteral("TfrmTestCasesDG"), QStringLiteral("Testcase Table"), QStringLiteral("TestCases.DB"), 19,
        QStringLiteral("ActShowTestCase"), QStringLiteral("TestCase_Name"), QStringLiteral("Testcase Name"),
        QStringLiteral("TestCase_Type"), QStringLiteral("l_TestCase_Type"), QStringLiteral("Testcase Type"),
        QStringLiteral("Testcase Type"), QStringLiteral("TestCases_Type_L"), QStringLiteral("TestCase_Name_Short"),
        QStringLiteral("TestCase_Name_Long"),
        {count(QStringLiteral("Nr_Arguments"), QStringLiteral("Arguments")),
         count(QStringLiteral("Nr_Results"), QStringLiteral("Results")),
         count(QStringLiteral("Nr_Objects"), QStringLiteral("Objects")),
         count(QStringLiteral("Nr_Steps"), QStringLiteral("Steps"))}));

    return defs;
}

} // namespace

const QList<MeasurementTableDef> &measurementTables()
{
    // Built by the first call and constant afterwards. Its elements therefore keep their
    // addresses, which the pointers returned by findMeasurementTable depend on.
    static const QList<MeasurementTableDef> defs = buildDefinitions();
    return defs;
}

const MeasurementTableDef *findMeasurementTable(const QString &windowClassOrTable)
{
    // Only the table comparison uses the bare name; the window class is compared with the whole
    // trimmed text. For " objects.db " no class matches, but the bare name equals that of
    // "Objects.DB" without regard to case, so the objects' definition is returned.
    const QString wanted = bareTableName(windowClassOrTable.trimmed());
    for (const MeasurementTableDef &def : measurementTables()) {
        if (def.windowClass.compare(windowClassOrTable.trimmed(), Qt::CaseInsensitive) == 0
            || bareTableName(def.tableName).compare(wanted, Qt::CaseInsensitive) == 0)
            return &def;
    }
    // Unknown and empty texts are not treated as errors here, so callers test the pointer before
    // using it.
    return nullptr;
}

std::unique_ptr<SimpleGridLogic> createMeasurementLogic(const TableContext &context, const MeasurementTableDef &def)
{
    // Caption, table and fields are all the framework is given. The view action and the name and
    // type field names stay in the definition, where whoever needs them has to read them.
    auto logic = std::make_unique<SimpleGridLogic>(context, def.caption, def.tableName, def.fields);
    // Set for every definition, also when it is the actors' 0.
    logic->setHelpContext(def.helpContext);
    return logic;
}

} // namespace quorimet
