/*
 * Drives the workspace through the life of a project: chosen at start-up, switched, created,
 * copied, removed, and its window state and import list stored. A test first builds a database
 * from the shipped script, then writes user settings and stored lists straight into the files, and
 * only then starts the workspace, since start-up reads what lies there. Recorders for the view,
 * the windows and the session's signals append to one shared string list, so a test can compare
 * the order of steps across all three. Database contents are checked by direct queries, beside
 * what the workspace reports about itself.
 */
#include "database/data_module.h"
#include "database/database.h"
#include "base/progress.h"
#include "database/projects.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/user_settings.h"
#include "session/workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Must match the name the program gives to an unfinished project. The tests find the placeholder
// by this text, both in the selector and in ProductProjects.
const QString Placeholder = QStringLiteral("<Create a new project>");

// Runs a fixture step and ends the test when the step failed.
#define REQUIRE(step)                                                                                                  \
    do {                                                                                                               \
        step;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// The tables whose rows belong to a project, besides the project record.
const QStringList ProjectTables{
    QStringLiteral("Actors"),  QStringLiteral("Components"), QStringLiteral("Influences"), QStringLiteral("Interfaces"),
    QStringLiteral("Objects"), QStringLiteral("Qualitys"),   QStringLiteral("Resources"),  QStringLiteral("Risks"),
    QStringLiteral("TestCases"), QStringLiteral("Use_Cases"),
};

// Records what the workspace asked of the window, in one log with the hooks.
class RecordingView : public StartupView
{
public:
    // Keeps a reference to the log, not a copy, so the list must outlive the view. In the fixture
    // the log is declared before the view and is therefore destroyed after it.
    explicit RecordingView(QStringList &log) : m_log(log) {}

    void hideActionsExceptDatabaseAndHelp() override { m_log << u"hide"_s; }
    void showAllActions() override { m_log << u"show"_s; }
    void setDatabaseCaption(const QString &) override { m_log << u"caption"_s; }
    void acceptFileDrops() override { m_log << u"drops"_s; }
    // Not an override, unlike its neighbours: the fixture connects the workspace's
    // projectListChanged signal to it in start(). Without that connection the list here stays
    // empty and entryOf() finds nothing.
    void fillProjectSelector(const QList<ProjectEntry> &list, int sel)
    {
        projects = list;
        selected = sel;
        m_log << u"projects"_s;
    }
    void restoreWindowGeometry() override { m_log << u"geometry"_s; }
    void closeSplash() override { m_log << u"splash"_s; }
    void restorePanelSizes() override { m_log << u"panels"_s; }
    // Leaves no trace in the log, so the expected step lists don't contain it. Tests ask the
    // workspace's newProjectMode() instead.
    void showNewProjectMode(bool) override {}
    // The method codes are kept with the selection, because selectMethod() later brings only a
    // position in this list.
    void fillMethodSelector(const QList<MethodEntry> &list, int sel) override
    {
        methods = list;
        methodSelected = sel;
        m_log << u"methods"_s;
    }
    // Moves the selection and leaves the list alone. It logs another word than
    // fillMethodSelector(), so a test can tell a refilled selector from one that was merely set.
    void selectMethod(int sel) override
    {
        methodSelected = sel;
        m_log << u"selectMethod"_s;
    }
    void setProjectPanelEnabled(bool on) override { m_log << (on ? u"panel:on"_s : u"panel:off"_s); }

    // A negative selection gives an empty name. Any other value has to be a valid position in the
    // list filled last, as at() does not accept one outside it.
    QString selectedName() const { return selected >= 0 ? projects.at(selected).name : QString(); }
    QString selectedMethodCode() const { return methodSelected >= 0 ? methods.at(methodSelected).code : QString(); }

    QList<ProjectEntry> projects;
    // Starts at -2 rather than -1, so a selector that was never filled differs both from a real
    // entry and from the usual "nothing selected".
    int selected = -2;
    QList<MethodEntry> methods;
    int methodSelected = -2;

private:
    QStringList &m_log;
};

// Records the steps of the windows the workspace runs, in the view's log.
class RecordingWindows : public WindowSide
{
public:
    // Subscribes to the session's events on construction. The fixture builds this object after
    // Workspace::create() and before the start-up display, so events sent during create() are not
    // in the log.
    RecordingWindows(QStringList &log, Workspace &ws) : m_log(log), m_ws(ws)
    {
        // The session's events, between the window steps they follow.
        QObject::connect(&ws, &Workspace::sessionStarted, &m_context,
                         [this] { m_log << u"sessionStarted:"_s + m_ws.stateList().value(u"UseRiskFactor"_s); });
        // The event carries the project index and the method, logged as "startupDisplayed:1,FCPT"
        // for project 1. Expected lists write %1 for the index, which is known only after the
        // start.
        QObject::connect(&ws, &Workspace::startupDisplayed, &m_context, [this](int project, const QString &method) {
            m_log << QStringLiteral("startupDisplayed:%1,%2").arg(project).arg(method);
        });
        QObject::connect(&ws, &Workspace::currentProjectChanged, &m_context,
                         [this](int project) { m_log << QStringLiteral("currentProjectChanged:%1").arg(project); });
        QObject::connect(&ws, &Workspace::methodChanged, &m_context,
                         [this](const QString &method) { m_log << u"methodChanged:"_s + method; });
        QObject::connect(&ws, &Workspace::projectPanelLeft, &m_context,
                         [this](int project) { m_log << QStringLiteral("projectPanelLeft:%1").arg(project); });
    }

    void showProductProjectWindow() override { m_log << u"showProductProject"_s; }
    void showCalculation() override { m_log << u"showCalculation"_s; }
    void applyWindowStates() override { m_log << u"applyWindowStates"_s; }
    void hideAllTables() override { m_log << u"hideAllTables"_s; }
    void showInfluenceWindowsFor(const QString &m) override { m_log << u"influenceWindows:"_s + m; }

private:
    // Receiver of the connections made in the constructor. When this object goes, the context goes
    // with it and Qt drops the connections, so no lambda runs with a dangling "this".
    QObject m_context;
    QStringList &m_log;
    Workspace &m_ws;
};

// Fills every project table with rows of one project. Values differ per
// project, row and column, so that a copy taken from the wrong row shows.
void seedRows(Database &db, int project, int count, const QString &tag)
{
    // The columns are read from the database itself, so a column added by the script is filled and
    // compared without a change here.
    for (const QString &table : ProjectTables) {
        const QList<ColumnInfo> columns = db.columns(table);
        for (int i = 0; i < count; ++i) {
            QStringList names;
            QStringList params;
            QVariantMap values;
            for (const ColumnInfo &c : columns) {
                // Automatic keys are left to the database. Setting them would make rows of
                // different projects or calls collide.
                if (c.autoIncrement)
                    continue;
                // The parameter is numbered by the columns taken so far, skipped ones not counted.
                // The colon belongs to the SQL text only; the bound map uses the bare name.
                const QString param = QStringLiteral("p%1").arg(names.size());
                // The declared type picks the form. An integer for project 2, row 1, column
                // position 3 is 2000 + 10 + 3 = 2013. Text is tag, row and column name cut to the
                // declared width, or to 100 when there is none. The rest are fractions in quarters
                // and eighths, such as 1 + 0.5 + 0.375 = 1.875 for project 1, row 2, position 3,
                // which a binary double holds exactly. Quarters keep projects apart for up to four
                // rows.
                QVariant value;
                if (c.name.compare(QLatin1String("Project_Index"), Qt::CaseInsensitive) == 0)
                    value = project;
                else if (c.declaredType.contains(QLatin1String("INT"), Qt::CaseInsensitive))
                    value = 1000 * project + 10 * i + int(names.size());
                else if (c.declaredType.contains(QLatin1String("CHAR"), Qt::CaseInsensitive)
                         || c.declaredType.contains(QLatin1String("TEXT"), Qt::CaseInsensitive))
                    value = (tag + QString::number(i) + c.name).left(c.charWidth > 0 ? c.charWidth : 100);
                else
                    value = project + i * 0.25 + names.size() / 8.0;
                names << c.name;
                params << u':' + param;
                values.insert(param, value);
            }
            // Table and column names cannot be bound as parameters, so they are put into the text.
            // The values are bound.
            db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(u','), params.join(u',')), values);
        }
    }
}

