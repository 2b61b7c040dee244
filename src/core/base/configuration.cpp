#include "configuration.h"

#include "command_line.h"
#include "environment.h"
#include "errors.h"
#include "job_definition.h"
#include "locations.h"
#include "user_settings.h"
#include "yes_no.h"

#include <QDir>
#include <QFileInfo>

namespace quorimet {

namespace {

const QString kDefaultLogDir = QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\UserLogs\\");
const QString kDefaultDatabaseDir = QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\QuorimetDB_01\\");

class Reader
{
public:
    Reader(const Locations &locations, const std::function<void(const QString &)> &reportError)
        : m_locations(locations), m_reportError(reportError)
    {
    }

    // A yes/no value; an invalid text is reported and gives fallback.
    bool yesNo(const QString &text, bool fallback) const
    {
        try {
            return ParseYesNo(text, fallback);
        } catch (const Error &error) {
            if (m_reportError)
                m_reportError(error.message());
            return fallback;
        }
    }

    // A path from the settings file. The development settings file lives in
    // the source tree and names its folders relative to it.
    QString settingsPath(const QString &text) const
    {
        const QString local = toLocalPath(ExpandEnvironment(text));
        if (m_locations.developmentMode() && !local.isEmpty() && QDir::isRelativePath(local)) {
            const bool trailing = local.endsWith(u'/');
            const QString path = QDir::cleanPath(m_locations.sourceDir() + local);
            return trailing ? withTrailingSeparator(path) : path;
        }
        return makeAbsolute(local);
    }

private:
    const Locations &m_locations;
    const std::function<void(const QString &)> &m_reportError;
};

} // namespace

Configuration readConfiguration(const Locations &locations, const QStringList &arguments,
                                UserSettings &userSettings,
                                const std::function<void(const QString &netFileSetting)> &setupSession,
                                const std::function<void(const QString &text)> &reportError,
                                const std::function<void(bool useMessageBox)> &applyMessageBoxes)
{
    Configuration config;
    const Reader reader(locations, reportError);
    config.developmentMode = locations.developmentMode();
    config.programDir = locations.programDir();

    // 1. The settings file, or its defaults.
    config.settings = SettingsFile::open(locations.settingsFile(), locations.settingsFallbackFile());
    const SettingsFile &settings = config.settings;

    // The default database directory is worked out here already, since the
    // connection starts in it (step 7 of the order).
    QString defaultDatabase = settings.value(QStringLiteral("DefaultDatabase"));
    if (defaultDatabase.isEmpty())
        defaultDatabase = kDefaultDatabaseDir;
    config.defaultDatabaseDir = reader.settingsPath(defaultDatabase);

    // 2. Where the connection starts.
    config.connectionDir = locations.developmentMode() ? locations.developmentDatabaseDir()
                                                       : withTrailingSeparator(config.defaultDatabaseDir);

    // 3. Message boxes of the status bar.
    config.useMessageBox = reader.yesNo(settings.value(QStringLiteral("UseMessageBox")), true);
    // From here on the settings' own errors take the way the user chose.
    if (applyMessageBoxes)
        applyMessageBoxes(config.useMessageBox);

    // 4. The database session.
    const QString netFile = settings.value(QStringLiteral("PDOXUSRLocation"));
    config.netFileSetting = netFile.isEmpty() ? QString() : reader.settingsPath(netFile);
    if (setupSession)
        setupSession(config.netFileSetting);

    // 5. Task plan.
    const QString delimiter = settings.value(QStringLiteral("TaskPlan.Delimiter"));
    if (delimiter.compare(u"TAB", Qt::CaseInsensitive) == 0)
        config.taskPlanDelimiter = QStringLiteral("\t");
    else if (delimiter.isEmpty())
        config.taskPlanDelimiter = QStringLiteral("-");
    else
        config.taskPlanDelimiter = delimiter;
    config.preferClipBoardToCSV = reader.yesNo(settings.value(QStringLiteral("PreferClipBoardToCSV")), false);
    config.taskPlanDesign = reader.yesNo(settings.value(QStringLiteral("ActTaskPlanDesign.Checked")), false);
    config.taskPlanCode = reader.yesNo(settings.value(QStringLiteral("ActTaskPlanCode.Checked")), false);
    config.taskPlanTest = reader.yesNo(settings.value(QStringLiteral("ActTaskPlanTest.Checked")), false);
    config.taskPlanDocument = reader.yesNo(settings.value(QStringLiteral("ActTaskPlanDocument.Checked")), false);

    // 6. Log directory.
    QString logDir = settings.value(QStringLiteral("LogDir"));
    if (logDir.isEmpty())
        logDir = kDefaultLogDir;
    config.logDir = reader.settingsPath(logDir);

    // 7. The default database directory was read above.

    // 8. File type registration.
    if (FindSwitch(arguments, QString::fromLatin1(RegisterOption), false))
        config.registerFileType = true;
    else if (locations.developmentMode())
        config.registerFileType =
            FileVersionText(QStringLiteral("FileVersion")) != userSettings.read(QStringLiteral("ProgramVersion"));

    // 9. A job definition.
    if (const auto jobFile = FindValueOption(arguments, QString::fromLatin1(JobDefinitionOption));
        jobFile && JobDefinition::isJobFile(*jobFile)) {
        try {
            const JobDefinition job = JobDefinition::read(*jobFile);
            config.commandLineDbDir = toLocalPath(job.commandLineDbDir);
            config.commandLineProjectName = job.commandProjectName;
            config.xmlDebugLog = reader.yesNo(job.xmlDebugLog, false);
            if (!job.logDir.isEmpty())
                config.logDir = expandedPath(job.logDir);
            if (!config.commandLineDbDir.isEmpty() && !config.commandLineProjectName.isEmpty()) {
                config.commandLineDb = true;
                config.commandLineProject = true;
            }
            config.jobDefinitionUsed = true;
            config.jobDefinitionFile = QFileInfo(*jobFile).absoluteFilePath();
        } catch (const FileError &error) {
            // An existing file that cannot be read: said so, and the start goes
            // on as if no job had been named.
            if (reportError)
                reportError(error.message());
        }
    }

    // 10. A database on the command line.
    if (!config.jobDefinitionUsed) {
        if (const auto database = FindValueOption(arguments, QString::fromLatin1(DataBaseOption));
            database && isServerLocation(*database)) {
            config.commandLineDb = true;
            config.commandLineDbDir = database->trimmed();
        } else if (database) {
            QString dir = makeAbsolute(toLocalPath(*database));
            const QFileInfo info(dir);
            if (info.isFile())
                dir = withTrailingSeparator(info.absolutePath());
            if (QFileInfo(dir).isDir())
                config.commandLineDb = true;
            config.commandLineDbDir = dir;
        }
    }

    // 11. A project to go with that database.
    if (!config.jobDefinitionUsed && config.commandLineDb) {
        if (const auto project = FindValueOption(arguments, QString::fromLatin1(ProjectNameOption))) {
            config.commandLineProjectName = *project;
            config.commandLineProject = true;
        }
    }

    // 12. Logging.
    if (const auto log = FindValueOption(arguments, QString::fromLatin1(LogDirOption))) {
        config.logDir = toLocalPath(*log);
        config.xmlDebugLog = true;
    } else {
        config.xmlDebugLog = FindSwitch(arguments, QString::fromLatin1(LogDirOption), config.xmlDebugLog);
    }

    // 13. The log directory always exists afterwards (when it can be made; a
    // log that cannot be written is reported by its writer).
    if (config.logDir.isEmpty())
        config.logDir = TempFile(QStringLiteral("QuorimetLogdir/"));
    config.logDir = withTrailingSeparator(expandedPath(config.logDir));
    QDir().mkpath(config.logDir);

    return config;
}

} // namespace quorimet
