#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorimet {

// The categories of the main window's actions. The start-up display keeps only
// DataBase and Help visible until a database is open; the action hook refuses
// Window actions while a new project is being filled in.
namespace ActionCategory {
inline constexpr char DataBase[] = "DataBase";
inline constexpr char Shortcut[] = "Shortcut";
inline constexpr char Creation[] = "Creation";
inline constexpr char Import[] = "Import";
inline constexpr char Export[] = "Export";
inline constexpr char Window[] = "Window";
inline constexpr char AllWindow[] = "AllWindow";
inline constexpr char Calculation[] = "Calculation";
inline constexpr char Print[] = "Print";
inline constexpr char TaskPlan[] = "TaskPlan";
inline constexpr char Help[] = "Help";
} // namespace ActionCategory

// One command of the main window, as data: the window builds its actions,
// menus and buttons from these, and tests and the command-line tool can read
// them without widgets.
struct ActionDef
{
    QString name;     // object name of the action
    QString caption;
    QString hint;     // as designed; empty means "use the caption"
    QString category; // groups actions for the start-up display and the action hook
    bool checkable = false;
    bool checked = false;  // initial checked state
    bool visible = true;
    QString shortcut;      // portable key sequence text; empty = none
    bool built = false;    // its behaviour exists in this release
    QString exclusiveGroup; // actions sharing a non-empty group exclude each other

    // The hint the user sees: an empty hint becomes the caption.
    QString effectiveHint() const { return hint.isEmpty() ? caption : hint; }
};

// One entry of a menu: an action, shown with its own caption or with the
// entry's caption, or a separator (empty action name).
struct MenuItemDef
{
    QString action;
    QString caption; // empty: the action's caption

    bool isSeparator() const { return action.isEmpty(); }
};

struct MenuDef
{
    QString name;        // object name of the menu
    QString caption;
    int helpContext = 0; // 0: the enclosing window's context
    QString titleAction; // run when the menu title itself is clicked; empty = none
    QList<MenuItemDef> items;
};

// The complete list of the main window's actions in their fixed order (the
// order in which "show all" and restoring the window states walk them), the
// main menu and the pop-up menus.
class ActionCatalog
{
public:
    static const ActionCatalog &instance();

    const QList<ActionDef> &actions() const { return m_actions; }
    QStringList actionNames() const;
    // Null when there is no action of that name.
    const ActionDef *find(const QString &name) const;
    // The names of the actions of one category, in catalog order.
    QStringList namesInCategory(const QString &category) const;

    // The main menu bar, left to right.
    const QList<MenuDef> &mainMenus() const { return m_mainMenus; }
    // The main window's own pop-up menu.
    const MenuDef &windowPopupMenu() const { return m_popupMenus.first(); }
    // Every pop-up menu: the window's, the task plan buttons', the import list's.
    const QList<MenuDef> &popupMenus() const { return m_popupMenus; }
    // Null when there is no menu of that name (main or pop-up).
    const MenuDef *findMenu(const QString &name) const;

    // The text a menu entry shows: its own caption, else its action's caption.
    QString itemCaption(const MenuItemDef &item) const;

private:
    ActionCatalog();

    QList<ActionDef> m_actions;
    QList<MenuDef> m_mainMenus;
    QList<MenuDef> m_popupMenus;
};

} // namespace quorimet
