/*
 * Runs the whole shell against a small database and checks what its results window shows before a
 * run, after one, and when the window is docked, floated or hidden. Each test gets a new fixture,
 * starts the shell with the one project chosen, picks a method where it matters and triggers the
 * calculate action. The labels are then compared with the engine's state, which serves as the
 * reference for text and visibility. A run with COM2 opens a modal dialog for the size unit, so
 * its answer has to be scheduled before the calculation is triggered.
 */
#include "../../common/shell_fixture.h"

#include "base/state_list.h"
#include "estimation/calculation_state.h"
#include "estimation/size_unit_names.h"
#include "estimation/cocomo2_size_unit.h"
#include "session/table_windows.h"
#include "shell/dock_sites.h"
#include "windows/cocomo2_size_unit_dialog.h"
#include "windows/results_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quorimet;
using namespace quorimet::testing;

namespace {

// The visible entries of a menu: captions, "-" for separators.
QStringList entries(const QMenu *menu)
{
    // Hidden separators are skipped like hidden entries, so the list has the groups a user would
    // see.
    QStringList result;
    for (const QAction *a : menu->actions()) {
        if (a->isVisible())
            result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return result;
}

// The size unit dialog's answer, given once it is shown: the entry of the
// long name (empty: keep the proposal), OK or Cancel. Records what it proposed.
struct SizeUnitAnswer
{
    // Has to match an entry of the combo box in full, as findText looks for the whole text by
    // default.
    QString choose;
    bool ok = true;
    QString proposed;
    // Stays false when no size unit dialog was up as the timer fired, which is how a test proves
    // that a run did not ask.
    bool asked = false;
    // Top left corner of the combo box in screen coordinates, comparable with widgets of the main
    // window.
    QPoint comboLeft;
};

// Call this before the run. The modal dialog holds up the code that opened it, so the answer must
// come from a timer that fires inside the dialog's own event loop. The answer is held by reference
// and is filled in while the run is still going on.
void answerSizeUnit(QObject *context, SizeUnitAnswer &answer)
{
    QTimer::singleShot(0, context, [&answer] {
        auto *dialog = qobject_cast<TfrmCocomo_II_SizeUnit *>(QApplication::activeModalWidget());
        // The cast gives null both when nothing modal is open and when the modal widget is of
        // another type; the answer is then left untouched.
        if (!dialog)
            return;
        answer.asked = true;
        // The proposal and the position are read first, because choosing an entry replaces the
        // text and the click at the end closes the dialog.
        answer.proposed = dialog->combo()->currentText();
        answer.comboLeft = dialog->combo()->mapToGlobal(QPoint(0, 0));
        if (!answer.choose.isEmpty())
            dialog->combo()->setCurrentIndex(dialog->combo()->findText(answer.choose));
        (answer.ok ? dialog->okButton() : dialog->cancelButton())->click();
    });
}

} // namespace

class TestResults : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> m_fixture;
    int m_project = -1;

    // The tests take references to the window, the engine's state and the docks out of the
    // returned object, so they keep it in a local variable until they end.
    ShellFixture::Started start()
    {
        auto s = m_fixture->start();
        ShellFixture::chooseProject(s, benchproject::ProjectName);
        return s;
    }

    // Goes through the action as a menu or button would. The tests read the state straight after
    // it, relying on the run, with any dialog it opens, being over when trigger returns.
    static void calculate(ShellFixture::Started &s) { s.window().action(QStringLiteral("ActCalculate"))->trigger(); }

    // Every label of the window shows what the state holds for it.
    static void verifyWindowShowsState(ShellFixture::Started &s)
    {
        // The loop follows the state's names, so a name without a label in the window fails. A
        // failed check leaves only this helper: the test is marked as failed, but its caller goes
        // on.
        const CalculationState &state = s.shell->tables().engine().state();
        TfrmCalculation &window = s.shell->results();
        for (const QString &name : state.labelNames()) {
            QLabel *label = window.label(name);
            QVERIFY2(label, qPrintable(name));
            const CalculationState::Label expected = state.label(name);
            // The sizes name the run's size unit after the figure.
            QString text = expected.text;
            // With the unit FCPT, a figure of 12.34 in LFinalAdjustedSize is expected as "12.34
            // function points". An empty figure or an empty unit adds nothing, and labels such as
            // LMinimumEffort are taken as they are.
            if (name.endsWith(QLatin1String("Size")) && !text.isEmpty() && !state.sizeUnit().isEmpty())
                text += u' ' + sizeUnitWord(state.sizeUnit());
            QVERIFY2(label->text() == text, qPrintable(name + u' ' + label->text() + u'/' + text));
            // Visibility is asked relative to the window, so the answer does not depend on whether
            // the window itself is on screen at the moment.
            QVERIFY2(label->isVisibleTo(&window) == expected.visible, qPrintable(name));
        }
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls this before each test function and again for each data row, so no row sees
        // the settings or switches left by another.
        m_fixture = std::make_unique<ShellFixture>();
        QVERIFY(m_fixture->isValid());
        // The 12 comes back as the text of LObjects in the test of the window before a run.
        const QList<int> projects = m_fixture->createDatabase({benchproject::ProjectName}, 12);
        QCOMPARE(projects.size(), 1);
        m_project = projects.first();
    }

