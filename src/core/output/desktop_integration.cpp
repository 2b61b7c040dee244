/*
 * Builds the texts of freedesktop launcher and MIME files and puts them on disk. The text
 * functions only turn their arguments into strings; createShortcut and RegisterJobFileType take
 * those strings, create the folders and write the files. A shortcut failure is thrown as
 * FileError, while registration reports its failure through the return value. Command-line values
 * pass through two layers of escaping, first the quoting of the Exec key and then that of a string
 * value, and the order of the layers matters.
 */
#include "desktop_integration.h"

#include "base/errors.h"
#include "base/output_file.h"
#include "output/file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace quorimet {

namespace DesktopIntegration {

namespace {

// The escapes of a string value of the launcher file format.
QString escapeValue(const QString &text)
{
    // One pass over the source characters, so a backslash added here is not itself escaped again.
    // A line break in a project name becomes the two characters \n and cannot start a new key in
    // the launcher file.
    QString result;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': result += QStringLiteral("\\\\"); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        default: result += c;
        }
    }
    return result;
}

bool writeText(const QString &path, const QString &text)
{
    // The chain stops at the first failure, so commit() is reached only after the whole text was
    // accepted.
    OutputFile file(path);
    return file.open() && file.write(text.toUtf8()) && file.commit();
}

void runIfPresent(const QString &tool, const QStringList &args)
{
    // Looked up first, so a system without the tool skips the refresh silently.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    // All three channels go to the null device: the tool can neither wait for input nor mix its
    // messages into the program's own output.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    // Blocks the caller for at most 30 seconds. A tool still running then is killed when process
    // goes out of scope, and its exit code is not looked at.
    process.waitForFinished(30000);
}

} // namespace

QString quoteExecArgument(const QString &argument)
{
    // Quoting comes first and the value escapes last, because a reader of the launcher undoes them
    // in the opposite order. For a$b the loop gives a\$b, and escapeValue then doubles the
    // backslash to a\\$b; a single backslash in the argument ends up as four.
    QString quoted;
    for (const QChar c : argument) {
        switch (c.unicode()) {
        case '"':
        case '`':
        case '$':
        case '\\':
            quoted += u'\\';
            quoted += c;
            break;
        // A percent sign starts a field code in an Exec line, so "50%" has to be written as "50%%"
        // to arrive as typed.
        case '%':
            quoted += QStringLiteral("%%");
            break;
        default:
            quoted += c;
        }
    }
    return escapeValue(u'"' + quoted + u'"');
}

QString shortcutExecLine(const QString &program, const QString &databaseDir, const QString &projectText)
{
    // Option and value share one pair of quotes, so a directory such as "/data/My Jobs" stays a
    // single argument.
    return quoteExecArgument(program) + u' ' + quoteExecArgument(QStringLiteral("-DB=") + databaseDir) + u' '
           + quoteExecArgument(QStringLiteral("-PN=") + projectText.trimmed());
}

QString databaseLabel(const QString &databaseDir)
{
    // Either separator ends a name, whatever system wrote the path.
    QString dir = QDir::fromNativeSeparators(databaseDir).replace(u'\\', u'/');
    // The size check keeps a lone "/" from being chopped away. "C:\Data\Jobs\" arrives here as
    // "C:/Data/Jobs/" and gives "Jobs"; a path without a separator is returned whole, since
    // lastIndexOf gives -1 and the cut starts at 0.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir.mid(dir.lastIndexOf(u'/') + 1);
}

QString shortcutName(const QString &databaseDir, const QString &projectText)
{
    return QStringLiteral("Quorimet Job ") + databaseLabel(databaseDir) + u' ' + projectText.trimmed();
}

