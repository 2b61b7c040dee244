/*
 * Runs DatasetModel, the Qt item model over a Dataset, through Qt Test, together with the window
 * definitions, navigator helpers and validation that work on the same dataset. Apart from the
 * check of the definitions, a test adds a project to a freshly made fixture, builds a grid logic
 * and calls RefreshForProject to load its rows. Where the model is tested, it is attached to the
 * logic's dataset before that refresh, so opening the dataset has to reach it as a change. Tests
 * then act on the dataset or the model and compare the two, with SQL counts as the proof of what
 * was stored. Messages and refusals come back through the fixture's status bar and prompter, which
 * are shared by the steps of a test and cleared where a leftover could be mistaken for a new one.
 */
#include "immutable_file.h"
#include "table_fixture.h"

#include "base/run_action.h"
#include "tables/dataset.h"
#include "tables/dataset_model.h"
#include "tables/factor_tables.h"
#include "tables/measurement_tables.h"
#include "tables/table_window_defs.h"
#include "tables/validation.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// The logic a window definition gets in the program.
std::unique_ptr<SimpleGridLogic> makeLogic(const TableContext &context, const TableWindowDef &def)
{
    // Measurement windows are found by their class in a table of definitions and share one
    // factory. The quality, risk, resource and influence windows have logic classes of their own
    // and are told apart by name below.
    if (const MeasurementTableDef *m = findMeasurementTable(def.windowClass))
        return createMeasurementLogic(context, *m);
    if (def.windowClass == QLatin1String("TfrmQualityDg"))
        return std::make_unique<QualityTableLogic>(context);
    if (def.windowClass == QLatin1String("TfrmRisksDG"))
        return std::make_unique<RiskTableLogic>(context);
    if (def.windowClass == QLatin1String("TfrmResourcesDG"))
        return std::make_unique<ResourceTableLogic>(context);
    // This is the fall-through: a class that matched nothing above and is not TfrmInfluence_A gets
    // window B. A new kind of window therefore needs its own branch before this line, or it would
    // be tested with influence logic.
    const InfluenceWindow w = def.windowClass == QLatin1String("TfrmInfluence_A") ? InfluenceWindow::A : InfluenceWindow::B;
    // The last argument is a callable that the logic can ask, not a fixed string. Here it gives
    // the same text at each call.
    return std::make_unique<InfluenceTableLogic>(context, w, [] { return QStringLiteral("FCPT"); });
}

// The first choice of every lookup column and a valid value for every
// other editable grid column, so that a new row can be posted.
void fillRow(Dataset &ds)
{
    // The dataset must already be in a new or edited row. Columns are filled in grid order, and
    // the planned score comes after the loop so that it replaces whatever the loop put there.
    for (const FieldDef &f : ds.gridFields()) {
        if (f.readOnly)
            continue;
        // Lookup comes before the tests on kind, so that such a column gets the text of a real
        // choice and not a made-up value. With no choices the column stays as it was.
        if (f.isLookup()) {
            const QList<LookupChoice> choices = ds.lookupChoices(f.name);
            if (!choices.isEmpty())
                ds.setValue(f.name, choices.first().text);
        } else if (f.kind == FieldKind::String) {
            // The number follows the record count, so rows posted one after another get different
            // texts. Several string columns in one row get the same text.
            ds.setValue(f.name, QStringLiteral("Row ") + QString::number(ds.recordCount()));
        } else if (ds.isNull(f.name) && f.kind == FieldKind::Integer) {
            // Numbers are set just where the row has none, so defaults that came with the append
            // survive. The lower bound of the column's rule is used because it lies within the
            // range; a column without a range gets 1.
            const IntegerRange *range = integerRange(f.rule);
            ds.setValue(f.name, range ? range->min : 1);
        } else if (ds.isNull(f.name)) {
            const NumericRange *range = floatRange(f.rule);
            ds.setValue(f.name, range ? range->min : 1.0);
        }
    }
    // A planned score equal to the median is always within its limits.
    if (ds.findField(QStringLiteral("Planned_Score")))
        ds.setValue(QStringLiteral("Planned_Score"), ds.value(QStringLiteral("Median_Score")));
}

} // namespace

// The test functions share one fixture. Its template is built once in initTestCase, and init
// renews the working state, so a test may close the database or leave rows behind without
// affecting the next.
class TestDatasetModel : public QObject
{
    Q_OBJECT

    TableFixture f;

    // Makes one data row per window definition, tagged with the window class so that a failure
    // names the window. The column name must match the QFETCH in the tests that use it.
    static void addWindows()
    {
        QTest::addColumn<QString>("window");
        for (const TableWindowDef &def : tableWindowDefs())
            QTest::newRow(qPrintable(def.windowClass)) << def.windowClass;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Numbers are compared as text further down, for example 0.123456789. A fixed default
        // locale keeps the decimal point from depending on the machine.
        QLocale::setDefault(QLocale::c());
        // A failure here makes Qt Test leave out all the test functions, since none of them could
        // work without the template.
        QVERIFY(f.buildTemplate());
    }

