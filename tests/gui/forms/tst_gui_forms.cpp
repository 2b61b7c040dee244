/*
 * Drives the desktop program through its widgets and checks the outcome in three places: the
 * widgets, the live dataset and the database. The cases cover the project record (typing, posting,
 * refusing, cancelling, leaving) and the productivity window (filtering, charting, CSV import).
 * Most cases first call finishProject to turn the placeholder into a stored project, then act by
 * key, click or action. The helpers share the fixture f, whose scripted prompter records message
 * boxes and supplies answers and file names. Answers and files must therefore be queued before the
 * step that asks for them.
 */
#include "../../common/shell_fixture.h"

#include "estimation/backward_calculation.h"
#include "session/table_windows.h"
#include "tables/dataset.h"
#include "tables/product_project.h"
#include "shell/dock_sites.h"
#include "tables/dataset_model.h"
#include "windows/product_project_form.h"
#include "windows/productivity_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableView>
#include <QValueAxis>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace quorimet;
using quorimet::testing::ShellFixture;

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data functions, which
// it calls around them. The helpers stay in the plain private section so that they are not taken
// for tests. Helpers that use QVERIFY or QCOMPARE return void, because a failing check leaves the
// enclosing function with a plain return.
class TestForms : public QObject
{
    Q_OBJECT

private:
    // One fixture object serves the tests in turn. Its directory is replaced in init and its shell
    // dropped in cleanup, so a pointer to a window, box or dataset must not be kept from one test
    // to the next.
    ShellFixture f;

    TfrmProductProjects *form()
    {
        // Asked for anew on each call instead of being cached, since the form belongs to a shell
        // that does not outlive the test.
        TfrmProductProjects *w = f.forms().productProjectForm();
        return w;
    }
    // Gives null when the field's editor is not a line edit, so a wrong field name or a lookup
    // field shows up in the caller's null check.
    QLineEdit *edit(const QString &field) { return qobject_cast<QLineEdit *>(form()->editorFor(field)); }
    // Lookup boxes go by names with the prefix l_, such as l_Project_Type. The box shows a text
    // like Development, while the column Project_Type stores the code DEVL.
    QComboBox *combo(const QString &field) { return qobject_cast<QComboBox *>(form()->editorFor(field)); }

