#pragma once

#include <QLocale>
#include <QString>

namespace quorimet {

// The number formats of the results: "%0.<d>f" (fixed decimals, the locale's
// decimal separator, no grouping) and "%0.<d>n" (the same with the locale's
// thousands separator). Whatever the locale's own options say, "f" never
// groups and "n" always does.
QString formatFixed(const QLocale &locale, double value, int decimals);
QString formatGrouped(const QLocale &locale, double value, int decimals);

} // namespace quorimet
