/*
 * Holds the main window's commands, menus and pop-up menus as constant tables and answers lookups
 * in them. The constructor fills the action list first and then the two menu lists, through the
 * small builders in the unnamed namespace. Menu entries refer to actions by name only, so the
 * spelling of a name is the sole link between the tables. Lookups scan the lists in table order
 * and hand out pointers into the one shared instance, whose lists do not change after
 * construction. The text of a menu entry is worked out only when itemCaption() is asked for it.
 */
#include "action_catalog.h"

namespace quorimet {

namespace {

// Small builders that keep the tables below readable.
struct A
{
    // Fields that no setter touches keep the defaults of ActionDef: visible, not checkable, not
    // built, in no exclusive group.
    ActionDef def;

    // Leaves the hint empty, so effectiveHint() answers with the caption unless hint() is chained
    // on afterwards.
    A(const char *name, const QString &caption, const char *category)
    {
        def.name = QString::fromLatin1(name);
        def.caption = caption;
        def.category = QString::fromLatin1(category);
    }
    // Like the other setters, it returns the object itself so that calls can be chained on the
    // temporary, which lives until the whole table expression has been evaluated.
    A &hint(const QString &text) { def.hint = text; return *this; }
    // The argument is the start state, not whether the action can be checked: checkable(false)
    // makes a checkable action that starts unchecked.
    A &checkable(bool initiallyChecked)
    {
        def.checkable = true;
        def.checked = initiallyChecked;
        return *this;
    }
    // The text alone forms the group. The two task plan output actions exclude each other because
    // both pass "TaskPlanOutput"; a misspelling in one of them would silently put it in a group of
    // its own.
    A &group(const char *name) { def.exclusiveGroup = QString::fromLatin1(name); return *this; }
    A &built() { def.built = true; return *this; }
    A &hidden() { def.visible = false; return *this; }
    // Deliberately implicit: it lets a chain of setters stand directly as an element of the
    // ActionDef list in the constructor. It copies def, so the list entry does not depend on the
    // temporary builder.
    operator ActionDef() const { return def; }
};

// Without a caption the entry takes its action's text. For example item("ActCreDb") shows "Create
// a new database", while the entry for ActConnectDb brings its own "Connect to an existing
// database" in place of the action's "Connect to a DataBase".
MenuItemDef item(const char *action, const QString &caption = QString())
{
    return MenuItemDef{QString::fromLatin1(action), caption};
}

// The empty action name is what isSeparator() tests, so an entry meant to run something must
// always carry a name.
MenuItemDef separator()
{
    return MenuItemDef{};
}

// The title action comes last and is optional, since most menus only open when their title is
// clicked; MenuEstimation is the one that names an action here.
MenuDef menu(const char *name, const QString &caption, int helpContext,
             const QList<MenuItemDef> &items, const char *titleAction = "")
{
    MenuDef m;
    m.name = QString::fromLatin1(name);
    m.caption = caption;
    m.helpContext = helpContext;
    m.titleAction = QString::fromLatin1(titleAction);
    m.items = items;
    return m;
}

using namespace ActionCategory;

} // namespace

const ActionCatalog &ActionCatalog::instance()
{
    // Built on the first call, with the thread-safe initialisation C++ gives local statics, and
    // kept until the program ends. Pointers from find() and findMenu() therefore stay valid for
    // the whole run, and callers must not delete them.
    static const ActionCatalog catalog;
    return catalog;
}

// Names must agree letter for letter between the action table and the menus, odd spellings such as
// "ActSelectEstimationlMethod" and "ActiRemoveUnchecked" included. The compiler does not check
// this: if a name is changed in one place only, find() returns null for the menu entry and its
// caption comes out empty unless it has one of its own.
ActionCatalog::ActionCatalog()
{
    // The texts below are the program's own captions and are shown as they
    // stand (some spellings are part of the established interface).
    m_actions = {
        // Database
        A("ActConnectDb", QStringLiteral("Connect to a DataBase"), DataBase).built(),
        A("ActCreDb", QStringLiteral("Create a new database"), DataBase).built(),
        A("ActConnectServer", QStringLiteral("Connect to a server database"), DataBase).built(),
        A("ActCopyDb", QStringLiteral("Copy the database"), DataBase).built(),

        // Job definitions and the desktop shortcut
        A("ActOpenJobDefinition", QStringLiteral("Open a Job"), Shortcut),
        A("ActSaveAsJobDefinition", QStringLiteral("Save as Job definition"), Shortcut),
        A("ActCreateShortcut",
          QStringLiteral("Create an icon on the desktop to the current Database/Project"), Shortcut),

        // Projects and the estimation method
        A("ActCreateProject", QStringLiteral("Create a new project"), Creation)
            .hint(QStringLiteral("Create a new empty project")),
        A("ActChangeToProject", QStringLiteral("Change to an existing project"), Creation),
        A("ActSaveProjectAs", QStringLiteral("Save current product/project under a new name"), Creation),
        A("ActRemoveProject", QStringLiteral("Remove current project from database"), Creation),
        A("ActSelectEstimationlMethod", QStringLiteral("Select Estimation Method"), Creation),

        // The import list
        A("ActImportSel", QStringLiteral("Select XML data files to import from"), Import),
        A("ActImportShowXML", QStringLiteral("Show the content of the XML file"), Import),
        A("ActImportLoadXML", QStringLiteral("Import the selected file  (Under the cursor)"), Import)
            .hint(QStringLiteral("Process the files and store the content")),
        A("ActImportLoadAllXML", QStringLiteral("Import the marked files"), Import),
        A("ActiRemoveUnchecked", QStringLiteral("Remove unchecked entries from import list"), Import),
        A("ActImportReverseSelection", QStringLiteral("Toggle checked status"), Import),

        // Project and productivity interchange, the compressed database export
        A("ActExportDB", QStringLiteral("Export current project to XML file"), Export),
        A("ActLoadExported", QStringLiteral("Import a previously exported project"), Export),
        A("ActExportProductivity", QStringLiteral("Export productivity data to XML file"), Export),
        A("ActLoadProductivity", QStringLiteral("Import Productivity database from XML data"), Export),
        A("ActExportCompressed",
          QStringLiteral("Export the whole database in compressed(arj) format "), Export),

        // View actions, in the order in which window states are restored
        // (windows docked earlier get the earlier tabs).
        A("ActShowActors", QStringLiteral("View Actors Table"), Window).checkable(false),
        A("ActShowUse_Cases", QStringLiteral("View Usecase Table"), Window).checkable(false),
        A("ActShowObjects", QStringLiteral("View Object Table"), Window).checkable(false),
        A("ActShowInterfaces", QStringLiteral("View Interface Table"), Window).checkable(false),
        A("ActShowComponents", QStringLiteral("View Component Table"), Window).checkable(false),
        A("ActShowTestCase", QStringLiteral("View Testcase Table"), Window).checkable(false),
        A("ActShowQuality", QStringLiteral("View Quality Table"), Window).checkable(false),
        A("ActShowResources", QStringLiteral("View Resource Table"), Window).checkable(false),
        A("ActShowRisks", QStringLiteral("View Risk Table"), Window).checkable(false),
        A("ActShowInfluenceTable", QStringLiteral("View Influence Table"), Window).checkable(false),
        A("ActShowProductivity", QStringLiteral("View Productivity Table"), Window).checkable(false),
        A("ActShowCalculation", QStringLiteral("ActShowCalculation"), Window).checkable(false),
        A("ActShowAllWindows", QStringLiteral("Show all tables"), AllWindow),
        A("ActHideAllWindows", QStringLiteral("Hide all tables"), AllWindow),

        // The estimation run and its three switches
        A("ActCalculate", QStringLiteral("Calculate results"), Calculation),
        A("ActUseInfluenceFactor", QStringLiteral("Influence Factor"), Calculation).checkable(true),
        A("ActUseResourceFactor", QStringLiteral("Resource Factor"), Calculation).checkable(true),
        A("ActUseRiskFactor", QStringLiteral("Risk Factor"), Calculation).checkable(true),
        A("ActExperienceAccuracy", QStringLiteral("Experience accuracy"), Calculation),
        A("ActCompareMethods", QStringLiteral("Compare methods"), Calculation),

        // Results printouts and the print selector
        A("ActPreViewResultTable", QStringLiteral("Preview results printout"), Print),
        A("ActPrintResultTable", QStringLiteral("Print results"), Print),
        A("ActPrintToFile", QStringLiteral("Print result table to file"), Print),
        A("ActShowPrintSelector", QStringLiteral("Show printout selector screen"), Print),

        // Task plan: the four kinds (their start state comes from the settings
        // file, whose shipped values switch all of them on) and the two
        // mutually exclusive output modes.
        A("ActTaskPlanDesign", QStringLiteral("Design"), TaskPlan).checkable(true),
        A("ActTaskPlanCode", QStringLiteral("Code"), TaskPlan).checkable(true),
        A("ActTaskPlanTest", QStringLiteral("Test"), TaskPlan).checkable(true),
        A("ActTaskPlanDocument", QStringLiteral("Document"), TaskPlan).checkable(true),
        A("ActProduceTaskPlanClipboard", QStringLiteral("Produce Task Plan on then clipboard"), TaskPlan)
            .checkable(false).group("TaskPlanOutput"),
        A("ActProduceTaskPlanCSV", QStringLiteral("Produce Task Plan as CSV file"), TaskPlan)
            .checkable(true).group("TaskPlanOutput"),

        // Help
        A("HelpContents", QStringLiteral("&Contents"), Help).built(),
        A("HelpOnHelp", QStringLiteral("&Help on Help"), Help).built(),
        A("HelpTopicSearch", QStringLiteral("&Topic Search"), Help).built(),
        A("HelpAbout", QStringLiteral("About"), Help).built(),
    };

    // The order of entries here is only that of display and may differ from the action table:
    // MenuViews lists objects before use cases, while the table, whose order governs restoring
    // windows, has use cases first. Rearranging a menu is therefore harmless to the restore order.
    m_mainMenus = {
        menu("MenuDatabase", QStringLiteral("Database operations"), 3,
             {item("ActConnectDb", QStringLiteral("Connect to an existing database")),
              item("ActCreDb"),
              item("ActConnectServer"),
              item("ActCopyDb", QStringLiteral("Copy the database to a folder or a server")),
              separator(),
              item("ActOpenJobDefinition"), item("ActSaveAsJobDefinition"), item("ActCreateShortcut")}),
        menu("MenuProject", QStringLiteral("Project operations"), 4,
             {item("ActCreateProject"), item("ActChangeToProject"), item("ActSaveProjectAs"),
              item("ActRemoveProject")}),
        menu("MenuImportExport", QStringLiteral("Import/Export"), 5,
             {item("ActImportSel"),
              separator(),
              item("ActImportLoadXML"), item("ActImportLoadAllXML"),
              separator(),
              item("ActExportDB", QStringLiteral("Export current project to an XML file")),
              item("ActLoadExported", QStringLiteral("Import a previously exported project from XML file")),
              separator(),
              item("ActExportProductivity"),
              item("ActLoadProductivity", QStringLiteral("Import Productivity data from XML file")),
              separator(),
              item("ActExportCompressed")}),
        menu("MenuViews", QStringLiteral("Views"), 6,
             {item("ActShowActors"), item("ActShowObjects"), item("ActShowUse_Cases"),
              item("ActShowInterfaces"), item("ActShowComponents"), item("ActShowTestCase"),
              separator(),
              item("ActShowQuality"), item("ActShowResources"), item("ActShowRisks"),
              separator(),
              item("ActShowInfluenceTable"),
              separator(),
              item("ActShowProductivity"),
              separator(),
              item("ActShowAllWindows"), item("ActHideAllWindows")}),
        menu("MenuEstimation", QStringLiteral("Estimation ..."), 7,
             {item("ActSelectEstimationlMethod"), item("ActCalculate"),
              separator(),
              item("ActUseInfluenceFactor", QStringLiteral("Use Influence Factor")),
              item("ActUseResourceFactor", QStringLiteral("Use Resource Factor")),
              item("ActUseRiskFactor", QStringLiteral("Use Risk Factor")),
              separator(),
              item("ActExperienceAccuracy"), item("ActCompareMethods")},
             "ActSelectEstimationlMethod"),
        menu("MenuPrint", QStringLiteral("Print"), 8,
             {item("ActPreViewResultTable"), item("ActPrintResultTable"), item("ActPrintToFile"),
              separator(),
              item("ActShowPrintSelector"),
              separator(),
              item("ActTaskPlanDesign"), item("ActTaskPlanCode"), item("ActTaskPlanTest"),
              item("ActTaskPlanDocument"),
              separator(),
              item("ActProduceTaskPlanClipboard"), item("ActProduceTaskPlanCSV")}),
        menu("MenuHelp", QStringLiteral("Help"), 9,
             {item("HelpContents"), item("HelpOnHelp"), item("HelpTopicSearch"), item("HelpAbout")}),
    };

    // PopupMenuMain must stay the first element, because windowPopupMenu() returns the first of
    // this list without looking at its name. The menus have no caption of their own, and a help
    // context of 0 leaves the choice to the enclosing window; only the import list's menu sets
    // one, 13.
    m_popupMenus = {
        menu("PopupMenuMain", QString(), 0,
             {item("ActSelectEstimationlMethod"),
              separator(),
              item("ActChangeToProject"), item("ActSaveProjectAs"), item("ActCreateProject"),
              item("ActRemoveProject"),
              separator(),
              item("ActExportDB"), item("ActLoadExported"), item("ActLoadProductivity")}),
        menu("PopupMenuTaskPlan", QString(), 0,
             {item("ActProduceTaskPlanClipboard"), item("ActProduceTaskPlanCSV")}),
        menu("PMImportFiles", QString(), 13,
             {item("ActImportSel"),
              separator(),
              item("ActImportReverseSelection"), item("ActiRemoveUnchecked"),
              separator(),
              item("ActImportShowXML"), item("ActImportLoadXML"), item("ActImportLoadAllXML")}),
    };
}

QStringList ActionCatalog::actionNames() const
{
    QStringList names;
    // The final size is known, so one allocation is enough.
    names.reserve(m_actions.size());
    for (const ActionDef &a : m_actions)
        names.append(a.name);
    return names;
}

// The comparison is exact, including letter case. Should a name occur twice, the first entry in
// the table wins and the later one cannot be reached through this method.
const ActionDef *ActionCatalog::find(const QString &name) const
{
    for (const ActionDef &a : m_actions) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

// Whole category names are compared, so "Window" yields the twelve view actions but not
// ActShowAllWindows and ActHideAllWindows, which belong to "AllWindow". An unknown category gives
// an empty list.
QStringList ActionCatalog::namesInCategory(const QString &category) const
{
    QStringList names;
    for (const ActionDef &a : m_actions) {
        if (a.category == category)
            names.append(a.name);
    }
    return names;
}

// Main menus are searched before pop-up menus, so a name used in both lists would find the main
// menu.
const MenuDef *ActionCatalog::findMenu(const QString &name) const
{
    for (const MenuDef &m : m_mainMenus) {
        if (m.name == name)
            return &m;
    }
    for (const MenuDef &m : m_popupMenus) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

QString ActionCatalog::itemCaption(const MenuItemDef &item) const
{
    // Tested first, so a separator has no text even if a caption was set on it.
    if (item.isSeparator())
        return QString();
    if (!item.caption.isEmpty())
        return item.caption;
    // An entry naming an unknown action yields an empty text instead of following a null pointer.
    const ActionDef *a = find(item.action);
    return a ? a->caption : QString();
}

} // namespace quorimet
