/*
 * Exercises the dataset layer, its field validation and the project-bound grid logics against a
 * real database that the shared fixture f supplies. A test typically adds a project, stores its
 * index in f.project, and then has a logic refresh itself, which filters the dataset to that
 * project. Records go through append or edit, setValue and post, and the result is checked twice:
 * in the dataset and by plain SQL on f.db. The rule tables need no rows and call ValidateField
 * directly. QtTest pairs a slot with the slot of the same name ending in _data and runs it once
 * per row, with init() before each run.
 */
#include "table_fixture.h"

#include "database/db_error.h"
#include "database/projects.h"
#include "database/sql_dialect.h"
#include "base/abort.h"
#include "base/errors.h"
#include "tables/dataset.h"
#include "tables/measurement_tables.h"
#include "tables/record_edit.h"
#include "tables/validation.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace quorimet;

// Lets FieldKind travel inside a QVariant, which is how QtTest stores the "kind" column of
// textAndLookupRules_data until QFETCH takes it out again. The macro has to stand at global scope,
// outside the namespace below.
Q_DECLARE_METATYPE(quorimet::FieldKind)

namespace {

// The result of the lookup is dereferenced straight away, so the name must be one that
// findMeasurementTable knows.
const MeasurementTableDef &objectsDef()
{
    return *findMeasurementTable(QStringLiteral("TfrmObjectsDG"));
}

// A footer window over the quality table that remembers what Recalculate saw.
class QualityLogic : public SimpleGridWithFooterLogic
{
public:
    // The last number of a field is its validation rule. For the text, -40 means required and at
    // most 40 characters; for Weight, 1 is the integer range 0 to 10. The default of 5 is what a
    // newly appended row shows before the user types.
    QualityLogic(const TableContext &context)
        : SimpleGridWithFooterLogic(context, QStringLiteral("Quality Table"), QStringLiteral("Qualitys.DB"),
                                    {FieldDef::text(QStringLiteral("Quality_Name"), 40, QStringLiteral("Quality Name"), -40),
                                     FieldDef::integer(QStringLiteral("Weight"), {}, 1).withDefault(5)})
    {
        // Names the stored statements that fill an empty table. It must be set before the first
        // RefreshForProject, because that is the call that adds the default rows.
        DefaultRowsBunch = QStringLiteral("QualityL");
    }
    // Records how many rows the dataset holds at the moment of the call. A first entry of 8
    // instead of 0 therefore proves that the default rows were added and read before the
    // recalculation ran.
    void Recalculate() override { rowsSeenByRecalculate.append(dataset().recordCount()); }
    // One entry per call, in order, so the tests can check both the counts and how often
    // Recalculate ran.
    QList<int> rowsSeenByRecalculate;
};

} // namespace

class TestDataset : public QObject
{
    Q_OBJECT

    TableFixture f;

    // Objects of a project, posted through the framework.
    void addObject(SimpleGridLogic &logic, const QString &name, const QString &type = QStringLiteral("FILE"),
                   const QVariant &keys = 1)
    {
        // Project_Index is not set here: the logic fills it in on append, so it must have been
        // refreshed for a project first. A refused post throws out of this helper and fails the
        // calling test, so callers need not check for success.
        Dataset &ds = logic.dataset();
        ds.append();
        ds.setValue(QStringLiteral("Object_Name"), name);
        ds.setValue(QStringLiteral("l_Object_Type"), type);
        ds.setValue(QStringLiteral("Nr_Keys"), keys);
        ds.post();
    }

    // Set f.project before calling this, since the refresh reads it to choose the rows and a
    // project of -1 leaves the dataset closed. The caller owns the logic, and a Dataset reference
    // taken from it is valid only while the logic lives.
    std::unique_ptr<SimpleGridLogic> objects()
    {
        auto logic = createMeasurementLogic(f.context(), objectsDef());
        logic->RefreshForProject();
        return logic;
    }

