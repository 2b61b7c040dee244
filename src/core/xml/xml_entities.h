#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace quorimet {

// Entity handling for the places that want it on top of the node list, which
// itself keeps every text exactly as read.
//
// xmlEscape writes "&" as &amp;, "<" as &lt; and a double quote as &quot;, so
// that any text can stand in element content and in a double-quoted attribute.
// xmlDecodeEntities turns the five predefined references (&lt; &gt; &amp;
// &quot; &apos;) back into their characters in one pass; anything else that
// begins with "&" (numeric references, other names, a lone "&") stays as
// written.
QString xmlEscape(QStringView text);
QByteArray xmlEscape(const QByteArray &text);
QString xmlDecodeEntities(QStringView text);
QByteArray xmlDecodeEntities(const QByteArray &text);

} // namespace quorimet
