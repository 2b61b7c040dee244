/*
 * Passes the workspace's requests about windows on to the part of the desktop that can fulfil
 * them, keeping no state of its own. The calculation is shown through the main window's action
 * handler, so it takes the same path as the action itself.
 */
#include "desktop_window_side.h"

#include "shell/dock_sites.h"
#include "shell/main_window.h"
#include "tables/grid_windows.h"
#include "windows/form_windows.h"

namespace quorimet {

// Only references are kept, so the main window and the window groups must outlive this object.
DesktopWindowSide::DesktopWindowSide(TfrmQuorimetMain &window, DockSites &docks, FormWindows &forms, GridWindows &grids)
    : m_window(window), m_docks(docks), m_forms(forms), m_grids(grids)
{
}

void DesktopWindowSide::showProductProjectWindow()
{
    m_forms.showProductProjectWindow();
}

void DesktopWindowSide::showCalculation()
{
    m_window.runActionHandler(QStringLiteral("ActShowCalculation"));
}

void DesktopWindowSide::applyWindowStates()
{
    m_docks.applyWindowStates();
}

void DesktopWindowSide::hideAllTables()
{
    m_docks.hideAll();
}

void DesktopWindowSide::showInfluenceWindowsFor(const QString &method)
{
    m_grids.methodChanged(method);
}

bool DesktopWindowSide::windowShown(const SimpleGridLogic &logic) const
{
    return m_docks.isShown(logic);
}

void DesktopWindowSide::showBackwardColours(const QList<BackwardColour> &colours)
{
    m_forms.showBackwardColours(colours);
}

} // namespace quorimet
