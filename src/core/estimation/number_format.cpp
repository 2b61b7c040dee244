#include "number_format.h"

#include <cmath>

namespace quorimet {

namespace {

QString format(QLocale locale, double value, int decimals, bool grouped)
{
    QLocale::NumberOptions options = locale.numberOptions();
    if (grouped)
        options &= ~QLocale::NumberOptions(QLocale::OmitGroupSeparator);
    else
        options |= QLocale::OmitGroupSeparator;
    locale.setNumberOptions(options);
    // A value that rounds to zero is shown without a sign ("-0.0" reads as a fault).
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    return locale.toString(value, 'f', decimals);
}

} // namespace

QString formatFixed(const QLocale &locale, double value, int decimals)
{
    return format(locale, value, decimals, false);
}

QString formatGrouped(const QLocale &locale, double value, int decimals)
{
    return format(locale, value, decimals, true);
}

} // namespace quorimet
