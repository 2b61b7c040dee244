// The three calculation switches in the state list, and the COCOMO-II size
// unit question through the prompter.

#include "estimation_fixture.h"

#include "estimation/cocomo2_size_unit.h"
#include "session/calculation_run.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;
using V = CalculationState::Value;

// Covers how the switches are restored and toggled, and how the size unit question is asked,
// remembered and skipped. Each test after initTestCase creates its own EstimationFixture, so
// settings, state list and database changes such as a dropped table stay within that test.
class TestSwitchesAndSizeUnit : public QObject
{
    Q_OBJECT

private:
    // Asks the question with everything taken from the fixture except the prompter, which is
    // passed separately so that a test can use a different one.
    QString select(EstimationFixture &f, Prompter &prompter)
    {
        return f.engine.sizeUnit().SelectCocomo2SizeUnit(f.db, *f.settings, f.statusBar, prompter);
    }

private Q_SLOTS:
    // When this check fails, Qt Test skips the remaining tests, which gives one clear failure
    // instead of one per test for a missing template.
    void initTestCase() { QVERIFY(QFile::exists(EstimationFixture::templateFile())); }

    // A missing line and an empty value differ: the first means on, the second off.
    void restoreTakesTheStoredStates_data()
    {
        QTest::addColumn<QString>("stored"); // the state list line, "<absent>" for none
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("error");
        QTest::newRow("absent means on") << "<absent>" << true << "";
        QTest::newRow("Y") << "Y" << true << "";
        QTest::newRow("J") << "J" << true << "";
        QTest::newRow("I") << "I" << true << "";
        QTest::newRow("true") << "true" << true << "";
        QTest::newRow("N") << "N" << false << "";
        QTest::newRow("false") << "false" << false << "";
        QTest::newRow("empty means off") << "" << false << "";
        // Text that is neither yes nor no falls back to on and is also reported in the status bar.
        QTest::newRow("no yes/no text") << "maybe" << true
                                        << "maybe is not valid boolean value (Y,J,I,N,True,False)";
    }
    // Only the resource line varies. The other two switches have no line of their own and must
    // come out as on in each row.
    void restoreTakesTheStoredStates()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        QFETCH(QString, error);
        EstimationFixture f;
        // The unrelated line in front makes sure the key is found by name and not only at the
        // start of the list.
        if (stored != QLatin1String("<absent>"))
            f.stateList.setText(QStringLiteral("Other=1\r\nUseResourceFactor=") + stored);
        // Gives the influence factor a real value, so that the -1 checked at the end can only come
        // from the restore.
        f.engine.state().setInfluenceFactor(1.5);
        QSignalSpy changes(&f.engine.switches(), &CalculationSwitches::switchChanged);

        RestoreSwitches(f.engine, f.stateList, f.statusBar);

