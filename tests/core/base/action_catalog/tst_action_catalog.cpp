#include "base/action_catalog.h"

#include <QSet>
#include <QTest>

using namespace quorimet;

namespace {

// A menu written as its entries: "-" for a separator, otherwise the action's
// name and, after "=", the caption the entry shows.
QStringList describe(const MenuDef &menu)
{
    const ActionCatalog &catalog = ActionCatalog::instance();
    QStringList out;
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
    void menuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("helpContext");
        QTest::addColumn<QStringList>("entries");

        QTest::newRow("database") << "MenuDatabase" << "Database operations" << 3
            << QStringList{"ActConnectDb=Connect to an existing database",
                           "ActCreDb=Create a new database",
                           "-",
                           "ActOpenJobDefinition=Open a Job",
                           "ActSaveAsJobDefinition=Save as Job definition",
                           "ActCreateShortcut=Create an icon on the desktop to the current Database/Project"};
        QTest::newRow("project") << "MenuProject" << "Project operations" << 4
            << QStringList{"ActCreateProject=Create a new project",
                           "ActChangeToProject=Change to an existing project",
                           "ActSaveProjectAs=Save current product/project under a new name",
                           "ActRemoveProject=Remove current project from database"};
        QTest::newRow("import/export") << "MenuImportExport" << "Import/Export" << 5
            << QStringList{"ActImportSel=Select XML data files to import from",
                           "-",
                           "ActImportLoadXML=Import the selected file  (Under the cursor)",
                           "ActImportLoadAllXML=Import the marked files",
                           "-",
                           "ActExportDB=Export current project to an XML file",
                           "ActLoadExported=Import a previously exported project from XML file",
                           "-",
                           "ActExportProductivity=Export productivity data to XML file",
                           "ActLoadProductivity=Import Productivity data from XML file",
                           "-",
                           "ActExportCompressed=Export the whole database in compressed(arj) format "};
        QTest::newRow("views") << "MenuViews" << "Views" << 6
            << QStringList{"ActShowActors=View Actors Table",
                           "ActShowObjects=View Object Table",
                           "ActShowUse_Cases=View Usecase Table",
                           "ActShowInterfaces=View Interface Table",
                           "ActShowComponents=View Component Table",
                           "ActShowTestCase=View Testcase Table",
                           "-",
                           "ActShowQuality=View Quality Table",
                           "ActShowResources=View Resource Table",
                           "ActShowRisks=View Risk Table",
                           "-",
                           "ActShowInfluenceTable=View Influence Table",
                           "-",
                           "ActShowProductivity=View Productivity Table",
                           "-",
                           "ActShowAllWindows=Show all tables",
                           "ActHideAllWindows=Hide all tables"};
        QTest::newRow("estimation") << "MenuEstimation" << "Estimation ..." << 7
            << QStringList{"ActSelectEstimationlMethod=Select Estimation Method",
                           "ActCalculate=Calculate results",
                           "-",
                           "ActUseInfluenceFactor=Use Influence Factor",
                           "ActUseResourceFactor=Use Resource Factor",
                           "ActUseRiskFactor=Use Risk Factor"};
        QTest::newRow("print") << "MenuPrint" << "Print" << 8
            << QStringList{"ActPreViewResultTable=Preview results printout",
                           "ActPrintResultTable=Print results",
                           "ActPrintToFile=Print result table to file",
                           "-",
                           "ActShowPrintSelector=Show printout selector screen",
                           "-",
                           "ActTaskPlanDesign=Design",
                           "ActTaskPlanCode=Code",
                           "ActTaskPlanTest=Test",
                           "ActTaskPlanDocument=Document",
                           "-",
                           "ActProduceTaskPlanClipboard=Produce Task Plan on then clipboard",
                           "ActProduceTaskPlanCSV=Produce Task Plan as CSV file"};
        QTest::newRow("help") << "MenuHelp" << "Help" << 9
            << QStringList{"HelpContents=&Contents", "HelpOnHelp=&Help on Help",
                           "HelpTopicSearch=&Topic Search", "HelpAbout=About"};
        QTest::newRow("window pop-up") << "PopupMenuMain" << "" << 0
            << QStringList{"ActSelectEstimationlMethod=Select Estimation Method",
                           "-",
                           "ActChangeToProject=Change to an existing project",
                           "ActSaveProjectAs=Save current product/project under a new name",
                           "ActCreateProject=Create a new project",
                           "ActRemoveProject=Remove current project from database",
                           "-",
                           "ActExportDB=Export current project to XML file",
                           "ActLoadExported=Import a previously exported project",
                           "ActLoadProductivity=Import Productivity database from XML data"};
        QTest::newRow("task plan pop-up") << "PopupMenuTaskPlan" << "" << 0
            << QStringList{"ActProduceTaskPlanClipboard=Produce Task Plan on then clipboard",
                           "ActProduceTaskPlanCSV=Produce Task Plan as CSV file"};
        QTest::newRow("import list pop-up") << "PMImportFiles" << "" << 13
            << QStringList{"ActImportSel=Select XML data files to import from",
                           "-",
                           "ActImportReverseSelection=Toggle checked status",
                           "ActiRemoveUnchecked=Remove unchecked entries from import list",
                           "-",
                           "ActImportShowXML=Show the content of the XML file",
                           "ActImportLoadXML=Import the selected file  (Under the cursor)",
                           "ActImportLoadAllXML=Import the marked files"};
    }

