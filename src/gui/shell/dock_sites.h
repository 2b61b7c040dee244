#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QTabWidget;
class QWidget;

namespace quorimet {

class SimpleGridLogic;
class StateList;
class TfrmQuorimetMain;

// How one dockable window takes part in the layout. The window itself is a
// plain QWidget whose objectName is its component name ("frmObjectsDG") and
// whose windowTitle is its caption (the tab text).
struct DockableWindow
{
    // Component name, also the state list prefix: "frmObjectsDG".
    QString name;
    // The main window's View action that shows it ("ActShowObjects"); empty
    // for the product/project window, which has none.
    QString viewAction;
    // Component name of the page control it docks into by default.
    QString defaultSite;
    // The product/project window: docked at start, never undocked, hidden or
    // dragged out of its page control.
    bool fixed = false;
    // DockSites installs the usual View action handler (flip, store
    // ".Checked", show or close). Off for an action whose handler is the
    // window owner's own (the influence action, which picks one of two
    // windows); that handler then calls showTableWindow() / closeWindow().
    bool standardViewHandler = true;
    // A registration record: the dock sites serve every group of windows,
    // and each group tells how its windows are made, refreshed and measured.
    // Creates the window on its first showing (parentless; DockSites takes
    // it). Null when the window is handed over already made.
    std::function<QWidget *()> create;
    // RefreshForProject: run when the window is docked on a showing. May be null.
    std::function<void()> refreshForProject;
    // Run when the window has been docked into a page control, before the
    // end of docking is recorded (the results window restores its panel
    // sizes). May be null.
    std::function<void()> docked;
    // The table logic the window shows, by which the core asks whether it is
    // shown (isShown(logic)); null for a window that shows no table.
    const SimpleGridLogic *logic = nullptr;
    // The width the window's grid would like when it first floats (the
    // automatic placement). 0 or null: the window's size hint.
    std::function<int()> preferredWidth;
    // The window's own "ActUndock": DockSites keeps its caption ("Undock
    // table" / "Dock table into default position"). Null: a window made by
    // create is searched for a child action named "ActUndock".
    QAction *undockAction = nullptr;
};

// The four page controls of the main window as dock sites: docking table
// windows as tabs, dragging tabs from one page control to another or out into
// a floating window, docking back, the View actions with their check marks,
// show all / hide all, and the window layout of the current project through
// its state list (names W.DockName, W.Top, W.Left, W.Width, W.Height and
// A.Checked). The main window only holds the page controls; everything about
// which window stands where lives here.
class DockSites : public QObject
{
    Q_OBJECT

public:
    static inline const QString Floating = QStringLiteral("<Floating>");
    static inline const QString DefaultSiteMark = QStringLiteral("*");
    static inline const QString UndockCaption = QStringLiteral("Undock table");
    static inline const QString DockBackCaption = QStringLiteral("Dock table into default position");
    static inline const QString ProductProjectName = QStringLiteral("frmProductProjects");
    // The MIME type of a tab being dragged; its data is the window's name.
    static inline const QString TabMimeType = QStringLiteral("application/x-quorimet-dock-window");
    // The page controls in the order of the main window.
    static const QStringList &siteNames();

    // states is the current project's state list (the workspace's, which
    // stays the same object when the project changes).
    DockSites(TfrmQuorimetMain &window, StateList &states, QObject *parent = nullptr);
    ~DockSites() override;

    // --- registration -------------------------------------------------------
    // Registers a window. With def.create set the window is made on first
    // need; with window given it is taken now (it may already have a parent).
    // A second registration under the same name replaces the definition.
    void registerWindow(const DockableWindow &def, QWidget *window = nullptr);
    bool isRegistered(const QString &name) const;
    // The window, null while it has not been made.
    QWidget *window(const QString &name) const;
    // The window, made now if it was not yet; null for an unknown name.
    QWidget *ensureWindow(const QString &name);
    // The registered names in registration order.
    QStringList names() const;
    // The registered window whose View action is action (first one).
    QString nameForAction(const QString &action) const;

