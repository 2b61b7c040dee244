/*
 * Feeds small SQL scripts to RunScript on an SQLite database and checks how they are split, which
 * statements are skipped or refused, and what progress is reported. The script tests go through
 * run, which writes the scratch file anew because the runner deletes it, and then inspect the
 * outcome through m_db. The tests of scrambleFile and IncludeFiles compare files or text and do
 * not touch the tables. init and cleanup surround each test with an empty database, while other
 * files in the shared folder stay.
 */
#include "database/database.h"
#include "database/script_runner.h"
#include "base/errors.h"
#include "base/progress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// The file closes when the function returns, so the content is on disk before the caller hands the
// path on. A failed QVERIFY leaves this helper but not the calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Records what the runner reports, so a test can compare it after the run.
class CountingProgress : public Progress
{
public:
    void start(int total, const QString &caption) override { m_total = total; m_caption = caption; }
    void step() override { ++m_steps; }
    void finish() override { m_finished = true; }
    // Starts at -1 so that a run that never called start differs from one that announced 0 steps.
    int m_total = -1;
    int m_steps = 0;
    bool m_finished = false;
    QString m_caption;
};

} // namespace

class TestScriptRunner : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Database m_db;

    // Puts the script into the scratch file and runs it. Tests that do not care about progress
    // pass nothing, and a local object takes the calls for the length of the run.
    ScriptRunResult run(const QByteArray &script, CountingProgress *progress = nullptr)
    {
        const QString file = m_dir.filePath(QStringLiteral("~execsql.sql"));
        writeFile(file, script);
        CountingProgress local;
        return RunScript(file, m_db, progress ? *progress : local);
    }

    // Names come back sorted, so expected lists must be alphabetical. The filter keeps SQLite's
    // own tables out.
    QStringList tables()
    {
        QStringList names;
        for (const QVariantList &row :
             m_db.query(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name")).rows)
            names.append(row.at(0).toString());
        return names;
    }

private Q_SLOTS:
    void init()
    {
        // The folder is shared by the tests, so the file of the previous one must go first;
        // cleanup has closed it by then. On the first run there is nothing to remove and the
        // result is ignored.
        QFile::remove(Database::databaseFile(m_dir.path()));
        m_db.open(m_dir.path(), true);
    }
    void cleanup() { m_db.close(); }

    void splitting_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("two statements on one line")
            << QByteArray("create table A (x INTEGER); create table B (y INTEGER);") << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("semicolon inside a comment ends nothing")
            << QByteArray("/* old; create table Old (x INTEGER); */ create table New (x INTEGER);") << QStringList{u"New"_s};
        QTest::newRow("comment across lines")
            << QByteArray("/* first line;\ncreate table Hidden (x INTEGER);\n*/\ncreate table Shown (x INTEGER);")
            << QStringList{u"Shown"_s};
        QTest::newRow("final statement without terminator")
            << QByteArray("create table A (x INTEGER);\ncreate table Last (x INTEGER)") << QStringList{u"A"_s, u"Last"_s};
        // A misspelt keyword and an unknown table: both are refused without ending the run, and no
        // table appears.
        QTest::newRow("every statement refused")
            << QByteArray("create tabel A (x INTEGER);\ninsert into Nowhere values (1);") << QStringList{};
    }

    void splitting()
    {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, tables);
        run(script);
        QCOMPARE(this->tables(), tables);
    }

    void multiLineStatementKeepsItsLines()
    {
        run("create table Spread (\n  a INTEGER,\n  b CHAR(4));");
        // SQLite keeps the text of the create statement in sqlite_master. The script has a break
        // after the bracket and one after the first column, so 2 breaks mean that the lines were
        // not joined.
        const QString sql = m_db.scalar(QStringLiteral("select sql from sqlite_master where name = 'Spread'")).toString();
        QCOMPARE(sql.count(u'\n'), 2);
    }

    // Inside a literal a semicolon must not end the statement, :Project_Index must not be taken
    // for a parameter, and a doubled quote must arrive as one.
    void literalKeepsSemicolonsAndQuotes()
    {
        run("create table T (s MEMO);\n"
            "insert into T (s) values ('delete from Risks where Project_Index = :Project_Index; it''s kept');\n"
            "insert into T (s) values ('two\nlines; still one literal');");
        // Ordering by rowid gives the order of insertion, which the indexes below rely on.
        const Rows rows = m_db.query(QStringLiteral("select s from T order by rowid"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0, 0).toString(), QStringLiteral("delete from Risks where Project_Index = :Project_Index; it's kept"));
        QCOMPARE(rows.value(1, 0).toString(), QStringLiteral("two\nlines; still one literal"));
    }

    void dropRunsOnlyForExistingTables()
    {
        m_db.exec(QStringLiteral("create table Existing (x INTEGER)"));
        m_db.exec(QStringLiteral("insert into Existing (x) values (1)"));
        // Absent does not exist, so its drop is counted as skipped and not as a failure. Existing
        // is dropped and created again with column y; the 0 rows and the new column name below
        // prove that the drop really ran.
        const ScriptRunResult result = run("drop table Absent;\ndrop table Existing;\ncreate table Existing (y INTEGER);");
        QCOMPARE(result.skippedDrops, 1);
        QVERIFY(result.failures.isEmpty());
        QCOMPARE(m_db.scalar(QStringLiteral("select count(*) from Existing")).toInt(), 0);
        QCOMPARE(m_db.columns(QStringLiteral("Existing")).at(0).name, QStringLiteral("y"));
    }

    void refusedStatementsAreSkipped()
    {
        // The second insert repeats key 1 and is refused, but the run continues with 2, which
        // leaves 2 rows and one recorded failure.
        const ScriptRunResult result =
            run("create table A (x INTEGER PRIMARY KEY);\ninsert into A (x) values (1);\ninsert into A (x) values (1);\ninsert into A (x) values (2);");
        QCOMPARE(result.failures.size(), 1);
        QVERIFY(result.failures.first().startsWith(QLatin1String("Key violation")));
        QCOMPARE(m_db.scalar(QStringLiteral("select count(*) from A")).toInt(), 2);
    }

    void scratchFileDeletedAndProgressShown()
    {
        CountingProgress progress;
        run("create table A (x INTEGER);\n\n/* c */\n", &progress);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("~execsql.sql"))));
        // Progress counts lines, not statements: the create, the blank line and the comment make
        // 3, though just one statement is run.
        QCOMPARE(progress.m_total, 3);
        QCOMPARE(progress.m_steps, 3);
        QCOMPARE(progress.m_caption, QStringLiteral("Creating database"));
        QVERIFY(progress.m_finished);
    }

    void scrambling_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("multiple of four") << QByteArray("abcdefgh");
        // The length is given because the text holds a zero byte, at which the plain constructor
        // would stop: 6 + 1 + 6 + 2 + 1 = 16.
        QTest::newRow("odd length with zero bytes") << QByteArray("create\0table;\r\n\xff", 16);
    }

    void scrambling()
    {
        QFETCH(QByteArray, plain);
        const QString source = m_dir.filePath(QStringLiteral("plain.sql"));
        const QString scrambled = m_dir.filePath(QStringLiteral("Quorimet.scr"));
        const QString back = m_dir.filePath(QStringLiteral("back.sql"));
        writeFile(source, plain);
        scrambleFile(source, scrambled);
        QFile f(scrambled);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // The sizes must match before the loop, which indexes both arrays with the same k.
        QCOMPARE(data.size(), plain.size());
        // The key repeats every 4 bytes, so byte 5 is combined with ScriptKey[1]. The cast is
        // needed because the exclusive or yields an int.
        for (qsizetype k = 0; k < data.size(); ++k)
            QCOMPARE(char(data.at(k) ^ ScriptKey[k % 4]), plain.at(k));
        // Exclusive or with the same key undoes itself, so scrambling a second time must restore
        // the text.
        scrambleFile(scrambled, back);
        QFile b(back);
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), plain);
    }

    void inclusion()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        // Shows both forms of inclusion: #include, and INPUT in capitals with a closing semicolon.
        // The line starting with a lower case input must pass through as ordinary text.
        writeFile(dir.filePath(QStringLiteral("main.sql")), "first;\n#include sub/a.sql\nINPUT b.sql ;\ninput not an inclusion\nlast;\n");
        // Paths are taken relative to the including file, so ../c.sql leads from sub back to the
        // main folder. The trailing tab must not become part of the name.
        writeFile(dir.filePath(QStringLiteral("sub/a.sql")), "a1;\n#include ../c.sql\t\n");
        writeFile(dir.filePath(QStringLiteral("b.sql")), "b1;\n");
        writeFile(dir.filePath(QStringLiteral("c.sql")), "c1;\n");
        QString text;
        QTextStream out(&text);
        const int lines = IncludeFiles(dir.filePath(QStringLiteral("main.sql")), out);
        // The stream buffers its output, so text is complete only after the flush.
        out.flush();
        const QString a = QFileInfo(dir.filePath(QStringLiteral("sub/a.sql"))).absoluteFilePath();
        const QString b = QFileInfo(dir.filePath(QStringLiteral("b.sql"))).absoluteFilePath();
        const QString c = QFileInfo(dir.filePath(QStringLiteral("c.sql"))).absoluteFilePath();
        const QStringList expected{
            u"first;"_s,
            u"/* inclusion from "_s + a + u" follows */"_s,
            u"a1;"_s,
            u"/* inclusion from "_s + c + u" follows */"_s,
            u"c1;"_s,
            u"/* End of inclusion from "_s + c + u"  */"_s,
            u"/* End of inclusion from "_s + a + u"  */"_s,
            u"/* inclusion from "_s + b + u" follows */"_s,
            u"b1;"_s,
            u"/* End of inclusion from "_s + b + u"  */"_s,
            u"input not an inclusion"_s,
            u"last;"_s,
        };
        QCOMPARE(text.split(u'\n', Qt::SkipEmptyParts), expected);
        // The returned count includes the marker lines: 6 lines of content and 6 markers make 12.
        QCOMPARE(lines, expected.size());
    }

    void inclusionErrors()
    {
        QTemporaryDir dir;
        // A file that includes itself would never end, so only the limit on nesting can stop it.
        writeFile(dir.filePath(QStringLiteral("self.sql")), "x;\n#include self.sql\n");
        QString text;
        QTextStream out(&text);
        try {
            IncludeFiles(dir.filePath(QStringLiteral("self.sql")), out);
            QFAIL("endless inclusion accepted");
        } catch (const FileError &) {
            QFAIL("wrong error kind");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("File inclusion level too high (11)"));
        }
        writeFile(dir.filePath(QStringLiteral("broken.sql")), "#include gone.sql\n");
        try {
            IncludeFiles(dir.filePath(QStringLiteral("broken.sql")), out);
            QFAIL("missing inclusion accepted");
        } catch (const FileError &e) {
            // The message must name the missing file, not just the one that includes it.
            QVERIFY2(e.message().contains(QLatin1String("gone.sql")), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestScriptRunner)
#include "tst_script_runner.moc"
