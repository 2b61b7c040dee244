/*
 * Stores measured sizes in the project record, one field per update, and keeps the list of fields
 * that may be written.
 */
#include "forward_metrics.h"

#include "database/database.h"
#include "base/errors.h"

namespace quorimet {

const QStringList &forwardMetricFields()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList fields{QStringLiteral("FWD_Nr_Stmts"),        QStringLiteral("FWD_Nr_Error_Points"),
                                    QStringLiteral("FWD_Nr_Locs"),         QStringLiteral("FWD_Nr_Data_Points"),
                                    QStringLiteral("FWD_Nr_Objt_Points"),  QStringLiteral("FWD_Nr_Funct_Points"),
                                    QStringLiteral("FWD_Nr_UseCase_Points"), QStringLiteral("FWD_Nr_Test_Points")};
    return fields;
}

void WriteForwardMetric(Database &db, int projectIndex, const QString &field, int value)
{
    if (!forwardMetricFields().contains(field))
        throw Error(QStringLiteral("Invalid forward metric field: %1").arg(field));
    // Each arg() fills the lowest marker left: FWD_Nr_Locs, 12 and project 3 give "set FWD_Nr_Locs
    // = 12 where Project_Index = 3".
    db.exec(QStringLiteral("update ProductProjects.db set %1 = %2 where Project_Index = %3 ")
                .arg(field)
                .arg(value)
                .arg(projectIndex));
}

} // namespace quorimet
