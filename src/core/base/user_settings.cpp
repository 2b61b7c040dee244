/*
 * Keeps named text values in a QSettings group, with a memory overlay for read-only mode. Reads go
 * through stored(), which looks in the overlay before the store; writes go through write(), which
 * picks one of the two, so a default stored by a read obeys the mode as well. The group stays open
 * from constructor to destructor, which is why the keys carry no prefix.
 */
#include "user_settings.h"

#include <QSettings>

namespace quorimet {

namespace {

const QString kGroup = QStringLiteral("LocationInfo");

} // namespace

UserSettings::UserSettings()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Mireva"), QStringLiteral("Quorimet")))
{
    m_settings->beginGroup(kGroup);
}

UserSettings::UserSettings(const QString &iniFilePath)
    : m_settings(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat))
{
    m_settings->beginGroup(kGroup);
}

UserSettings::~UserSettings()
{
    m_settings->endGroup();
}

std::optional<QString> UserSettings::stored(const QString &name) const
{
    const auto it = m_session.constFind(name);
    if (it != m_session.constEnd())
        return *it;
    // No value and an empty text are different results here: the plain read() and readInt() store
    // something only for the first.
    if (!m_settings->contains(name))
        return std::nullopt;
    return m_settings->value(name).toString();
}

QString UserSettings::read(const QString &name)
{
    const auto value = stored(name);
    if (!value) {
        write(name, QString());
        return {};
    }
    return *value;
}

QString UserSettings::read(const QString &name, const QString &defaultValue)
{
    // Missing and empty count alike, so an entry left empty by the plain read() is replaced by the
    // default.
    const QString value = stored(name).value_or(QString());
    if (!value.isEmpty())
        return value;
    write(name, defaultValue);
    return defaultValue;
}

int UserSettings::readInt(const QString &name, int defaultValue)
{
    const auto value = stored(name);
    if (!value) {
        writeInt(name, defaultValue);
        return defaultValue;
    }
    bool ok = false;
    // Surrounding blanks are accepted and the base is fixed: " 010 " gives 10, while "0x10" and an
    // empty text fail.
    const int number = value->trimmed().toInt(&ok, 10);
    return ok ? number : defaultValue;
}

void UserSettings::write(const QString &name, const QString &value)
{
    if (m_readOnly) {
        m_session.insert(name, value);
        return;
    }
    m_settings->setValue(name, value);
}

void UserSettings::writeInt(const QString &name, int value)
{
    write(name, QString::number(value));
}

bool UserSettings::contains(const QString &name) const
{
    return stored(name).has_value();
}

void UserSettings::sync()
{
    m_settings->sync();
}

} // namespace quorimet
