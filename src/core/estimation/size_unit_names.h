#pragma once

#include <QString>

namespace quorimet {

// The word a size in a size unit is counted in, as figures are written for
// a reader: "function points" for FCPT, "error points" for ERRO; the units
// that are their own word (KDSI, KLOC) as they stand.
QString sizeUnitWord(const QString &code);

} // namespace quorimet
