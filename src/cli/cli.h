#pragma once

// The parts every command shares: the parsed command line, the table of
// commands, and the context a command's handler works in.

#include "base/progress.h"
#include "session/startup_view.h"

#include <QList>
#include <QMetaObject>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace quorimet {

class Database;
class Dataset;
class ScriptedPrompter;
class SimpleGridLogic;
class TableWindows;
class Workspace;
struct FieldDef;
struct LookupDef;

// A command line that asks for something the tool does not offer.
struct UsageError
{
    QString message;
};

struct Invocation
{
    std::optional<QString> db;
    std::optional<QString> project;
    std::optional<QString> job; // --job FILE: a job definition naming the database and project
    QString command;
    QStringList arguments;
    bool help = false;    // --help, -h, "help" or COMMAND --help
    QString helpTopic;    // the command the help is asked for; empty for the list
    bool version = false;
    bool verbose = false; // also show the questions the tool answers itself
};

// The arguments of one command: its positional values, its flags and the
// values of its options.
struct CommandArguments
{
    QStringList positional;
    QStringList flags;
    QMultiHash<QString, QString> options;

    bool has(const QString &flag) const { return flags.contains(flag); }
    QString option(const QString &name) const { return options.value(name); }
};

// FIELD=VALUE, split at the first "=".
struct Assignment
{
    QString field;
    QString value;
};

// Throws UsageError naming the command when a text is not FIELD=VALUE.
QList<Assignment> parseAssignments(const QString &command, const QStringList &texts);

class Cli;
using CommandHandler = void (*)(Cli &);
// Checks of a command's arguments beyond their number and form; throws UsageError.
using UsageCheck = void (*)(const Invocation &, const CommandArguments &);

// An option of a command that takes a value.
struct ValueOption
{
    QString name;
    QString valueName;       // as the usage message names it: "CODE", "FIELD=VALUE"
    bool required = false;   // the command refuses to run without it
    bool assignment = false; // its values are FIELD=VALUE
};

// One command: how it is written, what the help says of it, what its
// arguments must look like before anything touches a database, and the
// function that runs it.
struct Command
{
    QString name = {};
    QString group = {};              // the help's heading the command is listed under
    QString syntax = {};             // the arguments as the help writes them, after the name
    QString brief = {};              // the command list's shorter form of a long syntax, name included
    QString summary = {};            // the one line of the command list
    QStringList details = {};        // "help COMMAND": what it does, its options
    QString example = {};            // one command line, after "quorimet-cli "
    int minPositional = 0;
    int maxPositional = 0;           // -1: any number
    QStringList flags = {};
    QList<ValueOption> valueOptions = {};
    int assignmentsFrom = -1;        // positional arguments from this one on are FIELD=VALUE; -1: none
    bool namedProjectOnly = false;   // deletes: acts only on a project named with --project
    bool writes = false;             // changes the database: refused on one that can only be read
    // True when what this invocation writes is only what its run works out
    // on the way (default factor rows, priced experience, the results stored
    // with the project): on a database that can only be read it runs on a
    // private copy and stores nothing. None: never.
    bool (*runOnly)(const CommandArguments &) = nullptr;
    UsageCheck check = nullptr;
    CommandHandler handler = nullptr; // none: answered without a database (help)

    const ValueOption *valueOption(const QString &option) const;
    QString usage() const { return syntax.isEmpty() ? name : name + u' ' + syntax; }
};

// Every command, in the order the help lists them.
const QList<Command> &commands();


// What a command's handler works with: the workspace, the command line, and
// the table windows' logic once a project is open.
class Cli
{
public:
    Cli(Workspace &workspace, const Invocation &inv, const Command &command, CommandArguments args);
    // The prompter outlives the command: an answer function that reaches into
    // the table windows' engine must not survive them.
    ~Cli();
    Cli(const Cli &) = delete;
    Cli &operator=(const Cli &) = delete;

    void run() { m_command.handler(*this); }

    Workspace &ws() { return m_ws; }
    const Invocation &inv() const { return m_inv; }
    const CommandArguments &args() const { return m_args; }
    StartupView &view() { return m_view; }
    NullProgress &progress() { return m_progress; }
    TableWindows &windows() { return *m_windows; }
    ScriptedPrompter &prompter();
    Database &db();

    // Reports the message as the system's error and ends the command.
    [[noreturn]] void fail(const QString &message);

