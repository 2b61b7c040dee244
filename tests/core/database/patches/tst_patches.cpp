/*
 * Builds databases in older layouts and checks that opening them through the data module either
 * brings them to version 2.3 or refuses and leaves them as they were. The tests first call
 * makeOldDatabase, which creates a current database in a workspace of its own and strips it back,
 * then make a second workspace and call OpenDatabase on it. The prompter and the transfer are
 * members shared by both steps, so the messages and call counts of an opening can be read
 * afterwards. init resets them and sets up a new temporary folder before a test runs.
 */
#include "immutable_file.h"

#include "database/data_module.h"
#include "database/database.h"
#include "database/db_error.h"
#include "database/productivity_transfer.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "session/workspace.h"

#include "test_engine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Carries the productivity rows through a plain text file, so the upgrade can
// be checked apart from the XML interchange.
class LineTransfer : public ProductivityTransfer
{
public:
    // Writes one line per row, with the fields joined by tabs in the order of the select;
    // importProductivity reads them back by position, so the two column lists must stay in step.
    // Fields are not escaped, so the rows must hold no tabs or line breaks.
    void exportProductivity(Database &db, const QString &file) override
    {
        // Counted before anything can throw, so a failed attempt counts too.
        ++exports;
        const Rows rows = db.query(QStringLiteral(
            "select Productivity_Name, Productivity_Type, Project_Type, Project_Technology, Nr_Units, Nr_Person_Months "
            "from Productivitys"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(QStringLiteral("cannot write ") + file);
        // Declared after the file so that it is destroyed first: its destructor flushes the
        // remaining text while the file is still open.
        QTextStream out(&f);
        for (const QVariantList &row : rows.rows) {
            QStringList fields;
            for (const QVariant &v : row)
                fields << v.toString();
            out << fields.join(u'\t') << '\n';
        }
    }

    // Replaces the table's rows with those of the file. Expected failures come back as a Result,
    // while a refused insert surfaces through db.exec.
    Result importProductivity(Database &db, const QString &file) override
    {
        ++imports;
        // Checked before the delete below, so a forced failure leaves the rows of the table
        // untouched by the import itself.
        if (!failImport.isEmpty())
            return Result::failure(failImport);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return Result::failure(QStringLiteral("missing"));
        db.exec(QStringLiteral("delete from Productivitys"));
        while (!f.atEnd()) {
            // readLine keeps the line end, which trimmed removes. The row of makeOldDatabase
            // arrives as Old, KLOC, PC, CONV, 12 and 30.5, giving v[0] to v[5].
            const QStringList v = QString::fromUtf8(f.readLine()).trimmed().split(u'\t');
            db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                   "Project_Technology, Nr_Units, Nr_Person_Months) values (:a,:b,:c,:d,:e,:f)"),
                    {{u"a"_s, v[0]}, {u"b"_s, v[1]}, {u"c"_s, v[2]}, {u"d"_s, v[3]}, {u"e"_s, v[4].toInt()}, {u"f"_s, v[5].toDouble()}});
        }
        return Result::success();
    }

    int exports = 0;
    int imports = 0;
    // When not empty, the import fails with this text; failedReloadNamesTheImportMessage looks for
    // it in the message shown to the user.
    QString failImport;
};

} // namespace

// Qt Test calls init before each test function and again for each of its data rows, so rows cannot
// influence one another through the database. A slot ending in _data fills the table for the slot
// of the same name.
class TestPatches : public QObject
{
    Q_OBJECT

private:
    // Replaced by init; the previous folder is removed with its contents when the pointer lets go
    // of it.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_systemTemp;
    ScriptedPrompter m_prompter;
    NullProgress m_progress;
    LineTransfer m_transfer;

    // cleanPath also strips a trailing slash, which is why programDir adds its own after the call.
    QString root(const QString &rel = {}) const { return QDir::cleanPath(m_root->path() + u'/' + rel); }
    QString programDir() const { return root(QStringLiteral("app/bin")) + u'/'; }
    // The database: a folder, or a new database of the test server.
    QString m_location;
    QString dbDir() const { return m_location; }
    // Creation and opening take different paths: without a server the database is created by a
    // file name inside the folder that dbDir returns, with a server both use the location itself.
    QString creationPath() const
    {
        return TestEngine::server() ? m_location : m_location + QStringLiteral("/ProductProjects.DB");
    }

