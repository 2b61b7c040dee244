#pragma once

#include "cli_runner.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

// One command line of the guide: where it stands, its words after the
// program's name and the exit status it is shown with.
struct DocCommand
{
    int line = 0;
    QString text;
    QStringList args;
    int exitCode = 0;
};

// The command lines of the guide's sh blocks, continuation lines joined; a
// trailing "# exit status N" gives the status the line is shown with.
inline QList<DocCommand> docCommands(const QString &markdown, QString *problem)
{
    QList<DocCommand> commands;
    const QStringList lines = markdown.split(u'\n');
    bool inBlock = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines.at(i).trimmed();
        if (trimmed.startsWith(QLatin1String("```"))) {
            inBlock = !inBlock && trimmed == QLatin1String("```sh");
            continue;
        }
        if (!inBlock || trimmed.isEmpty())
            continue;
        DocCommand command;
        command.line = i + 1;
        QString text = lines.at(i);
        while (text.endsWith(u'\\') && i + 1 < lines.size())
            text = text.chopped(1) + u' ' + lines.at(++i).trimmed();
        static const QRegularExpression status(QStringLiteral("\\s+#\\s*exit status (\\d+)\\s*$"));
        const QRegularExpressionMatch m = status.match(text);
        if (m.hasMatch()) {
            command.exitCode = m.captured(1).toInt();
            text = text.left(m.capturedStart());
        }
        command.text = text.trimmed();
        QStringList words = CliRunner::shellWords(command.text, problem);
        if (!problem->isEmpty() || words.value(0) != QLatin1String("quorimet-cli")) {
            if (problem->isEmpty())
                *problem = QStringLiteral("not a quorimet-cli command");
            problem->prepend(QStringLiteral("docs/cli.md:%1: ").arg(command.line));
            return {};
        }
        command.args = words.mid(1);
        commands << command;
    }
    return commands;
}

