/*
 * Reads job files through SettingsFile's line helpers and writes new ones as one complete text.
 * Values are kept as raw text when read, and a failure to read or write surfaces as a FileError
 * that carries the path.
 */
#include "job_definition.h"
#include "write_all.h"

#include "errors.h"
#include "settings_file.h"
#include "yes_no.h"

#include <QFileInfo>
#include <QSaveFile>

namespace quorimet {

bool JobDefinition::isJobFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.fileName().endsWith(QStringLiteral(".Quorimet"), Qt::CaseSensitive);
}

JobDefinition JobDefinition::read(const QString &path)
{
    QStringList lines;
    if (!SettingsFile::readLines(path, lines))
        throw FileError(QStringLiteral("Cannot read the job definition %1").arg(path));
    JobDefinition job;
    job.commandLineDbDir = SettingsFile::valueOf(lines, QStringLiteral("CommandLineDbDir"));
    job.commandProjectName = SettingsFile::valueOf(lines, QStringLiteral("CommandProjectName"));
    job.xmlDebugLog = SettingsFile::valueOf(lines, QStringLiteral("XML_Debug_LOG"));
    job.logDir = SettingsFile::valueOf(lines, QStringLiteral("LogDir"));
    return job;
}

// A text that is no yes/no value does not stop read(); the error is thrown here, when the value is
// first used.
bool JobDefinition::xmlDebugLogging() const
{
    return ParseYesNo(xmlDebugLog, false);
}

void JobDefinition::write(const QString &path, const QString &databaseDir, const QString &projectName,
                          bool xmlDebugLogging)
{
#ifdef Q_OS_WIN
    const QString eol = QStringLiteral("\r\n");
#else
    const QString eol = QStringLiteral("\n");
#endif
    // LogDir is not among these lines, so replacing a job file that had one drops it.
    const QString text = QStringLiteral("CommandLineDbDir=") + databaseDir + eol
                         + QStringLiteral("CommandProjectName=") + projectName + eol
                         + QStringLiteral("XML_Debug_LOG=") + YesNoText(xmlDebugLogging) + eol;
    QSaveFile file(path);
    // The tests run left to right, so commit() replaces the target only after writeAll succeeded;
    // on a throw the uncommitted QSaveFile is discarded and an existing file keeps its content.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, text.toUtf8()) || !file.commit())
        throw FileError(QStringLiteral("Cannot write the job definition %1").arg(path));
}

} // namespace quorimet
