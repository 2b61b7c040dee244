#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A file made immutable for the life of this object (chattr +i): the one way
// to give a read-only file to a test that runs as root, whom no permission
// bit stops. ok() is false when the file system or the user cannot do it;
// why() then says what chattr answered.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &path)
        : m_path(path)
    {
        m_ok = chattr(QStringLiteral("+i"));
    }
    ~ImmutableFile()
    {
        if (m_ok)
            chattr(QStringLiteral("-i"));
    }
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

    bool ok() const { return m_ok; }
    QString why() const { return m_why; }

private:
    bool chattr(const QString &flag)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("chattr"), {flag, m_path});
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            m_why = p.error() == QProcess::FailedToStart ? QStringLiteral("chattr is not installed")
                                                         : QString::fromLocal8Bit(p.readAll()).trimmed();
            return false;
        }
        return true;
    }

    QString m_path;
    QString m_why;
    bool m_ok = false;
};
