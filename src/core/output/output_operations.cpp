/*
 * Carries out the print, export and job actions on the current project. Names and reports come
 * from the product/project record, which is opened through the table windows when it is closed;
 * the results report first runs the calculation engine and then reads the state that run left
 * behind. Finished documents are returned to the caller, or written as text files by
 * printSelectedToDirectory. The engine is shared, so a results file name belongs to the latest run
 * and should be asked for after its report. Folders used for printing, export and jobs are stored
 * in the settings.
 */
#include "output_operations.h"

#include "base/environment.h"
#include "base/errors.h"
#include "base/job_definition.h"
#include "base/user_settings.h"
#include "database/data_module.h"
#include "output/accuracy_report.h"
#include "output/compressed_export.h"
#include "output/file_name.h"
#include "output/reports.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/product_project.h"

#include <QDir>
#include <QFileInfo>

namespace quorimet {

// Keeps references only, so the workspace and the table windows must outlive this object.
OutputOperations::OutputOperations(Workspace &workspace, TableWindows &tables)
    : m_ws(workspace)
    , m_tables(tables)
{
}

namespace {

QString recordText(Dataset &record, const QString &field)
{
    // A project without a record gives an empty text rather than an error, so titles and file
    // names can still be put together.
    if (!record.isOpen() || record.recordCount() == 0)
        return QString();
    return record.value(field).toString();
}

} // namespace

QString OutputOperations::projectName()
{
    // Opened only when closed: a record already on show is read as it stands, including values
    // still being edited.
    ProductProjectLogic &record = m_tables.productProject();
    if (!record.dataset().isOpen())
        m_tables.show(record);
    return recordText(record.dataset(), QStringLiteral("Project_Name"));
}

QString OutputOperations::productNameLong()
{
    ProductProjectLogic &record = m_tables.productProject();
    if (!record.dataset().isOpen())
        m_tables.show(record);
    return recordText(record.dataset(), QStringLiteral("Product_Name_Long"));
}

ReportDocument OutputOperations::tablePrintout(SimpleGridLogic &table, const QList<TablePrintout::Column> &columns)
{
    Dataset &ds = table.dataset();
    // An open dataset may hold what the database does not (a pending edit, an
    // unposted row): only a closed one is read from the database.
    const bool streamed = !ds.isOpen() && table.FilterForProject();
    // FilterForProject() is asked only for a closed table, because of the short circuit above.
    // When it declines, show() opens the table and the rows are printed from the open dataset.
    if (!streamed && !ds.isOpen())
        m_tables.show(table);
    const QString title = TablePrintout::title(projectName(), productNameLong(), table.caption());
    const QList<TablePrintout::Column> shown = columns.isEmpty() ? TablePrintout::gridColumns(ds) : columns;
    // A streamed document holds no rows yet. They are read when it is painted or written, so the
    // table must still exist at that time.
    return streamed ? TablePrintout::stream(title, shown, ds) : TablePrintout::build(title, shown, ds);
}

QString OutputOperations::tableTextFileName(SimpleGridLogic &table)
{
    return TablePrintout::textFileName(projectName(), table.dataset().tableName());
}

ReportDocument OutputOperations::productProjectReport()
{
    ProductProjectLogic &record = m_tables.productProject();
    if (!record.dataset().isOpen())
        m_tables.show(record);
    const QString title = TablePrintout::title(projectName(), productNameLong(), record.caption());
    return Reports::productProject(record.dataset(), title);
}

QString OutputOperations::productProjectTextFileName()
{
    return tableTextFileName(m_tables.productProject());
}

QString OutputOperations::methodDisplayName(const QString &methodCode) const
{
    // Case is ignored and the first match wins, so callers may pass a code as the user typed it.
    for (const MethodEntry &m : m_ws.methodEntries())
        if (m.code.compare(methodCode, Qt::CaseInsensitive) == 0)
            return m.name;
    // The message lists the known codes, so a mistyped one can be corrected without looking
    // elsewhere.
    QStringList codes;
    for (const MethodEntry &m : m_ws.methodEntries())
        codes << m.code;
    throw Error(QStringLiteral("'%1' is not an estimation method (methods: %2)")
                    .arg(methodCode, codes.join(QStringLiteral(", "))));
}

ReportDocument OutputOperations::resultsReport(const QString &methodCode, bool askSizeUnit)
{
    // Resolved first, so an unknown code throws before the engine or its labels are touched.
    const QString displayed = methodDisplayName(methodCode);
    CalculationEngine &engine = m_tables.engine();
    // Must precede the run: lines that the chosen method does not fill would otherwise still show
    // what an earlier method left there.
    engine.state().disableReportLabels(Reports::labelsClearedBeforeRun());
    // The lookup above ignores case, but the engine is handed the upper-case form, so "abc" and
    // "ABC" start the same run.
    if (askSizeUnit)
        engine.Calculate(m_tables.calculationContext(), m_ws.currentProjectIndex(), methodCode.toUpper());
    else
        engine.CalculateForReport(m_tables.calculationContext(), m_ws.currentProjectIndex(), methodCode.toUpper());
    ProductProjectLogic &record = m_tables.productProject();
    if (!record.dataset().isOpen())
        m_tables.show(record);
    // Built after the run, because both the state and the size unit in the method's name are taken
    // from the engine as the run left them.
    ReportDocument report = Reports::results(record.dataset(), engine.state(),
                                             Reports::methodName(displayed, methodCode, engine.sizeUnit().longName()));
    Reports::appendAccuracyPage(report, m_ws.dataModule().db(), engine.state(), m_ws.stateList());
    return report;
}

QString OutputOperations::resultsTextFileName(const QString &methodCode)
{
    // Uses the engine's present size unit. Called before resultsReport, it could name the unit of
    // an earlier run.
    return Reports::resultsFileName(projectName(), methodDisplayName(methodCode), methodCode,
                                    m_tables.engine().sizeUnit().longName());
}

QList<OutputOperations::SelectorRow> OutputOperations::selectorRows()
{
    ProductProjectLogic &record = m_tables.productProject();
    if (!record.dataset().isOpen())
        m_tables.show(record);
    // The position of an entry in the returned list is the row number that
    // printSelectedToDirectory expects: 0 for the record, 1 for the results.
    const QString format = QStringLiteral("Select %1 for preview/print (%2 rows)");
    // The results window counts no rows of its own.
    return {{format.arg(record.caption()).arg(record.rowsFound()), record.printEnabled()},
            {format.arg(QStringLiteral("Calculation results")).arg(0), true}};
}

QStringList OutputOperations::printSelectedToDirectory(const QString &directory, const QList<int> &rows,
                                                       const QString &methodCode)
{
    // The folder must already exist; it is not created here, and nothing is stored or written when
    // it is missing.
    const QFileInfo dir(directory);
    if (!dir.isDir())
        throw FileError(QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(directory)));
    // Absolute and ending in a separator, so file names can simply be appended.
    const QString folder = withTrailingSeparator(dir.absoluteFilePath());
    // Stored before the first report, so the choice is remembered even if a report fails later.
    m_ws.settings().write(PrintfileDirKey, QDir::toNativeSeparators(folder));
    QStringList written;
    // Rows are handled in the order given. Numbers other than 0 and 1 are skipped, and a repeated
    // row is written and listed again.
    for (int row : rows) {
        if (row == 0) {
            const QString file = folder + productProjectTextFileName();
            ReportText::write(productProjectReport(), file);
            written << file;
        } else if (row == 1) {
            // The report comes before the file name, since its run settles the size unit that the
            // name contains.
            const ReportDocument doc = resultsReport(methodCode);
            const QString file = folder + resultsTextFileName(methodCode);
            ReportText::write(doc, file);
            written << file;
        }
    }
    return written;
}

