/*
 * Describes the grid windows as static data and holds the rules of their record navigator. Action,
 * menu and window lists are built on first use and then shared read-only for the rest of the run.
 * The window list merges the measurement and factor tables into one record type, and lookups by
 * name walk it in that order. Navigator presses and column changes arrive with a window's logic
 * object, pass through the quality logic's hooks if it is that kind, and end as operations on its
 * dataset.
 */
#include "table_window_defs.h"

#include "base/table_name.h"
#include "base/abort.h"
#include "base/prompter.h"
#include "base/status_bar.h"
#include "tables/dataset.h"
#include "tables/measurement_tables.h"
#include "tables/table_logic.h"

namespace quorimet {

namespace {

// Sets just the four values that differ for every action; visibility and shortcut keep the
// defaults of ActionDef, and buildActions changes them afterwards on a named copy.
ActionDef action(const QString &name, const char *category, const QString &caption, bool built)
{
    ActionDef def;
    def.name = name;
    def.category = QString::fromLatin1(category);
    def.caption = caption;
    def.built = built;
    return def;
}

QList<ActionDef> buildActions()
{
    using namespace DataTableAction;
    // The printouts are carried out by the program's output side.
    ActionDef printToFile = action(PrintToFile, "PrintTable", QStringLiteral("Print table to text file"), true);
    // The action stays in the list, so a lookup by name can still find it, but it starts out
    // invisible.
    printToFile.visible = false;
    ActionDef clipboard = action(PrintToClipboard, "PrintTable", QStringLiteral("Print to clipboard"), true);
    clipboard.shortcut = QStringLiteral("Ctrl+Alt+P");
    return {
        action(ResetTable, "DataTable", QStringLiteral("Reset (Clear) the content of this table"), true),
        action(RefreshTable, "DataTable", QStringLiteral("Refresh table contents from database"), true),
        action(HideTable, "DataTable", QStringLiteral("Hide this table"), true),
        action(DeleteProjectContent, "DataTable", QStringLiteral("Delete all records from the table "), true),
        action(Print, "PrintTable", QStringLiteral("Print table  (without prewiev)"), true),
        action(PreView, "PrintTable", QStringLiteral("Preview/print table printout"), true),
        printToFile,
        action(Undock, "DataTable", QStringLiteral("Undock table"), true),
        clipboard,
    };
}

MenuDef buildPopupMenu()
{
    using namespace DataTableAction;
    MenuDef menu;
    menu.name = QStringLiteral("PopupMenuDatatable");
    const auto item = [](const QString &name) { return MenuItemDef{name, {}}; };
    // The two default-made entries carry no action name and split the menu into three groups:
    // table contents, window placement and printing. DeleteProjectContent is in the action list
    // but has no entry here.
    menu.items = {item(ResetTable), item(RefreshTable), MenuItemDef{}, item(Undock), item(HideTable), MenuItemDef{},
                  item(PreView), item(Print), item(PrintToFile), item(PrintToClipboard)};
    return menu;
}

QList<NavigatorButton> allButtons()
{
    return {NavigatorButton::First, NavigatorButton::Prior, NavigatorButton::Next,
            NavigatorButton::Last,  NavigatorButton::Insert, NavigatorButton::Delete,
            NavigatorButton::Edit,  NavigatorButton::Post,  NavigatorButton::Cancel};
}

QList<TableWindowDef> buildWindows()
{
    // The order of this list matters: findTableWindowDef returns the first match, so moving
    // entries can change which window a shared table name leads to.
    QList<TableWindowDef> windows;
    for (const MeasurementTableDef &m : measurementTables()) {
        TableWindowDef w;
        w.windowClass = m.windowClass;
        w.componentName = componentNameOf(m.windowClass);
        w.caption = m.caption;
        w.tableName = m.tableName;
        w.helpContext = m.helpContext;
        w.viewAction = m.viewAction;
        // Every measurement window docks into the project's page by default.
        w.defaultDock = QStringLiteral("PageControlProject");
        w.fields = m.fields;
        // Measurement windows get the full navigator, while the factor windows below bring their
        // own button list and default dock.
        w.navigatorButtons = allButtons();
        windows.append(w);
    }
    for (const FactorTableDef &f : factorTables()) {
        TableWindowDef w;
        w.windowClass = f.windowClass;
        w.componentName = componentNameOf(f.windowClass);
        w.caption = f.caption;
        w.tableName = f.tableName;
        w.helpContext = f.helpContext;
        w.viewAction = f.viewAction;
        w.defaultDock = f.defaultDock;
        w.fields = f.fields;
        w.navigatorButtons = f.navigatorButtons;
        windows.append(w);
    }
    return windows;
}

} // namespace

const QList<ActionDef> &dataTableActions()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const QList<ActionDef> actions = buildActions();
    return actions;
}

