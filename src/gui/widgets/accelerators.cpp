/*
 * Assigns menu accelerators in two passes over a caption list, and strips them again. Letters
 * already marked are collected from the whole list first, so an earlier caption can't take a
 * letter that a later one marks. Unmarked captions then choose in list order, each choice closing
 * that letter to the rest.
 */
#include "accelerators.h"

#include <QSet>

namespace quorimet {

namespace {

// The position of the marked letter ("&x", not "&&"); -1 when none.
qsizetype markedLetter(const QString &caption)
{
    // Stopping before the last character means that a trailing "&" is no mark.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

} // namespace

QStringList withAccelerators(const QStringList &captions)
{
    QSet<QChar> taken;
    for (const QString &c : captions) {
        const qsizetype at = markedLetter(c);
        if (at >= 0)
            taken.insert(c.at(at).toLower());
    }
    QStringList result;
    result.reserve(captions.size());
    for (const QString &c : captions) {
        if (c.isEmpty() || markedLetter(c) >= 0) {
            result << c;
            continue;
        }
        // Word starts first, then any letter or digit.
        QList<qsizetype> candidates;
        for (qsizetype i = 0; i < c.size(); ++i)
            if (c.at(i).isLetterOrNumber() && (i == 0 || !c.at(i - 1).isLetterOrNumber()))
                candidates << i;
        for (qsizetype i = 0; i < c.size(); ++i)
            if (c.at(i).isLetterOrNumber() && !candidates.contains(i))
                candidates << i;
        QString marked = c;
        marked.replace(QStringLiteral("&"), QStringLiteral("&&"));
        for (qsizetype i : std::as_const(candidates)) {
            const QChar letter = c.at(i).toLower();
            if (taken.contains(letter))
                continue;
            taken.insert(letter);
            // Positions move by one for every doubled "&" before the letter.
            const qsizetype shift = c.left(i).count(u'&');
            // With "a" taken, "A&B" chooses the B at position 2; the text is now "A&&B", the shift
            // is 1, and the mark at 3 gives "A&&&B", shown as A&B.
            marked.insert(i + shift, u'&');
            break;
        }
        result << marked;
    }
    return result;
}

QString withoutAccelerator(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skipping the "&" and copying what follows handles marks and doubled signs alike; a final
        // "&" has nothing after it and stays.
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption.at(i);
    }
    return plain;
}

} // namespace quorimet
