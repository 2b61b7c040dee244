#pragma once

#include "settings_file.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quorimet {

class Locations;
class UserSettings;

// Every start-up value of the main window, read from the settings file, the
// user settings, a job definition and the command line. Directories are
// absolute with '/' separators.
struct Configuration
{
    bool developmentMode = false;
    QString programDir;       // with trailing '/'
    SettingsFile settings;    // the settings file as read (other keys are read from it later)

    // The database connection's starting directory (trailing '/'): the default
    // database directory, or in development mode the development database
    // directory.
    QString connectionDir;
    bool useMessageBox = true;
    // PDOXUSRLocation, expanded and made absolute; empty when the setting is
    // empty (the session then uses the program directory's NetFileDir).
    QString netFileSetting;

    QString taskPlanDelimiter = QStringLiteral("-"); // "TAB" in any case gives "\t"
    bool preferClipBoardToCSV = false;
    bool taskPlanDesign = false;
    bool taskPlanCode = false;
    bool taskPlanTest = false;
    bool taskPlanDocument = false;

    QString logDir; // with trailing '/'; created by readConfiguration
    bool xmlDebugLog = false;
    QString defaultDatabaseDir; // DefaultDatabase or its default, expanded

    // A database and project to open for this start, from the command line or a
    // job definition. The project is honoured only together with the database.
    bool commandLineDb = false;
    QString commandLineDbDir;
    bool commandLineProject = false;
    QString commandLineProjectName;
    bool jobDefinitionUsed = false;
    QString jobDefinitionFile;

    // The job definition file type should be registered with the desktop.
    bool registerFileType = false;
};

// Reads the configuration in its fixed order:
//  1. the settings file (written with the defaults when missing);
//  2. the connection's starting directory;
//  3. UseMessageBox (default yes);
//  4. setupSession(netFileSetting) - builds the database session; it may throw
//     Abort after a fatal message, which propagates to the caller;
//  5. the task plan delimiter and switches;
//  6. the log directory (LogDir, else %APPDATA%\Mireva\Quorimet\UserLogs\);
//  7. the default database directory (DefaultDatabase, else
//     %APPDATA%\Mireva\Quorimet\QuorimetDB_01\);
//  8. whether to register the file type ("-Register", or in development mode a
//     program version that differs from the user setting "ProgramVersion");
//  9. a job definition named on the command line ("-PrJob" or a lone
//     parameter): its database, project, logging and log directory;
// 10. otherwise a database from "-DB" (or a lone parameter; a file names its
//     directory), flagged when that directory exists;
// 11. otherwise, with that database, the project of "-PN";
// 12. "-Log=<dir>" (directory and logging on) or the "-Log"/"-Log-" switch;
// 13. an empty log directory becomes <temp>/QuorimetLogdir/; the log directory
//     is created with its parents.
// A yes/no key (of the settings file or the job definition) holding another
// text is passed to reportError with its message, and that key's default is
// used, so the start goes on. Path settings have environment references
// expanded, backslashes taken as separators, and are made absolute; in
// development mode, relative paths of the development settings file are taken
// relative to the source tree, so that the committed file needs no
// machine-specific paths.
Configuration readConfiguration(const Locations &locations, const QStringList &arguments,
                                UserSettings &userSettings,
                                const std::function<void(const QString &netFileSetting)> &setupSession,
                                const std::function<void(const QString &text)> &reportError,
                                const std::function<void(bool useMessageBox)> &applyMessageBoxes = {});

} // namespace quorimet
