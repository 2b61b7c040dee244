/*
 * Runs fitIntoWorkArea() over a table of window and work area rectangles, each paired with the
 * geometry that has to come back. fit_data() fills the table and fit() is called once per row; it
 * compares the geometry and also the maximum size, which must equal the work area's size. The rows
 * separate two limits: the size is cut to the work area, while the top left corner is held inside
 * it, normally at least 50 pixels before the right and bottom edges.
 */
#include "base/window_geometry.h"

#include <QTest>

using namespace quorimet;

class TestWindowGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fit_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("expected");

        const QRect hd(0, 0, 1920, 1040);
        QTest::newRow("inside stays") << QRect(100, 50, 1106, 790) << hd << QRect(100, 50, 1106, 790);
        QTest::newRow("above the top") << QRect(100, -30, 1106, 790) << hd << QRect(100, 0, 1106, 790);
        QTest::newRow("top too low") << QRect(100, 1000, 1106, 790) << hd << QRect(100, 990, 1106, 790);
        QTest::newRow("top exactly 50 above bottom") << QRect(100, 990, 1106, 790) << hd
                                                     << QRect(100, 990, 1106, 790);
        QTest::newRow("left of the screen") << QRect(-200, 10, 1106, 790) << hd << QRect(0, 10, 1106, 790);
        QTest::newRow("left too far right") << QRect(1900, 10, 1106, 790) << hd << QRect(1870, 10, 1106, 790);
        QTest::newRow("too tall and too wide") << QRect(0, 0, 2500, 1200) << hd << QRect(0, 0, 1920, 1040);

        const QRect small(0, 0, 1024, 740);
        // The corner stays at (10, 20) although the cut window then reaches x = 1034, past the
        // 1024 pixels: only the corner is limited, not the far edges.
        QTest::newRow("small screen cuts the size only") << QRect(10, 20, 1106, 790) << small
                                                         << QRect(10, 20, 1024, 740);

        // A work area below a top panel and on a second screen: the edges are
        // the work area's, not the desktop's origin.
        const QRect panel(0, 27, 1920, 1053);
        QTest::newRow("under a top panel") << QRect(40, 0, 1106, 1200) << panel << QRect(40, 27, 1106, 1053);
        const QRect second(1920, 0, 1280, 1024);
        QTest::newRow("second screen, left of it") << QRect(100, 10, 1106, 790) << second
                                                   << QRect(1920, 10, 1106, 790);
        // The limit is 1920 + 1280 - 50 = 3150.
        QTest::newRow("second screen, right edge") << QRect(3190, 10, 1106, 790) << second
                                                   << QRect(3150, 10, 1106, 790);

        // A work area narrower than 50 pixels: the left side wins for the left
        // edge, the limit near the bottom wins for the top edge.
        const QRect tiny(0, 0, 30, 30);
        // Both upper limits are 30 - 50 = -20. The left edge ends at the work area's 0, the top
        // edge at -20.
        QTest::newRow("tiny work area") << QRect(5, 5, 100, 100) << tiny << QRect(0, -20, 30, 30);
    }

    void fit()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, workArea);
        QFETCH(QRect, expected);

        const WindowFit fit = fitIntoWorkArea(window, workArea);
        QCOMPARE(fit.geometry, expected);
        QCOMPARE(fit.maximumSize, workArea.size());
    }
};

QTEST_GUILESS_MAIN(TestWindowGeometry)
#include "tst_window_geometry.moc"
