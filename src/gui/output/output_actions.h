#pragma once

#include "output/print_control.h"
#include "output/report_document.h"
#include "output/table_printout.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace quorimet {

class SimpleGridLogic;
class StartupView;
class TableWindows;
class TfrmQuorimetMain;
class Workspace;

// Gives the main window's output actions their behaviour: the results
// printouts, the print selector, the task plan, the compressed export, job
// definitions, the desktop shortcut and the file type registration.
void installOutputActions(TfrmQuorimetMain &window, Workspace &workspace, TableWindows &tables, StartupView &view);

// The output side of the main window: the channels a report goes to and the
// state the printouts share (PrintTarget, the export's file type, the print
// selector). Created by installOutputActions as a child of the main window.
class OutputActions : public QObject
{
    Q_OBJECT

public:
    OutputActions(TfrmQuorimetMain &window, Workspace &workspace, TableWindows &tables, StartupView &view);
    ~OutputActions() override;

    static OutputActions *of(const TfrmQuorimetMain &window);

    // --- channels ---------------------------------------------------------------
    // At once on the default printer (or the named one), one copy, no dialog;
    // no printer is an Error the general error handling shows.
    void toPrinter(const ReportDocument &document, const QString &printerName = {});
    // Qt's print preview; its print button prints, and "Save as PDF" beside
    // it writes a PDF file.
    void toPreview(const ReportDocument &document);
    // A picture of the window's client area on the clipboard, nothing else.
    static void copyWindowPicture(QWidget *window);

    // The requesting actions of the printouts.
    enum class Request { Print, Preview, PrintToFile };
    // The generic printout of a table window (columns: its grid's columns as
    // shown; empty for the table's own). Print honours PrintTarget; PrintToFile
    // asks for the file.
    void printTable(SimpleGridLogic &table, Request request, const QList<TablePrintout::Column> &columns = {});
    // The product/project report, by the product/project window's actions.
    void printProductProject(Request request);
    // PrintResults: the results printout for the selected method.
    void printResults(Request request);
    // The results print to file with its dialog.
    void printResultsToFile();

    // "@" + directory while the print selector writes text files.
    QString printTarget;
    // The file type of the export dialog: 0 self-extracting, 1 plain archive.
    int exportFileType = 0;

    void showPrintSelector();
    TfrmPrintControl *printSelector() const { return m_selector; }
    void produceTaskPlan();
    // The task plan with tab delimiters, as a drag carries it.
    QString dragText();
    void exportCompressed();
    void saveJob();
    void openJob();
    void createShortcut();
    // After a job opened: a database or project it names that is not there is
    // reported as a warning (the start went on without it).
    void reportJobOutcome(const QString &databaseDir, const QString &projectName);
    // Once, after the start-up display: the same for the job the program was
    // started with, when it names what is not there.
    void reportStartJobOutcome();

    // The preview dialog shown last (tests look at it while its modal loop
    // runs); null when none. A function rather than a signal: it has one
    // listener, which must act on the dialog before its modal loop returns,
    // and nothing else follows the preview.
    std::function<void(QWidget *preview)> onPreviewShown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runReport(Request request, const ReportDocument &document, const QString &textFileName,
                   const std::function<QString()> &askFile);
    QString askTextFile(const QString &title, const QString &proposed);
    QList<int> checkedKinds() const;

    TfrmQuorimetMain &m_window;
    Workspace &m_workspace;
    TableWindows &m_tables;
    StartupView &m_view;
    QPointer<TfrmPrintControl> m_selector;
    bool m_producing = false;
    QPoint m_pressAt;
    bool m_pressOnPicture = false;
    bool m_startJobReported = false;
};

} // namespace quorimet
