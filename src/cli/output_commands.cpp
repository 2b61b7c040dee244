#include "output_commands.h"

#include "commands.h"

#include "base/errors.h"
#include "base/job_definition.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "database/data_module.h"
#include "database/database.h"
#include "output/compressed_export.h"
#include "output/output_operations.h"
#include "output/report_document.h"
#include "output/task_plan.h"
#include "report_painter.h"
#include "session/table_windows.h"
#include "session/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace quorimet {

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

[[noreturn]] void fail(Workspace &ws, const QString &message)
{
    ws.statusBar().StopWithError(message);
    throw Error(message); // not reached: the status bar stops
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The report goes to one of the two channels the command names.
void writeReport(OutputCommandContext &c, const ReportDocument &doc, const QString &what)
{
    const QString pdf = c.option(QStringLiteral("--pdf"));
    const QString text = c.option(QStringLiteral("--text"));
    if (!pdf.isEmpty()) {
        const int pages = ReportPainter::writePdf(doc, pdf);
        out() << what << " written to " << native(pdf) << " (" << pages << (pages == 1 ? " page)" : " pages)")
              << Qt::endl;
    } else {
        ReportText::write(doc, text);
        const qsizetype lines = ReportText::lines(doc).size();
        out() << what << " written to " << native(text) << " (" << lines << (lines == 1 ? " line)" : " lines)")
              << Qt::endl;
    }
}

void requireProject(Workspace &ws)
{
    if (ws.currentProjectIndex() < 0)
        fail(ws, QStringLiteral("The database holds no project; create one with new-project"));
}

// --size-unit answers the COCOMO-II question of the run with that unit.
bool answerSizeUnit(OutputCommandContext &c)
{
    const QString sizeUnit = c.option(QStringLiteral("--size-unit")).toUpper();
    if (sizeUnit.isEmpty())
        return false;
    Workspace &ws = c.workspace;
    const Rows units =
        ws.dataModule().db().query(QStringLiteral("select SizeUnits_Short from SizeUnits order by SizeUnits_i"));
    QStringList codes;
    for (const QVariantList &row : units.rows)
        codes << row.at(0).toString().trimmed();
    if (!codes.contains(sizeUnit, Qt::CaseInsensitive))
        fail(ws, QStringLiteral("'%1' is not a size unit (size units: %2)").arg(sizeUnit, codes.join(QStringLiteral(", "))));
    CalculationEngine &engine = c.tables.engine();
    static_cast<ScriptedPrompter &>(ws.prompter()).setChoiceAnswer([&engine, sizeUnit](const ChoiceRequest &) {
        const auto &entries = engine.sizeUnit().entries();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).code.compare(sizeUnit, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    });
    return true;
}

void checkMethod(OutputCommandContext &c, const QString &method)
{
    OutputOperations ops(c.workspace, c.tables);
    try {
        ops.methodDisplayName(method);
    } catch (const Error &e) {
        fail(c.workspace, e.message());
    }
}

} // namespace

void reportCommand(OutputCommandContext &c)
{
    requireProject(c.workspace);
    OutputOperations ops(c.workspace, c.tables);
    const QString kind = c.positional.first().toLower();
    if (kind == QLatin1String("product")) {
        writeReport(c, ops.productProjectReport(), QStringLiteral("Product/project report"));
        return;
    }
    const QString method = c.option(QStringLiteral("--method")).toUpper();
    checkMethod(c, method);
    const bool ask = answerSizeUnit(c);
    const ReportDocument doc = ops.resultsReport(method, ask);
    static_cast<ScriptedPrompter &>(c.workspace.prompter()).setChoiceAnswer({});
    writeReport(c, doc, QStringLiteral("Results report"));
}

void printTableCommand(OutputCommandContext &c)
{
    requireProject(c.workspace);
    SimpleGridLogic &table = c.showTable();
    if (table.dataset().recordCount() == 0)
        fail(c.workspace, QStringLiteral("%1 holds no rows of the project; there is nothing to print")
                              .arg(table.dataset().schemaTableName()));
    OutputOperations ops(c.workspace, c.tables);
    writeReport(c, ops.tablePrintout(table), QStringLiteral("Table printout"));
}