    // Types into a box as a user does: click into it, replace its text, Tab out.
    void type(const QString &field, const QString &text)
    {
        QLineEdit *e = edit(field);
        QVERIFY2(e, qPrintable(field));
        // Key events sent before the focus arrives would not act as a user's typing does, so the
        // focus is awaited with a retrying check.
        e->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(e->hasFocus());
        e->selectAll();
        // Deleting first makes an empty text work too: keyClicks then sends nothing and the box is
        // left empty, which the "required emptied" row relies on.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        // Leaving the box is what hands the text to the record. Tests that need a typed but not
        // yet stored value must send the keys themselves and leave out the Tab.
        QTest::keyClick(e, Qt::Key_Tab);
        QTest::qWait(5);
    }
    // Picks an entry of a lookup box by typing the start of its text.
    void pick(const QString &field, const QString &prefix)
    {
        QComboBox *c = combo(field);
        QVERIFY2(c, qPrintable(field));
        c->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(c->hasFocus());
        // The keys go to the widget that really holds the focus, which can be an inner editor
        // instead of the combo box. No Tab follows, so the box keeps the focus until the next step
        // moves it.
        QTest::keyClicks(QApplication::focusWidget(), prefix); // where the keyboard types
        QTest::qWait(5);
    }
    // Adds one row of past experience by SQL, going round the dataset and its rules. The name
    // comes from the size alone, so 100 units gives P100 for whichever unit is passed. Total_Costs
    // is stored as 1, a figure the chart test expects to see replaced.
    void experience(const QString &unit, int units, double pm, const QString &type = QStringLiteral("DEVL"))
    {
        f.db().exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                   "Project_Technology, Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs) "
                                   "values (:n, :u, :t, 'PROC', :units, :pm, 1, 1)"),
                    {{QStringLiteral("n"), QStringLiteral("P%1").arg(units)},
                     {QStringLiteral("u"), unit},
                     {QStringLiteral("t"), type},
                     {QStringLiteral("units"), units},
                     {QStringLiteral("pm"), pm}});
    }
    // Shows the window if needed and returns it, or null if there is none, which callers check.
    // The action is a toggle, so triggering it while checked would hide the window.
    TfrmProductivityDG *showProductivity()
    {
        // A new project starts with the productivity window shown.
        if (!f.window().action(QStringLiteral("ActShowProductivity"))->isChecked())
            f.trigger(QStringLiteral("ActShowProductivity"));
        TfrmProductivityDG *w = f.forms().productivityWindow();
        if (w)
            QTest::qWaitForWindowExposed(w);
        return w;
    }
    // Unlike pick, this replaces the text already in the box and then waits out the window's
    // filter delay plus 50 ms, so rows and chart can be checked directly afterwards.
    void pickIn(QComboBox *c, const QString &prefix)
    {
        c->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(c->hasFocus());
        // The shown entry selected, so that typing starts a new search.
        c->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), prefix); // where the keyboard types
        // The filter follows once the typing pauses.
        QTest::qWait(TfrmProductivityDG::FilterDelayMs + 50);
    }
    // The prefix runs on to the l so that it singles out the entry whose code is KLOC.
    void pickKloc(TfrmProductivityDG *w) { pickIn(w->sizeUnitCombo(), QStringLiteral("Thousand l")); }
    static QList<QPointF> points(const QXYSeries *series) { return series->points(); }
    // The current project finished through the record, as the command line does.
    void finishProject(const QString &name)
    {
        Dataset &ds = f.shell->tables().productProject().dataset();
        // A new project's record is already being edited, and a stored one is not, so the helper
        // works for both.
        if (!ds.isEditing())
            ds.edit();
        // Holds the figures later checks build on: an effort of 20, a duration of 8 and a monthly
        // cost of 8. Changing one of them changes expected values in several tests.
        const QList<QPair<QString, QVariant>> values = {
            {QStringLiteral("Project_Name"), name},
            {QStringLiteral("Product_Name_Long"), QStringLiteral("Ticket system")},
            {QStringLiteral("Product_Name_Short"), QStringLiteral("TICKETS")},
            {QStringLiteral("Product_Type"), QStringLiteral("PC")},
            {QStringLiteral("Project_Type"), QStringLiteral("DEVL")},
            {QStringLiteral("Project_Technology"), QStringLiteral("PROC")},
            {QStringLiteral("Maximum_Effort"), 20},
            {QStringLiteral("Maximum_Time"), 8},
            {QStringLiteral("Requirement_Change_Rate"), 0.1},
            {QStringLiteral("Overhead_Rate"), 0.2},
            {QStringLiteral("Monthly_Personnel_Cost"), 8},
        };
        // Values are set in list order, effort before duration, so the explicit 8 is written last.
        // It equals the duration the form derives from an effort of 20.
        for (const auto &[field, value] : values)
            ds.setValue(field, value);
        ds.post();
        // Posting must end the new project mode. Tests that create a second project depend on this
        // before they trigger ActCreateProject.
        QCOMPARE(f.ws().newProjectMode(), false);
    }
    // Reads the database and not the dataset, so an edit that has not been posted does not show.
    // The column name is put into the SQL text because a bound parameter cannot stand for a
    // column; the project name is bound.
    QVariant stored(const QString &column, const QString &project)
    {
        return f.db().scalar(QStringLiteral("select %1 from ProductProjects where Project_Name = :n").arg(column),
                             {{QStringLiteral("n"), project}});
    }

