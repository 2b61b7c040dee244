/*
 * Turns committed table changes into notification text and back, and passes on what arrives from
 * other connections. The constructor subscribes the driver to Channel, each foreign message goes
 * through parse, and a result that is not empty is emitted as the notifier's committed signal.
 * payload writes the format that parse reads, so the two must change together.
 */
#include "server_changes.h"

#include <QSqlDriver>
#include <QStringList>

namespace quorimet {

namespace {

// PostgreSQL requires a payload shorter than 8000 bytes.
constexpr qsizetype PayloadLimit = 7999;

} // namespace

ServerChanges::ServerChanges(QSqlDriver *driver, ChangeNotifier &notifier) : m_driver(driver)
{
    if (!m_driver)
        return;
    m_driver->subscribeToNotification(Channel);
    // The lambda holds the notifier by reference, so the notifier must outlive this object; the
    // connection ends with it.
    connect(m_driver, &QSqlDriver::notification, this,
            [&notifier](const QString &name, QSqlDriver::NotificationSource source, const QVariant &text) {
                if (name != Channel || source != QSqlDriver::OtherSource)
                    return;
                const TableChanges changes = parse(text.toString());
                if (!changes.isEmpty())
                    Q_EMIT notifier.committed(changes);
            });
}

ServerChanges::~ServerChanges()
{
    // The driver is not owned, yet it is used here, so it must still exist at this point.
    if (m_driver && m_driver->isOpen())
        m_driver->unsubscribeFromNotification(Channel);
}

QString ServerChanges::payload(const TableChanges &changes)
{
    QStringList lines;
    for (const TableChange &c : changes.list())
        lines << c.table + u'\t' + QString::number(c.project);
    QString text = lines.join(u'\n');
    if (text.toUtf8().size() <= PayloadLimit)
        return text;
    // Too many projects for one notification: every project of those tables.
    TableChanges tables;
    for (const TableChange &c : changes.list())
        tables.add({c.table, TableChange::AnyProject});
    lines.clear();
    for (const TableChange &c : tables.list())
        lines << c.table + u'\t' + QString::number(c.project);
    return lines.join(u'\n').left(PayloadLimit / 2);
}

TableChanges ServerChanges::parse(const QString &payload)
{
    TableChanges changes;
    for (const QString &line : payload.split(u'\n', Qt::SkipEmptyParts)) {
        const QString table = line.section(u'\t', 0, 0);
        bool ok = false;
        const int project = line.section(u'\t', 1, 1).toInt(&ok);
        // A project number that cannot be read widens the change to all projects of the table, so
        // that a refresh covers too much and not too little.
        if (!table.isEmpty())
            changes.add({table, ok ? project : TableChange::AnyProject});
    }
    return changes;
}

} // namespace quorimet
