/*
 * Turns a size-unit code into the words a reader sees, through a fixed table keyed by upper-case
 * codes.
 */
#include "size_unit_names.h"

#include <QHash>

namespace quorimet {

QString sizeUnitWord(const QString &code)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("FCPT"), QStringLiteral("function points")},
        {QStringLiteral("DAPT"), QStringLiteral("data points")},
        {QStringLiteral("OBPT"), QStringLiteral("object points")},
        {QStringLiteral("UCPT"), QStringLiteral("use case points")},
        {QStringLiteral("TEST"), QStringLiteral("test points")},
        {QStringLiteral("ERRO"), QStringLiteral("error points")},
    };
    const QString trimmed = code.trimmed();
    // Only the lookup ignores case: " fcpt " gives "function points", while " Kdsi " comes back as
    // "Kdsi".
    return words.value(trimmed.toUpper(), trimmed);
}

} // namespace quorimet