private Q_SLOTS:
    // Runs before each test and before each data row, so rows of one test do not see each other's
    // projects. prepare makes a new temporary directory each time.
    void init()
    {
        QVERIFY(f.prepare());
        f.run();
        QVERIFY(form());
    }

    // Destroys the program before the next prepare replaces, and thereby removes, the directory it
    // works in. The shell was given the prompter, so f.prompter must not be used from here until a
    // new shell exists.
    void cleanup() { f.shell.reset(); }

    void formIsDockedAndEditsThePlaceholderAtFirstStart()
    {
        QTabWidget *site = f.window().pageControl(QStringLiteral("PageControlProject"));
        QVERIFY(site->indexOf(form()) >= 0);
        QCOMPARE(site->tabText(site->indexOf(form())), QStringLiteral("Product/Project data"));
        // With no project yet the program edits a placeholder record. It is in edit state from the
        // start, which is why Post is enabled before anything is typed.
        QVERIFY(f.ws().newProjectMode());
        QCOMPARE(edit(QStringLiteral("Project_Name"))->text(), Workspace::PlaceholderName);
        QVERIFY(f.shell->tables().productProject().dataset().isEditing());
        QVERIFY(form()->navigatorButton(QStringLiteral("Post"))->isEnabled());
        // Every box speaks its caption.
        QCOMPARE(edit(QStringLiteral("Maximum_Effort"))->accessibleName(), QStringLiteral("Maximum  effort (PMS)"));
        QCOMPARE(combo(QStringLiteral("l_Project_Type"))->accessibleName(), QStringLiteral("Project type"));
        QCOMPARE(edit(QStringLiteral("Nr_Locs"))->accessibleName(),
                 QStringLiteral("Nr KLocs (Maximum metrics from BWD calculation)"));
        // The help context is looked up from a box inside the form, so this also covers finding
        // the form's context from one of its children.
        QCOMPARE(f.window().helpContextFor(edit(QStringLiteral("Project_Name"))), ProductProjectLogic::HelpContext);
    }

    void placeholderFinishedByTypingAndPosting()
    {
        // Experience for function points only: the other sizes cannot be derived.
        f.db().exec(QStringLiteral("delete from Productivitys"));
        // Two points, 100 units for 10 person-months and 200 for 30. The effort of 20 typed below
        // lies halfway between 10 and 30, so the expected size is halfway between 100 and 200,
        // which is 150.
        experience(QStringLiteral("FCPT"), 100, 10);
        experience(QStringLiteral("FCPT"), 200, 30);

        type(QStringLiteral("Project_Name"), QStringLiteral("Tickets"));
        type(QStringLiteral("Product_Name_Long"), QStringLiteral("Ticket system"));
        pick(QStringLiteral("l_Product_Type"), QStringLiteral("Stand"));
        pick(QStringLiteral("l_Project_Type"), QStringLiteral("Dev"));
        pick(QStringLiteral("l_Project_Technology"), QStringLiteral("Proc"));
        type(QStringLiteral("Product_Name_Short"), QStringLiteral("tickets"));
        // The name was typed in small letters; the box must show capitals as soon as it is left,
        // before any post.
        QCOMPARE(edit(QStringLiteral("Product_Name_Short"))->text(), QStringLiteral("TICKETS"));
        // 20^0.38 is about 3.12, and 2.5 times that is about 7.8, which rounds to 8.
        type(QStringLiteral("Maximum_Effort"), QStringLiteral("20"));
        // The duration follows the changed effort: Round(2.5 x 20^0.38).
        QCOMPARE(edit(QStringLiteral("Maximum_Time"))->text(), QStringLiteral("8"));
        type(QStringLiteral("Requirement_Change_Rate"), QStringLiteral("0.1"));
        type(QStringLiteral("Overhead_Rate"), QStringLiteral("0.2"));
        type(QStringLiteral("Monthly_Personnel_Cost"), QStringLiteral("8"));
        QCOMPARE(combo(QStringLiteral("l_Project_Type"))->currentText(), QStringLiteral("Development"));

        QTest::mouseClick(form()->navigatorButton(QStringLiteral("Post")), Qt::LeftButton);

        // Still one row: the placeholder itself became Tickets and no second record was added.
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects")), 1);
        QCOMPARE(stored(QStringLiteral("Product_Name_Long"), QStringLiteral("Tickets")).toString(),
                 QStringLiteral("Ticket system"));
        QCOMPARE(stored(QStringLiteral("Product_Name_Short"), QStringLiteral("Tickets")).toString(),
                 QStringLiteral("TICKETS"));
        QCOMPARE(stored(QStringLiteral("Product_Type"), QStringLiteral("Tickets")).toString(), QStringLiteral("PC"));
        QCOMPARE(stored(QStringLiteral("Project_Type"), QStringLiteral("Tickets")).toString(), QStringLiteral("DEVL"));
        QCOMPARE(stored(QStringLiteral("Project_Technology"), QStringLiteral("Tickets")).toString(), QStringLiteral("PROC"));
        QCOMPARE(stored(QStringLiteral("Maximum_Time"), QStringLiteral("Tickets")).toInt(), 8);
        QCOMPARE(stored(QStringLiteral("Requirement_Change_Rate"), QStringLiteral("Tickets")).toDouble(), 0.1);
        QCOMPARE(stored(QStringLiteral("Nr_Funct_Points"), QStringLiteral("Tickets")).toInt(), 150);
        // A size without experience is stored as -1, which keeps it apart from the 0 stored when
        // the effort is too small.
        QCOMPARE(stored(QStringLiteral("Nr_Locs"), QStringLiteral("Tickets")).toInt(), -1);

        QVERIFY(!f.ws().newProjectMode());
        QCOMPARE(f.window().projectSelector()->currentText(), QStringLiteral("Tickets"));
        // The derived boxes show the backward calculation with its colours.
        QCOMPARE(edit(QStringLiteral("Nr_Funct_Points"))->text(), QStringLiteral("150"));
        QCOMPARE(edit(QStringLiteral("Nr_Locs"))->text(), QStringLiteral("-1"));
        // The failed size is shown on cyan, while the derived function points keep the form's
        // ordinary background.
        QCOMPARE(edit(QStringLiteral("Nr_Locs"))->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0xFF));
        QCOMPARE(edit(QStringLiteral("Nr_Funct_Points"))->palette().color(QPalette::Base),
                 form()->palette().color(QPalette::Base));
        QCOMPARE(form()->shownColours().at(2), BackwardColour::Window);
        QVERIFY(f.reported().join(u'\n').contains(BackwardText::FailedForSome));
        // Post is disabled again because posting ended the edit.
        QVERIFY(!form()->navigatorButton(QStringLiteral("Post"))->isEnabled());
    }

    void tooSmallAnEffortColoursTheBoxesYellow()
    {
        finishProject(QStringLiteral("Tickets"));
        f.db().exec(QStringLiteral("delete from Productivitys"));
        // Each unit gets experience so that no box falls into the -1 case and all derived boxes
        // can be held to the same expectation.
        for (const char *unit : {"KLOC", "KDSI", "FCPT", "DAPT", "OBPT", "UCPT", "TEST"}) {
            experience(QString::fromLatin1(unit), 100, 10);
            experience(QString::fromLatin1(unit), 200, 30);
        }
        // Zero lies below the smallest recorded effort of 10. A line through the two points would
        // still give 50 units at zero effort, yet the expected size is 0, so the result is not
        // simply extended downwards.
        type(QStringLiteral("Maximum_Effort"), QStringLiteral("0"));
        // type has already moved the focus on with Tab, so Enter is pressed in whichever box holds
        // it now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter posts
        QCOMPARE(stored(QStringLiteral("Maximum_Effort"), QStringLiteral("Tickets")).toInt(), 0);
        for (const BackwardField &b : backwardFields()) {
            QCOMPARE(edit(b.field)->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
            QCOMPARE(stored(b.field, QStringLiteral("Tickets")).toInt(), 0);
        }
        QVERIFY(f.reported().join(u'\n').contains(BackwardText::EffortTooSmall));
    }

    // Each row gives a field, the text typed and a part of the message expected. The rows stand
    // for three kinds of refusal: out of range, not a number, and empty although required. The
    // double space in "Maximum  effort (PMS)" is part of the caption and must be kept.
    void refusedValueKeepsTheTextAndPostsNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("rate above range") << "Requirement_Change_Rate" << "1.2"
                                          << "Requirement Change Rate must be between 0.00 and 1.00";
        QTest::newRow("no number") << "Maximum_Effort" << "12x" << "Maximum  effort (PMS) '12x' is not a valid";
        QTest::newRow("required emptied") << "Project_Name" << "" << "Project name must have a value";
    }

    void refusedValueKeepsTheTextAndPostsNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        finishProject(QStringLiteral("Tickets"));
        // Remembered before typing, since the rows cover different fields. Looking it up again by
        // the name Tickets also works for the emptied name, because nothing of that edit may reach
        // the database.
        const QVariant before = stored(field, QStringLiteral("Tickets"));
        // Drops what was recorded during set-up, so the message found below comes from this
        // refusal.
        f.prompter->clear();

        type(field, typed);
        QTRY_VERIFY(edit(field)->hasFocus()); // the focus came back to the box
        QCOMPARE(edit(field)->text(), typed);
        QVERIFY2(f.reported().join(u'\n').contains(message), qPrintable(f.reported().join(u'\n')));
        QVERIFY(f.prompter->texts().join(u'\n').contains(message));

        // Post is tried while the refused text is still in the box; it must neither store the
        // record nor put the old text back.
        QTest::mouseClick(form()->navigatorButton(QStringLiteral("Post")), Qt::LeftButton);
        QCOMPARE(edit(field)->text(), typed);
        QCOMPARE(stored(field, QStringLiteral("Tickets")), before);
        QVERIFY(f.shell->tables().productProject().dataset().isEditing());
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects")), 1);
    }

    // A value typed into a box and not yet stored (the focus still in the
    // box) reaches the database whatever leaves the record: closing the
    // window, choosing another project, connecting another database.
    void typedValueIsPostedWhenTheRecordIsLeft_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("closing") << "close";
        QTest::newRow("another project") << "project";
        QTest::newRow("another database") << "connect";
    }
    void typedValueIsPostedWhenTheRecordIsLeft()
    {
        QFETCH(QString, leaveBy);
        finishProject(QStringLiteral("Tickets"));
        // A second project makes Second the current record and leaves Tickets as one to switch to.
        f.trigger(QStringLiteral("ActCreateProject"));
        finishProject(QStringLiteral("Second"));
        QLineEdit *cost = edit(QStringLiteral("Monthly_Personnel_Cost"));
        cost->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(cost->hasFocus());
        cost->selectAll();
        QTest::keyClicks(cost, QStringLiteral("9000"));
        // Proves the starting point: the new cost is in the box alone and the database still holds
        // 8. Without this check the test could pass on a value stored too early.
        QCOMPARE(stored(QStringLiteral("Monthly_Personnel_Cost"), QStringLiteral("Second")).toInt(), 8);

        if (leaveBy == u"close") {
            QVERIFY(f.window().close());
        } else if (leaveBy == u"project") {
            QVERIFY(f.window().projectSelector()->findText(QStringLiteral("Tickets")) >= 0);
            QComboBox *selector = f.window().projectSelector();
            const int entry = selector->findText(QStringLiteral("Tickets"));
            selector->setCurrentIndex(entry);
            // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the
            // signal is sent by hand to act as a pick from the list.
            Q_EMIT selector->activated(entry);
            QCOMPARE(f.window().projectSelector()->currentText(), QStringLiteral("Tickets"));
        } else {
            f.trigger(QStringLiteral("ActConnectDb")); // the file dialog is cancelled
        }
        // The database can still be read in all three cases: closing the window does not destroy
        // the shell, and cancelling the dialog leaves the old database connected.
        QCOMPARE(stored(QStringLiteral("Monthly_Personnel_Cost"), QStringLiteral("Second")).toInt(), 9000);
    }

    // A typed value the record refuses is not dropped by closing: the user
    // is asked, No keeps the window open with the text for correction, Yes
    // closes it and stores nothing of it.
    void closingWithARefusedValueAsks()
    {
        finishProject(QStringLiteral("Tickets"));
        QLineEdit *effort = edit(QStringLiteral("Maximum_Effort"));
        effort->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(effort->hasFocus());
        effort->selectAll();
        QTest::keyClicks(effort, QStringLiteral("12x"));
        f.prompter->clear();
        // The fixture answers yes by default, so the No has to be queued for the first attempt to
        // close.
        f.prompter->queueAnswer(false);
        QVERIFY(!f.window().close());
        QVERIFY(f.window().isVisible());
        // The question must name both the form and the reason, so that the user knows which text
        // would be lost.
        const QString question = f.prompter->texts().join(u'\n');
        QVERIFY2(question.contains(QStringLiteral("Product/Project data")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("Maximum  effort (PMS) '12x' is not a valid")), qPrintable(question));
        QCOMPARE(effort->text(), QStringLiteral("12x"));
        QVERIFY(f.shell->tables().productProject().dataset().isEditing());

        f.prompter->queueAnswer(true);
        QVERIFY(f.window().close());
        // 20 is the value from finishProject; agreeing to close gives up the typed 12x.
        QCOMPARE(stored(QStringLiteral("Maximum_Effort"), QStringLiteral("Tickets")).toInt(), 20);
    }

    void navigatorCancelGivesUpTheNewProject()
    {
        finishProject(QStringLiteral("Tickets"));
        f.trigger(QStringLiteral("ActCreateProject"));
        QVERIFY(f.ws().newProjectMode());
        QCOMPARE(edit(QStringLiteral("Project_Name"))->text(), Workspace::PlaceholderName);
        type(QStringLiteral("Product_Name_Long"), QStringLiteral("Never mind"));
        // Cancelling does more than undo the typed name: the new record disappears, the count
        // returns to one and the previous project becomes current again.
        QTest::mouseClick(form()->navigatorButton(QStringLiteral("Cancel")), Qt::LeftButton);
        QVERIFY(!f.ws().newProjectMode());
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects")), 1);
        QCOMPARE(f.window().projectSelector()->currentText(), QStringLiteral("Tickets"));
        QCOMPARE(edit(QStringLiteral("Project_Name"))->text(), QStringLiteral("Tickets"));
        QCOMPARE(edit(QStringLiteral("Product_Name_Long"))->text(), QStringLiteral("Ticket system"));
    }

    void escapeEmptiesTheBoxesField()
    {
        finishProject(QStringLiteral("Tickets"));
        // finishProject leaves this field unset, so the 7 is its first value.
        QLineEdit *e = edit(QStringLiteral("Nr_Components"));
        e->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(e->hasFocus());
        QTest::keyClicks(e, QStringLiteral("7"));
        // The first key already puts the record into edit state, before the box is left.
        QVERIFY(f.shell->tables().productProject().dataset().isEditing());
        QTest::keyClick(e, Qt::Key_Escape);
        // Escape must leave the field null, not 0, and the box empty.
        QVERIFY(f.shell->tables().productProject().dataset().value(QStringLiteral("Nr_Components")).isNull());
        QCOMPARE(e->text(), QString());
    }

    void duplicateNameIsReportedAndTheRecordStaysInEdit()
    {
        finishProject(QStringLiteral("Tickets"));
        f.trigger(QStringLiteral("ActCreateProject"));
        finishProject(QStringLiteral("Second"));
        // Renames the current project Second to a name already taken. The clash is expected when
        // the record is posted, not when the box is left.
        type(QStringLiteral("Project_Name"), QStringLiteral("Tickets"));
        QTest::mouseClick(form()->navigatorButton(QStringLiteral("Post")), Qt::LeftButton);
        QVERIFY2(f.reported().join(u'\n').contains(ProductProjectText::DuplicateName),
                 qPrintable(f.reported().join(u'\n')));
        QVERIFY(f.shell->tables().productProject().dataset().isEditing());
        QCOMPARE(edit(QStringLiteral("Project_Name"))->text(), QStringLiteral("Tickets"));
        // The stored row keeps its old name although the box shows Tickets, so the user can
        // correct the text and post again.
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects where Project_Name = 'Second'")), 1);
    }

    void productivityFilteredAndCharted()
    {
        finishProject(QStringLiteral("Tickets"));
        f.db().exec(QStringLiteral("delete from Productivitys"));
        // The sizes are added out of order (100, 300, 200) on purpose, because the chart points
        // are expected sorted by size.
        experience(QStringLiteral("KLOC"), 100, 10);
        experience(QStringLiteral("KLOC"), 300, 40);
        experience(QStringLiteral("KLOC"), 200, 30);
        experience(QStringLiteral("KLOC"), 150, 20, QStringLiteral("EVOL"));
        experience(QStringLiteral("FCPT"), 50, 5);
        TfrmProductivityDG *w = showProductivity();
        QVERIFY(w);
        QVERIFY(f.shell->docks().isShown(TfrmProductivityDG::ComponentName));
        // The type and technology start from the project's.
        QCOMPARE(f.window().helpContextFor(w->grid()), ProductivityRowsLogic::HelpContext);
        // Both filters follow the current project, DEVL and PROC, so the EVOL row is left out
        // until the type filter is changed.
        QCOMPARE(w->typeCombo()->currentData().toString(), QStringLiteral("DEVL"));
        QCOMPARE(w->technologyCombo()->currentData().toString(), QStringLiteral("PROC"));

        pickKloc(w);
        QCOMPARE(w->sizeUnitCombo()->currentData().toString(), QStringLiteral("KLOC"));
        // Of the five rows, the EVOL one and the FCPT one fall outside the filter, which leaves
        // three.
        QCOMPARE(w->model()->rowCount(), 3);
        QVERIFY(w->chartShown());
        QCOMPARE(w->chart()->title(), TfrmProductivityDG::FilterTitle);
        // The rows were posted again: their costs follow the project (8 a month).
        const QList<QPointF> costs{{100, 80}, {200, 240}, {300, 320}};
        // Each cost is person-months times the monthly cost of 8: 10 gives 80, 30 gives 240 and 40
        // gives 320, in place of the 1 inserted. The overhead rate of 0.2 does not enter.
        QCOMPARE(points(w->pointSeries()), costs);
        QCOMPARE(points(w->lineSeries()), costs);
        const auto axes = w->chart()->axes(Qt::Horizontal);
        QCOMPARE(axes.first()->titleText(), QStringLiteral("Nr Units (KLOC)"));
        QCOMPARE(w->chart()->axes(Qt::Vertical).first()->titleText(), QStringLiteral("Total Costs(K)"));

        pickIn(w->typeCombo(), QStringLiteral("All"));
        // Only the type filter is widened; the unit filter still holds, so the EVOL row joins and
        // the FCPT row stays out. Its cost is 20 x 8 = 160.
        QCOMPARE(w->model()->rowCount(), 4);
        QVERIFY(points(w->pointSeries()).contains(QPointF(150, 160)));

        // A click on the person-months title charts them, with the planned maximum effort.
        QHeaderView *header = w->grid()->horizontalHeader();
        const int column = w->model()->columnOf(QStringLiteral("Nr_Person_Months"));
        // The click goes to the header's viewport, which receives the mouse events, 5 pixels
        // inside the column so that it does not land on the resize edge.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        QCOMPARE(w->chartField(), QStringLiteral("Nr_Person_Months"));
        QCOMPARE(w->chart()->title(), QStringLiteral("Person Months / Nr Units"));
        QCOMPARE(points(w->pointSeries()), (QList<QPointF>{{100, 10}, {150, 20}, {200, 30}, {300, 40}}));
        // The limit is a level line at the project's maximum effort of 20, drawn from the smallest
        // size shown, 100, to the largest, 300.
        QCOMPARE(points(w->limitSeries()), (QList<QPointF>{{100, 20}, {300, 20}}));
        QCOMPARE(w->chart()->axes(Qt::Vertical).first()->titleText(), QStringLiteral("Person Months"));

        // One row shown: no chart.
        pickIn(w->typeCombo(), QStringLiteral("Evol"));
        QCOMPARE(w->model()->rowCount(), 1);
        QVERIFY(!w->chartShown());
    }

    void productivityCsvImportedFromTheWindow()
    {
        finishProject(QStringLiteral("Tickets"));
        f.db().exec(QStringLiteral("delete from Productivitys"));
        TfrmProductivityDG *w = showProductivity();
        QVERIFY(w);
        // Sets the filter to the unit of the file, so the imported rows fall within what the grid
        // shows.
        pickKloc(w);
        const QString file = f.root(QStringLiteral("experience.csv"));
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // The file exercises several conversions: locs is read as KLOC, empty leading cells take
        // the values of the record above, and 35,5 with a decimal comma becomes 35.5. Gamma's
        // 1000000 person-months is there to be refused.
        csv.write("SizeUnit;ProjectType;Technology;Name;Units;PM\n"
                  "locs;DEVL;PROC;Alpha;120;35,5\n"
                  ";;;Beta;200;50\n"
                  ";;;Gamma;300;1000000\n");
        csv.close();
        f.prompter->queueFile(file);
        f.prompter->clear();
        w->csvImportAction()->trigger();

        QCOMPARE(f.prompter->dialogs().last().filter, QStringLiteral("CSV files (*.csv)|*.csv"));
        // Alpha and Beta are stored; the refusal of Gamma does not undo the records before it.
        QCOMPARE(f.count(QStringLiteral("select count(*) from Productivitys where Project_Type = 'DEVL' "
                                        "and Project_Technology = 'PROC' and Productivity_Type = 'KLOC'")),
                 2);
        QCOMPARE(f.db().scalar(QStringLiteral("select Nr_Person_Months from Productivitys where Productivity_Name = 'Alpha'"))
                     .toDouble(),
                 35.5);
        // The refused record: its message names the line; the row waits in the grid for correction.
        QVERIFY2(f.prompter->texts().join(u'\n').contains(QStringLiteral("\r\n004 KLOC DEVL PROC Gamma 300 1000000")),
                 qPrintable(f.prompter->texts().join(u'|')));
        // Two stored rows plus the refused one, still unposted and in edit state. The chart stays
        // hidden meanwhile.
        QCOMPARE(w->model()->rowCount(), 3);
        QVERIFY(f.shell->tables().productivity().dataset().isEditing());
        QVERIFY(!w->chartShown());
    }

    // The rows shown always match the filter that names them: a CSV file of
    // another size unit is shown under its own unit (grid and chart), and
    // another database's filters do not keep the old database's values.
    void productivityFilterHoldsAfterEveryRefill()
    {
        finishProject(QStringLiteral("Tickets"));
        f.db().exec(QStringLiteral("delete from Productivitys"));
        experience(QStringLiteral("FCPT"), 100, 10);
        experience(QStringLiteral("FCPT"), 200, 30);
        TfrmProductivityDG *w = showProductivity();
        QVERIFY(w);
        // The filter is deliberately set to function points, a unit other than the file's, so the
        // import has to move it.
        pickIn(w->sizeUnitCombo(), QStringLiteral("Function"));
        QCOMPARE(w->sizeUnitCombo()->currentData().toString(), QStringLiteral("FCPT"));
        const QString file = f.root(QStringLiteral("kloc.csv"));
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("SizeUnit;ProjectType;Technology;Name;Units;PM\n"
                  "locs;DEVL;PROC;Alpha;120;35,5\n"
                  ";;;Beta;200;50\n"
                  ";;;Gamma;300;80\n");
        csv.close();
        // Called with the path directly, so no file dialog needs to be scripted.
        w->importCsvFile(file);
        QCOMPARE(w->sizeUnitCombo()->currentData().toString(), QStringLiteral("KLOC"));
        QCOMPARE(w->model()->rowCount(), 3);
        // The unit is checked row by row, because a right row count alone would not show that the
        // rows match the filter.
        const int unitColumn = w->model()->columnOf(QStringLiteral("Productivity_Type"));
        QVERIFY(unitColumn >= 0);
        for (int row = 0; row < w->model()->rowCount(); ++row)
            QCOMPARE(w->model()->index(row, unitColumn).data().toString(), QStringLiteral("KLOC"));
        QCOMPARE(w->chart()->axes(Qt::Horizontal).first()->titleText(), QStringLiteral("Nr Units (KLOC)"));
        QCOMPARE(points(w->pointSeries()).size(), 3);

        // Another database: its project has no technology yet, so the
        // filter shows every technology, and the combos hold its codes.
        QCOMPARE(w->technologyCombo()->currentData().toString(), QStringLiteral("PROC"));
        f.prompter->queueChoice(0); // in a folder
        f.prompter->queueFile(f.root(QStringLiteral("second/ProductProjects.DB")));
        f.trigger(QStringLiteral("ActCreDb"));
        // The new connection is awaited by its directory before the filter is read, since the old
        // database's values would otherwise still be seen.
        QTRY_VERIFY(f.db().directory().contains(QStringLiteral("second")));
        // The logic's filter and the combo box are checked separately, as the two must agree.
        QCOMPARE(f.shell->tables().productivity().filter().projectTechnology, ProductivityFilter::All);
        QCOMPARE(w->technologyCombo()->currentData().toString(), ProductivityFilter::All);
    }
};

// Supplies main with the application object and runs the test slots. The moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestForms)
#include "tst_gui_forms.moc"
