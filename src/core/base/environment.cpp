#include "environment.h"

#include "build_info.h"

#include "errors.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <QCoreApplication>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

#ifdef Q_OS_UNIX
// A folder that only this user can reach: a directory (not a link) owned by
// the user, with no rights for the group or others.
bool isOwnPrivateFolder(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The runtime folder the environment names, when it is what such a folder
// must be; a folder another user could write would let that user choose
// where our private files go.
QString ownRuntimeFolder()
{
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return {};
    struct stat st {};
    if (::lstat(QFile::encodeName(base).constData(), &st) != 0 || !isOwnPrivateFolder(st))
        return {};
    return QDir::cleanPath(base);
}
#endif

// The path first, so that the messages that quote it read "... at PATH (why)".
FileError refusedFolder(const QString &dir, const QString &reason)
{
    return FileError(QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(dir), reason));
}

} // namespace

QString PrivateFilesDirectory()
{
#ifdef Q_OS_UNIX
    QString base = ownRuntimeFolder();
#else
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
#endif
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    base = QDir::cleanPath(makeAbsolute(base));
    const QString dir = base + QStringLiteral("/quorimet");
#ifdef Q_OS_UNIX
    if (!QDir().mkpath(base))
        throw refusedFolder(dir, QStringLiteral("its parent folder cannot be created"));
    // Made in one step with its final mode, then examined through a handle
    // that cannot follow a link, so that nothing can be put in its place
    // between the check and the use; the mode is set on that handle.
    const QByteArray encoded = QFile::encodeName(dir);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        throw refusedFolder(dir, QString::fromLocal8Bit(std::strerror(errno)));
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw refusedFolder(dir, errno == ELOOP || errno == ENOTDIR ? QStringLiteral("it is not a folder of its own")
                                                                    : QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    const bool examined = ::fstat(fd, &st) == 0;
    QString problem;
    if (!examined || !S_ISDIR(st.st_mode))
        problem = QStringLiteral("it is not a folder of its own");
    else if (st.st_uid != ::geteuid())
        problem = QStringLiteral("it belongs to another user");
    else if ((st.st_mode & 07077) != 0 && ::fchmod(fd, 0700) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    if (!problem.isEmpty())
        throw refusedFolder(dir, problem);
    // Nobody else may be able to move the folder away and put one of theirs
    // in its place: the parent belongs to this user (or the system), and
    // everyone can write it only where a sticky bit protects our entries.
    struct stat parent {};
    if (::stat(QFile::encodeName(base).constData(), &parent) != 0 || !S_ISDIR(parent.st_mode)
        || (parent.st_uid != ::geteuid() && parent.st_uid != 0)
        || ((parent.st_mode & S_IWOTH) != 0 && (parent.st_mode & S_ISVTX) == 0))
        throw refusedFolder(dir, QStringLiteral("another user can replace it"));
#else
    if (!QDir().mkpath(dir))
        throw refusedFolder(dir, QStringLiteral("it cannot be created"));
#endif
    return dir;
}

QString ScratchPattern(const QString &pattern)
{
    QString unique = pattern;
    const qsizetype at = unique.lastIndexOf(QLatin1String("XXXXXX"));
    if (at >= 0)
        unique.insert(at, QString::number(QCoreApplication::applicationPid()) + u'_');
    return unique;
}

QString UniqueScratchFile(const QString &pattern)
{
    QString folder;
    try {
        folder = PrivateFilesDirectory();
    } catch (const FileError &e) {
        throw FileError(QStringLiteral("Cannot create a scratch file in the private folder %1").arg(e.message()));
    }
    QTemporaryFile file(folder + u'/' + ScratchPattern(pattern));
    file.setAutoRemove(false);
    if (!file.open())
        throw FileError(QStringLiteral("Cannot create a scratch file %1: %2").arg(pattern, file.errorString()));
    return file.fileName();
}

bool RunHasEnded(qint64 pid)
{
#ifdef Q_OS_UNIX
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(pid);
    return false;
#endif
}

int RemoveLeftoversOfEndedRuns(const QString &folder)
{
    // The names ScratchPattern makes: the run's process number before the
    // unique part.
    static const QRegularExpression stamped(QStringLiteral("_(\\d+)_[A-Za-z0-9]{6}(\\.[A-Za-z0-9]+)?$"));
    int removed = 0;
    QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = stamped.match(entry.fileName());
        if (!m.hasMatch() || !RunHasEnded(m.captured(1).toLongLong()))
            continue;
        // The copy a run worked on (RunCopyPrefix) holds only the files the
        // run made; any other folder is removed only when empty, as at the
        // end of its run.
        if (entry.isDir() && entry.fileName().startsWith(RunCopyPrefix)) {
            QDir copy(entry.filePath());
            for (const QFileInfo &file : copy.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
                copy.remove(file.fileName());
        }
        if (entry.isDir() ? dir.rmdir(entry.fileName()) : dir.remove(entry.fileName()))
            ++removed;
    }
    return removed;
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
