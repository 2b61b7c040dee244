#pragma once

#include "tables/window_side.h"

namespace quorimet {

class DockSites;
class FormWindows;
class GridWindows;
class TfrmQuorimetMain;

// The desktop program's window side: the core's steps (TableWindows) with the
// real windows on top. The dock sites show, hide and refresh the windows as
// the state list says; the form windows dock the product/project form; the
// grid windows decide which influence windows a method needs while the
// influence action is on. Everything else is the core's.
class DesktopWindowSide final : public ForwardingWindowSide
{
public:
    DesktopWindowSide(WindowSide &core, TfrmQuorimetMain &window, DockSites &docks);

    // The window groups, once made; a step of a group not made yet is the core's.
    void setFormWindows(FormWindows *forms) { m_forms = forms; }
    void setGridWindows(GridWindows *grids) { m_grids = grids; }

    void showProductProjectWindow() override;
    void showCalculation() override;
    void applyWindowStates() override;
    void refreshTableWindows() override;
    void hideAllTables() override;
    void showInfluenceWindowsFor(const QString &method) override;
    void showBackwardColours(const QList<BackwardColour> &colours) override;

private:
    TfrmQuorimetMain &m_window;
    DockSites &m_docks;
    FormWindows *m_forms = nullptr;
    GridWindows *m_grids = nullptr;
};

} // namespace quorimet
