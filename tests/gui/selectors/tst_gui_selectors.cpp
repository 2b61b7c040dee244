// The main window's project and method selectors as a user drives them from
// the keyboard: the beginning of a name, or "*" and any part of it, finds the
// entry; Enter or leaving the selector takes it, and the program changes to
// the project or method found.

#include "../../common/shell_fixture.h"

#include "base/state_list.h"
#include "session/table_windows.h"
#include "tables/dataset.h"
#include "tables/product_project.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace quorimet;
using namespace quorimet::testing;

namespace {

// The keys of a case: texts typed, "<ENTER>", "<ESC>", "<LEAVE>" for a
// click into another part of the main window, and "<CALCULATE>" for a click
// on the Calculate button (which leaves the focus where it is).
void press(TfrmQuorimetMain &window, const QStringList &keys)
{
    // The keys go to whichever widget has the focus at that moment, so the caller must wait until
    // the selector has it before calling. The next entry follows the focus if an earlier one has
    // moved it.
    for (const QString &k : keys) {
        if (k == QLatin1String("<ENTER>")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (k == QLatin1String("<ESC>")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (k == QLatin1String("<CALCULATE>")) {
            QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("BitBtnCalculate")), Qt::LeftButton);
        } else if (k == QLatin1String("<LEAVE>")) {
            // Setting the focus with the mouse reason stands in for the click: the selector loses
            // the focus, while the page shown stays the same.
            QTabBar *tabs = window.pageControl(QStringLiteral("PageControlProject"))->tabBar();
            tabs->setFocus(Qt::MouseFocusReason);
        } else {
            QTest::keyClicks(QApplication::focusWidget(), k);
        }
        // Lets the event loop run for 5 ms, so that work queued by one entry is done before the
        // next one asks for the focus widget.
        QTest::qWait(5);
    }
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so every row has its own fixture,
// database and running program. A test calls start(), triggers the action that puts the focus into
// a selector, sends the row's keys through press() and then compares the workspace with what the
// selector shows.
class TestSelectors : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> m_fixture;
    ShellFixture::Started m_started;
    QHash<QString, int> m_projects; // index by name

    TfrmQuorimetMain &window() { return m_started.window(); }
    Workspace &workspace() { return m_started.workspace(); }

    // Reports failure by its result, because QVERIFY only returns from the function it stands in:
    // inside a helper it would not end the test. The tests therefore write QVERIFY(start()).
    bool start()
    {
        // "Alpha" is also the beginning of "Alphabet", so only the sixth letter tells them apart.
        // It is the project chosen at the start too, which is why rows that must change nothing
        // expect "Alpha".
        const QStringList names{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                                QStringLiteral("Alphabet")};
        const QList<int> indexes = m_fixture->createDatabase(names, 1);
        // The loop below pairs names and indexes by position, so both lists must have the same
        // length.
        if (indexes.size() != names.size())
            return false;
        for (int i = 0; i < names.size(); ++i)
            m_projects.insert(names.at(i), indexes.at(i));
        m_started = m_fixture->start();
        if (!m_started.shell || m_started.shell->failed())
            return false;
        // QApplication::focusWidget() is null while no window of the program is active, and
        // press() sends its keys there.
        QApplication::setActiveWindow(&window());
        return QTest::qWaitForWindowActive(&window()) && ShellFixture::chooseProject(m_started, QStringLiteral("Alpha"));
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ShellFixture>();
        QVERIFY(m_fixture->isValid());
        m_projects.clear();
    }

    void cleanup()
    {
        // A test can end before the program was started; then there is no shell to quit. The
        // started program is let go before the fixture that it came from.
        if (m_started.shell)
            ShellFixture::quit(m_started);
        m_started = {};
        m_fixture.reset();
    }

    void typedProjectBecomesCurrent_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("project"); // the current project afterwards
        QTest::newRow("beginning, Enter") << QStringList{u"Bet"_s, u"<ENTER>"_s} << u"Beta"_s;
        QTest::newRow("one letter, leaving") << QStringList{u"G"_s, u"<LEAVE>"_s} << u"Gamma"_s;
        QTest::newRow("letter case ignored") << QStringList{u"alphab"_s, u"<ENTER>"_s} << u"Alphabet"_s;
        // "G" and "Ga" find Gamma, but no name begins with "Gax": the "x" is dropped and Enter
        // takes Gamma.
        QTest::newRow("a key that finds nothing is dropped") << QStringList{u"Gax"_s, u"<ENTER>"_s} << u"Gamma"_s;
        QTest::newRow("any part, Enter") << QStringList{u"*mm"_s, u"<ENTER>"_s} << u"Gamma"_s;
        // "*pha" would fit both Alpha and Alphabet; the "b" leaves only Alphabet.
        QTest::newRow("any part, leaving") << QStringList{u"*phab"_s, u"<LEAVE>"_s} << u"Alphabet"_s;
        QTest::newRow("Escape and leaving keeps the project") << QStringList{u"Be"_s, u"<ESC>"_s, u"<LEAVE>"_s} << u"Alpha"_s;
        // Neither Enter nor leaving follows, so the workspace must still be on Alpha although the
        // typed text fits Gamma.
        QTest::newRow("found but not taken yet") << QStringList{u"Gam"_s} << u"Alpha"_s;
        QTest::newRow("taken by the Calculate button") << QStringList{u"Gam"_s, u"<CALCULATE>"_s} << u"Gamma"_s;
    }

