#pragma once

#include "estimation/backward_calculation.h"

#include <QObject>
#include <QPointer>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace quorimet {

class DockSites;
class ImportListWidget;
class Progress;
class ProgressWindow;
class Prompter;
class StartupView;
class TableWindows;
class TfrmProductProjects;
class TfrmProductivityDG;
class TfrmQuorimetMain;
class TfrmXMLViewer;
class Workspace;

// The product/project form, the productivity window, the import list and the
// XML viewer in the main window, with the actions that import and export:
// the import list's actions, the project and productivity files, and the
// drops on the import panel, the project panel and the productivity window.
// Each handler shows a dialog where one is needed and hands the rest to core.
class FormWindows : public QObject
{
    Q_OBJECT

public:
    static inline const QString ProductProjectSite = QStringLiteral("PageControlProject");
    static inline const QString ProductivitySite = QStringLiteral("PageControlRow_2_2");

    FormWindows(TfrmQuorimetMain &window, DockSites &docks, Workspace &workspace, TableWindows &tables,
                StartupView &view, Prompter &prompter, QObject *parent = nullptr);
    ~FormWindows() override;

    // The product/project form docked into its page and showing the current
    // project (the start-up display's step).
    void showProductProjectWindow();
    // The backward calculation's colours, on the form when it is made.
    void showBackwardColours(const QList<BackwardColour> &colours);

    // The windows; null while not made yet.
    TfrmProductProjects *productProjectForm() const;
    TfrmProductivityDG *productivityWindow() const;
    ImportListWidget *importList() const;
    TfrmXMLViewer *xmlViewer();

    // The handlers of the actions and drops, also for callers with a file at hand.
    void exportProject();
    void loadExportedProject();
    void importProjectFile(const QString &file);
    void exportProductivity();
    void loadProductivity();
    void importProductivityFile(const QString &file);
    // The file dropped on the productivity window: a CSV file is imported
    // as experience rows, any other file as a productivity XML file.
    void productivityFileDropped(const QString &file);
    // "Show the content of the XML file" for a file: true when it carries the
    // measurement DOCTYPE comment.
    bool showXmlFile(const QString &file);

private:
    void registerWindows();
    void installHandlers();
    void handler(const char *action, std::function<void()> work);
    QString exportDirectory();
    void afterProductivityImport();
    // Runs an import of the list's entries and says in the status bar which
    // files were stored.
    void importFromList(const QList<int> &entries, const std::function<void()> &import);
    // The status bar says what was stored (unless the import reported
    // something itself), and the system quantities follow the stored rows.
    void reportImport(const QString &what);

    TfrmQuorimetMain &m_window;
    DockSites &m_docks;
    Workspace &m_ws;
    TableWindows &m_tables;
    StartupView &m_view;
    Prompter &m_prompter;
    std::unique_ptr<ProgressWindow> m_progress;
    QPointer<ImportListWidget> m_importList;
    QPointer<TfrmXMLViewer> m_viewer;
};

} // namespace quorimet
