#pragma once

#include <QString>

namespace quorimet {

// A table's name without the ".db" suffix (any letter case) that the
// system's statements and definitions may give it.
inline QString bareTableName(QString name)
{
    if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

} // namespace quorimet
