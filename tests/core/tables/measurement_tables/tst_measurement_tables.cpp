/*
 * Runs the measurement table definitions through Qt Test, first against the database schema and
 * then through the window logic that inserts, checks and posts rows. Two tests take their data
 * rows from measurementTables(), so a new definition is tested there without further code, while
 * the window list, titles and size methods are written out by hand. The tests share one fixture:
 * each sets its project there, and the logic made from the fixture's context loads that project on
 * RefreshForProject().
 */
#include "table_fixture.h"

#include "base/abort.h"
#include "base/state_list.h"
#include "base/user_settings.h"
#include "estimation/calculation_engine.h"
#include "tables/dataset.h"
#include "tables/measurement_tables.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

// Qt Test calls the private slots by itself and pairs a slot with the one of the same name plus
// _data, so renaming one means renaming both.
class TestMeasurementTables : public QObject
{
    Q_OBJECT

    TableFixture f;

    // Gives back the message with which the operation was stopped, so a test can compare the exact
    // wording.
    QString stopped(const std::function<void()> &operation) { return f.stopped(operation); }

    // The window class serves both as the row's tag in the test output and as the key that the
    // test hands to findMeasurementTable().
    static void addTables()
    {
        // QFETCH finds the column by this name and type, so the variable in the tests must match
        // both.
        QTest::addColumn<QString>("window");
        for (const MeasurementTableDef &def : measurementTables())
            QTest::newRow(qPrintable(def.windowClass)) << def.windowClass;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Keeps number formatting through a default QLocale independent of the regional settings
        // of the machine.
        QLocale::setDefault(QLocale::c());
        // When this check fails, Qt Test doesn't go on to run the test functions.
        QVERIFY(f.buildTemplate());
    }

    // Runs before each data row too, not just before each function. insertAndPost() depends on
    // this, as it expects exactly one row in the whole table.
    void init() { f.fresh(); }

    void windows()
    {
        QStringList rows;
        // The three-string arg() fills %1 to %3 in one go; the chained calls then fill the lowest
        // markers left, %4 with the help context and %5 with the action.
        for (const MeasurementTableDef &def : measurementTables())
            rows << QStringLiteral("%1|%2|%3|%4|%5").arg(def.windowClass, def.caption, def.tableName).arg(def.helpContext).arg(def.viewAction);
        const QStringList expected{
            u"TfrmActorsDG|Actors Table|Actors.DB|0|ActShowActors"_s,
            u"TfrmUse_CasesDG|Usecase Table|Use_Cases.DB|29|ActShowUse_Cases"_s,
            u"TfrmObjectsDG|Object Table|Objects.DB|17|ActShowObjects"_s,
            u"TfrmInterfacesDG|Interface Table|Interfaces.DB|18|ActShowInterfaces"_s,
            u"TfrmComponentsDG|Component Table|Components.DB|20|ActShowComponents"_s,
            u"TfrmTestCasesDG|Testcase Table|TestCases.DB|19|ActShowTestCase"_s,
        };
        // Comparing whole lists fixes the order of the definitions as well as their contents.
        QCOMPARE(rows, expected);
        // Compares addresses: the table name, here in lower case, and the window class must lead
        // to the same definition object.
        QCOMPARE(findMeasurementTable(QStringLiteral("objects.db")), findMeasurementTable(QStringLiteral("TfrmObjectsDG")));
        QCOMPARE(findMeasurementTable(QStringLiteral("Qualitys")), nullptr);
    }