    // The database of --db, else the one the desktop program would open; the
    // project of --project must exist in it.
    void openDatabase();
    // The database and the table windows' logic, with no project chosen: what
    // the field definitions and code tables need.
    void openTables();
    // The database, the project of the command line (else the last, else the
    // first) and the table windows' logic around them.
    void openProject(bool projectRequired = true);
    // The current project's name.
    QString projectName();

    // The errors the status bar collected while the command ran, in order;
    // a later clearing of the bar does not lose them.
    const QStringList &collectedErrors() const { return m_collected; }

    // Sets one field of the dataset's current record from its command-line text.
    void assign(Dataset &ds, const Assignment &a, bool runExitRule);
    // Sets the values of the record being edited or inserted and posts it;
    // a refused value or post leaves nothing half-written.
    void assignAndPost(Dataset &ds, const QList<Assignment> &values, bool runExitRules);
    // The field a command line names; a name the table lacks is wrong usage
    // (UsageError) that names the nearest one.
    const FieldDef &fieldNamed(const Dataset &ds, const QString &name);
    // A refused record names its field by its title; a script needs the column.
    static void nameRefusedColumn(const Dataset &ds);
    // Which record a message is about: "the project record", "the new row of
    // Objects", "row 'Customer' of Objects".
    static QString rowPlace(const Dataset &ds);

private:
    // The code as the code table spells it; fails naming the valid codes.
    QVariant checkCode(Dataset &ds, const FieldDef &column, const QVariant &code);
    void followCollectedErrors();
    // Stops the command, naming the database, when the open database can only
    // be read.
    void requireWritable();
    // Moves the open connection to a private copy of the read-only database,
    // removed when the command ends; the database itself stays as it is.
    void runOnCopy();

    Workspace &m_ws;
    const Invocation &m_inv;
    const Command &m_command;
    CommandArguments m_args;
    NoStartupView m_view;
    NullProgress m_progress;
    std::unique_ptr<TableWindows> m_windows;
    QStringList m_collected;
    QStringList m_seen; // the bar's list as last looked at
    QMetaObject::Connection m_errorsFollowed;
    // The private copy a run works on when the database can only be read.
    std::unique_ptr<QTemporaryDir> m_runCopy;
    // Set once openDatabase has opened and checked the database.
    bool m_databaseOpened = false;
};

// The words of a command line nearest to a misspelt one, best first: those
// within a few edits, ignoring letter case.
QStringList nearestNames(const QString &name, const QStringList &candidates);
// ", did you mean X?" for the nearest candidate, or nothing.
QString didYouMean(const QString &name, const QStringList &candidates);

// A code table's codes and meanings as the lookup of a field reads them.
struct CodeChoice
{
    QString code;
    QString meaning;
};
QList<CodeChoice> codeChoices(Database &db, const LookupDef &lookup);
// "CODE = meaning, ..." for a message.
QString codeList(const QList<CodeChoice> &choices);

// The handlers, by subject.
void createDb(Cli &cli);
void copyDb(Cli &cli);
void info(Cli &cli);
void projects(Cli &cli);

void newProject(Cli &cli);
void setProject(Cli &cli);
void showProject(Cli &cli);
void saveProjectAs(Cli &cli);
void removeProject(Cli &cli);

// The table of the command's first argument (with --sub-type for the
// influences), shown for the project as its window would be.
SimpleGridLogic &showTable(Cli &cli);
// The same table found and checked, not shown.
SimpleGridLogic &findTable(Cli &cli);

void rows(Cli &cli);
void addRow(Cli &cli);
void setRow(Cli &cli);
void deleteRows(Cli &cli);

void exportProject(Cli &cli);
void importProject(Cli &cli);
void checkImportProjectUsage(const Invocation &inv, const CommandArguments &args);
void exportProductivity(Cli &cli);
void importProductivity(Cli &cli);
void importCsv(Cli &cli);
void importMeasurement(Cli &cli);
void xmlDump(Cli &cli);
void xmlWrite(Cli &cli);

void estimate(Cli &cli);
void checkEstimateUsage(const Invocation &inv, const CommandArguments &args);
// An estimation method the database does not offer is wrong usage; the
// message lists the methods.
void checkMethodName(Cli &cli, const QString &method);

void fields(Cli &cli);
void codes(Cli &cli);

} // namespace quorimet
