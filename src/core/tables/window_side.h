#pragma once

#include "estimation/backward_calculation.h"

#include <QList>
#include <QString>

namespace quorimet {

class SimpleGridLogic;

// What only a screen can do for the core: show or dock windows and colour
// boxes. Everything a window merely re-reads follows the workspace's signals
// and the database's change notifier instead; questions to the user go
// through the Prompter. Each step does nothing by default, so that a caller
// without windows (or a test) overrides only what it has.
class WindowSide
{
public:
    virtual ~WindowSide() = default;

    // The product/project window docked into its page and shown when it is not
    // visible, then refreshed for the current project (start-up display).
    virtual void showProductProjectWindow() {}
    // The results window shown (start-up display).
    virtual void showCalculation() {}
    // Every table window shown or closed as the state list says.
    virtual void applyWindowStates() {}
    // "Hide all tables".
    virtual void hideAllTables() {}
    // The influence windows the chosen method needs (method selector click).
    virtual void showInfluenceWindowsFor(const QString & /*method*/) {}
    // Whether the window of a table's logic is shown. Only the window layer
    // knows: the desktop's dock sites, or, for a caller without windows, its
    // own record of the tables it showed.
    virtual bool windowShown(const SimpleGridLogic & /*logic*/) const { return false; }
    // A logic read its table for the current project the way its window
    // does when it is shown (TableWindows::show). A caller without windows
    // counts that window as shown from now on; a screen has nothing to do,
    // as its windows themselves say whether they are shown.
    virtual void tableShown(const SimpleGridLogic & /*logic*/) {}
    // The colours of the seven derived boxes after a backward calculation,
    // in the order of backwardFields().
    virtual void showBackwardColours(const QList<BackwardColour> & /*colours*/) {}

protected:
    WindowSide() = default;
    WindowSide(const WindowSide &) = default;
    WindowSide &operator=(const WindowSide &) = default;
};

// The window side of a caller without windows: every step does nothing.
WindowSide &noWindows();

} // namespace quorimet
