#pragma once

#include "prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorimet {

// A prompter that never waits for a person: every message is recorded (and
// optionally passed to a sink such as standard error), questions take their
// answers from a queue and fall back to a fixed default, file dialogs return
// queued paths or nothing. Used by the command-line tool and the tests.
class ScriptedPrompter : public Prompter
{
public:
    struct Message
    {
        enum class Kind { Inform, Fatal, GeneralError, Question };
        Kind kind;
        Icon icon;
        QString text;
        bool answer = false; // questions: the answer given
    };

    void inform(const QString &text, Icon icon = Icon::Information) override;
    void fatal(const QString &text) override;
    void generalError(const QString &text) override;
    bool askYesNo(const QString &text, Icon icon = Icon::Warning) override;
    bool askOkCancel(const QString &text, Icon icon = Icon::Warning) override;
    QString chooseOpenFile(const FileDialogOptions &options) override;
    QString chooseSaveFile(const FileDialogOptions &options) override;
    QStringList chooseOpenFiles(const FileDialogOptions &options) override;
    QString chooseDirectory(const QString &title, const QString &startDirectory) override;
    // Queued answers first; then the answer function, when set; else Cancel.
    int chooseItem(const ChoiceRequest &request) override;
    void beep() override { ++m_beeps; }

    // Answers given to the next questions, in order; when the queue is empty the
    // default answer is given.
    void queueAnswer(bool answer) { m_answers.append(answer); }
    void setDefaultAnswer(bool answer) { m_defaultAnswer = answer; }
    void queueFile(const QString &path) { m_files.append(path); }
    void queueChoice(int index) { m_choices.append(index); }
    void setChoiceAnswer(std::function<int(const ChoiceRequest &)> answer) { m_choiceAnswer = std::move(answer); }
    const QList<ChoiceRequest> &choiceRequests() const { return m_choiceRequests; }

    // Receives every recorded message text as it arrives.
    void setSink(std::function<void(const Message &)> sink) { m_sink = std::move(sink); }

    const QList<Message> &messages() const { return m_messages; }
    QStringList texts() const;
    void clear() { m_messages.clear(); m_beeps = 0; }
    int beeps() const { return m_beeps; }
    const QList<FileDialogOptions> &dialogs() const { return m_dialogs; }

private:
    void record(Message::Kind kind, Icon icon, const QString &text, bool answer = false);
    bool nextAnswer();

    QList<Message> m_messages;
    QList<bool> m_answers;
    QStringList m_files;
    QList<int> m_choices;
    QList<ChoiceRequest> m_choiceRequests;
    std::function<int(const ChoiceRequest &)> m_choiceAnswer;
    QList<FileDialogOptions> m_dialogs;
    bool m_defaultAnswer = false;
    int m_beeps = 0;
    std::function<void(const Message &)> m_sink;
};

} // namespace quorimet