        QCOMPARE(f.engine.switches().isOn(CalculationSwitches::Resource), on);
        QVERIFY(f.engine.switches().isOn(CalculationSwitches::Influence));
        QVERIFY(f.engine.switches().isOn(CalculationSwitches::Risk));
        QCOMPARE(f.stateList.value(QStringLiteral("UseResourceFactor")), on ? QStringLiteral("Y") : QStringLiteral("N"));
        QCOMPARE(f.stateList.value(QStringLiteral("UseInfluenceFactor")), QStringLiteral("Y"));
        QCOMPARE(f.stateList.value(QStringLiteral("UseRiskFactor")), QStringLiteral("Y"));
        // The check boxes end on the stored state.
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().at(1).toBool(), true); // risk, the last one restored
        // A switch may signal more than once, so the last signal counts. Starting with true means
        // that a row expecting off passes only if an off signal really arrived.
        bool resourceLast = true;
        for (const QList<QVariant> &c : changes)
            if (c.at(0).value<CalculationSwitches::Switch>() == CalculationSwitches::Resource)
                resourceLast = c.at(1).toBool();
        QCOMPARE(resourceLast, on);
        // Restoring hides the influence factor.
        QCOMPARE(f.engine.state().value(V::InfluenceFactor), -1.0);
        QVERIFY(!f.engine.state().label(QStringLiteral("LInfluenceFactor")).visible);
        QCOMPARE(f.message(), error);
    }

    // A toggle flips the switch, stores it and counts the project's elements again, but does not
    // run the estimate.
    void userToggleStoresAndRecountsButKeepsTheEstimate()
    {
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("T"));
        f.insert(QStringLiteral("Use_Cases"), {{u"Project_Index"_s, p}, {u"Use_Case_Name"_s, QStringLiteral("u")},
                                               {u"Nr_Steps"_s, 3}, {u"Nr_Inputs"_s, 2}, {u"Nr_Outputs"_s, 1}, {u"Change_Rate"_s, 1.0}});
        f.addProductivity(QStringLiteral("FCPT"), 23, 10, 100);
        QVERIFY(f.calculate(p, QStringLiteral("FCPT")));
        const double influenceFactor = f.value(V::InfluenceFactor);
        const QString effortText = f.engine.state().label(QStringLiteral("LInfluenceAdjustedEffort")).text;
        QVERIFY(f.engine.state().label(QStringLiteral("LInfluenceFactor")).visible);

        // Added after the run, so the count can reach 2 only if the toggle itself reads the
        // database again.
        f.insert(QStringLiteral("Use_Cases"), {{u"Project_Index"_s, p}, {u"Use_Case_Name"_s, QStringLiteral("v")}});
        ToggleSwitchByUser(f.engine, CalculationSwitches::Influence, f.stateList, f.db, p);
        QVERIFY(!f.engine.switches().isOn(CalculationSwitches::Influence));
        QCOMPARE(f.stateList.value(QStringLiteral("UseInfluenceFactor")), QStringLiteral("N"));
        QCOMPARE(f.value(V::UseCases), 2.0);
        // The shown estimate stays as the last run left it.
        QCOMPARE(f.value(V::InfluenceFactor), influenceFactor);
        // The switch is off by now, yet the row stays visible, because visibility is decided only
        // when the value is set.
        QVERIFY(f.engine.state().label(QStringLiteral("LInfluenceFactor")).visible);
        QCOMPARE(f.engine.state().label(QStringLiteral("LInfluenceAdjustedEffort")).text, effortText);

        // The same call switches back on: it inverts the current state and takes no target value.
        ToggleSwitchByUser(f.engine, CalculationSwitches::Influence, f.stateList, f.db, p);
        QVERIFY(f.engine.switches().isOn(CalculationSwitches::Influence));
        QCOMPARE(f.stateList.value(QStringLiteral("UseInfluenceFactor")), QStringLiteral("Y"));
        ToggleSwitchByUser(f.engine, CalculationSwitches::Risk, f.stateList, f.db, p);
        QCOMPARE(f.stateList.value(QStringLiteral("UseRiskFactor")), QStringLiteral("N"));
    }

    // With nothing stored, KDSI at index 0 is proposed. The list shows the long names, while the
    // result and DefaultSizeUnit hold the short code.
    void firstQuestionProposesKdsiAndStoresTheDefaults()
    {
        EstimationFixture f;
        QCOMPARE(select(f, f.prompter), QStringLiteral("KDSI"));
        QCOMPARE(f.prompter.requests.size(), 1);
        const ChoiceRequest &r = f.prompter.requests.at(0);
        QCOMPARE(r.caption, QStringLiteral("Define size unit for COCOMO-II"));
        QCOMPARE(r.hint, QStringLiteral("Use *<search text> \rto search within the strings"));
        QCOMPARE(r.items, (QStringList{u"KDSI"_s, u"Function Points"_s, u"Data Points"_s, u"Object Points"_s, u"Use Case Points"_s,
                                       u"Test Points"_s}));
        QCOMPARE(r.current, 0);
        QVERIFY(f.settings->contains(QStringLiteral("DefaultSizeUnit")));
        QCOMPARE(f.settings->read(QStringLiteral("DefaultSizeUnit")), QStringLiteral("KDSI"));
        QCOMPARE(f.settings->read(QStringLiteral("DefaultSizeUnitLong")), QStringLiteral("KDSI"));
    }

    void choiceIsRememberedAndProposedNextTime()
    {
        EstimationFixture f;
        // Scripted answers are list indexes: 1 picks Function Points, and -1 cancels the second
        // question.
        f.prompter.answers = {1, -1};
        QCOMPARE(select(f, f.prompter), QStringLiteral("FCPT"));
        QCOMPARE(f.engine.sizeUnit().longName(), QStringLiteral("Function Points"));
        QCOMPARE(f.settings->read(QStringLiteral("DefaultSizeUnit")), QStringLiteral("FCPT"));
        QCOMPARE(f.settings->read(QStringLiteral("DefaultSizeUnitLong")), QStringLiteral("Function Points"));

        // Cancel keeps the remembered unit and stores nothing.
        f.settings->write(QStringLiteral("DefaultSizeUnitLong"), QStringLiteral("changed elsewhere"));
        QCOMPARE(select(f, f.prompter), QStringLiteral("FCPT"));
        QCOMPARE(f.prompter.requests.at(1).current, 1);
        QCOMPARE(f.settings->read(QStringLiteral("DefaultSizeUnitLong")), QStringLiteral("changed elsewhere"));
    }

    // The suppression holds for one call. It returns the stored unit without asking and clears
    // itself, so the next call asks again.
    void suppressedQuestionUsesTheRememberedUnitOnce()
    {
        EstimationFixture f;
        f.settings->write(QStringLiteral("DefaultSizeUnit"), QStringLiteral("TEST"));
        f.engine.sizeUnit().setSuppressSizeUnitPrompt(true);
        QCOMPARE(select(f, f.prompter), QStringLiteral("TEST"));
        QVERIFY(f.prompter.requests.isEmpty());
        QVERIFY(!f.engine.sizeUnit().SuppressSizeUnitPrompt());
        select(f, f.prompter);
        QCOMPARE(f.prompter.requests.size(), 1);
        // The stored TEST is proposed by its position, the last of the six units counted from 0.
        QCOMPARE(f.prompter.requests.at(0).current, 5);
    }

    // Without the table there is no list to offer, so no question is asked. The remembered unit is
    // returned, here the default KDSI, and the database error goes to the status bar.
    void unreadableListIsReportedAndTheRememberedUnitUsed()
    {
        EstimationFixture f;
        f.db.exec(QStringLiteral("drop table SizeUnits"));
        QCOMPARE(select(f, f.prompter), QStringLiteral("KDSI"));
        QVERIFY(f.prompter.requests.isEmpty());
        QVERIFY(f.message().startsWith(QStringLiteral("System error - ")));
        QCOMPARE(f.statusBar.level(), 2);
    }

    void listIsReadOnce()
    {
        EstimationFixture f;
        select(f, f.prompter);
        // Added after the first question. A second read of the table would offer seven units, so
        // six proves that the first list is kept.
        f.db.exec(QStringLiteral("insert into SizeUnits (SizeUnits_i,SizeUnits_Short,SizeUnits_Long) values (9,'ZZZZ','New')"));
        select(f, f.prompter);
        QCOMPARE(f.prompter.requests.at(1).items.size(), 6);
    }

    // The call must return the stored DAPT here and not drop back to the default KDSI.
    void prompterWithoutListsKeepsTheUnit()
    {
        EstimationFixture f;
        ScriptedPrompter plain;
        f.settings->write(QStringLiteral("DefaultSizeUnit"), QStringLiteral("DAPT"));
        QCOMPARE(select(f, plain), QStringLiteral("DAPT"));
    }
};

// Entry point for this class, used in the same way as runCalculationStateTests.
int runSwitchAndSizeUnitTests(int argc, char **argv)
{
    TestSwitchesAndSizeUnit t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_switches_units.moc"