    // Runs an operation that is expected to be refused and gives back the message, so that a test
    // can compare the exact text the user would see.
    QString stopped(const std::function<void()> &operation) { return f.stopped(operation); }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts use a point for decimals and a comma for thousands. Fixing the
        // default locale keeps the regional settings of the machine from changing what
        // locale-dependent formatting gives.
        QLocale::setDefault(QLocale::c());
        // A failure here ends the whole run, because QtTest skips the remaining test functions
        // when initTestCase fails.
        QVERIFY(f.buildTemplate());
    }

    // Runs before every test function and again before every data row. Many tests count whole
    // tables without naming a project, add a project "P1", or create a table of their own, so they
    // depend on nothing being left from the run before.
    void init() { f.fresh(); }

    // --- rule tables ---------------------------------------------------------

    void floatRules_data()
    {
        // An empty expected text means the value is accepted; otherwise it is the complete
        // message. The sign of a rule says whether a value is required, its size picks the range:
        // 1 and -1 both allow 0 to 1, but only -1 refuses null.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // The ranges, written out independently of the code's table.
        const double ranges[18][2] = {{0, 0},     {0, 1},   {0, 10},  {0.5, 0.99}, {0.1, 1}, {0.5, 1.5},
                                      {0, 1},     {0.5, 2}, {1, 9.99}, {1, 1},     {0, 15},  {0, 20},
                                      {0.5, 1},   {0.5, 1}, {0.25, 1.5}, {1, 20},  {0, 0.5}, {0, 999999.5}};
        // Rules count from 1, so entry 0 of the array is a filler that keeps the index equal to
        // the rule number. Rule 3, for example, reads {0.5, 0.99}.
        for (int n = 1; n <= 17; ++n) {
            const double lo = ranges[n][0];
            const double hi = ranges[n][1];
            // Equal bounds get a wording of their own. Of these rules only 9, with {1, 1}, takes
            // that branch and gives "must be exactly 1.00 ", whose trailing blank is part of the
            // text compared.
            const QString fail = lo == hi ? QStringLiteral("must be exactly %1 ").arg(lo, 0, 'f', 2)
                                          : QStringLiteral("must be between %1 and %2").arg(lo, 0, 'f', 2).arg(hi, 0, 'f', 2);
            // Both bounds belong to the range, so the exact minimum and maximum must pass.
            QTest::addRow("%d min", n) << n << QVariant(lo) << QString();
            QTest::addRow("%d max", n) << n << QVariant(hi) << QString();
            // The step of 0.001 is finer than the two decimals in the message. Rule 3 must refuse
            // 0.499 although it would print as 0.50, which shows that the value itself is compared
            // and not its rounded form.
            QTest::addRow("%d below", n) << n << QVariant(lo - 0.001) << fail;
            QTest::addRow("%d above", n) << n << QVariant(hi + 0.001) << fail;
            // The same value under the negative rule must give the same message, so the sign
            // changes nothing about the range.
            QTest::addRow("-%d below", n) << -n << QVariant(lo - 0.001) << fail;
        }
        QTest::newRow("person months") << -17 << QVariant(1000000.0) << "must be between 0.00 and 999999.50";
        QTest::newRow("exactly, trailing blank") << 9 << QVariant(2.0) << "must be exactly 1.00 ";
        QTest::newRow("negative rate rule 1") << 1 << QVariant(-0.5) << "must be between 0.00 and 1.00";
        QTest::newRow("required null") << -1 << QVariant() << "must have a value";
        QTest::newRow("optional null") << 1 << QVariant() << QString();
        QTest::newRow("no rule") << 0 << QVariant(-1e9) << QString();
        // A rule number beyond the table brings no range at all, even for 1e12. Its sign still
        // counts, as the row with -18 and a null shows.
        QTest::newRow("outside table") << 18 << QVariant(1e12) << QString();
        QTest::newRow("outside table, negative") << -99 << QVariant(-5.0) << QString();
        QTest::newRow("outside table, required null") << -18 << QVariant() << "must have a value";
    }

    void floatRules()
    {
        QFETCH(int, rule);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // Validation works on a definition and a value alone, without an open dataset. The text it
        // returns carries no field name; in the posting tests the same text follows the caption,
        // as in "Object Name must have a value".
        QCOMPARE(ValidateField(FieldDef::decimal(QStringLiteral("X"), {}, rule), value), expected);
    }

    void integerRules_data()
    {
        // Integer rules have a numbering separate from the decimal ones: 1 allows 0 to 10 here but
        // 0 to 1 there. The rows cover 0 to 10, 0 to 99999 and 0 to 99999999, and rule 4 lies
        // outside the table and so sets no range.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 min") << 1 << QVariant(0) << QString();
        QTest::newRow("1 max") << 1 << QVariant(10) << QString();
        QTest::newRow("weight 11") << 1 << QVariant(11) << "must be between 0 and 10";
        QTest::newRow("1 negative") << 1 << QVariant(-1) << "must be between 0 and 10";
        QTest::newRow("2 max") << 2 << QVariant(99999) << QString();
        QTest::newRow("2 above") << -2 << QVariant(100000) << "must be between 0 and 99999";
        QTest::newRow("3 max") << -3 << QVariant(99999999) << QString();
        QTest::newRow("3 above") << -3 << QVariant(100000000) << "must be between 0 and 99999999";
        QTest::newRow("3 below") << 3 << QVariant(-1) << "must be between 0 and 99999999";
        QTest::newRow("required null") << -2 << QVariant() << "must have a value";
        QTest::newRow("outside table") << 4 << QVariant(-7) << QString();
        QTest::newRow("outside table, required") << -4 << QVariant() << "must have a value";
    }

    void integerRules()
    {
        QFETCH(int, rule);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(ValidateField(FieldDef::integer(QStringLiteral("X"), {}, rule), value), expected);
    }

    void textAndLookupRules_data()
    {
        // For text the rule is itself the length limit: 8 allows up to 8 characters or nothing,
        // -40 requires 1 to 40, and 0 sets no limit. A null and an empty string both count as
        // having no value. Lookups differ: rule 0 makes them required, and 999 makes them
        // optional.
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("40 chars") << FieldKind::String << -40 << QVariant(QString(40, u'x')) << QString();
        QTest::newRow("41 chars") << FieldKind::String << -40 << QVariant(QString(41, u'x'))
                                  << "must not be longer then 40 characters";
        QTest::newRow("empty required") << FieldKind::String << -40 << QVariant(QString()) << "must have a value";
        QTest::newRow("empty text required") << FieldKind::String << -40 << QVariant(QStringLiteral("")) << "must have a value";
        QTest::newRow("short name 9") << FieldKind::String << 8 << QVariant(QStringLiteral("ABCDEFGHI"))
                                      << "must not be longer then 8 characters";
        QTest::newRow("short name empty") << FieldKind::String << 8 << QVariant() << QString();
        QTest::newRow("no rule long") << FieldKind::String << 0 << QVariant(QString(300, u'y')) << QString();
        QTest::newRow("lookup unmatched") << FieldKind::Lookup << 0 << QVariant() << "must have a value";
        QTest::newRow("lookup empty text") << FieldKind::Lookup << 0 << QVariant(QStringLiteral("")) << "must have a value";
        QTest::newRow("lookup found") << FieldKind::Lookup << 0 << QVariant(QStringLiteral("File")) << QString();
        QTest::newRow("lookup optional") << FieldKind::Lookup << 999 << QVariant() << QString();
        QTest::newRow("memo required") << FieldKind::Memo << -1 << QVariant() << "must have a value";
    }

    void textAndLookupRules()
    {
        QFETCH(FieldKind, kind);
        QFETCH(int, rule);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // Built as a text field and then given the kind under test, so that one definition serves
        // text, memo and lookup rows.
        FieldDef field = FieldDef::text(QStringLiteral("X"), 40, {}, rule);
        field.kind = kind;
        if (kind == FieldKind::Lookup) {
            // ValidateField receives no database, so the names in the lookup need not exist; they
            // only make the definition complete.
            field.lookup.table = QStringLiteral("T");
            field.lookup.keyColumn = QStringLiteral("K");
            field.lookup.displayColumn = QStringLiteral("D");
            field.lookup.keyField = QStringLiteral("C");
        }
        QCOMPARE(ValidateField(field, value), expected);
    }

    void lookupKeyWithoutMatchIsRefused()
    {
        // A code that no row of the type table carries cannot be posted.
        f.project = f.addProject(QStringLiteral("P"));
        // The row is written by plain SQL because the dataset would refuse this type. It has to
        // exist before objects() refreshes, or the dataset would not show it.
        f.db.exec(QStringLiteral("insert into Objects (Project_Index, Object_Name, Object_Type) values (:p, 'Orphan', 'ZZZZ')"),
                  {{QStringLiteral("p"), f.project}});
        auto logic = objects();
        Dataset &ds = logic->dataset();
        QCOMPARE(ds.recordCount(), 1);
        // The lookup field shows null when the stored code finds no partner, and this null is what
        // the required rule refuses further down.
        QVERIFY(ds.value(QStringLiteral("l_Object_Type")).isNull());
        ds.edit();
        // Only the key count is changed, yet the post is refused for the type: validation covers
        // the whole record and not just the fields that were edited.
        ds.setValue(QStringLiteral("Nr_Keys"), 3);
        QCOMPARE(stopped([&] { ds.post(); }), QStringLiteral("Object Type must have a value"));
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects where Nr_Keys = 3")), 0);
        // The lookup field accepts the text shown to the user and translates it back, so "View" is
        // stored as the code VIEW.
        ds.setValue(QStringLiteral("l_Object_Type"), QStringLiteral("View"));
        ds.post();
        QCOMPARE(f.db.scalar(QStringLiteral("select Object_Type from Objects where Object_Name = 'Orphan'")).toString(),
                 QStringLiteral("VIEW"));
    }

    // --- record flows --------------------------------------------------------

    void insertValidatePost()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        Dataset &ds = logic->dataset();
        QVERIFY(ds.isOpen());
        QVERIFY(ds.isEmpty());

        ds.insert();
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.value(QStringLiteral("Project_Index")).toInt(), f.project);
        // A post stops at the first field that fails, in the order name, type, change rate as each
        // is put right. The dataset stays in Insert, so the user can correct the record and post
        // again, and the failing field becomes the selected one.
        QCOMPARE(stopped([&] { ds.post(); }), QStringLiteral("Object Name must have a value"));
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.selectedField(), QStringLiteral("Object_Name"));

        ds.setValue(QStringLiteral("Object_Name"), QStringLiteral("Customer"));
        QCOMPARE(stopped([&] { ds.post(); }), QStringLiteral("Object Type must have a value"));
        ds.setValue(QStringLiteral("l_Object_Type"), QStringLiteral("Data table")); // the shown text
        // setValue takes 1.5 because the number converts; the range of 0 to 1 is only checked on
        // posting.
        ds.setValue(QStringLiteral("Change_Rate"), 1.5);
        QCOMPARE(stopped([&] { ds.post(); }), QStringLiteral("Change Rate must be between 0.00 and 1.00"));
        QCOMPARE(ds.selectedField(), QStringLiteral("Change_Rate"));
        // Three refused posts must have left nothing in the table.
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects")), 0);

        // Numbers may arrive as text, as an edit control would deliver them, and are converted to
        // the type of the column.
        ds.setValue(QStringLiteral("Change_Rate"), QStringLiteral("0.5"));
        ds.setValue(QStringLiteral("Nr_Keys"), QStringLiteral("7"));
        // An old warning is put on the bar first. Without it a level of 0 after the post would
        // prove nothing about clearing.
        f.statusBar.ShowWarning(QStringLiteral("old message"));
        ds.post();
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(f.statusBar.level(), 0); // a passing validation clears the bar
        // Reading by SQL shows what was really stored: the code DATA and not the text "Data table"
        // that the lookup field goes on showing.
        const Rows rows = f.db.query(QStringLiteral("select Project_Index, Object_Name, Object_Type, Nr_Keys, Change_Rate from Objects"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, 0).toInt(), f.project);
        QCOMPARE(rows.value(0, 1).toString(), QStringLiteral("Customer"));
        QCOMPARE(rows.value(0, 2).toString(), QStringLiteral("DATA"));
        QCOMPARE(rows.value(0, 3).toInt(), 7);
        QCOMPARE(rows.value(0, 4).toDouble(), 0.5);
        QCOMPARE(ds.value(QStringLiteral("l_Object_Type")).toString(), QStringLiteral("Data table"));
    }

    void databaseRefusalKeepsTheRecord()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        addObject(*logic, QStringLiteral("Same"));
        Dataset &ds = logic->dataset();
        ds.append();
        // The name is valid in itself, so validation passes and it is the database that refuses
        // the second "Same" within one project. The logic turns that error into a message for the
        // user.
        ds.setValue(QStringLiteral("Object_Name"), QStringLiteral("Same"));
        ds.setValue(QStringLiteral("l_Object_Type"), QStringLiteral("FILE")); // a key works too
        const QString text = stopped([&] { ds.post(); });
        QVERIFY2(text.startsWith(QStringLiteral("Key violation")), qPrintable(text));
        // A refused insert must keep both its state and the typed values, so that changing the
        // name is enough to post the same record.
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.value(QStringLiteral("Object_Name")).toString(), QStringLiteral("Same"));
        ds.setValue(QStringLiteral("Object_Name"), QStringLiteral("Other"));
        ds.post();
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects")), 2);
    }

    void withoutPostErrorHookTheDatabaseErrorPropagates()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        // A bare Dataset has none of the hooks that a logic installs. Nothing fills in
        // Project_Index, so the test sets it, and nothing translates the database error, so it
        // reaches the caller as a DbError.
        Dataset ds(f.db, QStringLiteral("objects.db"));
        ds.open();
        for (int i = 0; i < 2; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("Project_Index"), f.project);
            ds.setValue(QStringLiteral("Object_Name"), QStringLiteral("Twice"));
            // The first pass stores the row and the second repeats the same key, so only the
            // second post may fail.
            if (i == 0) {
                ds.post();
                continue;
            }
            try {
                ds.post();
                QFAIL("duplicate key accepted");
            } catch (const DbError &e) {
                QVERIFY(e.isKeyViolation());
            }
        }
        QCOMPARE(ds.state(), Dataset::State::Insert);
    }

    // A record edit is cancelled when its scope is left before a post
    // succeeded; once posted, the guard leaves the record as the post left it.
    void recordEditCancelsUnlessPosted_data()
    {
        // The ending texts select the path in the test body and must match the strings compared
        // there. "rows" is the number of records left, and "editing" tells whether the dataset is
        // still in an edit after the guard has gone.
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("editing");
        QTest::newRow("value refused before the post") << "refused value" << 1 << false;
        QTest::newRow("post refused by the database") << "refused post" << 1 << false;
        QTest::newRow("posted, edited again after the post") << "posted" << 2 << true;
    }

    void recordEditCancelsUnlessPosted()
    {
        QFETCH(QString, ending);
        QFETCH(int, rows);
        QFETCH(bool, editing);
        f.project = f.addProject(QStringLiteral("P1"));
        Dataset ds(f.db, QStringLiteral("objects.db"));
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("Project_Index"), f.project);
        ds.setValue(QStringLiteral("Object_Name"), QStringLiteral("First"));
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("Project_Index"), f.project);
        try {
            // The guard lives inside the try block, so its destructor has run by the time the
            // handler is entered. The checks after the block therefore see the record as the guard
            // left it.
            RecordEdit edit(ds);
            // "First" repeats the key of the row posted above and is refused by the database;
            // "Second" is free.
            ds.setValue(QStringLiteral("Object_Name"), ending == QLatin1String("refused post") ? QStringLiteral("First")
                                                                                               : QStringLiteral("Second"));
            if (ending == QLatin1String("refused value"))
                throw Error(QStringLiteral("value refused"));
            // Starts a new edit from within the post. The guard must recognise that its own post
            // succeeded and leave this edit alone; cancelling whatever edit is open would make the
            // last check fail.
            if (ending == QLatin1String("posted"))
                ds.hooks().afterPost = [](Dataset &d) { d.edit(); };
            edit.post();
        } catch (const Error &) {
        }
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects")), rows);
        // The abandoned row has to vanish from the list on show as well as from the table, hence
        // the two counts.
        QCOMPARE(ds.recordCount(), rows);
        QCOMPARE(ds.isEditing(), editing);
    }

    void cancelRestores()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        addObject(*logic, QStringLiteral("A"), QStringLiteral("FILE"), 5);
        Dataset &ds = logic->dataset();
        int cancels = 0;
        // The hook must run after the cancel is complete, with the dataset already back in Browse.
        // It counts its calls so that the test can tell that each of the two cancels below
        // reported itself once.
        ds.hooks().afterCancel = [&](Dataset &d) {
            QCOMPARE(d.state(), Dataset::State::Browse);
            ++cancels;
        };

        ds.insert();
        // A record being inserted already counts as a row, so one stored row gives 2 here.
        // Cancelling takes it back to 1 and returns to row "A".
        QCOMPARE(ds.recordCount(), 2);
        ds.setValue(QStringLiteral("Object_Name"), QStringLiteral("Dropped"));
        ds.cancel();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.value(QStringLiteral("Object_Name")).toString(), QStringLiteral("A"));

        ds.edit();
        ds.setValue(QStringLiteral("Nr_Keys"), 99);
        QCOMPARE(ds.value(QStringLiteral("Nr_Keys")).toInt(), 99);
        // During an edit the dataset holds both values: 99 as typed and 5 as read. Cancelling goes
        // back to the 5.
        QCOMPARE(ds.oldValue(QStringLiteral("Nr_Keys")).toInt(), 5);
        ds.cancel();
        QCOMPARE(ds.value(QStringLiteral("Nr_Keys")).toInt(), 5);
        // f.count gives the single number a query returns, so it serves for reading one value as
        // well as for counting.
        QCOMPARE(f.count(QStringLiteral("select Nr_Keys from Objects")), 5);
        QCOMPARE(cancels, 2);
    }

    void editingTheKeyUpdatesTheSameRow()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        addObject(*logic, QStringLiteral("Old"));
        addObject(*logic, QStringLiteral("Zeta"));
        Dataset &ds = logic->dataset();
        // The last argument makes the search ignore case, so "old" finds "Old".
        QVERIFY(ds.locate(QStringLiteral("Object_Name"), QStringLiteral("old"), true));
        ds.edit();
        // The edited column is part of the key, so the update has to find its row by the former
        // name. Searching by "New" would match nothing; the counts below show that one row was
        // renamed and none was added.
        ds.setValue(QStringLiteral("Object_Name"), QStringLiteral("New"));
        ds.post();
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects")), 2);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects where Object_Name = 'Old'")), 0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects where Object_Name = 'New'")), 1);
    }

    void rowDeletedElsewhereIsReported()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        addObject(*logic, QStringLiteral("Gone"));
        // Removes the row behind the dataset, which goes on showing what it has read. The update
        // then finds no row, and that has to be reported instead of passing as success.
        f.db.exec(QStringLiteral("delete from Objects"));
        Dataset &ds = logic->dataset();
        ds.edit();
        ds.setValue(QStringLiteral("Nr_Keys"), 2);
        QCOMPARE(stopped([&] { ds.post(); }), QStringLiteral("Record/Key deleted."));
        QCOMPARE(ds.state(), Dataset::State::Edit);
    }

    // Two users on one database: a field that the other changed meanwhile is
    // refused on posting, naming the row, and the other's change stays; a
    // change of another field of the row is kept beside one's own.
    void rowChangedByAnotherUserIsRefused()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        addObject(*logic, QStringLiteral("Shared"));
        Dataset &ds = logic->dataset();
        // A second connection to the same database plays the other user, so its changes reach the
        // dataset only through the database.
        Database colleague;
        colleague.open(f.location());

        ds.edit();
        ds.setValue(QStringLiteral("Nr_Keys"), 7);
        // The order matters: the dataset has read 1, its user types 7, and then the colleague
        // stores 4. On posting, the stored 4 no longer equals the 1 that was read, so the post is
        // refused and the 4 stays.
        QCOMPARE(colleague.exec(QStringLiteral("update Objects set Nr_Keys = 4 where Object_Name = 'Shared'")), 1);
        const QString message = stopped([&] { ds.post(); });
        // The message names the row by its whole key, project and name, so the user can tell which
        // record is meant.
        QVERIFY2(message.contains(QStringLiteral("The row Project_Index = %1, Object_Name = Shared of Objects was changed by someone else").arg(f.project)),
                 qPrintable(message));
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QCOMPARE(f.count(QStringLiteral("select Nr_Keys from Objects")), 4);

        // Seen again, the row takes the change.
        ds.cancel();
        // Cancelling alone would bring back the 1 read earlier. The refresh reads the 4, which
        // becomes the new starting point, and the same change to 7 can then be posted.
        logic->RefreshForProject();
        ds.edit();
        ds.setValue(QStringLiteral("Nr_Keys"), 7);
        // This time the colleague changes a different column. Both changes must survive, 7 in one
        // column and 9 in the other, so the post may not write back the old value of
        // Nr_Attributes.
        QCOMPARE(colleague.exec(QStringLiteral("update Objects set Nr_Attributes = 9 where Object_Name = 'Shared'")), 1);
        ds.post();
        QCOMPARE(f.count(QStringLiteral("select Nr_Keys from Objects")), 7);
        QCOMPARE(f.count(QStringLiteral("select Nr_Attributes from Objects")), 9);
    }

    void autoIncrementKeyAfterInsert()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        Dataset ds(f.db, QStringLiteral("Qualitys.DB"));
        ds.setFilterValue(QStringLiteral("Project_Index"), f.project);
        ds.open();
        QVERIFY(!ds.isColumnModifiable(QStringLiteral("Internal_Index")));
        // Starts at a number that is no real key, so a hook that did not run cannot pass
        // unnoticed.
        qint64 seen = -2;
        // Reading the key inside the hook checks the order: the number given by the database must
        // already be in the record when afterPost runs.
        ds.hooks().afterPost = [&](Dataset &d) { seen = d.value(QStringLiteral("Internal_Index")).toLongLong(); };
        for (const char *name : {"First", "Second"}) {
            ds.append();
            ds.setValue(QStringLiteral("Project_Index"), f.project);
            ds.setValue(QStringLiteral("Quality_Name"), QString::fromLatin1(name));
            ds.post();
            QCOMPARE(seen, ds.lastInsertId());
            QCOMPARE(f.db.scalar(QStringLiteral("select Internal_Index from Qualitys where Quality_Name = :n"),
                                 {{QStringLiteral("n"), QString::fromLatin1(name)}})
                         .toLongLong(),
                     seen);
        }
        try {
            ds.edit();
            // The database gives out these keys, so writing one by hand has to throw even while
            // the record is being edited.
            ds.setValue(QStringLiteral("Internal_Index"), 77);
            QFAIL("auto-increment value written");
        } catch (const Error &) {
        }
    }

    void writtenRowIsReadBack_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        // The width of 40 counts characters, not UTF-16 units. Forty-one of these make 82 units
        // and must be cut to 40 characters, which is 80 units. A "b" followed by 39 of them is
        // exactly 40 characters in 79 units and must stay whole, where a cut at 40 units would
        // split a pair.
        const QString face = QStringLiteral("\U0001F600"); // one character, two UTF-16 units
        for (const bool bulk : {false, true}) {
            const char *mode = bulk ? "bulk insert" : "read back";
            QTest::addRow("%s, fits", mode) << bulk << u"Actor"_s << u"Actor"_s;
            QTest::addRow("%s, cut", mode) << bulk << QString(45, u'a') << QString(40, u'a');
            QTest::addRow("%s, cut by characters", mode) << bulk << face.repeated(41) << face.repeated(40);
            QTest::addRow("%s, exactly the width", mode) << bulk << u"b"_s + face.repeated(39) << u"b"_s + face.repeated(39);
        }
    }

    // The database cuts a text to its CHAR width; the dataset shows what was
    // stored, whether it read the row back or made it without reading: every
    // column of the row in the list equals the row read again.
    void writtenRowIsReadBack()
    {
        QFETCH(bool, bulk);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Actors")));
        logic->RefreshForProject();
        Dataset &ds = logic->dataset();
        // Switches between the two ways a posted row gets into the list: read back from the
        // database, or made without reading. The expected values are the same for both.
        ds.setBulkInsert(bulk);
        for (int i = 0; i < 2; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("Actor_Name"), i == 0 ? name : u"Second"_s);
            ds.setValue(QStringLiteral("Actor_Type_l"), QStringLiteral("Data"));
            ds.post();
        }
        ds.first();
        QCOMPARE(ds.value(QStringLiteral("Actor_Name")).toString(), stored);
        QCOMPARE(f.db.scalar(QStringLiteral("select Actor_Name from Actors where rowid = :id"), {{u"id"_s, ds.currentRowId()}})
                     .toString(),
                 stored);
        // A second dataset reads the table from scratch and serves as the reference for the rows
        // that the first one kept after posting.
        Dataset again(f.db, QStringLiteral("Actors.DB"));
        again.setFilterValue(QStringLiteral("Project_Index"), f.project);
        again.open();
        QCOMPARE(again.recordCount(), ds.recordCount());
        for (int row = 0; row < again.recordCount(); ++row) {
            int same = 0;
            // Rows are paired by row id because the two lists may be in different order: one keeps
            // the order of appending, the other that of reading. If no partner is found, the index
            // runs to recordCount and the check below fails.
            while (same < ds.recordCount() && ds.rowId(same) != again.rowId(row))
                ++same;
            QVERIFY(same < ds.recordCount());
            // A null read from the database carries a type; one never set does not.
            for (const QString &column : ds.columnNames())
                QVERIFY2(again.value(row, column).isNull() ? ds.value(same, column).isNull()
                                                            : again.value(row, column) == ds.value(same, column),
                         qPrintable(column + u": "_s + again.value(row, column).toString() + u" / "_s
                                    + ds.value(same, column).toString()));
        }
    }

    void keptRowsGiveBackWhatWasRead_data()
    {
        // The integers go from the smallest sizes to both ends of the 64-bit range; 200 no longer
        // fits a signed byte. The texts pass 255 characters and leave the range of one byte per
        // character. Two hundred emoji are 200 characters but 400 UTF-16 units.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        const QString face = QStringLiteral("\U0001F600");
        QTest::addRow("integer") << u"n"_s << QVariant(qlonglong(42));
        QTest::addRow("large negative integer") << u"n"_s << QVariant(std::numeric_limits<qlonglong>::min() + 1);
        QTest::addRow("largest integer") << u"n"_s << QVariant(std::numeric_limits<qlonglong>::max());
        QTest::addRow("small negative integer") << u"n"_s << QVariant(qlonglong(-1));
        QTest::addRow("integer of two bytes") << u"n"_s << QVariant(qlonglong(200));
        QTest::addRow("null integer") << u"n"_s << QVariant();
        QTest::addRow("real") << u"r"_s << QVariant(-0.1);
        QTest::addRow("empty text") << u"t"_s << QVariant(u""_s);
        QTest::addRow("null text") << u"t"_s << QVariant();
        QTest::addRow("accented text") << u"t"_s << QVariant(u"Größe ÿ"_s);
        QTest::addRow("text beyond one byte per character") << u"t"_s << QVariant(u"α "_s + face);
        QTest::addRow("text longer than 255") << u"t"_s << QVariant(QString(300, u'x') + u"end"_s);
        QTest::addRow("long text beyond one byte") << u"t"_s << QVariant(face.repeated(200));
        // The length is given explicitly because the data begins with a zero byte, at which a
        // plain C string would end.
        QTest::addRow("bytes") << u"b"_s << QVariant(QByteArray("\0\1\xff", 3));
    }

    // The rows are held in a form of their own; every value comes back as
    // the database gives it, type and null-ness included, in every column
    // around the one written (so that no value is misread from its
    // neighbour's bytes), before and after an edit is posted.
    void keptRowsGiveBackWhatWasRead()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        // The system's own types have no bytes; each engine's type for them.
        const QString bytes = f.db.isServer() ? u"bytea"_s : u"blob"_s;
        // The table is created anew for each data row, which works only because init() has given a
        // fresh database.
        f.db.exec(u"create table Kept (k integer primary key, t varchar(400), n integer, r double, b %1, z varchar(10))"_s.arg(bytes));
        // Only the column under test and z are filled, so null columns lie around the value. The
        // text after it and the second row would show a value read with the wrong length.
        f.db.exec(u"insert into Kept (k, %1, z) values (1, :v, 'after')"_s.arg(column), {{u"v"_s, stored}});
        f.db.exec(u"insert into Kept (k, t, z) values (2, 'second', 'last')"_s);
        Dataset ds(f.db, QStringLiteral("Kept"));
        ds.open();
        // The row id comes first in this query, so column c of the dataset is found at c + 1 here.
        // The rows are ordered by k to match the order of the dataset.
        const Rows rows = f.db.query(u"select rowid, * from Kept order by k"_s);
        // A failing QCOMPARE returns only from the function it stands in, here the lambda. That is
        // why currentTestFailed is asked after the call; without it the test would run on after a
        // mismatch.
        auto compareAll = [&] {
            QCOMPARE(ds.recordCount(), int(rows.size()));
            for (int row = 0; row < ds.recordCount(); ++row)
                for (int c = 0; c < ds.columnNames().size(); ++c) {
                    const QVariant want = rows.rows.at(row).at(c + 1);
                    const QVariant have = ds.value(row, ds.columnNames().at(c));
                    // Null-ness and type are compared on their own because comparing two QVariants
                    // may convert between number types, so equality alone would not reveal a
                    // changed type.
                    QCOMPARE(have.isNull(), want.isNull());
                    QCOMPARE(have.typeId(), want.typeId());
                    QCOMPARE(have, want);
                }
        };
        compareAll();
        if (QTest::currentTestFailed())
            return;
        ds.first();
        ds.edit();
        // z is first given the value it already has and then a new one, so the post follows both
        // an unchanged and a changed assignment to the same field.
        ds.setValue(u"z"_s, u"after"_s);
        ds.setValue(u"z"_s, u"changed"_s);
        ds.post();
        // After the row has been written again, the untouched column must still hold the original
        // value, and so must the text of the neighbouring row.
        QCOMPARE(ds.value(0, column), rows.rows.at(0).at(ds.columnNames().indexOf(column) + 1));
        QCOMPARE(ds.value(0, u"z"_s).toString(), u"changed"_s);
        QCOMPARE(ds.value(1, u"t"_s).toString(), u"second"_s);
    }

    // Rows written again and removed leave room in the kept rows that is
    // taken back as it grows; after many edits, inserts and deletes every
    // row still holds what the database holds.
    void keptRowsSurviveManyEdits()
    {
        f.db.exec(u"create table Edited (k integer primary key, t varchar(200), n integer)"_s);
        for (int k = 1; k <= 40; ++k)
            f.db.exec(u"insert into Edited (k, t, n) values (:k, :t, :n)"_s,
                      {{u"k"_s, k}, {u"t"_s, QString(100, QChar(u'a' + k % 26))}, {u"n"_s, k * 1000}});
        Dataset ds(f.db, QStringLiteral("Edited"));
        ds.open();
        // Each round rewrites every second row, deletes one and appends one, so the count stays at
        // 40. The new texts are 50, 80, 110, 140 and 170 characters long against 100 at the start,
        // so rows first shrink and later outgrow their former space.
        for (int round = 0; round < 5; ++round) {
            for (int row = 0; row < ds.recordCount(); row += 2) {
                ds.moveTo(row);
                ds.edit();
                ds.setValue(u"t"_s, QString(50 + 30 * round, QChar(u'A' + (row + round) % 26)));
                ds.setValue(u"n"_s, -row - round);
                ds.post();
            }
            ds.moveTo(round);
            ds.deleteRecord();
            ds.append();
            // Keys from 100 to 104 cannot meet the original 1 to 40.
            ds.setValue(u"k"_s, 100 + round);
            ds.setValue(u"t"_s, u"added %1"_s.arg(round));
            ds.post();
        }
        const Rows rows = f.db.query(u"select rowid, k, t, n from Edited"_s);
        QCOMPARE(ds.recordCount(), rows.size());
        // Appended rows sit at the end of the list, so positions cannot be compared with the
        // query. Each row is looked up by its id instead.
        QHash<qint64, QVariantList> byId;
        for (const QVariantList &r : rows.rows)
            byId.insert(r.at(0).toLongLong(), r.mid(1));
        for (int row = 0; row < ds.recordCount(); ++row) {
            const QVariantList want = byId.value(ds.rowId(row));
            // An unknown id gives an empty list. This check stops the test before at() would reach
            // past its end.
            QCOMPARE(want.size(), 3);
            QCOMPARE(ds.value(row, u"k"_s), want.at(0));
            QCOMPARE(ds.value(row, u"t"_s), want.at(1));
            QCOMPARE(ds.value(row, u"n"_s), want.at(2));
        }
    }

    void refreshColumnsReadsOnlyThem_data()
    {
        QTest::addColumn<bool>("rowAddedElsewhere");
        QTest::newRow("same rows") << false;
        QTest::newRow("a row added elsewhere") << true;
    }

    // A column the database changed is read again, the current row stays,
    // and a value changed elsewhere in another column is not read (only
    // the named columns are); once the rows are no longer those on show,
    // everything is read again.
    void refreshColumnsReadsOnlyThem()
    {
        QFETCH(bool, rowAddedElsewhere);
        f.project = f.addProject(QStringLiteral("P1"));
        Dataset ds(f.db, QStringLiteral("Qualitys.DB"));
        ds.setFilterValue(QStringLiteral("Project_Index"), f.project);
        ds.open();
        for (const char *name : {"First", "Second", "Third"}) {
            ds.append();
            ds.setValue(QStringLiteral("Project_Index"), f.project);
            ds.setValue(QStringLiteral("Quality_Name"), QString::fromLatin1(name));
            ds.setValue(QStringLiteral("Weight"), 2);
            ds.post();
        }
        // Reads the posted rows again, so that the later comparison starts from what the database
        // holds.
        ds.refresh();
        ds.moveTo(1);
        const qint64 current = ds.currentRowId();
        int resets = 0;
        connect(&ds, &Dataset::rowsReset, this, [&] { ++resets; });
        // Both assignments use the values from before the update: the factor becomes 2 * 1.5 =
        // 3.0, while Weight goes to 9. One column is thus to be read again, and the other tells
        // whether too much was read.
        f.db.exec(QStringLiteral("update Qualitys set W_Adjustment_Factor = Weight * 1.5, Weight = 9 where Project_Index = :p"),
                  {{u"p"_s, f.project}});
        if (rowAddedElsewhere)
            f.db.exec(QStringLiteral("insert into Qualitys (Project_Index, Quality_Name, Weight) values (:p, 'Fourth', 4)"),
                      {{u"p"_s, f.project}});
        // The name is in lower case on purpose, as column names are matched without regard to
        // case.
        ds.refreshColumns({QStringLiteral("w_adjustment_factor")});
        // One reset is expected in both cases, so falling back to a full read must not announce
        // itself twice.
        QCOMPARE(resets, 1);
        QCOMPARE(ds.currentRowId(), current);
        QCOMPARE(ds.recordCount(), rowAddedElsewhere ? 4 : 3);
        // Checks the first three rows only: the fourth, when present, was inserted after the
        // update and has no such factor.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(ds.value(row, QStringLiteral("W_Adjustment_Factor")).toDouble(), 3.0);
        // With the same rows the old 2 must still be on show, since Weight was not asked for. With
        // a row added elsewhere everything is read, and the 9 appears.
        QCOMPARE(ds.value(0, QStringLiteral("Weight")).toInt(), rowAddedElsewhere ? 9 : 2);
        QVERIFY_THROWS_EXCEPTION(DbError, ds.refreshColumns({QStringLiteral("No_Such_Column")}));
    }

    void conversionErrorsLeaveTheField_data()
    {
        // Each value fails to convert to its column, which is a different matter from breaking a
        // range rule. A fraction is refused and not rounded, 2 to the power of 40 does not fit in
        // 32 bits, and a lookup text must match a known type.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text in integer") << "Nr_Keys" << QVariant(QStringLiteral("abc"));
        QTest::newRow("fraction in integer") << "Nr_Keys" << QVariant(2.5);
        QTest::newRow("fraction text in integer") << "Nr_Keys" << QVariant(QStringLiteral("12.5"));
        QTest::newRow("beyond 32 bits") << "Nr_Keys" << QVariant(qint64(1) << 40);
        QTest::newRow("infinity") << "Change_Rate" << QVariant(std::numeric_limits<double>::infinity());
        QTest::newRow("nan") << "Change_Rate" << QVariant(std::nan(""));
        QTest::newRow("text in float") << "Change_Rate" << QVariant(QStringLiteral("half"));
        QTest::newRow("unknown type") << "l_Object_Type" << QVariant(QStringLiteral("Nothing like it"));
    }

    void conversionErrorsLeaveTheField()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        addObject(*logic, QStringLiteral("A"), QStringLiteral("FILE"), 4);
        Dataset &ds = logic->dataset();
        ds.edit();
        // Leaves an unposted 0.25 in the record. A refused value for Change_Rate must leave this
        // 0.25 standing and not fall back to the stored value.
        ds.setValue(QStringLiteral("Change_Rate"), 0.25);
        const QVariant before = ds.value(field);
        try {
            ds.setValue(field, value);
            QFAIL("value accepted");
        } catch (const Error &) {
        }
        QCOMPARE(ds.value(field), before);
        QCOMPARE(ds.state(), Dataset::State::Edit);
    }

    void emptyTextClearsNumbers()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        addObject(*logic, QStringLiteral("A"), QStringLiteral("FILE"), 4);
        Dataset &ds = logic->dataset();
        ds.edit();
        // A single blank counts as empty text. In a number column it becomes null, neither 0 nor a
        // conversion error, and the null is what reaches the database.
        ds.setValue(QStringLiteral("Nr_Keys"), QStringLiteral(" "));
        QVERIFY(ds.isNull(QStringLiteral("Nr_Keys")));
        ds.post();
        QVERIFY(f.db.scalar(QStringLiteral("select Nr_Keys from Objects")).isNull());
    }

    void leavingAnUntouchedNewRowDropsIt()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        addObject(*logic, QStringLiteral("A"));
        Dataset &ds = logic->dataset();
        ds.append(); // Project_Index is set, but nothing by the user
        // Moving away normally posts an open record, which would fail here for want of a name. As
        // the user has entered nothing, the row is dropped without a message.
        ds.first();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.state(), Dataset::State::Browse);

        // A changed record is posted when the user moves on.
        ds.edit();
        // Once a value has been set, the opposite applies: refresh() must first post the edit, or
        // the 9 would be lost.
        ds.setValue(QStringLiteral("Nr_Keys"), 9);
        ds.refresh();
        QCOMPARE(f.count(QStringLiteral("select Nr_Keys from Objects")), 9);
    }

    void navigationInTableOrder()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        for (const char *name : {"Cherry", "Apple", "Banana"})
            addObject(*logic, QString::fromLatin1(name));
        Dataset &ds = logic->dataset();
        // The names were added in a different order, so the rows are read again to come in the
        // order of the key.
        ds.refresh();
        QStringList seen;
        for (ds.first(); !ds.eof(); ds.next())
            seen << ds.value(QStringLiteral("Object_Name")).toString();
        QCOMPARE(seen, (QStringList{u"Apple"_s, u"Banana"_s, u"Cherry"_s})); // the primary key's order
        ds.last();
        ds.prior();
        QCOMPARE(ds.value(QStringLiteral("Object_Name")).toString(), QStringLiteral("Banana"));
        // From "Banana" the first step reaches "Apple" and the second tries to go before it. That
        // sets bof while the current row stays 0.
        ds.prior();
        ds.prior();
        QVERIFY(ds.bof());
        QCOMPARE(ds.currentRow(), 0);
        // A search that finds nothing must leave the current row where it was.
        QVERIFY(!ds.locate(QStringLiteral("Object_Name"), QStringLiteral("Durian")));
        QCOMPARE(ds.currentRow(), 0);
    }

    void unknownColumnInDefinition()
    {
        // The constructor accepts the unknown name; it is open() that compares the definition with
        // the table, throws, and must leave the dataset closed.
        Dataset ds(f.db, QStringLiteral("Objects.DB"), {FieldDef::integer(QStringLiteral("Nr_Keyz"))});
        try {
            ds.open();
            QFAIL("unknown column accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::InvalidField);
        }
        QVERIFY(!ds.isOpen());
    }

    void displayFormats_data()
    {
        // A 0 in the format always shows a digit, a # shows one only when needed, and a comma
        // groups thousands. So 35.5 with "000000.#" gives "000035.5", and 0.5 with "#.##" gives
        // ".5". Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and a value that rounds to
        // zero loses its minus sign.
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("count grouped") << "#,##0" << 1234567.0 << "1,234,567";
        QTest::newRow("count small") << "#,##0" << 12.0 << "12";
        QTest::newRow("count zero") << "#,##0" << 0.0 << "0";
        QTest::newRow("rate") << "##0.##" << 0.5 << "0.5";
        QTest::newRow("rate rounded") << "0.##" << 0.756 << "0.76";
        QTest::newRow("rate whole") << "0.##" << 1.0 << "1";
        QTest::newRow("person months") << "000000.#" << 35.5 << "000035.5";
        QTest::newRow("no integer digit") << "#.##" << 0.5 << ".5";
        QTest::newRow("costs") << "###,##0" << 800.0 << "800";
        QTest::newRow("half to even down") << "#####" << 2.5 << "2";
        QTest::newRow("half to even up") << "#####" << 3.5 << "4";
        QTest::newRow("negative") << "#,##0" << -1500.0 << "-1,500";
        QTest::newRow("negative rounds to zero") << "0.#" << -0.01 << "0";
    }

    void displayFormats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, shown);
        f.project = f.addProject(QStringLiteral("P1"));
        // The text is taken from a record still being inserted and nothing is posted, so a rate
        // column can hold numbers like 1234567 for the sake of the format.
        Dataset ds(f.db, QStringLiteral("Objects"), {FieldDef::decimal(QStringLiteral("Change_Rate")).withFormat(format)});
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("Change_Rate"), value);
        QCOMPARE(ds.displayText(QStringLiteral("Change_Rate")), shown);
    }

    void fieldRules()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        Dataset ds(f.db, QStringLiteral("ProductProjects"),
                   {FieldDef::text(QStringLiteral("Product_Name_Short"), 8, QStringLiteral("Short product name"), 8),
                    FieldDef::decimal(QStringLiteral("Requirement_Change_Rate"), QStringLiteral("Requirement Change Rate"), -1)});
        ds.setFilterValue(QStringLiteral("Project_Index"), f.project);
        ds.open();
        // An exit rule runs when the user leaves the field, and only while the record is being
        // edited. This one writes the changed value back through the dataset it is handed.
        ds.setFieldExitRule(QStringLiteral("Product_Name_Short"), [](Dataset &d, const FieldDef &field) {
            d.setValue(field.name, d.value(field.name).toString().toUpper());
        });
        QString changed;
        // The rule is registered under a name in lower case, yet the callback receives the field
        // with the name from its definition.
        ds.setFieldChangeRule(QStringLiteral("requirement_change_rate"),
                              [&](Dataset &, const FieldDef &field) { changed = field.name; });
        ds.fieldExit(QStringLiteral("Product_Name_Short")); // browse: nothing happens
        ds.edit();
        ds.setValue(QStringLiteral("Product_Name_Short"), QStringLiteral("abc"));
        ds.fieldExit(QStringLiteral("Product_Name_Short"));
        QCOMPARE(ds.value(QStringLiteral("Product_Name_Short")).toString(), QStringLiteral("ABC"));

        // The change rule runs as part of setValue, at once and without a post, even though 1.2 is
        // outside the allowed range.
        ds.setValue(QStringLiteral("Requirement_Change_Rate"), 1.2);
        QCOMPARE(changed, QStringLiteral("Requirement_Change_Rate"));
        QString focused;
        connect(&ds, &Dataset::focusRequested, this, [&](const QString &name) { focused = name; });
        // Leaving a field checks that field alone, reports the message and asks through
        // focusRequested for the cursor to go back to it. The valid 0.2 below then clears the
        // status bar.
        QCOMPARE(stopped([&] { ValidateFieldExit(ds, QStringLiteral("Requirement_Change_Rate"), f.statusBar); }),
                 QStringLiteral("Requirement Change Rate must be between 0.00 and 1.00"));
        QCOMPARE(focused, QStringLiteral("Requirement_Change_Rate"));
        ds.setValue(QStringLiteral("Requirement_Change_Rate"), 0.2);
        ValidateFieldExit(ds, QStringLiteral("Requirement_Change_Rate"), f.statusBar);
        QCOMPARE(f.statusBar.level(), 0);
    }

    // --- the framework -------------------------------------------------------

    void refreshFiltersToTheProject()
    {
        const int p1 = f.addProject(QStringLiteral("P1"));
        const int p2 = f.addProject(QStringLiteral("P2"));
        f.project = p1;
        auto logic = objects();
        addObject(*logic, QStringLiteral("One"));
        addObject(*logic, QStringLiteral("Two"));
        // Changing f.project does nothing to the logic by itself; its dataset keeps the rows of
        // the former project until RefreshForProject is called.
        f.project = p2;
        logic->RefreshForProject();
        QCOMPARE(logic->rowsFound(), 0);
        QVERIFY(!logic->printEnabled());
        addObject(*logic, QStringLiteral("Three"));
        f.project = p1;
        logic->RefreshForProject();
        QCOMPARE(logic->rowsFound(), 2);
        QVERIFY(logic->printEnabled());
        // The filter names only the current project, so the term of the former one has been
        // replaced.
        QCOMPARE(logic->dataset().filterText(), QStringLiteral("Project_Index=%1").arg(p1));

        // No project: nothing stays shown.
        f.project = -1;
        logic->RefreshForProject();
        QVERIFY(!logic->dataset().isOpen());
        QCOMPARE(logic->rowsFound(), 0);
    }

    void ownFilterTermsSurviveTheProjectChange()
    {
        const int p1 = f.addProject(QStringLiteral("P1"));
        const int p2 = f.addProject(QStringLiteral("P2"));
        // Each project gets one UPRJ row and two UPRD rows. A count of 2 therefore shows both
        // terms at work: without the sub-type it would be 3, without the project 4.
        for (int p : {p1, p2})
            for (const char *sub : {"UPRJ", "UPRD", "UPRD"})
                f.db.exec(QStringLiteral("insert into Influences (Project_Index, Influence_Name, Influence_Sub_Type) values (:p, 'x', :s)"),
                          {{QStringLiteral("p"), p}, {QStringLiteral("s"), QString::fromLatin1(sub)}});
        SimpleGridLogic logic(f.context(), QStringLiteral("Influences"), QStringLiteral("Influences.db"), {});
        // Set before the first refresh, and it must outlast both project changes.
        logic.dataset().setFilterValue(QStringLiteral("Influence_Sub_Type"), QStringLiteral("UPRD"));
        f.project = p1;
        logic.RefreshForProject();
        QCOMPARE(logic.rowsFound(), 2);
        f.project = p2;
        logic.RefreshForProject();
        QCOMPARE(logic.rowsFound(), 2);
        QCOMPARE(logic.dataset().filterValue(QStringLiteral("Project_Index")).toInt(), p2);
        QCOMPARE(logic.dataset().filterValue(QStringLiteral("influence_sub_type")).toString(), QStringLiteral("UPRD"));
        // Two terms after two refreshes: the project term is replaced in place and not added
        // again.
        QCOMPARE(logic.dataset().filter().size(), 2);
    }

    void copyProjectRows()
    {
        const int p1 = f.addProject(QStringLiteral("P1"));
        const int p2 = f.addProject(QStringLiteral("P2"));
        const int p3 = f.addProject(QStringLiteral("P3"));
        f.project = p1;
        auto logic = objects();
        addObject(*logic, QStringLiteral("A"), QStringLiteral("FILE"), 3);
        addObject(*logic, QStringLiteral("B"), QStringLiteral("VIEW"), 4);
        f.project = p2;
        logic->RefreshForProject();
        // The target has a row of its own, which the copy must remove, and a third project stands
        // by to show that other rows are left alone.
        addObject(*logic, QStringLiteral("Old"), QStringLiteral("FILE"), 9);
        f.project = p3;
        logic->RefreshForProject();
        addObject(*logic, QStringLiteral("Other"), QStringLiteral("FILE"), 8);

        logic->CopyProjectRows(p1, p2);
        // Sorting by name makes the lists comparable whatever order the rows are stored in.
        const QString rowsOf = QStringLiteral("select Object_Name, Object_Type, Nr_Keys from Objects where Project_Index = :p order by 1");
        auto text = [&](int p) {
            QStringList out;
            for (const QVariantList &r : f.db.query(rowsOf, {{QStringLiteral("p"), p}}).rows)
                out << r.value(0).toString() + u'/' + r.value(1).toString() + u'/' + r.value(2).toString();
            return out;
        };
        QCOMPARE(text(p2), (QStringList{u"A/FILE/3"_s, u"B/VIEW/4"_s}));
        QCOMPARE(text(p1), (QStringList{u"A/FILE/3"_s, u"B/VIEW/4"_s}));
        QCOMPARE(text(p3), (QStringList{u"Other/FILE/8"_s}));

        // Copying a project onto itself keeps its rows.
        logic->CopyProjectRows(p1, p1);
        // A copy replaces the rows of the target. With source and target the same, deleting first
        // would leave nothing to copy, so this case has to be handled apart.
        QCOMPARE(text(p1), (QStringList{u"A/FILE/3"_s, u"B/VIEW/4"_s}));
    }

    // A copy that fails part-way leaves the target as it was: within a table
    // (its old rows are deleted first) and across the tables of a project
    // (an earlier table's copy does not stay alone).
    void failedCopyLeavesTheTargetAsItWas_data()
    {
        QTest::addColumn<bool>("wholeProject");
        QTest::newRow("one table") << false;
        QTest::newRow("a later table of the project") << true;
    }
    void failedCopyLeavesTheTargetAsItWas()
    {
        QFETCH(bool, wholeProject);
        const int p1 = f.addProject(QStringLiteral("P1"));
        const int p2 = f.addProject(QStringLiteral("P2"));
        f.project = p1;
        auto logic = objects();
        addObject(*logic, QStringLiteral("A"), QStringLiteral("FILE"), 3);
        f.project = p2;
        logic->RefreshForProject();
        addObject(*logic, QStringLiteral("Old"), QStringLiteral("FILE"), 9);

        // Gives the source project rows in Qualitys. Without them the copy of the whole project
        // would insert nothing into that table, and the trigger below would not fire.
        SimpleGridWithFooterLogic::runDefaultRows(f.db, QStringLiteral("QualityL"), p1);
        Projects projects(f.db);
        const QStringList tables = projects.projectTables();
        // The name is taken as the database spells it, so that it can be found in the list from
        // projectTables.
        const QString objects = f.db.tableName(QStringLiteral("Objects"));
        const QString qualitys = f.db.tableName(QStringLiteral("Qualitys"));
        // In the whole project's copy the refusing table is the later of the two.
        QVERIFY(tables.contains(objects) && tables.indexOf(objects) < tables.indexOf(qualitys));
        const QString refusing = wholeProject ? qualitys : objects;
        // Both triggers refuse inserts for the target project only, so the copy fails after it has
        // begun its work. The server needs a function for the trigger to call; the other engine
        // takes the condition and the raise within the trigger itself.
        if (f.db.isServer()) {
            f.db.exec(QStringLiteral("create function refuse_copy() returns trigger language plpgsql as $t$ begin "
                                     "if new.project_index = %1 then raise exception 'refused'; end if; return new; end $t$")
                          .arg(p2));
            // PostgreSQL stores unquoted names in lower case and takes quoted ones literally, so
            // the name is lowered before it is quoted.
            f.db.exec(QStringLiteral("create trigger refuse_copy before insert on %1 for each row execute function refuse_copy()")
                          .arg(sql::quoteIdentifier(refusing.toLower())));
        } else {
            f.db.exec(QStringLiteral("create trigger refuse_copy before insert on %1 when new.Project_Index = %2 "
                                     "begin select raise(abort, 'refused'); end")
                          .arg(sql::quoteIdentifier(refusing))
                          .arg(p2));
        }
        // The flag makes the test fail if the copy goes through, since unchanged rows would then
        // prove nothing.
        bool refused = false;
        try {
            if (wholeProject)
                projects.copyProjectRows(p1, p2);
            else
                logic->CopyProjectRows(p1, p2);
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);
        // "Old" must be back although the copy deletes the target's rows first. In the case of the
        // whole project, the copy of Objects had already succeeded and must be undone along with
        // the failing one.
        QCOMPARE(f.db.query(QStringLiteral("select Object_Name from Objects where Project_Index = :p"), {{QStringLiteral("p"), p2}}).rows,
                 (QList<QVariantList>{{QStringLiteral("Old")}}));
        QCOMPARE(f.count(QStringLiteral("select count(*) from Qualitys where Project_Index = :p"), {{QStringLiteral("p"), p2}}), 0);
    }

    // Tech_Storage keeps keys of up to 20 characters: a longer key is stored
    // and found by its first 20, a shorter one as it is.
    void listKeysAreCutToTheStoredWidth_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // "CBImportFiles." has 14 characters, so seven digits make 21 and the last is cut, while
        // six digits fit exactly.
        QTest::newRow("longer") << u"CBImportFiles.1234567"_s << u"CBImportFiles.123456"_s;
        QTest::newRow("20 characters") << u"CBImportFiles.123456"_s << u"CBImportFiles.123456"_s;
        QTest::newRow("shorter") << u"CBImportFiles.12"_s << u"CBImportFiles.12"_s;
    }
    void listKeysAreCutToTheStoredWidth()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        Projects projects(f.db);
        projects.storeList(key, u"the list"_s);
        QCOMPARE(f.db.query(u"select Bunch_Id from Tech_Storage where Statement_Text = 'the list'"_s).rows,
                 (QList<QVariantList>{{stored}}));
        // Searching with the uncut key has to work too, so the cut applies to reading as well as
        // to storing.
        QCOMPARE(projects.storedList(key), std::optional<QString>(u"the list"_s));
        // Storing again under the same key must replace the entry: the count stays at 1 and does
        // not grow to 2.
        projects.storeList(key, u"replaced"_s);
        QCOMPARE(f.count(u"select count(*) from Tech_Storage where Bunch_Id = :k"_s, {{u"k"_s, stored}}), 1);
        QCOMPARE(projects.storedList(stored), std::optional<QString>(u"replaced"_s));
    }

    void copyGivesNewAutoIncrementKeys()
    {
        const int p1 = f.addProject(QStringLiteral("P1"));
        const int p2 = f.addProject(QStringLiteral("P2"));
        SimpleGridWithFooterLogic::runDefaultRows(f.db, QStringLiteral("QualityL"), p1);
        const QString keys = QStringLiteral("select Internal_Index from Qualitys where Project_Index = :p order by 1");
        const Rows before = f.db.query(keys, {{QStringLiteral("p"), p1}});
        QCOMPARE(before.size(), 8);
        SimpleGridLogic::copyProjectRows(f.db, QStringLiteral("Qualitys.db"), p1, p2);
        const Rows source = f.db.query(keys, {{QStringLiteral("p"), p1}});
        const Rows copy = f.db.query(keys, {{QStringLiteral("p"), p2}});
        QCOMPARE(source.rows, before.rows);
        QCOMPARE(copy.size(), 8);
        // Both lists are sorted, so this compares the smallest new key with the largest of the
        // eight old ones. It shows that every copied row got a new number.
        QVERIFY(copy.value(0, 0).toLongLong() > before.value(7, 0).toLongLong());
        // Apart from the key and the project, the columns are carried over, shown here by
        // System_Field and Weight on all eight rows.
        QCOMPARE(f.count(QStringLiteral("select count(*) from Qualitys where Project_Index = :p and System_Field = 1 and Weight = 5"),
                         {{QStringLiteral("p"), p2}}),
                 8);
    }

    void defaultRowsFromTheBunch()
    {
        const int p1 = f.addProject(QStringLiteral("P1"));
        const int p2 = f.addProject(QStringLiteral("P2"));
        // The second project already has a row, so it must be given no default rows, neither now
        // nor when it is shown itself.
        f.db.exec(QStringLiteral("insert into Qualitys (Project_Index, Quality_Name, Weight) values (:p, 'Kept', 3)"),
                  {{QStringLiteral("p"), p2}});
        f.project = p1;
        QualityLogic logic(f.context());
        logic.RefreshForProject();
        QCOMPARE(logic.dataset().recordCount(), 8);
        QCOMPARE(logic.rowsFound(), 8);
        // A single entry of 8 means that Recalculate ran once, after the default rows were in
        // place, and not an extra time on the empty table.
        QCOMPARE(logic.rowsSeenByRecalculate, QList<int>{8});
        QCOMPARE(f.count(QStringLiteral("select count(*) from Qualitys where Project_Index = :p"), {{QStringLiteral("p"), p1}}), 8);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Qualitys where Project_Index = :p"), {{QStringLiteral("p"), p2}}), 1);

        // A table that has rows gets none; Recalculate still runs.
        f.project = p2;
        logic.RefreshForProject();
        QCOMPARE(logic.dataset().recordCount(), 1);
        QCOMPARE(logic.rowsSeenByRecalculate, (QList<int>{8, 1}));

        // A new row takes the field's default.
        logic.dataset().append();
        QCOMPARE(logic.dataset().value(QStringLiteral("Weight")).toInt(), 5);
        QCOMPARE(logic.dataset().value(QStringLiteral("Project_Index")).toInt(), p2);
    }

    void defaultRowsRunInTableOrder()
    {
        const int p1 = f.addProject(QStringLiteral("P1"));
        // Two statements share one bunch. Run in the order stored, the insert gives 2 and the
        // update makes it 20; the other way round the update would find no row and the factor
        // would stay 2. The parameter is spelled in two ways to show that its case does not
        // matter.
        f.db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id, Statement_Text) values ('OrderTest', "
                                 "'insert into Resources (Project_Index, Resource_Name, Cost_Factor) values (:Project_Index, ''R'', 2)')"));
        f.db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id, Statement_Text) values ('OrderTest', "
                                 "'update Resources set Cost_Factor = Cost_Factor * 10 where Project_Index = :project_index')"));
        f.project = p1;
        SimpleGridWithFooterLogic logic(f.context(), QStringLiteral("Resource Table"), QStringLiteral("Resources.DB"), {});
        logic.DefaultRowsBunch = QStringLiteral("OrderTest");
        logic.RefreshForProject();
        QCOMPARE(logic.dataset().recordCount(), 1);
        QCOMPARE(logic.dataset().value(QStringLiteral("Cost_Factor")).toDouble(), 20.0);

        // The framework's own bunch name matches nothing.
        SimpleGridWithFooterLogic plain(f.context(), QStringLiteral("Risk Table"), QStringLiteral("Risks.DB"), {});
        plain.RefreshForProject();
        QCOMPARE(plain.dataset().recordCount(), 0);
    }

    void deleteAllTouchesOnlyTheProject()
    {
        const int p1 = f.addProject(QStringLiteral("P1"));
        const int p2 = f.addProject(QStringLiteral("P2"));
        f.project = p2;
        auto logic = objects();
        addObject(*logic, QStringLiteral("X"));
        addObject(*logic, QStringLiteral("Y"));
        f.project = p1;
        logic->RefreshForProject();
        for (const char *name : {"A", "B", "C"})
            addObject(*logic, QString::fromLatin1(name));
        const QString countOf = QStringLiteral("select count(*) from Objects where Project_Index = :p");

        // The answer has to be queued first, because the question is asked inside the call. A "no"
        // gives false and leaves the three rows.
        f.prompter.queueAnswer(false);
        QVERIFY(!logic->DeleteProjectContent());
        // The count in the question covers the current project alone: 3, not the 5 rows in the
        // table.
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("Do you really want to delete 3 rows from Object Table ?")});
        QCOMPARE(f.count(countOf, {{QStringLiteral("p"), p1}}), 3);

        f.prompter.queueAnswer(true);
        QVERIFY(logic->DeleteProjectContent());
        QCOMPARE(f.count(countOf, {{QStringLiteral("p"), p1}}), 0);
        QCOMPARE(f.count(countOf, {{QStringLiteral("p"), p2}}), 2);
        QVERIFY(logic->dataset().isEmpty());

        // Nothing to delete: no question.
        f.prompter.clear();
        // The prompter was cleared just before, so an empty list of texts means that no question
        // was asked this time.
        QVERIFY(!logic->DeleteProjectContent());
        QVERIFY(f.prompter.texts().isEmpty());
    }

    void resetGivesDefaultRowsEvenWhenCancelled()
    {
        const int p1 = f.addProject(QStringLiteral("P1"));
        f.project = p1;
        QualityLogic logic(f.context());
        logic.RefreshForProject();
        Dataset &ds = logic.dataset();
        ds.first();
        ds.edit();
        // Marks one row with a value that the default rows do not have, so that it can be seen
        // whether they were replaced.
        ds.setValue(QStringLiteral("Weight"), 9);
        ds.post();

        f.prompter.queueAnswer(false); // cancelled: the table is only refreshed
        // After a "no" the changed row is still there. As the table is not empty, the refresh adds
        // no default rows either.
        logic.ResetTable();
        QCOMPARE(f.count(QStringLiteral("select count(*) from Qualitys where Weight = 9")), 1);

        f.prompter.queueAnswer(true);
        // After a "yes" the rows are deleted and the refresh finds the table empty, so the eight
        // default rows come back and Recalculate sees them.
        logic.ResetTable();
        QCOMPARE(ds.recordCount(), 8);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Qualitys where Weight = 9")), 0);
        QCOMPARE(logic.rowsSeenByRecalculate.last(), 8);
    }

    void deleteRecord()
    {
        f.project = f.addProject(QStringLiteral("P1"));
        auto logic = objects();
        addObject(*logic, QStringLiteral("A"));
        addObject(*logic, QStringLiteral("B"));
        Dataset &ds = logic->dataset();
        QVERIFY(ds.locate(QStringLiteral("Object_Name"), QStringLiteral("A")));
        bool refused = true;
        // Throwing from beforeDelete stops the deletion before the database is touched. The flag
        // is captured by reference, so the same hook lets the next attempt through.
        ds.hooks().beforeDelete = [&](Dataset &) {
            if (refused)
                throw Abort();
        };
        QVERIFY_THROWS_EXCEPTION(Abort, ds.deleteRecord());
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects")), 2);
        refused = false;
        ds.deleteRecord();
        QCOMPARE(f.count(QStringLiteral("select count(*) from Objects")), 1);
        // After a deletion the following row becomes the current one, so the dataset stays usable
        // without moving.
        QCOMPARE(ds.value(QStringLiteral("Object_Name")).toString(), QStringLiteral("B"));
        ds.deleteRecord();
        QVERIFY(ds.isEmpty());
        // With no record left, a deletion is an error and does not pass silently.
        QVERIFY_THROWS_EXCEPTION(Error, ds.deleteRecord());
    }
};

// Starts the tests with a QCoreApplication, so they run without a display. The class with Q_OBJECT
// is defined in this .cpp, so its generated moc code has to be included below.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
