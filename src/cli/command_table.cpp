// The table of commands, and what is made from it: the help, the checks of a
// command's arguments and the dispatch to its handler.

#include "commands.h"

namespace quorimet {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

ValueOption option(const char *name, const char *valueName = "VALUE")
{
    return ValueOption{s(name), s(valueName), false, false};
}

ValueOption requiredOption(const char *name, const char *valueName, bool assignment = false)
{
    return ValueOption{s(name), s(valueName), true, assignment};
}

const char *const Databases = "Databases";
const char *const Projects = "Projects";
const char *const Tables = "Tables (Actors, Use_Cases, Objects, Interfaces, Components, TestCases, Qualitys,\n"
                           "Resources, Risks, Influences, Productivitys)";
const char *const Interchange = "Interchange";
const char *const Estimation = "Estimation";

const char *const HelpHead =
    "Usage: quorimet-cli [--db DIR] [--project NAME] COMMAND [ARGUMENTS]\n"
    "\n"
    "Works on a Quorimet estimation database from scripts. Without --db it opens the\n"
    "database the desktop program would open (the last one used, else the default).\n"
    "Project commands work on --project NAME, else on the project used last, else on\n"
    "the first project.\n"
    "\n";

const char *const HelpTail =
    "FIELD is a column name in any letter case; numbers use \".\" as decimal separator; a\n"
    "code column takes its code (Use_Case_Type=BATC); an empty VALUE clears the field.\n"
    "Influence tables take --sub-type (COMO, COM2, FCPT, DAPT, OBPT, UPRJ, UPRD, TEST);\n"
    "without it they show the influences of the project's current method.\n"
    "\n"
    "Options:\n"
    "  --db DIR        work on the database in DIR (DIR must hold a database)\n"
    "  --project NAME  work on the project NAME (it must exist)\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the program version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the operation fails (the message is written to\n"
    "standard error), 2 on wrong usage.\n";

// The column at which the help's descriptions start.
constexpr int HelpColumn = 30;

const Command &commandNamed(const QString &name)
{
    for (const Command &command : commands())
        if (command.name == name)
            return command;
    throw UsageError{QStringLiteral("unknown command '%1'").arg(name)};
}

CommandArguments commandArguments(const Invocation &inv, const Command &command)
{
    CommandArguments result;
    const QStringList &args = inv.arguments;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            result.positional.append(a);
            continue;
        }
        const qsizetype eq = a.indexOf(u'=');
        const QString name = eq < 0 ? a : a.left(eq);
        if (command.valueOption(name)) {
            if (eq >= 0) {
                result.options.insert(name, a.mid(eq + 1));
            } else {
                if (i + 1 >= args.size())
                    throw UsageError{QStringLiteral("%1: option %2 needs a value").arg(inv.command, name)};
                result.options.insert(name, args.at(++i));
            }
        } else if (command.flags.contains(a)) {
            result.flags.append(a);
        } else {
            throw UsageError{QStringLiteral("%1: unknown option '%2'").arg(inv.command, a)};
        }
    }
    const int count = int(result.positional.size());
    if (count < command.minPositional || (command.maxPositional >= 0 && count > command.maxPositional)) {
        if (command.maxPositional == 0)
            throw UsageError{QStringLiteral("%1 takes no arguments").arg(inv.command)};
        if (command.maxPositional < 0)
            throw UsageError{QStringLiteral("%1 needs at least %2 argument(s), got %3")
                                 .arg(inv.command)
                                 .arg(command.minPositional)
                                 .arg(count)};
        throw UsageError{
            QStringLiteral("%1 needs %2 argument(s), got %3").arg(inv.command).arg(command.maxPositional).arg(count)};
    }
    return result;
}

