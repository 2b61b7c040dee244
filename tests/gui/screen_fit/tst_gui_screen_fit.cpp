// The main window on screens of several sizes and scale factors: it fits the
// screen, frame and all; a stored position off the screen is brought back;
// the panels keep apart; the task plan button and the product/project
// form's buttons stay in sight. The program runs itself once per screen.

#include "../../common/shell_fixture.h"

#include "base/user_settings.h"
#include "shell/dock_sites.h"
#include "windows/accuracy_windows.h"
#include "windows/estimate_ranges_panel.h"
#include "windows/product_project_form.h"
#include "windows/results_window.h"

#include <QChartView>
#include <QLabel>

#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

using namespace quorimet;
using namespace quorimet::testing;

namespace {

// True when the widget is shown whole: no part of it cut off by a parent.
bool wholeInSight(const QWidget *w)
{
    return w && w->isVisible() && w->visibleRegion().boundingRect() == w->rect();
}

// True when the label is given room for all of its text: its whole line, or
// every line its wrapping needs at the width it has.
bool roomForItsText(const QLabel *label)
{
    if (label->wordWrap())
        return label->height() >= label->heightForWidth(label->width());
    return label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height();
}

QRect inWindow(const QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> m_fixture;
    ShellFixture::Started m_started;

    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ShellFixture>();
        QVERIFY(m_fixture->isValid());
        QCOMPARE(m_fixture->createDatabase({QStringLiteral("Alpha")}, 3).size(), 1);
    }

    void cleanup()
    {
        if (m_started.shell)
            ShellFixture::quit(m_started);
        m_started = {};
        m_fixture.reset();
    }