const MenuDef &dataTablePopupMenu()
{
    static const MenuDef menu = buildPopupMenu();
    return menu;
}

QList<FieldDef> TableWindowDef::gridColumns() const
{
    QList<FieldDef> columns;
    // Both flags must be set: a persistent field that is no grid column, or a grid column marked
    // invisible, is left out. The order of fields is kept.
    for (const FieldDef &f : fields)
        if (f.gridColumn && f.visible)
            columns.append(f);
    return columns;
}

const QList<TableWindowDef> &tableWindowDefs()
{
    static const QList<TableWindowDef> windows = buildWindows();
    return windows;
}

const TableWindowDef *findTableWindowDef(const QString &name)
{
    // The input loses outer blanks and its table suffix once, so "Objects.DB" and " objects " look
    // for the same name.
    const QString wanted = bareTableName(name.trimmed());
    // Window names get a full pass of their own first. In a single combined pass, an early window
    // whose table name matched could hide a later one whose class name matched. The returned
    // pointer refers to an element of the static list, so the caller must not delete it.
    for (const TableWindowDef &w : tableWindowDefs()) {
        if (w.windowClass.compare(wanted, Qt::CaseInsensitive) == 0
            || w.componentName.compare(wanted, Qt::CaseInsensitive) == 0)
            return &w;
    }
    // Table names and View actions: the first window that has it (influence A
    // before B).
    for (const TableWindowDef &w : tableWindowDefs()) {
        if (bareTableName(w.tableName).compare(wanted, Qt::CaseInsensitive) == 0
            || w.viewAction.compare(wanted, Qt::CaseInsensitive) == 0)
            return &w;
    }
    return nullptr;
}

QString componentNameOf(const QString &windowClass)
{
    // Only one leading capital T is dropped; a name without it comes back unchanged, so passing a
    // component name is harmless.
    return windowClass.startsWith(u'T') ? windowClass.mid(1) : windowClass;
}

// --- navigator ------------------------------------------------------------------------

QString navigatorButtonHint(NavigatorButton button)
{
    switch (button) {
    case NavigatorButton::First: return QStringLiteral("First record");
    case NavigatorButton::Prior: return QStringLiteral("Prior record");
    case NavigatorButton::Next: return QStringLiteral("Next record");
    case NavigatorButton::Last: return QStringLiteral("Last record");
    case NavigatorButton::Insert: return QStringLiteral("Insert record");
    case NavigatorButton::Delete: return QStringLiteral("Delete record");
    case NavigatorButton::Edit: return QStringLiteral("Edit record");
    case NavigatorButton::Post: return QStringLiteral("Post edit");
    case NavigatorButton::Cancel: return QStringLiteral("Cancel edit");
    }
    // Reached only by a value outside the enumeration. Without a default label, a compiler can
    // warn when a new button lacks its case.
    return QString();
}