    // Runs after failed tests too. The old fixture is gone before init builds the next one; a
    // plain assignment there would build the new one first.
    void cleanup() { m_fixture.reset(); }

    void beforeARunTheWindowShowsTheProjectsCounts()
    {
        auto s = start();
        TfrmCalculation &window = s.shell->results();
        QCOMPARE(s.shell->docks().siteOf(TfrmCalculation::ComponentName), QStringLiteral("PageControlRow_2_1"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Calculation results"));
        QCOMPARE(window.label(QStringLiteral("LObjects"))->text(), QStringLiteral("12"));
        QCOMPARE(window.label(QStringLiteral("LMinimumEffort"))->text(), QStringLiteral("0"));
        // The adjusted sizes are hidden until a run has produced them, whereas the minimum effort
        // is visible as a plain 0 without its unit.
        QVERIFY(!window.label(QStringLiteral("LFinalAdjustedSize"))->isVisibleTo(&window));
        QVERIFY(!window.label(QStringLiteral("LComplexityAdjustedSize"))->isVisibleTo(&window));
        QCOMPARE(window.label(QStringLiteral("LObjects"))->accessibleName(), QStringLiteral("Objects: 12"));
        verifyWindowShowsState(s);
    }

    void calculateShowsEveryValueWithItsFormat_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("unit"); // what the sizes are counted in, as the command line names it
        QTest::newRow("COMO") << "COMO" << "KLOC";
        // KDSI is the unit the dialog proposes, and the test accepts it by pressing OK without
        // choosing.
        QTest::newRow("COM2") << "COM2" << "KDSI";
        QTest::newRow("FCPT") << "FCPT" << "function points";
        QTest::newRow("DAPT") << "DAPT" << "data points";
        QTest::newRow("OBPT") << "OBPT" << "object points";
        QTest::newRow("UCPT") << "UCPT" << "use case points";
        QTest::newRow("TEST") << "TEST" << "test points";
        QTest::newRow("ERRO") << "ERRO" << "error points";
    }

    void calculateShowsEveryValueWithItsFormat()
    {
        QFETCH(QString, method);
        QFETCH(QString, unit);
        auto s = start();
        QVERIFY(ShellFixture::chooseMethod(s, method));
        SizeUnitAnswer answer;
        // Scheduled for every method, so that the check after the run also proves that the methods
        // other than COM2 do not ask.
        answerSizeUnit(this, answer);
        calculate(s);
        QCOMPARE(answer.asked, method == QLatin1String("COM2"));
        QCOMPARE(s.workspace().stateList().value(QStringLiteral("AlreadyCalculated")), QStringLiteral("Y"));
        verifyWindowShowsState(s);

        TfrmCalculation &window = s.shell->results();
        const CalculationState &state = s.shell->tables().engine().state();
        const auto text = [&window](const char *name) { return window.label(QString::fromLatin1(name))->text(); };
        // Thousands need their comma and there is exactly one decimal: "1,234.5 PMs" matches,
        // while "1234.5 PMs" fails because a comma or a point must follow at most three digits.
        const QRegularExpression effort(QStringLiteral("^\\d{1,3}(,\\d{3})*\\.\\d PMs$"));
        QVERIFY2(effort.match(text("LMinimumEffort")).hasMatch(), qPrintable(text("LMinimumEffort")));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d Months$")).match(text("LMinimumTime")).hasMatch(),
                 qPrintable(text("LMinimumTime")));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d Prs\\.$")).match(text("LOptimalStaff")).hasMatch(),
                 qPrintable(text("LOptimalStaff")));
        // Cost is a whole number with grouped thousands and no unit after it.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}(,\\d{3})*$")).match(text("LMinimumCost")).hasMatch(),
                 qPrintable(text("LMinimumCost")));
        // Sizes have two decimals and no grouping. The unit is escaped so that it is matched
        // literally, and the closing anchor rejects anything after it.
        const QRegularExpression size(QStringLiteral("^\\d+\\.\\d\\d ") + QRegularExpression::escape(unit) + u'$');
        for (const char *name : {"LUnadjustedSize", "LQualityAdjustedSize", "LFinalAdjustedSize"})
            QVERIFY2(size.match(text(name)).hasMatch(), qPrintable(QString::fromLatin1(name) + u' ' + text(name)));
        QVERIFY(window.label(QStringLiteral("LFinalAdjustedSize"))->isVisibleTo(&window));
        QCOMPARE(window.label(QStringLiteral("LFinalAdjustedSize"))->accessibleName(),
                 QStringLiteral("Final adjusted Size: ") + text("LFinalAdjustedSize"));
        // The project's overhead rate is 0.2.
        const double minimum = state.value(CalculationState::Value::MinimumEffort);
        // Computed from the unrounded state value, not from the label. A minimum of 1.24 gives
        // 1.488, shown as 1.5; starting from the rounded 1.2 would give 1.44, shown as 1.4.
        QCOMPARE(text("LFinalAdjustedEffort"), QLocale().toString(minimum * 1.2, 'f', 1) + QStringLiteral(" PMs"));
        // The COCOMO-II lines belong to that method only.
        const bool cocomo2 = method == QLatin1String("COM2");
        QCOMPARE(window.label(QStringLiteral("LExponentFactor"))->isVisibleTo(&window), cocomo2);
        QCOMPARE(window.label(QStringLiteral("LCExponentFactor"))->isVisibleTo(&window), cocomo2);
    }

    void theThreeSwitchesChangeTheRun_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("stateName");
        QTest::addColumn<QStringList>("labels");
        // Each row names the factor's own label and the effort adjusted by it; both are shown only
        // after a run with the switch on.
        QTest::newRow("influence") << "CBUseInfluenceFactor" << "ActUseInfluenceFactor" << "UseInfluenceFactor"
                                   << QStringList{u"LInfluenceFactor"_s, u"LInfluenceAdjustedEffort"_s};
        QTest::newRow("resource") << "CBUseResourceFactor" << "ActUseResourceFactor" << "UseResourceFactor"
                                  << QStringList{u"LResourceFactor"_s, u"LResourceAdjustedEffort"_s};
        QTest::newRow("risk") << "CBUseRiskFactor" << "ActUseRiskFactor" << "UseRiskFactor"
                              << QStringList{u"LRiskFactor"_s, u"LRiskAdjustedEffort"_s};
    }

    void theThreeSwitchesChangeTheRun()
    {
        QFETCH(QString, box);
        QFETCH(QString, action);
        QFETCH(QString, stateName);
        QFETCH(QStringList, labels);
        auto s = start();
        QVERIFY(ShellFixture::chooseMethod(s, QStringLiteral("FCPT")));
        TfrmCalculation &window = s.shell->results();
        QCheckBox *check = window.findChild<QCheckBox *>(box);
        QVERIFY(check);
        QAction *switchAction = s.window().action(action);
        // The test turns the switch off and on again, so it depends on a new project starting with
        // it on.
        QVERIFY(check->isChecked() && switchAction->isChecked());
        QCOMPARE(check->text(), switchAction->text());

        calculate(s);
        const CalculationState &state = s.shell->tables().engine().state();
        // Copied now, because the state is a reference to the engine's own and the second run
        // overwrites what it holds.
        const double withSwitch = state.value(CalculationState::Value::MinimumEffort);
        const QString withText = window.label(QStringLiteral("LMinimumEffort"))->text();
        for (const QString &name : labels)
            QVERIFY(window.label(name)->isVisibleTo(&window));
        // Read while the switch is still on; it decides below whether the two efforts have to
        // differ.
        const double factor = state.value(box == QLatin1String("CBUseInfluenceFactor")
                                              ? CalculationState::Value::InfluenceFactor
                                              : box == QLatin1String("CBUseResourceFactor")
                                                    ? CalculationState::Value::ResourceFactor
                                                    : CalculationState::Value::RiskFactor);

        // The box is the action: clicking it turns the switch off for the project.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        QVERIFY(!check->isChecked());
        QVERIFY(!switchAction->isChecked());
        QCOMPARE(s.workspace().stateList().value(stateName), QStringLiteral("N"));
        // Nothing changes on the screen until the next run.
        QCOMPARE(window.label(QStringLiteral("LMinimumEffort"))->text(), withText);

        calculate(s);
        for (const QString &name : labels)
            QVERIFY2(!window.label(name)->isVisibleTo(&window), qPrintable(name));
        const double without = state.value(CalculationState::Value::MinimumEffort);
        // A factor of 1.0 leaves the effort as it was, so a difference is demanded only for other
        // factors, for example 1.1.
        if (!qFuzzyCompare(factor, 1.0))
            QVERIFY2(!qFuzzyCompare(withSwitch, without), qPrintable(QString::number(factor)));
        verifyWindowShowsState(s);

        // The menu's action turns it on again, and the box follows.
        switchAction->trigger();
        QVERIFY(check->isChecked());
        calculate(s);
        // The same text as after the first run shows that switching off and on leaves nothing
        // behind in the figures.
        QCOMPARE(window.label(QStringLiteral("LMinimumEffort"))->text(), withText);
    }

    void cocomo2AsksForTheSizeUnitBesideTheMethodSelector()
    {
        auto s = start();
        QVERIFY(ShellFixture::chooseMethod(s, QStringLiteral("COM2")));
        // The names are read from the fixture's database, so the test does not depend on their
        // wording. Each entry becomes "code=long name", with the code trimmed of padding.
        const QStringList names = [&] {
            QStringList result;
            Database db;
            db.open(m_fixture->databaseDir());
            for (const QVariantList &row :
                 db.query(QStringLiteral("select SizeUnits_Short, SizeUnits_Long from SizeUnits")).rows)
                result << row.at(0).toString().trimmed() + u'=' + row.at(1).toString();
            return result;
        }();
        // The equals sign is part of the prefix, so a code cannot match a longer one that begins
        // with it. For FCPT the name starts at position 5, after four letters and the sign.
        const auto longName = [&names](const QString &code) {
            for (const QString &n : names) {
                if (n.startsWith(code + u'='))
                    return n.mid(code.size() + 1);
            }
            return QString();
        };
        // An unknown code gives an empty name, which answerSizeUnit would take as "keep the
        // proposal", so both names are checked before use.
        QVERIFY(!longName(QStringLiteral("KDSI")).isEmpty());
        QVERIFY(!longName(QStringLiteral("FCPT")).isEmpty());

        // Differs from the proposed KDSI, so the checks can tell a choice that was taken from one
        // that was ignored.
        SizeUnitAnswer first{longName(QStringLiteral("FCPT")), true};
        answerSizeUnit(this, first);
        calculate(s);
        QVERIFY(first.asked);
        QCOMPARE(first.proposed, longName(QStringLiteral("KDSI")));
        QComboBox *selector = s.window().methodSelector();
        // The point at the selector's full width and height 0 is its top right corner; the
        // dialog's box has to begin exactly there.
        QCOMPARE(first.comboLeft, selector->mapToGlobal(QPoint(selector->width(), 0)));
        QCOMPARE(s.shell->tables().engine().state().sizeUnit(), QStringLiteral("FCPT"));
        QCOMPARE(s.workspace().settings().read(Cocomo2SizeUnit::CodeSetting), QStringLiteral("FCPT"));
        QCOMPARE(s.workspace().settings().read(Cocomo2SizeUnit::LongNameSetting), longName(QStringLiteral("FCPT")));

        // The next run proposes the choice; Cancel keeps it.
        SizeUnitAnswer second{longName(QStringLiteral("KDSI")), false};
        // Another unit is selected before Cancel is clicked, so there is a change for Cancel to
        // discard.
        answerSizeUnit(this, second);
        calculate(s);
        QVERIFY(second.asked);
        QCOMPARE(second.proposed, longName(QStringLiteral("FCPT")));
        QCOMPARE(s.workspace().settings().read(Cocomo2SizeUnit::CodeSetting), QStringLiteral("FCPT"));
        QCOMPARE(s.shell->tables().engine().state().sizeUnit(), QStringLiteral("FCPT"));
    }

    // The size unit found by typing in the dialog's box: Enter takes it,
    // Escape drops a typed search first and otherwise cancels.
    void sizeUnitChosenByTyping_data()
    {
        QTest::addColumn<QStringList>("keys"); // texts, "<ENTER>", "<ESC>"
        QTest::addColumn<QString>("unit");     // the unit of the run and of the settings
        QTest::newRow("beginning, Enter") << QStringList{u"Fu"_s, u"<ENTER>"_s} << u"FCPT"_s;
        // The leading star finds the text anywhere in a name; without it, as in the row above, the
        // search is from the beginning.
        QTest::newRow("any part, Enter") << QStringList{u"*case"_s, u"<ENTER>"_s} << u"UCPT"_s;
        QTest::newRow("Escape cancels") << QStringList{u"<ESC>"_s} << u"KDSI"_s;
        QTest::newRow("Escape drops the search, the next cancels") << QStringList{u"Te"_s, u"<ESC>"_s, u"<ESC>"_s} << u"KDSI"_s;
        // Enter after a dropped search must fall back to the unit proposed, not to one found by
        // the text typed before.
        QTest::newRow("Enter on the emptied box keeps the unit") << QStringList{u"Te"_s, u"<ESC>"_s, u"<ENTER>"_s} << u"KDSI"_s;
    }
    void sizeUnitChosenByTyping()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, unit);
        auto s = start();
        QVERIFY(ShellFixture::chooseMethod(s, QStringLiteral("COM2")));
        bool asked = false;
        bool closed = false;
        // The flags are set inside the dialog's event loop and checked after the run, since a
        // failed check in here would leave only the lambda and not the test.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TfrmCocomo_II_SizeUnit *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            asked = true;
            QTest::qWaitForWindowActive(dialog);
            // The keys are sent to whichever widget has the focus, so typing waits until the
            // dialog is active and its box has it.
            QTRY_VERIFY(dialog->combo()->hasFocus());
            for (const QString &k : keys) {
                // Asked anew for each entry of the list, so the keys follow the focus if typing
                // moves it.
                QWidget *box = QApplication::focusWidget();
                if (k == QLatin1String("<ENTER>"))
                    QTest::keyClick(box, Qt::Key_Return);
                else if (k == QLatin1String("<ESC>"))
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    QTest::keyClicks(box, k);
            }
            // Noted before the dialog is closed by force, so that only a closing by the keys
            // counts. The rejection lets the run return and the test fail instead of waiting for
            // ever.
            closed = !dialog->isVisible();
            if (!closed)
                dialog->reject();
        });
        calculate(s);
        QVERIFY(asked);
        QVERIFY(closed);
        // Cancelling does not stop the run: it goes on with the proposed KDSI, which is also what
        // the settings hold afterwards.
        QCOMPARE(s.shell->tables().engine().state().sizeUnit(), unit);
        QCOMPARE(s.workspace().settings().read(Cocomo2SizeUnit::CodeSetting), unit);
    }

    void thePopupMenuCalculatesAndMovesTheWindow()
    {
        auto s = start();
        TfrmCalculation &window = s.shell->results();
        QMenu *menu = window.popupMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("PopupMenuCalculation"));
        QCOMPARE(entries(menu), (QStringList{u"Calculate results"_s, u"-"_s, u"Preview results printout"_s, u"Print results"_s,
                                             u"Print to clipboard"_s, u"-"_s, u"Undock table"_s, u"Hide this table"_s}));
        // Checked before any calculation, so the print entries have to be enabled without results
        // too.
        for (QAction *a : menu->actions()) {
            if (a->isVisible()
                && (a->text().startsWith(QStringLiteral("Print")) || a->text().startsWith(QStringLiteral("Preview"))))
                QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        }
        // With FCPT the run asks nothing; COM2 would open the modal dialog, and no answer is
        // scheduled here.
        QVERIFY(ShellFixture::chooseMethod(s, QStringLiteral("FCPT")));
        menu->actions().first()->trigger();
        QCOMPARE(s.workspace().stateList().value(QStringLiteral("AlreadyCalculated")), QStringLiteral("Y"));
        QVERIFY(window.label(QStringLiteral("LFinalAdjustedSize"))->isVisibleTo(&window));

        DockSites &docks = s.shell->docks();
        // One action works both ways: its text tells what the next trigger will do, and the second
        // trigger brings the window back to the site it has at the start.
        window.undockAction()->trigger();
        QVERIFY(docks.isFloating(TfrmCalculation::ComponentName));
        QCOMPARE(window.undockAction()->text(), QStringLiteral("Dock table into default position"));
        window.undockAction()->trigger();
        QCOMPARE(docks.siteOf(TfrmCalculation::ComponentName), QStringLiteral("PageControlRow_2_1"));
        QCOMPARE(window.undockAction()->text(), QStringLiteral("Undock table"));
        window.hideAction()->trigger();
        QVERIFY(!docks.isShown(TfrmCalculation::ComponentName));
        // The results come back with the next showing of the windows.
        s.window().runActionHandler(QStringLiteral("ActShowCalculation"));
        QVERIFY(docks.isShown(TfrmCalculation::ComponentName));
    }
};

QUORIMET_GUI_TEST_MAIN(TestResults)
#include "tst_gui_results.moc"
