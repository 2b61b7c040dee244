#pragma once

#include <QString>
#include <QStringList>

namespace quorimet {

// The freedesktop side of job definitions: a launcher file on the user's
// desktop that starts the program on a database and a project, and the MIME
// type of ".Quorimet" files with a launcher that opens them.
namespace DesktopIntegration {

inline const QString MimeType = QStringLiteral("application/x-quorimet-job");
inline const QString TypeName = QStringLiteral("QM Quorimet Job Definition");
inline const QString MimeFileName = QStringLiteral("quorimet-job.xml");
inline const QString LauncherFileName = QStringLiteral("quorimet.desktop");

// One argument quoted for a launcher's Exec key: in double quotes, with
// '"', '`', '$' and '\' escaped, "%" doubled, then the value escapes of the
// file format applied.
QString quoteExecArgument(const QString &argument);
// The Exec value: the program, "-DB=" + the database directory and "-PN=" +
// the project, each one quoted argument.
QString shortcutExecLine(const QString &program, const QString &databaseDir, const QString &projectText);

// D of the shortcut: the database directory's last name.
QString databaseLabel(const QString &databaseDir);
// "Quorimet Job " + D + " " + P (P trimmed).
QString shortcutName(const QString &databaseDir, const QString &projectText);
// The text of the desktop shortcut's launcher file.
QString shortcutFileText(const QString &program, const QString &databaseDir, const QString &projectText);
// Writes the launcher into the desktop folder (replacing one of that name)
// and makes it executable. Returns its path; throws FileError.
QString createShortcut(const QString &desktopDir, const QString &program, const QString &databaseDir,
                       const QString &projectText);
// The user's desktop folder (the XDG user directory DESKTOP).
QString desktopFolder();
// "The icon is created on your desktop, it's name is:\r\n\r\n" + the name.
QString shortcutCreatedMessage(const QString &databaseDir, const QString &projectText);

// The MIME type definition and the launcher that declares it.
QString mimeTypeText();
QString launcherText(const QString &program);
// Installs both into a data folder (the user's XDG data home:
// mime/packages/ and applications/) and refreshes the MIME and desktop
// databases when their tools are present. Failures are ignored, as the
// registration is a convenience; returns whether both files were written.
bool RegisterJobFileType(const QString &dataHome, const QString &program);
// The user's XDG data home.
QString userDataHome();

} // namespace DesktopIntegration

} // namespace quorimet
