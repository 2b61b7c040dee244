/*
 * Parses the command line of the scripting tool and carries out the one command it names.
 * parseInvocation splits the global options from the command, checkUsage tests the command's
 * arguments without opening a database, and runCommand builds a Cli that parses them again and
 * dispatches to one method. Most of these methods open the database, many also a project with the
 * table windows' logic, and they act through that logic, so a script meets the rules that logic
 * applies. Questions the logic would ask a user are answered in advance through the
 * ScriptedPrompter. Errors travel as exceptions: UsageError for a wrong call, and fail() for an
 * operation that cannot be done. A new command needs an entry in commandSyntaxes() as well as a
 * branch in Cli::run().
 */
#include "commands.h"

#include "database/data_module.h"
#include "database/database.h"
#include "database/db_error.h"
#include "estimation/calculation_state.h"
#include "base/abort.h"
#include "base/errors.h"
#include "base/scripted_prompter.h"
#include "session/startup_view.h"
#include "base/status_bar.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/dataset.h"
#include "base/progress.h"
#include "tables/productivity_csv.h"
#include "xml/import_header.h"
#include "xml/my_xml_node_list.h"
#include "xml/productivity_interchange.h"
#include "xml/project_interchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace quorimet {

namespace {

// One stream, made on first use and shared by all output, so the text keeps its order in a single
// buffer. A line ended with '\n' stays in that buffer until flush() or Qt::endl; code that writes
// to stdout by another route must flush this stream first, as writeBytes() does.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// A refused record names its field by its title; a script needs the column.
void nameRefusedColumn(const Dataset &ds)
{
    // Without a selected field there is no column to name, and the error message has to stand
    // alone.
    if (ds.selectedField().isEmpty())
        return;
    // A code's text is shown by a lookup field; the script sets the code column.
    const FieldDef *field = ds.findField(ds.selectedField());
    // A selected name that the dataset does not know as a field is printed as it is, so the hint
    // is not lost.
    const QString column = field ? field->storageColumn() : ds.selectedField();
    err() << "quorimet-cli: (column " << column << ")" << Qt::endl;
}

// Kept in step with commandSyntaxes() by hand: nothing derives this text from the table or checks
// it against it. helpText() decodes it as Latin-1, so characters beyond that set would come out
// garbled.
const char *const HelpText =
    "Usage: quorimet-cli [--db DIR] [--project NAME] COMMAND [ARGUMENTS]\n"
    "\n"
    "Works on a Quorimet estimation database from scripts. Without --db it opens the\n"
    "database the desktop program would open (the last one used, else the default).\n"
    "Project commands work on --project NAME, else on the project used last, else on\n"
    "the first project.\n"
    "\n"
    "Databases:\n"
    "  create-db DIR [--force] [--no-sample]\n"
    "                              create a new database in DIR from the shipped creation\n"
    "                              script and load the shipped productivity sample (not with\n"
    "                              --no-sample); a DIR that already holds a database is\n"
    "                              refused unless --force recreates it\n"
    "  info                        print the database version and directory\n"
    "  projects                    list the projects: name, a tab and the project index,\n"
    "                              ordered by name\n"
    "\n"
    "Projects:\n"
    "  new-project NAME [FIELD=VALUE ...]\n"
    "                              create a project with these values of its record\n"
    "  set-project FIELD=VALUE ... change values of the project record\n"
    "  show-project                print the project record, one FIELD=VALUE line per column\n"
    "  save-project-as NEWNAME     copy the project with all its rows under a new name\n"
    "  remove-project              delete the project and all its rows\n"
    "\n"
    "Tables (Actors, Use_Cases, Objects, Interfaces, Components, TestCases, Qualitys,\n"
    "Resources, Risks, Influences, Productivitys):\n"
    "  rows TABLE [--sub-type S]   print the rows as the table's window shows them: a line\n"
    "                              of column names, then one tab-separated line per row\n"
    "  add-row TABLE FIELD=VALUE ...\n"
    "                              add one row and post it as its window would\n"
    "  set-row TABLE FIELD=VALUE ... --where FIELD=VALUE [--where ...]\n"
    "                              change the project's rows that match every --where\n"
    "  delete-rows TABLE [--sub-type S]\n"
    "                              delete the project's rows of the table\n"
    "\n"
    "Interchange:\n"
    "  export-project FILE         write the project to an XML file\n"
    "  import-project FILE [--overwrite]\n"
    "                              read an exported project; a project of the same name is\n"
    "                              replaced only with --overwrite\n"
    "  export-productivity FILE    write the productivity table to an XML file\n"
    "  import-productivity FILE [--keep]\n"
    "                              load productivity experience; the table is emptied first\n"
    "                              unless --keep (then rows of the same key are replaced)\n"
    "  import-csv FILE ... [--clear]\n"
    "                              load productivity experience from CSV files (--clear\n"
    "                              empties the table first)\n"
    "  import-measurement FILE ...\n"
    "                              import measurement files into the project (see\n"
    "                              docs/measurement_files.md); prints each import log\n"
    "  xml-dump FILE [--structure] print the node listing of an XML file\n"
    "  xml-write FILE [--output OUT]\n"
    "                              read an XML file and write it back structured (to\n"
    "                              standard output unless --output)\n"
    "\n"
    "Estimation:\n"
    "  estimate --method CODE [--size-unit CODE] [--no-influence] [--no-resource]\n"
    "           [--no-risk] [--json]\n"
    "                              run the estimation for the project; --size-unit gives\n"
    "                              the size unit of COCOMO-II; the three --no- flags turn a\n"
    "                              factor off for this run (otherwise the project's own\n"
    "                              switches hold)\n"
    "\n"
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

// The arguments of one command: its positional values, its flags and the
// values of its options.
struct CommandArguments
{
    // Arguments without a leading "--", in the order given. For the table commands the first is
    // the table name and the rest are FIELD=VALUE texts.
    QStringList positional;
    QStringList flags;
    // A multi-hash because --where may be given several times; set-row reads all of its values.
    QMultiHash<QString, QString> options;