// The help's lines of one command: its syntax, and its description from the
// help column on (beside a short syntax, below a long one).
QString commandHelp(const Command &command)
{
    QString text;
    // A syntax with a line break in it stands on lines of its own.
    const QStringList syntax = command.syntax.split(u'\n', Qt::SkipEmptyParts);
    qsizetype first = 0;
    if (!command.syntax.contains(u'\n') && 2 + syntax.first().size() < HelpColumn && !command.help.isEmpty()) {
        text += (QStringLiteral("  ") + syntax.first()).leftJustified(HelpColumn) + command.help.first() + u'\n';
        first = 1;
    } else {
        for (const QString &line : syntax)
            text += QStringLiteral("  ") + line + u'\n';
    }
    for (qsizetype i = first; i < command.help.size(); ++i)
        text += QString(HelpColumn, u' ') + command.help.at(i) + u'\n';
    return text;
}

} // namespace

const ValueOption *Command::valueOption(const QString &option) const
{
    for (const ValueOption &o : valueOptions)
        if (o.name == option)
            return &o;
    return nullptr;
}

const QList<Command> &commands()
{
    static const QList<Command> table = {
        {s("create-db"), s(Databases), s("create-db DIR [--force] [--no-sample]"),
         {s("create a new database in DIR from the shipped creation"),
          s("script and load the shipped productivity sample (not with"),
          s("--no-sample); a DIR that already holds a database is"), s("refused unless --force recreates it")},
         1, 1, {s("--force"), s("--no-sample")}, {}, -1, createDb},
        {s("info"), s(Databases), s("info"), {s("print the database version and directory")}, 0, 0, {}, {}, -1, info},
        {s("projects"), s(Databases), s("projects"),
         {s("list the projects: name, a tab and the project index,"), s("ordered by name")}, 0, 0, {}, {}, -1,
         projects},

        {s("new-project"), s(Projects), s("new-project NAME [FIELD=VALUE ...]"),
         {s("create a project with these values of its record")}, 1, -1, {}, {}, 1, newProject},
        {s("set-project"), s(Projects), s("set-project FIELD=VALUE ..."), {s("change values of the project record")},
         1, -1, {}, {}, 0, setProject},
        {s("show-project"), s(Projects), s("show-project"),
         {s("print the project record, one FIELD=VALUE line per column")}, 0, 0, {}, {}, -1, showProject},
        {s("save-project-as"), s(Projects), s("save-project-as NEWNAME"),
         {s("copy the project with all its rows under a new name")}, 1, 1, {}, {}, -1, saveProjectAs},
        {s("remove-project"), s(Projects), s("remove-project"), {s("delete the project and all its rows")}, 0, 0, {},
         {}, -1, removeProject},

        {s("rows"), s(Tables), s("rows TABLE [--sub-type S]"),
         {s("print the rows as the table's window shows them: a line"),
          s("of column names, then one tab-separated line per row")},
         1, 1, {}, {option("--sub-type", "S")}, -1, rows},
        {s("add-row"), s(Tables), s("add-row TABLE FIELD=VALUE ..."),
         {s("add one row and post it as its window would")}, 2, -1, {}, {option("--sub-type", "S")}, 1, addRow},
        {s("set-row"), s(Tables), s("set-row TABLE FIELD=VALUE ... --where FIELD=VALUE [--where ...]"),
         {s("change the project's rows that match every --where")}, 2, -1, {},
         {requiredOption("--where", "FIELD=VALUE", true), option("--sub-type", "S")}, 1, setRow},
        {s("delete-rows"), s(Tables), s("delete-rows TABLE [--sub-type S]"),
         {s("delete the project's rows of the table")}, 1, 1, {}, {option("--sub-type", "S")}, -1, deleteRows},

        {s("export-project"), s(Interchange), s("export-project FILE"), {s("write the project to an XML file")}, 1,
         1, {}, {}, -1, exportProject},
        {s("import-project"), s(Interchange), s("import-project FILE [--overwrite]"),
         {s("read an exported project; a project of the same name is"), s("replaced only with --overwrite")}, 1, 1,
         {s("--overwrite")}, {}, -1, importProject},
        {s("export-productivity"), s(Interchange), s("export-productivity FILE"),
         {s("write the productivity table to an XML file")}, 1, 1, {}, {}, -1, exportProductivity},
        {s("import-productivity"), s(Interchange), s("import-productivity FILE [--keep]"),
         {s("load productivity experience; the table is emptied first"),
          s("unless --keep (then rows of the same key are replaced)")},
         1, 1, {s("--keep")}, {}, -1, importProductivity},
        {s("import-csv"), s(Interchange), s("import-csv FILE ... [--clear]"),
         {s("load productivity experience from CSV files (--clear"), s("empties the table first)")}, 1, -1,
         {s("--clear")}, {}, -1, importCsv},
        {s("import-measurement"), s(Interchange), s("import-measurement FILE ...\n"),
         {s("import measurement files into the project (see"),
          s("docs/measurement_files.md); prints each import log")},
         1, -1, {}, {}, -1, importMeasurement},
        {s("xml-dump"), s(Interchange), s("xml-dump FILE [--structure]"), {s("print the node listing of an XML file")},
         1, 1, {s("--structure")}, {}, -1, xmlDump},
        {s("xml-write"), s(Interchange), s("xml-write FILE [--output OUT]"),
         {s("read an XML file and write it back structured (to"), s("standard output unless --output)")}, 1, 1, {},
         {option("--output", "OUT")}, -1, xmlWrite},

        {s("estimate"), s(Estimation),
         s("estimate --method CODE [--size-unit CODE] [--no-influence] [--no-resource]\n"
           "         [--no-risk] [--json]"),
         {s("run the estimation for the project; --size-unit gives"),
          s("the size unit of COCOMO-II; the three --no- flags turn a"),
          s("factor off for this run (otherwise the project's own"), s("switches hold)")},
         0, 0, {s("--no-influence"), s("--no-resource"), s("--no-risk"), s("--json")},
         {requiredOption("--method", "CODE"), option("--size-unit", "CODE")}, -1, estimate},
    };
    return table;
}

