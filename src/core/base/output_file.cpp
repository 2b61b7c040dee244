/*
 * Sends output either straight to an existing device or standard output, or to a QSaveFile that
 * takes the target's place at commit(). open() picks one of the two and puts a Forwarder in front
 * of it, through which both write() and users of device() pass. The Forwarder remembers a failed
 * write, so commit() can refuse even when the writer ignored the error. Destroying the object
 * without a commit cancels it.
 */
#include "output_file.h"

#include "write_all.h"

#include <QFileInfo>

#include <cstdio>

namespace quorimet {

class OutputFile::Forwarder : public QIODevice
{
public:
    explicit Forwarder(QIODevice &target) : m_target(target) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        // A failure is final: accepting later bytes after a gap would leave a damaged file that
        // looks complete.
        if (m_failed)
            return -1;
        if (writeAll(m_target, QByteArrayView(data, qsizetype(len))))
            return len;
        m_failed = true;
        setErrorString(m_target.errorString());
        return -1;
    }

private:
    QIODevice &m_target;
    bool m_failed = false;
};

OutputFile::OutputFile(const QString &path) : m_path(path) {}

OutputFile::~OutputFile()
{
    cancel();
}

QFileDevice &OutputFile::file()
{
    if (m_inPlace)
        return *m_inPlace;
    return *m_replacing;
}

bool OutputFile::writesInPlace(const QString &path)
{
    if (isStandardOutput(path))
        return true;
    // A link to a device (/dev/stdout) counts as the device it leads to.
    const QFileInfo target(path);
    // A missing target or a directory gives false and so takes the QSaveFile route in open().
    return target.exists() && !target.isFile() && !target.isDir();
}

bool OutputFile::open()
{
    m_error.clear();
    if (writesInPlace(m_path)) {
        m_inPlace = std::make_unique<QFile>();
        bool opened = false;
        if (isStandardOutput(m_path)) {
            // What the program printed before comes first.
            std::fflush(stdout);
            // DontCloseHandle leaves stdout usable for the rest of the program after this QFile is
            // closed.
            opened = m_inPlace->open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
        } else {
            m_inPlace->setFileName(m_path);
            opened = m_inPlace->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        }
        if (!opened) {
            m_error = m_inPlace->errorString();
            return false;
        }
    } else {
        m_replacing = std::make_unique<QSaveFile>(m_path);
        if (!m_replacing->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            m_error = m_replacing->errorString();
            return false;
        }
    }
    m_forwarder = std::make_unique<Forwarder>(file());
    return true;
}

// Valid only between a successful open() and the next commit() or cancel(), since the forwarder
// exists only then.
QIODevice &OutputFile::device()
{
    return *m_forwarder;
}

bool OutputFile::write(QByteArrayView bytes)
{
    if (writeAll(device(), bytes))
        return true;
    m_error = device().errorString();
    return false;
}

bool OutputFile::commit()
{
    // Without a successful open() there is no forwarder, so written is false and commit() fails
    // while m_error keeps the reason open() stored.
    const bool written = m_forwarder && !m_forwarder->failed();
    if (m_forwarder && m_forwarder->failed())
        m_error = m_forwarder->errorString();
    // The forwarder holds a reference to the file, so it goes first, after its error text has been
    // copied.
    m_forwarder.reset();
    if (m_inPlace) {
        // An error of any write before (a full device) is kept by the file.
        const bool ok = written && m_inPlace->error() == QFileDevice::NoError && m_inPlace->flush();
        // When a forwarded write failed, its message is already in m_error and is not overwritten.
        if (!ok && written)
            m_error = m_inPlace->errorString();
        m_inPlace->close();
        m_inPlace.reset();
        return ok;
    }
    if (!m_replacing)
        return false;
    // The save file's commit looks neither at a short write nor at a failure
    // of its final flush: both are checked first, and keep the old file.
    if (!written || m_replacing->error() != QFileDevice::NoError || !m_replacing->flush()) {
        if (written)
            m_error = m_replacing->errorString();
        m_replacing->cancelWriting();
        m_replacing.reset();
        return false;
    }
    const bool ok = m_replacing->commit();
    if (!ok)
        m_error = m_replacing->errorString();
    m_replacing.reset();
    return ok;
}

// Harmless after commit(), which leaves the pointers empty. Bytes already written in place cannot
// be taken back; only a replaced file keeps its old content.
void OutputFile::cancel()
{
    m_forwarder.reset();
    if (m_replacing)
        m_replacing->cancelWriting();
    m_replacing.reset();
    m_inPlace.reset();
}

QString OutputFile::errorString() const
{
    return m_error;
}

} // namespace quorimet
