#pragma once

#include "output/report_document.h"
#include "output/table_printout.h"
#include "output/task_plan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorimet {

class SimpleGridLogic;
class TableWindows;
class Workspace;

// The outputs as a user asks for them, on the workspace and its table
// windows: the desktop program's actions and the command-line tool both run
// these, then hand the report to a channel (printer, preview, PDF, text).
class OutputOperations
{
public:
    // Setting names of the folders the file dialogs open in.
    static inline const QString PrintfileDirKey = QStringLiteral("PrintfileDir");
    static inline const QString ExportDirKey = QStringLiteral("Exportdir");
    static inline const QString JobDefinitionDirKey = QStringLiteral("JobDefinitionDir");

    OutputOperations(Workspace &workspace, TableWindows &tables);

    // The current project's name and long product name, from its record.
    QString projectName();
    QString productNameLong();

    // --- the generic table printout -------------------------------------------
    // columns: the grid's columns as the window shows them; empty means the
    // table's own grid columns at their default widths.
    // A table on show is printed as it is shown, from the rows its window
    // holds, a row being edited with its pending values (they are not posted
    // for it). A table not on show whose window only filters and reads
    // (SimpleGridLogic::FilterForProject) is printed from the database row by
    // row while the document is painted or written (TablePrintout::stream),
    // so that the memory does not grow with the rows, and stays closed; any
    // other table is opened as its window opens it.
    ReportDocument tablePrintout(SimpleGridLogic &table, const QList<TablePrintout::Column> &columns = {});
    QString tableTextFileName(SimpleGridLogic &table);

    // --- the two reports ------------------------------------------------------
    // The product/project report of the current project's record.
    ReportDocument productProjectReport();
    QString productProjectTextFileName();
    // The results printout: the run's lines that only some methods fill are
    // cleared, the run for the report (the remembered COCOMO-II unit unless
    // askSizeUnit), then the report with the method's name. A stopping error
    // of the run ends it (Abort) after its message.
    ReportDocument resultsReport(const QString &methodCode, bool askSizeUnit = false);
    // The method as the selector shows it; throws Error for an unknown code.
    QString methodDisplayName(const QString &methodCode) const;
    QString resultsTextFileName(const QString &methodCode);

    // --- the print selector -----------------------------------------------------
    struct SelectorRow
    {
        QString caption; // "Select %s for preview/print (%d rows)"
        bool enabled = false;
    };
    // The product/project row and the results row.
    QList<SelectorRow> selectorRows();
    // "Print selected tables to text files": the chosen rows (0 product/project,
    // 1 results) written into the directory under their file names, the
    // directory stored as PrintfileDir. Returns the files written. An error
    // ends the run; rows not yet written are skipped.
    QStringList printSelectedToDirectory(const QString &directory, const QList<int> &rows,
                                         const QString &methodCode);

    // --- task plan, archive, job --------------------------------------------------
    QString taskPlan(const QList<TaskPlan::Kind> &kinds, const QString &delimiter);
    // The archive of the database directory (see CompressedExport::run); the
    // file's directory becomes Exportdir.
    QString exportCompressed(const QString &file, bool selfExtracting);
    // The three lines of a job for the current database and project.
    void saveJob(const QString &file);
    QString proposedJobFileName();
    // The database directory with a trailing separator, as a job names it.
    QString databaseDirectory() const;
    // The project as the project selector shows it.
    QString projectSelectorText() const;

    // A folder setting, the documents folder (stored) when it is not set.
    QString folderSetting(const QString &key);

private:
    Workspace &m_ws;
    TableWindows &m_tables;
};

} // namespace quorimet
