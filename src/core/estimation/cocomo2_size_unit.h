#pragma once

#include <QList>
#include <QString>

namespace quorimet {

class Database;
class Prompter;
class TMyStatusBarBase;
class UserSettings;

// The size unit of the COCOMO-II method: asks the user each time a COCOMO-II
// run measures the size, proposing the last choice, which the user settings
// keep ("DefaultSizeUnit", "DefaultSizeUnitLong"). The question goes through
// the prompter ; before a results report the remembered
// unit is used without asking.
class Cocomo2SizeUnit
{
public:
    static inline const QString DialogCaption = QStringLiteral("Define size unit for COCOMO-II");
    static inline const QString ComboHint = QStringLiteral("Use *<search text> \rto search within the strings");
    static inline const QString CodeSetting = QStringLiteral("DefaultSizeUnit");
    static inline const QString LongNameSetting = QStringLiteral("DefaultSizeUnitLong");
    static inline const QString DefaultCode = QStringLiteral("KDSI");
    static inline const QString DefaultLongName = QStringLiteral("KDSI");

    // The size unit code: the remembered one, or the user's choice. On Cancel,
    // with SuppressSizeUnitPrompt set (which it then clears) or when the list of
    // units cannot be read ("System error - " + the failure, a non-stopping
    // error) the remembered unit is returned.
    QString SelectCocomo2SizeUnit(Database &db, UserSettings &settings, TMyStatusBarBase &statusBar,
                                  Prompter &prompter);

    bool SuppressSizeUnitPrompt() const { return m_suppress; }
    void setSuppressSizeUnitPrompt(bool suppress) { m_suppress = suppress; }

    // The unit of the last selection; the printouts append the long name to the
    // method name of a COCOMO-II report.
    const QString &code() const { return m_code; }
    const QString &longName() const { return m_longName; }

    struct Entry
    {
        QString longName;
        QString code;
    };
    // The units offered, read once on the first question.
    const QList<Entry> &entries() const { return m_entries; }

private:
    QString m_code = DefaultCode;
    QString m_longName = DefaultLongName;
    bool m_suppress = false;
    QList<Entry> m_entries;
};

} // namespace quorimet
