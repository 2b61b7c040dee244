#pragma once

#include "base/project_entries.h"
#include "estimation/backward_calculation.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorimet {

// What the core asks of the windows' side: the steps of the windows that the
// workspace runs in its sequences, and the main window's state and steps that
// the product/project record reaches. Each does nothing by default and each
// question is answered as if there were no window, so that a caller without
// windows (or a test) overrides only what it has. One object is set into the
// workspace and the product/project record with one call each, and taken out
// again by setting null.
class WindowSide
{
public:
    virtual ~WindowSide() = default;

    // --- steps of the windows that the workspace runs ----------------------

    // The product/project window docked into its page and shown when it is not
    // visible, then refreshed for the current project (start-up display).
    virtual void showProductProjectWindow() {}
    // The results window shown (start-up display).
    virtual void showCalculation() {}
    // The three calculation switches restored from the state list (start-up display).
    virtual void restoreSwitches() {}
    // Every table window shown or closed as the state list says.
    virtual void applyWindowStates() {}
    // Every visible table window but the product/project window refreshed for
    // the current project (also after the record's backward calculation).
    virtual void refreshTableWindows() {}
    // The product/project window refreshed for the current project.
    virtual void refreshProductProject() {}
    // The product/project window's table refreshed, which posts a pending edit
    // (before the current project is copied).
    virtual void refreshProductProjectTable() {}
    // "Hide all tables".
    virtual void hideAllTables() {}
    // The influence windows the chosen method needs (method selector click).
    virtual void showInfluenceWindowsFor(const QString & /*method*/) {}
    // The productivity window's filters and its filter change, when the window
    // exists: size unit, project type and technology (start-up display) ...
    virtual void productivityFilter(const QString & /*sizeUnit*/, const QString & /*projectType*/,
                                    const QString & /*technology*/)
    {
    }
    // ... or the size unit alone (method selector click).
    virtual void productivitySizeUnit(const QString & /*sizeUnit*/) {}
    // The system quantities of the results window for a project and method.
    virtual void refreshSystemQuantities(int /*project*/, const QString & /*method*/) {}

    // --- the main window as the product/project record reaches it ----------

    // The main window's new-project mode, and leaving it.
    virtual bool newProjectMode() { return false; }
    virtual void leaveNewProjectMode() {}
    // Refill the project selector with entries and select the entry of the
    // project index (after selecting its first entry).
    virtual void refillProjectSelector(const QList<ProjectEntry> & /*entries*/, int /*selectProject*/) {}
    // The text the project selector shows (the placeholder name while a new
    // project is being created); without a selector the record's name is taken.
    virtual std::optional<QString> selectorText() { return std::nullopt; }
    // The number of entries the project selector holds.
    virtual int selectorCount() { return 0; }
    // Switch to a project as if the user had chosen it in the selector.
    virtual void switchToProject(int /*project*/) {}
    // The navigator's cancel in new-project mode: make the previous project
    // current again (before the placeholder is deleted) ...
    virtual void restorePreviousProject() {}
    // ... then, with the placeholder gone: refill the selector and select the
    // restored project, reload its state list, its method and window states,
    // and refresh every other visible table window.
    virtual void previousProjectRestored() {}
    // Re-post the rows the productivity window shows (RepostProductivityRows
    // with the window's open state).
    virtual void repostProductivityRows() {}
    // The colours of the seven derived boxes after a backward calculation,
    // in the order of backwardFields().
    virtual void showBackwardColours(const QList<BackwardColour> & /*colours*/) {}

protected:
    WindowSide() = default;
    WindowSide(const WindowSide &) = default;
    WindowSide &operator=(const WindowSide &) = default;
};

// A window side that passes every step and question on to another one. A
// program with windows of its own derives from it, wrapped round the core's
// window side, and overrides the steps its windows take over or add to.
class ForwardingWindowSide : public WindowSide
{
public:
    explicit ForwardingWindowSide(WindowSide &inner) : m_inner(inner) {}

    void showProductProjectWindow() override { m_inner.showProductProjectWindow(); }
    void showCalculation() override { m_inner.showCalculation(); }
    void restoreSwitches() override { m_inner.restoreSwitches(); }
    void applyWindowStates() override { m_inner.applyWindowStates(); }
    void refreshTableWindows() override { m_inner.refreshTableWindows(); }
    void refreshProductProject() override { m_inner.refreshProductProject(); }
    void refreshProductProjectTable() override { m_inner.refreshProductProjectTable(); }
    void hideAllTables() override { m_inner.hideAllTables(); }
    void showInfluenceWindowsFor(const QString &method) override { m_inner.showInfluenceWindowsFor(method); }
    void productivityFilter(const QString &sizeUnit, const QString &projectType, const QString &technology) override
    {
        m_inner.productivityFilter(sizeUnit, projectType, technology);
    }
    void productivitySizeUnit(const QString &sizeUnit) override { m_inner.productivitySizeUnit(sizeUnit); }
    void refreshSystemQuantities(int project, const QString &method) override
    {
        m_inner.refreshSystemQuantities(project, method);
    }
    bool newProjectMode() override { return m_inner.newProjectMode(); }
    void leaveNewProjectMode() override { m_inner.leaveNewProjectMode(); }
    void refillProjectSelector(const QList<ProjectEntry> &entries, int selectProject) override
    {
        m_inner.refillProjectSelector(entries, selectProject);
    }
    std::optional<QString> selectorText() override { return m_inner.selectorText(); }
    int selectorCount() override { return m_inner.selectorCount(); }
    void switchToProject(int project) override { m_inner.switchToProject(project); }
    void restorePreviousProject() override { m_inner.restorePreviousProject(); }
    void previousProjectRestored() override { m_inner.previousProjectRestored(); }
    void repostProductivityRows() override { m_inner.repostProductivityRows(); }
    void showBackwardColours(const QList<BackwardColour> &colours) override { m_inner.showBackwardColours(colours); }

protected:
    WindowSide &inner() { return m_inner; }

private:
    WindowSide &m_inner;
};

// The window side of a caller without windows: every step does nothing.
WindowSide &noWindows();

} // namespace quorimet