    // --- where a window stands ----------------------------------------------
    // The page control name it is docked in, Floating, or empty (hidden or
    // never shown).
    QString siteOf(const QString &name) const;
    bool isShown(const QString &name) const;
    // Whether the window registered for a table's logic is shown: the one
    // place the desktop keeps that.
    bool isShown(const SimpleGridLogic &logic) const;
    bool isFloating(const QString &name) const;
    QTabWidget *site(const QString &siteName) const;

    // --- the steps of the layout --------------------------------------------
    // ShowTableWindow: docks or floats and shows the window by its state list
    // entries; viewAction becomes its View action.
    void showTableWindow(const QString &name, const QString &defaultSite, QAction *viewAction);
    // Docks the window into a page control as its last tab (a drop onto that
    // page control ends here); the end of docking records it.
    bool dockInto(const QString &name, const QString &siteName);
    // Lets the window float with its top-left corner at globalPos (a drag
    // that ended outside every page control ends here). Refused for the
    // product/project window.
    bool floatWindow(const QString &name, const QPoint &globalPos);
    // Positions a floating window: by its state list entries, else beside the
    // main window's right edge.
    void placeFloatingWindow(const QString &name);
    // Records the window's position and size in the state list.
    void savePosition(const QString &name);
    // ActUndock of a window: a docked window floats; a floating one is
    // docked back into its default site.
    void undock(const QString &name);
    // ActHideTable: hides the window and forgets where it stood.
    void hideTable(const QString &name);
    // Closes (hides) the window without touching its View action.
    void closeWindow(const QString &name);
    // The program is ending: the layout stored for the project stays as the
    // user left it, whatever the windows go through while they are closed
    // and destroyed (a floating window closed then is not docked back).
    void setProgramClosing(bool on) { m_programClosing = on; }
    // Every View action as the state list says (ApplyWindowStates).
    void applyWindowStates();
    // ActShowAllWindows / ActHideAllWindows.
    void showAll();
    void hideAll();

    // The View actions' handlers and the two "all" actions; once, after the
    // windows are registered (later registrations get theirs on the spot).
    void installActionHandlers();

Q_SIGNALS:
    // A window was docked into a page control, floated or hidden.
    void layoutChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry;
    Entry *entry(const QString &name) const;
    Entry *entryOf(const QObject *window) const;
    void viewActionTriggered(const QString &actionName);
    void installViewHandler(const Entry &e);
    void endOfDocking(Entry &e);
    void removeFromSite(Entry &e);
    void detachAsToolWindow(Entry &e);
    void setUndockCaption(Entry &e, bool floating);
    bool handleCloseQuery(Entry &e);
    void startTabDrag(QTabWidget *site, int index);
    bool acceptTabDrop(QTabWidget *site, QEvent *event);
    int tabOf(QTabWidget *site, const QWidget *window) const;
    void activatePageOf(QTabWidget *site, const QWidget *window);
    // Shows a docked window as the front page of its site, with the focus.
    void bringToFront(QTabWidget *site, QWidget *window);

    TfrmQuorimetMain &m_window;
    StateList &m_states;
    QList<Entry *> m_entries;
    QHash<QString, QTabWidget *> m_sites;
    bool m_handlersInstalled = false;
    // While applyWindowStates runs: the docked window it brings to the front
    // when it ends.
    struct LastDocked
    {
        QPointer<QTabWidget> site;
        QPointer<QWidget> window;
    };
    bool m_applyingStates = false;
    bool m_programClosing = false;
    LastDocked m_lastDocked;
    // The tab a press on a tab bar may start dragging.
    QPointer<QTabWidget> m_pressSite;
    int m_pressIndex = -1;
    QPoint m_pressPos;
};

} // namespace quorimet