Invocation parseInvocation(const QStringList &args)
{
    Invocation inv;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        auto valueOf = [&](const QString &option) -> QString {
            if (a.startsWith(option + u'='))
                return a.mid(option.size() + 1);
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("option %1 needs a value").arg(option)};
            return args.at(++i);
        };
        if (!inv.command.isEmpty()) {
            inv.arguments.append(a);
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            inv.help = true;
        } else if (a == QLatin1String("--version")) {
            inv.version = true;
        } else if (a == QLatin1String("--db") || a.startsWith(QLatin1String("--db="))) {
            inv.db = valueOf(QStringLiteral("--db"));
        } else if (a == QLatin1String("--project") || a.startsWith(QLatin1String("--project="))) {
            inv.project = valueOf(QStringLiteral("--project"));
        } else if (a.startsWith(u'-')) {
            throw UsageError{QStringLiteral("unknown option '%1'").arg(a)};
        } else {
            inv.command = a;
        }
    }
    return inv;
}

QString helpText()
{
    QString text = s(HelpHead);
    QString group;
    for (const Command &command : commands()) {
        if (command.group != group) {
            if (!group.isEmpty())
                text += u'\n';
            group = command.group;
            text += group + QStringLiteral(":\n");
        }
        text += commandHelp(command);
    }
    return text + u'\n' + s(HelpTail);
}

void checkUsage(const Invocation &inv)
{
    const Command &command = commandNamed(inv.command);
    const CommandArguments args = commandArguments(inv, command);
    // Values given as FIELD=VALUE must have that form before any work starts.
    if (command.assignmentsFrom >= 0)
        parseAssignments(inv.command, args.positional.mid(command.assignmentsFrom));
    for (const ValueOption &o : command.valueOptions) {
        const QStringList values = args.options.values(o.name);
        // An empty FIELD=VALUE is refused by its form; an empty code is missing.
        if (o.required && (values.isEmpty() || (!o.assignment && values.first().isEmpty())))
            throw UsageError{QStringLiteral("%1 needs %2 %3").arg(inv.command, o.name, o.valueName)};
        if (o.assignment)
            parseAssignments(inv.command, values);
    }
}

void runCommand(Workspace &workspace, const Invocation &inv)
{
    const Command &command = commandNamed(inv.command);
    Cli cli(workspace, inv, command, commandArguments(inv, command));
    cli.run();
}

} // namespace quorimet