QString navigatorButtonName(NavigatorButton button)
{
    switch (button) {
    case NavigatorButton::First: return QStringLiteral("nbFirst");
    case NavigatorButton::Prior: return QStringLiteral("nbPrior");
    case NavigatorButton::Next: return QStringLiteral("nbNext");
    case NavigatorButton::Last: return QStringLiteral("nbLast");
    case NavigatorButton::Insert: return QStringLiteral("nbInsert");
    case NavigatorButton::Delete: return QStringLiteral("nbDelete");
    case NavigatorButton::Edit: return QStringLiteral("nbEdit");
    case NavigatorButton::Post: return QStringLiteral("nbPost");
    case NavigatorButton::Cancel: return QStringLiteral("nbCancel");
    }
    return QString();
}

bool navigatorButtonEnabled(const Dataset &dataset, NavigatorButton button)
{
    // A closed dataset disables every button before its row count or state is read.
    if (!dataset.isOpen())
        return false;
    const bool editing = dataset.isEditing();
    const int rows = dataset.recordCount();
    const int current = dataset.currentRow();
    const bool modifiable = dataset.canModify();
    switch (button) {
    case NavigatorButton::First:
    case NavigatorButton::Prior:
        // With 5 rows and row 0 current, First and Prior are off in browse but on while editing,
        // because the move also ends the edit.
        return rows > 0 && (current > 0 || editing);
    case NavigatorButton::Next:
    case NavigatorButton::Last:
        // The mirror case: with 5 rows, the last index is 4, so Next and Last are off there in
        // browse. An empty table disables all four moves even during an insert.
        return rows > 0 && (current < rows - 1 || editing);
    case NavigatorButton::Insert:
        return modifiable;
    case NavigatorButton::Delete:
        // A row index below 0 means there is no current record to delete. Insert above needs no
        // row and so works on an empty table.
        return modifiable && rows > 0 && current >= 0;
    case NavigatorButton::Edit:
        return modifiable && !editing && rows > 0 && current >= 0;
    case NavigatorButton::Post:
        // Post requires a modifiable dataset, whereas Cancel asks only for a pending edit.
        return modifiable && editing;
    case NavigatorButton::Cancel:
        return editing;
    }
    return false;
}

void pressNavigatorButton(SimpleGridLogic &logic, NavigatorButton button)
{
    const TableContext &context = logic.context();
    // Old messages go first, so that one raised by the checks or the operation below stays on
    // display.
    if (context.statusBar)
        context.statusBar->ClearMessages();
    // The cast gives null for other kinds of logic, which then skip this step. The hook runs
    // before the enabled test, so it also sees presses that are dropped afterwards; an Abort
    // thrown in it leaves the dataset operation undone.
    if (auto *quality = dynamic_cast<QualityTableLogic *>(&logic))
        quality->NavigatorBeforeAction(button);
    Dataset &ds = logic.dataset();
    // The state is tested again here, so a press arriving by another way than an enabled button,
    // or after the hook changed the dataset, does nothing.
    if (!navigatorButtonEnabled(ds, button))
        return;
    switch (button) {
    case NavigatorButton::First: ds.first(); break;
    case NavigatorButton::Prior: ds.prior(); break;
    case NavigatorButton::Next: ds.next(); break;
    case NavigatorButton::Last: ds.last(); break;
    case NavigatorButton::Insert: ds.insert(); break;
    // Without a prompter the question counts as refused, so a stored record is never deleted
    // unconfirmed.
    case NavigatorButton::Delete:
        // A pending new row goes without a question: nothing is stored yet.
        if (ds.state() != Dataset::State::Insert
            && !(context.prompter && context.prompter->askOkCancel(DeleteRecordQuestion, Prompter::Icon::Warning)))
            return;
        ds.deleteRecord();
        break;
    case NavigatorButton::Edit: ds.edit(); break;
    case NavigatorButton::Post: ds.post(); break;
    case NavigatorButton::Cancel: ds.cancel(); break;
    }
}

void gridColumnEntered(SimpleGridLogic &logic, const QString &field)
{
    Dataset &ds = logic.dataset();
    // The selection is stored before the quality hook runs; the other way round, it would
    // overwrite a column the hook had moved on to.
    ds.setSelectedField(field);
    if (auto *quality = dynamic_cast<QualityTableLogic *>(&logic))
        quality->ColumnEntered(field);
}

} // namespace quorimet
