#include "desktop_window_side.h"

#include "shell/dock_sites.h"
#include "shell/main_window.h"
#include "tables/grid_windows.h"
#include "windows/form_windows.h"

namespace quorimet {

DesktopWindowSide::DesktopWindowSide(WindowSide &headless, TfrmQuorimetMain &window, DockSites &docks)
    : m_headless(headless), m_window(window), m_docks(docks)
{
}

void DesktopWindowSide::showProductProjectWindow()
{
    if (m_forms)
        m_forms->showProductProjectWindow();
    else
        m_headless.showProductProjectWindow();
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
    m_headless.hideAllTables();
}

void DesktopWindowSide::showInfluenceWindowsFor(const QString &method)
{
    if (m_grids)
        m_grids->methodChanged(method);
    else
        m_headless.showInfluenceWindowsFor(method);
}

void DesktopWindowSide::showBackwardColours(const QList<BackwardColour> &colours)
{
    m_headless.showBackwardColours(colours);
    if (m_forms)
        m_forms->showBackwardColours(colours);
}

} // namespace quorimet
