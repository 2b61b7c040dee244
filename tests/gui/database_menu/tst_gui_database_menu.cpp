// The database menu's creation and copy of a database, in a folder or on a
// server, as a user picks them in the desktop program.

#include "../../common/shell_fixture.h"

#include "test_engine.h"

#include "database/database.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quorimet;
using quorimet::testing::ShellFixture;

namespace {

// Types a URL into the next URL dialog and presses OK, as a user does; the
// dialog is modal, so the answer is given from the event loop it runs.
void answerUrlDialog(const QString &url, bool *asked)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, url, asked] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        QLineEdit *edit = nullptr;
        for (QLineEdit *e : dialog->findChildren<QLineEdit *>())
            if (e->accessibleName() == QLatin1String("Database URL"))
                edit = e;
        if (!edit) {
            dialog->reject();
            return;
        }
        *asked = true;
        edit->selectAll();
        QTest::keyClicks(edit, url);
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text().remove(u'&') == QLatin1String("OK"))
                button->click();
    });
    timer->start();
}

// Every table's row count, by the table's name.
QMap<QString, int> rowCounts(Database &db)
{
    QMap<QString, int> counts;
    for (const QString &table : db.tableNames())
        counts.insert(table.toLower(), db.scalar(u"select count(*) from "_s + table).toInt());
    return counts;
}

const QString Marker = u"insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                       u"Project_Technology, Nr_Units, Nr_Person_Months) values ('Marker', 'KLOC', 'DEVL', 'PROC', 7, 3.5)"_s;
const QString MarkerCount = u"select count(*) from Productivitys where Productivity_Name = 'Marker'"_s;

} // namespace

class TestDatabaseMenu : public QObject
{
    Q_OBJECT

    ShellFixture f;

    // Where a copy goes on the engine under test: a new folder, or a new
    // database of the test server typed into the URL dialog.
    QString copyTarget(const QString &name)
    {
        const QString target = TestEngine::location(f.root(name));
        f.prompter->queueChoice(TestEngine::server() ? 1 : 0);
        if (TestEngine::server())
            answerUrlDialog(target, &m_urlAsked);
        else
            f.prompter->queueFile(target);
        return target;
    }

