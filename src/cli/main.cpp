// quorimet-cli: the command-line companion of the desktop program. It runs the
// same core code on the same database and settings, never asks a question and
// never changes the desktop user's settings.

#include "database/database.h"
#include "base/abort.h"
#include "base/errors.h"
#include "base/locations.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/user_settings.h"
#include "session/workspace.h"
#include "commands.h"
#include "output.h"
#include "reference.h"

#include "build_info.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

using namespace quorimet;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// A wrong command line of a known command points to that command's help.
int usageError(const QString &message, const QString &command = {})
{
    const QString help = isCommand(command) ? command + QStringLiteral(" --help") : QStringLiteral("--help");
    err() << "quorimet-cli: " << message << "\nTry 'quorimet-cli " << help << "'." << Qt::endl;
    return ExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
    // Only painting a report (--pdf) needs the GUI side of Qt; it runs on the
    // offscreen platform unless told otherwise, since the tool shows no window.
    bool paints = false;
    for (int i = 1; i < argc; ++i)
        paints = paints || qstrncmp(argv[i], "--pdf", 5) == 0;
    std::unique_ptr<QCoreApplication> app;
    if (paints) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Numbers a script reads (results, messages, reports) look the same under
    // any locale: "." and no grouping. The desktop program keeps the user's.
    QLocale::setDefault(QLocale::c());
    QCoreApplication::setApplicationName(QStringLiteral("quorimet-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORIMET_VERSION));

    // Hidden from the help: the build writes the manual page and the shell
    // completions with it.
    try {
        if (const std::optional<QString> text = generatedReference(QCoreApplication::arguments().mid(1))) {
            out() << *text;
            out().flush();
            return ExitOk;
        }
    } catch (const UsageError &e) {
        return usageError(e.message);
    }

    Invocation inv;
    try {
        inv = parseInvocation(QCoreApplication::arguments().mid(1));
    } catch (const UsageError &e) {
        return usageError(e.message);
    }
    if (inv.help) {
        try {
            out() << helpText(inv.helpTopic);
        } catch (const UsageError &e) {
            return usageError(e.message);
        }
        out().flush();
        return ExitOk;
    }
    if (inv.version) {
        out() << "quorimet-cli " << QUORIMET_VERSION << Qt::endl;
        return ExitOk;
    }
    if (inv.command.isEmpty())
        return usageError(QStringLiteral("no command given"));
    try {
        checkUsage(inv);
    } catch (const UsageError &e) {
        return usageError(e.message, inv.command);
    }

    ScriptedPrompter prompter; // answers every question with No unless a command confirms
    // The collected errors of a run arrive as a growing list: each line is
    // written once.
    QString written;
    const bool verbose = inv.verbose;
    prompter.setSink([&written, verbose](const ScriptedPrompter::Message &m) {
        // The tool answers its questions itself; the answers are shown on request.
        if (m.kind == ScriptedPrompter::Message::Kind::Question && !verbose)
            return;
        QString text = forTerminal(m.text);
        if (!written.isEmpty() && text.startsWith(written) && text.size() > written.size())
            text = text.mid(written.size()).trimmed();
        written = forTerminal(m.text);
        if (m.kind == ScriptedPrompter::Message::Kind::Question)
            text += m.answer ? QStringLiteral(" - answered yes") : QStringLiteral(" - answered no");
        for (const QString &line : text.split(u'\n'))
            err() << "quorimet-cli: " << line << '\n';
        err().flush();
    });
    NullProgress progress;
    Locations locations(QCoreApplication::applicationDirPath());
    auto settings = std::make_unique<UserSettings>();
    settings->setReadOnly(true);
    Workspace workspace(locations, std::move(settings), prompter, progress);

    // Errors go to standard error as they happen, whatever the settings file
    // says: the tool has no status bar that would show them otherwise. This
    // holds from the start, so that a bad value of the settings file is
    // reported too.
    workspace.forceMessageBoxes();
    // The desktop program's command-line switches mean nothing here: the
    // configuration is read without them.
    if (!runAction(prompter, [&] { workspace.create({}); }))
        return ExitFailed;
    try {
        return runAction(prompter, [&] { runCommand(workspace, inv); }) ? ExitOk : ExitFailed;
    } catch (const UsageError &e) {
        return usageError(e.message, inv.command);
    }
}