    // A position stored above or left of the screen, or a size larger than
    // it, comes back on the screen: the whole window, frame included.
    void theWindowFitsTheScreen_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("first start") << -1 << -1 << -1 << -1;
        QTest::newRow("above and left of the screen") << -20 << -50 << 900 << 500;
        QTest::newRow("larger than the screen") << 0 << 0 << 5000 << 3000;
        QTest::newRow("beyond the right and bottom edges") << 4000 << 6000 << 800 << 500;
    }
    void theWindowFitsTheScreen()
    {
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(int, height);
        if (top != -1) {
            UserSettings settings(m_fixture->userIni());
            settings.writeInt(QStringLiteral("MainForm.Top"), top);
            settings.writeInt(QStringLiteral("MainForm.Left"), left);
            settings.writeInt(QStringLiteral("MainForm.Width"), width);
            settings.writeInt(QStringLiteral("MainForm.Height"), height);
            settings.sync();
        }
        m_started = m_fixture->start();
        QVERIFY(m_started.shell && !m_started.shell->failed());
        TfrmQuorimetMain &w = m_started.window();
        QTest::qWait(50);
        const QRect frame = w.frameGeometry();
        QVERIFY2(frame.top() >= available().top() && frame.left() >= available().left(),
                 qPrintable(QStringLiteral("%1,%2 on %3,%4").arg(frame.left()).arg(frame.top()).arg(available().left()).arg(available().top())));
        QVERIFY2(frame.width() <= available().width() && frame.height() <= available().height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(frame.width()).arg(frame.height()).arg(available().width()).arg(available().height())));
        // What is stored on closing is where the window stands.
        ShellFixture::quit(m_started);
        UserSettings stored(m_fixture->userIni());
        QVERIFY(stored.readInt(QStringLiteral("MainForm.Top"), -999) >= available().top());
        QVERIFY(stored.readInt(QStringLiteral("MainForm.Left"), -999) >= available().left());
    }

    // The page controls and the results window's panels never lie over each
    // other, and the buttons a user needs are in sight.
    void thePanelsKeepApartAndTheButtonsInSight()
    {
        m_started = m_fixture->start();
        QVERIFY(m_started.shell && !m_started.shell->failed());
        QVERIFY(ShellFixture::chooseProject(m_started, QStringLiteral("Alpha")));
        TfrmQuorimetMain &w = m_started.window();
        QTest::qWait(50);

        // Where the designed window fits, the panels fit it without scrolling.
        auto *scroll = w.findChild<QScrollArea *>(QStringLiteral("ScrollRows"));
        QVERIFY(scroll);
        if (available().height() >= 800 && available().width() >= 1120) {
            QVERIFY(!scroll->verticalScrollBar()->isVisible());
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        }
        QList<QRect> sites;
        for (const char *name : {"PageControlImport", "PageControlProject", "PageControlRow_2_1", "PageControlRow_2_2"}) {
            QTabWidget *site = w.pageControl(QString::fromLatin1(name));
            QVERIFY(site && site->isVisible());
            QVERIFY2(site->width() >= site->minimumSizeHint().width() && site->height() >= site->minimumSizeHint().height(),
                     name);
            sites << inWindow(site);
        }
        for (int i = 0; i < sites.size(); ++i)
            for (int j = i + 1; j < sites.size(); ++j)
                QVERIFY2(!sites.at(i).intersects(sites.at(j)), qPrintable(QStringLiteral("%1 / %2").arg(i).arg(j)));

        TfrmCalculation &results = m_started.shell->results();
        QList<QRect> panels;
        for (const char *name : {"PanelUpLeft", "PanelUpRight", "PanelDownLeft", "PanelDownRight"}) {
            auto *panel = results.findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY2(panel, name);
            QVERIFY2(panel->height() >= panel->minimumSizeHint().height(), name);
            panels << inWindow(panel);
        }
        for (int i = 0; i < panels.size(); ++i)
            for (int j = i + 1; j < panels.size(); ++j)
                QVERIFY2(!panels.at(i).intersects(panels.at(j)), qPrintable(QStringLiteral("%1 / %2").arg(i).arg(j)));

        QVERIFY(wholeInSight(w.taskPlanButton()));
        QVERIFY(inWindow(w.taskPlanButton()).right() < w.width());
        auto *form = qobject_cast<TfrmProductProjects *>(m_started.shell->docks().window(QStringLiteral("frmProductProjects")));
        QVERIFY(form);
        w.pageControl(QStringLiteral("PageControlProject"))->setCurrentWidget(form);
        QTest::qWait(20);
        for (const char *button : {"Edit", "Post", "Cancel"})
            QVERIFY2(wholeInSight(form->navigatorButton(QString::fromLatin1(button))), button);
    }

    // After a run, the ranges, the S-curve and the second opinion have a page
    // of the results window with room for every line: no line cut, none
    // over another, no scrolling inside the page, and the window still fits.
    void theRangesPageShowsEveryLineWhole()
    {
        m_started = m_fixture->start();
        QVERIFY(m_started.shell && !m_started.shell->failed());
        QVERIFY(ShellFixture::chooseProject(m_started, QStringLiteral("Alpha")));
        TfrmQuorimetMain &w = m_started.window();
        w.action(QStringLiteral("ActCalculate"))->trigger();
        EstimateRangesPanel *panel = m_started.shell->accuracyWindows().rangesPanel();
        QVERIFY(panel);
        QTabWidget *pages = m_started.shell->results().pages();
        const int page = pages->indexOf(panel);
        QVERIFY(page >= 0);
        QCOMPARE(pages->tabText(page), panel->accessibleName());
        pages->setCurrentIndex(page);
        QTest::qWait(50);

        auto *inner = panel->findChild<QScrollArea *>(QStringLiteral("ScrollRanges"));
        QVERIFY(inner);
        // The page follows the run on a later turn of the event loop, and its
        // layout settles after that: on a loaded machine 50 ms may not do.
        QTRY_VERIFY(!panel->rangeLabel(QStringLiteral("effort"))->text().isEmpty());
        QTRY_VERIFY(!inner->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(!inner->verticalScrollBar()->isVisible());
        const QList<QLabel *> labels = panel->findChildren<QLabel *>();
        QVERIFY(labels.size() >= 10);
        QList<QWidget *> shown;
        for (QLabel *label : labels) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            QVERIFY2(roomForItsText(label),
                     qPrintable(QStringLiteral("%1 '%2': %3x%4").arg(label->objectName(), label->text())
                                    .arg(label->width()).arg(label->height())));
            shown << label;
        }
        QChartView *curve = panel->curve();
        QVERIFY(curve->isVisible());
        QVERIFY(curve->width() >= curve->minimumWidth() && curve->height() >= curve->minimumHeight());
        shown << curve;
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!inWindow(shown.at(i)).intersects(inWindow(shown.at(j))),
                         qPrintable(shown.at(i)->objectName() + QStringLiteral(" / ") + shown.at(j)->objectName()));

        // Where the designed window fits, the page is in sight without
        // scrolling the main window either way.
        auto *scroll = w.findChild<QScrollArea *>(QStringLiteral("ScrollRows"));
        QVERIFY(scroll);
        if (available().height() >= 800 && available().width() >= 1120) {
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());
            QVERIFY(!scroll->verticalScrollBar()->isVisible());
            for (QWidget *widget : std::as_const(shown)) {
                const QRect inView(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
                QVERIFY2(scroll->viewport()->rect().contains(inView), qPrintable(widget->objectName()));
                const QRect inPages(widget->mapTo(pages, QPoint(0, 0)), widget->size());
                QVERIFY2(pages->rect().contains(inPages), qPrintable(widget->objectName()));
            }
        }
        const QRect frame = w.frameGeometry();
        QVERIFY(frame.width() <= available().width() && frame.height() <= available().height());
    }
};

namespace {

// One run of the tests on an offscreen screen of the given size.
int runOnScreen(int argc, char **argv, const QByteArray &size)
{
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/qm_screen_XXXXXX.json"));
    const QList<QByteArray> wh = size.split('x');
    if (wh.size() != 2 || !config.open())
        return 1;
    config.write(R"({"screens":[{"name":"desk","x":0,"y":0,"width":)" + wh.at(0) + R"(,"height":)" + wh.at(1)
                 + R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestScreenFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray size = qgetenv("QM_TEST_SCREEN");
    if (!size.isEmpty())
        return runOnScreen(argc, argv, size);
    // The screens the window must fit, each with the scale factor it is used with.
    const QList<QPair<QByteArray, QByteArray>> screens{{"1024x768", "1"}, {"1920x1080", "1"}, {"1920x1080", "2"}};
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (const auto &[screen, scale] : screens) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QM_TEST_SCREEN"), QString::fromLatin1(screen));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        std::printf("*** screen %s, scale factor %s\n", screen.constData(), scale.constData());
        std::fflush(stdout);
        run.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
        if (!run.waitForFinished(240000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            ++failed;
    }
    return failed;
}

#include "tst_gui_screen_fit.moc"
