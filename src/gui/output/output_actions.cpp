/*
 * Sends reports to a printer, a preview, a text file or a PDF, and handles the task plan, the
 * compressed export, job definitions and the desktop shortcut. One object, owned by the main
 * window, serves the action handlers installed here and also filters the mouse events of the task
 * plan buttons. An action usually asks for a file name first, lets OutputOperations build the
 * content and then writes it; a cancelled dialog gives an empty name and ends the action. The
 * print selector shares its print target with the report code, and the chosen folders are kept in
 * the user settings.
 */
#include "output_actions.h"

#include "print_control.h"
#include "report_painter.h"

#include "base/abort.h"
#include "base/environment.h"
#include "base/errors.h"
#include "base/job_definition.h"
#include "base/prompter.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "base/yes_no.h"
#include "database/data_module.h"
#include "database/database.h"
#include "output/compressed_export.h"
#include "output/desktop_integration.h"
#include "output/file_name.h"
#include "output/output_operations.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "shell/main_window.h"
#include "shell/widget_prompter.h"

#include <QAction>
#include <memory>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace quorimet {

namespace {

// The picture of the task plan button, where a drag starts.
const QRect TaskPlanPicture(QPoint(3, 10), QPoint(24, 30));

// The help pages of the output's own windows.
constexpr int HelpContextPrintSelector = 50;
constexpr int HelpContextPreview = 51;

// F1 in a dialog of its own opens the dialog's help page: the key reaches the
// dialog when the control that has the focus does not use it.
class HelpKey : public QObject
{
public:
    // The dialog is the parent, so the filter is destroyed with the dialog it watches and needs no
    // other owner.
    HelpKey(QWidget *dialog, TfrmQuorimetMain &window, int context)
        : QObject(dialog)
        , m_window(window)
        , m_context(context)
    {
        dialog->setProperty("helpContext", context);
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Only the plain key counts: F1 with Shift, Ctrl or Alt goes on to the dialog.
            // Returning true ends the event here, so one key press cannot open a second help page.
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                m_window.showHelp(m_context);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfrmQuorimetMain &m_window;
    int m_context;
};

void addHelpKey(QWidget *dialog, TfrmQuorimetMain &window, int context)
{
    new HelpKey(dialog, window, context);
}

// Qt stacks override cursors, so each set needs exactly one restore. Doing it in the destructor
// keeps the pair together when the work in between throws.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void installOutputActions(TfrmQuorimetMain &window, Workspace &workspace, TableWindows &tables, StartupView &view)
{
    // The window becomes the parent and deletes the object, which is why the handlers below can
    // hold the bare pointer.
    auto *output = new OutputActions(window, workspace, tables, view);
    using R = OutputActions::Request;
    window.setActionHandler(QStringLiteral("ActPreViewResultTable"), [output] { output->printResults(R::Preview); });
    window.setActionHandler(QStringLiteral("ActPrintResultTable"), [output] { output->printResults(R::Print); });
    window.setActionHandler(QStringLiteral("ActPrintToFile"), [output] { output->printResultsToFile(); });
    window.setActionHandler(QStringLiteral("ActShowPrintSelector"), [output] { output->showPrintSelector(); });
    window.setActionHandler(QStringLiteral("ActExportCompressed"), [output] { output->exportCompressed(); });
    window.setActionHandler(QStringLiteral("ActOpenJobDefinition"), [output] { output->openJob(); });
    window.setActionHandler(QStringLiteral("ActSaveAsJobDefinition"), [output] { output->saveJob(); });
    window.setActionHandler(QStringLiteral("ActCreateShortcut"), [output] { output->createShortcut(); });
    window.setTaskPlanHandler([output] { output->produceTaskPlan(); });
    // The kinds and the mode live in the actions' checked states, which the
    // actions and their tool-bar buttons keep themselves; the window follows
    // the mode with the button's caption.
    for (const char *name : {"ActTaskPlanDesign", "ActTaskPlanCode", "ActTaskPlanTest", "ActTaskPlanDocument",
                             "ActProduceTaskPlanCSV", "ActProduceTaskPlanClipboard"})
        window.setActionHandler(QString::fromLatin1(name), [] {});
    // Without mouse tracking a widget gets move events only while a button is held, and the
    // pointing hand could not appear when the mouse merely passes over the picture.
    if (QToolButton *button = window.taskPlanButton()) {
        button->setMouseTracking(true);
        button->installEventFilter(output);
    }
    // Releasing the mouse on the first kind's button hands the focus to the
    // task plan button.
    if (auto *design = window.findChild<QToolButton *>(QStringLiteral("SpeedButton_ActTaskPlanDesign")))
        design->installEventFilter(output);

    // The file type of job definitions, when the start asks for it; the
    // registration is a convenience and its failures are not reported.
    if (workspace.configuration().registerFileType) {
        DesktopIntegration::RegisterJobFileType(DesktopIntegration::userDataHome(),
                                                QCoreApplication::applicationFilePath());
        workspace.settings().write(QStringLiteral("ProgramVersion"), FileVersionText(QStringLiteral("FileVersion")));
    }
}

OutputActions::OutputActions(TfrmQuorimetMain &window, Workspace &workspace, TableWindows &tables, StartupView &view)
    : QObject(&window)
    , m_window(window)
    , m_workspace(workspace)
    , m_tables(tables)
    , m_view(view)
{
    // of() finds the object by this name among the window's direct children, so the name and the
    // parent must both stay as they are.
    setObjectName(QStringLiteral("OutputActions"));
}

OutputActions::~OutputActions() = default;

// Gives null for a window on which installOutputActions has not run.
OutputActions *OutputActions::of(const TfrmQuorimetMain &window)
{
    return window.findChild<OutputActions *>(QStringLiteral("OutputActions"), Qt::FindDirectChildrenOnly);
}

// --- channels

void OutputActions::toPrinter(const ReportDocument &document, const QString &printerName)
{
    // An empty name asks for the default printer, then for the first installed one. A given name
    // is never replaced by another printer: if it is not found, the error below names it and
    // nothing is printed.
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    // Printers installed but none chosen as the default: the first one is current.
    if (info.isNull() && printerName.isEmpty() && !QPrinterInfo::availablePrinters().isEmpty())
        info = QPrinterInfo::availablePrinters().first();
    if (info.isNull()) {
        if (printerName.isEmpty())
            throw Error(QStringLiteral("No printer is installed, so nothing was printed. Install a printer, or use the "
                                       "preview, which can also save the printout as a PDF file."));
        throw Error(QStringLiteral("The printer \"%1\" is not available, so nothing was printed.").arg(printerName));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setDocName(document.headerCentre);
    ReportPainter::paint(document, printer);
}

// The dialog paints whenever it asks for pages, not once, so the document is captured by reference
// and must live until exec returns. A painting error is kept in paintError meanwhile and thrown
// again only after the dialog has closed, where the caller can handle it.
void OutputActions::toPreview(const ReportDocument &document)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, &m_window);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    addHelpKey(&dialog, m_window, HelpContextPreview);
    QString paintError;
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document, &paintError](QPrinter *target) {
        // An exception must not cross the dialog's event handling.
        try {
            ReportPainter::paint(document, *target);
        } catch (const Error &e) {
            paintError = e.message();
        }
    });
    // The PDF button goes on the first tool bar found inside Qt's own dialog. If there is none,
    // the preview still works, only without this button.
    if (QToolBar *bar = dialog.findChild<QToolBar *>()) {
        QAction *pdf = bar->addAction(QStringLiteral("Save as PDF"));
        pdf->setObjectName(QStringLiteral("ActSaveAsPdf"));
        connect(pdf, &QAction::triggered, &dialog, [this, &document] {
            FileDialogOptions options;
            options.title = QStringLiteral("Save the printout as PDF");
            options.startDirectory = OutputOperations(m_workspace, m_tables).folderSetting(OutputOperations::PrintfileDirKey);
            options.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
            options.defaultExtension = QStringLiteral("pdf");
            Prompter *prompter = m_window.prompter();
            if (!prompter)
                return;
            // This runs from a signal inside the dialog's event loop, so it needs its own
            // runAction: a failed PDF write must be dealt with here and not be thrown through Qt.
            runAction(*prompter, [&] {
                const QString file = prompter->chooseSaveFile(options);
                if (!file.isEmpty())
                    ReportPainter::writePdf(document, file);
            });
        });
    }
    // exec blocks until the dialog closes, so the callback is queued first and runs once the
    // dialog's event loop has started. The dialog is the timer's context, so the call is dropped
    // if the dialog is gone by then.
    if (onPreviewShown)
        QTimer::singleShot(0, &dialog, [this, &dialog] { onPreviewShown(&dialog); });
    dialog.exec();
    if (!paintError.isEmpty())
        throw Error(paintError);
}

