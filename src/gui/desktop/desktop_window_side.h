#pragma once

#include "tables/window_side.h"

namespace quorimet {

class DockSites;
class FormWindows;
class GridWindows;
class TfrmQuorimetMain;

// The desktop program's window side: what only its windows can do. The dock
// sites show and hide the windows as the state list says, and they alone say
// whether a table's window is shown; the form windows dock the product/project
// form and colour its boxes; the grid windows decide which influence windows a
// method needs while the influence action is on. Made once every group of
// windows is made and registered.
class DesktopWindowSide final : public WindowSide
{
public:
    DesktopWindowSide(TfrmQuorimetMain &window, DockSites &docks, FormWindows &forms, GridWindows &grids);

    void showProductProjectWindow() override;
    void showCalculation() override;
    void applyWindowStates() override;
    void hideAllTables() override;
    void showInfluenceWindowsFor(const QString &method) override;
    bool windowShown(const SimpleGridLogic &logic) const override;
    void showBackwardColours(const QList<BackwardColour> &colours) override;

private:
    TfrmQuorimetMain &m_window;
    DockSites &m_docks;
    FormWindows &m_forms;
    GridWindows &m_grids;
};

} // namespace quorimet
