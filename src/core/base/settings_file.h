#pragma once

#include <QString>
#include <QStringList>

namespace quorimet {

// The settings file: lines of the form name=value. Names are matched without
// regard to letter case, the value is everything after the first "=", and lines
// without "=" (comments begin with ";") carry no setting. When the file is
// missing, the default content is written to it and used.
class SettingsFile
{
public:
    // The file's name, the same for the desktop program and the command-line
    // tool so that both read one file.
    static QString fileName() { return QStringLiteral("Quorimet.INI"); }

    // The default content, line by line, as written to a missing file.
    static QStringList defaultLines();

    // A settings file holding the default content.
    SettingsFile();
    explicit SettingsFile(const QStringList &lines);

    // Reads path. When it does not exist, writes the default content to it; when
    // that write fails, reads fallbackPath if that file exists (an installed
    // copy), else keeps the defaults. Never throws: an unreadable or unwritable
    // file gives the defaults.
    static SettingsFile open(const QString &path, const QString &fallbackPath = {});

    // The value of the first line named name; empty when there is none.
    QString value(const QString &name) const;
    bool contains(const QString &name) const;

    const QStringList &lines() const { return m_lines; }
    // The file the values came from; empty when they are the built-in defaults.
    const QString &sourcePath() const { return m_sourcePath; }
    // True when open() wrote the default content to a missing file.
    bool createdDefaults() const { return m_createdDefaults; }

    // Reads name=value lines from a text file (UTF-8; a file that is not valid
    // UTF-8 is taken as Latin-1). False when the file cannot be read.
    static bool readLines(const QString &path, QStringList &lines);
    // The value of name in lines of the name=value form; empty when absent.
    static QString valueOf(const QStringList &lines, const QString &name, bool *found = nullptr);

private:
    QStringList m_lines;
    QString m_sourcePath;
    bool m_createdDefaults = false;
};

} // namespace quorimet