void printSelectedCommand(OutputCommandContext &c)
{
    requireProject(c.workspace);
    OutputOperations ops(c.workspace, c.tables);
    const QString dir = c.positional.first();
    if (!QFileInfo(dir).isDir())
        fail(c.workspace, QStringLiteral("The folder %1 does not exist").arg(native(dir)));
    if (!QFileInfo(dir).isWritable())
        fail(c.workspace, QStringLiteral("Cannot write into the folder %1").arg(native(dir)));
    const QString method = c.workspace.selectedMethod();
    // The selector's rows whose print action is available.
    QList<int> rows;
    const QList<OutputOperations::SelectorRow> selector = ops.selectorRows();
    for (int i = 0; i < selector.size(); ++i)
        if (selector.at(i).enabled && (i != 1 || !method.isEmpty()))
            rows << i;
    for (const QString &file : ops.printSelectedToDirectory(dir, rows, method))
        out() << "Written " << native(file) << Qt::endl;
}

void taskPlanCommand(OutputCommandContext &c)
{
    requireProject(c.workspace);
    QList<TaskPlan::Kind> kinds;
    const QString kindOption = c.option(QStringLiteral("--kinds"));
    if (kindOption.isEmpty() && !c.options.contains(QStringLiteral("--kinds"))) {
        const Configuration &config = c.workspace.configuration();
        const bool on[] = {config.taskPlanDesign, config.taskPlanCode, config.taskPlanTest, config.taskPlanDocument};
        for (int i = 0; i < 4; ++i)
            if (on[i])
                kinds << TaskPlan::kinds().at(i).kind;
    } else {
        for (const QString &name : kindOption.split(u',', Qt::SkipEmptyParts)) {
            TaskPlan::Kind kind = TaskPlan::Kind::Design;
            TaskPlan::kindNamed(name, &kind);
            if (!kinds.contains(kind))
                kinds << kind;
        }
    }
    const QString delimiter = c.options.contains(QStringLiteral("--delimiter"))
                                  ? TaskPlan::delimiterFromSetting(c.option(QStringLiteral("--delimiter")))
                                  : c.workspace.configuration().taskPlanDelimiter;
    OutputOperations ops(c.workspace, c.tables);
    const QString text = ops.taskPlan(kinds, delimiter);
    const QString output = c.option(QStringLiteral("--output"));
    if (output.isEmpty()) {
        out().flush();
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
        return;
    }
    TaskPlan::writeFile(output, text);
    out() << "Task plan written to " << native(output) << Qt::endl;
}

void exportCompressedCommand(OutputCommandContext &c)
{
    OutputOperations ops(c.workspace, c.tables);
    const QString archive = ops.exportCompressed(c.positional.first(), c.has(QStringLiteral("--self-extracting")));
    // The status message names the file and its time.
    const TMyStatusBarBase &status = c.workspace.statusBar();
    const QString message = status.hint().isEmpty() ? status.shownText() : status.hint();
    out() << (message.isEmpty() ? QStringLiteral("Exported file: ") + native(archive) : message) << Qt::endl;
}

void saveJobCommand(OutputCommandContext &c)
{
    requireProject(c.workspace);
    OutputOperations ops(c.workspace, c.tables);
    const QString file = c.positional.first();
    if (!file.endsWith(QLatin1String(".Quorimet")))
        fail(c.workspace, QStringLiteral("A job definition file ends with \".Quorimet\": %1").arg(file));
    ops.saveJob(file);
    out() << "Job definition written to " << native(file) << Qt::endl;
}

