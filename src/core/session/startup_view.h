#pragma once

#include "base/project_entries.h"

#include <QList>
#include <QString>

namespace quorimet {

// What the start-up display and the project operations ask of the main window.
// The sequences themselves are core logic (Workspace); the window only carries
// out these visible steps. The selectors show the entries core hands over, in
// that order, so that an entry's position is the same on both sides.
class StartupView
{
public:
    virtual ~StartupView() = default;

    // Every action whose category is neither "DataBase" nor "Help" is hidden;
    // an empty hint becomes the caption.
    virtual void hideActionsExceptDatabaseAndHelp() = 0;
    virtual void showAllActions() = 0;
    // The caption up to its first ":" followed by ": " and the directory.
    virtual void setDatabaseCaption(const QString &directory) = 0;
    // The import panel and the project panel accept files dropped from the desktop.
    virtual void acceptFileDrops() = 0;
    // Top, left, width and height from the user settings.
    virtual void restoreWindowGeometry() = 0;
    virtual void closeSplash() = 0;
    virtual void restorePanelSizes() = 0;
    // Enables or disables what needs a real project.
    virtual void showNewProjectMode(bool on) = 0;

    // Replaces the method selector's entries and selects the entry at position
    // selected (-1: none). Called by the start-up display.
    virtual void fillMethodSelector(const QList<MethodEntry> & /*methods*/, int /*selected*/) {}
    // Selects the method selector's entry at position selected, its entries
    // unchanged (after a change of project).
    virtual void selectMethod(int /*selected*/) {}
    // On: the project panel is enabled and the project selector takes the focus,
    // so that the user can pick a project. Off: the panel is disabled again.
    virtual void setProjectPanelEnabled(bool /*on*/) {}
    // The user chose to end the program (rather than use another database).
    virtual void quitProgram() {}
    // The database can only be read (on) or can be written again (off):
    // everything that would store something is offered or not.
    virtual void showReadOnly(bool /*on*/) {}
};

// The view of a caller without windows (the command-line tool, benchmarks,
// tests): every visible step does nothing; the selectors it would fill are the
// workspace's own lists.
class NoStartupView final : public StartupView
{
public:
    void hideActionsExceptDatabaseAndHelp() override {}
    void showAllActions() override {}
    void setDatabaseCaption(const QString &) override {}
    void acceptFileDrops() override {}
    void restoreWindowGeometry() override {}
    void closeSplash() override {}
    void restorePanelSizes() override {}
    void showNewProjectMode(bool) override {}
};

} // namespace quorimet
