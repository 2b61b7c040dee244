#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace quorimet {

// The per-user settings (last database, last project, window sizes, the
// directories of the last file dialogs): text values under the group
// "LocationInfo" of the organisation "Mireva", application "Quorimet" (on
// Windows the registry key Software\Mireva\Quorimet\LocationInfo of the current
// user). Integers are stored as decimal text.
//
// Read-only mode: writes, including the storing of defaults by the reads below,
// never reach the store. They are kept in memory for the rest of the run, so
// that the process sees its own writes. The command-line tool works this way, so
// that scripting never changes the desktop user's last database or project.
class UserSettings
{
public:
    // The current user's settings.
    UserSettings();
    // The settings kept in the given INI file (tests, tools).
    explicit UserSettings(const QString &iniFilePath);
    ~UserSettings();

    UserSettings(const UserSettings &) = delete;
    UserSettings &operator=(const UserSettings &) = delete;

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Plain read: the stored text; a missing value is stored as an empty text.
    QString read(const QString &name);
    // The stored text when it is not empty; otherwise defaultValue, which is
    // then stored.
    QString read(const QString &name, const QString &defaultValue);
    // The stored text as an integer. A missing value gives defaultValue, which
    // is then stored; a text that is not an integer gives defaultValue and
    // nothing is stored.
    int readInt(const QString &name, int defaultValue);

    void write(const QString &name, const QString &value);
    void writeInt(const QString &name, int value);

    // Whether a value of that name exists (in memory or in the store).
    bool contains(const QString &name) const;
    // Writes pending changes to the store.
    void sync();

private:
    std::optional<QString> stored(const QString &name) const;

    std::unique_ptr<QSettings> m_settings;
    QHash<QString, QString> m_session; // writes of read-only mode
    bool m_readOnly = false;
};

} // namespace quorimet