QString shortcutFileText(const QString &program, const QString &databaseDir, const QString &projectText)
{
    // createShortcut builds the file name from this same text, but there separators are replaced;
    // the Name key keeps them.
    const QString name = shortcutName(databaseDir, projectText);
    // Each value except Exec goes through escapeValue or is fixed text. The Exec line was already
    // escaped by quoteExecArgument, and a second pass would double its backslashes again.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n")
           + QStringLiteral("Name=") + escapeValue(name) + u'\n'
           + QStringLiteral("Comment=") + escapeValue(QStringLiteral("Quorimet job ") + databaseLabel(databaseDir) + u' '
                                                       + projectText.trimmed())
           + u'\n' + QStringLiteral("Exec=") + shortcutExecLine(program, databaseDir, projectText) + u'\n'
           + QStringLiteral("Path=") + escapeValue(QFileInfo(program).absolutePath()) + u'\n'
           + QStringLiteral("Icon=quorimet\n"
                            "Terminal=false\n");
}

QString createShortcut(const QString &desktopDir, const QString &program, const QString &databaseDir,
                       const QString &projectText)
{
    // A name may hold anything a project name may; a "/" cannot be part of a file name.
    const QString fileName = fileNamePart(shortcutName(databaseDir, projectText)) + QStringLiteral(".desktop");
    // mkpath also succeeds when the folder is already there, so only a real failure throws.
    if (!QDir().mkpath(desktopDir))
        throw FileError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(desktopDir)));
    const QString path = QDir(desktopDir).filePath(fileName);
    if (!writeText(path, shortcutFileText(program, databaseDir, projectText)))
        throw FileError(QStringLiteral("Cannot write the file %1").arg(QDir::toNativeSeparators(path)));
    // Adds the execute bits to the permissions the file already has; it has to follow the write,
    // since the file must exist first.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString shortcutCreatedMessage(const QString &databaseDir, const QString &projectText)
{
    return QStringLiteral("The icon is created on your desktop, it's name is:\r\n\r\n")
           + shortcutName(databaseDir, projectText);
}

QString mimeTypeText()
{
    // The type name here must equal the one in launcherText's MimeType key, or the launcher is not
    // offered for job files. The glob is case-sensitive: "A.Quorimet" matches, "A.quorimet" does
    // not.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"application/x-quorimet-job\">\n"
                          "    <comment>Quorimet job definition</comment>\n"
                          "    <glob pattern=\"*.Quorimet\" case-sensitive=\"true\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n");
}

QString launcherText(const QString &program)
{
    // The %f stays outside quoteExecArgument, which would double its percent sign and turn the
    // placeholder for the opened file into plain text.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quorimet\n"
                          "GenericName=Software project estimation\n"
                          "Comment=")
           + escapeValue(TypeName) + u'\n' + QStringLiteral("Exec=") + quoteExecArgument(program)
           + QStringLiteral(" -PrJob %f\n"
                            "Icon=quorimet\n"
                            "Terminal=false\n"
                            "Categories=Office;Development;ProjectManagement;\n"
                            "MimeType=application/x-quorimet-job;\n");
}

bool RegisterJobFileType(const QString &dataHome, const QString &program)
{
    const QString mimeDir = dataHome + QStringLiteral("/mime");
    const QString appsDir = dataHome + QStringLiteral("/applications");
    if (!QDir().mkpath(mimeDir + QStringLiteral("/packages")) || !QDir().mkpath(appsDir))
        return false;
    // Both files are tried even if the first fails, and each database is refreshed only for a file
    // that was written.
    const bool mime = writeText(mimeDir + QStringLiteral("/packages/") + MimeFileName, mimeTypeText());
    const bool launcher = writeText(appsDir + u'/' + LauncherFileName, launcherText(program));
    // The tool gets the mime folder itself, not packages below it, and runs after the write so
    // that it finds the new definition.
    if (mime)
        runIfPresent(QStringLiteral("update-mime-database"), {mimeDir});
    if (launcher)
        runIfPresent(QStringLiteral("update-desktop-database"), {appsDir});
    return mime && launcher;
}

QString userDataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value would point somewhere else with each working directory, so it counts as
    // unset and the default below the home directory is used.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

} // namespace DesktopIntegration

} // namespace quorimet
