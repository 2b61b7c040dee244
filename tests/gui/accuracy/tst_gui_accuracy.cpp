// The windows of how far to trust an estimate, driven as a user drives them.

#include "../../common/shell_fixture.h"

#include "estimation/calculation_state.h"
#include "session/table_windows.h"
#include "shell/dock_sites.h"
#include "windows/accuracy_windows.h"
#include "windows/compare_methods_window.h"
#include "windows/estimate_ranges_panel.h"
#include "windows/experience_accuracy_window.h"
#include "windows/productivity_window.h"
#include "windows/results_window.h"

#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QToolButton>

using namespace quorimet;
using namespace quorimet::testing;
using namespace Qt::StringLiterals;

// Drives the accuracy windows through the shell's menu actions and checks what they show against
// the data behind them. Qt Test calls init() before each test slot and cleanup() after it, so a
// slot gets its own ShellFixture and database and may change them freely. A slot begins with
// start(), which brings the shell up with the benchmark project and a method chosen, then triggers
// an action and looks up the resulting window or panel. Results that may arrive through the event
// loop are polled for, while the other checks expect the interface to have updated within the
// call.
class TestGuiAccuracy : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> m_fixture;

    // Needs the fixture and database made by init(). The project is chosen before the method, so
    // the method is set with that project already current.
    ShellFixture::Started start(const QString &method = QStringLiteral("FCPT"))
    {
        auto s = m_fixture->start();
        ShellFixture::chooseProject(s, benchproject::ProjectName);
        ShellFixture::chooseMethod(s, method);
        return s;
    }

    static QStringList menuCaptions(const QMenu *menu)
    {
        QStringList result;
        // Ampersands mark keyboard mnemonics in Qt action texts. Removing them turns "&Compare
        // methods" into "Compare methods", so the tests don't depend on which letter is
        // underlined.
        for (const QAction *a : menu->actions())
            result << QString(a->text()).remove(u'&');
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ShellFixture>();
        QVERIFY(m_fixture->isValid());
        // One project name goes in, so one entry must come back. A failure here makes Qt Test skip
        // the test slot rather than run it on a missing database.
        QCOMPARE(m_fixture->createDatabase({benchproject::ProjectName}, 12).size(), 1);
    }
    void cleanup() { m_fixture.reset(); }

    void theEstimationMenuOffersBothWindows()
    {
        auto s = start();
        QMenu *estimation = s.window().menu(QStringLiteral("MenuEstimation"));
        QVERIFY(estimation);
        const QStringList captions = menuCaptions(estimation);
        QVERIFY(captions.contains(QStringLiteral("Experience accuracy")));
        QVERIFY(captions.contains(QStringLiteral("Compare methods")));
    }

    // From the productivity window's pop-up menu: the cells in the table, the
    // chosen cell on the chart with its lines, band and outliers.
    void accuracyWindowFromTheProductivityWindow()
    {
        auto s = start();
        s.window().action(QStringLiteral("ActShowProductivity"))->trigger();
        auto *productivity = s.window().findChild<TfrmProductivityDG *>();
        QVERIFY(productivity);
        QAction *entry = nullptr;
        // The entry is found by its visible text, with ampersands left in, so a mnemonic in this
        // caption would make the lookup fail.
        for (QAction *a : productivity->popupMenu()->actions())
            if (a->text() == QLatin1String("Experience accuracy"))
                entry = a;
        QVERIFY(entry);
        entry->trigger();
        auto *window = s.window().findChild<ExperienceAccuracyWindow *>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Experience accuracy"));
        QTableWidget *table = window->table();
        // Table rows and cells() must match one to one, because the steps below use the same index
        // for both.
        QCOMPARE(table->rowCount(), int(window->cells().size()));
        QVERIFY(table->rowCount() > 0);
        // The project's own cell is chosen: the method's unit and the project's type and technology.
        const CellAccuracy &chosen = window->cells().at(window->chosenCell());
        QCOMPARE(chosen.key.unit.trimmed(), QStringLiteral("FCPT"));
        QStringList names;
        for (QAbstractSeries *series : window->chart()->series())
            names << series->name();
        for (const char *name : {"Experience rows", "Outliers", "Interpolation", "10-90% band"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        QVERIFY(names.contains(QStringLiteral("Fitted line")) || names.contains(QStringLiteral("Fitted line (all rows of the unit)")));
        // Choosing another cell redraws the chart for it.
        const int other = window->chosenCell() == 0 ? 1 : 0;
        table->setCurrentCell(other, 0);
        QCOMPARE(window->chosenCell(), other);
        QVERIFY(window->chart()->title().startsWith(window->cells().at(other).key.unit.trimmed()));
        // The series is looked up again after the redraw instead of reusing anything found before
        // it. The cast relies on the series named "Outliers" being a scatter series.
        const auto *outliers = [&]() -> QScatterSeries * {
            for (QAbstractSeries *series : window->chart()->series())
                if (series->name() == QLatin1String("Outliers"))
                    return static_cast<QScatterSeries *>(series);
            return nullptr;
        }();
        QVERIFY(outliers);
        QCOMPARE(outliers->count(), int(window->cells().at(other).outliers.size()));

        // A change of the experience while the window is open is judged again
        // without the Refresh button: the rows of one cell removed, the cell goes.
        const CellKey gone = window->cells().at(other).key;
        const int before = table->rowCount();
        // The key's fields are bound untrimmed, unlike in the checks above, so they are compared
        // with the stored text as they are.
        s.shell->workspace().dataModule().db().exec(
            u"delete from Productivitys where Productivity_Type = :u and Project_Type = :t and Project_Technology = :g"_s,
            {{u"u"_s, gone.unit}, {u"t"_s, gone.projectType}, {u"g"_s, gone.technology}});
        // Polls while events are processed, so the window may reload some time after the delete
        // returns.
        QTRY_COMPARE(table->rowCount(), before - 1);
        // The row count only shows that one cell went; this loop shows that it was the right one.
        for (const CellAccuracy &c : window->cells())
            QVERIFY(!(c.key.unit == gone.unit && c.key.projectType == gone.projectType
                      && c.key.technology == gone.technology));
    }

    // A run fills the ranges beside the estimates, the S-curve and the second opinion.
    void aRunShowsItsRangesAndSecondOpinion()
    {
        auto s = start();
        s.window().action(QStringLiteral("ActCalculate"))->trigger();
        EstimateRangesPanel *panel = s.shell->accuracyWindows().rangesPanel();
        QVERIFY(panel);
        QVERIFY(s.shell->results().isAncestorOf(panel));
        // The run may finish after trigger() returns, so the ranges are awaited before any of them
        // is read.
        QTRY_VERIFY(panel->ranges().available);
        const EstimateRanges &r = panel->ranges();
        QVERIFY(r.effort.p10 <= r.effort.p90);
        QVERIFY(panel->rangeLabel(QStringLiteral("effort"))->text().contains(QStringLiteral(" PMs")));
        // The label has to open with the low end rounded to one decimal: a p10 of 12.34 must show
        // as "12.3".
        QVERIFY(panel->rangeLabel(QStringLiteral("effort"))->text().startsWith(QString::number(r.effort.p10, 'f', 1)));
        QCOMPARE(panel->curve()->chart()->series().size(), 2);
        QVERIFY(panel->secondOpinionLabel()->text().startsWith(QStringLiteral("fitted")));

        // The size uncertainty a user types in widens the range and stays with the project.
        const double narrow = r.effort.p90 - r.effort.p10;
        panel->sizeLow()->setValue(70);
        panel->sizeHigh()->setValue(150);
        // setValue() doesn't emit editingFinished, which Qt sends on Enter or loss of focus, so
        // the test emits it by hand. One emission, after both values are set, must apply and store
        // the pair.
        Q_EMIT panel->sizeHigh()->editingFinished();
        QVERIFY(panel->ranges().effort.p90 - panel->ranges().effort.p10 > narrow);
        QCOMPARE(s.workspace().stateList().value(SizeUncertaintyKey::Low), QStringLiteral("70"));
        QCOMPARE(s.workspace().stateList().value(SizeUncertaintyKey::High), QStringLiteral("150"));
    }

    void compareWindowShowsEveryMethod()
    {
        auto s = start();
        s.window().action(QStringLiteral("ActCompareMethods"))->trigger();
        auto *window = s.window().findChild<CompareMethodsWindow *>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->table()->rowCount(), 8);
        QCOMPARE(window->table()->item(0, 0)->text(), QStringLiteral("COMO"));
        QVERIFY(window->spreadLabel()->text().startsWith(QStringLiteral("Spread")));
        // The item must exist even while its text is empty, because it is dereferenced here.
        // Columns 4 and 5 hold the low and high ends of the range.
        QVERIFY(window->table()->item(2, 4)->text().isEmpty()); // no ranges yet
        // Ticking the box must fill the range columns before setChecked() returns, as the next
        // check doesn't wait.
        window->rangesBox()->setChecked(true);
        QVERIFY(!window->table()->item(2, 4)->text().isEmpty());
        const double p10 = window->table()->item(2, 4)->text().toDouble();
        const double p90 = window->table()->item(2, 5)->text().toDouble();
        QVERIFY(p10 <= p90);
        // Nothing the comparison ran was kept: no run counts as done.
        QVERIFY(s.workspace().stateList().value(QStringLiteral("AlreadyCalculated")).isEmpty());
    }
};

// Supplies main() with the application object widgets need, then runs the private slots. The moc
// include below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestGuiAccuracy)

#include "tst_gui_accuracy.moc"
