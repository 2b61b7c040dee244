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
// invocation unless --db or --project name their own. Throws Error for a file
// that is no job definition, and for a job that names no database, a
// database that does not exist or a project the database does not hold (the
// desktop program warns and falls back; a script must not).
void applyJobFile(Workspace &workspace, Invocation &invocation);

} // namespace quorimet
