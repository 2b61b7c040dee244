#pragma once

#include "cli.h"

namespace quorimet {

class Workspace;

// Splits the command line into the global options, the command and its own
// arguments. Throws UsageError.
Invocation parseInvocation(const QStringList &args);

// The text of --help: the command list, or with a command that command's
// syntax, description and example. Throws UsageError for an unknown command.
QString helpText(const QString &command = {});

// True for the name of a command of the table.
bool isCommand(const QString &name);

// Checks a command's arguments before anything touches a database. Throws
// UsageError.
void checkUsage(const Invocation &inv);

// Runs the command. Throws Abort (its message is already out) or Error.
void runCommand(Workspace &workspace, const Invocation &inv);

} // namespace quorimet
