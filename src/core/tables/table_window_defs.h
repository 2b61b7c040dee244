#pragma once

#include "base/action_catalog.h"
#include "tables/factor_tables.h"
#include "tables/field_def.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorimet {

class Dataset;
class SimpleGridLogic;

// The actions every grid window offers (its action list), by name.
namespace DataTableAction {
inline const QString ResetTable = QStringLiteral("ActResetTable");
inline const QString RefreshTable = QStringLiteral("ActRefreshTable");
inline const QString HideTable = QStringLiteral("ActHideTable");
inline const QString DeleteProjectContent = QStringLiteral("ActDeleteProjectContent");
inline const QString Print = QStringLiteral("ActPrint");
inline const QString PreView = QStringLiteral("ActPreView");
inline const QString PrintToFile = QStringLiteral("ActPrintToFile");
inline const QString Undock = QStringLiteral("ActUndock");
inline const QString PrintToClipboard = QStringLiteral("ActPrintToClipboard");
} // namespace DataTableAction

// The nine actions of a grid window, in their list order, with captions,
// categories, visibility and shortcuts. The printouts are not built in this
// release (built = false): they stay visible and disabled.
const QList<ActionDef> &dataTableActions();
// The pop-up menu of a grid window ("PopupMenuDatatable").
const MenuDef &dataTablePopupMenu();

// One grid window as data: everything the generic window needs to build
// itself. The measurement and factor windows are all described this way.
struct TableWindowDef
{
    QString windowClass;   // "TfrmObjectsDG"
    QString componentName; // "frmObjectsDG": the window's name in the state list
    // The caption; empty for the influence windows, whose caption follows the
    // sub-type they show (the logic's caption after its refresh).
    QString caption;
    QString tableName;     // "Objects.DB"
    int helpContext = 0;
    QString viewAction;    // "ActShowObjects"
    QString defaultDock;   // the page control it docks into by default
    QList<FieldDef> fields; // persistent fields; the grid columns are those with gridColumn set
    QList<NavigatorButton> navigatorButtons;
    // Actions of the pop-up menu this window makes invisible.
    QStringList hiddenActions;

    // The grid columns in order.
    QList<FieldDef> gridColumns() const;
};

// The measurement windows (actors, use cases, objects, interfaces,
// components, test cases), then quality, risks, resources, influence A and B.
const QList<TableWindowDef> &tableWindowDefs();
// By window class, component name, View action or table name (".DB" suffix
// and letter case ignored; the influence table gives window A). Null when
// there is none.
const TableWindowDef *findTableWindowDef(const QString &name);

// The component name of a window class: "TfrmObjectsDG" -> "frmObjectsDG".
QString componentNameOf(const QString &windowClass);

// --- the record navigator's rules ------------------------------------------------

// The hint (and accessible name) of a navigator button: "First record", ...
QString navigatorButtonHint(NavigatorButton button);
// Its object name: "nbFirst", "nbPrior", ...
QString navigatorButtonName(NavigatorButton button);
// Whether the button can act in the dataset's present state, as a record
// navigator shows it: moving needs rows to move over and is possible from edit
// and insert too (the move posts or cancels first); delete needs a row; edit
// needs a row in browse; post and cancel need edit or insert.
bool navigatorButtonEnabled(const Dataset &dataset, NavigatorButton button);

// The question a delete through the navigator asks first.
inline const QString DeleteRecordQuestion = QStringLiteral("Delete record?");

// A navigator button pressed in a grid window: the status bar is cleared, the
// window's own checks run (the quality window's limits), then the button's
// operation. Stopping errors throw Abort after their message; run it through
// runAction. A delete asks DeleteRecordQuestion first and does nothing on
// Cancel.
void pressNavigatorButton(SimpleGridLogic &logic, NavigatorButton button);

// The grid's selected column moved to field: the dataset learns it (the
// window rules read it), and the quality window hands the name and type
// columns of a standard entry on to Weight.
void gridColumnEntered(SimpleGridLogic &logic, const QString &field);

} // namespace quorimet
