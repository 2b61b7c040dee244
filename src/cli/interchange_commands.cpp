// Files: project and productivity interchange, CSV and measurement imports,
// and the XML library's listing and writer.

#include "cli.h"
#include "output.h"

#include "base/output_file.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "database/data_module.h"
#include "database/database.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/productivity_csv.h"
#include "xml/import_header.h"
#include "xml/my_xml_node.h"
#include "xml/my_xml_node_list.h"
#include "xml/productivity_interchange.h"
#include "xml/project_interchange.h"
#include "xml/xml_entities.h"

#include <QDir>

#include <optional>
#include <QFile>
#include <QFileInfo>

namespace quorimet {

namespace {

// A missing file is said as missing, once, before an import starts and
// writes its log; nothing is imported when one of several files is missing.
void requireFiles(Cli &cli, const QStringList &files)
{
    for (const QString &file : files)
        if (!QFileInfo(file).isFile())
            cli.fail(QStringLiteral("File \"%1\" doesn't exist").arg(file));
}

int productivityRowCount(Cli &cli)
{
    return cli.ws().dataModule().db().scalar(QStringLiteral("select count(*) from Productivitys")).toInt();
}

} // namespace

void xmlDump(Cli &cli)
{
    TMyXMLNodeList list;
    list.LoadFromFile(cli.args().positional.first(), cli.args().has(QStringLiteral("--structure")));
    writeBytes(list.dumpBytes());
}

void xmlWrite(Cli &cli)
{
    TMyXMLNodeList list;
    list.LoadFromFile(cli.args().positional.first(), true);
    const QString output = cli.args().option(QStringLiteral("--output"));
    if (output.isEmpty() || OutputFile::isStandardOutput(output))
        writeBytes(list.asBytes());
    else
        list.SaveToFile(output);
}

void exportProject(Cli &cli)
{
    cli.openProject();
    Workspace &ws = cli.ws();
    const QString file = outputTarget(cli.args().positional.first());
    const QString name = ws.projectEntries().at(ws.selectedProjectEntry()).name;
    out().flush();
    ProjectInterchange(ws.dataModule().db(), ws.prompter(), cli.progress())
        .ExportProject(file, ws.currentProjectIndex(), name);
    confirmWritten(file, QStringLiteral("Project %1 exported to %2").arg(name, QDir::toNativeSeparators(file)));
}

namespace {

// The project an exported file holds; empty when the file cannot be read as
// one (the import then says why).
QString projectInFile(const QString &file)
{
    // Node by node, so that a file of any size is read in little memory; to
    // its end, as a file that does not read gives no name.
    try {
        TMyXMLNodeList list;
        std::optional<QString> name;
        list.ReadFileNodeByNode(file, [&name](const TMyXMLNode &node) {
            if (!name && node.isElement() && node.tagBytes() == "EXPORTED_PROJECT")
                name = xmlDecodeEntities(node.GetAttribute(QStringLiteral("Project_Name")));
            return true;
        });
        return name.value_or(QString());
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

void checkImportProjectUsage(const Invocation &inv, const CommandArguments &args)
{
    if (args.has(QStringLiteral("--overwrite")) && !inv.project)
        throw UsageError{QStringLiteral("import-project --overwrite replaces a project: name it with --project NAME")};
}

void importProject(Cli &cli)
{
    cli.openProject(false);
    Workspace &ws = cli.ws();
    const QString file = cli.args().positional.first();
    requireFiles(cli, {file});
    // Overwriting an existing project of the same name is the question the
    // file import asks; it is answered yes only for the project named on the
    // command line, so that no other project is ever replaced.
    const QString inFile = projectInFile(file);
    bool exists = false;
    for (const ProjectEntry &p : ws.projects())
        exists = exists || (!inFile.isEmpty() && p.name == inFile);
    if (exists && !cli.args().has(QStringLiteral("--overwrite")))
        cli.fail(QStringLiteral("%1: project %2 already exists; import-project --overwrite --project \"%2\" replaces it")
                     .arg(ProjectInterchange::NotLoaded, inFile));
    if (exists && inFile.compare(*cli.inv().project, Qt::CaseInsensitive) != 0)
        cli.fail(QStringLiteral("%1: the file holds project %2, not %3, the project named with --project")
                     .arg(ProjectInterchange::NotLoaded, inFile, *cli.inv().project));
    cli.prompter().setDefaultAnswer(exists);
    ImportFileContext context{ws.dataModule().db(), ws.prompter(), cli.progress(), ws.statusBar(), ws.settings()};
    // The desktop's import: the project becomes current and its record is
    // posted, so that the next estimate sees what the window would show.
    const ValueResult<int> imported = cli.windows().importProjectFile(context, file);
    if (!imported.ok)
        cli.fail(ProjectInterchange::NotLoaded);
    QString name;
    for (const ProjectEntry &p : ws.projects())
        if (p.index == imported.value)
            name = p.name;
    out() << "Project imported: " << name << '\t' << imported.value << Qt::endl;
}

void exportProductivity(Cli &cli)
{
    cli.openDatabase();
    Workspace &ws = cli.ws();
    const QString file = outputTarget(cli.args().positional.first());
    out().flush();
    ProductivityInterchange(&ws.prompter(), &cli.progress()).ExportProductivity(ws.dataModule().db(), file);
    confirmWritten(file, QStringLiteral("%1 productivity rows exported to %2")
                             .arg(productivityRowCount(cli))
                             .arg(QDir::toNativeSeparators(file)));
}

void importProductivity(Cli &cli)
{
    cli.openDatabase();
    Workspace &ws = cli.ws();
    const QString file = cli.args().positional.first();
    requireFiles(cli, {file});
    checkImportFile(ws.statusBar(), file, ProductivityInterchange::HeaderName);
    ProductivityInterchange interchange(&ws.prompter(), &cli.progress());
    // Without --keep the table is emptied first; with it the file's rows
    // replace those of the same key (the clearing question is answered No).
    const Result imported
        = interchange.ImportProductivity(ws.dataModule().db(), file, !cli.args().has(QStringLiteral("--keep")));
    if (!imported.ok)
        cli.fail(imported.message.isEmpty() ? QStringLiteral("File not loaded") : imported.message);
    out() << "Productivity table: " << productivityRowCount(cli) << " rows" << Qt::endl;
}

namespace {

// Why a file is no productivity CSV file, with what its first line must be.
QString notProductivityCsv(const QString &file)
{
    QStringList lines;
    readTextLines(file, &lines, nullptr, 1);
    const QString first = lines.value(0).left(60);
    return NotProductivityCsvMessage + file
           + QStringLiteral(": line 1 %1; it must begin with the header %2 ('help import-csv' shows the layout)")
                 .arg(first.trimmed().isEmpty() ? QStringLiteral("is empty") : QStringLiteral("reads \"%1\"").arg(first),
                      ProductivityCsvHeader);
}

} // namespace

void importCsv(Cli &cli)
{
    cli.openProject(false);
    const QStringList &files = cli.args().positional;
    // A file that cannot be read must not cost the experience already loaded.
    requireFiles(cli, files);
    for (const QString &file : files) {
        QFile probe(file);
        if (!probe.open(QIODevice::ReadOnly))
            cli.fail(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(file)));
    }
    // Nor a file that is no productivity CSV: every file is checked before the table is emptied.
    for (const QString &file : files)
        if (!productivityCsvEntryHeader(file))
            cli.fail(notProductivityCsv(file));
    // With --clear the clearing and the files are one unit: a refused row
    // leaves the table as it was. Without it, a refused row ends the import
    // and keeps what was stored before it, which the message counts.
    const bool clear = cli.args().has(QStringLiteral("--clear"));
    Database &db = cli.ws().dataModule().db();
    Database::Transaction transaction(db);
    if (clear)
        db.exec(QStringLiteral("delete from Productivitys"));
    ProductivityRowsLogic &rows = cli.windows().productivity();
    cli.windows().show(rows);
    QStringList imported;
    const auto reportImported = [&imported] {
        for (const QString &file : std::as_const(imported))
            out() << "Imported " << QDir::toNativeSeparators(file) << Qt::endl;
    };
    for (const QString &file : files) {
        const int before = productivityRowCount(cli);
        const Result result = importProductivityCsvFile(rows, file);
        if (!result.ok) {
            const QString reason
                = result.message.isEmpty() ? QStringLiteral("%1 was not imported").arg(file) : result.message;
            if (clear)
                cli.fail(reason + QStringLiteral("; nothing was imported and the productivity table is as it was"));
            const int stored = productivityRowCount(cli) - before;
            transaction.commit();
            reportImported();
            cli.fail(reason
                     + QStringLiteral("; %1 row(s) of %2 were stored before the refusal")
                           .arg(stored)
                           .arg(QDir::toNativeSeparators(file)));
        }
        imported << file;
    }
    transaction.commit();
    reportImported();
    out() << "Productivity table: " << productivityRowCount(cli) << " rows" << Qt::endl;
}

void importMeasurement(Cli &cli)
{
    cli.openProject();
    TMyStatusBarBase &statusBar = cli.ws().statusBar();
    const QStringList &files = cli.args().positional;
    requireFiles(cli, files);
    QStringList failures;
    for (const QString &file : files) {
        const ValueResult<QString> result = cli.windows().importMeasurementFile(file);
        if (!result.value.isEmpty())
            out() << "Import log: " << QDir::toNativeSeparators(result.value) << Qt::endl;
        if (result.ok) {
            out() << "Imported " << QDir::toNativeSeparators(file) << Qt::endl;
        } else {
            const QString message = ImportFileList::ImportError.arg(file, result.message);
            // A single file's failure is the command's own message below.
            if (files.size() > 1)
                statusBar.AddError(message, true);
            failures << message;
        }
    }
    // What the import list does after its files: the windows follow, and
    // the error metric is derived from the statements imported.
    cli.windows().importList().Finish();
    if (!failures.isEmpty())
        statusBar.StopWithError(files.size() == 1 ? failures.first()
                                                     : QStringLiteral("%1 of %2 files were not imported")
                                                           .arg(failures.size())
                                                           .arg(files.size()));
}

} // namespace quorimet
