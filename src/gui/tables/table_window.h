#pragma once

#include "tables/table_window_defs.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTableView;

namespace quorimet {

class Dataset;
class DatasetModel;
class Prompter;
class RecordNavigator;
class SimpleGridLogic;
class TMyStatusBarBase;

// The one window class of every grid window (measurement and factor tables):
// a dockable form whose client area holds a grid over the window's table and
// a record navigator below it, with the window's actions and pop-up menu. All
// that makes the windows differ comes from the core definition it is built
// from (caption, grid columns and titles, navigator buttons, hidden actions,
// default dock site) and from the window's logic, which holds the dataset and
// every rule. The window only shows the dataset and forwards the user's
// gestures to core operations through runAction:
//
//   Enter while the row is edited         post (from a cell editor: the cell first)
//   Escape in the grid while edited       cancel the row
//   focus leaving the grid while edited   post the row (an untouched new row
//   or the window hidden                  is dropped; a refused post keeps it)
//   Insert, Ctrl+Delete in the grid       the navigator's insert and delete
//   Down on the last row                  append a row (where rows may be inserted)
//   a navigator button                    pressNavigatorButton
//   another row or column chosen          the dataset moves (posting first);
//                                         gridColumnEntered
//
// Floating, the window passes its keys on to the main window's key handler
// (keyForwarder), as docked windows get them there anyway.
class TableWindow : public QWidget
{
    Q_OBJECT

public:
    TableWindow(const TableWindowDef &definition, SimpleGridLogic &logic, TMyStatusBarBase &statusBar,
                Prompter &prompter, QWidget *parent = nullptr);
    ~TableWindow() override;

    const TableWindowDef &definition() const { return m_def; }
    SimpleGridLogic &logic() const { return m_logic; }
    Dataset &dataset() const;
    DatasetModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    RecordNavigator *navigator() const { return m_navigator; }
    QMenu *popupMenu() const { return m_popupMenu; }
    // One of the window's actions by name (DataTableAction); null when unknown.
    QAction *action(const QString &name) const { return m_actions.value(name, nullptr); }

    // The width the grid would like: every column with its title readable.
    int preferredWidth() const;
    // Fits the columns into the grid's width: the last column takes what is
    // left over; when too wide, columns shrink from the last towards the first,
    // none below its title's width.
    void fitColumns();

    // Supplied by the owner (the grid windows): the generic window knows
    // neither the dock sites nor the main window, and needs the answer of a
    // step (a key consumed) at once.
    // The window was shown (FormShow): its owner opens the table when it is
    // not open yet. Run on every showing that is not a tab becoming current.
    std::function<void()> onShown;
    // ActHideTable and ActUndock, carried out by the dock sites. Without
    // them, hiding hides the window and undocking does nothing.
    std::function<void()> onHideTable;
    std::function<void()> onUndock;
    // The main window's key handler; true when the key was consumed.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> keyForwarder;

    // Gestures, public so that the grid's editors and tests reach them.
    // Each runs through runAction; false when stopped.
    bool runGesture(const std::function<void()> &work, bool clearStatus = true);
    bool postRow();
    bool cancelRow();
    // Leaves the edited row: posts what was typed, drops an untouched new row.
    bool leaveRow();
    bool pressButton(NavigatorButton button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    void resizeEvent(QResizeEvent *event) override;

private:
    void buildActions();
    // The entries that delete rows follow whether the database can be written.
    void updateWritingActions();
    void buildGrid();
    void applyColumnWidths();
    void followDataset();
    void followSelectedField();
    void gridCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void focusChanged(QWidget *old, QWidget *now);
    bool insideGrid(const QWidget *widget) const;
    bool gridKey(QKeyEvent *event);
    void updateCaption();

    TableWindowDef m_def;
    SimpleGridLogic &m_logic;
    TMyStatusBarBase &m_statusBar;
    Prompter &m_prompter;
    DatasetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QMenu *m_popupMenu = nullptr;
    QHash<QString, QAction *> m_actions;
    bool m_following = false;
    bool m_columnsSized = false;
};

} // namespace quorimet
