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

// For element content that must come back exactly: xmlEscape, and as
// character references what the reader would not keep: every CR and LF (the
// reader makes each line break CR LF) and, at both ends, the characters up to
// U+0020 (the reader trims them). xmlDecodeReferences reads such text back:
// the predefined entities and numeric character references (&#10; &#x20;) in
// one pass, so that "&amp;#10;" stays the text "&#10;".
QString xmlEscapeText(QStringView text);
QString xmlDecodeReferences(QStringView text);

} // namespace quorimet