    // Every stored name of a definition exists in the schema, with the kind
    // and width the definition gives it.
    void definitionsMatchTheSchema_data() { addTables(); }
    void definitionsMatchTheSchema()
    {
        QFETCH(QString, window);
        const MeasurementTableDef &def = *findMeasurementTable(window);
        const QString table = f.db.tableName(def.tableName);
        QVERIFY(!f.db.columnName(table, def.nameField).isEmpty());
        QVERIFY(!f.db.columnName(table, def.typeField).isEmpty());
        const QList<ColumnInfo> columns = f.db.columns(table);
        // Returns a pointer into the columns list, which stays valid because the list is const and
        // lives to the end of the test.
        auto column = [&](const QString &name) -> const ColumnInfo * {
            for (const ColumnInfo &c : columns)
                if (c.name == name) // exact spelling, as stored
                    return &c;
            return nullptr;
        };
        for (const FieldDef &field : def.fields) {
            // A lookup has no column of its own. Its key field is the stored column and is also
            // defined as a hidden field, which is why the fields outnumber the columns by one
            // below.
            if (field.isLookup()) {
                QVERIFY2(column(field.lookup.keyField), qPrintable(field.lookup.keyField));
                const QString codeTable = f.db.tableName(field.lookup.table);
                // An unchanged name means that the definition already spells it the way the
                // database does; the same goes for the two columns.
                QCOMPARE(codeTable, field.lookup.table);
                QCOMPARE(f.db.columnName(codeTable, field.lookup.keyColumn), field.lookup.keyColumn);
                QCOMPARE(f.db.columnName(codeTable, field.lookup.displayColumn), field.lookup.displayColumn);
                continue;
            }
            const ColumnInfo *c = column(field.name);
            QVERIFY2(c, qPrintable(field.name));
            switch (field.kind) {
            case FieldKind::String:
                QCOMPARE(c->charWidth, field.size);
                break;
            case FieldKind::Integer:
                QCOMPARE(c->declaredType.toUpper(), QStringLiteral("INTEGER"));
                break;
            case FieldKind::Float:
                QCOMPARE(c->declaredType.toUpper(), QStringLiteral("FLOAT"));
                break;
            // A definition that brings in another kind fails here until a case with its declared
            // type is added.
            default:
                QFAIL("unexpected field kind");
            }
        }
        // Each table's columns are all defined: the grid, the project index and the type code.
        QCOMPARE(def.fields.size() - 1, columns.size());
        // The grid: seven columns, the type lookup second; then the two hidden fields.
        const QList<FieldDef> &fields = def.fields;
        QVERIFY(fields.at(1).isLookup());
        QCOMPARE(fields.at(1).lookup.keyField, def.typeField);
        QCOMPARE(fields.at(0).name, def.nameField);
        QVERIFY(!fields.at(fields.size() - 2).gridColumn);
        QVERIFY(!fields.last().gridColumn);
    }

