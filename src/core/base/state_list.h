#pragma once

#include <QString>
#include <QStringList>

namespace quorimet {

// The current project's list of name=value lines (window states, the current
// method, the calculation switches). Names are looked up without regard to
// letter case; setting an empty value removes the line.
class StateList
{
public:
    QString value(const QString &name) const;
    bool contains(const QString &name) const;
    void setValue(const QString &name, const QString &value);
    void clear() { m_lines.clear(); }
    bool isEmpty() const { return m_lines.isEmpty(); }

    // The stored form: lines joined by CR LF.
    QString text() const { return m_lines.join(QStringLiteral("\r\n")); }
    void setText(const QString &text);
    const QStringList &lines() const { return m_lines; }

    // Puts the lines in alphabetical order, letter case ignored; lines that
    // differ only in case keep their order. The stored form is kept sorted.
    void sort();

private:
    qsizetype indexOf(const QString &name) const;
    QStringList m_lines;
};

} // namespace quorimet
