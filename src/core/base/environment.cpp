#include "environment.h"

#include "build_info.h"

#include "errors.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <optional>

namespace quorimet {

namespace {

// The Windows folder variables that the shipped settings use, for platforms
// that do not define them:
//   APPDATA, LOCALAPPDATA -> the generic data location (~/.local/share on Linux)
//   USERPROFILE           -> the home directory
//   TEMP, TMP             -> the temporary directory
// Names are compared without regard to letter case, as Windows does.
QString folderFallback(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper == u"APPDATA" || upper == u"LOCALAPPDATA")
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (upper == u"USERPROFILE")
        return QDir::homePath();
    if (upper == u"TEMP" || upper == u"TMP")
        return QDir::tempPath();
    return {};
}

std::optional<QString> variable(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
        const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
        if (!value.isEmpty())
            return value;
    }
    const QString fallback = folderFallback(name);
    if (!fallback.isEmpty())
        return fallback;
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return QString(); // defined but empty
    return std::nullopt;
}

} // namespace

QString ExpandEnvironment(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'%', i);
        if (open < 0) {
            result += QStringView(text).mid(i);
            break;
        }
        result += QStringView(text).mid(i, open - i);
        const qsizetype close = text.indexOf(u'%', open + 1);
        if (close < 0) {
            result += QStringView(text).mid(open);
            break;
        }
        if (const auto value = variable(text.mid(open + 1, close - open - 1))) {
            result += *value;
            i = close + 1;
        } else {
            // Left as written; the closing '%' may open the next reference.
            result += QStringView(text).mid(open, close - open);
            i = close;
        }
    }
    return result;
}

QString toLocalPath(const QString &text)
{
#ifdef Q_OS_WIN
    return text;
#else
    QString path = text;
    path.replace(u'\\', u'/');
    return path;
#endif
}

bool isServerLocation(const QString &text)
{
    const QString t = text.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString makeAbsolute(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QString normal = QDir::fromNativeSeparators(path);
    const bool trailing = normal.endsWith(u'/');
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(normal));
    return trailing ? withTrailingSeparator(absolute) : absolute;
}

QString expandedPath(const QString &text)
{
    return makeAbsolute(toLocalPath(ExpandEnvironment(text)));
}

QString withTrailingSeparator(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
#ifdef Q_OS_WIN
    if (path.endsWith(u'\\'))
        return path;
#endif
    return path + u'/';
}

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString TempDirectory()
{
    return withTrailingSeparator(QDir::tempPath());
}

QString TempFile(const QString &name)
{
    return makeAbsolute(TempDirectory() + toLocalPath(name));
}

QString PrivateFilesDirectory()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir() || !QFileInfo(base).isWritable())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    const QString dir = QDir::cleanPath(makeAbsolute(base) + QStringLiteral("/quorimet"));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileInfo info(dir);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        throw FileError(QStringLiteral("%1 is not a private folder").arg(QDir::toNativeSeparators(dir)));
    if (!info.exists() && !QDir().mkpath(dir))
        throw FileError(QStringLiteral("Cannot create the private folder %1").arg(QDir::toNativeSeparators(dir)));
#ifdef Q_OS_UNIX
    if (QFileInfo(dir).ownerId() != uint(::geteuid()))
        throw FileError(QStringLiteral("The private folder %1 belongs to another user").arg(QDir::toNativeSeparators(dir)));
#endif
    // Owner, group and others; the "user" bits repeat the owner's for its owner.
    if ((QFile::permissions(dir) & QFileDevice::Permissions(0x7077)) != ownerOnly && !QFile::setPermissions(dir, ownerOnly))
        throw FileError(QStringLiteral("Cannot make the folder %1 private").arg(QDir::toNativeSeparators(dir)));
    return dir;
}

QString UniqueScratchFile(const QString &pattern)
{
    QTemporaryFile file(PrivateFilesDirectory() + u'/' + pattern);
    file.setAutoRemove(false);
    if (!file.open())
        throw FileError(QStringLiteral("Cannot create a scratch file %1: %2").arg(pattern, file.errorString()));
    return file.fileName();
}

QString FileVersionText(const QString &name)
{
    if (name == u"FileVersion" || name == u"ProductVersion")
        return QStringLiteral(QUORIMET_VERSION);
    if (name == u"ProductName")
        return QStringLiteral("Quorimet");
    if (name == u"FileDescription")
        return QStringLiteral("Quorimet - software project estimation");
    if (name == u"LegalCopyright")
        return QStringLiteral("Copyright (C) The Quorimet developers");
    return {};
}

} // namespace quorimet
