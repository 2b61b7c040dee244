#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace quorimet {

class TMyStatusBarBase;

// The whole database directory saved into one archive by the external
// archiver "arj" (Debian package arj), plain or self-extracting. The
// archiver is started directly with its arguments as a list, never through a
// shell, so no character of a file or directory name can change the command.
namespace CompressedExport {

inline const QString Archiver = QStringLiteral("arj");
inline const QString ArchiverPackage = QStringLiteral("arj");
inline const QString NotStarted = QStringLiteral("Process did not start!");
inline const QString NotCreated = QStringLiteral("Export failed, file not created!");

// The last directory name of the database directory, without its extension.
QString databaseName(const QString &databaseDir);
// "QuorimetDBSave_" + database name + "_yyyyMMdd".
QString proposedFileName(const QString &databaseDir, const QDate &date);
// "Export compressed data base %s" filled with the database name.
QString dialogTitle(const QString &databaseDir);
// "-je+" for a self-extracting archive, "-je-" for a plain one.
QString kindSwitch(bool selfExtracting);
// The archiver's arguments for an archive written to archivePath, its log
// named after the chosen file (with its full path, without its extension).
QStringList arguments(const QString &archivePath, const QString &chosenFile, bool selfExtracting);
// The archiver found on the search path; empty when it is not installed.
QString findArchiver();

// Archives every file of the database directory into chosenFile: the
// archiver writes a temporary file beside it which then replaces the chosen
// file, so a failed run leaves an older archive of that name as it was. On
// success a status message names the file and its time; a missing archiver
// (named with the package to install), a start failure or a run that made no
// archive is a stopping error. Returns the archive's path.
QString run(const QString &databaseDir, const QString &chosenFile, bool selfExtracting, TMyStatusBarBase &statusBar);

} // namespace CompressedExport

} // namespace quorimet
