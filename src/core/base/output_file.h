#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace quorimet {

// A file the system writes, wherever it is aimed:
// - a regular file (or a new one) is written beside the target and put in
//   its place only when complete, so a full disk or a sudden end leaves the
//   old file whole;
// - a target that exists and is not a regular file (a terminal, a pipe, a
//   device such as /dev/stdout) is written in place and never replaced;
// - "-" is standard output.
// commit() checks the last flush and the replacement: it is true only when
// every byte reached the target. Writes are unbuffered, so a failing write
// gives the system's reason ("No space left on device").
class OutputFile
{
public:
    explicit OutputFile(const QString &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // The name that stands for standard output where a file is asked for.
    static bool isStandardOutput(const QString &path) { return path == QLatin1String("-"); }
    // True when the target is written in place rather than replaced.
    static bool writesInPlace(const QString &path);

    bool open();
    QIODevice &device();
    // Writes all bytes; false when not all were written.
    bool write(QByteArrayView bytes);
    bool commit();
    // Ends without committing: a replaced file keeps its old content.
    void cancel();
    QString errorString() const;

private:
    class Forwarder;
    QFileDevice &file();

    QString m_path;
    std::unique_ptr<QSaveFile> m_replacing;
    std::unique_ptr<QFile> m_inPlace;
    // What writers that stop at a short write (a painter's PDF stream) write
    // through: it retries the rest, so that a short write becomes a failure.
    std::unique_ptr<Forwarder> m_forwarder;
    QString m_error;
};

} // namespace quorimet
