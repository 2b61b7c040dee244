#pragma once

#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorimet {

class SimpleGridLogic;
class TableWindows;
class Workspace;
struct Invocation;

// The output commands of quorimet-cli: reports, table printouts, the print
// selector's text files, the task plan, the compressed export and job files.
// They run the same operations as the desktop program's actions.
struct OutputCommandContext
{
    Workspace &workspace;
    TableWindows &tables;
    QStringList positional;
    QMultiHash<QString, QString> options;
    QStringList flags;
    // The table named by the first positional argument (and --sub-type),
    // shown for the current project.
    std::function<SimpleGridLogic &()> showTable;

    QString option(const QString &name) const { return options.value(name); }
    bool has(const QString &flag) const { return flags.contains(flag); }
};

// report product|results --method M [--size-unit U] (--pdf FILE | --text FILE)
void reportCommand(OutputCommandContext &context);
// print-table TABLE [--sub-type S] (--pdf FILE | --text FILE)
void printTableCommand(OutputCommandContext &context);
// print-selected DIR
void printSelectedCommand(OutputCommandContext &context);
// task-plan [--kinds design,code,test,document] [--delimiter D] [--output FILE]
void taskPlanCommand(OutputCommandContext &context);
// export-compressed FILE [--self-extracting]
void exportCompressedCommand(OutputCommandContext &context);
// save-job FILE
void saveJobCommand(OutputCommandContext &context);

// Checks the arguments of an output command before anything opens; throws
// UsageError. Other commands pass unchecked.
void checkOutputUsage(const QString &command, const QStringList &positional, const QMultiHash<QString, QString> &options);

// The global --job FILE: the job's database and project become those of the
// invocation unless --db or --project name their own. A job naming a database
// or project that does not exist is reported and the tool goes on as
// without it. Throws Error for a file that is no job definition.
void applyJobFile(Workspace &workspace, Invocation &invocation);

// The help text of the output commands and of --job.
QString outputCommandsHelp();
QString jobOptionHelp();

} // namespace quorimet