QString OutputOperations::taskPlan(const QList<TaskPlan::Kind> &kinds, const QString &delimiter)
{
    return TaskPlan::text(m_ws.dataModule().db(), m_ws.currentProjectIndex(), kinds, delimiter);
}

QString OutputOperations::exportCompressed(const QString &file, bool selfExtracting)
{
    // The archive packs the files of a database folder; a server database has none.
    if (isServerLocation(m_ws.dataModule().path()))
        m_ws.statusBar().StopWithError(
            QStringLiteral("The database is on a server and has no files to archive: back it up with pg_dump, "
                           "or copy it into a folder with quorimet-cli copy-db and archive that"));
    const QString archive = CompressedExport::run(m_ws.dataModule().path(), file, selfExtracting, m_ws.statusBar());
    // Reached only when the run made an archive, as its failures are stopping errors. The folder
    // is taken from the returned path, not from the file argument.
    m_ws.settings().write(ExportDirKey, QDir::toNativeSeparators(QFileInfo(archive).absolutePath()));
    return archive;
}

QString OutputOperations::databaseDirectory() const
{
    // Brought to forward slashes before the ending is added and turned back to the system's form
    // last.
    return QDir::toNativeSeparators(withTrailingSeparator(QDir::fromNativeSeparators(m_ws.dataModule().path())));
}

QString OutputOperations::projectSelectorText() const
{
    // An index outside the list, such as -1, or 3 with three entries, gives an empty text instead
    // of an invalid access.
    const int entry = m_ws.selectedProjectEntry();
    if (entry < 0 || entry >= m_ws.projectEntries().size())
        return QString();
    return m_ws.projectEntries().at(entry).name;
}

QString OutputOperations::proposedJobFileName()
{
    // "/data/Jobs/" with the project "A/B" gives "Jobs_A_B.Quorimet": the end separator is
    // dropped, the last name taken, and fileNamePart replaces the slash inside the project name.
    QString dir = QDir::fromNativeSeparators(m_ws.dataModule().path());
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return fileNamePart(dir.mid(dir.lastIndexOf(u'/') + 1) + u'_' + projectSelectorText().trimmed()) + QStringLiteral(".Quorimet");
}

void OutputOperations::saveJob(const QString &file)
{
    // Written before the folder is stored, so an exception from the write leaves the remembered
    // folder unchanged.
    JobDefinition::write(file, databaseDirectory(), projectSelectorText(), m_ws.configuration().xmlDebugLog);
    m_ws.settings().write(JobDefinitionDirKey, QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

QString OutputOperations::folderSetting(const QString &key)
{
    return m_ws.settings().read(key, DocumentsFolder());
}

} // namespace quorimet
