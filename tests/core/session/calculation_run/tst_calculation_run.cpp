#include "database/data_module.h"
#include "database/database.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "estimation/calculation_state.h"
#include "estimation/forward_metrics.h"
#include "session/startup_view.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/dataset.h"
#include "tables/factor_tables.h"
#include "xml/import_header.h"
#include "xml/project_interchange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quorimet;

namespace {


const QString ProjectName = QStringLiteral("Tickets");
constexpr int MonthlyCost = 8;

// Every value of the last run, as the results window lists them.
QStringList shownValues(const CalculationState &state)
{
    QStringList values;
    for (const CalculationState::Entry &e : state.entries())
        values << e.key + u'=' + e.value.toString();
    return values;
}

// The same without the project's index, for the same project under another one.
QStringList shownFigures(const CalculationState &state)
{
    QStringList values = shownValues(state);
    values.removeIf([](const QString &v) { return v.startsWith(QLatin1String("project_index=")); });
    return values;
}

} // namespace

// Estimation runs as the desktop program's results window starts them: the
// workspace, the logic of every table window and the engine over a database
// made by the shipped script.
class TestCalculationRun : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_root;
    ScriptedPrompter m_prompter;
    NullProgress m_progress;
    NoStartupView m_view;
    std::unique_ptr<Workspace> m_ws;
    std::unique_ptr<TableWindows> m_windows;
    int m_project = -1;

    QString root(const QString &rel = {}) const { return QDir::cleanPath(m_root->path() + u'/' + rel); }
    QString programDir() const { return root(QStringLiteral("app/bin")) + u'/'; }
    QString userIni() const { return root(QStringLiteral("user.ini")); }
    QString dbDir() const { return root(QStringLiteral("db")); }
    Database &db() { return m_ws->dataModule().db(); }

    // A project with use cases, objects, actors and errors, and experience of its type
    // and technology whose costs already follow its monthly personnel cost. No
    // factor table holds a row of it.
    void fillDatabase()
    {
        Database db;
        db.open(dbDir());
        db.exec(QStringLiteral("insert into ProductProjects (Project_Name, Product_Name_Long, Product_Type, Project_Type, "
                               "Project_Technology, Maximum_Effort, Maximum_Time, Requirement_Change_Rate, "
                               "Overhead_Rate, Monthly_Personnel_Cost, Nr_Errors, Coverage_Rate, Complexity_Rate, "
                               "Quality_Rate) "
                               "values (:n, 'Ticket system', 'PC', 'DEVL', 'PROC', 100, 14, 0.1, 0.2, :cost, 40, 0.5, "
                               "0.5, 0.8)"),
                {{QStringLiteral("n"), ProjectName}, {QStringLiteral("cost"), MonthlyCost}});
        m_project = int(db.lastInsertId());
        const QVariantMap p{{QStringLiteral("p"), m_project}};
        db.exec(QStringLiteral("insert into Use_Cases (Project_Index, Use_Case_Name, Use_Case_Type, Nr_Inputs, Nr_Outputs, "
                               "Nr_Steps, Change_Rate) values (:p, 'Sell', 'ONLI', 2, 1, 3, 1), "
                               "(:p, 'Refund', 'ONLI', 3, 3, 5, 1), (:p, 'Report', 'BATC', 6, 4, 9, 0.5)"),
                p);
        db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type, Nr_Attributes, Nr_Keys, "
                               "Nr_Relations, Nr_Methods, Change_Rate) values (:p, 'Ticket', 'DATA', 12, 1, 2, 4, 1), "
                               "(:p, 'Venue', 'FILE', 20, 1, 1, 2, 1)"),
                p);
        db.exec(QStringLiteral("insert into Actors (Project_Index, Actor_Name, Actor_Type) values (:p, 'Clerk', 'REAL'), "
                               "(:p, 'Bank', 'PROG')"),
                p);
        int n = 0;
        for (const QString &unit : {QStringLiteral("FCPT"), QStringLiteral("UCPT"), QStringLiteral("ERRO")}) {
            for (const auto &[units, months] : {std::pair{10, 2}, std::pair{200, 30}}) {
                db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                       "Project_Technology, Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs) "
                                       "values (:name, :unit, 'DEVL', 'PROC', :units, :pm, 5, :costs)"),
                        {{QStringLiteral("name"), QStringLiteral("P%1").arg(++n)},
                         {QStringLiteral("unit"), unit},
                         {QStringLiteral("units"), units},
                         {QStringLiteral("pm"), months},
                         {QStringLiteral("costs"), months * MonthlyCost}});
            }
        }
    }

    int factorRows(const QString &table)
    {
        return db().scalar(QStringLiteral("select count(*) from %1 where Project_Index = :p").arg(table),
                           {{QStringLiteral("p"), m_project}})
            .toInt();
    }

    // The current project written to an exported file.
    QString exportCurrentProject()
    {
        const QString file = root(QStringLiteral("tickets.xml"));
        ProjectInterchange(db(), m_prompter, m_progress).ExportProject(file, m_project, ProjectName);
        return file;
    }

    // The experience's costs made to follow another monthly cost, and derived
    // sizes the record's experience would not give: what a database shows
    // before the imported record has been posted.
    void makeStale()
    {
        db().exec(QStringLiteral("update Productivitys set Total_Costs = Nr_Person_Months * 1000"));
        db().exec(QStringLiteral("update ProductProjects set Nr_Locs = 999, Nr_Funct_Points = 999"));
    }

    int importProject(const QString &file)
    {
        int imported = -1;
        ImportFileContext context{db(), m_prompter, m_progress, m_ws->statusBar(), m_ws->settings()};
        const bool ran = runAction(m_prompter, [&] {
            const ValueResult<int> result = m_windows->importProjectFile(context, file);
            if (result.ok)
                imported = result.value;
        });
        return ran ? imported : -1;
    }

    QVariantMap record(int project)
    {
        QVariantMap values;
        const Rows rows = db().query(QStringLiteral("select * from ProductProjects where Project_Index = :p"),
                                     {{QStringLiteral("p"), project}});
        for (int c = 0; !rows.isEmpty() && c < rows.columns.size(); ++c)
            values.insert(rows.columns.at(c), rows.value(0, c));
        return values;
    }

    QString storedList(const QString &bunchId)
    {
        return db().scalar(QStringLiteral("select Statement_Text from Tech_Storage where Bunch_Id = :b"),
                           {{QStringLiteral("b"), bunchId}})
            .toString();
    }

    int storedLists(int project)
    {
        return db().scalar(QStringLiteral("select count(*) from Tech_Storage where Bunch_Id = :s or Bunch_Id = :i"),
                           {{QStringLiteral("s"), QStringLiteral("WindowList.%1").arg(project)},
                            {QStringLiteral("i"), QStringLiteral("CBImportFiles.%1").arg(project)}})
            .toInt();
    }

    bool calculate(const QString &method)
    {
        m_prompter.clear();
        return runAction(m_prompter, [&] { m_windows->calculate(method); });
    }

    QString stopText() { return m_ws->statusBar().shownText() + m_prompter.texts().join(u'\n'); }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QDir().mkpath(programDir());
        QVERIFY(QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), programDir() + QStringLiteral("Quorimet.scr")));
        QFile settings(programDir() + QStringLiteral("Quorimet.INI"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringList{QStringLiteral("PDOXUSRLocation=") + root(QStringLiteral("net")),
                                   QStringLiteral("LogDir=") + root(QStringLiteral("logs")),
                                   QStringLiteral("DefaultDatabase=") + dbDir() + u'/'}
                           .join(u'\n')
                           .toUtf8());
        settings.close();
        {
            Workspace creator(Locations(programDir()), std::make_unique<UserSettings>(userIni()), m_prompter, m_progress);
            QVERIFY(runAction(m_prompter, [&] {
                creator.create({});
                creator.dataModule().CreateDatabase(dbDir() + QStringLiteral("/ProductProjects.DB"));
            }));
        }
        fillDatabase();
        {
            UserSettings user(userIni());
            user.write(QStringLiteral("DBPath"), dbDir());
            user.write(QStringLiteral("InstallationDate"), QStringLiteral("before"));
            user.write(QStringLiteral("LastProjectName"), ProjectName);
            user.sync();
        }
        m_prompter.clear();
        m_ws = std::make_unique<Workspace>(Locations(programDir()), std::make_unique<UserSettings>(userIni()), m_prompter,
                                           m_progress);
        QVERIFY(runAction(m_prompter, [&] { m_ws->create({}); }));
        m_windows = std::make_unique<TableWindows>(*m_ws, m_view);
        QVERIFY2(runAction(m_prompter, [&] { m_ws->startupDisplay(m_view); }), qPrintable(stopText()));
        QCOMPARE(m_ws->currentProjectIndex(), m_project);
        // COCOMO-II sizes this project in function points.
        CalculationEngine &engine = m_windows->engine();
        m_prompter.setChoiceAnswer([&engine](const ChoiceRequest &) {
            const auto &entries = engine.sizeUnit().entries();
            for (int i = 0; i < entries.size(); ++i)
                if (entries.at(i).code == QLatin1String("FCPT"))
                    return i;
            return -1;
        });
    }

    void cleanup()
    {
        m_prompter.setChoiceAnswer({});
        m_windows.reset();
        m_ws.reset();
    }

    // The factor tables a run reads are filled with their defaults when their
    // windows are first shown. The run must see those rows whether or not the
    // windows were ever shown: the same project estimates the same before and
    // after the user has looked at them.
    void sameEstimateBeforeAndAfterTheWindowsAreShown_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("function points") << "FCPT";
        QTest::newRow("use case points") << "UCPT";
        QTest::newRow("COCOMO-II") << "COM2";
        QTest::newRow("error-based size") << "ERRO";
    }

    void sameEstimateBeforeAndAfterTheWindowsAreShown()
    {
        QFETCH(QString, method);
        for (const QString &table : {QStringLiteral("Qualitys"), QStringLiteral("Risks"), QStringLiteral("Resources"),
                                     QStringLiteral("Influences")})
            QCOMPARE(factorRows(table), 0);

        QVERIFY2(calculate(method), qPrintable(stopText()));
        const QStringList unseen = shownValues(m_windows->engine().state());

        // What the user looks at: every factor window the run reads.
        for (const QString &table : {QStringLiteral("Qualitys"), QStringLiteral("Risks"), QStringLiteral("Resources")})
            m_windows->show(*m_windows->find(table));
        const InfluenceWindows influence = influenceWindowsForMethod(method);
        if (influence.a)
            m_windows->showInfluenceSubType(influenceSubType(InfluenceWindow::A, method));
        if (influence.b)
            m_windows->showInfluenceSubType(influenceSubType(InfluenceWindow::B, method));
        QVERIFY(factorRows(QStringLiteral("Risks")) > 0);

        QVERIFY2(calculate(method), qPrintable(stopText()));
        QCOMPARE(shownValues(m_windows->engine().state()), unseen);
        // The default risk adds effort, and the default scale factors give an
        // exponent: neither is left out of the first run.
        using V = CalculationState::Value;
        QVERIFY(m_windows->engine().state().value(V::RiskFactor) > 1.0);
        if (method == QLatin1String("COM2"))
            QVERIFY(m_windows->engine().state().value(V::ExponentFactor) > 1.0);
    }

    // A shown table window reads again what others write to its table for
    // the current project (a run giving default rows, an import); a window
    // that is not shown, a row being edited and another project's rows are
    // left alone. A window's own writes are not read over: deleting its rows
    // leaves it empty, without default rows put back by a re-reading.
    void shownWindowsFollowWhatIsWrittenToTheirTables()
    {
        Database &db = m_ws->dataModule().db();
        const auto insertObject = [&](int project, const QString &name) {
            db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name) values (:p, :n)"),
                    {{QStringLiteral("p"), project}, {QStringLiteral("n"), name}});
        };
        SimpleGridLogic &objects = *m_windows->find(QStringLiteral("Objects"));
        SimpleGridLogic &actors = *m_windows->find(QStringLiteral("Actors"));
        m_windows->show(objects);
        m_windows->show(actors);
        m_windows->close(actors);
        const int objectRows = objects.dataset().recordCount();
        const int actorRows = actors.dataset().recordCount();

        insertObject(m_project, QStringLiteral("Written elsewhere"));
        QCOMPARE(objects.dataset().recordCount(), objectRows + 1);
        db.exec(QStringLiteral("insert into Actors (Project_Index, Actor_Name) values (:p, 'Hidden')"), {{QStringLiteral("p"), m_project}});
        QCOMPARE(actors.dataset().recordCount(), actorRows);

        const int other = Projects(db).insertProject(QStringLiteral("Other"));
        Dataset::Hooks &hooks = objects.dataset().hooks();
        int reads = 0;
        const Dataset::Hook afterOpen = hooks.afterOpen;
        hooks.afterOpen = [&](Dataset &ds) {
            ++reads;
            if (afterOpen)
                afterOpen(ds);
        };
        insertObject(other, QStringLiteral("Another project's"));
        QCOMPARE(reads, 0);

        objects.dataset().last();
        objects.dataset().edit();
        objects.dataset().setValue(QStringLiteral("Object_Name"), QStringLiteral("typed"));
        insertObject(m_project, QStringLiteral("While typing"));
        QVERIFY(objects.dataset().isEditing());
        QCOMPARE(objects.dataset().value(QStringLiteral("Object_Name")).toString(), QStringLiteral("typed"));
        objects.dataset().cancel();
        hooks.afterOpen = afterOpen;

        // A row deleted in the window leaves the others as they were.
        objects.dataset().first();
        const int before = objects.dataset().recordCount();
        const QVariant second = objects.dataset().recordCount() > 1 ? objects.dataset().value(1, QStringLiteral("Object_Name")) : QVariant();
        objects.dataset().deleteRecord();
        QCOMPARE(objects.dataset().recordCount(), before - 1);
        QCOMPARE(objects.dataset().value(QStringLiteral("Object_Name")), second);

        // The calculation's default rows for an emptied risk window show in it;
        // the window's own deleting leaves it empty.
        SimpleGridLogic &risks = *m_windows->find(QStringLiteral("Risks"));
        m_windows->show(risks);
        QVERIFY(risks.dataset().recordCount() > 0);
        m_prompter.setDefaultAnswer(true);
        QVERIFY(risks.DeleteProjectContent());
        QCOMPARE(risks.dataset().recordCount(), 0);
        QCOMPARE(factorRows(QStringLiteral("Risks")), 0);
        QVERIFY2(calculate(QStringLiteral("FCPT")), qPrintable(stopText()));
        QVERIFY(factorRows(QStringLiteral("Risks")) > 0);
        QCOMPARE(risks.dataset().recordCount(), factorRows(QStringLiteral("Risks")));
    }

    // What is written to the current project's record by others (a run's
    // forward metric, an import's error points) shows in the open record
    // while it is browsed; an edit in progress is left alone.
    void openRecordFollowsWhatIsWrittenToIt()
    {
        Database &db = m_ws->dataModule().db();
        Dataset &record = m_windows->productProject().dataset();
        m_windows->show(m_windows->productProject());
        QVERIFY(record.isOpen() && !record.isEditing());
        WriteForwardMetric(db, m_project, QStringLiteral("FWD_Nr_Error_Points"), 4711);
        QCOMPARE(record.value(QStringLiteral("FWD_Nr_Error_Points")).toInt(), 4711);

        record.edit();
        record.setValue(QStringLiteral("Product_Name_Long"), QStringLiteral("typed"));
        WriteForwardMetric(db, m_project, QStringLiteral("FWD_Nr_Error_Points"), 42);
        QVERIFY(record.isEditing());
        QCOMPARE(record.value(QStringLiteral("Product_Name_Long")).toString(), QStringLiteral("typed"));
        record.cancel();
    }

    // An imported project is posted as the desktop posts it: its experience
    // rows' costs and its derived sizes follow its own values before anything
    // is estimated, so the first estimate after an import is the one every
    // later estimate gives.
    void importedProjectIsPostedBeforeItIsEstimated_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("function points") << "FCPT";
        QTest::newRow("use case points") << "UCPT";
    }

    void importedProjectIsPostedBeforeItIsEstimated()
    {
        QFETCH(QString, method);
        QVERIFY2(calculate(method), qPrintable(stopText()));
        const QStringList expected = shownFigures(m_windows->engine().state());
        const QVariantMap posted = record(m_project);

        const QString file = exportCurrentProject();
        makeStale();
        m_ws->stateList().setValue(QStringLiteral("TfrmObjectsDG.Left"), QStringLiteral("17"));
        m_ws->importList() = QStringList{QStringLiteral("Ymeasured.xml")};
        m_prompter.queueAnswer(true); // the project of that name is replaced
        const int imported = importProject(file);
        QVERIFY2(imported >= 0, qPrintable(stopText()));
        QVERIFY(imported != m_project);

        // Current, shown in the selector, with the layout and import list of
        // the project it replaced; nothing stays stored for the old index.
        QCOMPARE(m_ws->currentProjectIndex(), imported);
        QCOMPARE(m_ws->projectEntries().at(m_ws->selectedProjectEntry()).index, imported);
        QCOMPARE(m_ws->stateList().value(QStringLiteral("TfrmObjectsDG.Left")), QStringLiteral("17"));
        QCOMPARE(m_ws->importList(), QStringList{QStringLiteral("Ymeasured.xml")});
        QVERIFY(storedList(QStringLiteral("WindowList.%1").arg(imported)).contains(QStringLiteral("TfrmObjectsDG.Left=17")));
        QCOMPARE(storedList(QStringLiteral("CBImportFiles.%1").arg(imported)), QStringLiteral("Ymeasured.xml"));
        QCOMPARE(storedLists(m_project), 0);

        // Posted: the stale values are gone without an estimate.
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from Productivitys where Total_Costs <> Nr_Person_Months * :c"),
                             {{QStringLiteral("c"), MonthlyCost}})
                     .toInt(),
                 0);
        QVERIFY(record(imported).value(QStringLiteral("Nr_Locs")).toInt() != 999);
        QCOMPARE(record(imported).value(QStringLiteral("Nr_Funct_Points")), posted.value(QStringLiteral("Nr_Funct_Points")));

        QVERIFY2(calculate(method), qPrintable(stopText()));
        const QStringList first = shownFigures(m_windows->engine().state());
        QCOMPARE(first, expected);
        QVERIFY2(calculate(method), qPrintable(stopText()));
        QCOMPARE(shownFigures(m_windows->engine().state()), first);
    }

    // The experience's costs follow the monthly personnel cost of whichever
    // project posted them last. The run looks the cost up before it posts its
    // own record, so it must price the rows with its own project's cost first:
    // the same inputs give the same cost.
    void costFollowsTheEstimatedProjectNotTheLastPoster_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("function points") << "FCPT";
        QTest::newRow("COCOMO-II") << "COM2";
    }

    void costFollowsTheEstimatedProjectNotTheLastPoster()
    {
        QFETCH(QString, method);
        using V = CalculationState::Value;
        QVERIFY2(calculate(method), qPrintable(stopText()));
        const double cost = m_windows->engine().state().value(V::MinimumCost);
        QVERIFY(cost > 0.0);
        // Another project, with a monthly cost of 1000, posted the rows.
        db().exec(QStringLiteral("update Productivitys set Total_Costs = Nr_Person_Months * 1000"));
        QVERIFY2(calculate(method), qPrintable(stopText()));
        QCOMPARE(m_windows->engine().state().value(V::MinimumCost), cost);
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from Productivitys where Project_Type = 'DEVL' and "
                                            "Project_Technology = 'PROC' and Total_Costs <> Nr_Person_Months * :c"),
                             {{QStringLiteral("c"), MonthlyCost}})
                     .toInt(),
                 0);
    }

    // A count stored before its rule held (or by another program) is named
    // with its table, row and field before anything is summed from it.
    void rowOutsideTheRulesStopsTheRun()
    {
        db().exec(QStringLiteral("update Use_Cases set Nr_Inputs = 2147483647 where Use_Case_Name = 'Refund'"));
        const QVariant before = record(m_project).value(QStringLiteral("FWD_Nr_UseCase_Points"));
        QVERIFY(!calculate(QStringLiteral("UCPT")));
        QCOMPARE(m_ws->statusBar().shownText(),
                 QStringLiteral("Use_Cases row 'Refund': Nr_Inputs 2147483647 must be between 0 and 99999999"));
        QCOMPARE(record(m_project).value(QStringLiteral("FWD_Nr_UseCase_Points")), before);
    }

    // A step that fails after the file is stored (here the database refuses
    // the post of the imported record) undoes the import: the replaced
    // project keeps its index, record, rows and lists, and stays current.
    void importFailingAfterItIsStoredKeepsTheOldProject()
    {
        const QString file = exportCurrentProject();
        m_ws->importList() = QStringList{QStringLiteral("Ymeasured.xml")};
        QVERIFY(runAction(m_prompter, [&] { m_ws->SaveStateList(m_project); }));
        const QVariantMap before = record(m_project);
        const int lists = storedLists(m_project);
        QVERIFY(lists > 0);
        const auto useCases = [this] {
            return db().scalar(QStringLiteral("select count(*) from Use_Cases where Project_Index = :p"), {{QStringLiteral("p"), m_project}})
                .toInt();
        };
        QCOMPARE(useCases(), 3);
        db().exec(QStringLiteral("create trigger refuse_record before update on ProductProjects "
                                 "begin select raise(abort, 'the record cannot be stored'); end"));
        m_prompter.clear();
        m_prompter.queueAnswer(true); // the project of that name is replaced
        QCOMPARE(importProject(file), -1);
        QVERIFY2(stopText().contains(QLatin1String("the record cannot be stored")), qPrintable(stopText()));
        db().exec(QStringLiteral("drop trigger refuse_record"));

        QCOMPARE(db().scalar(QStringLiteral("select count(*) from ProductProjects")).toInt(), 1);
        QCOMPARE(record(m_project), before);
        QCOMPARE(useCases(), 3);
        QCOMPARE(storedLists(m_project), lists);
        QCOMPARE(m_ws->currentProjectIndex(), m_project);
        QCOMPARE(m_ws->projectEntries().at(m_ws->selectedProjectEntry()).index, m_project);
    }

    // Imported while a new project was being started: the placeholder and
    // what was stored for it go, and the selector does not offer it.
    void importFromThePlaceholderLeavesNothingOfIt()
    {
        const QString file = exportCurrentProject();
        db().exec(QStringLiteral("update ProductProjects set Project_Name = 'Old tickets' where Project_Index = :p"),
                  {{QStringLiteral("p"), m_project}});
        m_ws->announceProjectList(m_project);
        QVERIFY(runAction(m_prompter, [&] { m_ws->createProject(m_view); }));
        QVERIFY(m_ws->newProjectMode());
        const int placeholder = m_ws->currentProjectIndex();
        QVERIFY(placeholder != m_project);

        const int imported = importProject(file);
        QVERIFY2(imported >= 0, qPrintable(stopText()));
        QCOMPARE(m_ws->currentProjectIndex(), imported);
        QVERIFY(!m_ws->newProjectMode());
        QVERIFY(record(placeholder).isEmpty());
        QCOMPARE(storedLists(placeholder), 0);
        QStringList names;
        for (const ProjectEntry &p : m_ws->projectEntries())
            names << p.name;
        QCOMPARE(names, (QStringList{QStringLiteral("Old tickets"), ProjectName}));
        QCOMPARE(m_ws->projectEntries().at(m_ws->selectedProjectEntry()).index, imported);
        // The new project's layout came with it; the old project keeps its own.
        QCOMPARE(m_ws->stateList().value(QStringLiteral("ActShowProductivity.Checked")), QStringLiteral("Y"));
        QCOMPARE(storedLists(m_project), 2);
    }
};

QTEST_GUILESS_MAIN(TestCalculationRun)
#include "tst_calculation_run.moc"
