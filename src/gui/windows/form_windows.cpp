/*
 * Joins the docked product/project and productivity windows, the import list and the XML viewer to
 * the main window's actions and file drops. The constructor registers how the docked windows are
 * made, places the import list on its page and installs the handlers; the rest runs later, when an
 * action or drop arrives. Imports end in reportImport(), which writes the status line and
 * refreshes the system quantities from the stored rows. Exports write the file first, then
 * remember its directory, where the next file dialog starts.
 */
#include "form_windows.h"

#include "base/abort.h"
#include "base/prompter.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "database/data_module.h"
#include "database/database.h"
#include "database/projects.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "shell/dock_sites.h"
#include "shell/main_window.h"
#include "shell/progress_window.h"
#include "tables/dataset.h"
#include "widgets/panel_wm_drop.h"
#include "windows/import_list_widget.h"
#include "windows/product_project_form.h"
#include "windows/productivity_window.h"
#include "windows/xml_viewer_window.h"
#include "xml/import_header.h"
#include "xml/productivity_interchange.h"
#include "xml/project_interchange.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QStandardPaths>

namespace quorimet {

namespace {

// Used twice: as the view action in the productivity window's dock record, and by
// afterProductivityImport() to bring that window up.
const QString ProductivityViewAction = QStringLiteral("ActShowProductivity");

} // namespace

FormWindows::FormWindows(TfrmQuorimetMain &window, DockSites &docks, Workspace &workspace, TableWindows &tables,
                         StartupView &view, Prompter &prompter, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_docks(docks)
    , m_ws(workspace)
    , m_tables(tables)
    , m_view(view)
    , m_prompter(prompter)
    , m_progress(std::make_unique<ProgressWindow>(&window))
{
    // Sets m_importList, which the handlers installed next dereference without a null check.
    registerWindows();
    installHandlers();
}

// The windows belong to the main window, the list hook to the table
// windows; both go before this object.
FormWindows::~FormWindows() = default;

// The shown state is read before docking, because afterwards the form would count as shown in
// either case. Just a form that was already up gets the explicit refresh below.
void FormWindows::showProductProjectWindow()
{
    // The start-up display docks the form and shows the current project in it.
    const bool wasShown = m_docks.isShown(TfrmProductProjects::ComponentName);
    m_docks.showTableWindow(TfrmProductProjects::ComponentName, ProductProjectSite, nullptr);
    if (wasShown)
        m_tables.productProject().RefreshForProject();
}

// Colours that arrive before the form exists are dropped, not kept for later.
void FormWindows::showBackwardColours(const QList<BackwardColour> &colours)
{
    if (TfrmProductProjects *form = productProjectForm())
        form->showBackwardColours(colours);
}

// Gives null both when the docks hold no such window and when the window under that name has
// another type, so callers test the result.
TfrmProductProjects *FormWindows::productProjectForm() const
{
    return qobject_cast<TfrmProductProjects *>(m_docks.window(TfrmProductProjects::ComponentName));
}

TfrmProductivityDG *FormWindows::productivityWindow() const
{
    return qobject_cast<TfrmProductivityDG *>(m_docks.window(TfrmProductivityDG::ComponentName));
}

// The list widget is a child of the import page; the QPointer turns null if the page deletes it
// first.
ImportListWidget *FormWindows::importList() const
{
    return m_importList;
}

// Made on first use and then reused. The dump directory is set just at that moment, so a later
// change of xmlDebugLog does not reach an existing viewer. If the main window has deleted its
// child, the QPointer is null and the next call makes a new one.
TfrmXMLViewer *FormWindows::xmlViewer()
{
    if (!m_viewer) {
        m_viewer = new TfrmXMLViewer(m_prompter, m_progress.get(), &m_window);
        if (m_ws.configuration().xmlDebugLog)
            m_viewer->setDumpDirectory(m_ws.configuration().logDir);
    }
    return m_viewer;
}

// Hands the docks a record for each of the two table windows and builds the import list directly.
// The create functions are not run here, so the actions they look up by name are fetched when a
// window is made.
void FormWindows::registerWindows()
{
    DockableWindow record;
    record.name = TfrmProductProjects::ComponentName;
    record.defaultSite = ProductProjectSite;
    record.fixed = true;
    record.create = [this]() -> QWidget * {
        auto *form = new TfrmProductProjects(m_tables.productProject(), m_ws.statusBar(), m_prompter);
        form->setRemoveProjectAction(m_window.action(QStringLiteral("ActRemoveProject")));
        return form;
    };
    record.logic = &m_tables.productProject();
    record.refreshForProject = [this] { m_tables.productProject().RefreshForProject(); };
    m_docks.registerWindow(record);

    DockableWindow rows;
    rows.name = TfrmProductivityDG::ComponentName;
    rows.viewAction = ProductivityViewAction;
    rows.defaultSite = ProductivitySite;
    rows.create = [this]() -> QWidget * {
        auto *w = new TfrmProductivityDG(m_tables.productivity(), m_ws.statusBar(), m_prompter, &m_ws.settings());
        w->setMenuActions(m_window.action(QStringLiteral("ActLoadProductivity")),
                          m_window.action(QStringLiteral("ActExportProductivity")));
        w->setAccuracyAction(m_window.action(QStringLiteral("ActExperienceAccuracy")));
        w->onFileDropped = [this](const QString &file) { productivityFileDropped(file); };
        // The framework's undock and hide entries of the window's pop-up menu.
        QMenu *menu = w->popupMenu();
        // value() gives null instead of failing when the menu has fewer than three entries; the
        // insert calls below then append at the end.
        QAction *first = menu->actions().value(2); // the first printout entry
        auto *undock = new QAction(DockSites::UndockCaption, w);
        undock->setObjectName(QStringLiteral("ActUndock"));
        // With this object as context, the connection ends when either the action or this object
        // goes.
        connect(undock, &QAction::triggered, this,
                [this] { runAction(m_prompter, [this] { m_docks.undock(TfrmProductivityDG::ComponentName); }); });
        auto *hide = new QAction(QStringLiteral("Hide this table"), w);
        hide->setObjectName(QStringLiteral("ActHideTable"));
        connect(hide, &QAction::triggered, this,
                [this] { runAction(m_prompter, [this] { m_docks.hideTable(TfrmProductivityDG::ComponentName); }); });
        // Each insert goes directly before the same entry, so call order is menu order: the two
        // leading entries, undock, hide, separator, then the printout entries.
        menu->insertAction(first, undock);
        menu->insertAction(first, hide);
        menu->insertSeparator(first);
        return w;
    };
    rows.logic = &m_tables.productivity();
    rows.refreshForProject = [this] { m_tables.productivity().RefreshForProject(); };
    m_docks.registerWindow(rows);

    // The import list on its page of the import panel.
    ImportFileList &list = m_tables.importList();
    // The list calls back through this hook to show a file, which keeps the viewer and its window
    // out of the list itself.
    list.showXmlFile = [this](const QString &file) { return showXmlFile(file); };
    m_importList = new ImportListWidget(list, m_ws.statusBar(), m_prompter, m_window.importFilesPage());
    m_importList->setContextMenu(m_window.menu(QStringLiteral("PMImportFiles")));
    if (QLayout *layout = m_window.importFilesPage()->layout())
        layout->addWidget(m_importList);
}

// The name is read as Latin-1, so action names passed here must stay within that character set.
void FormWindows::handler(const char *action, std::function<void()> work)
{
    m_window.setActionHandler(QString::fromLatin1(action), std::move(work));
}

// The lambdas capture the local name list by reference. As list is itself a reference, they bind
// to the ImportFileList of the table windows and stay valid after this function returns.
void FormWindows::installHandlers()
{
    ImportFileList &list = m_tables.importList();
    handler("ActImportSel", [this, &list] {
        list.addChosenFiles(m_prompter.chooseOpenFiles(list.selectDialogOptions()));
    });
    handler("ActImportShowXML", [this, &list] { list.ShowEntry(m_importList->selectedIndex()); });
    handler("ActImportLoadXML", [this, &list] {
        // With nothing selected the index is -1: importFromList() then finds no file to report,
        // but ImportSelected() is still called with -1.
        const int index = m_importList->selectedIndex();
        importFromList({index}, [&list, index] { list.ImportSelected(index); });
    });
    handler("ActImportLoadAllXML", [this, &list] {
        // Collected before the import runs, because a failed file is disabled by it and would then
        // be missing from the total.
        QList<int> marked;
        for (int i = 0; i < list.count(); ++i)
            if (list.entry(i).marked && list.entry(i).enabled)
                marked << i;
        importFromList(marked, [&list] { list.ImportMarked(); });
    });
    handler("ActiRemoveUnchecked", [&list] { list.RemoveUnchecked(); });
    handler("ActImportReverseSelection", [&list] { list.ToggleChecked(); });

    handler("ActExportDB", [this] { exportProject(); });
    handler("ActLoadExported", [this] { loadExportedProject(); });
    handler("ActExportProductivity", [this] { exportProductivity(); });
    handler("ActLoadProductivity", [this] { loadProductivity(); });

    connect(m_window.importPanel(), &TPanelWM_Drop::OnWMDropFileMessage, this, [this, &list](const QStringList &files) {
        runAction(m_prompter, [&list, files] { list.DropOnPanel(files); });
    });
    connect(m_window.projectDropPanel(), &TPanelWM_Drop::OnWMDropFileMessage, this, [this](const QStringList &files) {
        // Exactly one exported project; several files or a folder do nothing.
        if (files.size() != 1 || QFileInfo(files.first()).isDir())
            return;
        const QString file = files.first();
        runAction(m_prompter, [this, file] {
            // Old messages go first, since reportImport() keeps its own text back while the status
            // bar's level is not 0.
            m_ws.statusBar().ClearMessages();
            importProjectFile(file);
        });
    });
}

// A stored but empty value counts as missing: the documents folder is used and written back at
// once. Exports and loads start from the same key, but loading a file does not change it. After an
// export to /data/out/p.xml it holds /data/out.
QString FormWindows::exportDirectory()
{
    UserSettings &settings = m_ws.settings();
    QString dir = settings.contains(ExportDirKey) ? settings.read(ExportDirKey) : QString();
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        settings.write(ExportDirKey, dir);
    }
    return dir;
}

// The name comes from the entry chosen in the selector, the rows from currentProjectIndex().
// Without a valid entry nothing happens, not even the dialog.
void FormWindows::exportProject()
{
    const int entry = m_ws.selectedProjectEntry();
    if (entry < 0 || entry >= m_ws.projectEntries().size())
        return;
    const QString name = m_ws.projectEntries().at(entry).name;
    FileDialogOptions options;
    options.filter = QStringLiteral("XML files (*.XML)|*.XML");
    options.defaultExtension = QStringLiteral("XML");
    options.startDirectory = exportDirectory();
    options.fileName = name;
    options.title = QStringLiteral("Save info for project %1").arg(name);
    options.confirmOverwrite = true;
    const QString file = m_prompter.chooseSaveFile(options);
    // An empty name means the dialog was cancelled; the remembered directory stays as it was.
    if (file.isEmpty())
        return;
    ProjectInterchange(m_ws.dataModule().db(), m_prompter, *m_progress)
        .ExportProject(file, m_ws.currentProjectIndex(), name);
    // Reached just when ExportProject() returns normally; an exception from it skips both the
    // directory and the success message.
    m_ws.settings().write(ExportDirKey, QFileInfo(file).absolutePath());
    // The two-argument arg() fills both places in one pass, so a sequence such as %2 inside a
    // project name is not taken for a place marker.
    m_ws.statusBar().ShowStatus(QStringLiteral("Project %1 exported to %2").arg(name, QDir::toNativeSeparators(file)));
}

void FormWindows::loadExportedProject()
{
    FileDialogOptions options;
    options.startDirectory = exportDirectory();
    options.defaultExtension = QStringLiteral("xml");
    options.title = QStringLiteral("Search for an exported Quorimet Project");
    options.filter = QStringLiteral("Quorimet Projects(*.xml)|*.XML");
    options.mustExist = true;
    const QString file = m_prompter.chooseOpenFile(options);
    if (!file.isEmpty())
        importProjectFile(file);
}

void FormWindows::importProjectFile(const QString &file)
{
    ImportFileContext context{m_ws.dataModule().db(), m_prompter, *m_progress, m_ws.statusBar(), m_ws.settings()};
    // A file not imported was reported by its checks; the selector shows
    // whichever project is current either way.
    (void)m_tables.importProjectFile(context, file);
    // Read after the import, because the import can change which project is selected.
    const int entry = m_ws.selectedProjectEntry();
    const QString name = entry >= 0 && entry < m_ws.projectEntries().size() ? m_ws.projectEntries().at(entry).name : QString();
    reportImport(QStringLiteral("Project %1 imported from %2").arg(name, QDir::toNativeSeparators(file)));
}

// Notes the file paths before the import and compares the entries afterwards. For entries {2, 5}
// holding a.xml and b.xml, where the second fails and is disabled, the message is "Imported 1 of 2
// files: a.xml". Files and entries are paired by position, so a list of several entries must hold
// valid indexes.
void FormWindows::importFromList(const QList<int> &entries, const std::function<void()> &import)
{
    ImportFileList &list = m_tables.importList();
    QStringList files;
    for (int i : entries)
        if (i >= 0 && i < list.count())
            files << list.entry(i).file();
    import();
    // A file whose import failed is disabled in the list; the others are in.
    QStringList stored;
    for (int i = 0; i < entries.size() && i < files.size(); ++i) {
        const int at = entries.at(i);
        // The import may have shortened or shifted the list; the bounds test and the path
        // comparison keep another file at the same index from being counted.
        if (at < list.count() && list.entry(at).enabled && list.entry(at).file() == files.at(i))
            stored << QFileInfo(files.at(i)).fileName();
    }
    // The names are filled in last, so a percent sequence within a file name is not replaced by a
    // later arg().
    if (!stored.isEmpty())
        reportImport(QStringLiteral("Imported %1 of %2 files: %3").arg(stored.size()).arg(files.size()).arg(stored.join(QStringLiteral(", "))));
}

// The refresh runs even when the message is held back, since a warning does not mean that nothing
// was stored.
void FormWindows::reportImport(const QString &what)
{
    // What the import reported itself (a warning, a refusal) stays in sight.
    if (m_ws.statusBar().level() == 0)
        m_ws.statusBar().ShowStatus(what);
    // The system quantities show what is stored now, without a Calculate.
    m_tables.engine().RefreshSystemQuantities(m_ws.dataModule().db(), m_ws.currentProjectIndex());
}

// Takes the same steps as exportProject(), but needs no selected project.
void FormWindows::exportProductivity()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("XML files (*.XML)|*.XML");
    options.defaultExtension = QStringLiteral("XML");
    options.startDirectory = exportDirectory();
    options.fileName = QStringLiteral("Productivity table");
    options.title = QStringLiteral("Save Productivity table");
    options.confirmOverwrite = true;
    const QString file = m_prompter.chooseSaveFile(options);
    if (file.isEmpty())
        return;
    ProductivityInterchange(&m_prompter, m_progress.get()).ExportProductivity(m_ws.dataModule().db(), file);
    m_ws.settings().write(ExportDirKey, QFileInfo(file).absolutePath());
    m_ws.statusBar().ShowStatus(QStringLiteral("Productivity table exported to %1").arg(QDir::toNativeSeparators(file)));
}