    void titles_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("titles");
        // Actors has five grid columns and the other tables seven, which is why loops over the
        // count columns take their end from the grid's size.
        QTest::newRow("actors") << "TfrmActorsDG"
                                << QStringList{u"Actor_Name"_s, u"Actor_Type_l"_s, u"Nr_Roles"_s, u"Nr_Views"_s, u"Change_Rate"_s};
        QTest::newRow("use cases") << "TfrmUse_CasesDG"
                                   << QStringList{u"Usecase Name"_s, u"Usecase Type"_s, u"Paths"_s, u"Steps"_s, u"Inputs"_s, u"Outputs"_s, u"Change Rate"_s};
        QTest::newRow("objects") << "TfrmObjectsDG"
                                 << QStringList{u"Object Name"_s, u"Object Type"_s, u"# Relations"_s, u"# Methods"_s, u"# Keys"_s, u"# Attributes"_s,
                                                u"Change Rate"_s};
        QTest::newRow("interfaces") << "TfrmInterfacesDG"
                                    << QStringList{u"Interface Name"_s, u"Interface Type"_s, u"Sources"_s, u"Operations"_s, u"Arguments"_s,
                                                   u"Results"_s, u"Change Rate"_s};
        QTest::newRow("components") << "TfrmComponentsDG"
                                    << QStringList{u"Component Name"_s, u"Component Type"_s, u"Locs"_s, u"Stmts"_s, u"Functs"_s, u"Branches"_s,
                                                   u"Change Rate"_s};
        QTest::newRow("test cases") << "TfrmTestCasesDG"
                                    << QStringList{u"Testcase Name"_s, u"Testcase Type"_s, u"Arguments"_s, u"Results"_s, u"Objects"_s, u"Steps"_s,
                                                   u"Change Rate"_s};
    }

    void titles()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, titles);
        f.project = f.addProject(QStringLiteral("P"));
        auto logic = createMeasurementLogic(f.context(), *findMeasurementTable(window));
        logic->RefreshForProject();
        QStringList shown;
        for (const FieldDef &field : logic->dataset().gridFields())
            shown << field.title();
        QCOMPARE(shown, titles);
    }

    // One row per table through the window logic: the project's index comes
    // by itself, the type and name are required, the change rate is checked
    // except for actors.
    void insertAndPost_data() { addTables(); }
    void insertAndPost()
    {
        QFETCH(QString, window);
        const MeasurementTableDef &def = *findMeasurementTable(window);
        // With a second project present, a row stored under the wrong index shows up in the
        // Project_Index checks.
        f.addProject(QStringLiteral("Other"));
        f.project = f.addProject(QStringLiteral("P"));
        auto logic = createMeasurementLogic(f.context(), def);
        QCOMPARE(logic->caption(), def.caption);
        QCOMPARE(logic->helpContext(), def.helpContext);
        logic->RefreshForProject();
        Dataset &ds = logic->dataset();
        const bool actors = def.windowClass == QLatin1String("TfrmActorsDG");
        const QList<FieldDef> grid = ds.gridFields();
        // Refers into the local grid list, so that list must stay in scope and unchanged.
        const FieldDef &type = grid.at(1);

        ds.insert();
        QCOMPARE(ds.value(QStringLiteral("Project_Index")).toInt(), f.project);
        if (!actors) {
            // Name and type are both empty at this point, so this also settles that the name is
            // reported first.
            QCOMPARE(stopped([&] { ds.post(); }), grid.at(0).title() + QStringLiteral(" must have a value"));
            // A stopped post leaves the row in insert mode, so the test can fill in what is
            // missing and post the same row again.
            QCOMPARE(ds.state(), Dataset::State::Insert);
        }
        ds.setValue(def.nameField, QStringLiteral("Item 1"));
        QCOMPARE(stopped([&] { ds.post(); }), type.title() + QStringLiteral(" must have a value"));

        const QList<LookupChoice> choices = ds.lookupChoices(type.name);
        QVERIFY(!choices.isEmpty());
        // The type is set by its display text; the stored row is later compared with the key of
        // the same choice.
        ds.setValue(type.name, choices.last().text);
        // Starts after name and type and stops before the change rate. Seven grid columns give
        // indexes 2 to 5 with values 1002 to 1005, five give 2 and 3. Distinct values reveal
        // swapped columns.
        for (int i = 2; i < 6 && i < grid.size() - 1; ++i)
            ds.setValue(grid.at(i).name, 1000 + i);
        ds.setValue(QStringLiteral("Change_Rate"), 1.5);
        if (actors) {
            ds.post(); // no rule on the actors' change rate
        } else {
            QCOMPARE(stopped([&] { ds.post(); }), QStringLiteral("Change Rate must be between 0.00 and 1.00"));
            ds.setValue(QStringLiteral("Change_Rate"), 0.25);
            ds.post();
        }
        QCOMPARE(ds.state(), Dataset::State::Browse);

        const QString table = f.db.tableName(def.tableName);
        // Reads the table directly, past the dataset and without a project filter, so the count
        // covers rows of other projects too.
        const Rows rows = f.db.query(QStringLiteral("select * from \"%1\"").arg(table));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("Project_Index")).toInt(), f.project);
        QCOMPARE(rows.value(0, def.nameField).toString(), QStringLiteral("Item 1"));
        QCOMPARE(rows.value(0, def.typeField), choices.last().key);
        QCOMPARE(rows.value(0, QStringLiteral("Change_Rate")).toDouble(), actors ? 1.5 : 0.25);
        for (int i = 2; i < 6 && i < grid.size() - 1; ++i)
            QCOMPARE(rows.value(0, grid.at(i).name).toInt(), 1000 + i);
        if (!actors)
            QCOMPARE(ds.displayText(grid.at(2).name), QStringLiteral("1,002"));

        // The window's rows are the project's only.
        f.project = f.addProject(QStringLiteral("Third"));
        // The logic was created while P was the project, so an empty result shows that a refresh
        // follows the fixture's current project.
        logic->RefreshForProject();
        QVERIFY(ds.isEmpty());
    }

    // A row added through a window (the grid's insert, add-row) and posted
    // without a change rate starts with 1 and so counts in the size that
    // multiplies by it.
    void newRowStartsWithChangeRateOneAndCounts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("method"); // the method whose size multiplies this table's counts by the rate
        // An empty method ends the test after the check of the stored rate.
        QTest::newRow("actors") << "TfrmActorsDG" << QString();
        QTest::newRow("use cases") << "TfrmUse_CasesDG" << "FCPT";
        QTest::newRow("objects") << "TfrmObjectsDG" << "DAPT";
        QTest::newRow("interfaces") << "TfrmInterfacesDG" << "DAPT";
        QTest::newRow("components") << "TfrmComponentsDG" << "COMO";
        QTest::newRow("test cases") << "TfrmTestCasesDG" << QString();
    }
    void newRowStartsWithChangeRateOneAndCounts()
    {
        QFETCH(QString, window);
        QFETCH(QString, method);
        const MeasurementTableDef &def = *findMeasurementTable(window);
        f.project = f.addProject(QStringLiteral("P"));
        auto logic = createMeasurementLogic(f.context(), def);
        logic->RefreshForProject();
        Dataset &ds = logic->dataset();
        const QList<FieldDef> grid = ds.gridFields();
        // Nothing sets the change rate between here and the post, so the 1.0 read back from the
        // database can only be the starting value.
        ds.append();
        QCOMPARE(ds.value(QStringLiteral("Change_Rate")).toDouble(), 1.0);
        ds.setValue(def.nameField, QStringLiteral("Item 1"));
        ds.setValue(grid.at(1).name, ds.lookupChoices(grid.at(1).name).first().text);
        for (int i = 2; i < grid.size() - 1; ++i)
            ds.setValue(grid.at(i).name, 1000 + i);
        ds.post();
        QCOMPARE(f.db.scalar(QStringLiteral("select Change_Rate from %1 where Project_Index = :p").arg(f.db.tableName(def.tableName)),
                             {{u"p"_s, f.project}})
                     .toDouble(),
                 1.0);
        if (method.isEmpty())
            return;
        // Declared before the settings so that the directory outlives them; it is removed when the
        // test ends.
        QTemporaryDir dir;
        UserSettings settings(dir.filePath(QStringLiteral("user.ini")));
        StateList stateList;
        CalculationEngine engine;
        // The members are filled by position, so this list must follow their order in
        // CalculationContext. The engine gets the fixture's own database and thus sees the row
        // just posted.
        CalculationContext ctx{f.db, f.statusBar, f.prompter, stateList, settings, {}, {}, {}, {}, {}, {}};
        engine.MeasureSize(ctx, f.project, method);
        // The counts are 1002 and up, so a rate of 0 would turn their product into 0 and fail
        // here. The exact size isn't checked.
        QVERIFY(engine.state().value(CalculationState::Value::UnadjustedSize) > 0.0);
    }

    void objectTypesInTheirOrder()
    {
        f.project = f.addProject(QStringLiteral("P"));
        auto logic = createMeasurementLogic(f.context(), *findMeasurementTable(QStringLiteral("Objects")));
        logic->RefreshForProject();
        QStringList texts;
        for (const LookupChoice &c : logic->dataset().lookupChoices(QStringLiteral("l_Object_Type")))
            texts << c.text;
        const Rows expected = f.db.query(QStringLiteral("select Object_Name_Long from Objects_Type_L order by Object_Name_i"));
        // Must come before the loop: on a mismatch it leaves the test, so the loop can't index
        // past the end of texts.
        QCOMPARE(texts.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(texts.at(i), expected.value(i, 0).toString());
        // Pins the end of the list to a literal, independent of the query above.
        QCOMPARE(texts.last(), QStringLiteral("Object"));
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc include is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestMeasurementTables)
#include "tst_measurement_tables.moc"
