#pragma once

#include "base/project_entries.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorimet {

class WindowSide;

// What the product/project record asks of the session it is the record of:
// its posting and cancelling decide new-project mode, the project selector
// and the current project, which live in the session layer above the record.
// Each step does nothing by default and each question is answered as if there
// were no session, so that a record on its own (or a test) overrides only
// what it needs.
class ProjectSession
{
public:
    virtual ~ProjectSession() = default;

    // The session's new-project mode, and leaving it.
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
    // restored project, reload its state list, its method and window states;
    // every shown table window and the record itself follow it.
    virtual void previousProjectRestored() {}
    // Re-post the rows the productivity window shows (RepostProductivityRows
    // with the window's open state).
    virtual void repostProductivityRows() {}
    // The backward calculation changed what the other shown table windows
    // show: they read their rows again.
    virtual void refreshTableWindows() {}
    // The screen the record's box colours go to.
    virtual WindowSide &screen();

protected:
    ProjectSession() = default;
    ProjectSession(const ProjectSession &) = default;
    ProjectSession &operator=(const ProjectSession &) = default;
};

// The session of a record without one: every step does nothing.
ProjectSession &noSession();

} // namespace quorimet