    bool has(const QString &flag) const { return flags.contains(flag); }
    // For a repeated option value() returns the one inserted last, so "--method A --method B"
    // gives B. A missing option gives an empty string, which callers cannot tell from one given
    // with an empty value.
    QString option(const QString &name) const { return options.value(name); }
};

// What commandArguments() accepts for one command. It covers only the number and kind of
// arguments; the form and meaning of the values are checked later.
struct CommandSyntax
{
    QString name;
    // In the table below each command with an upper bound has the same lower bound, and the "needs
    // N argument(s)" message relies on that by naming only the maximum.
    int minPositional = 0;
    int maxPositional = 0; // -1: any number
    // Flags stand alone and are matched as a whole argument, so "--force=1" is not the flag
    // --force.
    QStringList flags;
    // Options that take a value, written either as "--name value" or as "--name=value".
    QStringList valueOptions;
};

// The table is built once and stays for the whole run, which is why syntaxOf() can hand out
// references into it.
const QList<CommandSyntax> &commandSyntaxes()
{
    static const QList<CommandSyntax> syntaxes = {
        {QStringLiteral("create-db"), 1, 1, {QStringLiteral("--force"), QStringLiteral("--no-sample")}, {}},
        {QStringLiteral("info"), 0, 0, {}, {}},
        {QStringLiteral("projects"), 0, 0, {}, {}},
        {QStringLiteral("new-project"), 1, -1, {}, {}},
        {QStringLiteral("set-project"), 1, -1, {}, {}},
        {QStringLiteral("show-project"), 0, 0, {}, {}},
        {QStringLiteral("save-project-as"), 1, 1, {}, {}},
        {QStringLiteral("remove-project"), 0, 0, {}, {}},
        {QStringLiteral("rows"), 1, 1, {}, {QStringLiteral("--sub-type")}},
        {QStringLiteral("add-row"), 2, -1, {}, {QStringLiteral("--sub-type")}},
        {QStringLiteral("set-row"), 2, -1, {}, {QStringLiteral("--where"), QStringLiteral("--sub-type")}},
        {QStringLiteral("delete-rows"), 1, 1, {}, {QStringLiteral("--sub-type")}},
        {QStringLiteral("xml-dump"), 1, 1, {QStringLiteral("--structure")}, {}},
        {QStringLiteral("xml-write"), 1, 1, {}, {QStringLiteral("--output")}},
        {QStringLiteral("export-project"), 1, 1, {}, {}},
        {QStringLiteral("import-project"), 1, 1, {QStringLiteral("--overwrite")}, {}},
        {QStringLiteral("export-productivity"), 1, 1, {}, {}},
        {QStringLiteral("import-productivity"), 1, 1, {QStringLiteral("--keep")}, {}},
        {QStringLiteral("import-csv"), 1, -1, {QStringLiteral("--clear")}, {}},
        {QStringLiteral("import-measurement"), 1, -1, {}, {}},
        {QStringLiteral("estimate"), 0, 0,
         {QStringLiteral("--no-influence"), QStringLiteral("--no-resource"), QStringLiteral("--no-risk"),
          QStringLiteral("--json")},
         {QStringLiteral("--method"), QStringLiteral("--size-unit")}},
    };
    return syntaxes;
}

// Names are matched exactly, letter case included. An empty command name matches no entry and is
// refused like an unknown one.
const CommandSyntax &syntaxOf(const QString &command)
{
    for (const CommandSyntax &syntax : commandSyntaxes())
        if (syntax.name == command)
            return syntax;
    throw UsageError{QStringLiteral("unknown command '%1'").arg(command)};
}

// Sorts the raw arguments by the command's syntax entry and throws UsageError at the first one
// that does not fit. For "set-row Actors Name=X --where Id=3" the positional values are "Actors"
// and "Name=X", and the option --where holds "Id=3".
CommandArguments commandArguments(const Invocation &inv)
{
    const CommandSyntax &syntax = syntaxOf(inv.command);
    CommandArguments result;
    const QStringList &args = inv.arguments;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Only a double dash marks an option here, so a text with a single leading dash counts as
        // positional.
        if (!a.startsWith(QLatin1String("--"))) {
            result.positional.append(a);
            continue;
        }
        // Only the first "=" separates the name from the value: "--where=Name=X" gives the option
        // --where with the value "Name=X".
        const qsizetype eq = a.indexOf(u'=');
        const QString name = eq < 0 ? a : a.left(eq);
        if (syntax.valueOptions.contains(name)) {
            if (eq >= 0) {
                result.options.insert(name, a.mid(eq + 1));
            } else {
                // The next argument is taken as the value whatever it looks like, even if it
                // starts with "--". Only the end of the list counts as a missing value.
                if (i + 1 >= args.size())
                    throw UsageError{QStringLiteral("%1: option %2 needs a value").arg(inv.command, name)};
                result.options.insert(name, args.at(++i));
            }
        } else if (syntax.flags.contains(a)) {
            result.flags.append(a);
        } else {
            throw UsageError{QStringLiteral("%1: unknown option '%2'").arg(inv.command, a)};
        }
    }
    const int count = int(result.positional.size());
    // A negative maximum switches off the upper bound. The tests below then choose the wording: no
    // arguments at all, at least so many, or exactly so many.
    if (count < syntax.minPositional || (syntax.maxPositional >= 0 && count > syntax.maxPositional)) {
        if (syntax.maxPositional == 0)
            throw UsageError{QStringLiteral("%1 takes no arguments").arg(inv.command)};
        if (syntax.maxPositional < 0)
            throw UsageError{QStringLiteral("%1 needs at least %2 argument(s), got %3")
                                 .arg(inv.command).arg(syntax.minPositional).arg(count)};
        throw UsageError{QStringLiteral("%1 needs %2 argument(s), got %3").arg(inv.command).arg(syntax.maxPositional).arg(count)};
    }
    return result;
}

// FIELD=VALUE, split at the first "=".
struct Assignment
{
    QString field;
    QString value;
};

// The position must be above zero, which refuses both a text without "=" and one with nothing
// before it. "Name=a=b" gives the field "Name" and the value "a=b". The field is trimmed, while
// the value keeps its blanks for whoever interprets it.
Assignment parseAssignment(const QString &command, const QString &text)
{
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        throw UsageError{QStringLiteral("%1: '%2' is not of the form FIELD=VALUE").arg(command, text)};
    return {text.left(eq).trimmed(), text.mid(eq + 1)};
}

QList<Assignment> parseAssignments(const QString &command, const QStringList &texts)
{
    QList<Assignment> result;
    for (const QString &t : texts)
        result.append(parseAssignment(command, t));
    return result;
}

// A value as a script prints it: numbers with "." and without grouping,
// nothing for null, one line.
QString scriptText(const QVariant &value)
{
    // Null and empty text both print as nothing; a reader of the output cannot tell them apart.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest form that reads back as the same double: 0.1 prints as 0.1 and not with a
        // tail of rounding digits. QString::number ignores the user's locale, so the separator is
        // a point everywhere.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        break;
    }
    // Tabs and line breaks become blanks because printRows() separates columns with tabs and rows
    // with line breaks; one left in a value would shift every column after it.
    QString text = value.toString();
    text.replace(u'\t', u' ');
    // The pair goes before its single characters, so that one line break becomes one blank and not
    // two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

