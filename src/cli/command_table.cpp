// The table of commands, and what is made from it: the help, the checks of a
// command's arguments and the dispatch to its handler.

#include "accuracy_commands.h"
#include "commands.h"
#include "output_commands.h"

namespace quorimet {

namespace {

// Decodes the bytes as UTF-8 into a string of its own. The command table and the help texts keep
// narrow literals and pass them through here, so a character beyond ASCII in one of them comes out
// right as long as the source is saved as UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Turns a brace list of literals into a list with one entry per printed line. commandHelp adds the
// line break after each entry, so an entry needs none of its own. Shared paragraphs are joined to
// a command's own details with +, and a QString() between two of them prints as an empty line.
QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *t : texts)
        result << s(t);
    return result;
}

// An option that may be left out and takes free text. The two false values fill required and
// assignment, in the order ValueOption declares them. An optional option whose values are
// FIELD=VALUE, such as the --where of delete-rows, is built by neither helper and is written out
// as a ValueOption in the table.
ValueOption option(const char *name, const char *valueName)
{
    return ValueOption{s(name), s(valueName), false, false};
}

// An option the command refuses to run without. checkUsage enforces it: a plain one must be given
// with a value that is not empty, as --method of estimate. With assignment true the FIELD=VALUE
// form of its values is checked instead, as --where of set-row.
ValueOption requiredOption(const char *name, const char *valueName, bool assignment = false)
{
    return ValueOption{s(name), s(valueName), true, assignment};
}

// The runs that store only what they work out on the way; a size range
// given on the command line is stored with the project on purpose.
bool runWithoutSizeRange(const CommandArguments &args)
{
    // Asks whether the option was given, not what it says: "--size-range none" also makes this
    // false, because removing the stored range changes the project just as setting one does.
    return !args.options.contains(QStringLiteral("--size-range"));
}

// Tells the two forms of report apart. Printing the results needs an estimation run, which works
// out values on the way; the product form runs none, so the answer for it is false.
bool resultsReport(const CommandArguments &args)
{
    // value(0) gives an empty string when there is no first argument, so the comparison is then
    // false instead of reading past the end. Letter case does not count: "Results" is taken like
    // "results".
    return args.positional.value(0).compare(QLatin1String("results"), Qt::CaseInsensitive) == 0;
}

// For a command that has no option by which the user asks for something to be stored, so that the
// answer does not depend on the arguments. The parameter has no name but must stay, since the
// function is assigned to Command::runOnly.
bool always(const CommandArguments &)
{
    return true;
}

// The headings of the command list. commandList prints a heading when the group text differs from
// that of the command before, so the commands of one group must stand next to each other in the
// table; one placed elsewhere would make its heading appear twice.
const char *const Databases = "Databases";
const char *const Vocabulary = "What to write";
const char *const Projects = "Projects";
// This heading is two lines long, with the break inside the text. commandList adds the closing
// colon and line break after the second one.
const char *const Tables = "Tables (Actors, Use_Cases, Objects, Interfaces, Components, TestCases, Qualitys,\n"
                           "Resources, Risks, Influences, Productivitys)";
const char *const Interchange = "Interchange";
const char *const Estimation = "Estimation";
const char *const Output = "Output";
const char *const Help = "Help";

// The paragraphs several commands share.
const QStringList FieldValues = lines({
    "FIELD is a column name in any letter case ('fields TABLE' lists them); numbers",
    "use \".\" as decimal separator; a code column takes its code (Use_Case_Type=BATC;",
    "'codes FIELD' lists them); an empty VALUE clears the field.",
});
// Like FieldValues, this list is filled while the program starts, and the command table copies
// both when commands() is first called. Calling commands() from the initialiser of a global in
// another source file could therefore find them still empty.
const QStringList TableNames = lines({
    "TABLE is one of Actors, Use_Cases, Objects, Interfaces, Components, TestCases,",
    "Qualitys, Resources, Risks, Influences, Productivitys. Influences take --sub-type",
    "(COMO, COM2, FCPT, DAPT, OBPT, UPRJ, UPRD, TEST); without it they show the",
    "influences of the project's current method.",
});

// Stands above the command list and is not part of the help of a single command. It ends with an
// empty line, so commandList can begin directly with its first heading.
const char *const HelpHead =
    "Usage: quorimet-cli COMMAND [ARGUMENTS] [--db DIR] [--project NAME] [--job FILE] [--verbose]\n"
    "\n"
    "Works on a Quorimet estimation database from scripts. Without --db it opens the\n"
    "database the desktop program would open (the last one used, else the default).\n"
    "Project commands work on --project NAME, else on the project used last, else on\n"
    "the first project; the commands that delete act only on a project named with\n"
    "--project.\n"
    "\n";

// Follows the command list. The options described here are the ones parseInvocation takes out of
// the command line itself, so a change to them there has to be matched in this text.
const char *const HelpTail =
    "Options, before or after the command:\n"
    "  --db DIR        work on the database in DIR (DIR must hold a database)\n"
    "  --project NAME  work on the project NAME (it must exist)\n"
    "  --job FILE      work on the database and project a job definition (.Quorimet)\n"
    "                  names, unless --db or --project name their own\n"
    "  --verbose       also show the questions the tool answers itself\n"
    "  -h, --help      show this help, or after a command that command's help\n"
    "  --version       show the program version and exit\n"
    "  --              end of the options: every word after it is an argument\n"
    "                  (a project or file name that begins with \"-\")\n"
    "\n"
    "'quorimet-cli help COMMAND' or 'quorimet-cli COMMAND --help' shows a command's\n"
    "syntax, what it does and an example; docs/cli.md scripts a whole estimate.\n"
    "\n"
    "Exit status: 0 on success, 1 when the operation fails (the message is written to\n"
    "standard error), 2 on wrong usage, also for a name typed wrong (a table, field,\n"
    "method, size unit or sub-type; the nearest is suggested). Numbers are written\n"
    "with \".\" and without grouping whatever the locale.\n";

