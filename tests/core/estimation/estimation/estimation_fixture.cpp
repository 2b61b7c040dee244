/*
 * Gives an estimation test its own database and the surroundings a run needs, and starts the runs.
 * A template database is built from the creation script on first use and kept for the whole
 * program; fixtures copy that file, so a test can drop tables or delete rows without touching
 * another test. Tests add rows through insert and its wrappers, then call calculate or
 * calculateForReport. Both record the current project first, because the callbacks made in context
 * read it while the run is going.
 */
#include "estimation_fixture.h"

#include "database/script_runner.h"
#include "session/calculation_run.h"
#include "base/progress.h"
#include "base/run_action.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

using namespace quorimet;

// Both statics live until the program ends, so the template outlasts the fixtures that copy it. An
// empty file name means not built yet. Statements the script could not run are logged and the
// build goes on.
QString EstimationFixture::templateFile()
{
    static QTemporaryDir dir;
    static QString file;
    if (file.isEmpty()) {
        const QString scratch = dir.filePath(QStringLiteral("~execsql.sql"));
        scrambleFile(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), scratch);
        Database db;
        db.open(dir.path(), true);
        NullProgress progress;
        const ScriptRunResult result = RunScript(scratch, db, progress);
        if (!result.failures.isEmpty())
            qWarning() << "creation script refused:" << result.failures;
        // Closed before the path is handed out, so that fixtures copy a finished file and not one
        // with an open connection.
        db.close();
        file = Database::databaseFile(dir.path());
    }
    return file;
}

EstimationFixture::EstimationFixture()
{
    // The copy must be in place before open, which then finds the tables made by the script.
    QFile::copy(templateFile(), Database::databaseFile(m_dir.path()));
    db.open(m_dir.path());
    settings = std::make_unique<UserSettings>(m_dir.filePath(QStringLiteral("user.ini")));
    engine.state().setLocale(QLocale::c());
}

// The callbacks capture this and read editing and m_currentProject at the moment they are called,
// so the context must not outlive the fixture.
CalculationContext EstimationFixture::context()
{
    CalculationContext ctx{db, statusBar, prompter, stateList, *settings, {}, {}, {}, {}, {}, {}};
    ctx.projectRecordEditing = [this] { return editing; };
    // The stand-in for posting the project record: the row is written back.
    ctx.postProjectRecord = [this] {
        ++posts;
        db.exec(QStringLiteral("update ProductProjects set Project_Name = Project_Name where Project_Index = :p"),
                {{QStringLiteral("p"), m_currentProject}});
    };
    ctx.giveDefaultInfluenceRows = [this](const QString &subType) {
        defaultsGiven.append(subType);
        giveDefaultInfluenceRows(m_currentProject, subType);
    };
    return ctx;
}

bool EstimationFixture::calculate(int project, const QString &method)
{
    m_currentProject = project;
    CalculationContext ctx = context();
    return RunCalculation(engine, ctx, project, method);
}

bool EstimationFixture::calculateForReport(int project, const QString &method)
{
    m_currentProject = project;
    CalculationContext ctx = context();
    return runAction(prompter, [&] { engine.CalculateForReport(ctx, project, method); });
}

int EstimationFixture::addProject(const QString &name, const QVariantMap &fields)
{
    QVariantMap values{{QStringLiteral("Project_Name"), name},
                       {QStringLiteral("Product_Type"), QStringLiteral("INTG")},
                       {QStringLiteral("Project_Type"), QStringLiteral("DEVL")},
                       {QStringLiteral("Project_Technology"), QStringLiteral("PROC")},
                       {QStringLiteral("Requirement_Change_Rate"), 0.0},
                       {QStringLiteral("Overhead_Rate"), 0.0}};
    // Inserting under an existing key replaces the value, so a field given by the caller wins over
    // the usual one.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        values.insert(it.key(), it.value());
    insert(QStringLiteral("ProductProjects"), values);
    return int(db.lastInsertId());
}

void EstimationFixture::insert(const QString &table, const QVariantMap &values)
{
    QStringList columns;
    QStringList params;
    // A map iterates in key order, so column and placeholder at one position belong together:
    // Nr_Units yields Nr_Units and :Nr_Units. Names become part of the statement text, while
    // values are bound.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(it.key());
        params.append(u':' + it.key());
    }
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), params.join(u',')), values);
}

// The cost per person-month is not stored but follows from the two totals: 500 costs and 25
// person-months make 20.
void EstimationFixture::addProductivity(const QString &unit, int units, double personMonths, int totalCosts,
                                        const QString &type, const QString &technology)
{
    insert(QStringLiteral("Productivitys"),
           {{QStringLiteral("Productivity_Name"), QStringLiteral("P%1-%2").arg(unit).arg(units)},
            {QStringLiteral("Productivity_Type"), unit},
            {QStringLiteral("Project_Type"), type},
            {QStringLiteral("Project_Technology"), technology},
            {QStringLiteral("Nr_Units"), units},
            {QStringLiteral("Nr_Person_Months"), personMonths},
            {QStringLiteral("Nr_Calender_Months"), 1},
            {QStringLiteral("Total_Costs"), totalCosts}});
}

void EstimationFixture::giveDefaultInfluenceRows(int project, const QString &subType)
{
    const Rows rows = db.query(QStringLiteral("select Statement_Text from Tech_Storage where Bunch_Id = :b order by rowid"),
                               {{QStringLiteral("b"), QStringLiteral("Influence.") + subType}});
    for (const QVariantList &row : rows.rows)
        db.exec(row.at(0).toString(), {{QStringLiteral("Project_Index"), project}});
}

QVariant EstimationFixture::projectField(int project, const QString &field)
{
    return db.scalar(QStringLiteral("select %1 from ProductProjects where Project_Index = :p").arg(field),
                     {{QStringLiteral("p"), project}});
}