// Returns the text with its surrounding quotes, ready to be put into JSON output as a key or a
// value.
QString jsonString(const QString &text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': result += QStringLiteral("\\\""); break;
        case '\\': result += QStringLiteral("\\\\"); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                result += c;
        }
    }
    return result + u'"';
}

// The tool has no windows: the selectors it would fill are the workspace's own.
class NoView final : public StartupView
{
public:
    // The workspace calls expect a view, so each notification is accepted and dropped. A new pure
    // virtual method in StartupView needs an empty override here too, or this class can no longer
    // be instantiated.
    void hideActionsExceptDatabaseAndHelp() override {}
    void showAllActions() override {}
    void setDatabaseCaption(const QString &) override {}
    void acceptFileDrops() override {}
    void fillProjectSelector(const QList<ProjectEntry> &, int) override {}
    void restoreWindowGeometry() override {}
    void closeSplash() override {}
    void restorePanelSizes() override {}
    void showNewProjectMode(bool) override {}
};

class Cli
{
public:
    // The arguments are parsed while the members are initialised, so a wrong call throws before a
    // database is opened. The workspace and the invocation are held by reference and must outlive
    // this object.
    Cli(Workspace &workspace, const Invocation &inv)
        : m_ws(workspace)
        , m_inv(inv)
        , m_args(commandArguments(inv))
    {
    }

    // The prompter outlives the command: an answer function that reaches into
    // the table windows' engine must not survive them.
    ~Cli() { prompter().setChoiceAnswer({}); }

    // The names repeat those in commandSyntaxes(). The constructor has already refused names that
    // the table lacks, so the last branch is reached only when the table holds a command that has
    // no branch here.
    void run()
    {
        const QString &c = m_inv.command;
        if (c == QLatin1String("create-db"))
            createDb();
        else if (c == QLatin1String("info"))
            info();
        else if (c == QLatin1String("projects"))
            projects();
        else if (c == QLatin1String("new-project"))
            newProject();
        else if (c == QLatin1String("set-project"))
            setProject();
        else if (c == QLatin1String("show-project"))
            showProject();
        else if (c == QLatin1String("save-project-as"))
            saveProjectAs();
        else if (c == QLatin1String("remove-project"))
            removeProject();
        else if (c == QLatin1String("rows"))
            rows();
        else if (c == QLatin1String("add-row"))
            addRow();
        else if (c == QLatin1String("set-row"))
            setRow();
        else if (c == QLatin1String("delete-rows"))
            deleteRows();
        else if (c == QLatin1String("estimate"))
            estimate();
        else if (c == QLatin1String("xml-dump"))
            xmlDump();
        else if (c == QLatin1String("xml-write"))
            xmlWrite();
        else if (c == QLatin1String("export-project"))
            exportProject();
        else if (c == QLatin1String("import-project"))
            importProject();
        else if (c == QLatin1String("export-productivity"))
            exportProductivity();
        else if (c == QLatin1String("import-productivity"))
            importProductivity();
        else if (c == QLatin1String("import-csv"))
            importCsv();
        else if (c == QLatin1String("import-measurement"))
            importMeasurement();
        else
            throw UsageError{QStringLiteral("unknown command '%1'").arg(c)};
    }

private:
    // Ends the command with a message by throwing, so code after a call may rely on the tested
    // condition. Callers with a record in edit must catch, cancel and rethrow, as assignAndPost()
    // does.
    [[noreturn]] void fail(const QString &message)
    {
        m_ws.statusBar().StopWithError(message);
        throw Error(message); // not reached: the status bar stops
    }

    // The cast is unchecked: the workspace handed to runCommand() must have been set up with a
    // ScriptedPrompter.
    ScriptedPrompter &prompter() { return static_cast<ScriptedPrompter &>(m_ws.prompter()); }

    void openDatabase()
    {
        TDM_BDE &dm = m_ws.dataModule();
        if (m_inv.db) {
            const QString dir = QFileInfo(*m_inv.db).absoluteFilePath();
            // A directory without a database is refused before OpenDatabase() is called, so a
            // mistyped --db ends with a message that names the directory.
            if (!Database::holdsDatabase(dir))
                fail(QStringLiteral("No Quorimet database in %1").arg(QDir::toNativeSeparators(dir)));
            // OpenDatabase() takes no argument and learns the directory from here, so this has to
            // be set first. Without --db the setting is left alone.
            dm.commandLine() = {true, dir};
        }
        if (!dm.OpenDatabase())
            fail(QStringLiteral("Unable to open Database - ") + QDir::toNativeSeparators(dm.path()));
        // Checked here rather than in openProject(), so that commands which only open the
        // database, such as info, also refuse a --project that does not exist. Letter case does
        // not matter.
        if (m_inv.project) {
            bool found = false;
            for (const ProjectEntry &p : m_ws.projects())
                found = found || p.name.compare(*m_inv.project, Qt::CaseInsensitive) == 0;
            if (!found)
                fail(QStringLiteral("There is no project named \"%1\" in the database").arg(*m_inv.project));
        }
    }

    // The database, the project of the command line (else the last, else the
    // first) and the table windows' logic around them.
    void openProject(bool projectRequired = true)
    {
        // The order is fixed: the table windows are built once the database is open, and they
        // exist before a start project is selected. Methods that use m_windows must have called
        // this first, since openDatabase() alone leaves the pointer null.
        openDatabase();
        m_windows = std::make_unique<TableWindows>(m_ws, m_view);
        if (!m_ws.selectStartProject(m_view, m_inv.project.value_or(QString())))
            fail(QStringLiteral("There is no project named \"%1\" in the database").arg(*m_inv.project));
        // A negative index means that no project is current. Commands that can work without one,
        // such as new-project and import-project, pass false and skip this test.
        if (projectRequired && m_ws.currentProjectIndex() < 0)
            fail(QStringLiteral("The database holds no project; create one with new-project"));
    }

    // --- databases ------------------------------------------------------------