// The column at which the command list's summaries start.
constexpr int ListColumn = 42;

// Compares the whole name with letter case, so "Rows" is not found. The result is null for an
// unknown or empty name. Otherwise it points into the static table of commands(), which does not
// change after it is built, so the pointer stays good while the program runs.
const Command *findCommand(const QString &name)
{
    for (const Command &command : commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

// The candidates for the suggestion in commandNamed. "help" is among them because it has an entry
// in the table like the others.
QStringList commandNames()
{
    QStringList names;
    for (const Command &command : commands())
        names << command.name;
    return names;
}

// The throwing form of findCommand, for callers that cannot go on without a command. The reference
// leads into the static table, which is what lets a Cli keep it as a member.
const Command &commandNamed(const QString &name)
{
    if (const Command *command = findCommand(name))
        return *command;
    // didYouMean brings its own leading comma or returns nothing, so %2 follows the quote without
    // a blank: "unknown command 'rowz', did you mean rows?". Both values go into one arg call,
    // which replaces them in a single pass; a name that itself contains "%2" is left as typed.
    throw UsageError{QStringLiteral("unknown command '%1'%2").arg(name, didYouMean(name, commandNames()))};
}

// Sorts the words after the command into positional values, flags and option values by what the
// command's table entry allows, and checks their number. "set-row Objects Nr_Keys=2 --where
// Object_Name=Customer" gives the positional values "Objects" and "Nr_Keys=2" and one --where
// value. It has no side effects, so checkUsage can call it for its errors and runCommand again for
// its result.
CommandArguments commandArguments(const Invocation &inv, const Command &command)
{
    CommandArguments result;
    const QStringList &args = inv.arguments;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // The first "--" is dropped here and switches option reading off. A second one fails this
        // test, since optionsEnded is already set, and is kept as an ordinary argument.
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Two dashes make an option; a word with a single dash, such as "-5", counts as a
        // positional value. FIELD=VALUE words also land here, since they begin with the field's
        // name.
        if (optionsEnded || !a.startsWith(QLatin1String("--"))) {
            result.positional.append(a);
            continue;
        }
        // The first "=" separates name and value, so a value may contain further ones:
        // "--where=Object_Name=Customer" gives the name "--where" and the value
        // "Object_Name=Customer".
        const qsizetype eq = a.indexOf(u'=');
        const QString name = eq < 0 ? a : a.left(eq);
        // Options with a value are looked up before flags, by the part in front of "=". A name
        // listed under both in a table entry would therefore be read as an option with a value.
        if (command.valueOption(name)) {
            if (eq >= 0) {
                // insert keeps earlier values of the same name, which is what lets --where be
                // repeated. For an option read with CommandArguments::option the last one typed
                // counts, because value() of a QMultiHash returns the most recent entry: "--trials
                // 100 --trials 200" gives 200. "--output=" stores an empty value.
                result.options.insert(name, a.mid(eq + 1));
            } else {
                // With the "=" missing the value is the next word, so an option at the very end
                // has none and at(++i) would read past the list.
                if (i + 1 >= args.size())
                    throw UsageError{QStringLiteral("%1: option %2 needs a value").arg(inv.command, name)};
                // The increment consumes the value, so the loop does not see it again as an
                // argument. The word is taken whatever it looks like, even when it begins with
                // dashes.
                result.options.insert(name, args.at(++i));
            }
        } else if (command.flags.contains(a)) {
            // Flags are compared as the whole word, so "--json=yes" does not count as --json and
            // ends as an unknown option. A flag given twice is listed twice, which changes nothing
            // for has().
            result.flags.append(a);
        } else {
            // The suggestion draws on this command's own flags and options. The global options are
            // not among the candidates, since parseInvocation has already taken them out.
            QStringList known = command.flags;
            for (const ValueOption &o : command.valueOptions)
                known << o.name;
            throw UsageError{QStringLiteral("%1: unknown option '%2'%3").arg(inv.command, a, didYouMean(a, known))};
        }
    }
    const int count = int(result.positional.size());
    // A maximum of -1 means no upper limit, so it has to be excluded before the count is compared
    // with it; otherwise even a count of 0 would be too many.
    if (count < command.minPositional || (command.maxPositional >= 0 && count > command.maxPositional)) {
        // With a maximum of 0 the failure can only be too many arguments, so the message needs no
        // numbers.
        if (command.maxPositional == 0)
            throw UsageError{QStringLiteral("%1 takes no arguments").arg(inv.command)};
        // Without an upper limit only too few arguments can lead here, hence "at least" and the
        // minimum. "set-project" without a value reports that it needs at least 1, got 0.
        if (command.maxPositional < 0)
            throw UsageError{QStringLiteral("%1 needs at least %2 argument(s), got %3")
                                 .arg(inv.command)
                                 .arg(command.minPositional)
                                 .arg(count)};
        // Names the maximum as the required number. That is exact where minimum and maximum are
        // equal, which holds for the table's limited commands except help. A new command with a
        // true range, say 1 to 3 arguments, would need a message of its own.
        throw UsageError{
            QStringLiteral("%1 needs %2 argument(s), got %3").arg(inv.command).arg(command.maxPositional).arg(count)};
    }
    return result;
}

// The command list: each command's syntax and its one line.
QString commandList()
{
    // The text grows in table order; nothing is sorted here, so the order of the entries in
    // commands() is the order the user sees.
    QString text;
    QString group;
    for (const Command &command : commands()) {
        if (command.group != group) {
            // The group is still empty at the first command, so the empty line comes between
            // groups and not above the first heading.
            if (!group.isEmpty())
                text += u'\n';
            group = command.group;
            text += group + QStringLiteral(":\n");
        }
        // A brief form already includes the command's name, while usage() puts the name in front
        // of the syntax. Adding the name here for both would print it twice for the commands with
        // a brief form.
        const QString usage = QStringLiteral("  ") + (command.brief.isEmpty() ? command.usage() : command.brief);
        // Pads to the summary column while at least two blanks remain. "  info [--json]" has 15
        // characters and gets 27 blanks, to reach 42. "  export-compressed FILE
        // [--self-extracting]" has 44, so it gets just two blanks and its summary starts further
        // right; padding alone would leave no gap there.
        text += (usage.size() + 2 <= ListColumn ? usage.leftJustified(ListColumn) : usage + QStringLiteral("  "))
                + command.summary + u'\n';
    }
    return text;
}

// The help of one command. It prints the full syntax from usage() even where the list uses the
// brief form, so what a brief form hides behind [OPTIONS] can be read here.
QString commandHelp(const Command &command)
{
    QString text = QStringLiteral("Usage: quorimet-cli ") + command.usage() + QStringLiteral("\n\n");
    for (const QString &line : command.details)
        text += line + u'\n';
    // The sentence comes from the same switch that checkUsage enforces, so a deleting command gets
    // it without repeating it in its details, and help and check cannot disagree.
    if (command.namedProjectOnly)
        text += QStringLiteral("\nIt deletes, so it acts only on a project named with --project.\n");
    // The program name is put in front here, so an entry's example has to begin with the command's
    // own name.
    text += QStringLiteral("\nExample:\n  quorimet-cli ") + command.example + u'\n';
    return text;
}

} // namespace

