#include "../../common/shell_fixture.h"

#include "base/action_catalog.h"
#include "base/state_list.h"
#include "shell/dock_sites.h"
#include "windows/results_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>

using namespace quorimet;
using namespace quorimet::testing;

namespace {

const QString Objects = QStringLiteral("frmObjectsDG");
const QString Resources = QStringLiteral("frmResourcesDG");
const QString Productivity = QStringLiteral("frmProductivityDG");
const QString ProductProjects = QStringLiteral("frmProductProjects");
const QString Results = QStringLiteral("frmCalculation");
const QString ProjectSite = QStringLiteral("PageControlProject");
const QString LowerLeft = QStringLiteral("PageControlRow_2_1");
const QString LowerRight = QStringLiteral("PageControlRow_2_2");

// The windows the docking tests move about. Where the program registers a
// window of its own under the name, that window is used; otherwise a plain
// window with the caption stands in, so the layout is tested on its own.
void registerWindows(DesktopShell &shell)
{
    struct Def
    {
        QString name, caption, action, site;
        bool fixed;
    };
    const QList<Def> defs{
        {Objects, QStringLiteral("Objects"), QStringLiteral("ActShowObjects"), ProjectSite, false},
        {Resources, QStringLiteral("Resources"), QStringLiteral("ActShowResources"), LowerRight, false},
        {Productivity, QStringLiteral("Productivity"), QStringLiteral("ActShowProductivity"), LowerRight, false},
        {ProductProjects, QStringLiteral("Product/Project"), QString(), ProjectSite, true},
    };
    for (const Def &d : defs) {
        if (shell.docks().isRegistered(d.name))
            continue;
        DockableWindow def;
        def.name = d.name;
        def.viewAction = d.action;
        def.defaultSite = d.site;
        def.fixed = d.fixed;
        const QString caption = d.caption;
        def.create = [caption] {
            auto *w = new QWidget;
            w->setWindowTitle(caption);
            w->resize(300, 200);
            return w;
        };
        shell.docks().registerWindow(def);
    }
    // The product/project window is docked at start.
    shell.docks().showTableWindow(ProductProjects, ProjectSite, nullptr);
}

// Drops the window's tab onto a page control, as the end of a tab drag does.
bool dropOn(QTabWidget *site, const QString &name)
{
    QMimeData mime;
    mime.setData(DockSites::TabMimeType, name.toUtf8());
    const QPoint at = site->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(site, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(site, &drop);
    return drop.isAccepted();
}

// The captions of a page control's tabs.
QStringList tabs(QTabWidget *site)
{
    QStringList result;
    for (int i = 0; i < site->count(); ++i)
        result << site->widget(i)->objectName();
    return result;
}

} // namespace

class TestDocking : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> m_fixture;

    ShellFixture::Started start() { return m_fixture->start(registerWindows); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ShellFixture>();
        QVERIFY(m_fixture->isValid());
    }

    void cleanup() { m_fixture.reset(); }

    void aWindowDraggedToAnotherPageControlReturnsThereWithItsProject()
    {
        QCOMPARE(m_fixture->createDatabase({QStringLiteral("Alpha"), QStringLiteral("Beta")}, 3).size(), 2);
        auto s = start();
        QVERIFY(ShellFixture::chooseProject(s, QStringLiteral("Alpha")));
        DockSites &docks = s.shell->docks();
        TfrmQuorimetMain &w = s.window();
        QAction *view = w.action(QStringLiteral("ActShowObjects"));

        view->trigger();
        QVERIFY(view->isChecked());
        QCOMPARE(docks.siteOf(Objects), ProjectSite);
        QVERIFY(dropOn(w.pageControl(LowerRight), Objects));
        QCOMPARE(docks.siteOf(Objects), LowerRight);
        QVERIFY(!tabs(w.pageControl(ProjectSite)).contains(Objects));
        QCOMPARE(s.workspace().stateList().value(Objects + QStringLiteral(".DockName")), LowerRight);

        // Alpha hides the resources it had shown.
        QAction *resources = w.action(QStringLiteral("ActShowResources"));
        resources->trigger();
        QVERIFY(docks.isShown(Resources));
        docks.hideTable(Resources);
        QVERIFY(!docks.isShown(Resources) && !resources->isChecked());

        // Beta never showed the objects: they go, and the check mark with them.
        QVERIFY(ShellFixture::chooseProject(s, QStringLiteral("Beta")));
        QVERIFY(!docks.isShown(Objects));
        QVERIFY(!view->isChecked());
        QVERIFY(docks.isShown(Results));
        QCOMPARE(docks.siteOf(Results), LowerLeft);
        // Beta shows the resources, floating.
        resources->trigger();
        QVERIFY(docks.floatWindow(Resources, QPoint(w.x() + w.width() + 10, w.y() + 10)));

        QVERIFY(ShellFixture::chooseProject(s, QStringLiteral("Alpha")));
        QVERIFY(view->isChecked());
        QCOMPARE(docks.siteOf(Objects), LowerRight);
        QVERIFY(!docks.isShown(Resources));
        QVERIFY(!resources->isChecked());

        QVERIFY(ShellFixture::chooseProject(s, QStringLiteral("Beta")));
        QVERIFY(docks.isFloating(Resources));
        QVERIFY(resources->isChecked());
        QVERIFY(!docks.isShown(Objects));
        QVERIFY(ShellFixture::chooseProject(s, QStringLiteral("Alpha")));

        // And after a restart.
        ShellFixture::quit(s);
        auto again = start();
        QCOMPARE(again.window().projectSelector()->currentText(), QStringLiteral("Alpha"));
        QCOMPARE(again.shell->docks().siteOf(Objects), LowerRight);
        QVERIFY(again.window().action(QStringLiteral("ActShowObjects"))->isChecked());
        // Each page control opens on its first page.
        for (const QString &site : {ProjectSite, LowerLeft, LowerRight})
            QCOMPARE(again.window().pageControl(site)->currentIndex(), 0);
    }

