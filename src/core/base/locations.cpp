/*
 * Decides once, at construction, whether the program runs from a source tree, and builds paths
 * from the directories stored then. Those directories end in '/', so the other methods append
 * names directly. The lookups of shipped files test the disk on each call, so their answer can
 * change while the program runs.
 */
#include "locations.h"

#include "environment.h"
#include "settings_file.h"

#include "build_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quorimet {

namespace {

QString developmentSettingsFile(const QString &programDir)
{
    // programDir must end in '/': /src/build/bin/ gives /src/build/bin/../../dev/, cleaned to
    // /src/dev/. Without the slash the text would contain "bin../", which names a different
    // folder.
    return QDir::cleanPath(programDir + QStringLiteral("../../dev/") + SettingsFile::fileName());
}

} // namespace

Locations::Locations()
    : Locations(QCoreApplication::applicationDirPath())
{
}

Locations::Locations(const QString &programDir)
    : m_programDir(withTrailingSeparator(makeAbsolute(programDir)))
{
    if (QFileInfo(developmentSettingsFile(m_programDir)).isFile()) {
        m_developmentMode = true;
        m_sourceDir = withTrailingSeparator(QDir::cleanPath(m_programDir + QStringLiteral("../..")));
    }
}

QString Locations::settingsFile() const
{
    if (m_developmentMode)
        return m_sourceDir + QStringLiteral("dev/") + SettingsFile::fileName();
    return m_programDir + SettingsFile::fileName();
}

QString Locations::settingsFallbackFile() const
{
    if (m_developmentMode)
        return {};
    return installedDataDir() + SettingsFile::fileName();
}

QString Locations::developmentDatabaseDir() const
{
    return m_developmentMode ? m_sourceDir + QStringLiteral("dev/database/") : QString();
}

QString Locations::developmentDataDir() const
{
    return m_developmentMode ? m_sourceDir + QStringLiteral("data/") : QString();
}

QString Locations::developmentScriptSource() const
{
    return m_developmentMode ? m_sourceDir + QStringLiteral("data/script/Quorimet.sql") : QString();
}

QString Locations::installedDataDir() const
{
    // Normally relative to the installation prefix, which is the parent of the
    // executable's directory; an absolute data directory is taken as it stands.
    const QString dataDir = QStringLiteral(QUORIMET_DATA_INSTALL_DIR);
    if (QDir::isAbsolutePath(dataDir))
        return withTrailingSeparator(QDir::cleanPath(dataDir));
    // For example, /usr/bin/ with share/quorimet gives /usr/bin/../share/quorimet, cleaned to
    // /usr/share/quorimet. cleanPath drops a trailing slash, so the separator is added last.
    return withTrailingSeparator(QDir::cleanPath(m_programDir + QStringLiteral("../") + dataDir));
}

QString Locations::dataFile(const QString &name) const
{
    const QString beside = m_programDir + name;
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = installedDataDir() + name;
    if (QFileInfo::exists(installed))
        return installed;
    return beside;
}

QString Locations::shippedFile(const QString &name) const
{
    // Only the folder is tested, not the file: a name absent from it is not sought beside the
    // executable or in the installed directory.
    if (m_developmentMode && QFileInfo(developmentDataDir()).isDir())
        return developmentDataDir() + name;
    return dataFile(name);
}

} // namespace quorimet
