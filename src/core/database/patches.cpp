// The layout upgrades of older databases, part of the data module.
#include "data_module.h"

#include "database/db_error.h"
#include "database/productivity_transfer.h"
#include "base/environment.h"
#include "base/errors.h"
#include "base/status_bar.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace quorimet {

namespace {

// The server lock that makes upgrades of one database wait for each other.
constexpr int UpgradeLock = 0x51D8;

// Versions are compared as text, which orders "2.0" < "2.1" < "2.2" < "2.3".
bool atOrBelow(const QString &version, const QString &limit)
{
    return QString::compare(version, limit) <= 0;
}

} // namespace

// The upgrade is one unit of work: a failing step or a sudden end leaves the
// database as it was before the first step (a database without a version
// table keeps having none), never a later version with a step half done.
void TDM_BDE::ApplyPatches()
{
    m_versionCache.clear();
    // A current database is not locked for writing at every opening.
    const bool versioned = m_db.tableExists(QStringLiteral("DBVersion"));
    if (versioned && !atOrBelow(GetDBVersion(), QStringLiteral("2.2")))
        return;
    // Said as it is, rather than as the first statement the engine refuses.
    if (m_db.isReadOnly())
        throw Error(QStringLiteral("The database in %1 has an older layout (%2) that must be upgraded before it can be "
                                   "used, and it is read-only: make it writable, or copy its folder to one you can "
                                   "write and open it there")
                        .arg(QDir::toNativeSeparators(m_db.directory()),
                             versioned ? QStringLiteral("version ") + GetDBVersion() : QStringLiteral("no version table")));
    try {
        Database::Transaction unit(m_db);
        if (m_db.isServer()) {
            // Several programs may open the older database at once: one
            // upgrades it, the others wait for it and find the current layout.
            m_db.scalar(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(UpgradeLock));
            m_versionCache.clear();
            if (m_db.tableExists(QStringLiteral("DBVersion")) && !atOrBelow(GetDBVersion(), QStringLiteral("2.2"))) {
                unit.commit();
                return;
            }
        }
        if (atOrBelow(GetDBVersion(), QStringLiteral("2.0"))) {
            patchTo21();
            SetDBVersion(QStringLiteral("2.1"));
        }
        if (atOrBelow(GetDBVersion(), QStringLiteral("2.1"))) {
            patchTo22();
            SetDBVersion(QStringLiteral("2.2"));
        }
        if (atOrBelow(GetDBVersion(), QStringLiteral("2.2"))) {
            patchTo23();
            SetDBVersion(QStringLiteral("2.3"));
        }
        unit.commit();
    } catch (const Error &e) {
        m_versionCache.clear();
        m_statusBar.setUseMessageBox(true);
        m_statusBar.ShowError(QStringLiteral("Failed to apply patch due to \r\n") + e.message(), true);
        throw;
    }
}

// Risks and Resources default rows, the two cost columns of the project
// record and the productivity table with its four-part key.
void TDM_BDE::patchTo21()
{
    try {
        m_db.scalar(QStringLiteral("select count(Monthly_Personnel_Cost) from ProductProjects"));
        return; // the layout has the columns already
    } catch (const DbError &e) {
        if (e.kind() != DbError::Kind::InvalidField || !e.message().contains(QLatin1String("Monthly_Personnel_Cost")))
            throw;
    }

    m_db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id,Statement_Text) values ('Risks','delete from Risks where Project_Index = :Project_Index')"));
    m_db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id,Statement_Text)  values ('Risks','insert into Risks (Project_Index,Risk_Name,Risk_Type,Risk_Weight,Risk_Exposure,Risk_Probability,Risk_Reduction,Risk_Factor,Adj_Risk_Factor) values (:Project_Index,''Default'',''ORG'',1,1,0.1,0.1,1.09,1.09)')"));
    m_db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id,Statement_Text) values ('Resources','delete from Resources where Project_Index = :Project_Index')"));
    m_db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id,Statement_Text) values ('Resources','insert into Resources (Project_Index,Resource_Name,Resource_Type,Dependability,Availability,Relative_Value,Cost_Factor,Adjustment_Factor) values (:Project_Index,''Default'',''PERS'',1,1,1,1,1)')"));
    m_db.exec(QStringLiteral("alter table ProductProjects add column Overhead_Rate FLOAT, add column Monthly_Personnel_Cost  INTEGER"));

    if (!m_productivityTransfer)
        throw Error(QStringLiteral("The productivity table cannot be carried across: no productivity transfer is set up"));
    const QString scratch = UniqueScratchFile(QStringLiteral("QuorimetProductivity_XXXXXX.xml"));
    // The rows stay in the database until the unit commits: the copy is of
    // no use once this step ends, whichever way.
    const std::unique_ptr<const QString, void (*)(const QString *)> removeScratch(&scratch, [](const QString *file) {
        QFile::remove(*file);
    });
    m_productivityTransfer->exportProductivity(m_db, scratch);

    m_db.exec(QStringLiteral("drop table Productivitys"));
    m_db.exec(QStringLiteral(
        "create table Productivitys (Productivity_Name CHAR(40), Productivity_Type CHAR(4), Project_Type CHAR(4), "
        "Project_Technology CHAR(4), Nr_Units INTEGER, Nr_Person_Months FLOAT, Nr_Calender_Months INTEGER, "
        "Total_Costs INTEGER, primary key (Productivity_Name, Productivity_Type, Project_Type, Project_Technology))"));
    m_db.exec(QStringLiteral("create index Productivity_Nr_Units_I  on Productivitys(Nr_Units)"));

    const Result reloaded = m_productivityTransfer->importProductivity(m_db, scratch);
    if (!reloaded.ok)
        throw Error(QStringLiteral("Failed to reload productivities - %1").arg(reloaded.message));
}

void TDM_BDE::patchTo22()
{
    m_db.exec(QStringLiteral("insert into Objects_Type_L (Object_Name_i,Object_Name_Short,Object_Name_Long)  values(6,'OBJT','Object')"));
}

void TDM_BDE::patchTo23()
{
    m_db.exec(QStringLiteral("create table Actors (Project_Index integer, Actor_Name CHAR(40), Actor_Type CHAR(4), "
                             "Nr_Roles INTEGER, Nr_Views INTEGER, Change_Rate FLOAT, primary key (Project_Index, Actor_Name))"));
    m_db.exec(QStringLiteral("create table Actors_Type_L (Actors_Name_i integer, Actors_Name_Short CHAR(4), "
                             "Actors_Name_Long CHAR(15), Actors_Weight integer, primary key (Actors_Name_i))"));
    m_db.exec(QStringLiteral("insert into Actors_Type_L (Actors_Name_i,Actors_Name_Short,Actors_Name_Long,Actors_Weight)  values(1,'REAL','RReal',3)"));
    m_db.exec(QStringLiteral("insert into Actors_Type_L (Actors_Name_i,Actors_Name_Short,Actors_Name_Long,Actors_Weight)  values(2,'DATA','Data',2)"));
    m_db.exec(QStringLiteral("insert into Actors_Type_L (Actors_Name_i,Actors_Name_Short,Actors_Name_Long,Actors_Weight)  values(3,'PROG','Prog',1)"));
}

} // namespace quorimet
