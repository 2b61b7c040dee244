#pragma once

#include "estimation/backward_calculation.h"

#include <QList>
#include <QString>

namespace quorimet {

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
