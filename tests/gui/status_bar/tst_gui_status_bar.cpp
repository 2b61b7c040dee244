/*
 * Checks the status bar and the message boxes of the program's prompter. The bar's tests put a
 * TMyStatusBar on a TMyStatusBarBase model whose ScriptedPrompter records messages, then change
 * the model or click the bar and compare text, colours and recorded messages. The tests of
 * WidgetPrompter open real modal boxes, which block the caller, so whenBoxOpens() has to be called
 * before the prompter. The file filter and default extension tests call static functions on
 * strings and open no box.
 */
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "shell/status_bar_widget.h"
#include "shell/widget_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Waits, inside the modal loop, for the message box to appear; hands it to the
// check and closes it with the given button.
void whenBoxOpens(std::function<void(QMessageBox *)> check, QMessageBox::StandardButton close)
{
    // The timer is set before the box exists and fires in an event loop that runs later, usually
    // the box's own. By then whenBoxOpens() has returned, so the lambda holds its own copies of
    // the check and the button.
    QTimer::singleShot(0, [check, close] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // No message box is up yet: tries again on a later turn of the event loop with the
            // same check and button.
            whenBoxOpens(check, close);
            return;
        }
        check(box);
        // A box without the wanted button is rejected instead, so that its modal loop ends and the
        // test can go on to its comparison.
        if (QAbstractButton *button = box->button(close))
            button->click();
        else
            box->reject();
    });
}

// Runs through a to z again and again: letters(28) ends in "zab". A shorter text is always the
// beginning of a longer one, which the check of the cut text relies on.
QString letters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'a' + i % 26));
    return text;
}

} // namespace

class TestGuiStatusBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bgrColours_data()
    {
        QTest::addColumn<int>("bgr");
        QTest::addColumn<QColor>("colour");
        // 8421631 is 0x8080FF. The lowest byte is red, so red is 0xFF and green and blue are 0x80.
        QTest::newRow("error colour") << 8421631 << QColor(0xFF, 0x80, 0x80);
        QTest::newRow("warning colour") << 16405592 << QColor(0x58, 0x54, 0xFA);
        // Read as RGB this number would be red, so the row fails if the bytes are taken in the
        // wrong order.
        QTest::newRow("pure blue") << 0xFF0000 << QColor(0, 0, 0xFF);
    }

    void bgrColours()
    {
        QFETCH(int, bgr);
        QFETCH(QColor, colour);
        QCOMPARE(TMyStatusBar::colorFromBgr(bgr), colour);
    }

    void showsModelState()
    {
        ScriptedPrompter prompter;
        TMyStatusBarBase model(&prompter);
        // Held by pointer so that the widget can be destroyed before the model further down.
        auto bar = std::make_unique<TMyStatusBar>(&model);
        bar->resize(400, 30);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
        auto *panel = bar->findChild<QLabel *>();
        QVERIFY(panel);

        model.ShowWarning(QStringLiteral("Careful <b>now</b>"));
        QCOMPARE(bar->panelText(), QStringLiteral("Careful <b>now</b>"));
        QCOMPARE(bar->backgroundColour(), QColor(0x58, 0x54, 0xFA));
        // The painted pixels, away from the text, carry the warning colour.
        const QImage image = bar->grab().toImage();
        // Three quarters across and halfway down: in a panel 380 wide that is 285 from its left
        // edge, beyond the end of the short text.
        const QPoint probe = panel->geometry().topLeft() + QPoint(panel->width() * 3 / 4, panel->height() / 2);
        // The grabbed image is in device pixels, so the point is multiplied by the scale: at a
        // ratio of 2, x = 285 becomes 570.
        QCOMPARE(image.pixelColor(probe * image.devicePixelRatio()).rgb(), QColor(0x58, 0x54, 0xFA).rgb());

        // A long error is cut to the panel as the widget measures it; the
        // tooltip holds the whole text.
        const QString text = letters(110);
        model.ShowError(text);
        QVERIFY(bar->panelText().endsWith(QStringLiteral("...")));
        QVERIFY(bar->panelText().size() < text.size());
        // The limit is the width in the label's own font, not a number of letters, so the test
        // holds whatever font is in use.
        QVERIFY(panel->fontMetrics().horizontalAdvance(bar->panelText()) <= panel->contentsRect().width());
        // The model breaks its hint with CR LF, the tooltip with LF alone. With the breaks taken
        // out, all 110 letters must be there.
        QCOMPARE(bar->toolTip(), QString(model.hint()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(bar->toolTip().remove(QLatin1Char('\n')) == text);
        QCOMPARE(bar->backgroundColour(), QColor(0xFF, 0x80, 0x80));

        model.ClearMessages();
        QVERIFY(bar->panelText().isEmpty());
        QVERIFY(bar->toolTip().isEmpty());
        QCOMPARE(bar->backgroundColour(), QApplication::palette(bar.get()).color(QPalette::Button));

        // The model outlives its widget and must not measure with it any more.
        bar.reset();
        // With the widget gone, the model falls back on a fixed limit: of 200 letters the first
        // 120 stay, followed by three dots.
        model.ShowError(letters(200));
        QCOMPARE(model.shownText(), letters(120) + QStringLiteral("..."));
    }

    void clicksReachTheModel()
    {
        ScriptedPrompter prompter;
        TMyStatusBarBase model(&prompter);
        TMyStatusBar bar(&model);
        bar.resize(400, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QPoint onText = bar.findChild<QLabel *>()->geometry().center();

        model.AddError(QStringLiteral("A"));
        model.AddError(QStringLiteral("B"));
        // Clears the record, so that the comparison sees only what the click brings up.
        prompter.clear();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, onText);
        QCOMPARE(prompter.texts(), QStringList{u"The following errors occured....\r\n\r\n- A\r\n- B"_s});
        QCOMPARE(prompter.messages().first().icon, Prompter::Icon::Error);

        // A double-click arrives as press, release, double-click, release: one
        // click and one double-click, not two clicks.
        int clicks = 0;
        int doubleClicks = 0;
        model.setOnClick([&] { ++clicks; });
        model.setOnDblClick([&] { ++doubleClicks; });
        QTest::mousePress(&bar, Qt::LeftButton, {}, onText);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, onText);
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, onText);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, onText);
        // Counting every release as a click would give 2 here, because the sequence has two
        // releases.
        QCOMPARE(clicks, 1);
        QCOMPARE(doubleClicks, 1);

        // A handler that ends its action with a stopping error stays inside the
        // gesture.
        model.setOnClick([&] { model.StopWithError(QStringLiteral("stopped")); });
        QTest::mouseClick(&bar, Qt::LeftButton, {}, onText);
        // Getting here shows that the error did not escape from the click; the level shows that
        // the model has taken it.
        QCOMPARE(model.level(), 2);
    }

    void fatalBoxHasOnlyAbort()
    {
        WidgetPrompter prompter;
        // Without this flag the test would pass even if no box ever opened, since the other checks
        // stand inside the lambda.
        bool seen = false;
        whenBoxOpens([&](QMessageBox *box) {
            seen = true;
            // A failed comparison returns from the lambda only, so the box is still closed
            // afterwards and the test does not hang.
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Abort));
            // The text begins with a word in angle brackets, which rich text could take for a tag
            // and not show.
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(box->text(), QStringLiteral("<Create a new project> is gone"));
        }, QMessageBox::Abort);
        prompter.fatal(QStringLiteral("<Create a new project> is gone"));
        QVERIFY(seen);
    }

    void questions_data()
    {
        QTest::addColumn<bool>("yesNo");
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << true << int(QMessageBox::No) << false;
        QTest::newRow("ok") << false << int(QMessageBox::Ok) << true;
        QTest::newRow("cancel") << false << int(QMessageBox::Cancel) << false;
    }

    void questions()
    {
        QFETCH(bool, yesNo);
        QFETCH(int, press);
        QFETCH(bool, answer);
        WidgetPrompter prompter;
        // Nothing is checked in the box itself; the button pressed decides the answer that is
        // compared below.
        whenBoxOpens([](QMessageBox *) {}, QMessageBox::StandardButton(press));
        const bool given = yesNo ? prompter.askYesNo(QStringLiteral("Sure?"))
                                 : prompter.askOkCancel(QStringLiteral("Sure?"));
        QCOMPARE(given, answer);
    }

    void qtFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one") << "XML files|*.xml" << "XML files (*.xml)";
        // Description and patterns alternate between the bars. Semicolons between patterns become
        // spaces, and the pairs are joined by two semicolons.
        QTest::newRow("two, several patterns")
            << "Database|*.DB|Text files|*.txt;*.csv" << "Database (*.DB);;Text files (*.txt *.csv)";
        // The description already ends with its pattern, so it is not added a second time. In the
        // next row the parentheses hold ordinary words, and the pattern is added after them.
        QTest::newRow("patterns named already") << "Job definitions (*.Quorimet)|*.Quorimet"
                                                << "Job definitions (*.Quorimet)";
        QTest::newRow("words in parentheses stay") << "Lists (tab separated)|*.tsv"
                                                   << "Lists (tab separated) (*.tsv)";
        // With an empty description, the pattern serves as the description too.
        QTest::newRow("description missing") << "|*.xml" << "*.xml (*.xml)";
        // The last description has no patterns to go with it and is left out.
        QTest::newRow("dangling description") << "All|*.*|Broken" << "All (*.*)";
    }

    void qtFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(WidgetPrompter::qtFilter(filter), expected);
    }

    void defaultExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("appended") << "/tmp/jobs/mine" << "Quorimet" << "/tmp/jobs/mine.Quorimet";
        QTest::newRow("dot given") << "/tmp/out" << ".xml" << "/tmp/out.xml";
        QTest::newRow("own extension kept") << "/tmp/out.txt" << "xml" << "/tmp/out.txt";
        // A dot at the end counts as no extension, and the result has one dot, not two.
        QTest::newRow("trailing dot") << "/tmp/out." << "xml" << "/tmp/out.xml";
        // The dot in the directory's name must not be taken for the file's extension.
        QTest::newRow("dotted directory") << "/tmp/v1.2/out" << "xml" << "/tmp/v1.2/out.xml";
        QTest::newRow("no default") << "/tmp/out" << QString() << "/tmp/out";
        // An empty path means that no file was chosen; it stays empty and does not turn into
        // ".xml".
        QTest::newRow("cancelled") << QString() << "xml" << QString();
    }

    void defaultExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(WidgetPrompter::withDefaultExtension(path, extension), expected);
    }
};

QTEST_MAIN(TestGuiStatusBar)
#include "tst_gui_status_bar.moc"
