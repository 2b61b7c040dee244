#include "desktop_window_side.h"

#include "shell/dock_sites.h"
#include "shell/main_window.h"
#include "tables/grid_windows.h"
#include "windows/form_windows.h"

namespace quorimet {

DesktopWindowSide::DesktopWindowSide(WindowSide &core, TfrmQuorimetMain &window, DockSites &docks)
    : ForwardingWindowSide(core), m_window(window), m_docks(docks)
{
}

void DesktopWindowSide::showProductProjectWindow()
{
    if (m_forms)
        m_forms->showProductProjectWindow();
    else
        inner().showProductProjectWindow();
}

void DesktopWindowSide::showCalculation()
{
    m_window.runActionHandler(QStringLiteral("ActShowCalculation"));
}

void DesktopWindowSide::applyWindowStates()
{
    m_docks.applyWindowStates();
}

void DesktopWindowSide::refreshTableWindows()
{
    // Each shown window refreshes its own logic for the current project.
    m_docks.refreshTableWindows();
}

void DesktopWindowSide::hideAllTables()
{
    m_docks.hideAll();
    inner().hideAllTables();
}

void DesktopWindowSide::showInfluenceWindowsFor(const QString &method)
{
    if (m_grids)
        m_grids->methodChanged(method);
    else
        inner().showInfluenceWindowsFor(method);
}

void DesktopWindowSide::showBackwardColours(const QList<BackwardColour> &colours)
{
    inner().showBackwardColours(colours);
    if (m_forms)
        m_forms->showBackwardColours(colours);
}

} // namespace quorimet
