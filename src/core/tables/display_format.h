#pragma once

#include <QString>

namespace quorimet {

// A number shown through a display format made of digit placeholders: "0"
// (a digit always shown), "#" (a digit shown when significant), "," (thousands
// grouping on), "." (the decimal point). Literal text before the first and
// after the last placeholder is kept; ";" separates a section for negative
// numbers and one for zero. Rounding to a whole number sends halves to the
// even neighbour.
QString formatNumber(const QString &format, double value);

} // namespace quorimet