    // Qt Test calls this before each test function and again before each of its data rows, so
    // every window in a data-driven test starts from a new state.
    void init() { f.fresh(); }

    // The definitions the generic window builds itself from.
    void definitions()
    {
        // Each definition is flattened to one string, so that a single comparison covers the
        // number of windows, their order and the listed properties.
        QStringList rows;
        for (const TableWindowDef &def : tableWindowDefs())
            rows << QStringLiteral("%1|%2|%3|%4|%5").arg(def.componentName, def.caption, def.viewAction, def.defaultDock)
                        .arg(def.navigatorButtons.size());
        // The last part is the number of navigator buttons: 9 for the table windows, 7 for the two
        // influence windows. Those two have no caption, which shows as two bars in a row.
        const QStringList expected{
            u"frmActorsDG|Actors Table|ActShowActors|PageControlProject|9"_s,
            u"frmUse_CasesDG|Usecase Table|ActShowUse_Cases|PageControlProject|9"_s,
            u"frmObjectsDG|Object Table|ActShowObjects|PageControlProject|9"_s,
            u"frmInterfacesDG|Interface Table|ActShowInterfaces|PageControlProject|9"_s,
            u"frmComponentsDG|Component Table|ActShowComponents|PageControlProject|9"_s,
            u"frmTestCasesDG|Testcase Table|ActShowTestCase|PageControlProject|9"_s,
            u"frmQualityDg|Quality Table|ActShowQuality|PageControlProject|9"_s,
            u"frmRisksDG|Risk Table|ActShowRisks|PageControlProject|9"_s,
            u"frmResourcesDG|Resource Table|ActShowResources|PageControlRow_2_2|9"_s,
            u"frmInfluence_A||ActShowInfluenceTable|PageControlRow_2_2|7"_s,
            u"frmInfluence_B||ActShowInfluenceTable|PageControlRow_2_2|7"_s,
        };
        QCOMPARE(rows, expected);
        // One lookup takes several kinds of name: a file name in lower case, an action, a table
        // name and a component name. Where two windows share a name, as with Influences, the
        // earlier definition wins, here window A.
        QCOMPARE(findTableWindowDef(QStringLiteral("objects.db"))->windowClass, QStringLiteral("TfrmObjectsDG"));
        QCOMPARE(findTableWindowDef(QStringLiteral("ActShowRisks"))->windowClass, QStringLiteral("TfrmRisksDG"));
        QCOMPARE(findTableWindowDef(QStringLiteral("Influences"))->windowClass, QStringLiteral("TfrmInfluence_A"));
        QCOMPARE(findTableWindowDef(QStringLiteral("frmInfluence_B"))->windowClass, QStringLiteral("TfrmInfluence_B"));
        // A name without a window gives a null pointer, so callers with an unknown name have to
        // check before they use the result.
        QCOMPARE(findTableWindowDef(QStringLiteral("Productivitys")), nullptr);

        // Separators become a dash, so their places are checked along with the order of the
        // actions.
        QStringList menu;
        for (const MenuItemDef &item : dataTablePopupMenu().items)
            menu << (item.isSeparator() ? QStringLiteral("-") : item.action);
        QCOMPARE(menu.join(u' '), QStringLiteral("ActResetTable ActRefreshTable - ActUndock ActHideTable - ActPreView "
                                                 "ActPrint ActPrintToFile ActPrintToClipboard"));
    }

