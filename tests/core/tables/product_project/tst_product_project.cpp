// The product/project record on a real database: the backward calculation on
// every post with its numbers, colours and message; the placeholder name;
// the field exit rules; the duplicate name; what a post and a cancel tell
// the main window.

#include "table_fixture.h"

#include "estimation/backward_calculation.h"
#include "estimation/calculation_engine.h"
#include "estimation/productivity_interpolation.h"
#include "base/abort.h"
#include "base/state_list.h"
#include "base/user_settings.h"
#include "database/projects.h"
#include "tables/dataset.h"
#include "tables/product_project.h"
#include "tables/window_side.h"
#include "tables/productivity_rows.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

// Drives the product/project record through real edits, posts and cancels, and checks what reaches
// the database, the status bar and a simulated main window. Before a test, the fixture supplies a
// new database with one complete project, and f.project names the project a refresh loads. A
// typical test builds the logic on the fixture's context, refreshes it, changes fields in its
// dataset and posts. It then compares columns read back by SQL, the dataset state and the calls
// that arrived in Callbacks. Tests with a matching _data slot run once per row, and the pure
// calculation functions are tested without the record.
Q_DECLARE_METATYPE(quorimet::BackwardMessage::Kind)

namespace {

// The main window's side as a test sets it: one function per step, an empty
// one does what the default does.
struct Callbacks final : ProjectSession, WindowSide
{
    std::function<bool()> onNewProjectMode;
    std::function<void()> onLeaveNewProjectMode;
    std::function<void(const QList<ProjectEntry> &, int)> onRefillProjectSelector;
    std::function<QString()> onSelectorText;
    std::function<void()> onRestorePreviousProject;
    std::function<void()> onPreviousProjectRestored;
    std::function<void()> onRepostProductivityRows;
    std::function<void()> onRefreshTableWindows;
    std::function<void(const QList<BackwardColour> &)> onShowBackwardColours;

    // With no function set the answer is false, so a test that says nothing about the mode runs
    // outside new-project mode.
    bool newProjectMode() override { return onNewProjectMode && onNewProjectMode(); }
    void leaveNewProjectMode() override { run(onLeaveNewProjectMode); }
    void refillProjectSelector(const QList<ProjectEntry> &entries, int project) override
    {
        if (onRefillProjectSelector)
            onRefillProjectSelector(entries, project);
    }
    // An unset function gives no value at all, which differs from a selector that shows an empty
    // text.
    std::optional<QString> selectorText() override
    {
        return onSelectorText ? std::optional<QString>(onSelectorText()) : std::nullopt;
    }
    void restorePreviousProject() override { run(onRestorePreviousProject); }
    void previousProjectRestored() override { run(onPreviousProjectRestored); }
    void repostProductivityRows() override { run(onRepostProductivityRows); }
    void refreshTableWindows() override { run(onRefreshTableWindows); }
    // The one object plays both parts, so a test passes a single pointer and receives the
    // session's calls and the window's calls in the same place.
    WindowSide &screen() override { return *this; }
    void showBackwardColours(const QList<BackwardColour> &colours) override
    {
        if (onShowBackwardColours)
            onShowBackwardColours(colours);
    }

    // Calling an empty std::function throws std::bad_function_call, so the steps a test has not
    // set are passed over here.
    static void run(const std::function<void()> &step)
    {
        if (step)
            step();
    }
};

} // namespace

// Qt Test calls the private slots in the order they are declared. It runs initTestCase once, and
// init again before each test and each data row, so rows inserted by one run are gone in the next.
class TestProductProject : public QObject
{
    Q_OBJECT

    TableFixture f;

    // Returns the text of the error that stopped the operation, or "<no stopping error>" when it
    // ran to its end. Tests compare with that literal to show that something was allowed.
    QString stopped(const std::function<void()> &operation) { return f.stopped(operation); }

    QString shown() const { return f.stopMessage(); }

    // A project record that passes the validation.
    void completeProject(int project, const QString &name)
    {
        // Written by SQL, so neither the validation nor the backward calculation runs here. The
        // type DEVL and technology PROC are also the defaults of addExperience, which makes rows
        // added with those defaults count as this project's experience.
        f.db.exec(QStringLiteral("update ProductProjects set Project_Name = :n, Product_Name_Long = 'Billing', "
                                 "Product_Type = 'PC', Project_Type = 'DEVL', Project_Technology = 'PROC', "
                                 "Maximum_Effort = 20, Minimum_Effort = 0, Maximum_Time = 0, Minimum_Time = 0, "
                                 "Requirement_Change_Rate = 0.1, Overhead_Rate = 0.2, Monthly_Personnel_Cost = 8 "
                                 "where Project_Index = :p"),
                  {{u"n"_s, name}, {u"p"_s, project}});
    }