    bool m_urlAsked = false;

private Q_SLOTS:
    void init()
    {
        m_urlAsked = false;
        QVERIFY(f.prepare());
        // The shipped experience, which a new database is given.
        QVERIFY(QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/SampleProductivity.xml"),
                            f.programDir() + QStringLiteral("SampleProductivity.xml")));
        f.run();
    }

    void cleanup() { f.shell.reset(); }

    // The copy holds every row of every table; the desktop stays on its own
    // database, and the settings still name it.
    void copyHoldsEveryRowAndTheDesktopStays()
    {
        f.db().exec(Marker);
        const QString source = f.db().directory();
        const QString target = copyTarget(u"copy"_s);
        f.prompter->clear();
        f.trigger(u"ActCopyDb"_s);
        QVERIFY2(f.prompter->texts().size() == 1 && f.prompter->texts().first().startsWith(u"Database copied to "_s),
                 qPrintable(f.prompter->texts().join(u'|')));
        QCOMPARE(m_urlAsked, TestEngine::server());
        QCOMPARE(f.prompter->choiceRequests().last().items.size(), 2);
        QVERIFY(Database::holdsDatabase(target));
        Database copy;
        copy.open(target);
        QVERIFY(f.count(u"select count(*) from Productivitys"_s) > 1000);
        QCOMPARE(rowCounts(copy), rowCounts(f.db()));
        QCOMPARE(copy.scalar(MarkerCount).toInt(), 1);
        QCOMPARE(f.db().directory(), source);
        QVERIFY(f.ws().dataModule().connected());
        QCOMPARE(f.ws().settings().read(u"DBPath"_s), source);
    }

    // A second copy onto the first asks before it replaces anything: "No"
    // keeps the target as it is, "Yes" makes it a copy again.
    void copyOntoADatabaseAsksFirst()
    {
        const QString target = copyTarget(u"copy"_s);
        f.trigger(u"ActCopyDb"_s);
        QVERIFY(Database::holdsDatabase(target));
        {
            Database copy;
            copy.open(target);
            copy.exec(Marker);
        }
        for (const bool replace : {false, true}) {
            f.prompter->queueChoice(TestEngine::server() ? 1 : 0);
            if (TestEngine::server())
                answerUrlDialog(target, &m_urlAsked);
            else
                f.prompter->queueFile(target);
            f.prompter->queueAnswer(replace);
            f.prompter->clear();
            f.trigger(u"ActCopyDb"_s);
            const QStringList texts = f.prompter->texts();
            QVERIFY2(!texts.isEmpty() && texts.first().startsWith(u"There is already a Quorimet database at "_s)
                         && texts.first().contains(u"Replace its content"_s),
                     qPrintable(texts.join(u'|')));
            QCOMPARE(texts.size(), replace ? 2 : 1);
            Database copy;
            copy.open(target);
            QCOMPARE(copy.scalar(MarkerCount).toInt(), replace ? 0 : 1);
        }
    }

    void copyOntoItselfIsRefused()
    {
        if (TestEngine::server())
            QSKIP("the desktop's own database is a folder; the refusal is the same for a URL");
        const QMap<QString, int> before = rowCounts(f.db());
        f.prompter->queueChoice(0);
        f.prompter->queueFile(f.db().directory() + u'/');
        f.prompter->clear();
        f.trigger(u"ActCopyDb"_s);
        QCOMPARE(f.prompter->texts(), QStringList{u"A database cannot be copied onto itself: choose another location"_s});
        QCOMPARE(rowCounts(f.db()), before);
    }

    // "Create a new database" on a server makes the tables in an empty
    // database, and the desktop works on it; a database that holds one
    // already is refused and left as it is.
    void createOnAServer()
    {
        if (!TestEngine::server())
            QSKIP("needs the test server (the _pg run)");
        const QString url = TestEngine::location(QString());
        QString error;
        QVERIFY2(TestEngine::maintenance(u"create database "_s + DatabaseLocation::parse(url).database, &error),
                 qPrintable(error));
        f.prompter->queueChoice(1);
        answerUrlDialog(url, &m_urlAsked);
        f.prompter->clear();
        f.trigger(u"ActCreDb"_s);
        QVERIFY(m_urlAsked);
        QTRY_COMPARE(f.ws().dataModule().path(), url);
        QVERIFY(f.ws().dataModule().connected());
        QVERIFY(f.db().tableExists(u"Projects_Type_L"_s));
        QVERIFY(f.count(u"select count(*) from Productivitys"_s) > 1000); // the shipped sample
        QCOMPARE(f.ws().settings().read(u"DBPath"_s), url);
        f.db().exec(Marker);

        m_urlAsked = false;
        f.prompter->queueChoice(1);
        answerUrlDialog(url, &m_urlAsked);
        f.prompter->clear();
        f.trigger(u"ActCreDb"_s);
        QVERIFY(m_urlAsked);
        QCOMPARE(f.prompter->texts().size(), 1);
        QVERIFY2(f.prompter->texts().first().startsWith(u"There is already a Quorimet database at "_s + url),
                 qPrintable(f.prompter->texts().first()));
        QCOMPARE(f.count(MarkerCount), 1);
        QVERIFY(f.ws().dataModule().connected());
    }

    // What is typed must be a usable server URL: it is refused with the
    // reason, and nothing is made.
    void unusableUrlIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::newRow("a folder") << u"/tmp/somewhere"_s << u"is not a server URL"_s;
        QTest::newRow("a password in it") << u"postgresql://me:secret@localhost/db"_s << u"password"_s;
        QTest::newRow("no database") << u"postgresql://localhost"_s << u"database"_s;
    }

    void unusableUrlIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        const QString before = f.db().directory();
        f.prompter->queueChoice(1);
        answerUrlDialog(typed, &m_urlAsked);
        f.prompter->clear();
        f.trigger(u"ActCreDb"_s);
        QVERIFY(m_urlAsked);
        QCOMPARE(f.prompter->texts().size(), 1);
        QVERIFY2(f.prompter->texts().first().contains(told), qPrintable(f.prompter->texts().first()));
        QVERIFY(!f.prompter->texts().first().contains(u"secret"_s));
        QCOMPARE(f.db().directory(), before);
        QVERIFY(f.ws().dataModule().connected());
    }
};

QTEST_MAIN(TestDatabaseMenu)
#include "tst_gui_database_menu.moc"
