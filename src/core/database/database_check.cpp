#include "database_check.h"

#include "database.h"
#include "db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace quorimet {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A file shorter than the pages its header counts was cut short: the engine
// would only notice when it reads a missing page, perhaps in the middle of
// the user's work. The header's count holds when its version number matches
// the file's change counter.
bool cutShort(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(100);
    if (header.size() < 100)
        return true;
    const auto u32 = [&header](int at) { return qFromBigEndian<quint32>(header.constData() + at); };
    const quint32 rawPageSize = qFromBigEndian<quint16>(header.constData() + 16);
    const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    const quint32 pages = u32(28);
    if (pages == 0 || u32(24) != u32(92))
        return false;
    return f.size() < pageSize * qint64(pages);
}

} // namespace

DatabaseCheck checkDatabase(const QString &directory)
{
    using Kind = DatabaseCheck::Kind;
    // A server location is examined by the connection to it.
    if (directory.contains(QLatin1String("://")))
        return {};
    const QString dir = native(directory);
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        return {Kind::NoFolder, QStringLiteral("The folder %1 does not exist").arg(dir)};
    const QString file = Database::databaseFile(directory);
    const QFileInfo info(file);
    if (!info.exists())
        return {Kind::NoFile, QStringLiteral("The folder %1 holds no Quorimet database (no file %2)").arg(dir, Database::FileName)};
    if (!info.isFile())
        return {Kind::NotDatabase, QStringLiteral("%1 is not a database file").arg(native(file))};
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {Kind::Unreadable, QStringLiteral("The database file %1 cannot be read: %2").arg(native(file), f.errorString())};
        if (f.read(16) != QByteArray("SQLite format 3\0", 16))
            return {Kind::NotDatabase, QStringLiteral("%1 is not a database file").arg(native(file))};
    }
    if (cutShort(file))
        return {Kind::Damaged, QStringLiteral("The database file %1 is cut short: it is damaged").arg(native(file))};
    try {
        Database db;
        db.open(directory);
        if (!db.tableExists(QStringLiteral("Projects_Type_L")))
            return {Kind::OtherSchema,
                    QStringLiteral("The database in %1 is not a Quorimet database (it has no table Projects_Type_L)").arg(dir)};
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::Locked)
            return {Kind::Locked, QStringLiteral("The database in %1 is locked by another program").arg(dir)};
        return {Kind::Damaged, QStringLiteral("The database file %1 cannot be used: %2").arg(native(file), e.message())};
    }
    // The engine writes its journal beside the file.
    if (!info.isWritable() || !QFileInfo(directory).isWritable())
        return {Kind::ReadOnly, QStringLiteral("The database in %1 is read-only").arg(dir)};
    return {};
}

CreationCheck checkCreationTarget(const QString &location)
{
    using Kind = CreationCheck::Kind;
    const QString shown = DatabaseLocation::shown(location);
    const QString occupied = QStringLiteral("There is already a Quorimet database at %1").arg(shown);
    if (DatabaseLocation::isUrl(location)) {
        bool usable = true;
        QString problem;
        DatabaseLocation::parse(location, &usable, &problem);
        if (!usable)
            return {Kind::Refused, problem};
        try {
            Database probe;
            probe.open(location);
            if (probe.tableExists(QStringLiteral("Projects_Type_L")))
                return {Kind::Occupied, occupied};
            return {};
        } catch (const DbError &e) {
            if (e.kind() == DbError::Kind::NotADatabase)
                return {}; // the server makes it
            return {Kind::Refused, e.message()};
        }
    }
    if (QFileInfo(location).exists() && !QFileInfo(location).isDir())
        return {Kind::Refused, QStringLiteral("%1 is not a directory").arg(shown)};
    // Only a database that opens is "already there"; a file that is no
    // usable database may be replaced. A database another program holds
    // locked, or one this user cannot read, is never touched.
    const DatabaseCheck check = checkDatabase(location);
    switch (check.kind) {
    case DatabaseCheck::Kind::NoFolder:
    case DatabaseCheck::Kind::NoFile:
        break;
    case DatabaseCheck::Kind::Locked:
    case DatabaseCheck::Kind::Unreadable:
        return {Kind::Refused, check.message};
    case DatabaseCheck::Kind::Usable:
        return {Kind::Occupied, occupied};
    case DatabaseCheck::Kind::ReadOnly:
        return {Kind::Occupied, occupied, true};
    case DatabaseCheck::Kind::NotDatabase:
    case DatabaseCheck::Kind::Damaged:
    case DatabaseCheck::Kind::OtherSchema:
        return {Kind::Replaceable, check.message};
    }
    if (QFileInfo(location).isDir() && !QFileInfo(location).isWritable())
        return {Kind::Refused, QStringLiteral("Cannot create a database in %1: the folder is not writable").arg(shown)};
    return {};
}

} // namespace quorimet
