#pragma once

#include "tables/window_side.h"

namespace quorimet {

class DockSites;
class FormWindows;
class GridWindows;
class TfrmQuorimetMain;

// The desktop program's window side: what only its windows can do. The dock
// sites show and hide the windows as the state list says; the form windows
// dock the product/project form and colour its boxes; the grid windows decide
// which influence windows a method needs while the influence action is on.
// Until a group of windows is made, its steps are those of a caller without
// windows (headless: showing a window reads its table).
class DesktopWindowSide final : public WindowSide
{
public:
    DesktopWindowSide(WindowSide &headless, TfrmQuorimetMain &window, DockSites &docks);

    // The window groups, once made; a step of a group not made yet is the core's.
    void setFormWindows(FormWindows *forms) { m_forms = forms; }
    void setGridWindows(GridWindows *grids) { m_grids = grids; }

    void showProductProjectWindow() override;
    void showCalculation() override;
    void applyWindowStates() override;
    void hideAllTables() override;
    void showInfluenceWindowsFor(const QString &method) override;
    void showBackwardColours(const QList<BackwardColour> &colours) override;

private:
    WindowSide &m_headless;
    TfrmQuorimetMain &m_window;
    DockSites &m_docks;
    FormWindows *m_forms = nullptr;
    GridWindows *m_grids = nullptr;
};

} // namespace quorimet
