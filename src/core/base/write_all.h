#pragma once

#include <QByteArrayView>
#include <QIODevice>

namespace quorimet {

// Writes all bytes to a device opened unbuffered. A write that stops short (a
// full disk, a file size limit) is retried with the rest, so that the failing
// write sets the device's error text to the system's reason ("No space left
// on device") instead of leaving it unknown. False when not all was written.
inline bool writeAll(QIODevice &device, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += qsizetype(written);
    }
    return true;
}

} // namespace quorimet
