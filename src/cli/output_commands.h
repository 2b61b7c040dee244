#pragma once

#include "cli.h"

namespace quorimet {

class Workspace;

// The output commands of quorimet-cli: reports, table printouts, the print
// selector's text files, the task plan, the compressed export and job files.
// They run the same operations as the desktop program's actions.

// report product|results [--method M] [--size-unit U] (--pdf FILE | --text FILE)
void reportCommand(Cli &cli);
void checkReportUsage(const Invocation &inv, const CommandArguments &args);
// print-table TABLE [--sub-type S] (--pdf FILE | --text FILE)
void printTableCommand(Cli &cli);
void checkPrintTableUsage(const Invocation &inv, const CommandArguments &args);
// print-selected DIR
void printSelectedCommand(Cli &cli);
// task-plan [--kinds design,code,test,document] [--delimiter D] [--output FILE]
void taskPlanCommand(Cli &cli);
void checkTaskPlanUsage(const Invocation &inv, const CommandArguments &args);
// export-compressed FILE [--self-extracting]
void exportCompressedCommand(Cli &cli);
// save-job FILE
void saveJobCommand(Cli &cli);

// The global --job FILE: the job's database and project become those of the
// invocation unless --db or --project name their own. A job naming a database
// or project that does not exist is reported and the tool goes on as
// without it. Throws Error for a file that is no job definition.
void applyJobFile(Workspace &workspace, Invocation &invocation);

} // namespace quorimet
