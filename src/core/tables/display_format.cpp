/*
 * Turns a number into text by a pattern of up to three sections, for positive, negative and zero
 * values, with literal text allowed around the digits.
 */
#include "display_format.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quorimet {

// Splits the chosen section into prefix, digit pattern and suffix, rounds the magnitude to the
// pattern's decimals, then trims, pads and groups it. An empty or absent section falls back to the
// first.
QString formatNumber(const QString &format, double value)
{
    const QStringList sections = format.split(u';');
    QString section = sections.value(0);
    bool minus = value < 0;
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        minus = false; // the negative section shows the sign itself, if it wants one
    } else if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }

    qsizetype firstPlaceholder = -1;
    qsizetype lastPlaceholder = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
        }
    }
    if (firstPlaceholder < 0)
        return section; // only literal text
    const QString prefix = section.left(firstPlaceholder);
    const QString suffix = section.mid(lastPlaceholder + 1);
    const QString body = section.mid(firstPlaceholder, lastPlaceholder - firstPlaceholder + 1);

    const qsizetype point = body.indexOf(u'.');
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString fractionPart = point < 0 ? QString() : body.mid(point + 1);
    const bool grouping = integerPart.contains(u',');
    const int minIntegerDigits = int(integerPart.count(u'0'));
    const int maxDecimals = int(fractionPart.count(u'0') + fractionPart.count(u'#'));
    int minDecimals = 0;
    // Decimals up to the last 0 are compulsory, commas not counted: 0.0# gives at least one and at
    // most two, so 2 reads 2.0 and 1.25 stays whole.
    for (qsizetype i = 0; i < fractionPart.size(); ++i)
        if (fractionPart.at(i) == u'0')
            minDecimals = int(i) + 1 - int(fractionPart.left(i).count(u','));

    const double magnitude = std::fabs(value);
    QString digits;
    // nearbyint() follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    if (maxDecimals == 0)
        digits = QString::number(std::nearbyint(magnitude), 'f', 0);
    else
        digits = QString::number(magnitude, 'f', maxDecimals);
    QString intDigits = digits;
    QString decimals;
    if (const qsizetype dot = digits.indexOf(u'.'); dot >= 0) {
        intDigits = digits.left(dot);
        decimals = digits.mid(dot + 1);
    }
    while (decimals.size() > minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    // A pattern without a 0 before the point shows no leading zero: 0.5 in #.## starts at the
    // decimal sign.
    if (intDigits == QLatin1String("0") && minIntegerDigits == 0)
        intDigits.clear();
    while (intDigits.size() < minIntegerDigits)
        intDigits.prepend(u'0');
    const QLocale locale;
    if (grouping && intDigits.size() > 3) {
        QString grouped;
        const qsizetype n = intDigits.size();
        // A separator goes wherever a multiple of three digits remains: 1234567 is split before
        // its second and fifth digits. Padding came first, so 5 in 0,000 is grouped as well.
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += locale.groupSeparator();
            grouped += intDigits.at(i);
        }
        intDigits = grouped;
    }
    QString text = intDigits;
    if (!decimals.isEmpty())
        text += locale.decimalPoint() + decimals;
    if (text.isEmpty())
        text = QStringLiteral("0"); // a value is never shown as nothing
    // Judged on the rounded text, so -0.001 in 0.00 shows 0.00 without a minus.
    const bool allZero = !std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() && c != u'0'; });
    if (minus && !allZero)
        text.prepend(u'-');
    return prefix + text + suffix;
}

} // namespace quorimet
