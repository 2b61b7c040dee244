/*
 * Turns the text of a database location into its parts and back again. parse takes text that is no
 * URL as a directory; a URL it splits and tests step by step, and the first failed test ends it
 * through refuse. The location returned then may be only partly filled, so a caller must look at
 * ok before using it. text() writes the parts back as a URL that parse can read.
 */
#include "location.h"

#include "base/environment.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace quorimet {

namespace {

// The URL parameters passed on to the client library; anything else is
// refused rather than ignored, so that a mistyped option is noticed.
const QStringList &knownParameters()
{
    static const QStringList names{QStringLiteral("sslmode"), QStringLiteral("service"),
                                   QStringLiteral("connect_timeout"), QStringLiteral("application_name"),
                                   QStringLiteral("sslrootcert"), QStringLiteral("target_session_attrs")};
    return names;
}

// Both pointers may be null, as they are by default in parse; the reason is then dropped.
bool refuse(bool *ok, QString *problem, const QString &reason)
{
    if (ok)
        *ok = false;
    if (problem)
        *problem = reason;
    return false;
}

} // namespace

QString DatabaseLocation::absolute(const QString &text)
{
    return isUrl(text) ? text.trimmed() : QFileInfo(text).absoluteFilePath();
}

QString DatabaseLocation::shown(const QString &text)
{
    return isUrl(text) ? text.trimmed() : QDir::toNativeSeparators(text);
}

bool DatabaseLocation::isUrl(const QString &text)
{
    return isServerLocation(text);
}

DatabaseLocation DatabaseLocation::parse(const QString &text, bool *ok, QString *problem)
{
    if (ok)
        *ok = true;
    if (problem)
        problem->clear();
    DatabaseLocation location;
    if (!isUrl(text)) {
        location.directory = text;
        return location;
    }
    location.engine = Engine::Postgres;
    // Strict mode reports stray characters instead of repairing them.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) {
        refuse(ok, problem, QStringLiteral("%1 is not a valid database URL: %2").arg(text.trimmed(), url.errorString()));
        return location;
    }
    // Tested before the other parts are copied, and the message leaves out the URL, which would
    // show the password.
    if (!url.password().isEmpty()) {
        refuse(ok, problem,
               QStringLiteral("A database URL must not hold a password; put it into the password file ~/.pgpass "
                              "(or the file PGPASSFILE names) instead"));
        return location;
    }
    location.host = url.host();
    location.port = url.port(-1);
    location.user = url.userName();
    // The path /sales becomes sales. One slash is removed, so a second one stays and is refused
    // below.
    QString path = url.path();
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    location.database = path;
    QStringList options;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!knownParameters().contains(key)) {
            refuse(ok, problem, QStringLiteral("Unknown parameter '%1' in the database URL (known: %2)")
                                    .arg(key, knownParameters().join(QStringLiteral(", "))));
            return location;
        }
        // Options are joined by blanks below and split at blanks again in text(), so a value
        // holding a blank would fall apart into two. An empty value does not match either.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.\\-/]+$"));
        if (!plain.match(value).hasMatch()) {
            refuse(ok, problem, QStringLiteral("The value of '%1' in the database URL is not valid").arg(key));
            return location;
        }
        options << key + u'=' + value;
    }
    location.options = options.join(u' ');
    if (location.database.isEmpty() || location.database.contains(u'/')) {
        refuse(ok, problem, QStringLiteral("The database URL %1 names no database (postgresql://[user@]host[:port]/dbname)")
                                .arg(text.trimmed()));
        return location;
    }
    return location;
}

QString DatabaseLocation::text() const
{
    if (!isServer())
        return directory;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    url.setHost(host);
    url.setPort(port);
    url.setPath(u'/' + database);
    if (!options.isEmpty()) {
        QUrlQuery query;
        for (const QString &option : options.split(u' ', Qt::SkipEmptyParts)) {
            // Cuts at the first equals sign: in sslmode=require it is at 7, so the key is the
            // first 7 characters and the value starts at 8.
            const qsizetype eq = option.indexOf(u'=');
            query.addQueryItem(option.left(eq), option.mid(eq + 1));
        }
        url.setQuery(query);
    }
    QString result = url.toString(QUrl::FullyEncoded);
    // An empty host (the local socket) keeps the form "postgresql:///db".
    if (host.isEmpty() && !result.startsWith(QLatin1String("postgresql:///")))
        result.replace(0, int(qstrlen("postgresql:")), QStringLiteral("postgresql://"));
    return result;
}

QString DatabaseLocation::describe() const
{
    if (!isServer())
        return directory;
    // Host db1, port 5433 and database sales give "sales on db1:5433"; the default port of -1 adds
    // no number.
    QString server = host.isEmpty() ? QStringLiteral("local server") : host;
    if (port > 0)
        server += u':' + QString::number(port);
    return QStringLiteral("%1 on %2").arg(database, server);
}

DatabaseLocation DatabaseLocation::withDatabase(const QString &name) const
{
    DatabaseLocation other = *this;
    other.database = name;
    return other;
}

QString DatabaseLocation::passwordKey() const
{
    // Line breaks keep the fields apart: without them user ab with database c would give the same
    // key as user a with bc. The options are not part of the key.
    return QStringLiteral("%1\n%2\n%3\n%4").arg(host).arg(port).arg(user, database);
}

} // namespace quorimet