void OutputActions::copyWindowPicture(QWidget *window)
{
    // Without a window the clipboard keeps what it held.
    if (!window)
        return;
    QGuiApplication::clipboard()->setImage(window->grab().toImage());
}

// Returns an empty string when the user cancels; the callers take that as the end of the action,
// not as an error.
QString OutputActions::askTextFile(const QString &title, const QString &proposed)
{
    FileDialogOptions options;
    options.title = title;
    options.filter = QStringLiteral("Text files (*.txt)|*.txt");
    options.defaultExtension = QStringLiteral("txt");
    options.startDirectory = OutputOperations(m_workspace, m_tables).folderSetting(OutputOperations::PrintfileDirKey);
    options.fileName = proposed;
    return m_workspace.prompter().chooseSaveFile(options);
}

// Carries a finished document to its channel. For Print, printTarget decides: empty means the
// default printer, while a leading @ means a text file in the folder that follows. No separator is
// added between folder and name, so the folder must end with one: "@/tmp/out/" with "sizes.txt"
// gives "/tmp/out/sizes.txt".
void OutputActions::runReport(Request request, const ReportDocument &document, const QString &textFileName,
                              const std::function<QString()> &askFile)
{
    switch (request) {
    case Request::Print:
        if (printTarget.startsWith(u'@')) {
            const QString dir = printTarget.mid(1).left(200);
            ReportText::write(document, dir + textFileName);
        } else if (printTarget.isEmpty()) {
            toPrinter(document);
        }
        break;
    case Request::Preview:
        toPreview(document);
        break;
    // Needs askFile to get a name; without it, or with an empty answer, nothing is written. The
    // table and product/project printouts ask for their file themselves and so pass an empty
    // function.
    case Request::PrintToFile: {
        const QString file = askFile ? askFile() : QString();
        if (!file.isEmpty())
            ReportText::write(document, file);
        break;
    }
    }
}