    void draggingATabOutOfItsRowLetsTheWindowFloat()
    {
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        TfrmQuorimetMain &w = s.window();
        DockSites &docks = s.shell->docks();
        w.action(QStringLiteral("ActShowObjects"))->trigger();
        QTabWidget *site = w.pageControl(ProjectSite);
        QTabBar *bar = site->tabBar();
        const int index = site->indexOf(docks.window(Objects));
        QVERIFY(index >= 0);
        const QPoint grip = bar->tabRect(index).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        // Along the row the tabs only change places ...
        QTest::mouseMove(bar, grip + QPoint(8, 0));
        QCOMPARE(docks.siteOf(Objects), ProjectSite);
        // ... out of it the window is taken. The offscreen platform drops a
        // drag nowhere, so the window starts to float.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(8, 120)), bar->mapToGlobal(QPointF(grip + QPoint(8, 120))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QTRY_VERIFY(docks.isFloating(Objects));
        QCOMPARE(s.workspace().stateList().value(Objects + QStringLiteral(".DockName")), DockSites::Floating);
        QVERIFY(!tabs(site).contains(Objects));

        // The product/project tab cannot be dragged away.
        const int fixed = site->indexOf(docks.window(ProductProjects));
        const QPoint fixedGrip = bar->tabRect(fixed).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, fixedGrip);
        QMouseEvent away(QEvent::MouseMove, QPointF(fixedGrip + QPoint(0, 120)),
                         bar->mapToGlobal(QPointF(fixedGrip + QPoint(0, 120))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar, &away);
        QTest::qWait(20);
        QCOMPARE(docks.siteOf(ProductProjects), ProjectSite);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, fixedGrip);
    }

    void theProductProjectWindowCannotLeaveItsPage()
    {
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        DockSites &docks = s.shell->docks();
        QCOMPARE(docks.siteOf(ProductProjects), ProjectSite);
        QVERIFY(!dropOn(s.window().pageControl(LowerRight), ProductProjects));
        QVERIFY(!docks.floatWindow(ProductProjects, QPoint(10, 10)));
        docks.undock(ProductProjects);
        docks.hideAll();
        QCOMPARE(docks.siteOf(ProductProjects), ProjectSite);
    }

    void aFloatingWindowKeepsItsDistanceFromTheMainWindowAcrossARestart()
    {
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        TfrmQuorimetMain &w = s.window();
        w.action(QStringLiteral("ActShowResources"))->trigger();
        DockSites &docks = s.shell->docks();
        const QPoint at(w.x() + w.width() + 70, w.y() + 50);
        QVERIFY(docks.floatWindow(Resources, at));
        QVERIFY(docks.isFloating(Resources));
        QWidget *floating = docks.window(Resources);
        QVERIFY(floating->isWindow() && floating->isVisible());
        QVERIFY(!tabs(w.pageControl(LowerRight)).contains(Resources));
        // The user moves and sizes the floating window.
        floating->move(at + QPoint(-30, 20));
        floating->resize(333, 222);
        QTest::qWait(5);
        const StateList &states = s.workspace().stateList();
        QCOMPARE(states.value(Resources + QStringLiteral(".DockName")), DockSites::Floating);
        QCOMPARE(states.value(Resources + QStringLiteral(".Left")), QStringLiteral("40"));
        QCOMPARE(states.value(Resources + QStringLiteral(".Top")), QStringLiteral("70"));
        QCOMPARE(states.value(Resources + QStringLiteral(".Width")), QStringLiteral("333"));
        // The main window moves: the floating window stays where it is on the
        // screen, its distance from the main window changes.
        const QPoint before = w.pos();
        w.move(before + QPoint(20, 10));
        QTRY_COMPARE(w.pos(), before + QPoint(20, 10));
        QCOMPARE(states.value(Resources + QStringLiteral(".Left")), QStringLiteral("20"));
        QCOMPARE(states.value(Resources + QStringLiteral(".Top")), QStringLiteral("60"));

        // The program ends: the main window closes first, then the floating
        // window is closed with the rest (the application's quit closes
        // every window); it is not docked back on its way out.
        QVERIFY(w.close());
        floating->close();
        QCOMPARE(states.value(Resources + QStringLiteral(".DockName")), DockSites::Floating);
        s.shell.reset();
        auto again = start();
        DockSites &restored = again.shell->docks();
        QVERIFY(restored.isFloating(Resources));
        QWidget *back = restored.window(Resources);
        TfrmQuorimetMain &m = again.window();
        QCOMPARE(back->x() - (m.x() + m.width()), 20);
        QCOMPARE(back->y() - m.y(), 60);
        QCOMPARE(back->size(), QSize(333, 222));
    }

    void closingAFloatingWindowDocksItBackAndItStaysShown()
    {
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        DockSites &docks = s.shell->docks();
        QAction *view = s.window().action(QStringLiteral("ActShowObjects"));
        view->trigger();
        docks.undock(Objects);
        QVERIFY(docks.isFloating(Objects));
        QVERIFY(docks.window(Objects)->close() == false);
        QCOMPARE(docks.siteOf(Objects), ProjectSite);
        QVERIFY(view->isChecked());
        QCOMPARE(s.workspace().stateList().value(Objects + QStringLiteral(".DockName")), ProjectSite);
    }

    void hidingAFloatingWindowForgetsWhereItFloated()
    {
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        DockSites &docks = s.shell->docks();
        QAction *view = s.window().action(QStringLiteral("ActShowObjects"));
        view->trigger();
        QVERIFY(docks.floatWindow(Objects, QPoint(50, 60)));
        docks.hideTable(Objects);
        QVERIFY(!docks.isShown(Objects));
        QVERIFY(!view->isChecked());
        const StateList &states = s.workspace().stateList();
        QCOMPARE(states.value(QStringLiteral("ActShowObjects.Checked")), QStringLiteral("N"));
        QVERIFY(!states.contains(Objects + QStringLiteral(".DockName")));
        QVERIFY(!states.contains(Objects + QStringLiteral(".Top")));
        view->trigger();
        QCOMPARE(docks.siteOf(Objects), ProjectSite);
    }

    void viewActionsCarryCheckMarksAndTheAllActionsUseThem()
    {
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        TfrmQuorimetMain &w = s.window();
        DockSites &docks = s.shell->docks();
        QAction *objects = w.action(QStringLiteral("ActShowObjects"));
        QAction *resources = w.action(QStringLiteral("ActShowResources"));
        QVERIFY(objects->isEnabled() && objects->isCheckable());

        // The menu entry shows the mark of its action.
        QMenu *views = w.menu(QStringLiteral("MenuViews"));
        QVERIFY(views);
        QAction *entry = nullptr;
        for (QAction *a : views->actions()) {
            if (a == objects || a->objectName().startsWith(QStringLiteral("ActShowObjects")))
                entry = a;
        }
        QVERIFY(entry);
        QVERIFY(!entry->isChecked());
        entry->trigger();
        QTest::qWait(5);
        QVERIFY(objects->isChecked());
        QVERIFY(entry->isChecked());
        QVERIFY(docks.isShown(Objects));
        QCOMPARE(s.workspace().stateList().value(QStringLiteral("ActShowObjects.Checked")), QStringLiteral("Y"));
        objects->trigger();
        QVERIFY(!objects->isChecked());
        QVERIFY(!docks.isShown(Objects));

        w.action(QStringLiteral("ActShowAllWindows"))->trigger();
        QVERIFY(objects->isChecked() && resources->isChecked());
        QVERIFY(docks.isShown(Objects) && docks.isShown(Resources) && docks.isShown(Productivity));

        w.action(QStringLiteral("ActHideAllWindows"))->trigger();
        QVERIFY(!objects->isChecked() && !resources->isChecked());
        QVERIFY(!docks.isShown(Objects) && !docks.isShown(Resources) && !docks.isShown(Productivity));
        QVERIFY(!docks.isShown(Results));
        QVERIFY(docks.isShown(ProductProjects));
    }

    void aNewProjectStartsWithProductivityResultsAndProjectWindows()
    {
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        TfrmQuorimetMain &w = s.window();
        DockSites &docks = s.shell->docks();
        w.action(QStringLiteral("ActShowObjects"))->trigger();
        w.action(QStringLiteral("ActShowResources"))->trigger();
        w.action(QStringLiteral("ActCreateProject"))->trigger();
        QVERIFY(s.workspace().newProjectMode());
        QVERIFY(!docks.isShown(Objects));
        QVERIFY(!docks.isShown(Resources));
        QVERIFY(docks.isShown(Productivity));
        QVERIFY(docks.isShown(Results));
        QVERIFY(docks.isShown(ProductProjects));
    }

    void everyActionCanBeChosen()
    {
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        QStringList disabled;
        for (QAction *a : s.window().actions())
            if (!a->isEnabled())
                disabled << a->objectName();
        QCOMPARE(disabled, QStringList());
    }

    void unusableStateListEntriesAreIgnored_data()
    {
        QTest::addColumn<QString>("dockName");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("expectedSite");
        QTest::addColumn<int>("expectedTop"); // distance from the main window's top; -1: automatic
        QTest::newRow("unknown site") << "PageControlNowhere" << "" << LowerRight << -1;
        QTest::newRow("default mark") << "*" << "" << LowerRight << -1;
        QTest::newRow("other site") << "PageControlRow_2_1" << "" << LowerLeft << -1;
        QTest::newRow("site in other case") << "pagecontrolproject" << "" << ProjectSite << -1;
        QTest::newRow("floating, top with blanks") << "<Floating>" << " \t25\r\n" << DockSites::Floating << 25;
        QTest::newRow("floating, negative top") << "<Floating>" << "-5" << DockSites::Floating << -5;
        QTest::newRow("floating, top not a number") << "<Floating>" << "12px" << DockSites::Floating << -1;
    }

    void unusableStateListEntriesAreIgnored()
    {
        QFETCH(QString, dockName);
        QFETCH(QString, top);
        QFETCH(QString, expectedSite);
        QFETCH(int, expectedTop);
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        StateList &states = s.workspace().stateList();
        states.setValue(Resources + QStringLiteral(".DockName"), dockName);
        states.setValue(Resources + QStringLiteral(".Top"), top);
        s.window().action(QStringLiteral("ActShowResources"))->trigger();
        DockSites &docks = s.shell->docks();
        QCOMPARE(docks.siteOf(Resources), expectedSite);
        if (expectedSite == DockSites::Floating) {
            TfrmQuorimetMain &m = s.window();
            QWidget *floating = docks.window(Resources);
            if (expectedTop != -1 || top == QLatin1String("-5")) {
                QCOMPARE(floating->y() - m.y(), expectedTop);
            } else {
                // Beside the main window's right edge, level with its top.
                QCOMPARE(floating->x(), m.x() + m.width());
                QCOMPARE(floating->y(), m.y());
            }
        }
    }

    void mainWindowAndPanelSizesComeBackAfterARestart()
    {
        m_fixture->createDatabase({QStringLiteral("Alpha")}, 1);
        auto s = start();
        TfrmQuorimetMain &w = s.window();
        w.resize(1000, 820);
        QTest::qWait(10);
        QCOMPARE(w.size(), QSize(1000, 820));
        QVERIFY(w.setLayoutValue(QStringLiteral("PanelRow_1.Height"), 260));
        QVERIFY(s.shell->results().setLayoutValue(QStringLiteral("PanelUpLeft.Width"), 150));
        QTest::qWait(10);
        const int row1 = w.layoutValue(QStringLiteral("PanelRow_1.Height"));
        const int upLeft = s.shell->results().layoutValue(QStringLiteral("PanelUpLeft.Width"));
        ShellFixture::quit(s);
        UserSettings settings(m_fixture->userIni());
        QCOMPARE(settings.readInt(QStringLiteral("MainForm.Width"), -1), 1000);
        QCOMPARE(settings.readInt(QStringLiteral("PanelUpLeft.Width"), -1), upLeft);

        auto again = start();
        QTest::qWait(10);
        QCOMPARE(again.window().size(), QSize(1000, 820));
        QCOMPARE(again.window().layoutValue(QStringLiteral("PanelRow_1.Height")), row1);
        QCOMPARE(again.shell->results().layoutValue(QStringLiteral("PanelUpLeft.Width")), upLeft);
    }
};

QUORIMET_GUI_TEST_MAIN(TestDocking)
#include "tst_gui_docking.moc"