void FormWindows::loadProductivity()
{
    FileDialogOptions options;
    options.startDirectory = exportDirectory();
    options.defaultExtension = QStringLiteral("xml");
    options.title = QStringLiteral("Search for Productivity data");
    options.filter = QStringLiteral("XML files(*.xml)|*.XML");
    options.mustExist = true;
    const QString file = m_prompter.chooseOpenFile(options);
    if (!file.isEmpty())
        importProductivityFile(file);
}

void FormWindows::importProductivityFile(const QString &file)
{
    ImportFileContext context{m_ws.dataModule().db(), m_prompter, *m_progress, m_ws.statusBar(), m_ws.settings()};
    // The follow-up is passed as a callback, so ImportProductivityFile() decides whether and when
    // it runs.
    ImportProductivityFile(context, file, [this] { afterProductivityImport(); });
    // Counts the whole table, not the rows just read: ten new rows added to forty are reported as
    // 50.
    const int rows = m_ws.dataModule().db().scalar(QStringLiteral("select count(*) from Productivitys")).toInt();
    reportImport(QStringLiteral("Productivity data imported from %1; the table holds %2 rows")
                     .arg(QDir::toNativeSeparators(file))
                     .arg(rows));
}

void FormWindows::afterProductivityImport()
{
    // The view action is run just for a hidden window; one already on show is left alone.
    if (!m_docks.isShown(TfrmProductivityDG::ComponentName))
        m_window.runActionHandler(ProductivityViewAction);
    // The rows imported are announced: the shown productivity window reads them.
    // The record's backward calculation follows the experience just imported.
    m_tables.productProject().RecalculateStoredRecord();
}

void FormWindows::productivityFileDropped(const QString &file)
{
    runAction(m_prompter, [this, file] {
        m_ws.statusBar().ClearMessages();
        if (QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) {
            if (TfrmProductivityDG *w = productivityWindow())
                w->importCsvFile(file);
            return;
        }
        importProductivityFile(file);
    });
}

// The file test also fails for a directory. In that case the viewer's own message is copied to the
// main status bar, so ShowXMLFile() has to run before the text is read.
bool FormWindows::showXmlFile(const QString &file)
{
    TfrmXMLViewer *viewer = xmlViewer();
    const bool exists = QFileInfo(file).isFile();
    const bool valid = viewer->ShowXMLFile(file);
    // The viewer is not shown for a missing file; its message goes to the
    // main window as well, where the user looks.
    if (!exists)
        m_ws.statusBar().ShowError(viewer->statusBar().shownText(), true);
    return valid;
}

} // namespace quorimet