void OutputActions::printTable(SimpleGridLogic &table, Request request, const QList<TablePrintout::Column> &columns)
{
    OutputOperations ops(m_workspace, m_tables);
    const QString name = ops.tableTextFileName(table);
    // The file is asked for before the printout is built, so cancelling costs no work and leaves
    // nothing behind.
    if (request == Request::PrintToFile) {
        const QString file = askTextFile(QStringLiteral("Specify location for printouts"), name);
        if (file.isEmpty())
            return;
        ReportText::write(ops.tablePrintout(table, columns), file);
        return;
    }
    runReport(request, ops.tablePrintout(table, columns), name, {});
}

void OutputActions::printProductProject(Request request)
{
    OutputOperations ops(m_workspace, m_tables);
    const QString name = ops.productProjectTextFileName();
    if (request == Request::PrintToFile) {
        const QString file = askTextFile(QStringLiteral("Specify location for printouts"), name);
        if (!file.isEmpty())
            ReportText::write(ops.productProjectReport(), file);
        return;
    }
    runReport(request, ops.productProjectReport(), name, {});
}

void OutputActions::printResults(Request request)
{
    // Both the report and its file name are made from the method, so an empty selection has to be
    // stopped before either is requested.
    const QString method = m_workspace.selectedMethod();
    if (method.isEmpty())
        m_workspace.statusBar().StopWithError(QStringLiteral("No estimation method is selected"));
    OutputOperations ops(m_workspace, m_tables);
    const ReportDocument document = ops.resultsReport(method);
    runReport(request, document, ops.resultsTextFileName(method), {});
}

void OutputActions::printResultsToFile()
{
    const QString method = m_workspace.selectedMethod();
    if (method.isEmpty())
        m_workspace.statusBar().StopWithError(QStringLiteral("No estimation method is selected"));
    OutputOperations ops(m_workspace, m_tables);
    // The name comes before the report on purpose: building the results report runs the
    // calculation and stores its results, which must not happen when the user cancels the dialog.
    const QString file = askTextFile(QStringLiteral("Specify file name for results printout"), ops.resultsTextFileName(method));
    if (file.isEmpty())
        return;
    ReportText::write(ops.resultsReport(method), file);
}

