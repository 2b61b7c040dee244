#pragma once

#include "database.h"

#include <QString>

#include <functional>

namespace quorimet {

class Locations;
class ProductivityTransfer;
class Progress;
class Prompter;
class TMyStatusBarBase;
class UserSettings;

// A database named on the command line or in a job definition: tried once by
// the next opening, then forgotten.
struct CommandLineDatabase
{
    bool flag = false;
    QString directory;
};

// The data module: owns the session directories, the system's connection to
// the current database directory (its PATH), a second connection used only to
// create new databases, and the cached layout version.
class TDM_BDE
{
public:
    TDM_BDE(TMyStatusBarBase &statusBar, Prompter &prompter, UserSettings &settings, const Locations &locations,
            Progress &progress);
    ~TDM_BDE();
    TDM_BDE(const TDM_BDE &) = delete;
    TDM_BDE &operator=(const TDM_BDE &) = delete;

    // Prepares the net file directory (from its setting; empty means beside
    // the executable) and a fresh private directory. Failures are fatal errors.
    void SetupSession(const QString &netFileSetting);
    bool sessionActive() const { return m_sessionActive; }
    QString netFileDirectory() const { return m_netFileDirectory; }
    QString privateDirectory() const { return m_privateDirectory; }

    // The system connection and its directory (PATH).
    Database &db() { return m_db; }
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    bool connected() const { return m_db.isOpen(); }
    void closeConnection() { m_db.close(); }

    CommandLineDatabase &commandLine() { return m_commandLine; }
    // The default database directory of the settings: the first installation's target.
    void setDefaultDatabaseDirectory(const QString &directory) { m_defaultDatabaseDirectory = directory; }
    QString defaultDatabaseDirectory() const { return m_defaultDatabaseDirectory; }

    // Opens the database of the command line, else of the user setting DBPath;
    // true when a database is connected. Engine errors are shown in a message box.
    // With useOpenConnection, a connection already open to that database (the
    // command line's check of it) is used instead of a new one.
    bool OpenDatabase(bool useOpenConnection = false);
    // Opens the database, or installs one on this user's first start. A database
    // that cannot be opened after installation is a stopping error; closeSplash
    // runs before that message so that it is not hidden behind the splash.
    void EnsureDatabase(const std::function<void()> &closeSplash = {});
    // Creates a new database from the shipped script in the directory of
    // filePath (the path of its ProductProjects.DB). Stopping errors as the
    // creation's rules say; the system connection is left closed with its PATH
    // at the new directory.
    void CreateDatabase(const QString &filePath);
    // The same creation without touching the system connection, its PATH or
    // the settings (the target of a copy); filePath may be a server URL.
    // Returns the directory (or URL) made.
    QString MakeDatabase(const QString &filePath);

    QString GetDBVersion();
    void SetDBVersion(const QString &version);
    void clearVersionCache() { m_versionCache.clear(); }

    // Brings an older database to the current layout, one version step after
    // the other in one unit of work; run by OpenDatabase right after the
    // connection opens. A failing step is reported ("Failed to apply patch due
    // to ...") and re-thrown; the database stays as it was before the upgrade.
    void ApplyPatches();
    // Carries the productivity rows across the re-creation of their table.
    void setProductivityTransfer(ProductivityTransfer *transfer) { m_productivityTransfer = transfer; }

    // The code tables the lookups need while a database is connected.
    static const QStringList &codeTables();

private:
    void CreateServerDatabase(const QString &url, const QString &script, const QString &scratch);
    QString privateDirectoryName() const;
    void patchTo21();
    void patchTo22();
    void patchTo23();

    TMyStatusBarBase &m_statusBar;
    Prompter &m_prompter;
    UserSettings &m_settings;
    const Locations &m_locations;
    Progress &m_progress;

    bool m_sessionActive = false;
    QString m_netFileDirectory;
    QString m_privateDirectory;

    Database m_db;
    Database m_newDb; // the creation's own connection to the new directory
    QString m_path;
    QString m_defaultDatabaseDirectory;
    CommandLineDatabase m_commandLine;
    QString m_versionCache;
    ProductivityTransfer *m_productivityTransfer = nullptr;
};

} // namespace quorimet