// A table's rows of a project in stored order, without the owning index and
// the automatic keys, one text per row.
QStringList rowsOf(Database &db, const QString &table, int project)
{
    // Names are held in lower case and compared in lower case below, so the spelling used by a
    // table does not matter. The owner and the automatic keys must go, because they differ between
    // a project and its copy.
    QStringList skipped{QStringLiteral("project_index")};
    for (const ColumnInfo &c : db.columns(table))
        if (c.autoIncrement)
            skipped << c.name.toLower();
    // Ordering by rowid makes the comparison sensitive to order too: a copy has to be inserted in
    // the sequence of its source to compare equal.
    const Rows rows = db.query(QStringLiteral("select * from %1 where Project_Index = :p order by rowid").arg(table),
                               {{QStringLiteral("p"), project}});
    QStringList result;
    for (const QVariantList &row : rows.rows) {
        QStringList fields;
        // Each field is written as "Column=value", so a value that lands in the wrong column
        // shows. A null and an empty text both come out as nothing after the equals sign and are
        // not told apart.
        for (int i = 0; i < rows.columns.size(); ++i)
            if (!skipped.contains(rows.columns.at(i).toLower()))
                fields << rows.columns.at(i) + u'=' + row.at(i).toString();
        result << fields.join(u'|');
    }
    return result;
}

// Takes the record by value, so the caller's map keeps its key and name. What remains is what a
// copied project must share with its source and what a new project must leave null.
QVariantMap withoutKeyAndName(QVariantMap record)
{
    record.remove(QStringLiteral("Project_Index"));
    record.remove(QStringLiteral("Project_Name"));
    return record;
}

} // namespace

// Fixture for the project tests. The order inside a test is makeDatabase(), then writeUser() and
// storeBefore() as needed, then start(). Settings or lists written later are not seen by the
// start-up display.
class TestProjects : public QObject
{
    Q_OBJECT

private:
    // Each test's directory lies in one base directory made before TMPDIR is
    // pointed into a test's own directory, so that test directories never nest.
    std::unique_ptr<QTemporaryDir> m_base;
    // Holds everything one test writes: the program directory, the user's settings, the database
    // and the temporary files. It is removed as a whole when the next test begins or the fixture
    // ends.
    std::unique_ptr<QTemporaryDir> m_root;
    // One prompter serves both the workspace that creates the database and the one under test, so
    // it is cleared between them. Otherwise counts of messages would include those of the set-up.
    ScriptedPrompter m_prompter;
    NullProgress m_progress;
    // Declared before m_ws, so at destruction the workspace goes first. The workspace is given a
    // plain pointer to this object by setWindows().
    std::unique_ptr<RecordingWindows> m_windows;
    // Null until start() has run, and again after cleanup().
    std::unique_ptr<Workspace> m_ws;
    // The order of the entries is the evidence in many tests. It is cleared just before the action
    // under test, so that the steps of the start don't count.
    QStringList m_log;
    std::unique_ptr<RecordingView> m_view;

    QString root(const QString &rel = {}) const { return QDir::cleanPath(m_root->path() + u'/' + rel); }
    QString programDir() const { return root(QStringLiteral("app/bin")) + u'/'; }
    QString userIni() const { return root(QStringLiteral("user.ini")); }
    QString dbDir() const { return root(QStringLiteral("db")); }
    // The connection of the running workspace, usable only after start(). Steps that come earlier
    // open a Database of their own on the same directory.
    Database &db() { return m_ws->dataModule().db(); }
    StartupView &view() { return *m_view; }

    // Uses a settings object of its own and syncs it, so the value is in the file before a
    // workspace made later reads it.
    void writeUser(const QString &key, const QString &value)
    {
        UserSettings s(userIni());
        s.write(key, value);
        s.sync();
    }

