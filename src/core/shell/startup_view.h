#pragma once

#include <QList>
#include <QString>

namespace quorimet {

// A project as the project selector lists it.
struct ProjectEntry
{
    QString name;
    int index = -1;
};

// What the start-up display asks of the main window. The sequence itself is
// core logic (Workspace::startupDisplay); the window only carries out these
// visible steps.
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
    virtual void fillProjectSelector(const QList<ProjectEntry> &projects, int selected) = 0;
    // Top, left, width and height from the user settings.
    virtual void restoreWindowGeometry() = 0;
    virtual void closeSplash() = 0;
    virtual void restorePanelSizes() = 0;
    // Enables or disables what needs a real project.
    virtual void showNewProjectMode(bool on) = 0;
};

} // namespace quorimet
