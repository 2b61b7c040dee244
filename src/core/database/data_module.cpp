#include "data_module.h"

#include "db_error.h"
#include "script_runner.h"
#include "base/abort.h"
#include "base/environment.h"
#include "base/errors.h"
#include "base/locations.h"
#include "base/progress.h"
#include "base/prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "base/write_all.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

namespace quorimet {

namespace {

const QString DBPathKey = QStringLiteral("DBPath");

QString withoutTrailingSeparator(QString dir)
{
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

// The local date and time packed into a 32-bit file time stamp: bits 25-31 year
// since 1980, 21-24 month, 16-20 day, 11-15 hour, 5-10 minute, 0-4 seconds / 2.
quint32 packedTimeStamp(const QDateTime &t)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    return quint32(qMax(0, d.year() - 1980)) << 25 | quint32(d.month()) << 21 | quint32(d.day()) << 16
           | quint32(tm.hour()) << 11 | quint32(tm.minute()) << 5 | quint32(tm.second() / 2);
}

} // namespace

TDM_BDE::TDM_BDE(TMyStatusBarBase &statusBar, Prompter &prompter, UserSettings &settings, const Locations &locations,
                 Progress &progress)
    : m_statusBar(statusBar), m_prompter(prompter), m_settings(settings), m_locations(locations), m_progress(progress)
{
}

TDM_BDE::~TDM_BDE()
{
    m_newDb.close();
    m_db.close();
    // Only an empty private directory is removed: another start within the same
    // two seconds shares its name.
    if (!m_privateDirectory.isEmpty())
        QDir().rmdir(m_privateDirectory);
}

const QStringList &TDM_BDE::codeTables()
{
    static const QStringList tables{
        QStringLiteral("Projects_Type_L"),    QStringLiteral("Actors_Type_L"),
        QStringLiteral("Components_Type_L"),  QStringLiteral("Influences_Type_L"),
        QStringLiteral("Influences_Value_Codes_L"), QStringLiteral("Interfaces_Type_L"),
        QStringLiteral("Objects_Type_L"),     QStringLiteral("Products_Type_L"),
        QStringLiteral("Qualitys_Type_L"),    QStringLiteral("Resources_Type_L"),
        QStringLiteral("Risks_Type_L"),       QStringLiteral("TestCases_Type_L"),
        QStringLiteral("Use_Cases_Type_L"),
    };
    return tables;
}

// The private directory lies in the user's own folder (mode 0700), never in
// the shared temporary directory where another user's folder of the same name
// would block this one; the time stamp is followed by this run's number and a
// unique part, so two starts within the same two seconds get directories of
// their own, and the empty folders of runs that were killed are removed at
// the next start. Returns the directory, or throws FileError naming the path
// that could not be made.
QString TDM_BDE::privateDirectoryName() const
{
    const QString files = PrivateFilesDirectory();
    const QString parent = files + QStringLiteral("/QuorimetPrivateDir");
    if (!QDir().mkpath(parent))
        throw FileError(QDir::toNativeSeparators(parent));
    RemoveLeftoversOfEndedRuns(files);
    RemoveLeftoversOfEndedRuns(parent);
    const QString pattern = parent + u'/' + ScratchPattern(QStringLiteral("Dir_%1_XXXXXX").arg(packedTimeStamp(QDateTime::currentDateTime())));
    QTemporaryDir dir(pattern);
    if (!dir.isValid())
        throw FileError(QDir::toNativeSeparators(pattern) + QStringLiteral(": ") + dir.errorString());
    dir.setAutoRemove(false);
    return withTrailingSeparator(dir.path());
}

void TDM_BDE::SetupSession(const QString &netFileSetting)
{
    if (m_sessionActive)
        m_statusBar.ShowFatal(QStringLiteral("Session already active, cannot change NetFiledir"));

    QString netDir = netFileSetting.trimmed().isEmpty()
                         ? m_locations.programDir() + QStringLiteral("NetFileDir/")
                         : expandedPath(netFileSetting);
    netDir = withoutTrailingSeparator(netDir);
    if (!QDir().mkpath(netDir) || !QFileInfo(netDir).isDir())
        m_statusBar.ShowFatal(QStringLiteral("Could not create Paradox Netfiledir at ") + QDir::toNativeSeparators(netDir));
    m_netFileDirectory = netDir;

    QString privateDir;
    try {
        privateDir = privateDirectoryName();
    } catch (const FileError &e) {
        m_statusBar.ShowFatal(QStringLiteral("Could not create ParadoxPrivateDir at ") + e.message());
    }
    m_privateDirectory = privateDir;
    m_sessionActive = true;
}

bool TDM_BDE::OpenDatabase(bool useOpenConnection)
{
    if (m_commandLine.flag)
        m_path = m_commandLine.directory;
    else
        m_path = m_settings.read(DBPathKey, m_path);

    try {
        // A server connection costs the server a process of its own.
        bool open = useOpenConnection && m_db.isOpen() && !m_path.isEmpty()
                    && m_db.directory() == DatabaseLocation::parse(m_path).text()
                    && m_db.tableExists(QStringLiteral("Projects_Type_L"));
        if (!open)
            m_db.close();
        for (;;) {
            if (open || m_db.openIfDatabase(m_path)) {
                if (m_commandLine.flag && m_settings.read(DBPathKey).isEmpty())
                    m_settings.write(DBPathKey, m_path);
                m_versionCache.clear();
                m_commandLine = {};
                ApplyPatches();
                // A missing code table makes the lookups fail later; refuse it now.
                for (const QString &table : codeTables())
                    if (!m_db.tableExists(table))
                        throw DbError(DbError::Kind::MissingTable, QStringLiteral("Table does not exist.\r\n") + table);
                return true;
            }
            open = false;
            m_db.close();
            m_commandLine.directory.clear();
            if (!m_commandLine.flag)
                return false;
            m_commandLine.flag = false;
            m_path = m_settings.read(DBPathKey, m_path);
        }
    } catch (const Error &e) {
        // A database that could not be brought to the current layout is not used.
        m_db.close();
        m_prompter.inform(QStringLiteral("Error: ") + e.message(), Prompter::Icon::Error);
    }
    return false;
}

void TDM_BDE::EnsureDatabase(const std::function<void()> &closeSplash)
{
    if (OpenDatabase())
        return;
    if (!m_settings.read(QStringLiteral("InstallationDate")).isEmpty()) {
        if (closeSplash)
            closeSplash();
        m_statusBar.StopWithError(QStringLiteral("Unable to open Database - ") + QDir::toNativeSeparators(m_path));
    }

    QString target = m_settings.read(QStringLiteral("InstallDatabase"));
    if (target.isEmpty())
        target = m_defaultDatabaseDirectory;
    target = withTrailingSeparator(expandedPath(target));
    QDir().mkpath(target);

    const QString file = Database::databaseFile(target);
    if (QFile::exists(file)) {
        const QString question =
            QStringLiteral("There is already a Quorimet database at location \r\n%1\r\nShould I recreate it ? ")
                .arg(QDir::toNativeSeparators(target));
        if (m_prompter.askYesNo(question, Prompter::Icon::Warning)) {
            CreateDatabase(file);
        } else {
            m_path = target;
            m_settings.write(DBPathKey, m_path);
        }
    } else {
        CreateDatabase(file);
    }

    m_settings.write(QStringLiteral("InstallDatabase"), QString());
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    m_settings.write(QStringLiteral("InstallationDate"),
                     locale.toString(now.date(), QLocale::ShortFormat) + u' ' + locale.toString(now.time(), QLocale::LongFormat));
    OpenDatabase();
}

void TDM_BDE::CreateDatabase(const QString &filePath)
{
    m_db.close();
    m_path = MakeDatabase(filePath);
    m_settings.write(DBPathKey, m_path);
}

QString TDM_BDE::MakeDatabase(const QString &filePath)
{
    QString scratch;
    try {
        scratch = UniqueScratchFile(QStringLiteral("~execsql_XXXXXX.sql"));
    } catch (const Error &e) {
        m_statusBar.StopWithError(e.message());
    }
    const QString programScript = m_locations.programDir() + QStringLiteral("Quorimet.scr");

    if (m_locations.developmentMode()) {
        const QString source = m_locations.developmentScriptSource();
        if (!QFileInfo::exists(source))
            m_statusBar.StopWithError(QStringLiteral("Missinsg DB definition file: ") + QDir::toNativeSeparators(source));
        try {
            QFile out(scratch);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
                throw FileError(QStringLiteral("Cannot create file %1: %2").arg(QDir::toNativeSeparators(scratch), out.errorString()));
            QByteArray expanded;
            {
                QTextStream stream(&expanded, QIODevice::WriteOnly);
                IncludeFiles(source, stream, 0);
            }
            // A script cut short by a full disk must not become the program's script.
            if (!writeAll(out, expanded) || !out.flush())
                throw FileError(QStringLiteral("Cannot write file %1: %2").arg(QDir::toNativeSeparators(scratch), out.errorString()));
        } catch (const Error &e) {
            QFile::remove(scratch);
            m_statusBar.StopWithError(e.message() + QStringLiteral(" - ") + QDir::toNativeSeparators(source));
        }
        try {
            scrambleFile(scratch, programScript);
            QFile::remove(scratch);
        } catch (const Error &e) {
            QFile::remove(scratch);
            m_statusBar.StopWithError(e.message());
        }
    }

    // Outside development mode an installed system keeps the script in its data
    // directory rather than beside the executable.
    const QString script = QFileInfo::exists(programScript) ? programScript : m_locations.dataFile(QStringLiteral("Quorimet.scr"));
    if (script.isEmpty() || !QFileInfo::exists(script))
        m_statusBar.StopWithError(QDir::toNativeSeparators(programScript) + QStringLiteral(" is missing, cannot continue"));

    if (DatabaseLocation::isUrl(filePath)) {
        CreateServerDatabase(filePath, script, scratch);
        return filePath;
    }
    const QString directory = QFileInfo(expandedPath(filePath)).absolutePath();
    if (QDir(directory).isRoot())
        m_statusBar.StopWithError(QStringLiteral("It is not allowed to create a database in the root directory of any drive!"));
    // What this creation makes is removed again when it fails: the topmost
    // directory that did not exist, and a database file that was not there.
    QString firstCreated;
    for (QString up = QDir(directory).absolutePath(); !QFileInfo::exists(up) && !QDir(up).isRoot();
         up = QFileInfo(up).absolutePath())
        firstCreated = up;
    const QString databaseFile = Database::databaseFile(directory);
    const bool fileExisted = QFileInfo::exists(databaseFile);
    auto removeCreated = [&] {
        m_newDb.close();
        if (!fileExisted) {
            QFile::remove(databaseFile);
            QFile::remove(databaseFile + QStringLiteral("-journal"));
        }
        if (firstCreated.isEmpty())
            return;
        for (QString path = QDir(directory).absolutePath();; path = QFileInfo(path).absolutePath()) {
            if (!QDir().rmdir(path) || path == firstCreated || QDir(path).isRoot())
                break;
        }
    };
    if (!QDir().mkpath(directory)) {
        removeCreated();
        m_statusBar.StopWithError(QStringLiteral("Cannot create the directory %1").arg(QDir::toNativeSeparators(directory)));
    }

    try {
        scrambleFile(script, scratch);
    } catch (const Error &e) {
        QFile::remove(scratch);
        removeCreated();
        m_statusBar.StopWithError(e.message());
    }

    m_newDb.close();
    try {
        m_newDb.open(directory, true);
    } catch (const Error &e) {
        QFile::remove(scratch);
        removeCreated();
        m_statusBar.StopWithError(e.message());
    }
    try {
        RunScript(scratch, m_newDb, m_progress);
    } catch (const Error &e) {
        // The script is one transaction: a database that existed keeps its
        // content, a new one is removed.
        removeCreated();
        m_statusBar.StopWithError(QStringLiteral("The database could not be created in %1: %2")
                                      .arg(QDir::toNativeSeparators(directory), e.message()));
    } catch (...) {
        removeCreated();
        throw;
    }
    m_newDb.close();
    return directory;
}

// A database on a server: the server makes it when it is not there yet; the
// script (one unit) drops and remakes the tables of one that is.
void TDM_BDE::CreateServerDatabase(const QString &url, const QString &script, const QString &scratch)
{
    m_newDb.close();
    try {
        scrambleFile(script, scratch);
        m_newDb.open(url, true);
        RunScript(scratch, m_newDb, m_progress);
    } catch (const Error &e) {
        QFile::remove(scratch);
        m_newDb.close();
        m_statusBar.StopWithError(QStringLiteral("The database could not be created in %1: %2").arg(url, e.message()));
    }
    m_newDb.close();
}

QString TDM_BDE::GetDBVersion()
{
    if (m_versionCache.isEmpty()) {
        if (m_db.tableExists(QStringLiteral("DBVersion"))) {
            m_versionCache = m_db.scalar(QStringLiteral("select DataBaseVersion from DBVersion ")).toString();
        } else {
            m_db.exec(QStringLiteral("create table DBVersion (DataBaseVersion char(3))"));
            m_db.exec(QStringLiteral("insert into DBVersion (DataBaseVersion) values('2.0')"));
            // For this opening the database counts as older than every patch.
            m_versionCache = QStringLiteral("0.0");
        }
    }
    return m_versionCache;
}

void TDM_BDE::SetDBVersion(const QString &version)
{
    if (GetDBVersion() < version) {
        m_versionCache = version;
        const QVariantMap value{{QStringLiteral("v"), version}};
        // A version table that lost its row gets it back; otherwise every
        // opening would run the same patches again and fail on what they made.
        if (m_db.exec(QStringLiteral("update DBVersion set DataBaseVersion = :v"), value) == 0)
            m_db.exec(QStringLiteral("insert into DBVersion (DataBaseVersion) values (:v)"), value);
    }
}

} // namespace quorimet