    void createDb()
    {
        // Made absolute first, so that the messages name the full directory even when a relative
        // one was given.
        const QString dir = QFileInfo(m_args.positional.first()).absoluteFilePath();
        const QString file = Database::databaseFile(dir);
        // The only guard against replacing an existing database. With --force the command goes on
        // to CreateDatabase() for the same file.
        if (QFileInfo::exists(file) && !m_args.has(QStringLiteral("--force")))
            fail(QStringLiteral("There is already a Quorimet database at %1; use --force to recreate it")
                     .arg(QDir::toNativeSeparators(dir)));
        if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir())
            fail(QStringLiteral("%1 is not a directory").arg(QDir::toNativeSeparators(dir)));
        m_ws.dataModule().CreateDatabase(file);
        // Creation is judged by its result on disk, as CreateDatabase() gives no return value that
        // is looked at here.
        if (!Database::holdsDatabase(dir))
            fail(QStringLiteral("The database could not be created in %1").arg(QDir::toNativeSeparators(dir)));
        out() << "Database created in " << QDir::toNativeSeparators(dir) << Qt::endl;
        if (m_args.has(QStringLiteral("--no-sample")))
            return;
        // As the desktop program's first start does: the shipped experience.
        const QString sample = m_ws.locations().shippedFile(Workspace::ProductivitySampleFile);
        Database db;
        db.open(dir);
        QString message;
        // False may mean that the sample file is missing or that it could not be loaded. The
        // branches below tell these apart by looking for the file, because each needs its own
        // message; in both cases the command fails although the new database stays in place.
        if (importProductivitySampleIfEmpty(db, sample, nullptr, &message)) {
            out() << "Productivity sample loaded: "
                  << db.scalar(QStringLiteral("select count(*) from Productivitys")).toInt() << " rows" << Qt::endl;
        } else if (!QFileInfo::exists(sample)) {
            fail(QStringLiteral("The productivity sample %1 is missing; the database has no productivity rows")
                     .arg(QDir::toNativeSeparators(sample)));
        } else {
            fail(QStringLiteral("The productivity sample could not be loaded: %1").arg(message));
        }
    }

    void info()
    {
        openDatabase();
        TDM_BDE &dm = m_ws.dataModule();
        out() << "Database version: " << dm.GetDBVersion() << '\n'
              << "Database directory: " << QDir::toNativeSeparators(dm.path()) << Qt::endl;
    }

    void projects()
    {
        openDatabase();
        for (const ProjectEntry &p : m_ws.projects())
            out() << p.name << '\t' << p.index << '\n';
        out().flush();
    }

    // --- values -----------------------------------------------------------------

    // Sets one field of the dataset's current record from its command-line text.
    void assign(Dataset &ds, const Assignment &a, bool runExitRule)
    {
        // From here on the field's own name is used, not the spelling typed by the user, so
        // messages and later calls agree on it.
        const FieldDef *field = ds.findField(a.field);
        if (!field)
            fail(QStringLiteral("%1 has no column %2").arg(ds.schemaTableName(), a.field));
        const QString name = field->name;
        // The table logic ties its rows to the current project through this column; a value set by
        // hand would move the row to another project.
        if (name.compare(QLatin1String("Project_Index"), Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("Project_Index is given by the project and cannot be set"));
        // Lookup fields are let past this test, which applies to stored columns only.
        if (!field->isLookup() && !ds.isColumnModifiable(name))
            fail(QStringLiteral("%1 is assigned by the database and cannot be set").arg(name));

        // Stays an invalid QVariant when the text is empty, so that "Field=" clears the field.
        // Such a value skips the number and code checks below.
        QVariant value;
        if (!a.value.isEmpty()) {
            switch (field->kind) {
            case FieldKind::Integer:
            case FieldKind::AutoInc: {
                bool ok = false;
                // The C locale makes a script give the same result on every machine. The whole
                // text must be a number: "12" passes, while "1.5" and "12x" are refused.
                const qlonglong n = QLocale::c().toLongLong(a.value.trimmed(), &ok);
                if (!ok)
                    fail(QStringLiteral("'%1' is not a whole number (field %2)").arg(a.value, name));
                value = n;
                break;
            }
            case FieldKind::Float: {
                bool ok = false;
                const double d = QLocale::c().toDouble(a.value.trimmed(), &ok);
                // The conversion also accepts words such as "inf" and "nan", which isfinite()
                // turns away.
                if (!ok || !std::isfinite(d))
                    fail(QStringLiteral("'%1' is not a number (field %2); use \".\" as decimal separator")
                             .arg(a.value, name));
                value = d;
                break;
            }
            default:
                value = a.value;
                // Throws for an unknown code, before setValue() below has touched the record.
                checkCode(ds, *field, a.value);
                break;
            }
        }
        ds.setValue(name, value);
        // Runs after the value is set, and before the next assignment of the command line. With
        // several assignments a later value is therefore set after the exit rules of the earlier
        // ones have run. Project commands ask for these rules; add-row and set-row do not.
        if (runExitRule)
            ds.fieldExit(name);
    }

    // A code column takes one of its code table's codes.
    void checkCode(Dataset &ds, const FieldDef &column, const QString &code)
    {
        // The table of codes is found through the lookup field whose key is this column. The first
        // such field decides: the code is either found among its choices or refused. A column that
        // is no lookup's key takes any text.
        for (const FieldDef &f : ds.fields()) {
            if (!f.isLookup() || f.lookup.keyField.compare(column.name, Qt::CaseInsensitive) != 0)
                continue;
            QStringList codes;
            for (const LookupChoice &choice : ds.lookupChoices(f.name)) {
                if (choice.key.toString().compare(code, Qt::CaseInsensitive) == 0)
                    return;
                // Collected on the way so that the refusal can list the codes that would be
                // accepted.
                codes << choice.key.toString();
            }
            fail(QStringLiteral("'%1' is not a code of %2 (codes: %3)").arg(code, column.name, codes.join(QStringLiteral(", "))));
        }
    }

    // Sets the values of the record being edited or inserted and posts it;
    // a refused value or post leaves nothing half-written.
    void assignAndPost(Dataset &ds, const QList<Assignment> &values, bool runExitRules)
    {
        // The caller must already have put the dataset into edit or insert state. Errors from
        // assign() name the field themselves, so nameRefusedColumn() is left to the post.
        try {
            for (const Assignment &a : values)
                assign(ds, a, runExitRules);
        } catch (...) {
            ds.cancel();
            throw;
        }
        postOrCancel(ds);
    }

    // Posts the current record; a refused post leaves nothing half-written.
    void postOrCancel(Dataset &ds)
    {
        try {
            ds.post();
        } catch (...) {
            // Called before cancel(), while the refused record is still the one being edited. The
            // final throw passes on the original error unchanged.
            nameRefusedColumn(ds);
            ds.cancel();
            throw;
        }
    }

    // --- the project record -------------------------------------------------------

    void newProject()
    {
        // False, because the first project of an empty database is made with this very command.
        openProject(false);
        const QString name = m_args.positional.first();
        const QList<Assignment> values = parseAssignments(m_inv.command, m_args.positional.mid(1));
        // Creates a placeholder record that is already in the database's list of projects; the
        // code below fills it in. The assignments are parsed before this line, so that a malformed
        // one leaves no placeholder behind.
        m_ws.createProject(m_view);
        ProductProjectLogic &record = m_windows->productProject();
        Dataset &ds = record.dataset();
        try {
            // createProject() may have left the record in edit state already; edit() is called
            // only when it has not.
            if (!ds.isEditing())
                ds.edit();
            // Set before the other values, so their exit rules already see the project's name.
            ds.setValue(QStringLiteral("Project_Name"), name);
            for (const Assignment &a : values)
                assign(ds, a, true);
            ds.post();
        } catch (...) {
            nameRefusedColumn(ds);
            // The placeholder goes and the previous project is current again.
            try {
                record.NavigatorCancel();
            } catch (...) {
            }
            throw;
        }
        m_ws.SaveStateList(m_ws.currentProjectIndex());
        out() << "Project created: " << name << '\t' << m_ws.currentProjectIndex() << Qt::endl;
    }

    Dataset &projectRecord()
    {
        ProductProjectLogic &record = m_windows->productProject();
        // The record's window logic is shown first because that is what brings the current
        // project's row into the dataset; the test for an empty dataset below depends on it.
        m_windows->show(record);
        Dataset &ds = record.dataset();
        if (ds.isEmpty())
            fail(QStringLiteral("The project record cannot be read"));
        return ds;
    }

    void setProject()
    {
        openProject();
        const QList<Assignment> values = parseAssignments(m_inv.command, m_args.positional);
        Dataset &ds = projectRecord();
        // The assignments have been parsed by now, so a malformed one cannot leave the record in
        // edit state.
        ds.edit();
        assignAndPost(ds, values, true);
    }

    void showProject()
    {
        openProject();
        // Read straight from the table and not through the window's dataset, so the output has the
        // stored columns and codes instead of looked-up texts. A null column prints as "FIELD=",
        // the form that set-project takes for clearing a field. The Project_Index line is for
        // information only, as assign() refuses to set it.
        const Rows rows = m_ws.dataModule().db().query(
            QStringLiteral("select * from ProductProjects where Project_Index = :p"), {{QStringLiteral("p"), m_ws.currentProjectIndex()}});
        if (rows.isEmpty())
            fail(QStringLiteral("The project record cannot be read"));
        for (int c = 0; c < rows.columns.size(); ++c)
            out() << rows.columns.at(c) << '=' << scriptText(rows.value(0, c)) << '\n';
        out().flush();
    }

    void saveProjectAs()
    {
        openProject();
        const QString name = m_args.positional.first();
        m_ws.saveProjectAsChecked(m_view, name);
        m_ws.SaveStateList(m_ws.currentProjectIndex());
        // The index is asked for after the copy has been made, because the command reports the
        // current project as it then stands.
        out() << "Project saved as: " << name << '\t' << m_ws.currentProjectIndex() << Qt::endl;
    }

    void removeProject()
    {
        openProject();
        // Name and index are noted before the removal, since afterwards another project, or a
        // placeholder, is current.
        const QString name = m_ws.projectEntries().at(m_ws.selectedProjectEntry()).name;
        const int removed = m_ws.currentProjectIndex();
        // The command itself is the user's confirmation.
        prompter().queueAnswer(true);
        m_ws.removeProject(m_view);
        // Removing the last project starts a new one at once; a script has no
        // window to fill it in, so its placeholder row goes again.
        if (m_ws.newProjectMode())
            m_ws.SaveStateList(m_ws.currentProjectIndex());
        // Judged by the index: the placeholder would keep the count unchanged.
        for (const ProjectEntry &p : m_ws.projects())
            if (p.index == removed)
                fail(QStringLiteral("The project %1 was not removed").arg(name));
        out() << "Project removed: " << name << Qt::endl;
    }

    // --- tables ---------------------------------------------------------------------

    SimpleGridLogic &showTable()
    {
        // Finds the logic of the table named first on the command line and shows it, so the
        // dataset is filled when it is returned. The project record is refused like an unknown
        // table because it has commands of its own, and the pattern below keeps its name out of
        // the list in the message.
        const QString table = m_args.positional.first();
        SimpleGridLogic *logic = m_windows->find(table);
        if (!logic || logic == &m_windows->productProject())
            fail(QStringLiteral("Unknown table '%1'; tables: %2")
                     .arg(table, TableWindows::tableNames().filter(QRegularExpression(QStringLiteral("^(?!ProductProjects$)")))
                                     .join(QStringLiteral(", "))));
        const QString subType = m_args.option(QStringLiteral("--sub-type"));
        if (!subType.isEmpty()) {
            // Both influence windows are accepted, as either may be what find() returns for the
            // table's name.
            if (logic != &m_windows->influence(InfluenceWindow::A) && logic != &m_windows->influence(InfluenceWindow::B))
                fail(QStringLiteral("--sub-type belongs to the Influences table"));
            checkSubType(subType);
            // The logic that comes back belongs to the sub-type and need not be the one that
            // find() gave, so callers must use the returned reference.
            return m_windows->showInfluenceSubType(subType);
        }
        m_windows->show(*logic);
        return *logic;
    }

    void checkSubType(const QString &subType)
    {
        // Looked up in upper case, so "como" is accepted as COMO.
        const Rows known = m_ws.dataModule().db().query(
            QStringLiteral("select Influence_Sub_Type from Influences_Type_L where Influence_Sub_Type = :s"),
            {{QStringLiteral("s"), subType.toUpper()}});
        // ERRO is refused even if the table lists it.
        if (known.isEmpty() || subType.compare(QLatin1String("ERRO"), Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("'%1' is not an influence sub-type").arg(subType));
    }

    void printRows(const Dataset &ds)
    {
        // The grid's columns decide both the header and the cells, so the two cannot drift apart.
        // A table without rows still prints its header line.
        const QList<FieldDef> fields = ds.gridFields();
        QStringList header;
        for (const FieldDef &f : fields)
            header << f.name;
        out() << header.join(u'\t') << '\n';
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList line;
            for (const FieldDef &f : fields)
                line << scriptText(ds.value(r, f.name));
            out() << line.join(u'\t') << '\n';
        }
        out().flush();
    }

    void rows()
    {
        openProject();
        SimpleGridLogic &logic = showTable();
        printRows(logic.dataset());
    }

    void addRow()
    {
        openProject();
        // Parsed before the window is shown and the row appended, so a malformed argument changes
        // nothing.
        const QList<Assignment> values = parseAssignments(m_inv.command, m_args.positional.mid(1));
        SimpleGridLogic &logic = showTable();
        Dataset &ds = logic.dataset();
        ds.append();
        // Any refused value or post cancels the appended row, and the success line below is then
        // not reached.
        assignAndPost(ds, values, false);
        out() << "Row added to " << ds.schemaTableName() << Qt::endl;
    }

    void setRow()
    {
        openProject();
        const QList<Assignment> values = parseAssignments(m_inv.command, m_args.positional.mid(1));
        // The order in which the multi-hash returns the conditions does not matter, as a row has
        // to meet all of them.
        const QList<Assignment> where = parseAssignments(m_inv.command, m_args.options.values(QStringLiteral("--where")));
        if (where.isEmpty())
            throw UsageError{QStringLiteral("set-row needs --where FIELD=VALUE")};
        SimpleGridLogic &logic = showTable();
        Dataset &ds = logic.dataset();
        // Checked up front so that a misspelt column is reported as such and does not look like a
        // condition that no row meets.
        for (const Assignment &w : where)
            if (!ds.findField(w.field))
                fail(QStringLiteral("%1 has no column %2").arg(ds.schemaTableName(), w.field));

        // The rows are chosen first: posting may recalculate and re-read them.
        QList<qint64> chosen;
        // Keeps row ids instead of row numbers, because a number may point to another row once the
        // dataset has been read again.
        for (int r = 0; r < ds.recordCount(); ++r) {
            bool all = true;
            for (const Assignment &w : where)
                all = all && matches(ds, r, w);
            if (all)
                chosen.append(ds.rowId(r));
        }
        if (chosen.isEmpty())
            fail(QStringLiteral("No row of %1 matches the --where conditions").arg(ds.schemaTableName()));
        for (qint64 id : chosen) {
            // A row that can no longer be found after an earlier post is passed over.
            if (!ds.locateRowId(id))
                continue;
            ds.edit();
            // Each row is posted on its own. A refused row ends the command, and nothing here
            // takes back the rows posted before it.
            assignAndPost(ds, values, false);
        }
        out() << chosen.size() << " row(s) of " << ds.schemaTableName() << " changed" << Qt::endl;
    }

    // A row matches when its value reads as the given text: numbers compared
    // as numbers, texts without regard to letter case and trailing blanks.
    static bool matches(const Dataset &ds, int row, const Assignment &w)
    {
        const QVariant v = ds.value(row, w.field);
        // "Field=" as a condition looks for rows where the field is null or holds empty text,
        // mirroring how the same form clears a field when it is assigned.
        if (w.value.isEmpty())
            return v.isNull() || v.toString().isEmpty();
        bool okWanted = false;
        const double wanted = QLocale::c().toDouble(w.value.trimmed(), &okWanted);
        // Numbers are compared only when both sides are numeric, so "1.50" finds a stored 1.5. In
        // a text column "007" and "7" stay different. Values of other types go to the text
        // comparison below, where blanks at either end are dropped.
        if (okWanted && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                         || v.typeId() == QMetaType::LongLong))
            return v.toDouble() == wanted;
        return v.toString().trimmed().compare(w.value.trimmed(), Qt::CaseInsensitive) == 0;
    }

    void deleteRows()
    {
        openProject();
        SimpleGridLogic &logic = showTable();
        if (&logic == &m_windows->productivity())
            fail(QStringLiteral("The productivity rows belong to no project; import-productivity or import-csv --clear "
                                "replace them"));
        // Counted before the deletion, since the closing message reports how many rows there were.
        // With zero rows the deletion is skipped and the command still succeeds.
        const int count = logic.projectRowCount();
        prompter().queueAnswer(true); // the command is the confirmation
        if (count > 0 && !logic.DeleteProjectContent())
            fail(QStringLiteral("The rows of %1 were not deleted").arg(logic.dataset().schemaTableName()));
        out() << count << " row(s) deleted from " << logic.dataset().schemaTableName() << Qt::endl;
    }

    // --- XML files ------------------------------------------------------------------------

    static void writeBytes(const QByteArray &bytes)
    {
        // The text stream has a buffer of its own apart from that of stdio. Without this flush,
        // text written earlier could appear after the bytes.
        out().flush();
        // Written raw, because the bytes are already encoded and sending them through the text
        // stream would convert them a second time.
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }

    void xmlDump()
    {
        TMyXMLNodeList list;
        list.LoadFromFile(m_args.positional.first(), m_args.has(QStringLiteral("--structure")));
        writeBytes(list.dumpBytes());
    }

    void xmlWrite()
    {
        TMyXMLNodeList list;
        // Unlike xml-dump, where --structure decides, the structured reading is always used here,
        // since the result is written back as XML.
        list.LoadFromFile(m_args.positional.first(), true);
        const QString output = m_args.option(QStringLiteral("--output"));
        // An empty --output counts as none and sends the XML to standard output.
        if (output.isEmpty())
            writeBytes(list.asBytes());
        else
            list.SaveToFile(output);
    }

    // --- interchange -------------------------------------------------------------------

    ImportFileContext importContext()
    {
        // Made new for each import. The progress object does nothing, as there is no window to
        // show it in.
        return ImportFileContext{m_ws.dataModule().db(), m_ws.prompter(), m_progress, m_ws.statusBar(), m_ws.settings()};
    }

    void exportProject()
    {
        openProject();
        const QString file = QFileInfo(m_args.positional.first()).absoluteFilePath();
        const QString name = m_ws.projectEntries().at(m_ws.selectedProjectEntry()).name;
        // Index and name both come from the workspace's selection, so the exported rows and the
        // name passed along belong to the same project.
        ProjectInterchange(m_ws.dataModule().db(), m_ws.prompter(), m_progress)
            .ExportProject(file, m_ws.currentProjectIndex(), name);
        out() << "Project " << name << " exported to " << QDir::toNativeSeparators(file) << Qt::endl;
    }

    void importProject()
    {
        // No current project is needed, because the file brings its own; an empty database can be
        // filled this way.
        openProject(false);
        const QString file = m_args.positional.first();
        // Overwriting an existing project of the same name is the question the
        // file import asks; only --overwrite answers it with yes.
        prompter().setDefaultAnswer(m_args.has(QStringLiteral("--overwrite")));
        ImportFileContext context = importContext();
        // Stays at -1 unless one of the hooks below reports an index. That is how success is
        // recognised, since the return value of ImportProjectFile() is not used.
        int imported = -1;
        ProjectImportHooks hooks;
        // Both hooks write to a local variable by reference, so they may be called only while this
        // method runs.
        hooks.setCurrentProject = [&imported](int index) { imported = index; };
        hooks.afterImport = [&imported](int index) { imported = index; };
        ImportProjectFile(context, file, hooks);
        if (imported < 0)
            fail(ProjectInterchange::NotLoaded);
        QString name;
        // The name is read from the database after the import, so the message shows what is stored
        // there for that index.
        for (const ProjectEntry &p : m_ws.projects())
            if (p.index == imported)
                name = p.name;
        out() << "Project imported: " << name << '\t' << imported << Qt::endl;
    }

    void exportProductivity()
    {
        openDatabase();
        const QString file = QFileInfo(m_args.positional.first()).absoluteFilePath();
        ProductivityInterchange(&m_ws.prompter(), &m_progress).ExportProductivity(m_ws.dataModule().db(), file);
        out() << productivityRowCount() << " productivity rows exported to " << QDir::toNativeSeparators(file) << Qt::endl;
    }

    int productivityRowCount()
    {
        return m_ws.dataModule().db().scalar(QStringLiteral("select count(*) from Productivitys")).toInt();
    }

    void importProductivity()
    {
        openDatabase();
        const QString file = m_args.positional.first();
        // The header is checked before the import, which may empty the table, so a file of another
        // kind does not cost the existing rows.
        checkImportFile(m_ws.statusBar(), file, ProductivityInterchange::HeaderName);
        QString message;
        ProductivityInterchange interchange(&m_ws.prompter(), &m_progress);
        // Without --keep the table is emptied first; with it the file's rows
        // replace those of the same key (the clearing question is answered No).
        if (!interchange.ImportProductivity(m_ws.dataModule().db(), file, !m_args.has(QStringLiteral("--keep")), &message))
            fail(message.isEmpty() ? QStringLiteral("File not loaded") : message);
        out() << "Productivity table: " << productivityRowCount() << " rows" << Qt::endl;
    }

    void importCsv()
    {
        // The table windows are needed for the productivity logic, but a project is not, as these
        // rows belong to none.
        openProject(false);
        // A file that cannot be read must not cost the experience already loaded.
        for (const QString &file : m_args.positional) {
            if (!QFileInfo(file).isFile())
                fail(QStringLiteral("File \"%1\" doesn't exist").arg(file));
            QFile probe(file);
            if (!probe.open(QIODevice::ReadOnly))
                fail(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(file)));
        }
        // Nor a file that is no productivity CSV: every file is checked before the table is emptied.
        for (const QString &file : m_args.positional)
            if (!productivityCsvEntryHeader(file))
                fail(NotProductivityCsvMessage + file);
        // The clearing and the files are one unit: a database that cannot be
        // written keeps the experience it had. A refused row ends the import
        // and keeps what was read before it.
        Database &db = m_ws.dataModule().db();
        // Opened before the clearing. If an exception leaves this method before commit(), the
        // deletion has not been committed.
        Database::Transaction transaction(db);
        if (m_args.has(QStringLiteral("--clear")))
            db.exec(QStringLiteral("delete from Productivitys"));
        ProductivityRowsLogic &rows = m_windows->productivity();
        m_windows->show(rows);
        QStringList imported;
        // Called only after a commit, so that no file is reported as imported while its rows could
        // still be lost.
        auto reportImported = [&] {
            for (const QString &file : std::as_const(imported))
                out() << "Imported " << QDir::toNativeSeparators(file) << Qt::endl;
        };
        for (const QString &file : m_args.positional) {
            QString message;
            if (!importProductivityCsvFile(rows, file, &message)) {
                // Commits before fail(), because fail() throws and would leave the transaction
                // uncommitted. If the second of three files is refused, the first is kept and
                // reported, as are the rows of the second read before the refusal, and the third
                // is not tried.
                transaction.commit();
                reportImported();
                fail(message.isEmpty() ? QStringLiteral("%1 was not imported").arg(file) : message);
            }
            imported << file;
        }
        transaction.commit();
        reportImported();
        out() << "Productivity table: " << productivityRowCount() << " rows" << Qt::endl;
    }

    void importMeasurement()
    {
        openProject();
        QStringList failures;
        for (const QString &file : m_args.positional) {
            QString log;
            // A file that fails does not stop the others. Its message is reported at once and
            // remembered, and the exit from the command is decided after the loop.
            const ImportResult result = m_windows->importMeasurementFile(file, &log);
            if (!log.isEmpty())
                out() << "Import log: " << QDir::toNativeSeparators(log) << Qt::endl;
            if (result.ok) {
                out() << "Imported " << QDir::toNativeSeparators(file) << Qt::endl;
            } else {
                const QString message = ImportFileList::ImportError.arg(file, result.message);
                m_ws.statusBar().AddError(message, true);
                failures << message;
            }
        }
        // What the import list does after its files: the windows follow, and
        // the error metric is derived from the statements imported.
        m_windows->importList().Finish();
        // Each failure has been reported as it happened; one file's is not repeated.
        if (failures.size() == 1)
            throw Abort();
        // With several failures a summary follows the single messages: two refused files out of
        // five give "2 of 5 files were not imported".
        if (!failures.isEmpty())
            m_ws.statusBar().StopWithError(QStringLiteral("%1 of %2 files were not imported")
                                               .arg(failures.size())
                                               .arg(m_args.positional.size()));
    }

    // --- estimation ---------------------------------------------------------------------

    void estimate()
    {
        // Tested before the database is opened. checkUsage() makes the same test; this one holds
        // for callers that go straight to runCommand().
        const QString method = m_args.option(QStringLiteral("--method")).toUpper();
        if (method.isEmpty())
            throw UsageError{QStringLiteral("estimate needs --method CODE")};
        openProject();
        CalculationEngine &engine = m_windows->engine();
        const QString sizeUnit = m_args.option(QStringLiteral("--size-unit")).toUpper();
        if (!sizeUnit.isEmpty()) {
            // A wrong code is caught here with a list of the valid ones, before the calculation
            // starts and asks for it.
            const Rows units = m_ws.dataModule().db().query(
                QStringLiteral("select SizeUnits_Short from SizeUnits order by SizeUnits_i"));
            QStringList codes;
            for (const QVariantList &row : units.rows)
                codes << row.at(0).toString().trimmed();
            if (!codes.contains(sizeUnit, Qt::CaseInsensitive))
                fail(QStringLiteral("'%1' is not a size unit (size units: %2)").arg(sizeUnit, codes.join(QStringLiteral(", "))));
            // Answers the engine's question with the position of the wanted code in its list, read
            // when the question is asked, or with -1 if the list lacks it. The code is captured by
            // value because the function stays with the prompter after this method returns. The
            // engine is captured by reference, which is why the destructor removes the function.
            prompter().setChoiceAnswer([&engine, sizeUnit](const ChoiceRequest &) {
                const auto &entries = engine.sizeUnit().entries();
                for (int i = 0; i < entries.size(); ++i)
                    if (entries.at(i).code.compare(sizeUnit, Qt::CaseInsensitive) == 0)
                        return i;
                return -1;
            });
        }
        // The flags can only switch a factor off. A factor without its flag is not touched and
        // keeps the setting it has.
        const struct {
            const char *flag;
            CalculationSwitches::Switch which;
        } offs[] = {{"--no-influence", CalculationSwitches::Influence},
                    {"--no-resource", CalculationSwitches::Resource},
                    {"--no-risk", CalculationSwitches::Risk}};
        for (const auto &off : offs)
            if (m_args.has(QString::fromLatin1(off.flag)))
                engine.switches().setOn(off.which, false);

        // Size unit and switches must be in place by now, since the calculation uses them. The
        // state printed below is its result.
        m_windows->calculate(method);

        if (m_args.has(QStringLiteral("--json")))
            printJson(engine.state());
        else
            printText(engine.state());
    }

    void printText(const CalculationState &state)
    {
        // Shows only the entries marked visible, with their captions and formatted texts.
        // printJson() in contrast writes all entries under their keys, with raw values.
        for (const CalculationState::Entry &e : state.entries())
            if (e.visible)
                out() << e.caption << ' ' << e.text << '\n';
        const QStringList messages = m_ws.statusBar().collectedMessages();
        for (const QString &m : messages)
            out() << "Message: " << m << '\n';
        out().flush();
    }

    void printJson(const CalculationState &state)
    {
        QStringList members;
        for (const CalculationState::Entry &e : state.entries()) {
            QString value;
            // Texts are quoted, and an empty one becomes null. Every other type is treated as a
            // number.
            if (e.value.typeId() == QMetaType::QString) {
                value = e.value.toString().isEmpty() ? QStringLiteral("null") : jsonString(e.value.toString());
            } else {
                const double d = e.value.toDouble();
                // JSON has no form for infinity or NaN, and -1 is treated as "no value", so all of
                // these are written as null. A value of 12.5 appears as 12.5 without quotes.
                value = (!std::isfinite(d) || d == -1) ? QStringLiteral("null")
                                                       : QString::number(d, 'g', QLocale::FloatingPointShortest);
            }
            members << jsonString(e.key) + QStringLiteral(": ") + value;
        }
        QStringList messages;
        for (const QString &m : m_ws.statusBar().collectedMessages())
            messages << jsonString(m);
        // Always the last member and present even without messages, so a script can read it
        // without testing for it first.
        members << QStringLiteral("\"messages\": [") + messages.join(QStringLiteral(", ")) + u']';
        out() << "{\n  " << members.join(QStringLiteral(",\n  ")) << "\n}" << Qt::endl;
    }

    Workspace &m_ws;
    const Invocation &m_inv;
    // Filled in the constructor from the invocation and not changed afterwards.
    CommandArguments m_args;
    // Must stay declared before m_windows. Members are destroyed in reverse order, so the windows
    // built with this view go first.
    NoView m_view;
    NullProgress m_progress;
    // Null until openProject() has run; commands that only open the database leave it so.
    std::unique_ptr<TableWindows> m_windows;
};

} // namespace