    // Every window's grid, driven through its whole life under the model
    // tester: open, append and cancel, append and post, insert before the
    // first row and cancel, edit and cancel, delete, refresh, close.
    void modelTesterOverEveryWindow_data() { addWindows(); }
    void modelTesterOverEveryWindow()
    {
        QFETCH(QString, window);
        const TableWindowDef &def = *findTableWindowDef(window);
        f.project = f.addProject(QStringLiteral("P"));
        // The logic owns the dataset that the model and the tester work on. Being declared first
        // it is destroyed last, after both of them.
        std::unique_ptr<SimpleGridLogic> logic = makeLogic(f.context(), def);
        Dataset &ds = logic->dataset();
        DatasetModel model(ds, f.statusBar, f.prompter);
        // The tester listens to the model's signals and checks its structure after each change,
        // failing the running test on a breach. It must live through all the steps below,
        // including those with no comparison of their own.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Nothing is loaded yet, so the model is empty. The refresh that follows must announce its
        // rows to a model that is already attached.
        QCOMPARE(model.rowCount(), 0);
        logic->RefreshForProject();
        const QList<FieldDef> columns = def.gridColumns();
        QCOMPARE(model.columnCount(), int(columns.size()));
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), columns.at(c).title());
        // This can be above zero even for a new project, since the quality table has rows after
        // its first refresh. Later counts are therefore relative to it.
        const int shown = model.rowCount();
        QCOMPARE(shown, ds.recordCount());

        // Both spies start before the append, so their counts cover the append and the cancel and
        // nothing earlier.
        QSignalSpy aboutToInsert(&model, &QAbstractItemModel::rowsAboutToBeInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        ds.append();
        QCOMPARE(aboutToInsert.size(), 1);
        QCOMPARE(model.rowCount(), shown + 1);
        // The new row comes after the existing ones, so its index is the old row count: with 4
        // rows shown it is row 4. The star marks a row that has not been posted.
        QCOMPARE(model.headerData(shown, Qt::Vertical).toString(), QStringLiteral("*"));
        // Cancelling a new row takes it out again, and the model must say so with one removal and
        // not with a reset.
        ds.cancel();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.rowCount(), shown);

        ds.append();
        fillRow(ds);
        // runAction gives false when the action was stopped. The status bar then holds the reason,
        // which is why its text is used as the failure message.
        QVERIFY2(runAction(f.prompter, [&] { ds.post(); }), qPrintable(f.statusBar.shownText()));
        // The factor windows read their rows again after a post.
        const int posted = model.rowCount();
        QCOMPARE(posted, ds.recordCount());
        // A lower bound is used and not shown + 1, because a logic that reads its rows again
        // decides anew what is shown.
        QVERIFY(posted >= shown);

        // An insert goes before the current row, so moving to the first row puts the new one at
        // the top. After the cancel the current row is row 0 again, and that is the row put into
        // editing next.
        ds.first();
        ds.insert();
        QCOMPARE(model.rowCount(), posted + 1);
        ds.cancel();
        ds.edit();
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("I"));
        ds.cancel();
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral(">"));
        ds.last();
        ds.deleteRecord();
        QCOMPARE(model.rowCount(), posted - 1);
        // The count is compared with the dataset and not with posted - 1, since a refresh may
        // itself add rows for some windows.
        logic->RefreshForProject();
        QCOMPARE(model.rowCount(), ds.recordCount());
        // Model columns and the definition's grid columns have the same order, so column c can be
        // looked up by name in the dataset.
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                QCOMPARE(model.data(model.index(r, c)).toString(), ds.displayText(r, columns.at(c).name));
        // The model is still attached, so closing the dataset must empty it while the tester
        // watches.
        ds.close();
        QCOMPARE(model.rowCount(), 0);
    }

    // A value the field refuses keeps the typed text in the cell, reports
    // the column and the reason, leaves the row in editing and stops its post
    // until corrected; then the row posts with what was typed.
    void refusedValueKeepsTextAndPostsNothing()
    {
        f.project = f.addProject(QStringLiteral("P"));
        std::unique_ptr<SimpleGridLogic> logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        Dataset &ds = logic->dataset();
        DatasetModel model(ds, f.statusBar, f.prompter);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        logic->RefreshForProject();
        ds.append();
        const int row = ds.currentRow();
        const int name = model.columnOf(QStringLiteral("Object_Name"));
        const int type = model.columnOf(QStringLiteral("l_Object_Type"));
        const int relations = model.columnOf(QStringLiteral("Nr_Relations"));
        // The name and type are filled with acceptable values first, so that the refused column is
        // what stops the post. The name also serves to find the stored row at the end.
        QVERIFY(model.setData(model.index(row, name), QStringLiteral("Customer")));
        QVERIFY(model.setData(model.index(row, type), ds.lookupChoices(QStringLiteral("l_Object_Type")).first().text));

        // False means that the value did not reach the dataset. The model keeps the text itself
        // and gives it back for both display and editing, while the dataset field stays null, as
        // checked below.
        QVERIFY(!model.setData(model.index(row, relations), QStringLiteral("many")));
        QCOMPARE(model.data(model.index(row, relations), Qt::EditRole).toString(), QStringLiteral("many"));
        QCOMPARE(model.data(model.index(row, relations)).toString(), QStringLiteral("many"));
        QVERIFY(model.data(model.index(row, relations), DatasetModel::RefusedRole).toBool());
        // The message is made of the column title, the typed text in quotes and the reason. The
        // title here is "# Relations", not the field name.
        const QString message = QStringLiteral("# Relations 'many' is not a valid integer value");
        QCOMPARE(f.statusBar.shownText(), message);
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QVERIFY(ds.isNull(QStringLiteral("Nr_Relations")));

        // The post is expected to give the same message as the refused entry. Without clearing,
        // the old message would satisfy the comparison even if the post reported nothing.
        f.statusBar.ClearMessages();
        QVERIFY(!runAction(f.prompter, [&] { ds.post(); }));
        QCOMPARE(f.statusBar.shownText(), message);
        QCOMPARE(ds.state(), Dataset::State::Insert);
        // The stopped post also selects the field at fault, so that a window can take the user to
        // it.
        QCOMPARE(ds.selectedField(), QStringLiteral("Nr_Relations"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects")), 0);

        // An accepted value replaces the refused text and lifts the refusal of that cell, after
        // which the same post goes through.
        QVERIFY(model.setData(model.index(row, relations), QStringLiteral("3")));
        QVERIFY(!model.data(model.index(row, relations), DatasetModel::RefusedRole).toBool());
        QVERIFY(runAction(f.prompter, [&] { ds.post(); }));
        // The fixture's count gives the integer the query returns. Here that is the stored
        // Nr_Relations, not a number of rows.
        QCOMPARE(f.count(QStringLiteral("select Nr_Relations from Objects where Object_Name = 'Customer'")), 3);
    }

    // A refused text goes with the row it was typed in: cancelling drops it.
    void cancelForgetsRefusedText()
    {
        f.project = f.addProject(QStringLiteral("P"));
        std::unique_ptr<SimpleGridLogic> logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        Dataset &ds = logic->dataset();
        DatasetModel model(ds, f.statusBar, f.prompter);
        logic->RefreshForProject();
        ds.append();
        const int rate = model.columnOf(QStringLiteral("Change_Rate"));
        // The project has no objects, so the appended row is row 0.
        QVERIFY(!model.setData(model.index(0, rate), QStringLiteral("x1")));
        QVERIFY(model.hasRefusedValues());
        // The model has to notice that the row is gone. A text kept by position would otherwise
        // turn up in whatever row came to stand there next.
        ds.cancel();
        QVERIFY(!model.hasRefusedValues());
        QCOMPARE(model.rowCount(), 0);
    }

    // Editing a cell of another row first leaves the row being edited; an
    // untouched new row above it disappears and the edit still reaches the
    // row that was clicked.
    void editAnotherRowFindsItByIdentity()
    {
        f.project = f.addProject(QStringLiteral("P"));
        // The rows are written with SQL before the logic is built, so the refresh finds them as
        // stored rows.
        for (const char *n : {"A", "B", "C"})
            f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type) values (:p, :n, 'FILE')"),
                      {{QStringLiteral("p"), f.project}, {QStringLiteral("n"), QString::fromLatin1(n)}});
        std::unique_ptr<SimpleGridLogic> logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        Dataset &ds = logic->dataset();
        DatasetModel model(ds, f.statusBar, f.prompter);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        logic->RefreshForProject();
        ds.first();
        ds.insert(); // an untouched new row at the top: A, B, C move down
        QCOMPARE(model.rowCount(), 4);
        const int keys = model.columnOf(QStringLiteral("Nr_Keys"));
        // Before this call the rows are new, A, B, C, with C at index 3. Leaving the untouched new
        // row removes it and C moves to index 2, so the old index would point past the end. The
        // model must remember which row was meant before it leaves the current one.
        QVERIFY(model.setData(model.index(3, keys), QStringLiteral("7"))); // "C" as shown
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(ds.value(QStringLiteral("Object_Name")).toString(), QStringLiteral("C"));
        QVERIFY(runAction(f.prompter, [&] { ds.post(); }));
        QCOMPARE(f.count(QStringLiteral("select Nr_Keys from Objects where Object_Name = 'C'")), 7);
    }

    // The model reads its cells from the rows the dataset holds: with the
    // connection gone every cell still shows, so no cell costs a statement.
    void cellsAreReadWithoutTheDatabase()
    {
        f.project = f.addProject(QStringLiteral("P"));
        // The names run from O00 to O49. The padding makes text order agree with number order, so
        // row r holds Nr_Keys r whether the rows are sorted by name or come as inserted.
        for (int i = 0; i < 50; ++i)
            f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type, Nr_Keys) "
                                     "values (:p, :n, 'DATA', :k)"),
                      {{QStringLiteral("p"), f.project}, {QStringLiteral("n"), QStringLiteral("O%1").arg(i, 2, 10, QLatin1Char('0'))},
                       {QStringLiteral("k"), i}});
        std::unique_ptr<SimpleGridLogic> logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        DatasetModel model(logic->dataset(), f.statusBar, f.prompter);
        logic->RefreshForProject();
        QCOMPARE(model.rowCount(), 50);
        // The rows have been loaded by the refresh. From here on a cell that needed a statement
        // would have no connection to run it on.
        f.db.close();
        const int type = model.columnOf(QStringLiteral("l_Object_Type"));
        const int keys = model.columnOf(QStringLiteral("Nr_Keys"));
        for (int r = 0; r < model.rowCount(); ++r) {
            // The results are dropped, because the point is that each role can be asked for in
            // each cell without the database.
            for (int c = 0; c < model.columnCount(); ++c)
                for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::TextAlignmentRole)})
                    model.data(model.index(r, c), role);
            // The stored code is DATA. Its readable text comes from a lookup, which must therefore
            // be held in memory as well.
            QCOMPARE(model.data(model.index(r, type)).toString(), QStringLiteral("Data table"));
            QCOMPARE(model.data(model.index(r, keys)).toInt(), r);
        }
    }

    // What a view needs to show an edited row right: the whole row repaints,
    // the row mark leaves the row it was on, numbers sit to the right, and a
    // float reads back with all its digits.
    void rowShowsItsEdits()
    {
        f.project = f.addProject(QStringLiteral("P"));
        for (const char *n : {"A", "B", "C"})
            f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type, Nr_Keys, Change_Rate) "
                                     "values (:p, :n, 'FILE', 5, 0.123456789)"),
                      {{QStringLiteral("p"), f.project}, {QStringLiteral("n"), QString::fromLatin1(n)}});
        std::unique_ptr<SimpleGridLogic> logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        Dataset &ds = logic->dataset();
        DatasetModel model(ds, f.statusBar, f.prompter);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        logic->RefreshForProject();
        QCOMPARE(model.rowCount(), 3);
        const int name = model.columnOf(QStringLiteral("Object_Name"));
        const int keys = model.columnOf(QStringLiteral("Nr_Keys"));
        const int rate = model.columnOf(QStringLiteral("Change_Rate"));
        // A column that is not found would give an invalid index and misleading failures further
        // down, so this is checked first.
        QVERIFY(name >= 0 && keys >= 0 && rate >= 0);

        // The role combines horizontal and vertical flags. Masking keeps the horizontal part:
        // right plus vertically centred is 0x82, and 0x02 remains, which equals AlignRight.
        const auto alignment = [&](int column) {
            return Qt::Alignment(model.data(model.index(0, column), Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(alignment(keys), Qt::AlignRight);
        QCOMPARE(alignment(rate), Qt::AlignRight);
        QCOMPARE(alignment(name), Qt::AlignLeft);
        // Qt's default number format keeps six significant digits and would give 0.123457. An
        // editor opened on that text would store a rounded value.
        QCOMPARE(model.data(model.index(0, rate), Qt::EditRole).toString(), QStringLiteral("0.123456789"));

        ds.first();
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral(">"));
        // The spy is made after the move to the first row, so it records just the move from row 0
        // to row 2.
        QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
        ds.moveTo(2);
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString());
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral(">"));
        // The signal carries an orientation, a first and a last section. Spreading the ranges into
        // single rows accepts one signal for 0 to 2 as well as separate ones for 0 and 2.
        QList<int> repainted;
        for (const QList<QVariant> &args : header)
            if (args.at(0).value<Qt::Orientation>() == Qt::Vertical)
                for (int r = args.at(1).toInt(); r <= args.at(2).toInt(); ++r)
                    repainted << r;
        QVERIFY2(repainted.contains(0), "the mark on row 0 is not repainted away");
        QVERIFY(repainted.contains(2));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(2, keys), QStringLiteral("6")));
        QVERIFY(!changed.isEmpty());
        // One signal has to cover row 2 from column 0 to the last column. Further, narrower
        // signals are allowed, so the loop looks for one match and does not check each signal.
        bool wholeRow = false;
        for (const QList<QVariant> &args : changed) {
            const QModelIndex from = args.at(0).toModelIndex();
            const QModelIndex to = args.at(1).toModelIndex();
            wholeRow = wholeRow || (from.row() == 2 && to.row() == 2 && from.column() == 0 && to.column() == model.columnCount() - 1);
        }
        QVERIFY2(wholeRow, "the changed row is not repainted across all its columns");
    }

    // Typing the stored value back over a refused text is a correction like
    // any other: the refusal goes and the row posts.
    void storedValueTypedBackEndsTheRefusal()
    {
        f.project = f.addProject(QStringLiteral("P"));
        f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type, Nr_Keys) values (:p, 'A', 'FILE', 5)"),
                  {{QStringLiteral("p"), f.project}});
        std::unique_ptr<SimpleGridLogic> logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        Dataset &ds = logic->dataset();
        DatasetModel model(ds, f.statusBar, f.prompter);
        logic->RefreshForProject();
        const int keys = model.columnOf(QStringLiteral("Nr_Keys"));
        const QModelIndex cell = model.index(0, keys);
        // The stored 5 is untouched by this: the refused text lives in the model, and the dataset
        // still holds the old value.
        QVERIFY(!model.setData(cell, QStringLiteral("lots")));
        QVERIFY(model.data(cell, DatasetModel::RefusedRole).toBool());
        // The typed 5 equals what the dataset already holds. If the model skipped unchanged values
        // before clearing the refusal, the cell would stay refused and the post would be stopped.
        QVERIFY(model.setData(cell, QStringLiteral("5")));
        QVERIFY(!model.data(cell, DatasetModel::RefusedRole).toBool());
        QCOMPARE(model.data(cell).toString(), QStringLiteral("5"));
        QVERIFY(!model.hasRefusedValues());
        QVERIFY2(runAction(f.prompter, [&] { ds.post(); }), qPrintable(f.statusBar.shownText()));
        QCOMPARE(ds.state(), Dataset::State::Browse);
    }

    // With several refused cells the post names the first one in grid order,
    // whichever was typed first.
    void postRefusalNamesFirstRefusedColumn()
    {
        f.project = f.addProject(QStringLiteral("P"));
        std::unique_ptr<SimpleGridLogic> logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        Dataset &ds = logic->dataset();
        DatasetModel model(ds, f.statusBar, f.prompter);
        logic->RefreshForProject();
        ds.append();
        const int keys = model.columnOf(QStringLiteral("Nr_Keys"));
        const int rate = model.columnOf(QStringLiteral("Change_Rate"));
        const int relations = model.columnOf(QStringLiteral("Nr_Relations"));
        // The column numbers are sorted so that the test follows the grid order, wherever the
        // definition places these three columns.
        QList<int> refused{keys, rate, relations};
        std::sort(refused.begin(), refused.end());
        // Typed last to first, so that the order of typing is not the answer.
        for (auto it = refused.crbegin(); it != refused.crend(); ++it)
            QVERIFY(!model.setData(model.index(0, *it), QStringLiteral("x")));
        // The refused entries have reported messages of their own, so the bar is emptied to leave
        // just what the post says.
        f.statusBar.ClearMessages();
        QVERIFY(!runAction(f.prompter, [&] { ds.post(); }));
        const QString first = model.fieldName(refused.first());
        QCOMPARE(ds.selectedField(), first);
        // The space after the title makes sure that the whole title was matched and not the
        // beginning of a longer one.
        QVERIFY2(f.statusBar.shownText().startsWith(ds.findField(first)->title() + u' '), qPrintable(f.statusBar.shownText()));
    }

    // Which navigator buttons can act, by where the current row is and
    // whether it is being edited.
    void navigatorButtonsFollowTheRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("enabled");
        // The button travels as an int because its column is declared as int. The test turns it
        // back into a NavigatorButton.
        const auto add = [](const char *name, int row, bool editing, NavigatorButton b, bool enabled) {
            QTest::newRow(name) << row << editing << int(b) << enabled;
        };
        // The rows refer to a table of three records, so 0 is the first, 1 the middle and 2 the
        // last.
        add("first row: First", 0, false, NavigatorButton::First, false);
        add("first row: Prior", 0, false, NavigatorButton::Prior, false);
        add("first row: Next", 0, false, NavigatorButton::Next, true);
        add("middle row: Prior", 1, false, NavigatorButton::Prior, true);
        add("middle row: Last", 1, false, NavigatorButton::Last, true);
        add("last row: Next", 2, false, NavigatorButton::Next, false);
        add("last row: Last", 2, false, NavigatorButton::Last, false);
        add("last row: First", 2, false, NavigatorButton::First, true);
        // Next differs by state on the last row: it is off while browsing, as above, and on while
        // the row is being edited.
        add("last row editing: Next", 2, true, NavigatorButton::Next, true);
        // Edit and Post are opposites: editing turns the first off and the second on. Cancel goes
        // with Post.
        add("browsing: Edit", 1, false, NavigatorButton::Edit, true);
        add("editing: Edit", 1, true, NavigatorButton::Edit, false);
        add("browsing: Post", 1, false, NavigatorButton::Post, false);
        add("editing: Post", 1, true, NavigatorButton::Post, true);
        add("editing: Cancel", 1, true, NavigatorButton::Cancel, true);
    }
    void navigatorButtonsFollowTheRow()
    {
        QFETCH(int, row);
        QFETCH(bool, editing);
        QFETCH(int, button);
        QFETCH(bool, enabled);
        f.project = f.addProject(QStringLiteral("P"));
        for (const char *n : {"A", "B", "C"})
            f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type) values (:p, :n, 'FILE')"),
                      {{QStringLiteral("p"), f.project}, {QStringLiteral("n"), QString::fromLatin1(n)}});
        std::unique_ptr<SimpleGridLogic> logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        Dataset &ds = logic->dataset();
        logic->RefreshForProject();
        // The data rows take index 2 for the last row, which holds just when there are exactly
        // three records.
        QCOMPARE(ds.recordCount(), 3);
        ds.moveTo(row);
        if (editing)
            ds.edit();
        // Makes sure that the row is in the intended state before the button is judged. No model
        // is needed, since the buttons depend on the dataset alone.
        QCOMPARE(ds.isEditing(), editing);
        QCOMPARE(navigatorButtonEnabled(ds, NavigatorButton(button)), enabled);
    }

    // A field's exit rule belongs to editing: leaving a box while browsing
    // runs nothing.
    void exitRuleRunsOnlyWhileEditing()
    {
        f.project = f.addProject(QStringLiteral("P"));
        f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type) values (:p, 'A', 'FILE')"),
                  {{QStringLiteral("p"), f.project}});
        std::unique_ptr<SimpleGridLogic> logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        Dataset &ds = logic->dataset();
        logic->RefreshForProject();
        int runs = 0;
        // The rule only counts its calls, so the test sees whether it ran and how often.
        ds.setFieldExitRule(QStringLiteral("Nr_Keys"), [&](Dataset &, const FieldDef &) { ++runs; });
        ds.fieldExit(QStringLiteral("Nr_Keys"));
        QCOMPARE(runs, 0);
        // The same exit now runs the rule once. This also shows that the zero before came from
        // browsing and not from a rule that was never attached.
        ds.edit();
        ds.fieldExit(QStringLiteral("Nr_Keys"));
        QCOMPARE(runs, 1);
    }

    // A read-only column is the program's to fill: a value outside its rule
    // does not stop the user's post.
    void readOnlyColumnsAreNotValidatedBeforeAPost()
    {
        f.project = f.addProject(QStringLiteral("P"));
        QualityTableLogic logic(f.context());
        Dataset &ds = logic.dataset();
        logic.RefreshForProject();
        // No rows were inserted here: the refresh itself provides them for a new project.
        QVERIFY(ds.recordCount() > 0);
        const FieldDef &adjustment = ds.field(QStringLiteral("Adjustment_Factor"));
        // Both properties matter. The column must be shown in the grid and be read-only, or its
        // being passed over would show nothing about read-only columns.
        QVERIFY(adjustment.readOnly && adjustment.gridColumn);
        const QVariant outside = 1e6;
        // Proves that the rule does refuse 1e6. Without this the test would also pass if the value
        // were simply valid.
        QVERIFY(!ValidateField(adjustment, outside).isEmpty());
        // The value is written with SQL to all the project's rows, past the dataset's own checks.
        // The comparison after the next refresh confirms that it was loaded and not replaced.
        f.db.exec(QStringLiteral("update Qualitys set Adjustment_Factor = 1e6 where Project_Index = :p"),
                  {{QStringLiteral("p"), f.project}});
        logic.RefreshForProject();
        ds.first();
        QCOMPARE(ds.value(QStringLiteral("Adjustment_Factor")).toDouble(), 1e6);
        ds.edit();
        // An empty name means that no field was found invalid.
        QCOMPARE(FirstInvalidField(ds), QString());
        f.statusBar.ClearMessages();
        // The check is called directly and not through a post, so nothing is stored and the row
        // can be cancelled afterwards.
        QVERIFY2(runAction(f.prompter, [&] { ValidateBeforePost(ds, f.statusBar); }), qPrintable(f.statusBar.shownText()));
        ds.cancel();
    }

    // Read-only columns and closed datasets offer no editing.
    void flagsFollowTheDefinition()
    {
        f.project = f.addProject(QStringLiteral("P"));
        QualityTableLogic logic(f.context());
        DatasetModel model(logic.dataset(), f.statusBar, f.prompter);
        logic.RefreshForProject();
        // The checks below use row 0, which would be an invalid index in an empty model.
        QVERIFY(model.rowCount() > 0);
        QVERIFY(model.flags(model.index(0, model.columnOf(QStringLiteral("Weight")))) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, model.columnOf(QStringLiteral("Adjustment_Factor")))) & Qt::ItemIsEditable));
        QVERIFY(!(model.flags(model.index(0, model.columnOf(QStringLiteral("W_Adjustment_Factor")))) & Qt::ItemIsEditable));
        // The role hands the choices to an editor as a list of texts.
        QVERIFY(!model.data(model.index(0, model.columnOf(QStringLiteral("l_Quality_Type"))), DatasetModel::LookupChoicesRole)
                     .toStringList()
                     .isEmpty());
    }

    // On a database this user can only read, no grid offers a change: no
    // cell is editable, the navigator has no insert, edit, delete or post,
    // and pressing them (as the keys do) starts nothing; moving still works.
    void readOnlyDatabaseOffersNoChange_data() { addWindows(); }
    void readOnlyDatabaseOffersNoChange()
    {
        QFETCH(QString, window);
        if (TestEngine::server())
            QSKIP("a server database is never a read-only file");
        f.project = f.addProject(QStringLiteral("P"));
        const TableWindowDef *def = findTableWindowDef(window);
        QVERIFY(def);
        {
            // Rows to move over and to offer for editing.
            std::unique_ptr<SimpleGridLogic> writer = makeLogic(f.context(), *def);
            // This logic lives in a block of its own, so it is gone before the connection is
            // closed and opened again.
            writer->RefreshForProject();
            Dataset &ds = writer->dataset();
            // Adds rows until there are two. A window whose rows cannot be changed ends the loop
            // at once and has to bring enough rows of its own.
            while (ds.recordCount() < 2 && ds.canModify()) {
                ds.append();
                fillRow(ds);
                runAction(f.prompter, [&ds] { ds.post(); });
                // A stopped post leaves the row in editing. The loop ends there, since trying
                // again with the same values could go on forever.
                if (ds.isEditing()) {
                    ds.cancel();
                    break;
                }
            }
        }
        // The connection is closed first so that all that follows runs on one opened when the file
        // could no longer be written.
        f.db.close();
        const ImmutableFile immutable(Database::databaseFile(f.location()));
        // Setting the immutable flag needs rights that an ordinary user lacks. The test is then
        // skipped with the reason, not failed.
        if (!immutable.ok())
            QSKIP(qPrintable(QStringLiteral("NOT TESTED: no read-only file for this user: chattr +i failed: ") + immutable.why()));
        f.db.open(f.location());
        QVERIFY(f.db.isReadOnly());
        std::unique_ptr<SimpleGridLogic> logic = makeLogic(f.context(), *def);
        DatasetModel model(logic->dataset(), f.statusBar, f.prompter);
        logic->RefreshForProject();
        Dataset &ds = logic->dataset();
        QVERIFY(ds.isOpen());
        // Two rows are the least that the move to the next row at the end needs, and they give the
        // loop over the flags something to check.
        QVERIFY2(ds.recordCount() >= 2, "the window's rows were not stored before the file became read-only");
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                QVERIFY2(!(model.flags(model.index(r, c)) & Qt::ItemIsEditable), qPrintable(QString::number(c)));
        // Flags merely tell a view what to offer. The model must also refuse a direct call.
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("1"), Qt::EditRole));
        for (NavigatorButton b : {NavigatorButton::Insert, NavigatorButton::Edit, NavigatorButton::Delete, NavigatorButton::Post}) {
            // The button is off, and pressing it all the same must not start an edit. The result
            // of the press is not checked, since doing nothing and being stopped are both
            // acceptable.
            QVERIFY2(!navigatorButtonEnabled(ds, b), qPrintable(navigatorButtonName(b)));
            // As a window runs a press: a window's own refusal stops it.
            runAction(f.prompter, [&] { pressNavigatorButton(*logic, b); });
            QVERIFY(!ds.isEditing());
        }
        // The calls that keys, pastes and other windows make straight to the
        // rows stop with the reason, leaving the rows as they were; emptying
        // the table stops before its question is asked.
        const int rows = ds.recordCount();
        // The five ways to change rows are kept as callables, so that each goes through the same
        // checks. They hold references to the dataset and the logic above and must not outlive
        // them.
        const std::function<void()> changes[] = {[&ds] { ds.append(); }, [&ds] { ds.insert(); }, [&ds] { ds.edit(); },
                                                 [&ds] { ds.deleteRecord(); }, [&logic] { logic->DeleteProjectContent(); }};
        for (const std::function<void()> &change : changes) {
            // Cleared for each change, so that the count of texts below belongs to this change
            // alone.
            f.prompter.clear();
            // Questions are answered with yes here. If a change asked before it refused, it would
            // go ahead and the row count would show it.
            f.prompter.setDefaultAnswer(true);
            QVERIFY(!runAction(f.prompter, change));
            QVERIFY(!ds.isEditing());
            QCOMPARE(ds.recordCount(), rows);
            // One text means that the refusal was all that was shown; a question asked before it
            // would make two.
            QCOMPARE(f.prompter.texts().size(), 1);
            QVERIFY2(f.prompter.texts().constFirst().contains(QStringLiteral("The database is read-only")),
                     qPrintable(f.prompter.texts().constFirst()));
        }
        // Takes back the yes before the navigator is used again.
        f.prompter.setDefaultAnswer(false);
        QVERIFY(navigatorButtonEnabled(ds, NavigatorButton::Next));
        // None of the refused calls moved the current row, so one step from row 0 ends at row 1.
        pressNavigatorButton(*logic, NavigatorButton::Next);
        QCOMPARE(ds.currentRow(), 1);
        // Closed by hand so that no connection is left on the file when the ImmutableFile object
        // goes out of scope.
        f.db.close();
    }
};

// Runs with a QCoreApplication and so needs no display: item models and their signals belong to Qt
// Core.
QTEST_GUILESS_MAIN(TestDatasetModel)
#include "tst_dataset_model.moc"
