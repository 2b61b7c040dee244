#pragma once

#include <QString>

namespace quorimet {

// A job definition file (extension ".Quorimet"): name=value lines naming a
// database directory and a project, so that a piece of work can be reopened
// with one double-click. Names are matched without regard to letter case.
struct JobDefinition
{
    QString commandLineDbDir;   // CommandLineDbDir
    QString commandProjectName; // CommandProjectName
    QString xmlDebugLog;        // XML_Debug_LOG as written (a yes/no value, default no)
    QString logDir;             // LogDir as written; only a start-up reads it

    // An existing file whose extension is exactly ".Quorimet", letter case as
    // written.
    static bool isJobFile(const QString &path);

    // Reads the file; throws FileError when it cannot be read. Directory
    // entries are returned as written.
    static JobDefinition read(const QString &path);

    // XML_Debug_LOG as a yes/no value with default no; throws quorimet::Error
    // for a text that is no yes/no value.
    bool xmlDebugLogging() const;

    // Writes the three lines CommandLineDbDir, CommandProjectName and
    // XML_Debug_LOG ("Y" or "N"); throws FileError when the file cannot be
    // written.
    static void write(const QString &path, const QString &databaseDir, const QString &projectName,
                      bool xmlDebugLogging);
};

} // namespace quorimet
