/*
 * Stands in for a person by drawing each reply from the front of a queue and logging what was
 * asked. The single-file, multi-file and directory choosers share one path queue, so paths must be
 * queued in the order the running code will ask for them. An empty queue never blocks: a fallback
 * reply is given at once.
 */
#include "scripted_prompter.h"

namespace quorimet {

void ScriptedPrompter::record(Message::Kind kind, Icon icon, const QString &text, bool answer)
{
    m_messages.append({kind, icon, text, answer});
    // The sink runs after the append, so it receives the stored entry with its answer.
    if (m_sink)
        m_sink(m_messages.last());
}

bool ScriptedPrompter::nextAnswer()
{
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
}

void ScriptedPrompter::inform(const QString &text, Icon icon)
{
    record(Message::Kind::Inform, icon, text);
}

void ScriptedPrompter::fatal(const QString &text)
{
    record(Message::Kind::Fatal, Icon::Error, text);
}

void ScriptedPrompter::generalError(const QString &text)
{
    record(Message::Kind::GeneralError, Icon::Error, text);
}

bool ScriptedPrompter::askYesNo(const QString &text, Icon icon)
{
    // The answer is drawn first because the recorded message carries it.
    const bool answer = nextAnswer();
    record(Message::Kind::Question, icon, text, answer);
    return answer;
}

bool ScriptedPrompter::askOkCancel(const QString &text, Icon icon)
{
    const bool answer = nextAnswer();
    record(Message::Kind::Question, icon, text, answer);
    return answer;
}

QString ScriptedPrompter::chooseOpenFile(const FileDialogOptions &options)
{
    m_dialogs.append(options);
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString ScriptedPrompter::chooseSaveFile(const FileDialogOptions &options)
{
    m_dialogs.append(options);
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QStringList ScriptedPrompter::chooseOpenFiles(const FileDialogOptions &options)
{
    m_dialogs.append(options);
    // Takes the whole queue: with three paths queued, all three are returned and the next chooser
    // gets nothing.
    QStringList files = m_files;
    m_files.clear();
    return files;
}

QString ScriptedPrompter::chooseDirectory(const QString &title, const QString &startDirectory)
{
    FileDialogOptions options;
    options.title = title;
    options.startDirectory = startDirectory;
    m_dialogs.append(options);
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Message &m : m_messages)
        result.append(m.text);
    return result;
}

int ScriptedPrompter::chooseItem(const ChoiceRequest &request)
{
    m_choiceRequests.append(request);
    if (!m_choices.isEmpty())
        return m_choices.takeFirst();
    return m_choiceAnswer ? m_choiceAnswer(request) : -1;
}

} // namespace quorimet