    // Gives a workspace on the current test's folder with the transfer and the database location
    // set. The transfer is passed as a pointer to a member, so it outlives the workspaces, which
    // are local to the tests.
    std::unique_ptr<Workspace> makeWorkspace()
    {
        auto ws = std::make_unique<Workspace>(Locations(programDir()),
                                              std::make_unique<UserSettings>(root(QStringLiteral("user.ini"))),
                                              m_prompter, m_progress);
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // pointer. The inner lambda takes that return, so a failure is recorded but the code below
        // still runs.
        [&] { QVERIFY(runAction(m_prompter, [&] { ws->create({}); })); }();
        ws->dataModule().setProductivityTransfer(&m_transfer);
        // OpenDatabase is called without a path in these tests, so the location has to be in the
        // settings beforehand.
        ws->settings().write(QStringLiteral("DBPath"), dbDir());
        return ws;
    }

    // A current database taken back to an older layout.
    void makeOldDatabase(const QString &version, bool withCostColumns)
    {
        {
            // The workspace ends with this block, before the database is opened directly below.
            auto ws = makeWorkspace();
            QVERIFY(runAction(m_prompter, [&] { ws->dataModule().CreateDatabase(creationPath()); }));
        }
        Database db;
        db.open(dbDir());
        // This row shows whether data survives an upgrade: tests look it up by the name Old,
        // compare its 30.5 and reuse its four text values to provoke a key violation.
        db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                               "Project_Technology, Nr_Units, Nr_Person_Months) values ('Old', 'KLOC', 'PC', 'CONV', 12, 30.5)"));
        // Versions are compared as text, and an empty one sorts before the others. So 2.2 loses
        // just the Actors tables, 2.0 goes through all three steps, and so does an empty version.
        // The order holds while the parts have one digit; 2.10 would sort before 2.3.
        if (version < QLatin1String("2.3")) {
            db.exec(QStringLiteral("drop table Actors"));
            db.exec(QStringLiteral("drop table Actors_Type_L"));
        }
        if (version < QLatin1String("2.2"))
            db.exec(QStringLiteral("delete from Objects_Type_L where Object_Name_Short = 'OBJT'"));
        if (version < QLatin1String("2.1")) {
            db.exec(QStringLiteral("delete from Tech_Storage where Bunch_Id in ('Risks', 'Resources')"));
            // The flag matters only below 2.1; for 2.1 and 2.2 the columns stay whatever the
            // caller passes.
            if (!withCostColumns) {
                db.exec(QStringLiteral("alter table ProductProjects drop column Overhead_Rate"));
                db.exec(QStringLiteral("alter table ProductProjects drop column Monthly_Personnel_Cost"));
            }
        }
        // An empty version stands for a database from before the version table, so the table
        // itself goes instead of its value.
        if (version.isEmpty())
            db.exec(QStringLiteral("drop table DBVersion"));
        else
            db.exec(QStringLiteral("update DBVersion set DataBaseVersion = :v"), {{u"v"_s, version}});
    }

    int count(Database &db, const QString &statement)
    {
        return db.scalar(statement).toInt();
    }

