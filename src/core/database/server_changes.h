#pragma once

#include "database/change_notifier.h"

#include <QObject>
#include <QString>

class QSqlDriver;

namespace quorimet {

// Carries committed changes between the programs that share a server
// database: each commit is sent to the others as a notification on one
// channel (PostgreSQL NOTIFY, delivered only when the unit commits), and a
// colleague's notification arrives on the receiving side's ChangeNotifier
// exactly like a change of its own, so that windows refresh the same way
// whoever made the change.
class ServerChanges : public QObject
{
    Q_OBJECT

public:
    static inline const QString Channel = QStringLiteral("quorimet_changes");

    // Listens on the driver's connection and announces what others commit
    // on notifier; the program's own notifications are left out, being
    // announced already.
    ServerChanges(QSqlDriver *driver, ChangeNotifier &notifier);
    ~ServerChanges() override;

    // The text that carries a unit's changes: one "table<TAB>project" line
    // each, at most the 8000 bytes the server allows; a unit too large for
    // it names its tables for every project.
    static QString payload(const TableChanges &changes);
    static TableChanges parse(const QString &payload);

private:
    QSqlDriver *m_driver;
};

} // namespace quorimet