// Splits off the global options that stand before the command. "--db data rows Actors --sub-type
// COMO" gives the database "data", the command "rows" and the arguments "Actors", "--sub-type" and
// "COMO". Whether the command exists is not tested here.
Invocation parseInvocation(const QStringList &args)
{
    Invocation inv;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Handles both spellings of an option. For "--db data" it moves the shared index on, so
        // the loop does not meet the value again; for "--db=data" it takes the rest of the same
        // argument. A repeated option keeps its last value.
        auto valueOf = [&](const QString &option) -> QString {
            if (a.startsWith(option + u'='))
                return a.mid(option.size() + 1);
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("option %1 needs a value").arg(option)};
            return args.at(++i);
        };
        // Tested first: once the command is known, everything after it belongs to the command. A
        // --db or --help placed there is not a global option and is left to commandArguments().
        if (!inv.command.isEmpty()) {
            inv.arguments.append(a);
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            // Parsing goes on after this, so an unknown option later in the line is still an
            // error.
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
    return QString::fromLatin1(HelpText);
}

void checkUsage(const Invocation &inv)
{
    // Parses the arguments only to provoke the UsageError of a wrong call; the results are dropped
    // and Cli parses again. No database is needed, so a caller can run this before setting up a
    // workspace.
    const CommandArguments args = commandArguments(inv);
    // Values given as FIELD=VALUE must have that form before any work starts.
    const QString &c = inv.command;
    // The first positional value is the project or table name, so only those after it must be
    // assignments. For set-project, which has no such name, all of them must be.
    if (c == QLatin1String("new-project") || c == QLatin1String("add-row") || c == QLatin1String("set-row"))
        parseAssignments(c, args.positional.mid(1));
    if (c == QLatin1String("set-project"))
        parseAssignments(c, args.positional);
    if (c == QLatin1String("set-row")) {
        if (args.options.values(QStringLiteral("--where")).isEmpty())
            throw UsageError{QStringLiteral("set-row needs --where FIELD=VALUE")};
        parseAssignments(c, args.options.values(QStringLiteral("--where")));
    }
    if (c == QLatin1String("estimate") && args.option(QStringLiteral("--method")).isEmpty())
        throw UsageError{QStringLiteral("estimate needs --method CODE")};
}

void runCommand(Workspace &workspace, const Invocation &inv)
{
    // The Cli lives for one command. When it goes, also through an exception, its destructor takes
    // the choice answer back from the prompter, which may serve longer.
    Cli cli(workspace, inv);
    cli.run();
}

} // namespace quorimet
