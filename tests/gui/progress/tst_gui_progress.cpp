// The progress window of long operations: its caption, its bar and the
// number of entries under the bar.

#include "shell/progress_window.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace quorimet;

class TestGuiProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startShowsCaptionBarAndNumberOfEntries_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("label");
        QTest::newRow("one") << 1 << "Number of entries to process: 1";
        QTest::newRow("many") << 250 << "Number of entries to process: 250";
        QTest::newRow("none") << 0 << "Number of entries to process: 0";
    }

    void startShowsCaptionBarAndNumberOfEntries()
    {
        QFETCH(int, total);
        QFETCH(QString, label);
        ProgressWindow progress(nullptr, 0);
        QVERIFY(!progress.window());
        progress.start(total, QStringLiteral("Importing /data/tickets.xml"));
        QDialog *window = progress.window();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("TfrmProgressQuorimet"));
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Importing /data/tickets.xml"));
        // Shown beside the work, not in its way; no close button, fixed size.
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(window->minimumSize(), window->maximumSize());

        auto *bar = window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        auto *max = window->findChild<QLabel *>(QStringLiteral("LabelMax"));
        QVERIFY(bar && max);
        QCOMPARE(max->text(), label);
        QVERIFY(max->isVisible());
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->maximum(), qMax(1, total));
        // Under the bar, at its right.
        QVERIFY(max->geometry().top() >= bar->geometry().bottom());
        QVERIFY(max->geometry().right() >= bar->geometry().right() - 2);
        QVERIFY(max->geometry().left() > bar->geometry().left());

        for (int i = 0; i < total; ++i)
            progress.step();
        QCOMPARE(bar->value(), total);
        progress.finish();
        QVERIFY(!window->isVisible());
    }

    // The user's window keeps the activation and the field its focus: a
    // field that lost it would end its editing.
    void focusStaysWhereTheUserWorks()
    {
        QWidget main;
        auto *edit = new QLineEdit(&main);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);

        ProgressWindow progress(&main, 0);
        QVERIFY(!progress.window());
        progress.start(3, QStringLiteral("Importing a.xml"));
        // Platforms that honour it do not activate the window at all ...
        QVERIFY(progress.window()->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(progress.window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        for (int i = 0; i < 3; ++i)
            progress.step();
        // ... the others give the activation back when it goes.
        progress.finish();
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
    }

    // Quick work shows no window; work that lasts shows it with its figures.
    void windowComesUpWhenTheWorkLasts()
    {
        ProgressWindow progress(nullptr, 100);
        progress.start(4, QStringLiteral("Importing a.xml"));
        progress.step();
        QVERIFY(progress.window());
        QVERIFY(!progress.window()->isVisible());
        progress.finish();
        QVERIFY(!progress.window()->isVisible());

        progress.start(4, QStringLiteral("Importing b.xml"));
        QTest::qWait(150);
        progress.step();
        QVERIFY(progress.window()->isVisible());
        QCOMPARE(progress.window()->windowTitle(), QStringLiteral("Importing b.xml"));
        QCOMPARE(progress.window()->findChild<QLabel *>(QStringLiteral("LabelMax"))->text(),
                 QStringLiteral("Number of entries to process: 4"));
        progress.finish();
        QVERIFY(!progress.window()->isVisible());
    }

    // The window is made once; every start sets it up again.
    void secondStartBeginsAgain()
    {
        ProgressWindow progress(nullptr, 0);
        progress.start(5, QStringLiteral("Importing a.xml"));
        for (int i = 0; i < 5; ++i)
            progress.step();
        progress.finish();
        QDialog *window = progress.window();
        progress.start(12, QStringLiteral("Processing b.xml"));
        QCOMPARE(progress.window(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Processing b.xml"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LabelMax"))->text(),
                 QStringLiteral("Number of entries to process: 12"));
        auto *bar = window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->maximum(), 12);
        progress.finish();
    }
};

QTEST_MAIN(TestGuiProgress)
#include "tst_gui_progress.moc"