    // A database from the shipped script holding the named projects, inserted
    // in the given order; the user's settings point at it.
    void makeDatabase(const QStringList &projects)
    {
        {
            // This workspace exists only to run the shipped script and is gone at the end of the
            // block. The rows and settings below are written after that, and the workspace under
            // test starts with no state from it.
            Workspace creator(Locations(programDir()), std::make_unique<UserSettings>(userIni()), m_prompter, m_progress);
            // A failing check returns from this helper alone, not from the test that called it.
            // That is why tests call it through REQUIRE.
            QVERIFY(runAction(m_prompter, [&] { creator.create({}); }));
            QVERIFY2(runAction(m_prompter, [&] { creator.dataModule().CreateDatabase(dbDir() + QStringLiteral("/ProductProjects.DB")); }),
                     qPrintable(m_prompter.texts().join(u'\n') + creator.statusBar().shownText()));
        }
        Database db;
        db.open(dbDir());
        for (const QString &name : projects)
            db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{u"n"_s, name}});
        // Written after the creating workspace has gone. DBPath names the directory, while
        // CreateDatabase() above was given a file name inside it.
        writeUser(QStringLiteral("InstallationDate"), QStringLiteral("before"));
        writeUser(QStringLiteral("DBPath"), dbDir());
        // Drops what was said during the creation, so tests that count messages begin at zero.
        m_prompter.clear();
    }

    // Stores a state list for a project before the workspace starts.
    void storeBefore(const QString &project, const QString &text)
    {
        // The workspace doesn't exist yet, so the index is looked up over a connection of its own.
        // The project must have been inserted by makeDatabase() before. Going through Projects
        // keeps the key the same as the one the workspace will read.
        Database db;
        db.open(dbDir());
        const int index = db.scalar(QStringLiteral("select Project_Index from ProductProjects where Project_Name = :n"),
                                    {{u"n"_s, project}})
                              .toInt();
        Projects(db).storeList(Projects::stateListKey(index), text);
    }

    // Creates the workspace with recording hooks and runs the start-up display.
    void start(const QStringList &args = {})
    {
        // The path is connect, create, attach the windows, display. The log therefore begins with
        // the view alone and gains the windows and session events just before the display.
        m_ws = std::make_unique<Workspace>(Locations(programDir()), std::make_unique<UserSettings>(userIni()), m_prompter,
                                           m_progress);
        // The workspace is its own receiver, so the connection ends with it. Connecting ahead of
        // create() ensures that no project list announced from then on is missed.
        QObject::connect(m_ws.get(), &Workspace::projectListChanged, m_ws.get(),
                         [this](const QList<ProjectEntry> &list, int sel) { m_view->fillProjectSelector(list, sel); });
        QVERIFY(runAction(m_prompter, [&] { m_ws->create(args); }));
        Workspace &ws = *m_ws;
        QStringList &log = m_log;
        // Assigning here also destroys the recorder of the previous test, which cleanup() leaves
        // in place.
        m_windows = std::make_unique<RecordingWindows>(log, ws);
        ws.setWindows(m_windows.get());
        QVERIFY2(runAction(m_prompter, [&] { ws.startupDisplay(*m_view); }), qPrintable(m_prompter.texts().join(u'\n')));
    }

    // Matches the stored name as written, trailing blanks included. The result is the key in
    // ProductProjects, not a position in the selector.
    int indexOf(const QString &name)
    {
        return db().scalar(QStringLiteral("select Project_Index from ProductProjects where Project_Name = :n"), {{u"n"_s, name}})
            .toInt();
    }

    // Gives the position in the selector, which is what ChangeProject() expects, or -1 when the
    // name is not offered. It reads the view's list, so it depends on the selector having been
    // refilled after the last change.
    int entryOf(const QString &name) const
    {
        for (int i = 0; i < m_view->projects.size(); ++i)
            if (m_view->projects.at(i).name == name)
                return i;
        return -1;
    }

    // The text stored under a key, or "<no row>".
    QString stored(const QString &key) { return Projects(db()).storedList(key).value_or(QStringLiteral("<no row>")); }

    // Counts rows where stored() only reads a text, so a list saved twice under one key would be
    // noticed here.
    int storedRows(const QString &key)
    {
        return db().scalar(QStringLiteral("select count(*) from Tech_Storage where Bunch_Id = :k"), {{u"k"_s, key}}).toInt();
    }

    // More than one would mean the placeholder was inserted twice; zero is expected once it has
    // been cleaned up.
    int placeholderRows()
    {
        return db().scalar(QStringLiteral("select count(*) from ProductProjects where Project_Name = :n"), {{u"n"_s, Placeholder}})
            .toInt();
    }

    // Every row of every project table, with its owner, as one list.
    QStringList allProjectRows()
    {
        // The owners come from the tables themselves and not from the project list, so rows whose
        // project record has gone are still included. An entry reads like "Risks/2/" followed by
        // the row's fields.
        QStringList all;
        for (const QString &table : ProjectTables) {
            const Rows owners = db().query(QStringLiteral("select distinct Project_Index from %1").arg(table));
            for (const QVariantList &owner : owners.rows)
                for (const QString &row : rowsOf(db(), table, owner.at(0).toInt()))
                    all << table + u'/' + owner.at(0).toString() + u'/' + row;
        }
        // Neither "select distinct" nor the walk over owners promises an order, so the list is
        // sorted before snapshots are compared.
        all.sort();
        return all;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_base = std::make_unique<QTemporaryDir>();
        QVERIFY(m_base->isValid());
    }

    void init()
    {
        // The old directory is removed first. The workspace that used it was already destroyed in
        // cleanup(), so no connection of it is open at that moment.
        m_root.reset();
        // Qt replaces the six X's with random characters. The full path in the template makes this
        // independent of TMPDIR, which still points into the previous test's directory.
        m_root = std::make_unique<QTemporaryDir>(m_base->filePath(QStringLiteral("test-XXXXXX")));
        QVERIFY(m_root->isValid());
        // QFile::copy() below does not create missing directories and fails when the target
        // exists, so the program directory is made first and is new for each test.
        QDir().mkpath(programDir());
        QDir().mkpath(root(QStringLiteral("tmp")));
        // The variable belongs to the whole process and stays set after the test, so each init()
        // points it at its own directory again.
        qputenv("TMPDIR", root(QStringLiteral("tmp")).toLocal8Bit());
        QVERIFY(QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), programDir() + QStringLiteral("Quorimet.scr")));
        QFile settings(programDir() + QStringLiteral("Quorimet.INI"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // Each entry is one "name=value" line, with no section heading. The paths all lie under
        // the test's own root, so a run leaves the user's real database and logs alone.
        settings.write(QStringList{QStringLiteral("PDOXUSRLocation=") + root(QStringLiteral("net")),
                                   QStringLiteral("LogDir=") + root(QStringLiteral("logs")),
                                   QStringLiteral("DefaultDatabase=") + dbDir() + u'/', QStringLiteral("UseMessageBox=Y")}
                           .join(u'\n')
                           .toUtf8());
        // Closing writes the buffered text out. makeDatabase() starts a workspace that reads this
        // file right afterwards.
        settings.close();
        m_prompter.clear();
        m_log.clear();
        // A new view brings back the unset selections of -2, so a selection left by an earlier
        // test cannot satisfy a check.
        m_view = std::make_unique<RecordingView>(m_log);
    }

    void cleanup()
    {
        // The workspace goes first, because its projectListChanged connection writes through
        // m_view.
        m_ws.reset();
        m_view.reset();
    }

    void projectTablesAreEveryTableWithAProjectIndex()
    {
        REQUIRE(makeDatabase({QStringLiteral("A")}));
        REQUIRE(start());
        // The order counts as well as the names. When the script gains a table with a
        // Project_Index, this fails until the table is added to ProjectTables, and from then on
        // the copy and removal tests cover it too.
        QCOMPARE(Projects(db()).projectTables(), ProjectTables);
    }

    void startProjectChoice_data()
    {
        // An empty commandLine passes no arguments at all. The lastName "<absent>" leaves the
        // setting unwritten, which is a different case from a name that no longer exists.
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("expected");
        // The names sort as the database orders them: upper case first.
        QTest::newRow("command-line project, other case") << "GAMMA" << "Beta" << "Gamma";
        // "Delta" is not in the database, so the choice falls through to the stored last project
        // instead of the first in the list.
        QTest::newRow("unknown command-line project, last") << "Delta" << "alpha" << "alpha";
        QTest::newRow("last project, other case") << "" << "ALPHA" << "alpha";
        // With no match for "Removed" the first entry is taken. That is "Beta": B sorts before G,
        // and both sort before the lower-case a of "alpha".
        QTest::newRow("last project removed, first") << "" << "Removed" << "Beta";
        QTest::newRow("nothing stored, first") << "" << "<absent>" << "Beta";
    }

    void startProjectChoice()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, lastName);
        QFETCH(QString, expected);
        // Inserted in an order that is not the sorted one, so the first project by name is not the
        // first by index.
        REQUIRE(makeDatabase({QStringLiteral("Gamma"), QStringLiteral("alpha"), QStringLiteral("Beta")}));
        if (lastName != QLatin1String("<absent>"))
            writeUser(QStringLiteral("LastProjectName"), lastName);
        QStringList args;
        // The database is given as one argument joined by "=", the project as two: the switch and
        // then the name.
        if (!commandLine.isEmpty())
            args << QStringLiteral("-DB=") + dbDir() << QStringLiteral("-PN") << commandLine;
        REQUIRE(start(args));
        QCOMPARE(m_view->selectedName(), expected);
        QCOMPARE(m_ws->currentProjectIndex(), indexOf(expected));
        // The view's selection and the workspace's own must agree, since later actions use the
        // position in either.
        QCOMPARE(m_ws->selectedProjectEntry(), m_view->selected);
        QCOMPARE(m_ws->projectEntries().size(), 3);
        QCOMPARE(m_view->projects.first().name, QStringLiteral("Beta"));
    }

    void commandLineProjectCountsOnce()
    {
        REQUIRE(makeDatabase({QStringLiteral("Gamma"), QStringLiteral("alpha")}));
        // Both projects exist, so each of the two displays could pick either. The second one
        // landing on "alpha" also shows that the first did not overwrite the stored last name with
        // "Gamma".
        writeUser(QStringLiteral("LastProjectName"), QStringLiteral("alpha"));
        REQUIRE(start({QStringLiteral("-DB=") + dbDir(), QStringLiteral("-PN"), QStringLiteral("Gamma")}));
        QCOMPARE(m_view->selectedName(), QStringLiteral("Gamma"));
        // The display runs again after connecting: the command line is spent.
        QVERIFY(runAction(m_prompter, [&] { m_ws->startupDisplay(view()); }));
        QCOMPARE(m_view->selectedName(), QStringLiteral("alpha"));
        QCOMPARE(m_ws->currentProjectIndex(), indexOf(QStringLiteral("alpha")));
    }

    void selectorTakesEachTextOnce()
    {
        // Trailing blanks are cut and a text that differs only in case is taken once.
        REQUIRE(makeDatabase({QStringLiteral("Beta  "), QStringLiteral("Alpha"), QStringLiteral("ALPHA")}));
        REQUIRE(start());
        QCOMPARE(m_view->projects.size(), 2);
        // "ALPHA" sorts before "Alpha", so it is the first met and the one kept. The other project
        // stays in the database but has no entry of its own.
        QCOMPARE(m_view->projects.at(0).name, QStringLiteral("ALPHA"));
        QCOMPARE(m_view->projects.at(1).name, QStringLiteral("Beta"));
        // The entry shows the trimmed name, yet its index must be that of the row stored with the
        // blanks.
        QCOMPARE(m_view->projects.at(1).index, indexOf(QStringLiteral("Beta  ")));
    }

    void startMethodChoice_data()
    {
        QTest::addColumn<QString>("storedList");
        QTest::addColumn<QString>("expectedMethod");
        QTest::addColumn<QString>("expectedProductivity");
        // "COCOMO" is the first method by its displayed name, hence COMO. The last column is the
        // default that start-up adds when the list says nothing about the productivity window.
        QTest::newRow("no state list: first by name") << "<none>" << "COMO" << "Y";
        QTest::newRow("stored method") << "CurrentCalcMethod=FCPT" << "FCPT" << "Y";
        QTest::newRow("method of two influence lists") << "CurrentCalcMethod=UCPT" << "UCPT" << "Y";
        QTest::newRow("unknown method keeps the first") << "CurrentCalcMethod=XXXX" << "COMO" << "Y";
        // Names in a state list ignore letter case, so this line is found. Its value does not:
        // "fcpt" is no known code, and the first method is taken.
        QTest::newRow("code compared with case") << "currentcalcmethod=fcpt" << "COMO" << "Y";
        QTest::newRow("productivity hidden stays hidden")
            << "ActShowProductivity.Checked=N\r\nCurrentCalcMethod=TEST" << "TEST" << "N";
    }

    void startMethodChoice()
    {
        QFETCH(QString, storedList);
        QFETCH(QString, expectedMethod);
        QFETCH(QString, expectedProductivity);
        REQUIRE(makeDatabase({QStringLiteral("A")}));
        if (storedList != QLatin1String("<none>"))
            storeBefore(QStringLiteral("A"), storedList);
        REQUIRE(start());
        // The displayed names in alphabetical order. A new method has to be added here at its
        // sorted place, and one that sorts before COCOMO would also change the default of the
        // cases above.
        const QStringList names{u"COCOMO"_s,      u"COCOMO-II"_s,     u"Data Points"_s, u"Error-based Size"_s,
                                u"Function Points"_s, u"Object Points"_s, u"Test Points"_s, u"Use Case Points"_s};
        QStringList shown;
        for (const MethodEntry &m : m_view->methods)
            shown << m.name;
        QCOMPARE(shown, names);
        QCOMPARE(m_view->selectedMethodCode(), expectedMethod);
        QCOMPARE(m_ws->selectedMethod(), expectedMethod);
        // The list must hold the method really selected. For the stored "XXXX" that means the
        // unknown code has been replaced by COMO, so the next save no longer carries it.
        QCOMPARE(m_ws->stateList().value(QStringLiteral("CurrentCalcMethod")), expectedMethod);
        QCOMPARE(m_ws->stateList().value(QStringLiteral("ActShowProductivity.Checked")), expectedProductivity);
    }

    void startupSteps_data()
    {
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("expected");
        // The steps shared by the cases, in the order they must happen. The N after
        // "sessionStarted:" is the stored UseRiskFactor, so it proves the state list was loaded
        // before that event was sent.
        const QStringList common{u"projects"_s,          u"methods"_s,         u"showProductProject"_s, u"showCalculation"_s,
                                 u"sessionStarted:N"_s,  u"geometry"_s,        u"applyWindowStates"_s,  u"splash"_s,
                                 u"panels"_s};
        QTest::newRow("method with experience")
            << QStringList{u"A"_s} << "FCPT"
            << common + QStringList{u"startupDisplayed:%1,FCPT"_s};
        QTest::newRow("COCOMO")
            << QStringList{u"A"_s} << "COM2" << common + QStringList{u"startupDisplayed:%1,COM2"_s};
        QStringList placeholder = common;
        // An empty database has no stored list, so the value after the colon is empty. The case
        // also expects no "startupDisplayed" entry, because the start ends in new-project mode.
        placeholder.replace(placeholder.indexOf(u"sessionStarted:N"_s), u"sessionStarted:"_s);
        QTest::newRow("empty database ends in new-project mode") << QStringList{} << "" << placeholder;
    }

    void startupSteps()
    {
        QFETCH(QStringList, projects);
        QFETCH(QString, method);
        QFETCH(QStringList, expected);
        REQUIRE(makeDatabase(projects));
        if (!projects.isEmpty()) {
            // Stored before the start, as the expected log contains the value of UseRiskFactor as
            // it was at the time of the event.
            storeBefore(QStringLiteral("A"), QStringLiteral("UseRiskFactor=N\r\nCurrentCalcMethod=") + method);
            Database db;
            db.open(dbDir());
            db.exec(QStringLiteral("update ProductProjects set Project_Type = 'DEVL', Project_Technology = 'OOPD'"));
        }
        REQUIRE(start());
        // The log is cut at the first filling of the project selector. Whatever the view was asked
        // for before that is not part of this comparison.
        const QStringList log = m_log.mid(m_log.indexOf(QStringLiteral("projects")));
        // The project index is known only now, so the %1 in the expected lines is filled in here.
        // Lines without it are unchanged.
        for (QString &line : expected)
            line.replace(QStringLiteral("%1"), QString::number(m_ws->currentProjectIndex()));
        QCOMPARE(log, expected);
        QCOMPARE(m_ws->newProjectMode(), projects.isEmpty());
    }

    void changeProject_data()
    {
        QTest::addColumn<QString>("storedB");
        QTest::addColumn<QString>("expectedMethod");
        QTest::addColumn<QStringList>("expectedB");
        QTest::newRow("stored method and dock site")
            << "frmObjectsDG.DockName=PageControlRow_2_2\r\nCurrentCalcMethod=TEST" << "TEST"
            << QStringList{u"frmObjectsDG.DockName=PageControlRow_2_2"_s, u"CurrentCalcMethod=TEST"_s};
        // Switching to a project with no stored list adds only the chosen method. The productivity
        // default that a start or a new project adds does not appear.
        QTest::newRow("nothing stored: first method") << "<none>" << "COMO" << QStringList{u"CurrentCalcMethod=COMO"_s};
    }

    void changeProject()
    {
        QFETCH(QString, storedB);
        QFETCH(QString, expectedMethod);
        QFETCH(QStringList, expectedB);
        REQUIRE(makeDatabase({QStringLiteral("A"), QStringLiteral("B")}));
        writeUser(QStringLiteral("LastProjectName"), QStringLiteral("A"));
        storeBefore(QStringLiteral("A"), QStringLiteral("CurrentCalcMethod=FCPT"));
        if (storedB != QLatin1String("<none>"))
            storeBefore(QStringLiteral("B"), storedB);
        REQUIRE(start());
        const int a = indexOf(QStringLiteral("A"));
        const int b = indexOf(QStringLiteral("B"));
        QCOMPARE(m_ws->currentProjectIndex(), a);
        // Set out of alphabetical order on purpose, so the text stored for A below shows that
        // saving sorts the lines.
        m_ws->stateList().setValue(QStringLiteral("zeta.Checked"), QStringLiteral("Y"));
        m_ws->stateList().setValue(QStringLiteral("ActShowObjects.Checked"), QStringLiteral("Y"));
        m_ws->importList() = QStringList{QStringLiteral("Ydoc - /data/a.xml")};
        m_log.clear();

        QVERIFY(runAction(m_prompter, [&] { m_ws->ChangeProject(view(), entryOf(QStringLiteral("B"))); }));
        // The state of A is written under A's index even though B is current by now. Saving
        // therefore has to come before the index changes and before B's list replaces the one in
        // memory.
        QCOMPARE(stored(Projects::stateListKey(a)),
                 QStringLiteral("ActShowObjects.Checked=Y\r\nActShowProductivity.Checked=Y\r\nCurrentCalcMethod=FCPT\r\nzeta.Checked=Y"));
        QCOMPARE(stored(Projects::importListKey(a)), QStringLiteral("Ydoc - /data/a.xml"));
        QCOMPARE(m_ws->currentProjectIndex(), b);
        // Compared in the order the lines were stored, with an added method at the end: loading
        // does not sort.
        QCOMPARE(m_ws->stateList().lines(), expectedB);
        // Nothing was stored for B, so A's import list must not linger in memory.
        QVERIFY(m_ws->importList().isEmpty());
        QCOMPARE(m_ws->selectedMethod(), expectedMethod);
        QCOMPARE(m_view->selectedMethodCode(), expectedMethod);
        // The project selector is not refilled on a switch. The change is announced last, when the
        // method and the windows have already been set for the new project.
        QCOMPARE(m_log, (QStringList{u"selectMethod"_s, u"applyWindowStates"_s, QStringLiteral("currentProjectChanged:%1").arg(b)}));

        // Back again: A's state comes back, B's is kept.
        QVERIFY(runAction(m_prompter, [&] { m_ws->ChangeProject(view(), entryOf(QStringLiteral("A"))); }));
        QCOMPARE(m_ws->currentProjectIndex(), a);
        QCOMPARE(m_ws->stateList().value(QStringLiteral("zeta.Checked")), QStringLiteral("Y"));
        QCOMPARE(m_ws->selectedMethod(), QStringLiteral("FCPT"));
        QCOMPARE(m_ws->importList(), QStringList{QStringLiteral("Ydoc - /data/a.xml")});
        // Saving sorts while loading does not, so the expected lines are sorted before comparing.
        // For the first case "CurrentCalcMethod=TEST" moves ahead of
        // "frmObjectsDG.DockName=PageControlRow_2_2".
        QStringList sortedB = expectedB;
        std::sort(sortedB.begin(), sortedB.end(), [](const QString &x, const QString &y) {
            return x.compare(y, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(stored(Projects::stateListKey(b)), sortedB.join(QStringLiteral("\r\n")));
    }

    void createProjectStartsThePlaceholder()
    {
        REQUIRE(makeDatabase({QStringLiteral("A")}));
        REQUIRE(start());
        const int a = indexOf(QStringLiteral("A"));
        m_ws->stateList().setValue(QStringLiteral("ActShowRisks.Checked"), QStringLiteral("Y"));
        m_ws->importList() = QStringList{QStringLiteral("Nx - /f.xml")};
        m_log.clear();

        QVERIFY(runAction(m_prompter, [&] { m_ws->createProject(view()); }));
        // The line was only in memory until now. It has to be stored for A before the list is
        // emptied for the new project.
        QVERIFY(stored(Projects::stateListKey(a)).contains(QStringLiteral("ActShowRisks.Checked=Y")));
        QCOMPARE(m_ws->previousProjectIndex(), a);
        QCOMPARE(placeholderRows(), 1);
        const int placeholder = indexOf(Placeholder);
        QCOMPARE(m_ws->currentProjectIndex(), placeholder);
        QCOMPARE(m_view->selectedName(), Placeholder);
        // The new project holds nothing but its name.
        const QVariantMap record = withoutKeyAndName(Projects(db()).record(placeholder));
        for (auto it = record.cbegin(); it != record.cend(); ++it)
            QVERIFY2(it.value().isNull(), qPrintable(it.key()));
        // A new project starts with this single default. Neither A's setting for the risks window
        // nor a calculation method is carried over.
        QCOMPARE(m_ws->stateList().lines(), QStringList{QStringLiteral("ActShowProductivity.Checked=Y")});
        QVERIFY(m_ws->importList().isEmpty());
        QVERIFY(m_ws->newProjectMode());
        // While the new project is unfinished, actions asked about here are refused by a false
        // result.
        QVERIFY(!m_ws->beforeAction(QStringLiteral("Window")));
        QCOMPARE(m_log, (QStringList{u"projects"_s, u"applyWindowStates"_s, QStringLiteral("currentProjectChanged:%1").arg(placeholder)}));

        // Leaving the unfinished project deletes it and stores nothing for it.
        m_ws->SetNewProjectMode(false);
        QVERIFY(runAction(m_prompter, [&] { m_ws->ChangeProject(view(), entryOf(QStringLiteral("A"))); }));
        QCOMPARE(placeholderRows(), 0);
        QCOMPARE(storedRows(Projects::stateListKey(placeholder)), 0);
        QCOMPARE(storedRows(Projects::importListKey(placeholder)), 0);
        QCOMPARE(m_ws->currentProjectIndex(), a);
        QCOMPARE(m_ws->stateList().value(QStringLiteral("ActShowRisks.Checked")), QStringLiteral("Y"));
    }

    void placeholderCleanUp()
    {
        // An empty database starts with the placeholder selected.
        REQUIRE(makeDatabase({}));
        REQUIRE(start());
        QCOMPARE(m_view->selectedName(), Placeholder);
        QVERIFY(m_ws->selectorShowsPlaceholder());
        const int placeholder = m_ws->currentProjectIndex();
        m_ws->stateList().setValue(QStringLiteral("frmActorsDG.Top"), QStringLiteral("5"));
        // Saving for the placeholder while it is selected works as a clean-up: its record goes and
        // the list is dropped, although a window position had been set.
        QVERIFY(runAction(m_prompter, [&] { m_ws->SaveStateList(placeholder); }));
        QCOMPARE(placeholderRows(), 0);
        // Counts the state lists of all projects by their key prefix, so a list stored under a
        // wrong index would be found as well.
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from Tech_Storage where Bunch_Id like 'WindowList.%'")).toInt(), 0);

        // With a real project selected, a placeholder left behind goes and the list is stored.
        db().exec(QStringLiteral("insert into ProductProjects (Project_Name) values ('Real')"));
        // The new record was inserted behind the workspace's back. Running the display again makes
        // it read the projects and select the real one.
        QVERIFY(runAction(m_prompter, [&] { m_ws->startupDisplay(view()); }));
        QCOMPARE(m_view->selectedName(), QStringLiteral("Real"));
        // Inserted directly, as if left over from an interrupted session, while "Real" stays
        // selected in the workspace.
        QVERIFY(Projects(db()).insertPlaceholder());
        QVERIFY(!Projects(db()).insertPlaceholder()); // names are unique
        QVERIFY(runAction(m_prompter, [&] { m_ws->SaveStateList(m_ws->currentProjectIndex()); }));
        QCOMPARE(placeholderRows(), 0);
        // Saving for a real project does both things: the leftover placeholder goes and the
        // project's own list is stored once.
        QCOMPARE(storedRows(Projects::stateListKey(indexOf(QStringLiteral("Real")))), 1);
    }

    // A placeholder that goes uses up no project number, unless something
    // still names its index or a later project was given one.
    void placeholderIndexIsGivenAgain_data()
    {
        QTest::addColumn<QString>("leftBehind");
        QTest::addColumn<int>("nextIndex");
        // "First" has index 1 and the placeholder 2. With nothing naming 2 any more, the next
        // project gets it again.
        QTest::newRow("nothing refers to it") << "" << 2;
        // Were 2 given again here, the orphaned risk row would silently belong to the new project.
        // The next index is 3 instead.
        QTest::newRow("a row of a project table") << "row" << 3;
        QTest::newRow("a stored state list") << "state list" << 3;
        // The later project took 3, so the next one is 4. The numbering must not step back below
        // an index in use.
        QTest::newRow("a later project") << "project" << 4;
    }

    void placeholderIndexIsGivenAgain()
    {
        QFETCH(QString, leftBehind);
        QFETCH(int, nextIndex);
        REQUIRE(makeDatabase({QStringLiteral("First")}));
        // Works on Projects directly, without a workspace, so that no clean-up of the session
        // takes part in the numbering.
        Database db;
        db.open(dbDir());
        Projects projects(db);
        QVERIFY(projects.insertPlaceholder());
        const int placeholder = int(db.lastInsertId());
        // The expected indexes in the data rows rest on this start value, so it is checked before
        // anything is left behind.
        QCOMPARE(placeholder, 2);
        if (leftBehind == QLatin1String("row"))
            db.exec(QStringLiteral("insert into Risks (Project_Index, Risk_Name) values (:p, 'Orphan')"), {{u"p"_s, placeholder}});
        else if (leftBehind == QLatin1String("state list"))
            projects.storeList(Projects::stateListKey(placeholder), QStringLiteral("x=1"));
        else if (leftBehind == QLatin1String("project"))
            projects.insertProject(QStringLiteral("Later"));
        projects.deletePlaceholder();
        QCOMPARE(projects.insertProject(QStringLiteral("Next")), nextIndex);
    }

    void leavingTheDatabaseSavesTheStateList()
    {
        REQUIRE(makeDatabase({QStringLiteral("A")}));
        REQUIRE(start());
        // Only the mode is switched on; "A" remains the current and selected project. Its list
        // must therefore be stored and not dropped as a placeholder's would be.
        m_ws->SetNewProjectMode(true);
        m_ws->stateList().setValue(QStringLiteral("frmObjectsDG.DockName"), QStringLiteral("<Floating>"));
        QVERIFY(runAction(m_prompter, [&] { m_ws->leaveDatabase(); }));
        QVERIFY(!m_ws->newProjectMode());
        QVERIFY(stored(Projects::stateListKey(indexOf(QStringLiteral("A")))).contains(
            QStringLiteral("frmObjectsDG.DockName=<Floating>")));
    }

    void saveProjectAsCopiesEveryTable_data()
    {
        // One case for each table, so a failure names the table whose rows were not copied.
        QTest::addColumn<QString>("table");
        for (const QString &table : ProjectTables)
            QTest::newRow(qPrintable(table)) << table;
    }

    void saveProjectAsCopiesEveryTable()
    {
        QFETCH(QString, table);
        REQUIRE(makeDatabase({QStringLiteral("Source"), QStringLiteral("Other")}));
        writeUser(QStringLiteral("LastProjectName"), QStringLiteral("Source"));
        REQUIRE(start());
        const int source = indexOf(QStringLiteral("Source"));
        const int other = indexOf(QStringLiteral("Other"));
        // All tables are filled in each case, with different counts and tags for the two projects.
        // Rows taken from the wrong owner would show by number and by content.
        seedRows(db(), source, 3, QStringLiteral("S"));
        seedRows(db(), other, 2, QStringLiteral("O"));
        const QStringList sourceRows = rowsOf(db(), table, source);
        const QStringList otherRows = rowsOf(db(), table, other);
        // Guards the comparisons below: if the seeding had done nothing, empty lists would compare
        // equal and the test would pass.
        QCOMPARE(sourceRows.size(), 3);

        QVERIFY(runAction(m_prompter, [&] { m_ws->saveProjectAsChecked(view(), QStringLiteral("Copy")); }));
        const int copy = indexOf(QStringLiteral("Copy"));
        QVERIFY(copy != source && copy != other && copy > 0);
        // The owner and automatic keys are left out of the row texts, so the copy can equal its
        // source although these differ.
        QCOMPARE(rowsOf(db(), table, copy), sourceRows);
        QCOMPARE(rowsOf(db(), table, source), sourceRows);
        QCOMPARE(rowsOf(db(), table, other), otherRows);
    }

    void saveProjectAsMakesTheCopyCurrent()
    {
        REQUIRE(makeDatabase({QStringLiteral("Source"), QStringLiteral("Other")}));
        writeUser(QStringLiteral("LastProjectName"), QStringLiteral("Source"));
        storeBefore(QStringLiteral("Source"), QStringLiteral("CurrentCalcMethod=OBPT\r\nfrmRisksDG.DockName=PageControlRow_2_1"));
        REQUIRE(start());
        const int source = indexOf(QStringLiteral("Source"));
        // The fractions chosen are exact in binary, so the copied values can be compared without a
        // tolerance.
        db().exec(QStringLiteral("update ProductProjects set Product_Name_Long = 'Billing', Product_Name_Short = 'BILL', "
                                 "Project_Type = 'EVOL', Maximum_Effort = 120, Requirement_Change_Rate = 0.25, "
                                 "Overhead_Rate = 0.125, Monthly_Personnel_Cost = 9000, Planned_Annual_Change_Rat = 0.5 "
                                 "where Project_Index = :p"),
                  {{u"p"_s, source}});
        m_ws->importList() = QStringList{QStringLiteral("Nm - /in/one.xml"), QStringLiteral("Ym - /in/two.xml")};
        // The two stored lines keep their order and the start appends the productivity default at
        // the end.
        const QStringList stateBefore = QStringList{u"CurrentCalcMethod=OBPT"_s, u"frmRisksDG.DockName=PageControlRow_2_1"_s,
                                                    u"ActShowProductivity.Checked=Y"_s};
        QCOMPARE(m_ws->stateList().lines(), stateBefore);
        m_log.clear();

        QVERIFY(runAction(m_prompter, [&] { m_ws->saveProjectAsChecked(view(), QStringLiteral("Copy")); }));
        const int copy = indexOf(QStringLiteral("Copy"));
        QVERIFY(copy > source);
        const QVariantMap sourceRecord = Projects(db()).record(source);
        QCOMPARE(sourceRecord.value(QStringLiteral("Product_Name_Long")).toString(), QStringLiteral("Billing"));
        // Compares the whole record except key and name, so a column that the copy forgets shows
        // even if it is not set above.
        QCOMPARE(withoutKeyAndName(Projects(db()).record(copy)), withoutKeyAndName(sourceRecord));
        QCOMPARE(sourceRecord.value(QStringLiteral("Project_Name")).toString(), QStringLiteral("Source"));

        QCOMPARE(m_ws->currentProjectIndex(), copy);
        QCOMPARE(m_view->selectedName(), QStringLiteral("Copy"));
        // The source's list is saved as part of the copy; both projects end with the same text
        // under different keys.
        QCOMPARE(stored(Projects::stateListKey(copy)), stored(Projects::stateListKey(source)));
        QCOMPARE(stored(Projects::importListKey(copy)), QStringLiteral("Nm - /in/one.xml\r\nYm - /in/two.xml"));
        QCOMPARE(m_ws->stateList().value(QStringLiteral("frmRisksDG.DockName")), QStringLiteral("PageControlRow_2_1"));
        QCOMPARE(m_ws->importList().size(), 2);
        // There is no "selectMethod" here, as the copy keeps the method already shown. The project
        // panel is disabled at the end, after the change has been announced.
        QCOMPARE(m_log, (QStringList{u"projects"_s, u"applyWindowStates"_s, QStringLiteral("currentProjectChanged:%1").arg(copy),
                                     u"panel:off"_s}));
    }

    void saveProjectAsRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Project name must not be empty!";
        // The selector holds one entry for names that differ only in case or trailing blanks. The
        // refusal uses the same rule, otherwise the copy could not be selected.
        QTest::newRow("taken") << "Other" << "There is already a project with the same name (2)";
        // The selector would show it as the same project.
        QTest::newRow("taken but for case and blanks") << "oTHER  " << "There is already a project with the same name (2)";
        QTest::newRow("placeholder") << Placeholder << "Project name has to be changed to a real one!";
        // Longer than a name may be: cut to the taken name, the database refuses it.
        QTest::newRow("taken after the cut")
            << QString(40, u'L') + QStringLiteral("XYZ") << "There is already a project with the same name";
    }

    void saveProjectAsRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // The third project has a name of forty letters. The last case offers that name with three
        // more letters, which passes the earlier check and meets the existing name only after the
        // cut.
        REQUIRE(makeDatabase({QStringLiteral("Source"), QStringLiteral("Other"), QString(40, u'L')}));
        writeUser(QStringLiteral("LastProjectName"), QStringLiteral("Source"));
        REQUIRE(start());
        const int source = indexOf(QStringLiteral("Source"));
        seedRows(db(), source, 2, QStringLiteral("S"));
        // Taken before the attempt, to show that a refusal leaves no rows behind, including one
        // that comes from the database when the insert is tried.
        const QStringList rowsBefore = allProjectRows();
        const QList<ProjectEntry> projectsBefore = Projects(db()).list();

        // A refusal reaches the caller as a false result, with the reason in the status bar.
        QVERIFY(!runAction(m_prompter, [&] { m_ws->saveProjectAsChecked(view(), name); }));
        QCOMPARE(m_ws->statusBar().shownText(), message);
        QCOMPARE(Projects(db()).list().size(), projectsBefore.size());
        QCOMPARE(allProjectRows(), rowsBefore);
        QCOMPARE(m_ws->currentProjectIndex(), source);
    }

    void removeProject_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }

    void removeProject()
    {
        // Both answers must end without an error: declining the question is a normal outcome and
        // not a failed action.
        QFETCH(bool, answer);
        REQUIRE(makeDatabase({QStringLiteral("A"), QStringLiteral("B")}));
        storeBefore(QStringLiteral("A"), QStringLiteral("CurrentCalcMethod=DAPT\r\nActShowObjects.Checked=Y"));
        storeBefore(QStringLiteral("B"), QStringLiteral("CurrentCalcMethod=TEST"));
        writeUser(QStringLiteral("LastProjectName"), QStringLiteral("A"));
        REQUIRE(start());
        const int a = indexOf(QStringLiteral("A"));
        const int b = indexOf(QStringLiteral("B"));
        seedRows(db(), a, 2, QStringLiteral("A"));
        seedRows(db(), b, 2, QStringLiteral("B"));
        // B's rows are kept apart from the full snapshot, because only B's part must be unchanged
        // when the answer is yes.
        QStringList rowsOfB;
        for (const QString &table : ProjectTables)
            rowsOfB << rowsOf(db(), table, b);
        const QStringList rowsBefore = allProjectRows();
        m_log.clear();
        m_prompter.clear();
        m_prompter.queueAnswer(answer);

        QVERIFY(runAction(m_prompter, [&] { m_ws->removeProject(view()); }));
        QCOMPARE(m_prompter.messages().size(), 1);
        QCOMPARE(m_prompter.messages().first().kind, ScriptedPrompter::Message::Kind::Question);
        QCOMPARE(m_prompter.messages().first().icon, Prompter::Icon::Warning);
        QCOMPARE(m_prompter.messages().first().text,
                 QStringLiteral("You are going to remove all information conerning this project \r\nfrom the data base!!!\r\n"
                                "This action cannot be undone!\r\nDo you really want to do this ?"));
        // After a "no" neither the rows, the current project nor the windows may have been
        // touched, hence the empty log.
        if (!answer) {
            QCOMPARE(allProjectRows(), rowsBefore);
            QCOMPARE(indexOf(QStringLiteral("A")), a);
            QCOMPARE(m_ws->currentProjectIndex(), a);
            QVERIFY(m_log.isEmpty());
            return;
        }
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from ProductProjects where Project_Index = :p"), {{u"p"_s, a}}).toInt(), 0);
        for (const QString &table : ProjectTables)
            QVERIFY2(rowsOf(db(), table, a).isEmpty(), qPrintable(table));
        QStringList rowsOfBAfter;
        for (const QString &table : ProjectTables)
            rowsOfBAfter << rowsOf(db(), table, b);
        // The same deletion runs over all tables, so a missing restriction to the project would
        // take B's rows with it.
        QCOMPARE(rowsOfBAfter, rowsOfB);
        // The removed project's lists are stored empty.
        QCOMPARE(stored(Projects::stateListKey(a)), QString());
        QCOMPARE(m_ws->currentProjectIndex(), b);
        QCOMPARE(m_view->selectedName(), QStringLiteral("B"));
        QCOMPARE(m_ws->selectedMethod(), QStringLiteral("TEST"));
        // The tables are hidden before B's method and window states are applied. The panel is
        // enabled last, when B is fully current.
        QCOMPARE(m_log, (QStringList{u"projects"_s, u"hideAllTables"_s, u"selectMethod"_s, u"applyWindowStates"_s,
                                     QStringLiteral("currentProjectChanged:%1").arg(b), u"panel:on"_s}));
        QVERIFY(!m_ws->newProjectMode());
    }

    void removingTheLastProjectStartsANewOne()
    {
        REQUIRE(makeDatabase({QStringLiteral("Only")}));
        REQUIRE(start());
        const int only = indexOf(QStringLiteral("Only"));
        seedRows(db(), only, 1, QStringLiteral("X"));
        m_prompter.queueAnswer(true);
        QVERIFY(runAction(m_prompter, [&] { m_ws->removeProject(view()); }));
        QVERIFY(allProjectRows().isEmpty());
        // With no project left to select, a placeholder is inserted and made current, so the
        // workspace is not left without a project.
        QCOMPARE(placeholderRows(), 1);
        QCOMPARE(m_view->selectedName(), Placeholder);
        QCOMPARE(m_ws->currentProjectIndex(), indexOf(Placeholder));
        // The previous index still names the removed project, which no longer has a record.
        QCOMPARE(m_ws->previousProjectIndex(), only);
        QVERIFY(m_ws->newProjectMode());
        QCOMPARE(m_ws->stateList().lines(), QStringList{QStringLiteral("ActShowProductivity.Checked=Y")});
    }

    void stateListRoundTrip_data()
    {
        // Each assignment is "name=value" and is applied in turn to an emptied list; the expected
        // text is what is stored afterwards.
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QString>("expected");
        // With letter case counted, "UseRiskFactor" would come before both "frm" lines. Ignoring
        // it puts the U last.
        QTest::newRow("sorted, letter case ignored")
            << QStringList{u"frmRisksDG.Top=1"_s, u"ActShowRisks.Checked=Y"_s, u"UseRiskFactor=N"_s, u"frmActorsDG.Left=-3"_s}
            << "ActShowRisks.Checked=Y\r\nfrmActorsDG.Left=-3\r\nfrmRisksDG.Top=1\r\nUseRiskFactor=N";
        // Setting an empty value removes the name, also when it is spelled in another case:
        // "ZETA=" takes out "Zeta=1".
        QTest::newRow("empty value removes the line")
            << QStringList{u"Zeta=1"_s, u"alpha=2"_s, u"ZETA="_s} << "alpha=2";
        // The later assignment replaces the spelling of the name along with the value.
        QTest::newRow("a name is set once, case ignored") << QStringList{u"Key=1"_s, u"KEY=2"_s} << "KEY=2";
        QTest::newRow("empty list") << QStringList{u"Only=1"_s, u"only="_s} << "";
    }

    void stateListRoundTrip()
    {
        QFETCH(QStringList, assignments);
        QFETCH(QString, expected);
        REQUIRE(makeDatabase({QStringLiteral("A"), QStringLiteral("B")}));
        writeUser(QStringLiteral("LastProjectName"), QStringLiteral("A"));
        REQUIRE(start());
        const int a = indexOf(QStringLiteral("A"));
        StateList &list = m_ws->stateList();
        // Removes the method and the productivity default added by the start, which would
        // otherwise appear in the stored text.
        list.clear();
        for (const QString &assignment : assignments) {
            // Split at the first equals sign; "only=" gives an empty value, which is the removing
            // case.
            const qsizetype eq = assignment.indexOf(u'=');
            list.setValue(assignment.left(eq), assignment.mid(eq + 1));
        }
        QVERIFY(runAction(m_prompter, [&] { m_ws->SaveStateList(a); }));
        // Saved twice on purpose: the second save has to replace the row, as the count of one
        // below shows.
        QVERIFY(runAction(m_prompter, [&] { m_ws->SaveStateList(a); }));
        // The key is spelled out instead of taken from Projects::stateListKey(). A change of its
        // form, which would cut existing databases off from their stored lists, fails here.
        QCOMPARE(storedRows(QStringLiteral("WindowList.") + QString::number(a)), 1);
        QCOMPARE(stored(QStringLiteral("WindowList.") + QString::number(a)), expected);

        // B has nothing stored, so loading it must empty the list. That also ensures the text read
        // next comes from the database and not from memory.
        m_ws->LoadStateList(indexOf(QStringLiteral("B")));
        QVERIFY(list.isEmpty());
        m_ws->LoadStateList(a);
        QCOMPARE(list.text(), expected);
    }

    void stateListErrors()
    {
        REQUIRE(makeDatabase({QStringLiteral("A")}));
        REQUIRE(start());
        const int a = indexOf(QStringLiteral("A"));
        m_ws->stateList().setValue(QStringLiteral("X"), QStringLiteral("1"));
        // Without this table any read or write of a stored list fails in the database.
        db().exec(QStringLiteral("drop table Tech_Storage"));
        // Loading swallows the error; saving reports it.
        m_ws->LoadStateList(a);
        // The X set above is gone too: a failed load leaves an empty list, not the lines of
        // before.
        QVERIFY(m_ws->stateList().isEmpty());
        m_prompter.clear();
        QVERIFY(!runAction(m_prompter, [&] { m_ws->SaveStateList(a); }));
        QCOMPARE(m_prompter.messages().size(), 1);
        QCOMPARE(m_prompter.messages().first().kind, ScriptedPrompter::Message::Kind::GeneralError);

        // Without a connection there is nothing to save or load.
        m_ws->dataModule().closeConnection();
        m_ws->stateList().setValue(QStringLiteral("X"), QStringLiteral("1"));
        // With the connection closed the save succeeds without doing anything, in contrast to the
        // error reported above for an open database without the table.
        QVERIFY(runAction(m_prompter, [&] { m_ws->SaveStateList(a); }));
        m_ws->LoadStateList(a);
        QVERIFY(m_ws->stateList().isEmpty());
    }

    void methodSelectorClick_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("size unit with experience")
            << "UCPT" << QStringList{u"influenceWindows:UCPT"_s, u"methodChanged:UCPT"_s};
        QTest::newRow("COCOMO") << "COMO" << QStringList{u"influenceWindows:COMO"_s, u"methodChanged:COMO"_s};
    }

    void methodSelectorClick()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, expected);
        REQUIRE(makeDatabase({QStringLiteral("A")}));
        storeBefore(QStringLiteral("A"), QStringLiteral("CurrentCalcMethod=FCPT"));
        REQUIRE(start());
        // The click passes a position in the selector and not a code, so the position is looked up
        // by the code first.
        int entry = -1;
        for (int i = 0; i < m_ws->methodEntries().size(); ++i)
            if (m_ws->methodEntries().at(i).code == method)
                entry = i;
        QVERIFY(entry >= 0);
        m_log.clear();
        m_ws->chooseMethod(entry);
        // The view is not told to select anything, since the choice came from its own selector.
        // The influence windows are set up before the change is announced.
        QCOMPARE(m_log, expected);
        QCOMPARE(m_ws->selectedMethod(), method);
        // The choice goes into the state list at once, so the next save stores it for the project.
        QCOMPARE(m_ws->stateList().value(QStringLiteral("CurrentCalcMethod")), method);

        // Leaving the project panel refreshes the quantities for the chosen method.
        m_log.clear();
        m_ws->leaveProjectPanel(view());
        QCOMPARE(m_log, (QStringList{u"panel:off"_s, QStringLiteral("projectPanelLeft:%1").arg(m_ws->currentProjectIndex())}));
    }
};

// Runs without a graphical application, since the recorders stand in for the windows. The
// generated file included below is needed because a class with Q_OBJECT is defined in this source
// file.
QTEST_GUILESS_MAIN(TestProjects)
#include "tst_projects.moc"