    void typedProjectBecomesCurrent()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, project);
        QVERIFY(start());
        TIncCombo *selector = window().projectSelector();
        window().action(QStringLiteral("ActChangeToProject"))->trigger();
        QTRY_VERIFY(selector->hasFocus());
        // The action enables the selector's parent; after leaving, the same parent is expected to
        // be disabled again.
        QVERIFY(selector->parentWidget()->isEnabled());
        // Where the user types is found by the selector's caption.
        QCOMPARE(selector->lineEdit()->accessibleName(), QStringLiteral("Project"));

        press(window(), keys);

        // The workspace's index and the row of the project dataset are checked separately, since a
        // change that reached only one of them would leave the two on different projects.
        QCOMPARE(workspace().currentProjectIndex(), m_projects.value(project));
        QCOMPARE(m_started.shell->tables().productProject().dataset().value(QStringLiteral("Project_Name")).toString(),
                 project);
        // The Escape row ends with leaving as well, so it comes through here and expects Alpha.
        // Rows with neither key check the current project only, not the selector's text.
        if (keys.contains(QStringLiteral("<LEAVE>"))) {
            // Leaving ends the change of project; the selector shows the current one.
            QVERIFY(!selector->parentWidget()->isEnabled());
            QCOMPARE(selector->currentText(), project);
        } else if (keys.contains(QStringLiteral("<ENTER>"))) {
            QCOMPARE(selector->currentText(), project);
        }
    }

    void typedMethodIsUsed_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("method"); // the code in use afterwards; empty: the one before
        QTest::newRow("beginning, Enter") << QStringList{u"Fun"_s, u"<ENTER>"_s} << u"FCPT"_s;
        // The keys are matched with the method's name, while the expected value is its code.
        QTest::newRow("beginning of a longer name") << QStringList{u"COCOMO-"_s, u"<LEAVE>"_s} << u"COM2"_s;
        QTest::newRow("any part, Enter") << QStringList{u"*Case"_s, u"<ENTER>"_s} << u"UCPT"_s;
        QTest::newRow("any part, leaving") << QStringList{u"*based"_s, u"<LEAVE>"_s} << u"ERRO"_s;
        QTest::newRow("Escape and leaving keeps the method") << QStringList{u"Test"_s, u"<ESC>"_s, u"<LEAVE>"_s} << u""_s;
        QTest::newRow("taken by the Calculate button") << QStringList{u"Fun"_s, u"<CALCULATE>"_s} << u"FCPT"_s;
    }

    void typedMethodIsUsed()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, method);
        QVERIFY(start());
        const QString before = workspace().selectedMethod();
        QVERIFY(!before.isEmpty());
        // If the method expected were already in use, the row would pass without any change. An
        // empty expectation gets through here, so it must be replaced by the earlier method only
        // after this check.
        QVERIFY(before != method);
        if (method.isEmpty())
            method = before;
        TIncCombo *selector = window().methodSelector();
        window().action(QStringLiteral("ActSelectEstimationlMethod"))->trigger();
        QTRY_VERIFY(selector->hasFocus());
        QCOMPARE(selector->lineEdit()->accessibleName(), QStringLiteral("Estimation method"));

        press(window(), keys);

        QCOMPARE(workspace().selectedMethod(), method);
        // The same code must stand in the workspace, in the state list and in the selector's
        // second value; the selector's text is the name of the selected entry instead.
        QCOMPARE(workspace().stateList().value(QStringLiteral("CurrentCalcMethod")), method);
        QCOMPARE(selector->secondInd(), method);
        QCOMPARE(selector->currentText(), workspace().methodEntries().at(workspace().selectedMethodEntry()).name);
    }
};

QUORIMET_GUI_TEST_MAIN(TestSelectors)
#include "tst_gui_selectors.moc"
