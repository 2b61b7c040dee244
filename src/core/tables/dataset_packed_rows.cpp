// How a dataset keeps its rows in memory: each row packed into bytes, all
// rows in one block (see Dataset::PackedRows).

#include "dataset.h"

#include <QDataStream>
#include <QIODevice>

#include <cstring>
#include <limits>

namespace quorimet {

// Per row: the number of values, then per value one tag byte and the value's
// bytes. Integers are written zig-zag, seven bits a byte (a small count takes
// one byte). Lengths below 255 take one byte, longer ones 0xFF and four
// bytes. Every QVariant comes back as it was given, type and null-ness
// included (the driver's nulls are typed), because rules and comparisons
// look at the type.

namespace {

enum PackTag : char {
    TagInvalid,
    TagNull,       // a null of a type: the type id follows, as an integer
    TagLongLong,
    TagInt,
    TagDouble,
    TagBool,
    TagLatin1,     // a text whose characters all fit in one byte
    TagUtf16,      // any other text, its UTF-16 units as they are
    TagBytes,
    TagStream,     // anything else, as QDataStream writes a QVariant
};

template<typename T>
void appendRaw(QByteArray &out, const T &value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

template<typename T>
T readRaw(const char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void appendLength(QByteArray &out, qsizetype length)
{
    if (length < 0xFF) {
        out.append(char(length));
        return;
    }
    out.append(char(0xFF));
    appendRaw(out, quint32(length));
}

// The length at p; p is moved past it.
qsizetype readLength(const char *&p)
{
    const auto first = quint8(*p++);
    if (first < 0xFF)
        return first;
    const quint32 length = readRaw<quint32>(p);
    p += sizeof length;
    return length;
}

void appendInteger(QByteArray &out, qint64 value)
{
    quint64 bits = (quint64(value) << 1) ^ quint64(value >> 63);
    while (bits >= 0x80) {
        out.append(char(0x80 | (bits & 0x7F)));
        bits >>= 7;
    }
    out.append(char(bits));
}

// The integer at p; p is moved past it.
qint64 readInteger(const char *&p)
{
    quint64 bits = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*p++);
        bits |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    return qint64(bits >> 1) ^ -qint64(bits & 1);
}

void appendValue(QByteArray &out, const QVariant &v)
{
    if (!v.isValid()) {
        out.append(char(TagInvalid));
        return;
    }
    if (v.isNull()) {
        out.append(char(TagNull));
        appendInteger(out, v.typeId());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        out.append(char(TagLongLong));
        appendInteger(out, v.toLongLong());
        return;
    case QMetaType::Int:
        out.append(char(TagInt));
        appendInteger(out, v.toInt());
        return;
    case QMetaType::Double:
        out.append(char(TagDouble));
        appendRaw(out, v.toDouble());
        return;
    case QMetaType::Bool:
        out.append(char(TagBool));
        out.append(char(v.toBool() ? 1 : 0));
        return;
    case QMetaType::QString: {
        const QString text = v.toString();
        const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
        if (latin1) {
            out.append(char(TagLatin1));
            appendLength(out, text.size());
            for (const QChar c : text)
                out.append(char(c.unicode()));
        } else {
            out.append(char(TagUtf16));
            appendLength(out, text.size());
            out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
        }
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        out.append(char(TagBytes));
        appendLength(out, bytes.size());
        out.append(bytes);
        return;
    }
    default: {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << v;
        out.append(char(TagStream));
        appendLength(out, bytes.size());
        out.append(bytes);
        return;
    }
    }
}

// The value at p; p is moved past it. With skip, only moves.
QVariant readValue(const char *&p, bool skip)
{
    const char tag = *p++;
    switch (tag) {
    case TagInvalid:
        return QVariant();
    case TagNull: {
        const int type = int(readInteger(p));
        return skip ? QVariant() : QVariant(QMetaType(type));
    }
    case TagLongLong: {
        const qint64 value = readInteger(p);
        return skip ? QVariant() : QVariant(qlonglong(value));
    }
    case TagInt: {
        const qint64 value = readInteger(p);
        return skip ? QVariant() : QVariant(int(value));
    }
    case TagDouble: {
        const double value = readRaw<double>(p);
        p += sizeof value;
        return skip ? QVariant() : QVariant(value);
    }
    case TagBool:
        return skip ? (++p, QVariant()) : QVariant(*p++ != 0);
    case TagLatin1: {
        const qsizetype length = readLength(p);
        const char *at = p;
        p += length;
        return skip ? QVariant() : QVariant(QString::fromLatin1(at, length));
    }
    case TagUtf16: {
        const qsizetype length = readLength(p);
        const char *at = p;
        p += length * qsizetype(sizeof(char16_t));
        if (skip)
            return QVariant();
        QString text(length, Qt::Uninitialized);
        std::memcpy(text.data(), at, length * sizeof(char16_t));
        return text;
    }
    case TagBytes: {
        const qsizetype length = readLength(p);
        const char *at = p;
        p += length;
        return skip ? QVariant() : QVariant(QByteArray(at, length));
    }
    case TagStream: {
        const qsizetype length = readLength(p);
        const char *at = p;
        p += length;
        if (skip)
            return QVariant();
        QVariant value;
        QDataStream stream(QByteArray::fromRawData(at, length));
        stream >> value;
        return value;
    }
    }
    Q_UNREACHABLE();
    return QVariant();
}

} // namespace

void Dataset::PackedRows::clear()
{
    m_bytes.clear();
    m_slots.clear();
    m_unused = 0;
}

qint64 Dataset::PackedRows::write(const QVariantList &values, qsizetype from)
{
    const qint64 at = m_bytes.size();
    appendLength(m_bytes, values.size() - from);
    for (qsizetype i = from; i < values.size(); ++i)
        appendValue(m_bytes, values.at(i));
    return at;
}

void Dataset::PackedRows::append(qint64 id, const QVariantList &values, qsizetype from)
{
    m_slots.append(Slot{id, write(values, from)});
}

void Dataset::PackedRows::insert(qsizetype row, const Row &values)
{
    m_slots.insert(row, Slot{values.id, write(values.values, 0)});
}

void Dataset::PackedRows::replace(qsizetype row, const Row &values)
{
    release(row);
    m_slots[row] = Slot{values.id, write(values.values, 0)};
}

void Dataset::PackedRows::removeAt(qsizetype row)
{
    release(row);
    m_slots.removeAt(row);
}

void Dataset::PackedRows::squeeze()
{
    m_bytes.squeeze();
    m_slots.squeeze();
}

qsizetype Dataset::PackedRows::length(qsizetype row) const
{
    const char *begin = m_bytes.constData() + m_slots.at(row).at;
    const char *p = begin;
    const qsizetype count = readLength(p);
    for (qsizetype i = 0; i < count; ++i)
        readValue(p, true);
    return p - begin;
}

// Counts a row's bytes as unused before the row is written again or
// removed; once they are more than half of the block, the other rows are
// moved together.
void Dataset::PackedRows::release(qsizetype row)
{
    m_unused += length(row);
    if (m_unused < 4096 || m_unused * 2 < m_bytes.size())
        return;
    QByteArray kept;
    kept.reserve(m_bytes.size() - m_unused);
    for (qsizetype r = 0; r < m_slots.size(); ++r) {
        if (r == row)
            continue;
        const qint64 at = kept.size();
        kept.append(m_bytes.constData() + m_slots.at(r).at, length(r));
        m_slots[r].at = at;
    }
    // The row released keeps a valid empty place until it is replaced or removed.
    m_slots[row].at = kept.size();
    appendLength(kept, 0);
    m_bytes = std::move(kept);
    m_unused = 1;
}

QVariant Dataset::PackedRows::value(qsizetype row, int column) const
{
    if (column < 0)
        return QVariant();
    const char *p = m_bytes.constData() + m_slots.at(row).at;
    const qsizetype count = readLength(p);
    if (column >= count)
        return QVariant();
    for (int i = 0; i < column; ++i)
        readValue(p, true);
    return readValue(p, false);
}

Dataset::Row Dataset::PackedRows::row(qsizetype row) const
{
    Row result;
    result.id = m_slots.at(row).id;
    const char *p = m_bytes.constData() + m_slots.at(row).at;
    const qsizetype count = readLength(p);
    result.values.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        result.values.append(readValue(p, false));
    return result;
}

} // namespace quorimet