// Looks for the option by its full name with the leading dashes and with letter case. Null tells
// commandArguments to try the flags next. The pointer leads into this command's list and is good
// as long as the command is.
const ValueOption *Command::valueOption(const QString &option) const
{
    for (const ValueOption &o : valueOptions)
        if (o.name == option)
            return &o;
    return nullptr;
}

// Builds the table on the first call and returns the same list from then on. Callers keep pointers
// and references into it (findCommand, the Cli's command), so it must stay static and constant;
// returning a copy would leave them dangling.
const QList<Command> &commands()
{
    // The initialisers must follow the order in which Command declares its members; a member left
    // out keeps its default, so an entry takes no arguments and changes nothing unless it says so.
    // An entry cannot have an option named like a global one (--db, --project, --job, --verbose,
    // --version, --help), because parseInvocation removes those words first. Options are checked
    // against flags and valueOptions, not against syntax or details, so a new option has to be
    // entered in both kinds of place.
    static const QList<Command> table = {
        {.name = s("create-db"),
         .group = s(Databases),
         .syntax = s("DIR [--force] [--no-sample]"),
         .summary = s("create a database"),
         .details = lines({
             "Creates a new database in DIR from the shipped creation script and loads the",
             "shipped productivity sample into it, as the desktop program's first start does.",
             "A DIR that already holds a database is refused unless --force recreates it",
             "(its projects are lost); --no-sample leaves the productivity table empty.",
         }),
         .example = s("create-db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .flags = {s("--force"), s("--no-sample")},
         .handler = createDb},
        {.name = s("copy-db"),
         .group = s(Databases),
         .syntax = s("FROM TO [--force]"),
         .summary = s("copy a whole database to another location"),
         .details = lines({
             "Copies every table of the database at FROM into a new database at TO. Either",
             "may be a directory or a server URL postgresql://[user@]host[:port]/dbname, so",
             "that a database moves between the embedded engine and a server both ways. A TO",
             "that already holds a database is refused unless --force replaces its content.",
             "The copy is one unit: a failure leaves TO as it was.",
         }),
         .example = s("copy-db estimates/db1 postgresql://estimator@dbhost/team"),
         .minPositional = 2,
         .maxPositional = 2,
         .flags = {s("--force")},
         .handler = copyDb},
        {.name = s("info"),
         .group = s(Databases),
         .syntax = s("[--json]"),
         .summary = s("print the database version and directory"),
         .details = lines({
             "Prints the version and the directory of the database that --db names, or",
             "without --db of the one the desktop program would open; --json prints one",
             "JSON object (version, directory).",
         }),
         .example = s("info --json --db estimates/db1"),
         .flags = {s("--json")},
         .handler = info},
        {.name = s("projects"),
         .group = s(Databases),
         .syntax = s("[--json]"),
         .summary = s("list the projects and their indexes"),
         .details = lines({
             "Prints one line per project: its name, a tab and its project index, ordered",
             "by name; --json prints a JSON array of objects (name, index).",
         }),
         .example = s("projects --db estimates/db1"),
         .flags = {s("--json")},
         .handler = projects},

        {.name = s("fields"),
         .group = s(Vocabulary),
         .syntax = s("TABLE [--json]"),
         .summary = s("list a table's fields: type, rules, codes"),
         .details = lines({
             "Prints one tab-separated line per field a script can set: its name, its type",
             "(text, integer, number or code), whether it is required (\"computed\" fields",
             "are set by the program), its range or length, and the code table of a code",
             "field, whose codes 'codes FIELD' lists. TABLE is ProductProjects for the",
             "project record, or a table of rows (see 'help rows'). --json prints a JSON",
             "array of objects (field, type, required, range, code_table).",
         }),
         .example = s("fields ProductProjects --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .flags = {s("--json")},
         .handler = fields},
        {.name = s("codes"),
         .group = s(Vocabulary),
         .syntax = s("FIELD [--sub-type S] [--json]"),
         .summary = s("list a code field's codes and meanings"),
         .details = lines({
             "Prints one line per valid code of FIELD: the code, a tab and its meaning.",
             "FIELD is a code column of any table (Project_Type, Project_Technology,",
             "Object_Type, ...), or method (the estimation methods), size-unit (the size",
             "units of COCOMO-II) or sub-type (the influence sub-types). The levels of an",
             "influence (Planned_Influence, Actual_Influence) belong to a sub-type: give",
             "--sub-type S. --json prints a JSON array of objects (code, meaning).",
         }),
         .example = s("codes Planned_Influence --sub-type FCPT --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .flags = {s("--json")},
         .valueOptions = {option("--sub-type", "S")},
         .handler = codes},

        {.name = s("new-project"),
         .group = s(Projects),
         .syntax = s("NAME [FIELD=VALUE ...]"),
         .summary = s("create a project with these values"),
         .details = lines({
                        "Creates the project NAME with these values of its record, set as its window",
                        "would set them (a field's rule runs when it is left). Every required field",
                        "without a value is named in one message; a refused project leaves nothing",
                        "behind. 'fields ProductProjects' lists the fields.",
                        "",
                    })
                    + FieldValues,
         .example = s("new-project Tickets Product_Name_Long=\"Ticket system\" Product_Name_Short=TICKETS "
                      "Product_Type=PC Project_Type=DEVL Project_Technology=PROC Maximum_Effort=100 "
                      "Monthly_Personnel_Cost=8000 Requirement_Change_Rate=0.1 Overhead_Rate=0.2 --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = -1,
         .assignmentsFrom = 1,
         .writes = true,
         .handler = newProject},
        {.name = s("set-project"),
         .group = s(Projects),
         .syntax = s("FIELD=VALUE ..."),
         .summary = s("change values of the project record"),
         .details = lines({"Changes values of the project record and posts it as its window would.", ""})
                    + FieldValues,
         .example = s("set-project Maximum_Effort=200 --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = -1,
         .assignmentsFrom = 0,
         .writes = true,
         .handler = setProject},
        {.name = s("show-project"),
         .group = s(Projects),
         .syntax = s("[--json]"),
         .summary = s("print the project record"),
         .details = lines({"Prints the project record, one FIELD=VALUE line per column; --json prints",
                           "one JSON object of the columns."}),
         .example = s("show-project --project Tickets --db estimates/db1"),
         .flags = {s("--json")},
         .handler = showProject},
        {.name = s("save-project-as"),
         .group = s(Projects),
         .syntax = s("NEWNAME"),
         .summary = s("copy the project with all its rows"),
         .details = lines({"Copies the project with all its rows under a new name; the copy becomes the",
                           "project used last."}),
         .example = s("save-project-as \"Tickets v2\" --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .writes = true,
         .handler = saveProjectAs},
        {.name = s("remove-project"),
         .group = s(Projects),
         .summary = s("delete a project and all its rows"),
         .details = lines({"Deletes the project and all its rows."}),
         .example = s("remove-project --project \"Tickets v2\" --db estimates/db1"),
         .namedProjectOnly = true,
         .writes = true,
         .handler = removeProject},

        {.name = s("rows"),
         .group = s(Tables),
         .syntax = s("TABLE [--sub-type S] [--json]"),
         .summary = s("print a table's rows"),
         .details = lines({
                        "Prints the project's rows of TABLE as its window shows them: a line of column",
                        "names, then one tab-separated line per row. A code column shows its code and",
                        "its meaning (\"DATA = Data table\"). --json prints one JSON object: the table,",
                        "its columns and its rows, a code column's value as {code, meaning}.",
                        "",
                    })
                    + TableNames,
         .example = s("rows Influences --sub-type FCPT --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .flags = {s("--json")},
         .valueOptions = {option("--sub-type", "S")},
         .handler = rows},
        {.name = s("add-row"),
         .group = s(Tables),
         .syntax = s("TABLE FIELD=VALUE ..."),
         .summary = s("add one row"),
         .details = lines({"Adds one row to the project's TABLE and posts it as its window would.", ""})
                    + TableNames + QStringList{QString()} + FieldValues,
         .example = s("add-row Objects Object_Name=Customer Object_Type=DATA Nr_Relations=2 Nr_Methods=3 "
                      "Nr_Keys=1 Nr_Attributes=10 Change_Rate=1 --project Tickets --db estimates/db1"),
         .minPositional = 2,
         .maxPositional = -1,
         .valueOptions = {option("--sub-type", "S")},
         .assignmentsFrom = 1,
         .writes = true,
         .handler = addRow},
        {.name = s("set-row"),
         .group = s(Tables),
         .syntax = s("TABLE FIELD=VALUE ... --where FIELD=VALUE [--where ...]"),
         .brief = s("set-row TABLE F=V ... --where F=V"),
         .summary = s("change the rows that match"),
         .details = lines({
                        "Changes the project's rows of TABLE that match every --where: a number",
                        "matches as a number, a text without regard to letter case.",
                        "",
                    })
                    + TableNames + QStringList{QString()} + FieldValues,
         .example = s("set-row Influences --sub-type FCPT Planned_Influence=500 --where \"Influence_Name=01 Data "
                      "communications\" --project Tickets --db estimates/db1"),
         .minPositional = 2,
         .maxPositional = -1,
         .valueOptions = {requiredOption("--where", "FIELD=VALUE", true), option("--sub-type", "S")},
         .assignmentsFrom = 1,
         .writes = true,
         .handler = setRow},
        {.name = s("delete-rows"),
         .group = s(Tables),
         .syntax = s("TABLE [--sub-type S] [--where FIELD=VALUE ...]"),
         .brief = s("delete-rows TABLE [--where F=V]"),
         .summary = s("delete a project's rows of a table"),
         .details = lines({"Deletes the rows of TABLE that belong to the project named with --project;",
                           "with --where only those that match every --where (as set-row matches them).",
                           ""})
                    + TableNames,
         .example = s("delete-rows Objects --where Object_Name=Customer --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .valueOptions = {option("--sub-type", "S"), ValueOption{s("--where"), s("FIELD=VALUE"), false, true}},
         .namedProjectOnly = true,
         .writes = true,
         .handler = deleteRows},

        {.name = s("export-project"),
         .group = s(Interchange),
         .syntax = s("FILE"),
         .summary = s("write the project to an XML file"),
         .details = lines({"Writes the project with all its rows to an XML file that import-project reads."}),
         .example = s("export-project tickets.xml --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .handler = exportProject},
        {.name = s("import-project"),
         .group = s(Interchange),
         .syntax = s("FILE [--overwrite]"),
         .summary = s("read an exported project"),
         .details = lines({
             "Reads a project that export-project wrote. A project of the same name is",
             "replaced only with --overwrite, and only when --project names it: the import",
             "never replaces any other project. The imported project becomes the current",
             "one and its record is posted as the desktop posts it, so its derived sizes",
             "and the experience's costs follow this database's productivity table.",
         }),
         .example = s("import-project tickets.xml --overwrite --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .flags = {s("--overwrite")},
         .writes = true,
         .check = checkImportProjectUsage,
         .handler = importProject},
        {.name = s("export-productivity"),
         .group = s(Interchange),
         .syntax = s("FILE"),
         .summary = s("write the productivity table to XML"),
         .details = lines({"Writes the productivity table (the experience of finished projects) to an XML",
                           "file that import-productivity reads."}),
         .example = s("export-productivity experience.xml --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .handler = exportProductivity},
        {.name = s("import-productivity"),
         .group = s(Interchange),
         .syntax = s("FILE [--keep]"),
         .summary = s("load productivity experience from XML"),
         .details = lines({"Loads productivity experience from an XML file; the table is emptied first",
                           "unless --keep (then the file's rows replace those of the same key)."}),
         .example = s("import-productivity experience.xml --keep --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .flags = {s("--keep")},
         .writes = true,
         .handler = importProductivity},
        {.name = s("import-csv"),
         .group = s(Interchange),
         .syntax = s("FILE ... [--clear]"),
         .summary = s("load productivity experience from CSV"),
         .details = lines({
             "Loads productivity experience from CSV files. Every file's header is checked",
             "before anything is changed. With --clear the table is emptied first and the",
             "clearing and all files are one unit: a refused row leaves the table as it was.",
             "Without --clear a refused row ends the import; the rows stored before it stay,",
             "and the message says how many of which file.",
             "",
             "The file is text (UTF-8 or Latin-1). Line 1 is a header that begins with",
             "  SizeUnit;ProjectType;Technology;",
             "and every further line gives six values separated by \";\":",
             "  size unit;project type;technology;name;units;person months",
             "for example",
             "  FCPT;DEVL;PROC;Billing;120;35,5",
             "  FCPT;;;\"Order entry\";300;80",
             "- size unit: a code (KLOC, KDSI, FCPT, DAPT, OBPT, UCPT, TEST, ERRO) or its long",
             "  name (locs, stmts, fcpts, dapts, obpts, ucpts, testpts, errors); line 2's",
             "  size unit holds for the whole file;",
             "- project type and technology: a code ('codes Project_Type', 'codes",
             "  Project_Technology') in any letter case, or its long name (Development,",
             "  Procedural, Object-oriented, ...); an empty value repeats the line before;",
             "- name: a name with a blank is written in double quotes;",
             "- units: a whole number; person months: a decimal comma or point.",
             "A line that does not give six values is skipped with a warning naming it.",
         }),
         .example = s("import-csv experience.csv --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = -1,
         .flags = {s("--clear")},
         .writes = true,
         .handler = importCsv},
        {.name = s("import-measurement"),
         .group = s(Interchange),
         .syntax = s("FILE ..."),
         .summary = s("import measurement files into the project"),
         .details = lines({"Imports measurement files into the project (docs/measurement_files.md",
                           "describes them) and prints the log each import writes."}),
         .example = s("import-measurement data/samples/tickets_code.xml --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = -1,
         .writes = true,
         .handler = importMeasurement},
        {.name = s("xml-dump"),
         .group = s(Interchange),
         .syntax = s("FILE [--structure]"),
         .summary = s("print the node listing of an XML file"),
         .details = lines({"Prints the node listing of an XML file as the import reads it; --structure",
                           "gives each node its level."}),
         .example = s("xml-dump tickets.xml --structure"),
         .minPositional = 1,
         .maxPositional = 1,
         .flags = {s("--structure")},
         .handler = xmlDump},
        {.name = s("xml-write"),
         .group = s(Interchange),
         .syntax = s("FILE [--output OUT]"),
         .summary = s("write an XML file back structured"),
         .details = lines({"Reads an XML file and writes it back structured, to standard output unless",
                           "--output names a file."}),
         .example = s("xml-write tickets.xml --output tickets-structured.xml"),
         .minPositional = 1,
         .maxPositional = 1,
         .valueOptions = {option("--output", "OUT")},
         .handler = xmlWrite},

        {.name = s("estimate"),
         .group = s(Estimation),
         .syntax = s("--method CODE [--size-unit CODE] [--no-influence] [--no-resource] [--no-risk] [--ranges "
                     "[--trials N] [--seed S] [--size-range LOW,HIGH|none]] [--json]"),
         .brief = s("estimate --method CODE [OPTIONS]"),
         .summary = s("run the estimation for the project"),
         .details = lines({
             "Runs the estimation of the project with the method CODE ('codes method' lists",
             "the eight methods) and prints one \"Caption: value unit\" line per result, the",
             "second opinion of another model for the same size, then the errors the run",
             "collected; --json prints one JSON object instead, with the project's name, the",
             "units of the values, the messages and \"second_opinion\".",
             "",
             "  --size-unit CODE  the size unit of COCOMO-II ('codes size-unit'); only with",
             "                    --method COM2",
             "  --no-influence, --no-resource, --no-risk",
             "                    turn a factor off for this run (otherwise the project's",
             "                    own switches hold)",
             "  --ranges          also P10, P50, P80 and P90 of effort, time and cost, drawn",
             "                    from how far the experience's own estimates were off",
             "                    (docs/accuracy.md)",
             "  --trials N        Monte Carlo trials of the ranges (default 10000)",
             "  --seed S          the seed of the trials (default 20170101): the same seed",
             "                    gives the same ranges",
             "  --size-range LOW,HIGH",
             "                    how far the measured size may be off, in percent of it",
             "                    (80,130); stored with the project, 'none' removes it",
             "  --json            one JSON object",
         }),
         .example = s("estimate --method FCPT --ranges --json --project Tickets --db estimates/db1"),
         .flags = {s("--no-influence"), s("--no-resource"), s("--no-risk"), s("--ranges"), s("--json")},
         .valueOptions = {requiredOption("--method", "CODE"), option("--size-unit", "CODE"), option("--trials", "N"),
                          option("--seed", "S"), option("--size-range", "LOW,HIGH")},
         .writes = true,
         .runOnly = runWithoutSizeRange,
         .check = checkEstimateUsage,
         .handler = estimate},
        {.name = s("accuracy"),
         .group = s(Estimation),
         .syntax = s("[--unit CODE] [--type CODE] [--technology CODE] [--json]"),
         .brief = s("accuracy [OPTIONS]"),
         .summary = s("how well the experience estimates its own projects"),
         .details = lines({
             "For every cell of the productivity table (size unit, project type and",
             "technology): its rows and, for the interpolation the run uses and for a line",
             "fitted through ln(person-months) against ln(units), the figures of each row",
             "estimated from the others: MMRE, MdMRE, PRED(25), bias and the share of rows",
             "inside their P10-P90 range; the fitted line's a, b and residual standard",
             "deviation; the outliers. A cell of fewer than 5 rows is thin: its line is",
             "fitted through every row of its size unit. docs/accuracy.md explains them.",
             "",
             "  --unit CODE, --type CODE, --technology CODE",
             "                    only the cells of that size unit, project type, technology",
             "  --json            one JSON object {\"cells\": [...]}",
         }),
         .example = s("accuracy --unit FCPT --json --db estimates/db1"),
         .flags = {s("--json")},
         .valueOptions = {option("--unit", "CODE"), option("--type", "CODE"), option("--technology", "CODE")},
         .handler = accuracy},
        {.name = s("compare"),
         .group = s(Estimation),
         .syntax = s("[--ranges [--trials N] [--seed S] [--size-range LOW,HIGH|none]] [--json]"),
         .brief = s("compare [OPTIONS]"),
         .summary = s("every method for the project, side by side"),
         .details = lines({
             "Runs each of the eight methods for the project as estimate runs it (the",
             "remembered COCOMO-II size unit, the project's switches) and prints its size,",
             "minimum effort, time and cost, or why it cannot run, then the spread between",
             "the methods that ran. It changes nothing in the database: what the runs write",
             "is undone.",
             "",
             "  --ranges, --trials N, --seed S, --size-range LOW,HIGH",
             "                    also each method's P10 and P90 of effort (as estimate)",
             "  --json            one JSON object {\"methods\": [...], \"spread\": {...}}",
         }),
         .example = s("compare --ranges --json --project Tickets --db estimates/db1"),
         .flags = {s("--ranges"), s("--json")},
         .valueOptions = {option("--trials", "N"), option("--seed", "S"), option("--size-range", "LOW,HIGH")},
         .writes = true,
         .runOnly = runWithoutSizeRange,
         .check = checkRangeUsage,
         .handler = compare},

        {.name = s("report"),
         .group = s(Output),
         .syntax = s("product|results [--method CODE] [--size-unit CODE] (--pdf FILE | --text FILE)"),
         .brief = s("report product|results [OPTIONS]"),
         .summary = s("the product/project or results report"),
         .details = lines({
             "Writes the product/project report of the project's record, or the results",
             "report of an estimation run with the method CODE (needed for results), as a",
             "PDF file or as a text file of one line per printed line.",
             "",
             "  --method CODE     the estimation method of the results ('codes method')",
             "  --size-unit CODE  the size unit of COCOMO-II; without it the unit used last",
             "  --pdf FILE        an A4 PDF file",
             "  --text FILE       a text file",
         }),
         .example = s("report results --method FCPT --pdf tickets.pdf --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .valueOptions = {option("--method", "CODE"), option("--size-unit", "CODE"), option("--pdf", "FILE"),
                          option("--text", "FILE")},
         .runOnly = resultsReport,
         .check = checkReportUsage,
         .handler = reportCommand},
        {.name = s("print-table"),
         .group = s(Output),
         .syntax = s("TABLE [--sub-type S] (--pdf FILE | --text FILE)"),
         .brief = s("print-table TABLE [OPTIONS]"),
         .summary = s("the printout of a table's rows"),
         .details = lines({"Writes the printout of the project's rows of a table, with the columns its",
                           "window shows, as a PDF file or a text file."}),
         .example = s("print-table Objects --text objects.txt --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .valueOptions = {option("--sub-type", "S"), option("--pdf", "FILE"), option("--text", "FILE")},
         .check = checkPrintTableUsage,
         .handler = printTableCommand},
        {.name = s("print-selected"),
         .group = s(Output),
         .syntax = s("DIR [--method CODE]"),
         .summary = s("both printouts as text files in DIR"),
         .details = lines({"Writes the product/project printout and the results printout of the",
                           "method CODE (without --method the project's current method) into DIR,",
                           "named as the desktop program names them (PROJECT_ProductProjects.DB.TXT,",
                           "PROJECT_METHOD_Results.TXT)."}),
         .example = s("print-selected printouts --method FCPT --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .valueOptions = {option("--method", "CODE")},
         .runOnly = always,
         .handler = printSelectedCommand},
        {.name = s("task-plan"),
         .group = s(Output),
         .syntax = s("[--kinds design,code,test,document] [--delimiter D] [--output FILE]"),
         .brief = s("task-plan [OPTIONS]"),
         .summary = s("the task plan as CSV text"),
         .details = lines({
             "Writes the task plan of the project: for each kind a line with its name,",
             "then one line per object, interface and use case, ended by CR LF.",
             "",
             "  --kinds LIST      the kinds, comma-separated (default: the settings file's)",
             "  --delimiter D     between the fields; TAB means the tab character (default:",
             "                    the settings file's TaskPlan.Delimiter)",
             "  --output FILE     a CSV file instead of standard output",
         }),
         .example = s("task-plan --kinds design,test --delimiter TAB --project Tickets --db estimates/db1"),
         .valueOptions = {option("--kinds", "LIST"), option("--delimiter", "D"), option("--output", "FILE")},
         .check = checkTaskPlanUsage,
         .handler = taskPlanCommand},
        {.name = s("export-compressed"),
         .group = s(Output),
         .syntax = s("FILE [--self-extracting]"),
         .summary = s("archive the database with arj"),
         .details = lines({"Archives every file of the database folder into FILE with the arj archiver",
                           "(Debian package arj); --self-extracting makes a self-extracting archive.",
                           "An older archive of that name is replaced only by a complete new one."}),
         .example = s("export-compressed db1-save.arj --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .flags = {s("--self-extracting")},
         .handler = exportCompressedCommand},
        {.name = s("save-job"),
         .group = s(Output),
         .syntax = s("FILE"),
         .summary = s("write a job definition file"),
         .details = lines({"Writes a job definition (FILE ends with .Quorimet) naming the database and",
                           "the project; the desktop program opens it, and --job FILE reads it."}),
         .example = s("save-job tickets.Quorimet --project Tickets --db estimates/db1"),
         .minPositional = 1,
         .maxPositional = 1,
         .handler = saveJobCommand},

        {.name = s("help"),
         .group = s(Help),
         .syntax = s("[COMMAND]"),
         .summary = s("show a command's help, or this list"),
         .details = lines({"Shows a command's syntax, what it does and an example; without COMMAND the",
                           "list of commands. 'COMMAND --help' shows the same."}),
         .example = s("help estimate"),
         .maxPositional = 1},
    };
    return table;
}

// Reads the whole command line once from left to right. The global options are taken out wherever
// they stand, the first other word becomes the command, and the rest is passed on unjudged, since
// the command is not looked up here. "--db d1 rows Objects --json --project Tickets" gives db
// "d1", project "Tickets", command "rows" and the arguments "Objects" and "--json". A global
// option given twice keeps its last value.
Invocation parseInvocation(const QStringList &args)
{
    Invocation inv;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // After "--" every word is an argument, even one that begins with "-".
        if (optionsEnded) {
            // The command itself may come after the "--". "-- rows --json" makes rows the command
            // and passes on "--" and "--json", so commandArguments reads "--json" as a positional
            // value and not as a flag.
            if (inv.command.isEmpty()) {
                inv.command = a;
                inv.arguments.append(QStringLiteral("--")); // nor do the command's own options follow
            } else {
                inv.arguments.append(a);
            }
            continue;
        }
        // This test comes before the global options, so from here on words such as "--db" are
        // plain arguments as well. With no command yet there is nothing to pass the mark on to;
        // optionsEnded remembers it until the command is found.
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            if (!inv.command.isEmpty())
                inv.arguments.append(a); // the command's own arguments end their options here too
            continue;
        }
        // Reads the value in either spelling, "--db=DIR" or "--db DIR". It captures i by
        // reference, so in the second spelling the value is consumed and the loop goes on behind
        // it. "--db=" yields an empty value, which is still different from an option not given,
        // since the members are optionals.
        auto valueOf = [&](const QString &option) -> QString {
            if (a.startsWith(option + u'='))
                return a.mid(option.size() + 1);
            // The option is the last word, so there is no value to take. Reading on would go past
            // the end of the list.
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("option %1 needs a value").arg(option)};
            // The next word is the value even when it begins with a dash, so a project whose name
            // looks like an option can be given as "--project NAME".
            return args.at(++i);
        };
        // The global options mean the same before and after the command.
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            // The loop goes on after this, because the command may still follow: "--help rows" and
            // "rows --help" have the same result. The topic is settled after the loop for that
            // reason.
            inv.help = true;
        } else if (a == QLatin1String("--version")) {
            inv.version = true;
        } else if (a == QLatin1String("--verbose")) {
            inv.verbose = true;
        } else if (a == QLatin1String("--db") || a.startsWith(QLatin1String("--db="))) {
            // The condition accepts the bare word or the word with "=", not every word with this
            // beginning. "--dbx" is thus no --db and is treated like other unknown options.
            inv.db = valueOf(QStringLiteral("--db"));
        } else if (a == QLatin1String("--project") || a.startsWith(QLatin1String("--project="))) {
            inv.project = valueOf(QStringLiteral("--project"));
        } else if (a == QLatin1String("--job") || a.startsWith(QLatin1String("--job="))) {
            inv.job = valueOf(QStringLiteral("--job"));
        } else if (!inv.command.isEmpty()) {
            // Kept as typed, because which options are valid depends on the command and is decided
            // in commandArguments. The global options were tested first, so a value that is
            // spelled like one must be joined to its option: "--output=--verbose" arrives here
            // whole, while "--output --verbose" would set verbose.
            inv.arguments.append(a);
        } else if (a.startsWith(u'-')) {
            // Before the command a word with a leading dash can be nothing but a global option, so
            // an unknown one ends the parsing at once instead of being mistaken for the command.
            throw UsageError{QStringLiteral("unknown option '%1'").arg(a)};
        } else {
            inv.command = a;
        }
    }
    if (inv.command == QLatin1String("help")) {
        // A "--" may have been passed on in front of the topic. "-- help estimate" arrives as the
        // two arguments "--" and "estimate"; without the removal it would be refused as two
        // commands.
        inv.arguments.removeAll(QStringLiteral("--"));
        if (inv.arguments.size() > 1)
            throw UsageError{QStringLiteral("help takes one command, got %1").arg(inv.arguments.join(u' '))};
        // "help --help" is the help of help.
        inv.helpTopic = inv.arguments.isEmpty() && inv.help ? inv.command : inv.arguments.value(0);
        // Set after the topic, which reads help to see whether --help was typed as well. Set
        // earlier, a plain "help" would look like "help --help" and show the help of help instead
        // of the list.
        inv.help = true;
    } else if (inv.help) {
        // For "--help" with no command the topic stays empty, which helpText answers with the
        // command list.
        inv.helpTopic = inv.command;
    }
    return inv;
}

// Answers for an exact name and does not throw, unlike commandNamed. "help" counts as a command
// too, although its entry has no handler.
bool isCommand(const QString &name)
{
    return findCommand(name) != nullptr;
}

// An empty name gives the whole list between its head and tail, another name the help of that
// command. A name not in the table throws UsageError with a suggestion, so "help rowz" ends as
// wrong usage.
QString helpText(const QString &command)
{
    if (!command.isEmpty())
        return commandHelp(commandNamed(command));
    return s(HelpHead) + commandList() + u'\n' + s(HelpTail);
}

// Finds wrong usage from the command line and the table alone; it takes no workspace, so it can
// run before a database is opened. The first failure throws and ends it. runCommand repeats the
// sorting of the arguments but not the checks made here, so this call has to come before it.
void checkUsage(const Invocation &inv)
{
    const Command &command = commandNamed(inv.command);
    // An unknown option or a wrong number of arguments already throws here, so what follows can
    // rely on both. The assignments start at the command's own position: for add-row it is 1,
    // which leaves out the table name, and for set-project 0. parseAssignments is called for its
    // error; the handler's values are not taken from this call.
    const CommandArguments args = commandArguments(inv, command);
    // Values given as FIELD=VALUE must have that form before any work starts.
    if (command.assignmentsFrom >= 0)
        parseAssignments(inv.command, args.positional.mid(command.assignmentsFrom));
    for (const ValueOption &o : command.valueOptions) {
        // All values given for the option, the most recent first, so first() is the one
        // CommandArguments::option returns. "--method FCPT --method=" is refused for that reason:
        // the last value is the one that would be used, and it is empty.
        const QStringList values = args.options.values(o.name);
        // An empty FIELD=VALUE is refused by its form; an empty code is missing.
        if (o.required && (values.isEmpty() || (!o.assignment && values.first().isEmpty())))
            throw UsageError{QStringLiteral("%1 needs %2 %3").arg(inv.command, o.name, o.valueName)};
        // Applies to optional ones as well, and to each repetition: one malformed --where among
        // several stops delete-rows before a row is touched.
        if (o.assignment)
            parseAssignments(inv.command, values);
    }
    // The project has to come from the command line itself. A name in a job file does not satisfy
    // this, because job files are applied later, in runCommand, and to a copy of the invocation.
    if (command.namedProjectOnly && !inv.project)
        throw UsageError{QStringLiteral("%1 deletes: name the project with --project NAME").arg(inv.command)};
    // Last, so a command's own check can count on the number and form of its arguments and on
    // required options being present. It sees the invocation as typed, without the names a job
    // file would add.
    if (command.check)
        command.check(inv, args);
}

// Carries out an invocation that checkUsage has accepted. An invocation with help set has to be
// answered from helpText before this point: the entry of "help" has no handler, and run() calls
// the handler without testing it.
void runCommand(Workspace &workspace, const Invocation &inv)
{
    const Command &command = commandNamed(inv.command);
    // A copy, because applyJobFile works on it and the caller's invocation is constant. It is
    // declared before the Cli on purpose: the Cli keeps a reference to it, and locals are
    // destroyed in reverse order, so the reference stays valid through the Cli's destructor.
    Invocation effective = inv;
    // Has to come before the Cli is used, since the handlers read the database and project from
    // this invocation when they open them.
    applyJobFile(workspace, effective);
    // The arguments are sorted anew and handed over by value, so the Cli owns them. The command is
    // passed as a reference into the static table and needs no copy.
    Cli cli(workspace, effective, command, commandArguments(effective, command));
    // The Cli lives as long as this call. When the handler returns, or an exception from it is
    // caught further up, its destructor releases the table windows and the temporary directory of
    // a private copy before the caller continues.
    cli.run();
}

} // namespace quorimet
