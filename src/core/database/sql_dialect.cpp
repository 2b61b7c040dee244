#include "sql_dialect.h"

#include <QList>
#include <QRegularExpression>

namespace quorimet::sql {

namespace {

struct Segment
{
    QString text;
    bool literal; // a quoted literal or quoted identifier, kept as written
};

// Splits a statement into code and quoted parts. A doubled quote inside a quoted
// part stays inside it.
QList<Segment> segments(const QString &statement)
{
    QList<Segment> result;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (quote.isNull()) {
            if (c == u'\'' || c == u'"') {
                if (!current.isEmpty())
                    result.append({current, false});
                current = c;
                quote = c;
            } else {
                current += c;
            }
        } else {
            current += c;
            if (c == quote) {
                if (i + 1 < statement.size() && statement.at(i + 1) == quote) {
                    current += quote;
                    ++i;
                } else {
                    result.append({current, true});
                    current.clear();
                    quote = QChar();
                }
            }
        }
    }
    if (!current.isEmpty())
        result.append({current, !quote.isNull()});
    return result;
}

QString join(const QList<Segment> &parts)
{
    QString out;
    for (const Segment &s : parts)
        out += s.text;
    return out;
}

const QRegularExpression &tableSuffix()
{
    static const QRegularExpression re(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\.db\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &ownTypes()
{
    static const QRegularExpression re(QStringLiteral("(\\b[A-Za-z_][A-Za-z0-9_]*\\s+)(AUTOINC|MEMO)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &createOrAlter()
{
    static const QRegularExpression re(QStringLiteral("^\\s*(create\\s+table|alter\\s+table)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &alterAdd()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*alter\\s+table\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s+(add\\b.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

QString mapTypes(const QString &code)
{
    QString out = code;
    QRegularExpressionMatchIterator it = ownTypes().globalMatch(code);
    // Replace from the end so earlier offsets stay valid.
    QList<QRegularExpressionMatch> matches;
    while (it.hasNext())
        matches.prepend(it.next());
    for (const QRegularExpressionMatch &m : matches) {
        const QString type = m.captured(2).toUpper();
        const QString replacement = type == QLatin1String("AUTOINC")
                                        ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                        : QStringLiteral("TEXT");
        out.replace(m.capturedStart(2), m.capturedLength(2), replacement);
    }
    return out;
}

// Splits "add column a X, add column b Y" at the commas that start another ADD.
QStringList splitAdds(const QString &clauses)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    QChar quote;
    static const QRegularExpression nextAdd(QStringLiteral("^,\\s*add\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        const QChar c = clauses.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0 && nextAdd.match(clauses.mid(i)).hasMatch()) {
            parts.append(clauses.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    parts.append(clauses.mid(start).trimmed());
    return parts;
}

} // namespace

QStringList translate(const QString &statement)
{
    QList<Segment> parts = segments(statement);
    const bool ddl = createOrAlter().match(statement).hasMatch();
    for (Segment &s : parts) {
        if (s.literal)
            continue;
        s.text.replace(tableSuffix(), QStringLiteral("\\1"));
        if (ddl)
            s.text = mapTypes(s.text);
    }
    const QString translated = join(parts).trimmed();

    const QRegularExpressionMatch alter = alterAdd().match(translated);
    if (alter.hasMatch()) {
        const QStringList adds = splitAdds(alter.captured(2));
        if (adds.size() > 1) {
            QStringList result;
            for (const QString &add : adds)
                result.append(QStringLiteral("ALTER TABLE %1 %2").arg(alter.captured(1), add));
            return result;
        }
    }
    return {translated};
}

QString ddlTable(const QString &statement)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:create\\s+table(?:\\s+if\\s+not\\s+exists)?|alter\\s+table)\\s+"
                       "(?:\"([^\"]+)\"|([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    if (!m.hasMatch())
        return {};
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

bool isSchemaChange(const QString &statement)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(create|drop|alter)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

QString quoteIdentifier(const QString &name)
{
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

int charWidth(const QString &declaredType)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(?:var)?char\\s*\\(\\s*(\\d+)\\s*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(declaredType);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace quorimet::sql