// --- the print selector

void OutputActions::showPrintSelector()
{
    // The selector is built once and then reused. Its captions and enabled states are therefore
    // functions that ask OutputOperations or the workspace at the time of the call; values copied
    // here would still describe the project and method of the first opening.
    if (!m_selector) {
        m_selector = new TfrmPrintControl(&m_window);
        addHelpKey(m_selector, m_window, HelpContextPrintSelector);
        TfrmPrintControl::Row product;
        product.caption = [this] { return OutputOperations(m_workspace, m_tables).selectorRows().value(0).caption; };
        product.enabled = [this] { return OutputOperations(m_workspace, m_tables).selectorRows().value(0).enabled; };
        product.print = [this] { printProductProject(Request::Print); };
        product.second = [this] { printProductProject(Request::Preview); };
        m_selector->addRow(product);
        TfrmPrintControl::Row results;
        results.caption = [this] { return OutputOperations(m_workspace, m_tables).selectorRows().value(1).caption; };
        // The results printout runs the calculation, which stores its results.
        results.enabled = [this] { return !m_workspace.selectedMethod().isEmpty() && !m_workspace.readOnly(); };
        results.print = [this] { printResults(Request::Print); };
        // The second button differs between the rows: for the product/project it opens the
        // preview, for the results it writes a text file.
        results.second = [this] { printResultsToFile(); };
        m_selector->addRow(results);
        // Lets the dialog run its work as actions run. With no prompter the work is called
        // directly, and its exceptions reach the dialog's caller.
        m_selector->runGuarded = [this](const std::function<void()> &work) {
            if (Prompter *prompter = m_window.prompter())
                runAction(*prompter, work);
            else
                work();
        };
        // Sets the member that runReport reads, so a choice made in the selector also steers later
        // Print requests from outside it until it is set again.
        m_selector->setPrintTarget = [this](const QString &target) { printTarget = target; };
        // The user picks a file, but only its folder is used: "/home/me/prints/printout.txt"
        // yields "/home/me/prints/". The trailing separator matters because runReport appends the
        // file name directly. The folder is also stored as the next start directory; cancelling
        // returns an empty string and leaves the setting alone.
        m_selector->askTextFolder = [this]() -> QString {
            OutputOperations ops(m_workspace, m_tables);
            FileDialogOptions options;
            options.title = QStringLiteral("Specify file name for table printout");
            options.startDirectory = ops.folderSetting(OutputOperations::PrintfileDirKey);
            options.fileName = QStringLiteral("printout.txt");
            options.filter = QStringLiteral("Text files|*.txt");
            options.defaultExtension = QStringLiteral("*.txt");
            const QString file = m_workspace.prompter().chooseSaveFile(options);
            if (file.isEmpty())
                return QString();
            const QString folder = withTrailingSeparator(QFileInfo(file).absolutePath());
            m_workspace.settings().write(OutputOperations::PrintfileDirKey, QDir::toNativeSeparators(folder));
            return folder;
        };
    }
    // The dialog may have been filled for another project or method, so its rows are brought up to
    // date before each showing.
    m_selector->refreshRows();
    m_selector->exec();
}

// --- task plan

QList<int> OutputActions::checkedKinds() const
{
    // Returns positions in TaskPlan::kinds(), in that list's order and not in the order of
    // clicking: with the first and third kinds checked the result is 0, 2. A kind whose action the
    // window does not have counts as unchecked.
    QList<int> kinds;
    const QList<TaskPlan::KindDef> &defs = TaskPlan::kinds();
    for (int i = 0; i < defs.size(); ++i)
        if (QAction *a = m_window.action(defs.at(i).action); a && a->isChecked())
            kinds << i;
    return kinds;
}

