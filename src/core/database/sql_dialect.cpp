/*
 * Rewrites SQL from the system's own dialect for the embedded engine or for PostgreSQL, and reads
 * table and column declarations out of it. translate is the entry: for the embedded engine it
 * edits the unquoted parts of the text, while for the server it takes CREATE TABLE and ALTER TABLE
 * ADD apart and builds them anew. Both ways may turn one statement into several, to be run in the
 * order returned. declaredColumns uses the same parser on the untranslated statement and so
 * reports the types as declared. The work is done with regular expressions and small scanners that
 * track quotes and parentheses, not a full SQL parser.
 */
#include "sql_dialect.h"

#include <QList>
#include <QRegularExpression>

namespace quorimet::sql {

namespace {

// The pieces keep their quotes, so joining them in order gives back the statement exactly.
struct Segment
{
    QString text;
    bool literal; // a quoted literal or quoted identifier, kept as written
};

// Splits a statement into code and quoted parts. A doubled quote inside a quoted
// part stays inside it.
QList<Segment> segments(const QString &statement)
{
    // While quote is null the scan is in code; otherwise it holds the character that must close
    // the part. A double quote inside a single-quoted literal is thus plain text.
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
                // The pair is consumed in one step, so 'it''s' stays a single literal part.
                // Closing at the first of the two would split it into two literals.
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
    // A quote that is never closed makes the rest of the statement a quoted part, which keeps the
    // rewriting away from it.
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

// Finds table names written with a .db ending and captures the name alone: Items.db becomes Items,
// while Items.dbf does not match because of the closing word boundary.
const QRegularExpression &tableSuffix()
{
    static const QRegularExpression re(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\.db\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The first group demands a word before the type. A column that is itself called Memo and follows
// a parenthesis or a comma keeps its name: "(Memo CHAR(5))" has no match.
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

// Captures the table name as written, quotes included, and everything from the first ADD to the
// end, across line breaks. An ALTER TABLE that does something else does not match.
const QRegularExpression &alterAdd()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*alter\\s+table\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s+(add\\b.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// Changes only the type word, the second capture, and leaves the column name and the spacing
// before it. "Id AUTOINC" becomes "Id INTEGER PRIMARY KEY AUTOINCREMENT", which already carries
// the key, so nothing else needs to declare it.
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

// Splits at the commas outside parentheses and quotes; with a rule, only at
// the commas it accepts (it is given the text and the comma's place).
QStringList splitTopLevel(const QString &text, bool (*acceptComma)(const QString &, qsizetype) = nullptr)
{
    // For "a DECIMAL(8,2), b INTEGER" the first comma is met at depth 1 and skipped, which gives
    // two parts. A doubled quote closes and at once reopens the quoted state, so no comma can slip
    // out between the two.
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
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
        else if (c == u',' && depth == 0 && (!acceptComma || acceptComma(text, i))) {
            parts.append(text.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    // The last part is added even when it is empty, so an empty text gives one empty part;
    // parseCreate skips such parts.
    parts.append(text.mid(start).trimmed());
    return parts;
}

// Splits "add column a X, add column b Y" at the commas that start another ADD.
QStringList splitAdds(const QString &clauses)
{
    // The commas inside one ADD clause do not split it: "add a INTEGER, add b MEMO" gives two
    // parts, but "add a INTEGER, b MEMO" stays one.
    return splitTopLevel(clauses, [](const QString &text, qsizetype comma) {
        static const QRegularExpression nextAdd(QStringLiteral(",\\s*add\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        // The match is anchored at the comma, since an unanchored search would also accept a comma
        // because of an ADD much further on.
        return nextAdd.match(text, comma, QRegularExpression::NormalMatch,
                             QRegularExpression::AnchorAtOffsetMatchOption).hasMatch();
    });
}

// One item of a CREATE TABLE body: a column (name, type, the rest of its
// definition) or a table constraint (kept whole in rest).
struct BodyItem
{
    // When this is set, name and type stay empty and the readers below use rest alone.
    bool constraint = false;
    QString name;
    QString type;
    QString rest;
};

struct CreateStatement
{
    // Stays false when the statement is no CREATE TABLE or its body is not closed; the other
    // fields are then left empty.
    bool valid = false;
    QString head;  // "create table Name"
    QString table; // the name without quotes
    QList<BodyItem> items;
    QString tail;  // whatever follows the closing parenthesis
};

QString unquoted(const QString &name)
{
    // Undoes quoteIdentifier, including the doubled quotes: "a""b" in quotes becomes a"b. A bare
    // name is returned unchanged.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        return name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}

// A column definition "Name TYPE[(n)] rest".
BodyItem columnItem(const QString &definition)
{
    // The type takes an optional "precision" and an optional length, so "Price DECIMAL(8,2) not
    // null" gives Price, DECIMAL(8,2) and "not null". The type as a whole may be missing.
    static const QRegularExpression re(
        QStringLiteral("^(\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_]*)\\s*([A-Za-z_][A-Za-z0-9_]*(?:\\s+precision)?(?:\\s*\\([^)]*\\))?)?\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    BodyItem item;
    const QRegularExpressionMatch m = re.match(definition.trimmed());
    if (!m.hasMatch()) {
        // Text that does not start with a name is carried through whole, so the rebuilt statement
        // does not lose it.
        item.constraint = true;
        item.rest = definition.trimmed();
        return item;
    }
    item.name = m.captured(1);
    item.type = m.captured(2).simplified();
    item.rest = m.captured(3).trimmed();
    return item;
}

// Finds the head by pattern, then the end of the body by counting parentheses, and sorts the items
// between into columns and constraints. Names keep their quotes in the items, while table has them
// removed.
CreateStatement parseCreate(const QString &statement)
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*(create\\s+table(?:\\s+if\\s+not\\s+exists)?\\s+(\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_]*))\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression constraint(QStringLiteral("^(primary|unique|constraint|foreign|check)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    CreateStatement result;
    const QRegularExpressionMatch m = head.match(statement);
    if (!m.hasMatch())
        return result;
    // The body ends at the parenthesis that closes the one after the name.
    int depth = 1;
    QChar quote;
    qsizetype end = -1;
    for (qsizetype i = m.capturedEnd(0); i < statement.size() && end < 0; ++i) {
        const QChar c = statement.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            // The count starts at 1 because the pattern has already consumed the opening
            // parenthesis. The next branch lowers it for each closing one, so in "(a CHAR(5), b
            // INTEGER)" the one after 5 brings it from 2 back to 1 and the scan goes on.
            ++depth;
        } else if (c == u')' && --depth == 0) {
            end = i;
        }
    }
    if (end < 0)
        return result;
    result.valid = true;
    result.head = m.captured(1);
    result.table = unquoted(m.captured(2));
    result.tail = statement.mid(end + 1).trimmed();
    for (const QString &part : splitTopLevel(statement.mid(m.capturedEnd(0), end - m.capturedEnd(0)))) {
        if (part.isEmpty())
            continue;
        // Must be tested before columnItem, which would read "primary key (a)" as a column called
        // primary of type "key (a)".
        if (constraint.match(part).hasMatch()) {
            BodyItem item;
            item.constraint = true;
            item.rest = part;
            result.items.append(item);
        } else {
            result.items.append(columnItem(part));
        }
    }
    return result;
}

// Gives the names without quotes, so that declaredColumns can compare them with its column names.
// Other constraints give an empty list.
QStringList primaryKeyColumns(const QString &constraintText)
{
    static const QRegularExpression re(QStringLiteral("^primary\\s+key\\s*\\(([^)]*)\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(constraintText);
    QStringList names;
    if (m.hasMatch())
        for (const QString &n : m.captured(1).split(u','))
            names.append(unquoted(n.trimmed()));
    return names;
}

bool isAutoInc(const QString &type)
{
    return type.compare(QLatin1String("AUTOINC"), Qt::CaseInsensitive) == 0;
}

// The server's type for a type of the system's dialect.
QString serverType(const QString &type)
{
    // The type is compared in lower case with single blanks, but one that no rule covers is
    // returned exactly as it came in, for instance DECIMAL(8,2).
    const QString t = type.simplified().toLower();
    // Dates and times become text like the character types, and the declared length is dropped:
    // CHAR(20) has no limit of its own on the server.
    static const QRegularExpression text(QStringLiteral("^(var)?char(\\s*\\(.*\\))?$|^memo$|^text$|^time$|^date$"));
    if (text.match(t).hasMatch())
        return QStringLiteral("text");
    if (t == QLatin1String("integer") || t == QLatin1String("int") || t == QLatin1String("smallint"))
        return QStringLiteral("bigint");
    if (t == QLatin1String("float") || t == QLatin1String("real") || t == QLatin1String("double"))
        return QStringLiteral("double precision");
    if (t == QLatin1String("autoinc"))
        return QStringLiteral("bigint generated by default as identity primary key");
    if (t == QLatin1String("logical"))
        return QStringLiteral("bigint");
    return type;
}

// Keeps the remaining definition, such as a default or not null, behind the translated type.
QString serverColumn(const BodyItem &item)
{
    QString out = item.name + u' ' + serverType(item.type);
    if (!item.rest.isEmpty())
        out += u' ' + item.rest;
    return out;
}

// Folds the quoted identifiers to lower case and turns LIKE into the
// server's case-blind ILIKE; literals stay as written.
QString foldForServer(const QString &statement)
{
    // PostgreSQL folds unquoted names to lower case but keeps quoted ones as written. Lowering the
    // quoted ones too makes "Project_Index" and Project_Index name the same column there.
    static const QRegularExpression like(QStringLiteral("\\blike\\b"), QRegularExpression::CaseInsensitiveOption);
    QList<Segment> parts = segments(statement);
    for (Segment &s : parts) {
        if (s.literal) {
            if (s.text.startsWith(u'"'))
                s.text = s.text.toLower();
            continue;
        }
        s.text.replace(tableSuffix(), QStringLiteral("\\1"));
        s.text.replace(like, QStringLiteral("ilike"));
    }
    return join(parts).trimmed();
}

QStringList translateForServer(const QString &statement)
{
    // Folding comes first, so the patterns below see trimmed text and the names they copy are
    // already in their final form.
    const QString folded = foldForServer(statement);
    const CreateStatement create = parseCreate(folded);
    if (create.valid) {
        QStringList items;
        QString autoIncColumn;
        for (const BodyItem &item : create.items) {
            if (item.constraint) {
                items.append(item.rest);
                continue;
            }
            if (isAutoInc(item.type))
                autoIncColumn = item.name;
            items.append(serverColumn(item));
        }
        // The embedded engine's rowid: the auto-increment key itself where
        // there is one, else a key of its own, both in the order of insertion.
        items.append(autoIncColumn.isEmpty() ? QStringLiteral("rowid bigserial")
                                             : QStringLiteral("rowid bigint generated always as (%1) stored").arg(autoIncColumn));
        return {QStringLiteral("%1 (%2)%3").arg(create.head, items.join(QStringLiteral(", ")),
                                                create.tail.isEmpty() ? QString() : u' ' + create.tail)};
    }
    const QRegularExpressionMatch alter = alterAdd().match(folded);
    if (alter.hasMatch()) {
        static const QRegularExpression addColumn(QStringLiteral("^add\\s+(?:column\\s+)?(.*)$"),
                                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        QStringList result;
        // Each added column gets a statement of its own, with its type translated. "alter table
        // Items add Note MEMO, add Price FLOAT" gives one statement adding Note as text and one
        // adding Price as double precision.
        for (const QString &add : splitAdds(alter.captured(2))) {
            const QRegularExpressionMatch m = addColumn.match(add);
            if (!m.hasMatch()) {
                result.append(QStringLiteral("ALTER TABLE %1 %2").arg(alter.captured(1), add));
                continue;
            }
            result.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(alter.captured(1), serverColumn(columnItem(m.captured(1)))));
        }
        return result;
    }
    static const QRegularExpression insert(QStringLiteral("^insert\\s+into\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression returning(QStringLiteral("\\breturning\\b"), QRegularExpression::CaseInsensitiveOption);
    // Appending the clause makes the insert return the rowid of the new row, which equals the
    // auto-increment key where the table has one. An insert with a returning clause of its own is
    // left as it is, since a second one would be a syntax error.
    if (insert.match(folded).hasMatch() && !returning.match(folded).hasMatch())
        return {folded + QStringLiteral(" returning rowid")};
    return {folded};
}

} // namespace

QStringList translate(const QString &statement, Engine engine)
{
    if (engine == Engine::Postgres)
        return translateForServer(statement);
    QList<Segment> parts = segments(statement);
    // Decided on the whole statement, because a single part may start in its middle. Type words
    // are replaced only in CREATE and ALTER TABLE, so a query using memo as a name or alias keeps
    // it.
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
        // SQLite adds one column per ALTER TABLE, so several ADD clauses become as many
        // statements. With a single clause the statement is returned as it was written.
        if (adds.size() > 1) {
            QStringList result;
            for (const QString &add : adds)
                result.append(QStringLiteral("ALTER TABLE %1 %2").arg(alter.captured(1), add));
            return result;
        }
    }
    return {translated};
}

// Covers CREATE TABLE and ALTER TABLE ADD; other statements give an empty list. The types stay in
// the system's dialect, so a CHAR(20) column is reported with its width, which charWidth can read.
QList<DeclaredColumn> declaredColumns(const QString &statement)
{
    QList<DeclaredColumn> result;
    QString plain = statement;
    plain.replace(tableSuffix(), QStringLiteral("\\1"));
    const CreateStatement create = parseCreate(plain);
    QList<BodyItem> items;
    if (create.valid) {
        items = create.items;
    } else if (const QRegularExpressionMatch alter = alterAdd().match(plain.trimmed()); alter.hasMatch()) {
        static const QRegularExpression addColumn(QStringLiteral("^add\\s+(?:column\\s+)?(.*)$"),
                                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        for (const QString &add : splitAdds(alter.captured(2)))
            if (const QRegularExpressionMatch m = addColumn.match(add); m.hasMatch())
                items.append(columnItem(m.captured(1)));
    }
    // The key constraints are gathered in a pass of their own because they usually follow the
    // columns they name.
    QStringList keys;
    for (const BodyItem &item : items)
        if (item.constraint)
            keys += primaryKeyColumns(item.rest);
    static const QRegularExpression columnKey(QStringLiteral("\\bprimary\\s+key\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const BodyItem &item : items) {
        if (item.constraint)
            continue;
        DeclaredColumn column;
        column.name = unquoted(item.name);
        column.declaredType = item.type;
        column.autoIncrement = isAutoInc(item.type);
        // A column is a key in three cases: it is AUTOINC, its own definition says primary key, or
        // a table constraint lists it, in any letter case.
        column.primaryKey = column.autoIncrement || columnKey.match(item.rest).hasMatch()
                            || keys.contains(column.name, Qt::CaseInsensitive);
        result.append(column);
    }
    return result;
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
    // The first group holds a quoted name without its quotes, the second a bare one; only one of
    // them is filled.
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

// Looks at the first word only, after leading white space, so a drop or create further inside a
// statement does not count.
bool isSchemaChange(const QString &statement)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(create|drop|alter)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

// Doubling the inner quotes keeps the name one identifier: a"b is written as "a""b". Without it
// the name would end at its own quote.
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
    // 0 means that the type sets no width: VARCHAR(20) gives 20, while MEMO and a bare CHAR give
    // 0.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace quorimet::sql