private Q_SLOTS:
    // Read once, before init points TMPDIR into a test folder. QDir::tempPath follows TMPDIR on
    // Unix, so a later reading would place the next root inside the previous one, which is deleted
    // on replacement.
    void initTestCase() { m_systemTemp = QDir::tempPath(); }

    void init()
    {
        m_root = std::make_unique<QTemporaryDir>(m_systemTemp + QStringLiteral("/qm_patch_XXXXXX"));
        QVERIFY(m_root->isValid());
        m_location = TestEngine::location(root(QStringLiteral("db")));
        QDir().mkpath(programDir());
        QDir().mkpath(root(QStringLiteral("tmp")));
        qputenv("TMPDIR", root(QStringLiteral("tmp")).toLocal8Bit());
        QDir().mkpath(root(QStringLiteral("run")));
        // Qt accepts a runtime directory only if it belongs to the user and is closed to others,
        // hence the owner-only permissions. failedReloadNamesTheImportMessage later looks for
        // leftover scratch files below it.
        QFile::setPermissions(root(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", root(QStringLiteral("run")).toLocal8Bit());
        // QFile::copy does not overwrite, which is no obstacle here because the program folder is
        // new.
        QVERIFY(QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), programDir() + QStringLiteral("Quorimet.scr")));
        QFile ini(programDir() + QStringLiteral("Quorimet.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write((u"PDOXUSRLocation="_s + root(QStringLiteral("net")) + u"\nLogDir="_s + root(QStringLiteral("logs")) + u"\n"_s).toUtf8());
        ini.close();
        m_prompter.clear();
        // A new object sets both counters to 0 and clears failImport, so a failure requested by
        // one test does not reach the next.
        m_transfer = LineTransfer();
    }

    void upgradesReachTheCurrentLayout_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("costColumns");
        // The expected number of exports and also of imports. It is 1 just for the row whose
        // project table lacks the cost columns; the others upgrade without moving the productivity
        // rows out and in.
        QTest::addColumn<int>("transfers");
        QTest::newRow("no version table, old project record") << QString() << false << 1;
        QTest::newRow("2.0 with the cost columns") << QStringLiteral("2.0") << true << 0;
        QTest::newRow("2.1") << QStringLiteral("2.1") << true << 0;
        QTest::newRow("2.2") << QStringLiteral("2.2") << true << 0;
    }

    void upgradesReachTheCurrentLayout()
    {
        QFETCH(QString, version);
        QFETCH(bool, costColumns);
        QFETCH(int, transfers);
        makeOldDatabase(version, costColumns);
        auto ws = makeWorkspace();
        QVERIFY(ws->dataModule().OpenDatabase());
        // A successful upgrade is silent; the texts are printed on failure to show what was said.
        QVERIFY2(m_prompter.texts().isEmpty(), qPrintable(m_prompter.texts().join(u'|')));
        Database &db = ws->dataModule().db();
        QCOMPARE(db.scalar(QStringLiteral("select DataBaseVersion from DBVersion")).toString(), QStringLiteral("2.3"));
        QCOMPARE(m_transfer.exports, transfers);
        QCOMPARE(m_transfer.imports, transfers);
        QVERIFY(db.tableExists(QStringLiteral("Actors")));
        QCOMPARE(count(db, QStringLiteral("select count(*) from Actors_Type_L")), 3);
        QCOMPARE(count(db, QStringLiteral("select count(*) from Objects_Type_L where Object_Name_Short = 'OBJT'")), 1);
        QCOMPARE(db.scalar(QStringLiteral("select Nr_Person_Months from Productivitys where Productivity_Name = 'Old'")).toDouble(), 30.5);
        // The cost columns exist, and the default-rows bunches only once.
        QCOMPARE(count(db, QStringLiteral("select count(Monthly_Personnel_Cost) from ProductProjects")), 0);
        const int riskRows = count(db, QStringLiteral("select count(*) from Tech_Storage where Bunch_Id = 'Risks'"));
        // Without a version table the cost columns are missing and the upgrade puts the 2 rows
        // back. For 2.0 makeOldDatabase deleted them but kept the columns, and they stay away, so
        // 0. For 2.1 and 2.2 they were never deleted, so 2.
        QCOMPARE(riskRows, version.isEmpty() ? 2 : (version < QLatin1String("2.1") ? 0 : 2));

        // The next opening has nothing left to do.
        m_transfer.exports = 0;
        QVERIFY(ws->dataModule().OpenDatabase());
        QCOMPARE(m_transfer.exports, 0);
    }

    void versionTableWithoutItsRowIsRepaired()
    {
        // Without its row the version reads as older than every patch.
        makeOldDatabase(QStringLiteral("2.0"), true);
        {
            // The direct connection is limited to this block, so it is closed before the workspace
            // opens the same database.
            Database db;
            db.open(dbDir());
            db.exec(QStringLiteral("delete from DBVersion"));
        }
        auto ws = makeWorkspace();
        QVERIFY(ws->dataModule().OpenDatabase());
        QCOMPARE(ws->dataModule().db().scalar(QStringLiteral("select DataBaseVersion from DBVersion")).toString(),
                 QStringLiteral("2.3"));
        // The next opening finds the version and runs no patch again.
        QVERIFY2(ws->dataModule().OpenDatabase(), qPrintable(m_prompter.texts().join(u'|')));
        // A repair that inserted a row at each opening would leave 2 here.
        QCOMPARE(count(ws->dataModule().db(), QStringLiteral("select count(*) from DBVersion")), 1);
    }

    void rebuiltProductivityTableHasItsKey()
    {
        // Missing cost columns force the route through export and import, the one in which the
        // table is rebuilt.
        makeOldDatabase(QString(), false);
        auto ws = makeWorkspace();
        QVERIFY(ws->dataModule().OpenDatabase());
        Database &db = ws->dataModule().db();
        try {
            // Repeats the four text values of the existing row and changes the units from 12 to 1,
            // so the refusal must come from the key and not from a fully equal row.
            db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                   "Project_Technology, Nr_Units) values ('Old', 'KLOC', 'PC', 'CONV', 1)"));
            QFAIL("a duplicate productivity key was accepted");
        } catch (const DbError &e) {
            // Another database error, such as an unknown column, would also land here and must not
            // count as success.
            QVERIFY(e.isKeyViolation());
        }
    }

    void failingPatchLeavesTheVersionAndTheDatabaseClosed()
    {
        makeOldDatabase(QStringLiteral("2.2"), true);
        {
            Database db;
            db.open(dbDir());
            // From 2.2 the Actors tables are still due, so a table of that name already in place
            // makes the upgrade fail.
            db.exec(QStringLiteral("create table Actors (Project_Index integer)"));
        }
        auto ws = makeWorkspace();
        QVERIFY(!ws->dataModule().OpenDatabase());
        QVERIFY(!ws->dataModule().connected());
        QVERIFY(ws->statusBar().useMessageBox());
        // The order matters: first the patch failure with its cause, then the general error.
        QCOMPARE(m_prompter.texts().size(), 2);
        QVERIFY(m_prompter.texts().at(0).startsWith(QStringLiteral("Failed to apply patch due to \r\n")));
        QVERIFY(m_prompter.texts().at(1).startsWith(QStringLiteral("Error: ")));
        Database db;
        db.open(dbDir());
        QCOMPARE(db.scalar(QStringLiteral("select DataBaseVersion from DBVersion")).toString(), QStringLiteral("2.2"));
    }

    // An older database that cannot be written is not upgraded: the opening
    // says why, and not one byte of the file changes, a version table is not
    // added to one that has none.
    void readOnlyOldDatabaseIsRefusedUnchanged_data()
    {
        QTest::addColumn<QString>("version");
        // The wording by which the refusal must name the version found.
        QTest::addColumn<QString>("named");
        QTest::newRow("no version table") << QString() << u"(no version table)"_s;
        QTest::newRow("2.0") << u"2.0"_s << u"(version 2.0)"_s;
        QTest::newRow("2.2") << u"2.2"_s << u"(version 2.2)"_s;
    }
    void readOnlyOldDatabaseIsRefusedUnchanged()
    {
        QFETCH(QString, version);
        QFETCH(QString, named);
        makeOldDatabase(version, false);
        const QString file = Database::databaseFile(dbDir());
        const auto digest = [&file] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
        };
        const QByteArray before = digest();
        // Has to follow makeOldDatabase and the first digest, since the file cannot be written
        // from here on. The immutable attribute also binds root, who ignores ordinary permission
        // bits.
        const ImmutableFile immutable(file);
        if (!immutable.ok())
            QSKIP(qPrintable(QStringLiteral("NOT TESTED: no read-only file for this user: chattr +i failed: ") + immutable.why()));
        auto ws = makeWorkspace();
        // Drops anything said while the workspace was made, so the single text counted below
        // belongs to the opening.
        m_prompter.clear();
        QVERIFY(!ws->dataModule().OpenDatabase());
        QVERIFY(!ws->dataModule().connected());
        QCOMPARE(m_prompter.texts().size(), 1);
        const QString message = m_prompter.texts().constFirst();
        QVERIFY2(message.contains(u"must be upgraded"_s) && message.contains(u"is read-only"_s) && message.contains(named)
                     && message.contains(QDir::toNativeSeparators(dbDir())),
                 qPrintable(message));
        // The refusal comes before any upgrade work, even for the layouts that would need a
        // transfer.
        QCOMPARE(m_transfer.exports, 0);
        QCOMPARE(digest(), before);
    }

    void failedReloadNamesTheImportMessage()
    {
        makeOldDatabase(QString(), false);
        // The layout without cost columns makes the upgrade reach the import, which then returns
        // this failure after the export has succeeded.
        m_transfer.failImport = QStringLiteral("File not loaded");
        auto ws = makeWorkspace();
        QVERIFY(!ws->dataModule().OpenDatabase());
        QVERIFY(m_prompter.texts().first().contains(QStringLiteral("Failed to reload productivities - File not loaded")));
        // The upgrade is one unit: the database is as it was before it, with
        // its rows, without a version table and without the new columns; the
        // scratch copy of the rows is gone.
        const QStringList kept = QDir(root(QStringLiteral("run/quorimet")))
                                     .entryList({QStringLiteral("QuorimetProductivity_*.xml")}, QDir::Files);
        QCOMPARE(kept, QStringList());
        Database db;
        db.open(dbDir());
        QVERIFY(!db.tableExists(QStringLiteral("DBVersion")));
        QVERIFY(db.columnName(QStringLiteral("ProductProjects"), QStringLiteral("Monthly_Personnel_Cost")).isEmpty());
        QCOMPARE(count(db, QStringLiteral("select count(*) from Productivitys where Productivity_Name = 'Old'")), 1);
        // makeOldDatabase removed these rows, so 0 means that nothing the upgrade added has
        // stayed.
        QCOMPARE(count(db, QStringLiteral("select count(*) from Tech_Storage where Bunch_Id = 'Risks'")), 0);
        QVERIFY(!db.tableExists(QStringLiteral("Actors")));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPatches)
#include "tst_patches.moc"
