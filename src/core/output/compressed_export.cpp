#include "compressed_export.h"

#include "base/environment.h"
#include "base/status_bar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <cstdio>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace quorimet {

namespace CompressedExport {

QString databaseName(const QString &databaseDir)
{
    // Either separator ends a name, whatever system wrote the path.
    QString dir = QDir::fromNativeSeparators(databaseDir).replace(u'\\', u'/');
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    const QString last = dir.mid(dir.lastIndexOf(u'/') + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot > 0 ? last.left(dot) : last;
}

QString proposedFileName(const QString &databaseDir, const QDate &date)
{
    return QStringLiteral("QuorimetDBSave_") + databaseName(databaseDir) + date.toString(QStringLiteral("_yyyyMMdd"));
}

QString dialogTitle(const QString &databaseDir)
{
    return QStringLiteral("Export compressed data base %1").arg(databaseName(databaseDir));
}

QString kindSwitch(bool selfExtracting)
{
    return selfExtracting ? QStringLiteral("-je+") : QStringLiteral("-je-");
}

QStringList arguments(const QString &archivePath, const QString &chosenFile, bool selfExtracting)
{
    const QFileInfo chosen(chosenFile);
    const QString suffix = chosen.suffix();
    QString withoutExtension = chosen.absoluteFilePath();
    if (!suffix.isEmpty())
        withoutExtension.chop(suffix.size() + 1);
    return {QStringLiteral("a"),
            QDir::toNativeSeparators(archivePath),
            QStringLiteral("*.*"),
            QStringLiteral("-s"),
            QStringLiteral("-x*.net"),
            QStringLiteral("-p+"),
            QStringLiteral("-p1+"),
            QStringLiteral("-r-"),
            kindSwitch(selfExtracting),
            QStringLiteral("-ji") + QDir::toNativeSeparators(withoutExtension) + QStringLiteral("_ExportCompressed.log")};
}

QString findArchiver()
{
    return QStandardPaths::findExecutable(Archiver);
}

namespace {

bool replaceFile(const QString &from, const QString &to)
{
    // rename() replaces the target in one step where the system allows it.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    QFile::remove(to);
    return QFile::rename(from, to);
}

// The temporary archives of this target that runs which were killed left
// behind (their run's number is in the name); a running export's stays.
void removeLeftPartials(const QString &folder, const QString &fileName)
{
    const QString start = u'.' + fileName + u'_';
    QDir dir(folder);
    for (const QString &name : dir.entryList({start + QStringLiteral("*.partial")}, QDir::Files | QDir::Hidden)) {
        const QString pid = name.mid(start.size()).section(u'_', 0, 0);
        bool numeric = false;
        const qint64 number = pid.toLongLong(&numeric);
        if (numeric && RunHasEnded(number))
            dir.remove(name);
    }
}

} // namespace

QString run(const QString &databaseDir, const QString &chosenFile, bool selfExtracting, TMyStatusBarBase &statusBar)
{
    const QString archiver = findArchiver();
    if (archiver.isEmpty())
        statusBar.StopWithError(NotStarted + QStringLiteral(" The archiver \"%1\" was not found on the search path; "
                                                            "install the package %2 (apt-get install %2).")
                                                 .arg(Archiver, ArchiverPackage));
    const QFileInfo chosen(chosenFile);
    const QString target = chosen.absoluteFilePath();
    const QString folder = chosen.absolutePath();
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable())
        statusBar.StopWithError(QStringLiteral("Cannot write into the folder %1").arg(QDir::toNativeSeparators(folder)));

    // The archiver would add to an archive of the name it is given; the
    // temporary name is new, and has an extension of its own so that the
    // archiver keeps it as it stands.
    removeLeftPartials(folder, chosen.fileName());
    const QString partial = folder + QStringLiteral("/.") + chosen.fileName() + u'_'
                            + QString::number(QCoreApplication::applicationPid()) + u'_'
                            + QUuid::createUuid().toString(QUuid::Id128).left(6) + QStringLiteral(".partial");
    QProcess process;
#ifdef Q_OS_LINUX
    // The archiver ends with the program: killed, the program leaves no
    // archiver writing on behind it.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
#endif
    process.setProgram(archiver);
    process.setArguments(arguments(partial, target, selfExtracting));
    process.setWorkingDirectory(databaseDir);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        QFile::remove(partial);
        statusBar.StopWithError(NotStarted);
    }
    // The archiver's own time; a run that hangs keeps the program waiting.
    process.waitForFinished(-1);

    if (!QFileInfo(partial).isFile()) {
        statusBar.StopWithError(NotCreated);
    }
    if (!replaceFile(partial, target)) {
        QFile::remove(partial);
        statusBar.StopWithError(NotCreated);
    }
    const QDateTime modified = QFileInfo(target).lastModified();
    statusBar.ShowStatus(QStringLiteral("Exported file: ") + QDir::toNativeSeparators(target) + QStringLiteral("  Status: ")
                         + modified.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
    return target;
}

} // namespace CompressedExport

} // namespace quorimet