void OutputActions::produceTaskPlan()
{
    // The file dialog below runs an event loop, so a further click can arrive while a plan is
    // still being made; that second call returns at once.
    if (m_producing)
        return;
    m_producing = true;
    // Resets the flag on every way out, including a cancelled dialog and an exception. If it
    // stayed set, no plan could be produced again in this session.
    struct Clear
    {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{m_producing};

    QList<TaskPlan::Kind> kinds;
    for (int i : checkedKinds())
        kinds << TaskPlan::kinds().at(i).kind;
    OutputOperations ops(m_workspace, m_tables);
    const QString delimiter = m_workspace.configuration().taskPlanDelimiter;
    QAction *csv = m_window.action(QStringLiteral("ActProduceTaskPlanCSV"));
    // Only the CSV action is looked at: checked means a file, anything else means the clipboard.
    if (csv && csv->isChecked()) {
        FileDialogOptions options;
        options.title = QStringLiteral("Specify file name for Test Plan CSV!");
        options.filter = QStringLiteral("CSV files (*.CSV)|*.CSV");
        options.defaultExtension = QStringLiteral("CSV");
        options.startDirectory = ops.folderSetting(OutputOperations::ExportDirKey);
        options.fileName = fileNamePart(ops.projectName());
        const QString file = m_workspace.prompter().chooseSaveFile(options);
        if (file.isEmpty())
            return;
        TaskPlan::writeFile(file, ops.taskPlan(kinds, delimiter));
        // Reached only after the file was written, so a failed write does not change the
        // remembered folder. The compressed export uses the same setting.
        m_workspace.settings().write(OutputOperations::ExportDirKey, QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
        return;
    }
    QGuiApplication::clipboard()->setText(ops.taskPlan(kinds, delimiter));
}

// A dragged plan has tabs between its fields whatever delimiter the configuration sets; that one
// applies to the file and the clipboard.
QString OutputActions::dragText()
{
    QList<TaskPlan::Kind> kinds;
    for (int i : checkedKinds())
        kinds << TaskPlan::kinds().at(i).kind;
    return OutputOperations(m_workspace, m_tables).taskPlan(kinds, QStringLiteral("\t"));
}

bool OutputActions::eventFilter(QObject *watched, QEvent *event)
{
    // Only the mouse concerns the task plan buttons. Other events also arrive
    // while the main window is being destroyed (its actions are removed from
    // the buttons), when the window must not be asked for anything.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto *button = qobject_cast<QToolButton *>(watched);
    if (button && event->type() == QEvent::MouseButtonRelease
        && button->objectName() == QLatin1String("SpeedButton_ActTaskPlanDesign")) {
        if (QToolButton *target = m_window.taskPlanButton())
            target->setFocus(Qt::MouseFocusReason);
        // The event is passed on, so the button still gets its own release and switches its
        // checked state.
        return false;
    }
    if (!button || button != m_window.taskPlanButton() || !button->isEnabled())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (!(mouse->buttons() & Qt::LeftButton)) {
            // The position is relative to the button, and QRect includes both corners, so the
            // picture covers x 3 to 24 and y 10 to 30: (24, 30) is on it, (25, 30) is not.
            button->setCursor(TaskPlanPicture.contains(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
            return false;
        }
        // A drag starts once the horizontal and vertical distances from the press together reach
        // Qt's threshold. With a threshold of 10, a press at (10, 15) and a move to (16, 19) make
        // 6 + 4 = 10 and start it; smaller movements still count as a click.
        if (m_pressOnPicture && (pos - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag begins, so that a release arriving afterwards is not taken
            // for a click and does not produce a plan as well.
            m_pressOnPicture = false;
            button->setCursor(Qt::ArrowCursor);
            QString text;
            if (Prompter *prompter = m_window.prompter())
                runAction(*prompter, [&] { text = dragText(); });
            // Neither object is deleted here: the drag takes ownership of the data, and Qt
            // disposes of the drag object when the operation is over.
            auto *drag = new QDrag(button);
            auto *data = new QMimeData;
            data->setText(text);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
            return true;
        }
        // While a press on the picture is pending, its moves are kept from the button, which never
        // saw that press.
        return m_pressOnPicture;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The press is consumed, so the button does not start a click of its own; the release or
        // the drag decides what happens. A press beside the picture is left to the button's normal
        // handling.
        if (mouse->button() == Qt::LeftButton && TaskPlanPicture.contains(mouse->position().toPoint())) {
            m_pressOnPicture = true;
            m_pressAt = mouse->position().toPoint();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressOnPicture)
            return false;
        m_pressOnPicture = false;
        button->setCursor(Qt::ArrowCursor);
        // Since the button never saw the press, its sunken look has to be set by hand, and each
        // way out below has to lift it again.
        button->setDown(true);
        // A click on the picture produces the plan; its errors are not shown.
        if (m_window.actionHook && !m_window.actionHook(m_window.action(QStringLiteral("ActProduceTaskPlanCSV")))) {
            // The hook refused the action, so no plan is made, but the release is still consumed
            // because its press was.
            button->setDown(false);
            return true;
        }
        {
            Prompter *prompter = m_window.prompter();
            if (prompter)
                runAction(*prompter, [this] {
                    // Caught inside the work, so that runAction never gets to see an Error and has
                    // nothing to report.
                    try {
                        produceTaskPlan();
                    } catch (const Error &) {
                    }
                });
        }
        QElapsedTimer wait;
        wait.start();
        // Keeps the button visibly down for at least 50 ms while repaints go on. User input is
        // held back until later, so another click cannot enter this handler during the wait.
        while (wait.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        button->setDown(false);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// --- compressed export

void OutputActions::exportCompressed()
{
    OutputOperations ops(m_workspace, m_tables);
    const QString dbDir = m_workspace.dataModule().path();
    // Both lists are indexed by exportFileType, 0 for the self-extracting exe and 1 for arj. Their
    // order has to match each other and the comparison with 0 in the final call.
    const QStringList types{QStringLiteral("Self extracting ARJ files (*.exe)"), QStringLiteral("ARJ Compressed files (*.arj)")};
    const QStringList extensions{QStringLiteral("exe"), QStringLiteral("arj")};
    FileDialogOptions options;
    options.title = CompressedExport::dialogTitle(dbDir);
    options.filter = QStringLiteral("Self extracting ARJ files (*.exe)|*.exe|ARJ Compressed files (*.arj)|*.arj");
    options.defaultExtension = extensions.value(exportFileType);
    options.startDirectory = ops.folderSetting(OutputOperations::ExportDirKey);
    options.fileName = CompressedExport::proposedFileName(dbDir, QDate::currentDate());

    QString file;
    if (dynamic_cast<WidgetPrompter *>(m_window.prompter())) {
        // The kind of archive follows the file type chosen in the dialog, so
        // this dialog reports its type as well as the name.
        QFileDialog dialog(&m_window, options.title, options.startDirectory, types.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectNameFilter(types.value(exportFileType));
        dialog.setDefaultSuffix(options.defaultExtension);
        dialog.selectFile(options.fileName);
        // A changed file type changes the suffix added to a name typed without one: "backup"
        // becomes "backup.arj" after switching to the second type. An unknown filter gives index
        // -1, which qMax turns into 0.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &filter) {
            exportFileType = qMax(0, int(types.indexOf(filter)));
            dialog.setDefaultSuffix(extensions.value(exportFileType));
        });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        // The type is taken from the filter in force when the dialog was accepted, not from the
        // extension typed in the name. It stays in the member and is preselected next time.
        exportFileType = qMax(0, int(types.indexOf(dialog.selectedNameFilter())));
        file = dialog.selectedFiles().first();
    } else {
        file = m_workspace.prompter().chooseSaveFile(options);
    }
    if (file.isEmpty())
        return;
    // Stored before the export starts, so the folder is remembered even if the export then throws.
    m_workspace.settings().write(OutputOperations::ExportDirKey, QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    const WaitCursor cursor;
    ops.exportCompressed(file, exportFileType == 0);
}

// --- job definitions and the shortcut

void OutputActions::saveJob()
{
    OutputOperations ops(m_workspace, m_tables);
    FileDialogOptions options;
    options.title = QStringLiteral("Save a JobDefinition pointing to this project");
    options.filter = QStringLiteral("Quorimet job definition files (*.Quorimet)|*.Quorimet");
    options.defaultExtension = QStringLiteral("Quorimet");
    options.startDirectory = ops.folderSetting(OutputOperations::JobDefinitionDirKey);
    options.fileName = ops.proposedJobFileName();
    const QString file = m_workspace.prompter().chooseSaveFile(options);
    if (file.isEmpty())
        return;
    ops.saveJob(file);
}

void OutputActions::openJob()
{
    OutputOperations ops(m_workspace, m_tables);
    FileDialogOptions options;
    options.title = QStringLiteral("Select a job definition");
    options.filter = QStringLiteral("Quorimet Job definition files(*.Quorimet)|*.Quorimet");
    options.defaultExtension = QStringLiteral("Quorimet");
    options.startDirectory = ops.folderSetting(OutputOperations::JobDefinitionDirKey);
    options.mustExist = true;
    const QString file = m_workspace.prompter().chooseOpenFile(options);
    if (file.isEmpty())
        return;
    // New-project mode is left and the window states are saved while the old project is still the
    // current one; after applyJob the index could no longer be relied on to mean that project.
    m_workspace.SetNewProjectMode(false);
    m_workspace.SaveStateList(m_workspace.currentProjectIndex());
    if (!JobDefinition::isJobFile(file))
        return;
    // The job is read completely before anything is applied or closed, so an exception while
    // reading leaves the present connection open.
    const JobDefinition job = JobDefinition::read(file);
    bool xmlDebug = false;
    try {
        xmlDebug = job.xmlDebugLogging();
    } catch (const Error &) {
        // Not a yes/no value: the default, no logging.
    }
    const QString dir = toLocalPath(job.commandLineDbDir);
    // The order counts: the workspace gets the job's directory and project first, then the old
    // connection is closed and its tables hidden, and only then does the start-up display run with
    // the new values.
    m_workspace.applyJob(dir, job.commandProjectName, xmlDebug);
    m_workspace.dataModule().closeConnection();
    m_workspace.windows().hideAllTables();
    Prompter &prompter = m_workspace.prompter();
    // What these steps report stays in the status bar; their stop ends only them.
    runAction(prompter, [this] { m_workspace.startupDisplay(m_view); });
    runAction(prompter, [this] {
        m_tables.refreshTableWindows();
        m_tables.show(m_tables.productProject());
    });
    // Comes last because the warnings name the database and project that are in use after the
    // steps above.
    reportJobOutcome(dir, job.commandProjectName);
}

void OutputActions::reportStartJobOutcome()
{
    const Configuration &config = m_workspace.configuration();
    // Speaks only if the program was started with a job definition, and only once. The flag is set
    // before reporting, so repeated calls do not bring the warning back.
    if (!config.jobDefinitionUsed || m_startJobReported)
        return;
    m_startJobReported = true;
    reportJobOutcome(config.commandLineDbDir, config.commandLineProjectName);
}

void OutputActions::reportJobOutcome(const QString &databaseDir, const QString &projectName)
{
    OutputOperations ops(m_workspace, m_tables);
    const QString project = projectName.trimmed();
    // A missing database is reported alone, since looking for the job's project in a different
    // database would say little. An empty directory or project name means the job did not ask for
    // one, and no warning is given for it.
    if (!databaseDir.isEmpty() && !Database::holdsDatabase(databaseDir)) {
        m_workspace.statusBar().ShowWarning(
            QStringLiteral("The job's database %1 does not exist; %2 was opened instead")
                .arg(QDir::toNativeSeparators(databaseDir), QDir::toNativeSeparators(m_workspace.dataModule().path())));
    } else if (!project.isEmpty() && m_workspace.dataModule().connected()) {
        bool found = false;
        // Names are compared without regard to case, so a job asking for "demo" is satisfied by
        // the project "Demo".
        for (const ProjectEntry &p : m_workspace.projectEntries())
            found = found || p.name.compare(project, Qt::CaseInsensitive) == 0;
        if (!found)
            m_workspace.statusBar().ShowWarning(QStringLiteral("The job's project \"%1\" does not exist; %2 was selected instead")
                                                    .arg(project, ops.projectSelectorText()));
    }
}

void OutputActions::createShortcut()
{
    OutputOperations ops(m_workspace, m_tables);
    // Directory and project are read once and used for both the shortcut and the message, so the
    // two agree. If creating the shortcut throws, the message is not shown.
    const QString dir = ops.databaseDirectory();
    const QString project = ops.projectSelectorText();
    DesktopIntegration::createShortcut(DesktopIntegration::desktopFolder(), QCoreApplication::applicationFilePath(), dir,
                                       project);
    m_workspace.prompter().inform(DesktopIntegration::shortcutCreatedMessage(dir, project), Prompter::Icon::Information);
}

} // namespace quorimet