void checkOutputUsage(const QString &command, const QStringList &positional, const QMultiHash<QString, QString> &options)
{
    const bool pdf = options.contains(QStringLiteral("--pdf"));
    const bool text = options.contains(QStringLiteral("--text"));
    const auto oneChannel = [&] {
        if (pdf == text)
            throw UsageError{QStringLiteral("%1 needs either --pdf FILE or --text FILE").arg(command)};
        const QString file = options.value(pdf ? QStringLiteral("--pdf") : QStringLiteral("--text"));
        if (file.isEmpty())
            throw UsageError{QStringLiteral("%1: the output file name is empty").arg(command)};
    };
    if (command == QLatin1String("report")) {
        const QString kind = positional.value(0).toLower();
        if (kind != QLatin1String("product") && kind != QLatin1String("results"))
            throw UsageError{QStringLiteral("report: the report is 'product' or 'results', not '%1'").arg(positional.value(0))};
        if (kind == QLatin1String("results") && options.value(QStringLiteral("--method")).isEmpty())
            throw UsageError{QStringLiteral("report results needs --method CODE")};
        oneChannel();
    } else if (command == QLatin1String("print-table")) {
        oneChannel();
    } else if (command == QLatin1String("task-plan")) {
        for (const QString &name : options.value(QStringLiteral("--kinds")).split(u',', Qt::SkipEmptyParts))
            if (!TaskPlan::kindNamed(name, nullptr))
                throw UsageError{QStringLiteral("task-plan: '%1' is not a task kind (design, code, test, document)").arg(name)};
    }
}

void applyJobFile(Workspace &workspace, Invocation &inv)
{
    if (!inv.job)
        return;
    const QString file = *inv.job;
    if (!JobDefinition::isJobFile(file))
        throw Error(QStringLiteral("%1 is no job definition: a job file exists and ends with \".Quorimet\"")
                        .arg(QDir::toNativeSeparators(file)));
    const JobDefinition job = JobDefinition::read(file);
    TMyStatusBarBase &status = workspace.statusBar();
    QString dir = QDir::fromNativeSeparators(job.commandLineDbDir.trimmed());
    if (!inv.db) {
        if (dir.isEmpty()) {
            status.ShowWarning(QStringLiteral("The job %1 names no database; the default database is opened")
                                   .arg(QDir::toNativeSeparators(file)));
        } else if (!Database::holdsDatabase(dir)) {
            status.ShowWarning(QStringLiteral("The job's database %1 does not exist; the default database is opened")
                                   .arg(QDir::toNativeSeparators(dir)));
            dir.clear();
        } else {
            inv.db = dir;
        }
    } else {
        dir = *inv.db;
    }
    const QString project = job.commandProjectName.trimmed();
    if (inv.project || project.isEmpty())
        return;
    if (dir.isEmpty() || !Database::holdsDatabase(dir))
        return; // another database: its last project, as without a job
    Database db;
    db.open(dir);
    const QVariant found = db.scalar(QStringLiteral("select count(*) from ProductProjects where upper(Project_Name) = upper(:n)"),
                                     {{QStringLiteral("n"), project}});
    db.close();
    if (found.toInt() > 0)
        inv.project = project;
    else
        status.ShowWarning(QStringLiteral("The job's project \"%1\" does not exist; the last project is used").arg(project));
}

QString outputCommandsHelp()
{
    return QStringLiteral(
        "Output:\n"
        "  report product|results [--method CODE] [--size-unit CODE] (--pdf FILE | --text FILE)\n"
        "                              the product/project report, or the results report of\n"
        "                              an estimation run with the method (--method is needed\n"
        "                              for results), as a PDF file or a text file\n"
        "  print-table TABLE [--sub-type S] (--pdf FILE | --text FILE)\n"
        "                              the printout of a table's rows\n"
        "  print-selected DIR          the product/project and results printouts as text\n"
        "                              files in DIR, named as the desktop program names them\n"
        "  task-plan [--kinds design,code,test,document] [--delimiter D] [--output FILE]\n"
        "                              the task plan (kinds and delimiter from the settings\n"
        "                              unless given; TAB means the tab character), to\n"
        "                              standard output unless --output\n"
        "  export-compressed FILE [--self-extracting]\n"
        "                              archive the database folder with arj (package arj)\n"
        "  save-job FILE               write a job definition (FILE ends with .Quorimet)\n"
        "                              for the database and project\n"
        "\n");
}

QString jobOptionHelp()
{
    return QStringLiteral("  --job FILE      open the database and project a job definition names\n");
}

} // namespace quorimet
