/*
 * Registers a dockable window for the table definitions that have grid logic, and hands the docks
 * a function that builds it on request. A built TableWindow gets its callbacks for showing,
 * hiding, undocking and keys, and its printout actions, before it enters m_windows. The two
 * influence windows go another way: one action and the chosen method together decide in
 * showInfluenceWindows() which of them stand open. Registration comes first, since the docks know
 * a window by the component name given there.
 */
#include "grid_windows.h"

#include "output/output_actions.h"
#include "output/table_printout.h"

#include "tables/table_window.h"

#include "base/run_action.h"
#include "base/yes_no.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "shell/dock_sites.h"
#include "shell/main_window.h"
#include "tables/dataset_model.h"
#include "tables/table_window_defs.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>

namespace quorimet {

namespace {

const QString InfluenceA = QStringLiteral("TfrmInfluence_A");
const QString InfluenceB = QStringLiteral("TfrmInfluence_B");

} // namespace

GridWindows::GridWindows(TfrmQuorimetMain &window, DockSites &docks, Workspace &workspace, TableWindows &tables,
                         Prompter &prompter, QObject *parent)
    : QObject(parent), m_window(window), m_docks(docks), m_workspace(workspace), m_tables(tables), m_prompter(prompter)
{
    for (const TableWindowDef &def : tableWindowDefs())
        registerWindow(def);

    m_window.setActionHandler(InfluenceAction, [this] {
        QAction *action = m_window.action(InfluenceAction);
        // The action flipped itself when it was triggered.
        const bool on = action && action->isChecked();
        // The state is kept in the workspace's state list under the action's name with .Checked,
        // before the windows are opened or closed.
        m_workspace.stateList().setValue(InfluenceAction + QStringLiteral(".Checked"), YesNoText(on));
        showInfluenceWindows(m_workspace.selectedMethod(), on);
    });
}

GridWindows::~GridWindows() = default;

void GridWindows::methodChanged(const QString &method)
{
    // A method chosen while the influence table is shown decides again
    // which influence windows it needs.
    QAction *action = m_window.action(InfluenceAction);
    if (action && action->isChecked())
        showInfluenceWindows(method, true);
}

TableWindow *GridWindows::window(const QString &componentName) const
{
    // A name whose window has not been created gives null, which callers have to test.
    return m_windows.value(componentName).data();
}

SimpleGridLogic *GridWindows::logicFor(const TableWindowDef &def) const
{
    // The two influence windows are picked by class before the search by table name, which could
    // not tell them apart.
    if (def.windowClass == InfluenceA)
        return &m_tables.influence(InfluenceWindow::A);
    if (def.windowClass == InfluenceB)
        return &m_tables.influence(InfluenceWindow::B);
    // By table: every other grid window is the only one of its table.
    return m_tables.find(def.tableName);
}

void GridWindows::registerWindow(const TableWindowDef &def)
{
    SimpleGridLogic *logic = logicFor(def);
    // A definition without logic is not registered, so createWindow() can dereference what
    // logicFor() returns.
    if (!logic)
        return;
    DockableWindow d;
    d.name = def.componentName;
    d.viewAction = def.viewAction;
    d.defaultSite = def.defaultDock;
    // The influence action has its own handler from the constructor, so the docks are told not to
    // add their standard one.
    d.standardViewHandler = def.viewAction != InfluenceAction;
    const TableWindowDef *definition = &def; // the definitions live for the whole run
    d.create = [this, definition] { return createWindow(*definition); };
    d.logic = logic;
    d.refreshForProject = [logic] { logic->RefreshForProject(); };
    const QString name = def.componentName;
    // The width is asked by name at call time, because the window may not exist yet; 0 stands for
    // that case.
    d.preferredWidth = [this, name] {
        TableWindow *w = window(name);
        return w ? w->preferredWidth() : 0;
    };
    m_docks.registerWindow(d);
}

TableWindow *GridWindows::createWindow(const TableWindowDef &def)
{
    SimpleGridLogic *logic = logicFor(def);
    auto *w = new TableWindow(def, *logic, m_workspace.statusBar(), m_prompter);
    const QString name = def.componentName;
    w->onShown = [this, logic, name] {
        // A window shown for the first time (floating, say) opens its table;
        // a tab coming to the front reads nothing again.
        if (!m_docks.isShown(name))
            runAction(m_prompter, [logic] { logic->RefreshForProject(); });
    };
    w->onHideTable = [this, name] { m_docks.hideTable(name); };
    w->onUndock = [this, name] { m_docks.undock(name); };
    w->keyForwarder = [this](int key, Qt::KeyboardModifiers modifiers) { return m_window.keyHandler(key, modifiers); };
    connectPrintouts(*w);
    m_windows.insert(name, w);
    return w;
}

void GridWindows::connectPrintouts(TableWindow &w)
{
    using namespace DataTableAction;
    using Request = OutputActions::Request;
    const auto printout = [this, &w](const QString &action, Request request) {
        // With w as context object the connection ends when the window is destroyed, so the
        // captured reference to it does not dangle.
        connect(w.action(action), &QAction::triggered, &w, [this, &w, request] {
            OutputActions *output = OutputActions::of(m_window);
            if (!output)
                return;
            // The columns as the grid shows them: its order, titles and widths.
            QList<TablePrintout::Column> columns;
            const QHeaderView *header = w.grid()->horizontalHeader();
            for (int visual = 0; visual < header->count(); ++visual) {
                // The loop runs over visual positions: with the fourth column dragged to the
                // front, position 0 gives logical index 3, and the printout starts with that
                // column.
                const int c = header->logicalIndex(visual);
                if (header->isSectionHidden(c))
                    continue;
                TablePrintout::Column column;
                column.title = w.model()->headerData(c, Qt::Horizontal).toString();
                column.field = w.model()->fieldName(c);
                column.widthPx = header->sectionSize(c);
                columns.append(column);
            }
            w.runGesture([output, &w, request, &columns] { output->printTable(w.logic(), request, columns); });
        });
    };
    printout(Print, Request::Print);
    printout(PreView, Request::Preview);
    printout(PrintToFile, Request::PrintToFile);
    connect(w.action(PrintToClipboard), &QAction::triggered, &w, [&w] { OutputActions::copyWindowPicture(&w); });
}

void GridWindows::showInfluenceWindows(const QString &method, bool on)
{
    const QString a = componentNameOf(InfluenceA);
    const QString b = componentNameOf(InfluenceB);
    QAction *action = m_window.action(InfluenceAction);
    const InfluenceWindows needed = influenceWindowsForMethod(method);
    // B depends on A: without A both are closed, whatever needed.b says.
    if (!on || !needed.a) {
        m_docks.closeWindow(a);
        m_docks.closeWindow(b);
        return;
    }
    const TableWindowDef *defA = findTableWindowDef(InfluenceA);
    // Asked before showTableWindow(), after which A would count as shown either way.
    const bool aWasShown = m_docks.isShown(a);
    m_docks.showTableWindow(a, defA->defaultDock, action);
    // Shown already: the window follows the method's sub-type now.
    if (aWasShown)
        m_tables.influence(InfluenceWindow::A).RefreshForProject();
    // A change from a method that needs A and B to one that needs A alone closes B and leaves A
    // open.
    if (needed.b)
        m_docks.showTableWindow(b, findTableWindowDef(InfluenceB)->defaultDock, action);
    else
        m_docks.closeWindow(b);
}

} // namespace quorimet
