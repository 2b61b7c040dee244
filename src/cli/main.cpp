// quorimet-cli: the command-line companion of the desktop program. It runs the
// same core code on the same database and settings, never asks a question and
// never changes the desktop user's settings.

#include "database/database.h"
#include "shell/abort.h"
#include "shell/errors.h"
#include "shell/locations.h"
#include "shell/progress.h"
#include "shell/run_action.h"
#include "shell/scripted_prompter.h"
#include "shell/user_settings.h"
#include "shell/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <optional>

using namespace quorimet;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

const char *const HelpText =
    "Usage: quorimet-cli [--db DIR] [--project NAME] COMMAND [ARGUMENTS]\n"
    "\n"
    "Works on a Quorimet estimation database from scripts. Without --db it opens the\n"
    "database the desktop program would open (the last one used, else the default).\n"
    "\n"
    "Commands:\n"
    "  create-db DIR [--force]  create a new database in DIR from the shipped creation\n"
    "                           script; a DIR that already holds a database is refused\n"
    "                           unless --force recreates it\n"
    "  info                     print the database version and directory\n"
    "  projects                 list the projects: name, a tab and the project index,\n"
    "                           ordered by name\n"
    "\n"
    "Options:\n"
    "  --db DIR        work on the database in DIR (DIR must hold a database)\n"
    "  --project NAME  work on the project NAME (it must exist)\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the program version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the operation fails (the message is written to\n"
    "standard error), 2 on wrong usage.\n";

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

// Messages of the system use CR LF inside; a terminal wants plain line breaks.
QString forTerminal(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.trimmed();
}

struct UsageError
{
    QString message;
};

struct Invocation
{
    std::optional<QString> db;
    std::optional<QString> project;
    QString command;
    QStringList arguments;
    bool help = false;
    bool version = false;
};

Invocation parse(const QStringList &args)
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

// The arguments of one command: positional values and the flags it allows.
struct CommandArguments
{
    QStringList positional;
    QStringList flags;
};

CommandArguments commandArguments(const Invocation &inv, const QStringList &allowedFlags, int positionalCount)
{
    CommandArguments result;
    for (const QString &a : inv.arguments) {
        if (a.startsWith(QLatin1String("--"))) {
            if (!allowedFlags.contains(a))
                throw UsageError{QStringLiteral("%1: unknown option '%2'").arg(inv.command, a)};
            result.flags.append(a);
        } else {
            result.positional.append(a);
        }
    }
    if (result.positional.size() != positionalCount)
        throw UsageError{positionalCount == 0
                             ? QStringLiteral("%1 takes no arguments").arg(inv.command)
                             : QStringLiteral("%1 needs %2 argument(s), got %3")
                                   .arg(inv.command)
                                   .arg(positionalCount)
                                   .arg(result.positional.size())};
    return result;
}

class Cli
{
public:
    Cli(Workspace &workspace, const Invocation &inv) : m_ws(workspace), m_inv(inv) {}

    // Throws Abort (message shown) or Error on failure.
    void run()
    {
        if (m_inv.command == QLatin1String("create-db"))
            createDb();
        else if (m_inv.command == QLatin1String("info"))
            info();
        else if (m_inv.command == QLatin1String("projects"))
            projects();
        else
            throw UsageError{QStringLiteral("unknown command '%1'").arg(m_inv.command)};
    }

    // Checks the arguments before anything touches a database.
    void checkUsage()
    {
        if (m_inv.command == QLatin1String("create-db"))
            commandArguments(m_inv, {QStringLiteral("--force")}, 1);
        else if (m_inv.command == QLatin1String("info") || m_inv.command == QLatin1String("projects"))
            commandArguments(m_inv, {}, 0);
        else
            throw UsageError{QStringLiteral("unknown command '%1'").arg(m_inv.command)};
    }

private:
    void fail(const QString &message) { m_ws.statusBar().StopWithError(message); }

    void openDatabase()
    {
        TDM_BDE &dm = m_ws.dataModule();
        if (m_inv.db) {
            const QString dir = QFileInfo(*m_inv.db).absoluteFilePath();
            if (!Database::holdsDatabase(dir))
                fail(QStringLiteral("No Quorimet database in %1").arg(QDir::toNativeSeparators(dir)));
            dm.commandLine() = {true, dir};
        }
        if (!dm.OpenDatabase())
            fail(QStringLiteral("Unable to open Database - ") + QDir::toNativeSeparators(dm.path()));
        if (m_inv.project) {
            bool found = false;
            for (const ProjectEntry &p : m_ws.projects())
                found = found || p.name.compare(*m_inv.project, Qt::CaseInsensitive) == 0;
            if (!found)
                fail(QStringLiteral("There is no project named \"%1\" in the database").arg(*m_inv.project));
        }
    }

    void createDb()
    {
        const CommandArguments args = commandArguments(m_inv, {QStringLiteral("--force")}, 1);
        const QString dir = QFileInfo(args.positional.first()).absoluteFilePath();
        const QString file = Database::databaseFile(dir);
        if (QFileInfo::exists(file) && !args.flags.contains(QStringLiteral("--force")))
            fail(QStringLiteral("There is already a Quorimet database at %1; use --force to recreate it")
                     .arg(QDir::toNativeSeparators(dir)));
        if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir())
            fail(QStringLiteral("%1 is not a directory").arg(QDir::toNativeSeparators(dir)));
        m_ws.dataModule().CreateDatabase(file);
        if (!Database::holdsDatabase(dir))
            fail(QStringLiteral("The database could not be created in %1").arg(QDir::toNativeSeparators(dir)));
        out() << "Database created in " << QDir::toNativeSeparators(dir) << Qt::endl;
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

    Workspace &m_ws;
    const Invocation &m_inv;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorimet-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORIMET_VERSION));

    Invocation inv;
    try {
        inv = parse(app.arguments().mid(1));
    } catch (const UsageError &e) {
        err() << "quorimet-cli: " << e.message << "\nTry 'quorimet-cli --help'." << Qt::endl;
        return ExitUsage;
    }
    if (inv.help) {
        out() << HelpText;
        out().flush();
        return ExitOk;
    }
    if (inv.version) {
        out() << "quorimet-cli " << QUORIMET_VERSION << Qt::endl;
        return ExitOk;
    }
    if (inv.command.isEmpty()) {
        err() << "quorimet-cli: no command given\nTry 'quorimet-cli --help'." << Qt::endl;
        return ExitUsage;
    }

    ScriptedPrompter prompter; // answers every question with No
    prompter.setSink([](const ScriptedPrompter::Message &m) { err() << "quorimet-cli: " << forTerminal(m.text) << Qt::endl; });
    NullProgress progress;
    Locations locations(QCoreApplication::applicationDirPath());
    auto settings = std::make_unique<UserSettings>();
    settings->setReadOnly(true);
    Workspace workspace(locations, std::move(settings), prompter, progress);

    Cli cli(workspace, inv);
    try {
        cli.checkUsage();
    } catch (const UsageError &e) {
        err() << "quorimet-cli: " << e.message << "\nTry 'quorimet-cli --help'." << Qt::endl;
        return ExitUsage;
    }

    // The desktop program's command-line switches mean nothing here: the
    // configuration is read without them.
    if (!runAction(prompter, [&] { workspace.create({}); }))
        return ExitFailed;
    // Errors go to standard error as they happen, whatever the settings file says.
    workspace.statusBar().setUseMessageBox(true);
    return runAction(prompter, [&] { cli.run(); }) ? ExitOk : ExitFailed;
}
