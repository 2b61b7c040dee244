/*
 * Edits a list of text lines through a linear search in which the first line with a matching name
 * counts. Reading, testing, replacing and removing all go through indexOf(), so they agree on
 * which line that is. Nothing here sorts by itself.
 */
#include "state_list.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorimet {

qsizetype StateList::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" is a name as a whole: contains() finds it, while value() gives an
        // empty string for it.
        const QString lineName = eq < 0 ? line : line.left(eq);
        if (lineName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString StateList::value(const QString &name) const
{
    const qsizetype i = indexOf(name);
    if (i < 0)
        return {};
    const QString &line = m_lines.at(i);
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

bool StateList::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

void StateList::setValue(const QString &name, const QString &value)
{
    const qsizetype i = indexOf(name);
    if (value.isEmpty()) {
        if (i >= 0)
            m_lines.removeAt(i);
        return;
    }
    const QString line = name + u'=' + value;
    // A replaced line keeps its place and a new one goes to the end, so the caller must call
    // sort() again to restore the order.
    if (i >= 0)
        m_lines[i] = line;
    else
        m_lines.append(line);
}

void StateList::setText(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    m_lines = text.split(lineBreak, Qt::SkipEmptyParts);
}

void StateList::sort()
{
    std::stable_sort(m_lines.begin(), m_lines.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

} // namespace quorimet
