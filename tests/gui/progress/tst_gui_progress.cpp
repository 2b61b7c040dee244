// The progress window of long operations: its caption, its bar and the
// number of entries under the bar.

#include "shell/progress_window.h"

#include <QDialog>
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
        ProgressWindow progress;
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

    // The window is made once; every start sets it up again.
    void secondStartBeginsAgain()
    {
        ProgressWindow progress;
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
