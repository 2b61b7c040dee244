/*
 * Turns setting texts into booleans and back; the overload with a default settles only the empty
 * text and leaves the rest to the strict one.
 */
#include "yes_no.h"

#include "errors.h"

namespace quorimet {

bool ParseYesNo(const QString &text)
{
    const QString t = text.toLower();
    if (t == u"y" || t == u"j" || t == u"i" || t == u"true")
        return true;
    if (t.isEmpty() || t == u"n" || t == u"false")
        return false;
    // Blanks are not trimmed, so " y" ends up here too.
    throw Error(QStringLiteral("%1 is not valid boolean value (Y,J,I,N,True,False)").arg(text));
}

bool ParseYesNo(const QString &text, bool defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    return ParseYesNo(text);
}

QString YesNoText(bool value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace quorimet
