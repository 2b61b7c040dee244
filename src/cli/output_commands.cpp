/*
 * Turns parsed arguments into reports, printouts, task plans, exports and job files. A command
 * opens the project first and then builds an OutputOperations on the workspace and its table
 * windows; that object does the work, while the code here picks options, the destination and the
 * confirming line. Usage checks are separate functions that see just the invocation and its
 * arguments, and the commands lean on them: writeReport, for one, takes the text channel whenever
 * --pdf is empty. applyJobFile stands apart, as it opens no project and fills in the database and
 * project that --db and --project left open.
 */
#include "output_commands.h"

#include "output.h"

#include "base/errors.h"
#include "base/output_file.h"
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


namespace quorimet {

namespace {

// Serves messages only: a relative name is completed from the current folder, so the user reads
// where the file really is.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The report goes to one of the two channels the command names.
void writeReport(Cli &c, const ReportDocument &doc, const QString &what)
{
    // Both targets are computed up front, but just the one whose option was given is used below.
    const QString pdf = outputTarget(c.args().option(QStringLiteral("--pdf")));
    const QString text = outputTarget(c.args().option(QStringLiteral("--text")));
    // The report may go to standard output as well, so text still buffered in the stream has to
    // leave first or it would appear after the report.
    out().flush();
    if (!c.args().option(QStringLiteral("--pdf")).isEmpty()) {
        const int pages = ReportPainter::writePdf(doc, pdf);
        confirmWritten(pdf, QStringLiteral("%1 written to %2 (%3 %4)")
                                .arg(what, native(pdf))
                                .arg(pages)
                                .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages")));
    } else {
        const qsizetype lines = ReportText::write(doc, text);
        confirmWritten(text, QStringLiteral("%1 written to %2 (%3 %4)")
                                 .arg(what, native(text))
                                 .arg(lines)
                                 .arg(lines == 1 ? QStringLiteral("line") : QStringLiteral("lines")));
    }
}

// --size-unit answers the COCOMO-II question of the run with that unit.
bool answerSizeUnit(Cli &c)
{
    // Upper case here is for the messages and the comparison's sake; an absent option gives an
    // empty string, and the run then gets no prepared answer.
    const QString sizeUnit = c.args().option(QStringLiteral("--size-unit")).toUpper();
    if (sizeUnit.isEmpty())
        return false;
    Workspace &ws = c.ws();
    // The valid codes come from the open database, so the project must be open before this is
    // called.
    const Rows units =
        ws.dataModule().db().query(QStringLiteral("select SizeUnits_Short from SizeUnits order by SizeUnits_i"));
    QStringList codes;
    for (const QVariantList &row : units.rows)
        codes << row.at(0).toString().trimmed();
    // Checked before the run, so a mistyped unit ends in a usage error that lists the codes rather
    // than in a question without an answer.
    if (!codes.contains(sizeUnit, Qt::CaseInsensitive))
        throw UsageError{QStringLiteral("%1: '%2' is not a size unit; size units: %3%4")
                             .arg(c.inv().command, sizeUnit, codes.join(QStringLiteral(", ")), didYouMean(sizeUnit, codes))};
    CalculationEngine &engine = c.windows().engine();
    // The index is looked up when the question comes, in the entries the engine holds at that
    // moment, not in the query's order above. The engine is captured by reference and the unit by
    // copy, because the answer outlives this function. With no matching entry the answer is -1.
    c.prompter().setChoiceAnswer([&engine, sizeUnit](const ChoiceRequest &) {
        const auto &entries = engine.sizeUnit().entries();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).code.compare(sizeUnit, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    });
    return true;
}

// Exactly one of --pdf FILE and --text FILE.
void checkChannel(const Invocation &inv, const CommandArguments &args)
{
    // Presence is tested, not content: equal flags mean both options or neither. An option given
    // with an empty name passes this test and gets its own message below.
    const bool pdf = args.options.contains(QStringLiteral("--pdf"));
    const bool text = args.options.contains(QStringLiteral("--text"));
    if (pdf == text)
        throw UsageError{QStringLiteral("%1 needs either --pdf FILE or --text FILE").arg(inv.command)};
    if (args.option(pdf ? QStringLiteral("--pdf") : QStringLiteral("--text")).isEmpty())
        throw UsageError{QStringLiteral("%1: the output file name is empty").arg(inv.command)};
}

} // namespace

void reportCommand(Cli &c)
{
    c.openProject();
    OutputOperations ops(c.ws(), c.windows());
    const QString kind = c.args().positional.first().toLower();
    // Any other kind is treated as the results report, since checkReportUsage lets just these two
    // words through.
    if (kind == QLatin1String("product")) {
        writeReport(c, ops.productProjectReport(), QStringLiteral("Product/project report"));
        return;
    }
    const QString method = c.args().option(QStringLiteral("--method")).toUpper();
    checkMethodName(c, method);
    // Tells resultsReport whether an answer to the size unit question was prepared; without
    // --size-unit it is false.
    const bool ask = answerSizeUnit(c);
    const ReportDocument doc = ops.resultsReport(method, ask);
    // The prepared answer belongs to this one run, so it is withdrawn before anything else can ask
    // for a choice.
    c.prompter().setChoiceAnswer({});
    writeReport(c, doc, QStringLiteral("Results report"));
}

void checkReportUsage(const Invocation &inv, const CommandArguments &args)
{
    // value(0) yields an empty string when no argument was given, so a missing kind ends in the
    // message below instead of an invalid access.
    const QString kind = args.positional.value(0).toLower();
    if (kind != QLatin1String("product") && kind != QLatin1String("results"))
        throw UsageError{QStringLiteral("report: the report is 'product' or 'results', not '%1'").arg(args.positional.value(0))};
    if (kind == QLatin1String("results") && args.option(QStringLiteral("--method")).isEmpty())
        throw UsageError{QStringLiteral("report results needs --method CODE")};
    checkChannel(inv, args);
}

void printTableCommand(Cli &c)
{
    c.openProject();
    // With a sub-type the influences are shown for it; any other table is
    // left to the printout, which reads a table of any size row by row.
    SimpleGridLogic &table = c.args().option(QStringLiteral("--sub-type")).isEmpty() ? findTable(c) : showTable(c);
    OutputOperations ops(c.ws(), c.windows());
    const ReportDocument doc = ops.tablePrintout(table);
    // Tested before writeReport, which is what would create the output file.
    if (!doc.hasDetail())
        c.fail(QStringLiteral("%1 holds no rows of the project; there is nothing to print")
                   .arg(table.dataset().schemaTableName()));
    writeReport(c, doc, QStringLiteral("Table printout"));
}

void checkPrintTableUsage(const Invocation &inv, const CommandArguments &args)
{
    checkChannel(inv, args);
}

void printSelectedCommand(Cli &c)
{
    c.openProject();
    OutputOperations ops(c.ws(), c.windows());
    const QString dir = c.args().positional.first();
    if (!QFileInfo(dir).isDir())
        c.fail(QStringLiteral("The folder %1 does not exist").arg(native(dir)));
    if (!QFileInfo(dir).isWritable())
        c.fail(QStringLiteral("Cannot write into the folder %1").arg(native(dir)));
    // The project's selected method is the default; --method replaces it for this printout.
    QString method = c.ws().selectedMethod();
    const bool methodGiven = c.args().options.contains(QStringLiteral("--method"));
    if (methodGiven) {
        method = c.args().option(QStringLiteral("--method")).toUpper();
        checkMethodName(c, method);
    }
    // The selector's rows whose print action is available; the results of a
    // method named on the command line are run for the printout.
    QList<int> rows;
    const QList<OutputOperations::SelectorRow> selector = ops.selectorRows();
    // Row 1 stands for the results. It is taken when enabled or when --method was given, but never
    // with an empty method; the other rows follow their enabled state alone. With --method and a
    // disabled row 1, that row is still printed.
    for (int i = 0; i < selector.size(); ++i)
        if ((selector.at(i).enabled || (i == 1 && methodGiven)) && (i != 1 || !method.isEmpty()))
            rows << i;
    for (const QString &file : ops.printSelectedToDirectory(dir, rows, method))
        out() << "Written " << native(file) << Qt::endl;
}

void taskPlanCommand(Cli &c)
{
    c.openProject();
    QList<TaskPlan::Kind> kinds;
    const QString kindOption = c.args().option(QStringLiteral("--kinds"));
    // The configuration decides only when --kinds is absent. An option given as an empty string
    // goes to the other branch and selects no kinds at all.
    if (kindOption.isEmpty() && !c.args().options.contains(QStringLiteral("--kinds"))) {
        const Configuration &config = c.ws().configuration();
        // The flags must stand in the order of TaskPlan::kinds(), because the loop pairs them by
        // index.
        const bool on[] = {config.taskPlanDesign, config.taskPlanCode, config.taskPlanTest, config.taskPlanDocument};
        for (int i = 0; i < 4; ++i)
            if (on[i])
                kinds << TaskPlan::kinds().at(i).kind;
    } else {
        // Names were checked by checkTaskPlanUsage, so kindNamed's result is not tested again.
        // Kinds keep the order given and repeats fall away: "code,test,code" gives code, test.
        for (const QString &name : kindOption.split(u',', Qt::SkipEmptyParts)) {
            TaskPlan::Kind kind = TaskPlan::Kind::Design;
            TaskPlan::kindNamed(name, &kind);
            if (!kinds.contains(kind))
                kinds << kind;
        }
    }
    const QString delimiter = c.args().options.contains(QStringLiteral("--delimiter"))
                                  ? TaskPlan::delimiterFromSetting(c.args().option(QStringLiteral("--delimiter")))
                                  : c.ws().configuration().taskPlanDelimiter;
    OutputOperations ops(c.ws(), c.windows());
    const QString text = ops.taskPlan(kinds, delimiter);
    const QString output = c.args().option(QStringLiteral("--output"));
    // On standard output the plan must be the whole output, so no confirmation line follows it.
    if (output.isEmpty() || OutputFile::isStandardOutput(output)) {
        writeBytes(text.toUtf8());
        return;
    }
    TaskPlan::writeFile(output, text);
    out() << "Task plan written to " << native(output) << Qt::endl;
}

void exportCompressedCommand(Cli &c)
{
    c.openProject(false);
    OutputOperations ops(c.ws(), c.windows());
    const QString archive = ops.exportCompressed(c.args().positional.first(), c.args().has(QStringLiteral("--self-extracting")));
    // The status message names the file and its time.
    const TMyStatusBarBase &status = c.ws().statusBar();
    // The hint is preferred, then the text shown; if both are empty, a line is made from the
    // archive's name. It has to be read after the export has run.
    const QString message = status.hint().isEmpty() ? status.shownText() : status.hint();
    out() << (message.isEmpty() ? QStringLiteral("Exported file: ") + native(archive) : message) << Qt::endl;
}

void saveJobCommand(Cli &c)
{
    c.openProject();
    OutputOperations ops(c.ws(), c.windows());
    const QString file = c.args().positional.first();
    // The comparison is case-sensitive, so a name ending in ".quorimet" is refused.
    if (!file.endsWith(QLatin1String(".Quorimet")))
        c.fail(QStringLiteral("A job definition file ends with \".Quorimet\": %1").arg(file));
    ops.saveJob(file);
    out() << "Job definition written to " << native(file) << Qt::endl;
}

void checkTaskPlanUsage(const Invocation &, const CommandArguments &args)
{
    // An absent option splits into nothing and passes. Empty pieces are skipped just as
    // taskPlanCommand skips them, so both see the same names.
    for (const QString &name : args.option(QStringLiteral("--kinds")).split(u',', Qt::SkipEmptyParts))
        if (!TaskPlan::kindNamed(name, nullptr))
            throw UsageError{QStringLiteral("task-plan: '%1' is not a task kind (design, code, test, document)").arg(name)};
}

void applyJobFile(Workspace &, Invocation &inv)
{
    if (!inv.job)
        return;
    const QString file = *inv.job;
    if (!JobDefinition::isJobFile(file))
        throw Error(QStringLiteral("%1 is no job definition: a job file exists and ends with \".Quorimet\"")
                        .arg(QDir::toNativeSeparators(file)));
    const JobDefinition job = JobDefinition::read(file);
    // A script that names a job means its database and project: going on with
    // another one would change a project nobody named.
    QString dir = QDir::fromNativeSeparators(job.commandLineDbDir.trimmed());
    // --db wins over the job's database, and dir follows it, so the project is then looked up
    // there. A job naming "Alpha" run with --db D2 needs "Alpha" to exist in D2.
    if (inv.db) {
        dir = *inv.db;
    } else if (dir.isEmpty()) {
        throw Error(QStringLiteral("The job %1 names no database; give --db DIR").arg(QDir::toNativeSeparators(file)));
    } else if (!Database::holdsDatabase(dir)) {
        throw Error(QStringLiteral("The job %1 names the database %2, which does not exist")
                        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(dir)));
    } else {
        inv.db = dir;
    }
    const QString project = job.commandProjectName.trimmed();
    if (inv.project || project.isEmpty() || !Database::holdsDatabase(dir))
        return; // --db names its own database, whose check says what is wrong with it
    // A connection of its own, opened for this one question and closed before the result is
    // judged, so that the error path leaves nothing open.
    Database db;
    db.open(dir);
    // Both sides are put in upper case, so the job may spell the project's name in another case.
    const QVariant found = db.scalar(QStringLiteral("select count(*) from ProductProjects where upper(Project_Name) = upper(:n)"),
                                     {{QStringLiteral("n"), project}});
    db.close();
    if (found.toInt() == 0)
        throw Error(QStringLiteral("The job %1 names the project \"%2\", which is not in the database %3")
                        .arg(QDir::toNativeSeparators(file), project, QDir::toNativeSeparators(dir)));
    inv.project = project;
}

} // namespace quorimet
