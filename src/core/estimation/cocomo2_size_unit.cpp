/*
 * Determines the unit for sizing a COCOMO-II run, starting from the remembered one and replacing
 * it only when the user picks another.
 */
#include "cocomo2_size_unit.h"

#include "database/database.h"
#include "base/errors.h"
#include "base/prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"

namespace quorimet {

QString Cocomo2SizeUnit::SelectCocomo2SizeUnit(Database &db, UserSettings &settings, TMyStatusBarBase &statusBar,
                                               Prompter &prompter)
{
    // Read again on each call, so the exits below that make no choice return what the settings
    // hold now.
    m_code = settings.read(CodeSetting, DefaultCode);
    m_longName = settings.read(LongNameSetting, DefaultLongName);

    if (m_suppress) {
        // The suppression lasts for one call, which ends before the list of units is read.
        m_suppress = false;
        return m_code;
    }

    // The list is read once; later changes to SizeUnits are seen after a restart.
    if (m_entries.isEmpty()) {
        try {
            const Rows rows = db.query(
                QStringLiteral("Select distinct SizeUnits_i,SizeUnits_Long,SizeUnits_Short from SizeUnits order by 1"));
            for (const QVariantList &row : rows.rows)
                m_entries.append({row.at(1).toString(), row.at(2).toString()});
        } catch (const Error &e) {
            // Drops rows added before the failure; a partial list would count as loaded, while an
            // empty one is read again on the next call.
            m_entries.clear();
            statusBar.ShowError(QStringLiteral("System error - ") + e.message(), true);
            return m_code;
        }
    }

    ChoiceRequest request{DialogCaption, {}, -1, ComboHint};
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        request.items.append(m_entries.at(i).longName);
        // The first match wins when codes repeat; a remembered code missing from the list leaves
        // -1, so nothing is proposed.
        if (request.current < 0 && m_entries.at(i).code == m_code)
            request.current = int(i);
    }

    const int chosen = prompter.chooseItem(request);
    // Cancel (-1) or an index past the end leaves both the members and the settings unchanged.
    if (chosen >= 0 && chosen < m_entries.size()) {
        m_code = m_entries.at(chosen).code;
        m_longName = m_entries.at(chosen).longName;
        settings.write(CodeSetting, m_code);
        settings.write(LongNameSetting, m_longName);
    }
    return m_code;
}

} // namespace quorimet
