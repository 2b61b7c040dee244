#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorimet {

class Workspace;

// A command line that asks for something the tool does not offer.
struct UsageError
{
    QString message;
};

struct Invocation
{
    std::optional<QString> db;
    std::optional<QString> project;
    std::optional<QString> job;
    QString command;
    QStringList arguments;
    bool help = false;
    bool version = false;
};

// Splits the command line into the global options, the command and its own
// arguments. Throws UsageError.
Invocation parseInvocation(const QStringList &args);

// The text of --help.
QString helpText();

// Checks a command's arguments before anything touches a database. Throws
// UsageError.
void checkUsage(const Invocation &inv);

// Runs the command. Throws Abort (its message is already out) or Error.
void runCommand(Workspace &workspace, const Invocation &inv);

} // namespace quorimet
