#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Runs quorimet-cli of the build tree in a home of its own, so that no user
// setting of the machine is read or written.
class CliRunner
{
public:
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    CliRunner()
        : m_home(std::make_unique<QTemporaryDir>())
    {
        QDir().mkpath(home(QStringLiteral("tmp")));
        QDir().mkpath(home(QStringLiteral("run")));
        QFile::setPermissions(home(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool isValid() const { return m_home->isValid(); }
    // The directory the tool runs in; the test's own when empty.
    void setWorkingDirectory(const QString &dir) { m_workingDirectory = dir; }
    QString home(const QString &rel = {}) const { return QDir::cleanPath(m_home->path() + u'/' + rel); }

    // The tool of the build tree.
    static QString program() { return QStringLiteral(QUORIMET_BIN_DIR "/quorimet-cli"); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home(QStringLiteral("run")));
        env.insert(QStringLiteral("TMPDIR"), home(QStringLiteral("tmp")));
        // Numbers on the command line and in the output never follow the locale.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        return env;
    }

    // childSetup runs in the child before the tool starts (limits, signals).
    Result run(const QStringList &args, const std::function<void()> &childSetup = {}) const
    {
        return run(program(), args, childSetup);
    }

    // Another copy of the tool (one with a settings file of its own beside it).
    Result run(const QString &program, const QStringList &args, const std::function<void()> &childSetup = {}) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        if (!m_workingDirectory.isEmpty())
            p.setWorkingDirectory(m_workingDirectory);
        if (childSetup)
            p.setChildProcessModifier(childSetup);
        p.start(program, args);
        Result r;
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The words of a command line as a POSIX shell splits them: blanks separate,
    // double and single quotes group, a backslash escapes the next character.
    // Anything a shell would expand is refused, since no shell runs the lines.
    static QStringList shellWords(const QString &line, QString *problem)
    {
        QStringList words;
        QString word;
        bool inWord = false;
        QChar quote;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    word += c;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
                inWord = true;
            } else if (c == u'\\' && i + 1 < line.size()) {
                word += line.at(++i);
                inWord = true;
            } else if (c.isSpace()) {
                if (inWord)
                    words << word;
                word.clear();
                inWord = false;
            } else if (QStringLiteral("*?$`|;&<>(){}~").contains(c)) {
                *problem = QStringLiteral("'%1' needs a shell").arg(c);
                return {};
            } else {
                word += c;
                inWord = true;
            }
        }
        if (!quote.isNull())
            *problem = QStringLiteral("unbalanced quote");
        if (inWord)
            words << word;
        return words;
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_workingDirectory;
};