    // Units divided by person-months is the productivity the interpolation works with. The row
    // starts with total costs of 0, so any other cost found later was written by a post.
    void addExperience(const QString &name, const QString &unit, int units, double personMonths,
                       const QString &type = u"DEVL"_s, const QString &technology = u"PROC"_s)
    {
        f.db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                 "Project_Technology, Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs) "
                                 "values (:n, :u, :t, :g, :units, :pm, 1, 0)"),
                  {{u"n"_s, name}, {u"u"_s, unit}, {u"t"_s, type}, {u"g"_s, technology}, {u"units"_s, units}, {u"pm"_s, personMonths}});
    }

    // Reads the stored columns, not the dataset, in the order of backwardFields(). The result can
    // therefore be compared by position with the expected sizes and with the colours.
    QList<int> derivedSizes(int project)
    {
        QList<int> values;
        for (const BackwardField &b : backwardFields())
            values << f.db.scalar(QStringLiteral("select %1 from ProductProjects where Project_Index = :p").arg(b.field),
                                  {{u"p"_s, project}})
                          .toInt();
        return values;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Number and text conversions must not follow the locale of the machine, because messages
        // and values are compared exactly.
        QLocale::setDefault(QLocale::c());
        // If this fails, Qt Test runs none of the test functions, so they can rely on the template
        // being there.
        QVERIFY(f.buildTemplate());
    }

    void init()
    {
        // The new database has to come first, since the project is inserted into it. Logic objects
        // are built later, in the tests, and load whatever f.project names when they are
        // refreshed.
        f.fresh();
        f.project = f.addProject(QStringLiteral("Alpha"));
        completeProject(f.project, QStringLiteral("Alpha"));
        // The shipped sample rows are not part of a new database.
        QCOMPARE(f.count(u"select count(*) from Productivitys"_s), 0);
    }

    // --- pure pieces ----------------------------------------------------------

    void monthsForEffort_data()
    {
        QTest::addColumn<double>("effort");
        QTest::addColumn<int>("months"); // -1: none
        QTest::newRow("100 -> 14") << 100.0 << 14;
        QTest::newRow("10 -> 6") << 10.0 << 6;
        // 2.5 lies exactly between two whole months. The row pins the result to 2, where rounding
        // halves upwards would give 3.
        QTest::newRow("1 -> 2.5 rounds to 2") << 1.0 << 2;
        QTest::newRow("0") << 0.0 << 0;
        // A negative effort has no result, while an effort of 0 has one, namely 0 months.
        QTest::newRow("negative") << -1.0 << -1;
    }
    void monthsForEffort()
    {
        QFETCH(double, effort);
        QFETCH(int, months);
        // The qualification is needed: inside the class the plain name would find this test slot
        // instead of the function under test.
        const std::optional<int> m = quorimet::monthsForEffort(effort);
        // Whether there is a result is checked before its value, so the optional is read only when
        // it holds one.
        QCOMPARE(m.has_value(), months >= 0);
        if (m)
            QCOMPARE(*m, months);
    }

    void classification_data()
    {
        // One number per backward field: -1 stands for no experience, 0 for an effort that allows
        // nothing, and a positive number for a usable size.
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<BackwardMessage::Kind>("kind");
        QTest::addColumn<QString>("text");
        // The texts as the user reads them, word for word.
        const QString failedForAll
            = u"The BWD calculation failed for all the fields due to lack of data in the Productivity tables!"_s;
        // Typed out here instead of taken from the BackwardText constants that backwardOnPost
        // uses, so changing a constant's wording makes this test fail. The comparison is letter by
        // letter, spelling included.
        const QString effortTooSmall = u"The BWD calculation showed, that you planned effort is too small compared to the "
                                       u"experince stored in the Productivity tables!"_s;
        const QString failedForSome
            = u"The BWD calculation failed for at least one field due to lack of data in the Productivity tables!"_s;
        QTest::newRow("all positive") << QList<int>{1, 2, 3, 4, 5, 6, 7} << BackwardMessage::Kind::None << QString();
        // The round brackets make seven elements of -1. Braces would make a list of the two
        // numbers 7 and -1.
        QTest::newRow("all failed") << QList<int>(7, -1) << BackwardMessage::Kind::NonStoppingError << failedForAll;
        QTest::newRow("all zero") << QList<int>(7, 0) << BackwardMessage::Kind::NonStoppingError << effortTooSmall;
        // The single 0 decides the message although five fields failed and one has a usable size
        // of 5, so zeros have to be looked for before failures.
        QTest::newRow("a zero beats a failure") << QList<int>{-1, -1, 0, 5, -1, -1, -1}
                                                << BackwardMessage::Kind::NonStoppingError << effortTooSmall;
        // One positive value without any zero lowers the failure from a non-stopping error to a
        // plain status message.
        QTest::newRow("one usable") << QList<int>{-1, -1, 150, -1, -1, -1, -1} << BackwardMessage::Kind::Status
                                    << failedForSome;
    }
    void classification()
    {
        QFETCH(QList<int>, values);
        QFETCH(BackwardMessage::Kind, kind);
        QFETCH(QString, text);
        const BackwardMessage m = backwardCalculationMessage(values);
        QCOMPARE(m.kind, kind);
        QCOMPARE(m.text, text);
        QCOMPARE(classifyBackwardValue(0), BackwardColour::Zero);
        QCOMPARE(classifyBackwardValue(-1), BackwardColour::NoExperience);
        QCOMPARE(classifyBackwardValue(7), BackwardColour::Window);
        QCOMPARE(backwardColourValue(BackwardColour::Zero), 0x00FFFF);
        QCOMPARE(backwardColourValue(BackwardColour::NoExperience), 0xFFFF00);
        // The Window colour has no colour number of its own; -1 lies outside the range of the two
        // values above.
        QCOMPARE(backwardColourValue(BackwardColour::Window), -1);
    }

    void errorPoints()
    {
        // Seven error points per statement: 12 * 7 = 84.
        QCOMPARE(errorPointsForStatements(12), 84);
        QCOMPARE(errorPointsForStatements(0), 0);
        // The no-experience mark is passed through as it is; multiplying it would give -7, which
        // no longer reads as that mark.
        QCOMPARE(errorPointsForStatements(-1), -1);
        // 1,000,000,000 * 7 does not fit into an int, so the result stops at the largest int
        // instead of wrapping round.
        QCOMPARE(errorPointsForStatements(1000000000), 2147483647);
    }

    // Experience (100 units, 10 PM) and (200, 30): the units a planned effort allows.
    void interpolatedSizes_data()
    {
        QTest::addColumn<int>("effort");
        QTest::addColumn<int>("size");
        // Between the two rows 20 more person-months bring 100 more units, or 5 units each. An
        // effort of 20 is 10 beyond the first row: 100 + 10 * 5 = 150.
        QTest::newRow("between the rows") << 20 << 150;
        // Above the last row the same slope goes on: 200 + (40 - 30) * 5 = 250.
        QTest::newRow("beyond the rows") << 40 << 250;
        QTest::newRow("on a row") << 10 << 100;
        // Below the first row the line runs to the origin instead of keeping the slope: 100 * 5 /
        // 10 = 50, where the slope of 5 would give 75.
        QTest::newRow("below the rows") << 5 << 50;
        QTest::newRow("no effort") << 0 << 0;
    }
    void interpolatedSizes()
    {
        QFETCH(int, effort);
        QFETCH(int, size);
        addExperience(u"p1"_s, u"FCPT"_s, 100, 10);
        addExperience(u"p2"_s, u"FCPT"_s, 200, 30);
        // Same unit but another project type, with 1000 units for one person-month. If the type
        // were not part of the selection, this row would change the expected sizes.
        addExperience(u"other type"_s, u"FCPT"_s, 1000, 1, u"MIGR"_s);
        const BackwardResult r = calculateBackward(f.db, {u"DEVL"_s, u"PROC"_s}, effort);
        // Position 2 is the function point field, the one with experience here. Position 0 belongs
        // to a unit without rows and has to stay at -1 whatever the effort is.
        QCOMPARE(r.values.at(2), size);
        QCOMPARE(r.values.at(0), -1);
        QCOMPARE(r.colours.at(2), size == 0 ? BackwardColour::Zero : BackwardColour::Window);
        QCOMPARE(r.colours.at(0), BackwardColour::NoExperience);
    }

    // --- the backward calculation on post ------------------------------------------

    void backwardOnPost_data()
    {
        QTest::addColumn<QString>("experience"); // none, fcpt, all
        QTest::addColumn<int>("effort");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("errorPoints");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("level"); // status bar level: 0 status, 2 error
        QTest::newRow("no experience") << "none" << 20 << QList<int>(7, -1) << -1 << BackwardText::FailedForAll << 2;
        // The effort of 20 gives the 150 worked out above for function points. The error points
        // stay at -1 because there is no statement size to derive them from.
        QTest::newRow("function points only") << "fcpt" << 20 << QList<int>{-1, -1, 150, -1, -1, -1, -1} << -1
                                              << BackwardText::FailedForSome << 0;
        // An effort of 10 falls exactly on the row of 12 units for 10 person-months, so one row
        // per unit is enough. The error points follow as 12 * 7 = 84.
        QTest::newRow("every unit") << "all" << 10 << QList<int>{12, 12, 12, 12, 12, 12, 12} << 84 << QString() << 0;
        // Experience exists for all units here, so the zeros come from the effort alone and the
        // message is about the effort, not about a lack of data.
        QTest::newRow("no effort") << "all" << 0 << QList<int>(7, 0) << 0 << BackwardText::EffortTooSmall << 2;
    }
    void backwardOnPost()
    {
        QFETCH(QString, experience);
        QFETCH(int, effort);
        QFETCH(QList<int>, sizes);
        QFETCH(int, errorPoints);
        QFETCH(QString, message);
        QFETCH(int, level);
        if (experience == QLatin1String("fcpt")) {
            addExperience(u"p1"_s, u"FCPT"_s, 100, 10);
            addExperience(u"p2"_s, u"FCPT"_s, 200, 30);
        } else if (experience == QLatin1String("all")) {
            // Walking backwardFields() gives each size its own unit's row, so no field is left at
            // -1.
            for (const BackwardField &b : backwardFields())
                addExperience(u"p"_s, b.sizeUnit, 12, 10);
        }
        QList<BackwardColour> shownColours;
        int refreshes = 0;
        Callbacks callbacks;
        callbacks.onShowBackwardColours = [&](const QList<BackwardColour> &c) { shownColours = c; };
        callbacks.onRefreshTableWindows = [&] { ++refreshes; };
        ProductProjectLogic logic(f.context(), &callbacks);
        logic.RefreshForProject();
        Dataset &ds = logic.dataset();
        ds.edit();
        ds.setValue(u"Maximum_Effort"_s, effort);
        ds.setValue(u"Product_Name_Short"_s, u"bill"_s);
        // Cleared right before the post, so the text and level checked below can only come from
        // the post.
        f.statusBar.ClearMessages();
        ds.post(); // the messages do not stop the post
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(derivedSizes(f.project), sizes);
        QCOMPARE(f.db.scalar(u"select Nr_Error_Points from ProductProjects where Project_Index = :p"_s, {{u"p"_s, f.project}}).toInt(),
                 errorPoints);
        // The short name was typed in small letters and no field exit ran, so the post itself has
        // to change it to capitals.
        QCOMPARE(f.db.scalar(u"select Product_Name_Short from ProductProjects where Project_Index = :p"_s, {{u"p"_s, f.project}}).toString(),
                 QStringLiteral("BILL"));
        QCOMPARE(f.statusBar.shownText(), message);
        QCOMPARE(f.statusBar.level(), level);
        QCOMPARE(refreshes, 1);
        // The number is checked before the loop because reading a QList beyond its end is not
        // allowed.
        QCOMPARE(shownColours.size(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(shownColours.at(i), classifyBackwardValue(sizes.at(i)));
        // The logic keeps the colours it sent to the window, so they can still be asked for after
        // the post.
        QCOMPARE(logic.backwardColours(), shownColours);
    }

    // What an import wrote into the stored record is recalculated as a post
    // of it would: the derived sizes follow the stored effort and the record
    // ends in browse, showing them. A project without record is left alone.
    void recalculateStoredRecord()
    {
        // With 12 units for 10 person-months in each unit, the effort of 10 stored below has to
        // give 12 everywhere.
        for (const BackwardField &b : backwardFields())
            addExperience(u"p"_s, b.sizeUnit, 12, 10);
        ProductProjectLogic logic(f.context());
        logic.RefreshForProject();
        // Written behind the record's back, as the project import writes it.
        f.db.exec(u"update ProductProjects set Maximum_Effort = 10, Nr_Funct_Points = 1 where Project_Index = :p"_s,
                  {{u"p"_s, f.project}});
        // The loaded record still holds the effort of 20 at this point, so the recalculation has
        // to go by the stored 10. It also has to replace the function point size of 1 written
        // along with it.
        logic.RecalculateStoredRecord();
        QCOMPARE(derivedSizes(f.project), QList<int>(7, 12));
        QCOMPARE(logic.dataset().state(), Dataset::State::Browse);
        QCOMPARE(logic.dataset().value(backwardFields().at(0).field).toInt(), 12);

        // -1 stands for no current project. Recalculating must then leave the dataset closed
        // instead of opening one without a record.
        f.project = -1;
        ProductProjectLogic none(f.context());
        none.RecalculateStoredRecord();
        QVERIFY(!none.dataset().isOpen());
    }

    void placeholderNameRefused()
    {
        f.db.exec(QStringLiteral("update ProductProjects set Project_Name = :n where Project_Index = :p"),
                  {{u"n"_s, Projects::PlaceholderName}, {u"p"_s, f.project}});
        int reposts = 0;
        Callbacks callbacks;
        callbacks.onRepostProductivityRows = [&] { ++reposts; };
        // The selector goes on showing the placeholder throughout the test, so the second post
        // succeeds because of the name in the record, not because of the selector.
        callbacks.onSelectorText = [] { return Projects::PlaceholderName; };
        ProductProjectLogic logic(f.context(), &callbacks);
        logic.RefreshForProject();
        Dataset &ds = logic.dataset();
        // The selector shows the placeholder: the record is put into edit at once.
        QCOMPARE(ds.state(), Dataset::State::Edit);
        // Small letters on purpose: a post changes this field to capitals, so finding "low"
        // afterwards shows that the refusal came before that step.
        ds.setValue(u"Product_Name_Short"_s, u"low"_s);
        QCOMPARE(stopped([&] { ds.post(); }), u"Project name has to be changed to a real one!"_s);
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QCOMPARE(ds.value(u"Product_Name_Short"_s).toString(), QStringLiteral("low")); // nothing after the refusal ran
        QCOMPARE(reposts, 0);
        ds.setValue(u"Project_Name"_s, u"Beta"_s);
        // The refused post left the record in edit, so correcting the name and posting again is
        // enough; edit() is not called a second time.
        QCOMPARE(stopped([&] { ds.post(); }), QStringLiteral("<no stopping error>"));
        QCOMPARE(reposts, 1);
        QCOMPARE(f.count(u"select count(*) from ProductProjects where Project_Name = 'Beta'"_s), 1);
    }

    void validationBeforePost_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        // An empty QVariant stands for a field without a value. The project passes the validation
        // otherwise, so the field changed by the row is the sole cause of the refusal.
        QTest::newRow("no product name") << "Product_Name_Long" << QVariant() << "Product Name must have a value";
        QTest::newRow("no project type") << "Project_Type" << QVariant() << "Project type must have a value";
        // Nine characters, one more than the limit.
        QTest::newRow("short name too long") << "Product_Name_Short" << QVariant(u"ABCDEFGHI"_s)
                                             << "Short product name must not be longer then 8 characters";
        // The two blanks after "Maximum" belong to the compared text.
        QTest::newRow("no maximum effort") << "Maximum_Effort" << QVariant() << "Maximum  effort (PMS) must have a value";
        QTest::newRow("overhead too high") << "Overhead_Rate" << QVariant(0.6) << "Overhead Rate must be between 0.00 and 0.50";
        // 100000 is the first whole number above the range.
        QTest::newRow("cost too high") << "Monthly_Personnel_Cost" << QVariant(100000)
                                       << "Monthly Personnel Cost must be between 0 and 99999";
    }
    void validationBeforePost()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        ProductProjectLogic logic(f.context());
        logic.RefreshForProject();
        Dataset &ds = logic.dataset();
        ds.edit();
        ds.setValue(field, value);
        QCOMPARE(stopped([&] { ds.post(); }), refusal);
        // The refused record stays in edit with what was typed, so the user can correct it.
        QCOMPARE(ds.state(), Dataset::State::Edit);
    }

    // --- field exit rules ------------------------------------------------------------

    void fieldExit()
    {
        ProductProjectLogic logic(f.context());
        logic.RefreshForProject();
        Dataset &ds = logic.dataset();
        ds.edit();
        ds.setValue(u"Product_Name_Short"_s, u"bill"_s);
        ds.fieldExit(u"Product_Name_Short"_s);
        QCOMPARE(ds.value(u"Product_Name_Short"_s).toString(), QStringLiteral("BILL"));

        ds.setValue(u"Maximum_Time"_s, 3);
        // The effort is still the 20 that was loaded. The time of 3 typed by hand must survive,
        // because leaving a field without changing it derives nothing.
        ds.fieldExit(u"Maximum_Effort"_s); // left unchanged
        QCOMPARE(ds.value(u"Maximum_Time"_s).toInt(), 3);
        ds.setValue(u"Maximum_Effort"_s, 100);
        // Now the effort differs, and the rule of monthsForEffort turns 100 into 14 months,
        // replacing the 3.
        ds.fieldExit(u"Maximum_Effort"_s);
        QCOMPARE(ds.value(u"Maximum_Time"_s).toInt(), 14);
        ds.setValue(u"Maximum_Time"_s, 20);
        // The comparison is with the effort last accepted on exit, not with the loaded 20.
        // Otherwise the 20 months just typed would be replaced by 14 again.
        ds.fieldExit(u"Maximum_Effort"_s); // still 100: not derived again
        QCOMPARE(ds.value(u"Maximum_Time"_s).toInt(), 20);

        ds.setValue(u"Requirement_Change_Rate"_s, 1.2);
        QCOMPARE(stopped([&] { ds.fieldExit(u"Requirement_Change_Rate"_s); }),
                 QStringLiteral("Requirement Change Rate must be between 0.00 and 1.00"));
        QCOMPARE(ds.state(), Dataset::State::Edit);
        ds.setValue(u"Maximum_Effort"_s, 100000);
        // The range check has to run before the derivation, or a refused effort would still
        // overwrite the maximum time.
        QCOMPARE(stopped([&] { ds.fieldExit(u"Maximum_Effort"_s); }),
                 QStringLiteral("Maximum  effort (PMS) must be between 0 and 99999"));
        QCOMPARE(ds.value(u"Maximum_Time"_s).toInt(), 20); // no derivation from a refused effort
        ds.setValue(u"FWD_Nr_Locs"_s, -5);
        QCOMPARE(stopped([&] { ds.fieldExit(u"FWD_Nr_Locs"_s); }), QStringLiteral("Nr KLocs must be between 0 and 99999"));
        // The technology box has no exit check.
        ds.setValue(u"Project_Technology"_s, QVariant());
        QCOMPARE(stopped([&] { ds.fieldExit(u"l_Project_Technology"_s); }), QStringLiteral("<no stopping error>"));
        // Drops the edits, among them the values just refused, before a new record is begun.
        ds.cancel();

        // A new record: the effort typed gives the maximum time.
        ds.append();
        // A new record starts with an effort of 0, so the 100 typed next counts as a change and
        // triggers the derivation.
        QCOMPARE(ds.value(u"Maximum_Effort"_s).toInt(), 0);
        ds.setValue(u"Maximum_Effort"_s, 100);
        ds.fieldExit(u"Maximum_Effort"_s);
        QCOMPARE(ds.value(u"Maximum_Time"_s).toInt(), 14);
    }

    void duplicateName()
    {
        const int second = f.addProject(QStringLiteral("Beta"));
        completeProject(second, QStringLiteral("Beta"));
        // The second project is the one being edited, so renaming it to Alpha meets the name the
        // first project already holds.
        f.project = second;
        ProductProjectLogic logic(f.context());
        logic.RefreshForProject();
        Dataset &ds = logic.dataset();
        ds.edit();
        ds.setValue(u"Project_Name"_s, u"Alpha"_s);
        const QString text = stopped([&] { ds.post(); });
        // Only the beginning is compared: the program's own text, then "Key violation". Whatever
        // detail follows is left open.
        QVERIFY2(text.startsWith(ProductProjectText::DuplicateName + QStringLiteral("Key violation")), qPrintable(text));
        QCOMPARE(ds.state(), Dataset::State::Edit);
    }

    // --- what reaches the main window ----------------------------------------------------

    void afterPost()
    {
        QStringList calls;
        QList<ProjectEntry> entries;
        // Neither a project index nor the -1 used for no project, so a selector that was never
        // refilled is noticed.
        int selected = -2;
        Callbacks callbacks;
        callbacks.onNewProjectMode = [] { return true; };
        callbacks.onLeaveNewProjectMode = [&] { calls << u"leave"_s; };
        callbacks.onRefillProjectSelector = [&](const QList<ProjectEntry> &list, int project) {
            calls << u"refill"_s;
            entries = list;
            selected = project;
        };
        f.addProject(QStringLiteral("Zulu"));
        ProductProjectLogic logic(f.context(), &callbacks);
        logic.RefreshForProject();
        logic.dataset().edit();
        logic.dataset().setValue(u"Project_Name"_s, u"Mike"_s);
        logic.dataset().post();
        // The order counts: new-project mode is left before the selector is filled again.
        QCOMPARE(calls, (QStringList{u"leave"_s, u"refill"_s}));
        QCOMPARE(entries.size(), 2);
        // The list already holds the new name, so it is read after the record was stored.
        QCOMPARE(entries.at(0).name, QStringLiteral("Mike"));
        QCOMPARE(entries.at(1).name, QStringLiteral("Zulu"));
        QCOMPARE(selected, f.project);
        QCOMPARE(logic.dataset().state(), Dataset::State::Browse); // refreshed, not in edit
    }

    // The navigator's cancel while a new project is being made gives up the
    // placeholder and returns to the previous project.
    void navigatorCancelInNewProjectMode()
    {
        const int previous = f.project;
        Projects projects(f.db);
        QVERIFY(projects.insertPlaceholder());
        // The index is looked up by name, since insertPlaceholder reports only whether it
        // succeeded.
        f.project = int(f.db.scalar(u"select Project_Index from ProductProjects where Project_Name = :n"_s,
                                    {{u"n"_s, Projects::PlaceholderName}})
                            .toInt());
        // Counts anew at each call, so it can be used before and after the placeholder is removed.
        auto placeholders = [&] {
            return f.count(u"select count(*) from ProductProjects where Project_Name = :n"_s, {{u"n"_s, Projects::PlaceholderName}});
        };
        bool newMode = true;
        QStringList calls;
        Callbacks callbacks;
        callbacks.onNewProjectMode = [&] { return newMode; };
        // Leaving the mode also changes what the selector answers, from the placeholder to Alpha.
        // A later refresh therefore ends in browse instead of going straight into edit.
        callbacks.onLeaveNewProjectMode = [&] { newMode = false; calls << u"leave"_s; };
        callbacks.onSelectorText = [&] { return newMode ? Projects::PlaceholderName : QStringLiteral("Alpha"); };
        // The project has to be switched back here, before the restored step below refreshes the
        // record, or the refresh would look for the removed placeholder.
        callbacks.onRestorePreviousProject = [&] { f.project = previous; calls << u"restore"_s; };
        ProductProjectLogic logic(f.context(), &callbacks);
        // The session refreshes the record with the other windows it restores.
        callbacks.onPreviousProjectRestored = [&] {
            // The count is taken at the moment of the call and kept in the text. "restored 0" thus
            // proves that the placeholder was deleted before the session was told.
            calls << QStringLiteral("restored %1").arg(placeholders());
            logic.RefreshForProject();
        };
        logic.RefreshForProject();
        QCOMPARE(logic.dataset().state(), Dataset::State::Edit);
        // An unsaved change, so the cancel has to discard an edited record and not just an
        // untouched one.
        logic.dataset().setValue(u"Product_Name_Long"_s, u"Typed"_s);
        logic.NavigatorCancel();
        QCOMPARE(calls, (QStringList{u"leave"_s, u"restore"_s, u"restored 0"_s}));
        QCOMPARE(placeholders(), 0);
        QCOMPARE(logic.dataset().value(u"Project_Name"_s).toString(), QStringLiteral("Alpha"));
        QCOMPARE(logic.dataset().state(), Dataset::State::Browse);

        // Outside new-project mode the button only cancels.
        logic.dataset().edit();
        logic.dataset().setValue(u"Product_Name_Long"_s, u"Changed"_s);
        logic.NavigatorCancel();
        // Still the three calls from the first cancel: outside new-project mode the session hears
        // nothing, and the stored "Billing" comes back.
        QCOMPARE(calls.size(), 3);
        QCOMPARE(logic.dataset().value(u"Product_Name_Long"_s).toString(), QStringLiteral("Billing"));
    }

    // A post re-prices the productivity rows with the cost being posted.
    void repostFollowsTheEditedCost()
    {
        addExperience(u"p1"_s, u"FCPT"_s, 100, 10);
        addExperience(u"p2"_s, u"FCPT"_s, 200, 30);
        ProductProjectLogic record(f.context());
        // The two objects need each other: the rows ask the record for the project's profile, and
        // the record's post calls the rows through the session. So the record is made first and
        // gets its session afterwards, once the rows exist.
        ProductivityRowsLogic productivity(f.context(), [&] { return record.projectProfile(); });
        bool productivityShown = true;
        Callbacks callbacks;
        // The flag is captured by reference, so changing it later in the test closes the window
        // for the next post.
        callbacks.onRepostProductivityRows = [&] { productivity.RepostProductivityRows(productivityShown); };
        record.setSession(&callbacks);
        record.RefreshForProject();
        productivity.setFilter({u"FCPT"_s, u"NONE"_s, u"NONE"_s});
        productivity.RefreshForProject();
        QCOMPARE(productivity.dataset().recordCount(), 2);

        record.dataset().edit();
        record.dataset().setValue(u"Monthly_Personnel_Cost"_s, 7); // not yet stored
        record.dataset().post();
        // 30 person-months at the new cost of 7 make 210. The cost of 8 stored before the post
        // would give 240.
        QCOMPARE(f.db.scalar(u"select Total_Costs from Productivitys where Productivity_Name = 'p2'"_s).toInt(), 30 * 7);

        // With the window closed the rows of the project's type and technology
        // follow all the same; those of another technology are not this
        // project's to price.
        productivityShown = false;
        // Same unit and type as the project but another technology. Its costs must stay at the 0
        // it was inserted with.
        addExperience(u"other"_s, u"FCPT"_s, 200, 30, u"DEVL"_s, u"OOPD"_s);
        record.dataset().edit();
        record.dataset().setValue(u"Monthly_Personnel_Cost"_s, 9);
        record.dataset().post();
        QCOMPARE(f.db.scalar(u"select Total_Costs from Productivitys where Productivity_Name = 'p2'"_s).toInt(), 30 * 9);
        QCOMPARE(f.db.scalar(u"select Total_Costs from Productivitys where Productivity_Name = 'other'"_s).toInt(), 0);
        QCOMPARE(f.db.scalar(u"select Monthly_Personnel_Cost from ProductProjects where Project_Index = :p"_s, {{u"p"_s, f.project}}).toInt(), 9);

        // The interpolation of the record uses its type and technology.
        QCOMPARE(record.InterpolateProductivity(u"FCPT"_s, 20, ProductivityColumn::PersonMonths, ProductivityColumn::Units), 150.0);
    }

    // The estimated cost is the interpolated cost per person-month times the
    // effort, and the experience rows' costs derive from the project's
    // monthly personnel cost: saving the project with another cost changes
    // the estimated cost by the same factor, whether or not the productivity
    // window was ever shown.
    void costEstimateFollowsTheMonthlyCost()
    {
        // Gives the project errors and rates for the ERRO estimate to work with; the minimum
        // effort must come out above 0 for the division further down.
        f.db.exec(QStringLiteral("update ProductProjects set Nr_Errors = 100, Coverage_Rate = 0.5, Complexity_Rate = 0.5, "
                                 "Quality_Rate = 0.5 where Project_Index = :p"),
                  {{u"p"_s, f.project}});
        addExperience(u"small"_s, u"ERRO"_s, 10, 2);
        addExperience(u"large"_s, u"ERRO"_s, 100, 10);
        ProductProjectLogic record(f.context());
        record.RefreshForProject();
        // Keeps the settings file away from the real user's settings. The directory is declared
        // first so that it is destroyed after the settings object that uses it.
        QTemporaryDir dir;
        UserSettings settings(dir.filePath(QStringLiteral("user.ini")));
        StateList stateList;

        QList<double> costPerEffort;
        // No session is set on the record, so the post has to price the rows by itself. At a cost
        // of 10 the row of 10 person-months costs 100, at 8000 it costs 80,000, which is 10 and
        // 8000 per person-month.
        for (int cost : {10, 8000}) {
            record.dataset().edit();
            record.dataset().setValue(u"Monthly_Personnel_Cost"_s, cost);
            record.dataset().post();
            // A new engine for each cost, so nothing from the first calculation can carry over
            // into the second.
            CalculationEngine engine;
            CalculationContext ctx{f.db, f.statusBar, f.prompter, stateList, settings, {}, {}, {}, {}, {}, {}};
            engine.Calculate(ctx, f.project, QStringLiteral("ERRO"));
            using V = CalculationState::Value;
            // Guards the division that follows; with an effort of 0 the ratio would mean nothing.
            QVERIFY(engine.state().value(V::MinimumEffort) > 0.0);
            costPerEffort << engine.state().value(V::MinimumCost) / engine.state().value(V::MinimumEffort);
        }
        QCOMPARE(costPerEffort, (QList<double>{10.0, 8000.0}));
    }

    // An experience row the user does not see cannot stop the project's post:
    // costs beyond the column's range leave that row as it was, and say so.
    void rowsBeyondTheCostRangeKeepTheirCosts()
    {
        addExperience(u"huge"_s, u"FCPT"_s, 9000, 5000);
        // At 30000 a month this row costs 300,000, which is within the range. It shows that one
        // row out of range does not keep the others from being priced.
        addExperience(u"small"_s, u"FCPT"_s, 100, 10);
        ProductProjectLogic record(f.context());
        record.RefreshForProject();
        record.dataset().edit();
        record.dataset().setValue(u"Monthly_Personnel_Cost"_s, 30000); // 5000 PM cost 150,000,000
        record.dataset().post();
        QCOMPARE(record.dataset().state(), Dataset::State::Browse);
        QCOMPARE(f.db.scalar(u"select Monthly_Personnel_Cost from ProductProjects where Project_Index = :p"_s, {{u"p"_s, f.project}}).toInt(),
                 30000);
        QCOMPARE(f.db.scalar(u"select Total_Costs from Productivitys where Productivity_Name = 'small'"_s).toInt(), 10 * 30000);
        // Left at the 0 it was inserted with, neither cut down to the limit nor partly updated.
        QCOMPARE(f.db.scalar(u"select Total_Costs from Productivitys where Productivity_Name = 'huge'"_s).toInt(), 0);
        const QStringList messages = f.statusBar.collectedMessages();
        QVERIFY(!messages.isEmpty());
        // The message names the unit and the row, so the user can find a row that is not on the
        // screen.
        QVERIFY2(messages.first().contains(QLatin1String("FCPT huge (Total Costs(K) must be between")), qPrintable(messages.first()));
    }

    void fieldsMatchTheSchema()
    {
        const QString table = f.db.tableName(u"ProductProjects"_s);
        QStringList walked;
        for (const FieldDef &fd : productProjectFields()) {
            // Lookup fields have no column of their own in the table, so only the others are
            // checked against the schema.
            if (!fd.isLookup())
                QVERIFY2(!f.db.columnName(table, fd.name).isEmpty(), qPrintable(fd.name));
            // Collected in the order of the definitions, lookup fields included, as the technology
            // box at position 4 shows. Adding, removing or moving a grid column means adapting the
            // numbers and names below.
            if (fd.gridColumn)
                walked << fd.name;
        }
        QCOMPARE(walked.size(), 28);
        QCOMPARE(walked.first(), QStringLiteral("Product_Name_Long"));
        QCOMPARE(walked.last(), QStringLiteral("Nr_Test_Points"));
        QCOMPARE(walked.at(4), QStringLiteral("l_Project_Technology"));
    }
};

// Starts the tests with a QCoreApplication, so they need no display and cannot create widgets; the
// main window exists only as Callbacks.
QTEST_GUILESS_MAIN(TestProductProject)
#include "tst_product_project.moc"
