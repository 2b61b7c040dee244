/*
 * Pins down the action catalogue as data: what the menus show and in which order, how actions fall
 * into categories, and how they start out. The tests read the shared ActionCatalog::instance() and
 * change nothing in it, so they can run in any order. Table-driven tests compare single menus,
 * categories and actions with literal lists, while the others walk the whole catalogue to check
 * that names are unique and that menus and actions fit together. The expected texts are exact
 * copies, odd spellings and blanks included, so a changed caption or name has to change here too.
 */
#include "base/action_catalog.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// A menu written as its entries: "-" for a separator, otherwise the action's
// name and, after "=", the caption the entry shows.
QStringList describe(const MenuDef &menu)
{
    // The caption is asked for by entry and not by action, because one action can read differently
    // in two menus: ActExportDB ends in "to an XML file" in the import/export menu and in "to XML
    // file" in the window's pop-up.
    const ActionCatalog &catalog = ActionCatalog::instance();
    QStringList out;
    // Separators stay in the list as "-", so one that is missing, doubled or moved makes the
    // comparison fail just as a wrong entry does.
    for (const MenuItemDef &item : menu.items)
        out.append(item.isSeparator() ? QStringLiteral("-")
                                      : item.action + QLatin1Char('=') + catalog.itemCaption(item));
    return out;
}

} // namespace

class TestActionCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row for each of the seven main menus and three pop-ups. QtTest runs menuEntries once per
    // row and names the row in a failure. A new pop-up needs a row here, as no other test compares
    // its entries with a list.
    void menuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("helpContext");
        QTest::addColumn<QStringList>("entries");

        // The help contexts of the main menus run from 3 to 9 in menu order.
        QTest::newRow("database") << "MenuDatabase" << "Database operations" << 3
            << QStringList{u"ActConnectDb=Connect to an existing database"_s,
                           u"ActCreDb=Create a new database"_s,
                           u"ActConnectServer=Connect to a server database"_s,
                           u"ActCopyDb=Copy the database to a folder or a server"_s,
                           u"-"_s,
                           u"ActOpenJobDefinition=Open a Job"_s,
                           u"ActSaveAsJobDefinition=Save as Job definition"_s,
                           u"ActCreateShortcut=Create an icon on the desktop to the current Database/Project"_s};
        QTest::newRow("project") << "MenuProject" << "Project operations" << 4
            << QStringList{u"ActCreateProject=Create a new project"_s,
                           u"ActChangeToProject=Change to an existing project"_s,
                           u"ActSaveProjectAs=Save current product/project under a new name"_s,
                           u"ActRemoveProject=Remove current project from database"_s};
        // The two blanks before "(Under the cursor)" and the one after "format" belong to the
        // captions; trimming them here would break the comparison.
        QTest::newRow("import/export") << "MenuImportExport" << "Import/Export" << 5
            << QStringList{u"ActImportSel=Select XML data files to import from"_s,
                           u"-"_s,
                           u"ActImportLoadXML=Import the selected file  (Under the cursor)"_s,
                           u"ActImportLoadAllXML=Import the marked files"_s,
                           u"-"_s,
                           u"ActExportDB=Export current project to an XML file"_s,
                           u"ActLoadExported=Import a previously exported project from XML file"_s,
                           u"-"_s,
                           u"ActExportProductivity=Export productivity data to XML file"_s,
                           u"ActLoadProductivity=Import Productivity data from XML file"_s,
                           u"-"_s,
                           u"ActExportCompressed=Export the whole database in compressed(arj) format "_s};
        // Objects stand before use cases here, but after them in the category Window. The two
        // orders are independent, so a change to one must not be copied to the other. The results
        // window has no entry in this menu.
        QTest::newRow("views") << "MenuViews" << "Views" << 6
            << QStringList{u"ActShowActors=View Actors Table"_s,
                           u"ActShowObjects=View Object Table"_s,
                           u"ActShowUse_Cases=View Usecase Table"_s,
                           u"ActShowInterfaces=View Interface Table"_s,
                           u"ActShowComponents=View Component Table"_s,
                           u"ActShowTestCase=View Testcase Table"_s,
                           u"-"_s,
                           u"ActShowQuality=View Quality Table"_s,
                           u"ActShowResources=View Resource Table"_s,
                           u"ActShowRisks=View Risk Table"_s,
                           u"-"_s,
                           u"ActShowInfluenceTable=View Influence Table"_s,
                           u"-"_s,
                           u"ActShowProductivity=View Productivity Table"_s,
                           u"-"_s,
                           u"ActShowAllWindows=Show all tables"_s,
                           u"ActHideAllWindows=Hide all tables"_s};
        // The first entry repeats the action that the menu's title runs. Its name is spelled the
        // same throughout the catalogue, and lookups go by that exact spelling.
        QTest::newRow("estimation") << "MenuEstimation" << "Estimation ..." << 7
            << QStringList{u"ActSelectEstimationlMethod=Select Estimation Method"_s,
                           u"ActCalculate=Calculate results"_s,
                           u"-"_s,
                           u"ActUseInfluenceFactor=Use Influence Factor"_s,
                           u"ActUseResourceFactor=Use Resource Factor"_s,
                           u"ActUseRiskFactor=Use Risk Factor"_s,
                           u"-"_s,
                           u"ActExperienceAccuracy=Experience accuracy"_s,
                           u"ActCompareMethods=Compare methods"_s};
        QTest::newRow("print") << "MenuPrint" << "Print" << 8
            << QStringList{u"ActPreViewResultTable=Preview results printout"_s,
                           u"ActPrintResultTable=Print results"_s,
                           u"ActPrintToFile=Print result table to file"_s,
                           u"-"_s,
                           u"ActShowPrintSelector=Show printout selector screen"_s,
                           u"-"_s,
                           u"ActTaskPlanDesign=Design"_s,
                           u"ActTaskPlanCode=Code"_s,
                           u"ActTaskPlanTest=Test"_s,
                           u"ActTaskPlanDocument=Document"_s,
                           u"-"_s,
                           u"ActProduceTaskPlanClipboard=Produce Task Plan on then clipboard"_s,
                           u"ActProduceTaskPlanCSV=Produce Task Plan as CSV file"_s};
        // The ampersand is Qt's mark for the keyboard mnemonic and is part of the stored caption,
        // so it is compared too.
        QTest::newRow("help") << "MenuHelp" << "Help" << 9
            << QStringList{u"HelpContents=&Contents"_s, u"HelpOnHelp=&Help on Help"_s,
                           u"HelpTopicSearch=&Topic Search"_s, u"HelpAbout=About"_s};
        // Pop-ups have no caption of their own. This one and the task plan's carry help context 0,
        // while the import list's has 13. Several entries repeat main menu actions under shorter
        // captions.
        QTest::newRow("window pop-up") << "PopupMenuMain" << "" << 0
            << QStringList{u"ActSelectEstimationlMethod=Select Estimation Method"_s,
                           u"-"_s,
                           u"ActChangeToProject=Change to an existing project"_s,
                           u"ActSaveProjectAs=Save current product/project under a new name"_s,
                           u"ActCreateProject=Create a new project"_s,
                           u"ActRemoveProject=Remove current project from database"_s,
                           u"-"_s,
                           u"ActExportDB=Export current project to XML file"_s,
                           u"ActLoadExported=Import a previously exported project"_s,
                           u"ActLoadProductivity=Import Productivity database from XML data"_s};
        QTest::newRow("task plan pop-up") << "PopupMenuTaskPlan" << "" << 0
            << QStringList{u"ActProduceTaskPlanClipboard=Produce Task Plan on then clipboard"_s,
                           u"ActProduceTaskPlanCSV=Produce Task Plan as CSV file"_s};
        // Two entries, the toggle of the check marks and the removal of unchecked files, appear in
        // this menu only; without it they would count as unused in the cross-check of names below.
        QTest::newRow("import list pop-up") << "PMImportFiles" << "" << 13
            << QStringList{u"ActImportSel=Select XML data files to import from"_s,
                           u"-"_s,
                           u"ActImportReverseSelection=Toggle checked status"_s,
                           u"ActiRemoveUnchecked=Remove unchecked entries from import list"_s,
                           u"-"_s,
                           u"ActImportShowXML=Show the content of the XML file"_s,
                           u"ActImportLoadXML=Import the selected file  (Under the cursor)"_s,
                           u"ActImportLoadAllXML=Import the marked files"_s};
    }

    void menuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(int, helpContext);
        QFETCH(QStringList, entries);

        // One lookup serves main menus and pop-ups alike and returns null for an unknown name.
        // QVERIFY2 leaves the function on failure, so the lines below never follow a null pointer.
        const MenuDef *def = ActionCatalog::instance().findMenu(menu);
        QVERIFY2(def, qPrintable(menu));
        QCOMPARE(def->caption, caption);
        QCOMPARE(def->helpContext, helpContext);
        QCOMPARE(describe(*def), entries);
    }

    // Compares the full list, so an added, missing or moved main menu fails here even if it has no
    // row in menuEntries_data.
    void mainMenuOrder()
    {
        QStringList captions;
        for (const MenuDef &m : ActionCatalog::instance().mainMenus())
            captions.append(m.caption);
        QCOMPARE(captions, (QStringList{u"Database operations"_s, u"Project operations"_s, u"Import/Export"_s,
                                        u"Views"_s, u"Estimation ..."_s, u"Print"_s, u"Help"_s}));
        QCOMPARE(ActionCatalog::instance().windowPopupMenu().name, QStringLiteral("PopupMenuMain"));
    }

    void onlyEstimationMenuTitleRunsAnAction()
    {
        for (const MenuDef &m : ActionCatalog::instance().mainMenus()) {
            // The other menus expect a null QString, which compares equal to an empty one, so it
            // does not matter which of the two the catalogue stores.
            const QString expected = m.name == QLatin1String("MenuEstimation")
                ? QStringLiteral("ActSelectEstimationlMethod") : QString();
            QCOMPARE(m.titleAction, expected);
        }
    }

    // Eleven categories with 57 names between them. The order inside a category counts, because
    // the lists are compared element by element.
    void categories_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("DataBase") << "DataBase" << QStringList{u"ActConnectDb"_s, u"ActCreDb"_s, u"ActConnectServer"_s, u"ActCopyDb"_s};
        QTest::newRow("Shortcut") << "Shortcut"
            << QStringList{u"ActOpenJobDefinition"_s, u"ActSaveAsJobDefinition"_s, u"ActCreateShortcut"_s};
        // The choice of the estimation method belongs to this category although its entry sits in
        // the estimation menu: categories do not follow the menus.
        QTest::newRow("Creation") << "Creation"
            << QStringList{u"ActCreateProject"_s, u"ActChangeToProject"_s, u"ActSaveProjectAs"_s,
                           u"ActRemoveProject"_s, u"ActSelectEstimationlMethod"_s};
        // Removing unchecked files comes before the toggle here, the reverse of their order in the
        // import list's pop-up.
        QTest::newRow("Import") << "Import"
            << QStringList{u"ActImportSel"_s, u"ActImportShowXML"_s, u"ActImportLoadXML"_s, u"ActImportLoadAllXML"_s,
                           u"ActiRemoveUnchecked"_s, u"ActImportReverseSelection"_s};
        QTest::newRow("Export") << "Export"
            << QStringList{u"ActExportDB"_s, u"ActLoadExported"_s, u"ActExportProductivity"_s,
                           u"ActLoadProductivity"_s, u"ActExportCompressed"_s};
        // Restoring window states walks this order: it decides the tab order.
        QTest::newRow("Window") << "Window"
            << QStringList{u"ActShowActors"_s, u"ActShowUse_Cases"_s, u"ActShowObjects"_s, u"ActShowInterfaces"_s,
                           u"ActShowComponents"_s, u"ActShowTestCase"_s, u"ActShowQuality"_s, u"ActShowResources"_s,
                           u"ActShowRisks"_s, u"ActShowInfluenceTable"_s, u"ActShowProductivity"_s,
                           u"ActShowCalculation"_s};
        // Showing and hiding all tables is kept out of Window, so code that walks that category
        // meets only actions for a single window.
        QTest::newRow("AllWindow") << "AllWindow" << QStringList{u"ActShowAllWindows"_s, u"ActHideAllWindows"_s};
        QTest::newRow("Calculation") << "Calculation"
            << QStringList{u"ActCalculate"_s, u"ActUseInfluenceFactor"_s, u"ActUseResourceFactor"_s,
                           u"ActUseRiskFactor"_s, u"ActExperienceAccuracy"_s, u"ActCompareMethods"_s};
        QTest::newRow("Print") << "Print"
            << QStringList{u"ActPreViewResultTable"_s, u"ActPrintResultTable"_s, u"ActPrintToFile"_s,
                           u"ActShowPrintSelector"_s};
        QTest::newRow("TaskPlan") << "TaskPlan"
            << QStringList{u"ActTaskPlanDesign"_s, u"ActTaskPlanCode"_s, u"ActTaskPlanTest"_s, u"ActTaskPlanDocument"_s,
                           u"ActProduceTaskPlanClipboard"_s, u"ActProduceTaskPlanCSV"_s};
        QTest::newRow("Help") << "Help"
            << QStringList{u"HelpContents"_s, u"HelpOnHelp"_s, u"HelpTopicSearch"_s, u"HelpAbout"_s};
    }

    void categories()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, names);
        QCOMPARE(ActionCatalog::instance().namesInCategory(category), names);
    }

    // An unknown category gives an empty list and no error, so a misspelled one would drop its
    // action from the lists unnoticed. This test catches that by looking from the action's side. A
    // new category has to be added to this set and to categories_data.
    void everyActionHasAKnownCategory()
    {
        const QSet<QString> known{u"DataBase"_s, u"Shortcut"_s, u"Creation"_s, u"Import"_s, u"Export"_s, u"Window"_s,
                                  u"AllWindow"_s, u"Calculation"_s, u"Print"_s, u"TaskPlan"_s, u"Help"_s};
        for (const ActionDef &a : ActionCatalog::instance().actions()) {
            QVERIFY2(known.contains(a.category), qPrintable(a.name + u" "_s + a.category));
            QVERIFY2(!a.caption.isEmpty(), qPrintable(a.name));
        }
    }

    // Eight actions, four for the database and four for help, carry the built flag. The names are
    // collected in catalogue order, so an action that gains the flag has to be added here at its
    // catalogue position.
    void onlyTheseActionsAreBuilt()
    {
        QStringList built;
        for (const ActionDef &a : ActionCatalog::instance().actions()) {
            if (a.built)
                built.append(a.name);
        }
        QCOMPARE(built, (QStringList{u"ActConnectDb"_s, u"ActCreDb"_s, u"ActConnectServer"_s, u"ActCopyDb"_s, u"HelpContents"_s, u"HelpOnHelp"_s,
                                     u"HelpTopicSearch"_s, u"HelpAbout"_s}));
    }

    void namesAreUniqueAndMenusReferToExistingActions()
    {
        const ActionCatalog &catalog = ActionCatalog::instance();
        const QStringList names = catalog.actionNames();
        // A set drops duplicates, so equal sizes mean that no name occurs twice. This comes first
        // because find() and the menu entries identify an action by name alone.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

        QSet<QString> menuNames;
        QSet<QString> used;
        // This is a copy of the list, so appending the pop-ups leaves the catalogue's own main
        // menus as they are.
        QList<MenuDef> menus = catalog.mainMenus();
        menus += catalog.popupMenus();
        for (const MenuDef &m : menus) {
            // Main menus and pop-ups share one set of names, since findMenu searches both by name.
            QVERIFY2(!menuNames.contains(m.name), qPrintable(m.name));
            menuNames.insert(m.name);
            // Made anew for each menu: an action may stand in several menus, as ActCreateProject
            // does in the project menu and the window's pop-up, but only once in each.
            QSet<QString> inThisMenu;
            for (const MenuItemDef &item : m.items) {
                if (item.isSeparator())
                    continue;
                // A count of 0 would mean an entry without an action, and 2 an ambiguous one.
                QCOMPARE(names.count(item.action), 1);
                QVERIFY2(!inThisMenu.contains(item.action), qPrintable(m.name + u" "_s + item.action));
                inThisMenu.insert(item.action);
                used.insert(item.action);
            }
            // A title's action has to exist but is not added to the used names, so an action
            // reached from a title alone would still turn up as unused below.
            if (!m.titleAction.isEmpty())
                QVERIFY(catalog.find(m.titleAction));
        }
        // The results window's action is the only one reached from no menu.
        QSet<QString> unused(names.begin(), names.end());
        // The names in use were all checked against the catalogue above, so what remains is
        // exactly the actions without a menu entry. A new action that no menu offers fails the
        // comparison until it gets an entry or is listed there.
        unused.subtract(used);
        QCOMPARE(unused, QSet<QString>{u"ActShowCalculation"_s});
    }

    // The checked column is the state an action starts with, and an empty group means that it
    // switches independently of the others.
    void switchesAndToggles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("group");

        QTest::newRow("view action") << "ActShowObjects" << true << false << "";
        QTest::newRow("results window") << "ActShowCalculation" << true << false << "";
        // The three factors start switched on, so a calculation takes them into account unless the
        // user turns them off.
        QTest::newRow("influence switch") << "ActUseInfluenceFactor" << true << true << "";
        QTest::newRow("resource switch") << "ActUseResourceFactor" << true << true << "";
        QTest::newRow("risk switch") << "ActUseRiskFactor" << true << true << "";
        QTest::newRow("task kind") << "ActTaskPlanTest" << true << true << "";
        // The two output modes share a group and exclude each other. Just one of them may start
        // checked, and that is the CSV file.
        QTest::newRow("csv mode") << "ActProduceTaskPlanCSV" << true << true << "TaskPlanOutput";
        QTest::newRow("clipboard mode") << "ActProduceTaskPlanClipboard" << true << false << "TaskPlanOutput";
        // Commands that act once are not checkable, and showing all windows is one of them
        // although each single view action is a toggle.
        QTest::newRow("plain command") << "ActCalculate" << false << false << "";
        QTest::newRow("show all") << "ActShowAllWindows" << false << false << "";
    }

    void switchesAndToggles()
    {
        QFETCH(QString, name);
        QFETCH(bool, checkable);
        QFETCH(bool, checked);
        QFETCH(QString, group);
        const ActionDef *a = ActionCatalog::instance().find(name);
        // An unknown name gives null, and QVERIFY ends this row's run before the pointer is used.
        QVERIFY(a);
        QCOMPARE(a->checkable, checkable);
        QCOMPARE(a->checked, checked);
        QCOMPARE(a->exclusiveGroup, group);
    }

    // An action with a hint of its own shows that one; otherwise its caption takes the hint's
    // place. The rows cover both cases.
    void hints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");

        QTest::newRow("own hint") << "ActCreateProject" << "Create a new empty project";
        QTest::newRow("own hint, import") << "ActImportLoadXML" << "Process the files and store the content";
        QTest::newRow("caption as hint") << "ActChangeToProject" << "Change to an existing project";
        // The blank at the end has to survive: the caption is handed on as it is, without
        // trimming.
        QTest::newRow("caption with trailing blank") << "ActExportCompressed"
                                                     << "Export the whole database in compressed(arj) format ";
    }

    void hints()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        const ActionDef *a = ActionCatalog::instance().find(name);
        QVERIFY(a);
        QCOMPARE(a->effectiveHint(), hint);
    }

    // Lookups of unknown names fail softly, with null pointers for actions and menus and an empty
    // list for a category. "PrintTable" begins with the real category "Print", so this also shows
    // that the whole name has to match.
    void unknownNames()
    {
        QVERIFY(!ActionCatalog::instance().find(QStringLiteral("ActNoSuchThing")));
        QVERIFY(!ActionCatalog::instance().findMenu(QStringLiteral("NoMenu")));
        QVERIFY(ActionCatalog::instance().namesInCategory(QStringLiteral("PrintTable")).isEmpty());
    }
};

// The catalogue is plain data, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestActionCatalog)
#include "tst_action_catalog.moc"