    void menuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(int, helpContext);
        QFETCH(QStringList, entries);

        const MenuDef *def = ActionCatalog::instance().findMenu(menu);
        QVERIFY2(def, qPrintable(menu));
        QCOMPARE(def->caption, caption);
        QCOMPARE(def->helpContext, helpContext);
        QCOMPARE(describe(*def), entries);
    }

    void mainMenuOrder()
    {
        QStringList captions;
        for (const MenuDef &m : ActionCatalog::instance().mainMenus())
            captions.append(m.caption);
        QCOMPARE(captions, (QStringList{"Database operations", "Project operations", "Import/Export",
                                        "Views", "Estimation ...", "Print", "Help"}));
        QCOMPARE(ActionCatalog::instance().windowPopupMenu().name, QStringLiteral("PopupMenuMain"));
    }

    void onlyEstimationMenuTitleRunsAnAction()
    {
        for (const MenuDef &m : ActionCatalog::instance().mainMenus()) {
            const QString expected = m.name == QLatin1String("MenuEstimation")
                ? QStringLiteral("ActSelectEstimationlMethod") : QString();
            QCOMPARE(m.titleAction, expected);
        }
    }

    void categories_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("DataBase") << "DataBase" << QStringList{"ActConnectDb", "ActCreDb"};
        QTest::newRow("Shortcut") << "Shortcut"
            << QStringList{"ActOpenJobDefinition", "ActSaveAsJobDefinition", "ActCreateShortcut"};
        QTest::newRow("Creation") << "Creation"
            << QStringList{"ActCreateProject", "ActChangeToProject", "ActSaveProjectAs",
                           "ActRemoveProject", "ActSelectEstimationlMethod"};
        QTest::newRow("Import") << "Import"
            << QStringList{"ActImportSel", "ActImportShowXML", "ActImportLoadXML", "ActImportLoadAllXML",
                           "ActiRemoveUnchecked", "ActImportReverseSelection"};
        QTest::newRow("Export") << "Export"
            << QStringList{"ActExportDB", "ActLoadExported", "ActExportProductivity",
                           "ActLoadProductivity", "ActExportCompressed"};
        // Restoring window states walks this order: it decides the tab order.
        QTest::newRow("Window") << "Window"
            << QStringList{"ActShowActors", "ActShowUse_Cases", "ActShowObjects", "ActShowInterfaces",
                           "ActShowComponents", "ActShowTestCase", "ActShowQuality", "ActShowResources",
                           "ActShowRisks", "ActShowInfluenceTable", "ActShowProductivity",
                           "ActShowCalculation"};
        QTest::newRow("AllWindow") << "AllWindow" << QStringList{"ActShowAllWindows", "ActHideAllWindows"};
        QTest::newRow("Calculation") << "Calculation"
            << QStringList{"ActCalculate", "ActUseInfluenceFactor", "ActUseResourceFactor",
                           "ActUseRiskFactor"};
        QTest::newRow("Print") << "Print"
            << QStringList{"ActPreViewResultTable", "ActPrintResultTable", "ActPrintToFile",
                           "ActShowPrintSelector"};
        QTest::newRow("TaskPlan") << "TaskPlan"
            << QStringList{"ActTaskPlanDesign", "ActTaskPlanCode", "ActTaskPlanTest", "ActTaskPlanDocument",
                           "ActProduceTaskPlanClipboard", "ActProduceTaskPlanCSV"};
        QTest::newRow("Help") << "Help"
            << QStringList{"HelpContents", "HelpOnHelp", "HelpTopicSearch", "HelpAbout"};
    }

    void categories()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, names);
        QCOMPARE(ActionCatalog::instance().namesInCategory(category), names);
    }

    void everyActionHasAKnownCategory()
    {
        const QSet<QString> known{"DataBase", "Shortcut", "Creation", "Import", "Export", "Window",
                                  "AllWindow", "Calculation", "Print", "TaskPlan", "Help"};
        for (const ActionDef &a : ActionCatalog::instance().actions()) {
            QVERIFY2(known.contains(a.category), qPrintable(a.name + " " + a.category));
            QVERIFY2(!a.caption.isEmpty(), qPrintable(a.name));
        }
    }

    void onlyTheseActionsAreBuilt()
    {
        QStringList built;
        for (const ActionDef &a : ActionCatalog::instance().actions()) {
            if (a.built)
                built.append(a.name);
        }
        QCOMPARE(built, (QStringList{"ActConnectDb", "ActCreDb", "HelpContents", "HelpOnHelp",
                                     "HelpTopicSearch", "HelpAbout"}));
    }

    void namesAreUniqueAndMenusReferToExistingActions()
    {
        const ActionCatalog &catalog = ActionCatalog::instance();
        const QStringList names = catalog.actionNames();
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

        QSet<QString> menuNames;
        QSet<QString> used;
        QList<MenuDef> menus = catalog.mainMenus();
        menus += catalog.popupMenus();
        for (const MenuDef &m : menus) {
            QVERIFY2(!menuNames.contains(m.name), qPrintable(m.name));
            menuNames.insert(m.name);
            QSet<QString> inThisMenu;
            for (const MenuItemDef &item : m.items) {
                if (item.isSeparator())
                    continue;
                QCOMPARE(names.count(item.action), 1);
                QVERIFY2(!inThisMenu.contains(item.action), qPrintable(m.name + " " + item.action));
                inThisMenu.insert(item.action);
                used.insert(item.action);
            }
            if (!m.titleAction.isEmpty())
                QVERIFY(catalog.find(m.titleAction));
        }
        // The results window's action is the only one reached from no menu.
        QSet<QString> unused(names.begin(), names.end());
        unused.subtract(used);
        QCOMPARE(unused, QSet<QString>{"ActShowCalculation"});
    }

    void switchesAndToggles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("group");

        QTest::newRow("view action") << "ActShowObjects" << true << false << "";
        QTest::newRow("results window") << "ActShowCalculation" << true << false << "";
        QTest::newRow("influence switch") << "ActUseInfluenceFactor" << true << true << "";
        QTest::newRow("resource switch") << "ActUseResourceFactor" << true << true << "";
        QTest::newRow("risk switch") << "ActUseRiskFactor" << true << true << "";
        QTest::newRow("task kind") << "ActTaskPlanTest" << true << true << "";
        QTest::newRow("csv mode") << "ActProduceTaskPlanCSV" << true << true << "TaskPlanOutput";
        QTest::newRow("clipboard mode") << "ActProduceTaskPlanClipboard" << true << false << "TaskPlanOutput";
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
        QVERIFY(a);
        QCOMPARE(a->checkable, checkable);
        QCOMPARE(a->checked, checked);
        QCOMPARE(a->exclusiveGroup, group);
    }

    void hints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");

        QTest::newRow("own hint") << "ActCreateProject" << "Create a new empty project";
        QTest::newRow("own hint, import") << "ActImportLoadXML" << "Process the files and store the content";
        QTest::newRow("caption as hint") << "ActChangeToProject" << "Change to an existing project";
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

    void unknownNames()
    {
        QVERIFY(!ActionCatalog::instance().find(QStringLiteral("ActNoSuchThing")));
        QVERIFY(!ActionCatalog::instance().findMenu(QStringLiteral("NoMenu")));
        QVERIFY(ActionCatalog::instance().namesInCategory(QStringLiteral("PrintTable")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestActionCatalog)
#include "tst_action_catalog.moc"
