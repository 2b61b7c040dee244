/*
 * Loads name=value lines from a text file into memory and answers lookups by scanning them from
 * the top. open() decides which source is used and notes it in the object; readLines() turns the
 * bytes into lines, and valueOf() does the matching for both value() and contains(). The lines are
 * kept as they were read, comments included. Values come back raw, so a reference such as
 * %APPDATA% is still unexpanded in the result.
 */
#include "settings_file.h"
#include "write_all.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace quorimet {

// The empty string at the end is a line of its own, so the written file ends with two line ends.
// readLines() drops just the last empty piece, so reading the file back gives this same list.
QStringList SettingsFile::defaultLines()
{
    return {
        QStringLiteral(";"),
        QStringLiteral(";Paradox acces control file placement"),
        QStringLiteral(";Can have environment variable references in %name% form ,"),
        QStringLiteral(";the name is expanded using the standard windows ExpandEnvironmentStrings function"),
        QStringLiteral(";"),
        QStringLiteral("PDOXUSRLocation=%APPDATA%\\Mireva\\Quorimet\\NetFileDir\\"),
        QStringLiteral(";"),
        QStringLiteral(";Name of the log directory"),
        QStringLiteral(";Logging can be switched on by the -Log switch on the command line"),
        QStringLiteral(";-Log=<directory> overrides the defeult log path and switches on logging"),
        QStringLiteral(";If no logdir is specified, a file will be created in the tem directory,"),
        QStringLiteral(";if required by a listable error situation"),
        QStringLiteral(";   "),
        QStringLiteral("LogDir=%APPDATA%\\Mireva\\Quorimet\\UserLogs\\"),
        QStringLiteral(";"),
        QStringLiteral("; If there is no database registered in the registry key DBPath"),
        QStringLiteral("; and also no InstallDatabase entry (The program runs for the first time on this machine"),
        QStringLiteral("; started from the Server installation), then the data base will be created here"),
        QStringLiteral(";"),
        QStringLiteral("DefaultDatabase=%APPDATA%\\Mireva\\Quorimet\\QuorimetDB_01\\"),
        QStringLiteral(";"),
        QStringLiteral("; Use message box for error messages"),
        QStringLiteral(";"),
        QStringLiteral("UseMessageBox=Y"),
        QStringLiteral(";"),
        QStringLiteral("; Set default for Test Plan details"),
        QStringLiteral(";"),
        QStringLiteral("PreferClipBoardToCSV=Y"),
        QStringLiteral("ActTaskPlanDesign.Checked=Y"),
        QStringLiteral("ActTaskPlanCode.Checked=Y"),
        QStringLiteral("ActTaskPlanTest.Checked=Y"),
        QStringLiteral("ActTaskPlanDocument.Checked=Y"),
        QStringLiteral(";"),
        QStringLiteral("; \"TAB\" - can be specified to represent the $09 - ANSI Tab character"),
        QStringLiteral("TaskPlan.Delimiter=-"),
        QString(),
    };
}

SettingsFile::SettingsFile()
    : m_lines(defaultLines())
{
}

SettingsFile::SettingsFile(const QStringList &lines)
    : m_lines(lines)
{
}

namespace {

// Every line followed by a line end, as a string list is saved. Windows keeps
// its own line ends; elsewhere plain "\n".
bool writeLines(const QString &path, const QStringList &lines)
{
#ifdef Q_OS_WIN
    const QString eol = QStringLiteral("\r\n");
#else
    const QString eol = QStringLiteral("\n");
#endif
    QString text;
    for (const QString &line : lines)
        text += line + eol;
    // QSaveFile writes to a temporary file and replaces the target on commit(). Returning early
    // therefore leaves an existing file at path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A write that stops short must not be committed as the whole file.
    if (!writeAll(file, text.toUtf8()))
        return false;
    return file.commit();
}

} // namespace

SettingsFile SettingsFile::open(const QString &path, const QString &fallbackPath)
{
    QStringList lines;
    // A file that exists but cannot be read is not overwritten. The defaults are then used in
    // memory only, and the empty source path tells the caller so.
    if (QFileInfo::exists(path)) {
        if (readLines(path, lines)) {
            SettingsFile file(lines);
            file.m_sourcePath = path;
            return file;
        }
        return SettingsFile();
    }
    if (writeLines(path, defaultLines())) {
        SettingsFile file;
        file.m_sourcePath = path;
        file.m_createdDefaults = true;
        return file;
    }
    // Reached only when path is missing and could not be created. The fallback is read but never
    // written.
    if (!fallbackPath.isEmpty() && QFileInfo::exists(fallbackPath) && readLines(fallbackPath, lines)) {
        SettingsFile file(lines);
        file.m_sourcePath = fallbackPath;
        return file;
    }
    return SettingsFile();
}

QString SettingsFile::value(const QString &name) const
{
    return valueOf(m_lines, name);
}

bool SettingsFile::contains(const QString &name) const
{
    // Tells a setting with an empty value ("LogDir=") from an absent one, which value() alone
    // cannot do.
    bool found = false;
    valueOf(m_lines, name, &found);
    return found;
}

bool SettingsFile::readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll() has no error result of its own and may return part of the file, so the error state
    // is checked before the bytes are used.
    if (file.error() != QFileDevice::NoError)
        return false;
    // Stateless makes a multi-byte sequence cut off at the end count as an error, rather than
    // being held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    // A byte order mark left in the text would become part of the first line's name, and a lookup
    // of that name would miss.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pairs must be replaced before the single CRs; in the other order "a\r\nb" would become
    // three lines, with an empty one in the middle.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    lines = text.split(u'\n');
    // A final line end does not start another line.
    if (!lines.isEmpty() && lines.last().isEmpty() && text.endsWith(u'\n'))
        lines.removeLast();
    return true;
}

QString SettingsFile::valueOf(const QStringList &lines, const QString &name, bool *found)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // The whole text before the first "=" must match and no blanks are trimmed, so "LogDir =x"
        // does not answer to "LogDir". For "A=b=c" the name is "A" and the value "b=c".
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return line.mid(eq + 1);
        }
    }
    if (found)
        *found = false;
    return {};
}

} // namespace quorimet
