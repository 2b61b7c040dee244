/*
 * Checks how a status bar turns messages into a level, a colour, a shown text, a hint, beeps and
 * message boxes. Each test builds its own bar on a shared scripted prompter, which records beeps
 * and boxes instead of presenting them, then compares the bar's state and that record with the
 * expected values. Operations that may end the running user action go through runOp, which reports
 * whether the action continued. The data-driven tests name their operations by enum value, and
 * apply turns that value into the bar call. Because the record accumulates within a test, several
 * tests clear it between setup and the step they measure.
 */
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

using Colour = TMyStatusBarBase::Colour;
using Message = ScriptedPrompter::Message;

// QTest::addColumn and QFETCH carry values through QVariant, so the enum types used as columns are
// declared as metatypes. The macro has to stand at global scope, outside every namespace.
Q_DECLARE_METATYPE(quorimet::TMyStatusBarBase::Colour)
Q_DECLARE_METATYPE(quorimet::Prompter::Icon)

namespace {

// ErrorStop and AddStop are the same calls as Error and Add with false as second argument, which
// ends the action after reporting. Stop and Fatal end it without such a switch.
enum class Op { Status, Warning, Error, ErrorStop, Stop, Add, AddStop, Fatal, Clear };

// The text is ignored for Clear. There is no default branch, so a compiler that checks enum
// switches can point out an enumerator added without a case.
void apply(TMyStatusBarBase &bar, Op op, const QString &text)
{
    switch (op) {
    case Op::Status: bar.ShowStatus(text); break;
    case Op::Warning: bar.ShowWarning(text); break;
    case Op::Error: bar.ShowError(text); break;
    case Op::ErrorStop: bar.ShowError(text, false); break;
    case Op::Stop: bar.StopWithError(text); break;
    case Op::Add: bar.AddError(text); break;
    case Op::AddStop: bar.AddError(text, false); break;
    case Op::Fatal: bar.ShowFatal(text); break;
    case Op::Clear: bar.ClearMessages(); break;
    }
}

// Runs the operation as a user action would; returns whether the action went
// on after it (false when the operation ended it).
bool runOp(ScriptedPrompter &prompter, TMyStatusBarBase &bar, Op op, const QString &text)
{
    // Set only if apply returns normally. An operation that ends the action leaves the lambda
    // before the assignment, so this gives a second, independent answer to compare with the result
    // of runAction.
    bool reachedEnd = false;
    const bool completed = runAction(prompter, [&] {
        apply(bar, op, text);
        reachedEnd = true;
    });
    // A mismatch aborts the whole run. QVERIFY and QCOMPARE leave the function with a plain return
    // on failure, which does not suit a function returning bool.
    if (completed != reachedEnd)
        qFatal("runAction and the action disagree");
    return completed;
}

// Builds a text whose characters depend on their position, repeating after 26: letters(28) ends in
// "zab". A prefix or remainder cut at a wrong place therefore usually differs in content, not only
// in length.
QString letters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'a' + i % 26));
    return text;
}

} // namespace

// Must follow the closing of the unnamed namespace, since the macro belongs at global scope. It
// also covers the QList<Op> column in levels_data, because Qt derives the list's metatype from
// that of its element.
Q_DECLARE_METATYPE(Op)

class TestStatusBar : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and handed to each bar as a pointer. The bars are locals of the test
    // functions, so the prompter outlives them.
    ScriptedPrompter m_prompter;

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no row sees beeps or
    // boxes from the one before.
    void init() { m_prompter.clear(); }

    void defaults()
    {
        TMyStatusBarBase bar(&m_prompter);
        QCOMPARE(bar.level(), 0);
        QVERIFY(bar.shownText().isEmpty());
        QVERIFY(bar.hint().isEmpty());
        QVERIFY(bar.collectedList().isEmpty());
        QCOMPARE(bar.colour(), Colour::ButtonFace);
        QCOMPARE(bar.colourValue(), -1);
        // Read by name through the meta-object, so the property names are tested too: a name that
        // does not exist would give an invalid QVariant, which converts to 0 and fails the
        // comparison.
        QCOMPARE(bar.property("ColorErr").toInt(), 8421631);
        QCOMPARE(bar.property("ColorWarn").toInt(), 16405592);
        QCOMPARE(bar.property("UseMessageBox").toBool(), false);
    }

    // Each kind on a cleared bar: level, colour, beep, message box, ending.
    void kinds_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("useMessageBox");
        QTest::addColumn<int>("level");
        QTest::addColumn<Colour>("colour");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("fatalBox");
        QTest::addColumn<Prompter::Icon>("icon");
        QTest::addColumn<bool>("ends");

        const auto W = Prompter::Icon::Warning;
        const auto E = Prompter::Icon::Error;
        // Every kind runs with the message box switch off and on. The box column simply follows
        // the switch, except for status, which never opens a box, and fatal, which has its own
        // column.
        for (bool boxes : {false, true}) {
            const QByteArray suffix = boxes ? " with boxes" : " without boxes";
            // The icon is compared only when box is true, so the value in the status and fatal
            // rows is a filler that the row needs to be complete.
            QTest::newRow("status" + suffix) << Op::Status << boxes << 0 << Colour::ButtonFace << 0 << false << false << E << false;
            QTest::newRow("warning" + suffix) << Op::Warning << boxes << 1 << Colour::Warning << 1 << boxes << false << W << false;
            QTest::newRow("error" + suffix) << Op::Error << boxes << 2 << Colour::Error << 1 << boxes << false << E << false;
            QTest::newRow("error, stop" + suffix) << Op::ErrorStop << boxes << 2 << Colour::Error << 1 << boxes << false << E << true;
            QTest::newRow("stopping error" + suffix) << Op::Stop << boxes << 2 << Colour::Error << 1 << boxes << false << E << true;
            QTest::newRow("collected" + suffix) << Op::Add << boxes << 2 << Colour::Error << 1 << boxes << false << E << false;
            QTest::newRow("collected, stop" + suffix) << Op::AddStop << boxes << 2 << Colour::Error << 1 << boxes << false << E << true;
            // The fatal box does not depend on the switch.
            QTest::newRow("fatal" + suffix) << Op::Fatal << boxes << 3 << Colour::Error << 1 << false << true << E << true;
        }
    }

    void kinds()
    {
        QFETCH(Op, op);
        QFETCH(bool, useMessageBox);
        QFETCH(int, level);
        QFETCH(Colour, colour);
        QFETCH(int, beeps);
        QFETCH(bool, box);
        QFETCH(bool, fatalBox);
        QFETCH(Prompter::Icon, icon);
        QFETCH(bool, ends);

        TMyStatusBarBase bar(&m_prompter);
        bar.setUseMessageBox(useMessageBox);
        // Created after the switch is set, so only signals from the operation itself are counted.
        QSignalSpy spy(&bar, &TMyStatusBarBase::changed);
        const QString text = QStringLiteral("Something happened");

        // The same prompter serves the bar and runAction, so a box raised by either ends up in one
        // record. The result is negated because the column says whether the action ends, while
        // runOp says whether it went on.
        QCOMPARE(!runOp(m_prompter, bar, op, text), ends);
        QCOMPARE(bar.level(), level);
        QCOMPARE(bar.colour(), colour);
        QCOMPARE(bar.shownText(), text);
        QCOMPARE(m_prompter.beeps(), beeps);
        // Only the fact of a notification is required. How many times one operation signals is
        // left open.
        QVERIFY(spy.count() > 0);

        const QList<Message> &messages = m_prompter.messages();
        QCOMPARE(messages.size(), (box || fatalBox) ? 1 : 0);
        if (box) {
            QCOMPARE(messages.first().kind, Message::Kind::Inform);
            QCOMPARE(messages.first().icon, icon);
            const bool collected = op == Op::Add || op == Op::AddStop;
            // With a single collected error the panel shows the bare text, while the box already
            // shows the list form with its leading dash.
            QCOMPARE(messages.first().text, collected ? u"- "_s + text : text);
        }
        if (fatalBox) {
            QCOMPARE(messages.first().kind, Message::Kind::Fatal);
            QCOMPARE(messages.first().text, text);
        }
        const int expectedValue = colour == Colour::Error     ? 8421631
                                  : colour == Colour::Warning ? 16405592
                                                              : -1;
        QCOMPARE(bar.colourValue(), expectedValue);
    }

    // The level is the worst since the last clearing; only clearing lowers it.
    void levels_data()
    {
        QTest::addColumn<QList<Op>>("ops");
        QTest::addColumn<int>("level");
        QTest::newRow("warning after error") << QList<Op>{Op::Error, Op::Warning} << 2;
        QTest::newRow("status after warning") << QList<Op>{Op::Warning, Op::Status} << 1;
        QTest::newRow("error after fatal") << QList<Op>{Op::Fatal, Op::Error} << 3;
        QTest::newRow("clearing after fatal") << QList<Op>{Op::Fatal, Op::Clear} << 0;
        QTest::newRow("warning after clearing") << QList<Op>{Op::Error, Op::Clear, Op::Warning} << 1;
    }

    void levels()
    {
        QFETCH(QList<Op>, ops);
        QFETCH(int, level);
        TMyStatusBarBase bar(&m_prompter);
        // The result is not needed here. runOp still matters for Fatal, which ends its action:
        // runAction contains that ending, so the loop reaches the next operation on the same bar.
        for (Op op : ops)
            runOp(m_prompter, bar, op, QStringLiteral("message"));
        QCOMPARE(bar.level(), level);
    }

    void clearingResetsEverything()
    {
        TMyStatusBarBase bar(&m_prompter);
        bar.AddError(QStringLiteral("A"));
        bar.AddError(QStringLiteral("B"));
        // Drops the two beeps from the collected errors, so the zero checked below speaks for
        // ClearMessages alone.
        m_prompter.clear();
        bar.ClearMessages();
        QCOMPARE(bar.level(), 0);
        QCOMPARE(bar.colour(), Colour::ButtonFace);
        QVERIFY(bar.shownText().isEmpty());
        QVERIFY(bar.collectedList().isEmpty());
        QVERIFY(bar.hint().isEmpty());
        QCOMPARE(m_prompter.beeps(), 0);
        QVERIFY(m_prompter.messages().isEmpty());
        // A new first collected error starts a new list.
        bar.AddError(QStringLiteral("C"));
        QCOMPARE(bar.collectedList(), QStringLiteral("- C"));
        QCOMPARE(bar.shownText(), QStringLiteral("C"));
    }

    void threeCollectedErrors()
    {
        TMyStatusBarBase bar(&m_prompter);
        bar.setUseMessageBox(true);
        bar.AddError(QStringLiteral("A"));
        bar.AddError(QStringLiteral("B"));
        bar.AddError(QStringLiteral("C"));

        // Entries are joined by CR LF with none after the last one, and each entry carries its own
        // dash.
        const QString list = QStringLiteral("- A\r\n- B\r\n- C");
        QCOMPARE(bar.shownText(), QStringLiteral("More than one message, click here to get them!"));
        QCOMPARE(bar.collectedList(), list);
        QCOMPARE(bar.hint(), list);
        QCOMPARE(bar.colour(), Colour::Error);
        QCOMPARE(m_prompter.beeps(), 3);
        // Every box shows the whole list collected so far.
        QCOMPARE(m_prompter.texts(), (QStringList{u"- A"_s, u"- A\r\n- B"_s, list}));

        // The three boxes so far would hide the one from the click, so the record is emptied
        // first. The click then shows a heading, a blank line and the full list, although the
        // panel holds only the general notice.
        m_prompter.clear();
        bar.Click();
        QCOMPARE(m_prompter.messages().size(), 1);
        QCOMPARE(m_prompter.messages().first().icon, Prompter::Icon::Error);
        QCOMPARE(m_prompter.messages().first().text, u"The following errors occured....\r\n\r\n"_s + list);
    }

    // While a list is being collected, every kind but the fatal one joins it.
    void joinsCollectedList_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("ends");
        QTest::newRow("status") << Op::Status << false;
        QTest::newRow("warning") << Op::Warning << false;
        QTest::newRow("error") << Op::Error << false;
        QTest::newRow("error, stop") << Op::ErrorStop << true;
        QTest::newRow("stopping error") << Op::Stop << true;
    }

    void joinsCollectedList()
    {
        QFETCH(Op, op);
        QFETCH(bool, ends);
        TMyStatusBarBase bar(&m_prompter);
        bar.AddError(QStringLiteral("first"));
        // Removes the first error's beep, so the single beep expected below belongs to the second
        // message.
        m_prompter.clear();

        QCOMPARE(!runOp(m_prompter, bar, op, QStringLiteral("second")), ends);
        // Status and warning take on the behaviour of a collected error here: a status, silent on
        // a cleared bar, now beeps and the level stays 2. Whether the action ends still depends on
        // the operation itself.
        QCOMPARE(bar.collectedList(), QStringLiteral("- first\r\n- second"));
        QCOMPARE(bar.shownText(), QStringLiteral("More than one message, click here to get them!"));
        QCOMPARE(bar.colour(), Colour::Error);
        QCOMPARE(bar.level(), 2);
        QCOMPARE(m_prompter.beeps(), 1);
    }

    void fatalEmptiesListAndIsNotShortened()
    {
        TMyStatusBarBase bar(&m_prompter);
        // Far too narrow for 200 letters, and also beyond the length at which other texts are cut,
        // so both limits would apply if the fatal text were shortened.
        bar.setClientWidth(20);
        bar.AddError(QStringLiteral("A"));
        bar.AddError(QStringLiteral("B"));
        const QString text = letters(200);
        QVERIFY(!runOp(m_prompter, bar, Op::Fatal, text));
        QCOMPARE(bar.shownText(), text);
        QVERIFY(bar.collectedList().isEmpty());
        QCOMPARE(bar.level(), 3);
        QCOMPARE(m_prompter.messages().last().kind, Message::Kind::Fatal);
    }

    // An empty text for an error only clears the bar: nothing is shown, nothing
    // beeps and nothing ends.
    void emptyErrorOnlyClears_data()
    {
        QTest::addColumn<Op>("op");
        QTest::newRow("error") << Op::Error;
        QTest::newRow("error, stop") << Op::ErrorStop;
        QTest::newRow("stopping error") << Op::Stop;
    }

    void emptyErrorOnlyClears()
    {
        QFETCH(Op, op);
        TMyStatusBarBase bar(&m_prompter);
        bar.setUseMessageBox(true);
        bar.ShowWarning(QStringLiteral("earlier"));
        // The earlier warning beeped and opened a box. Without this the checks for silence would
        // see its traces.
        m_prompter.clear();

        // Even the stopping variants must let the action run to its end when the text is empty.
        QVERIFY(runOp(m_prompter, bar, op, QString()));
        QCOMPARE(bar.level(), 0);
        QCOMPARE(bar.colour(), Colour::ButtonFace);
        QVERIFY(bar.shownText().isEmpty());
        QCOMPARE(m_prompter.beeps(), 0);
        QVERIFY(m_prompter.messages().isEmpty());
    }

    void longErrorIsCutAndClickShowsAll()
    {
        TMyStatusBarBase bar(&m_prompter);
        const QString text = letters(200);
        bar.ShowError(text);

        QVERIFY(bar.shownText().endsWith(QStringLiteral("...")));
        // Removes the three dots to recover the part of the text that was kept. The exact cut is
        // tested in shortening; here only the upper bound of 120 matters.
        const QString prefix = bar.shownText().chopped(3);
        QVERIFY(prefix.size() <= 120);
        QVERIFY(text.startsWith(prefix));
        // The hint holds the whole text with a line break at the cut, so nothing is lost. The
        // click below shows this same form, break included.
        QCOMPARE(bar.hint(), prefix + u"\r\n"_s + text.mid(prefix.size()));

        bar.Click();
        QCOMPARE(m_prompter.messages().size(), 1);
        QCOMPARE(m_prompter.messages().first().text,
                 u"The following error occured....\r\n\r\n"_s + prefix + u"\r\n"_s + text.mid(prefix.size()));
    }

    // units: width of one character; prefix -1: the text is shown whole.
    void shortening_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("borderWidth");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("prefix");

        QTest::newRow("125 chars, no panel yet") << 125 << -1 << 0 << 1 << -1;
        // Length alone forces a cut here: 125 characters stay whole, 126 are cut to 120. The wide
        // panel in the next row changes nothing about that.
        QTest::newRow("126 chars, no panel yet") << 126 << -1 << 0 << 1 << 120;
        QTest::newRow("126 chars, wide panel") << 126 << 10000 << 0 << 1 << 120;
        // The dots count towards the width even when the text stays whole: 37 + 3 = 40 fits a
        // panel of 40, while 38 + 3 = 41 in the next row does not and loses five characters,
        // leaving 33.
        QTest::newRow("fits exactly") << 37 << 40 << 0 << 1 << -1;
        QTest::newRow("one too wide") << 38 << 40 << 0 << 1 << 33;
        // The prefix shrinks by five from the full length: 45, 40, 35. 40 + 3 is too wide for 40,
        // and 35 + 3 = 38 fits.
        QTest::newRow("steps of five") << 50 << 40 << 0 << 1 << 35;
        // Every width carries four border widths.
        QTest::newRow("border counts") << 50 << 40 << 1 << 1 << 25;
        // Both parts scale with the character width: 20 characters take 40 + 6 = 46, too much for
        // 40, and 15 take 30 + 6 = 36.
        QTest::newRow("font width counts") << 30 << 40 << 0 << 2 << 15;
        // A text over the length limit starts from the 120 prefix and is then narrowed in the same
        // steps: 50 + 3 exceeds 50, 45 + 3 = 48 fits.
        QTest::newRow("long text, narrow panel") << 200 << 50 << 0 << 1 << 45;
        QTest::newRow("room at least ten") << 50 << 0 << 0 << 1 << 10;
        // The search must end at the empty prefix, never below it.
        QTest::newRow("nothing fits") << 50 << 0 << 10 << 1 << 0;
        QTest::newRow("shorter than a step") << 3 << 0 << 0 << 1 << 0;
        // The search starts at 120 and goes down to 0, as even five characters are 500 wide.
        QTest::newRow("long, nothing fits") << 300 << 0 << 0 << 100 << 0;
    }

    void shortening()
    {
        QFETCH(int, length);
        QFETCH(int, clientWidth);
        QFETCH(int, borderWidth);
        QFETCH(int, units);
        QFETCH(int, prefix);

        TMyStatusBarBase bar(&m_prompter);
        bar.setClientWidth(clientWidth);
        bar.setBorderWidth(borderWidth);
        // Replaces text measurement with a fixed width per character, so the expected prefixes do
        // not depend on installed fonts. It is set, like the two widths, before the text is shown.
        bar.setWidthFunction([units](const QString &t) { return units * int(t.size()); });
        const QString text = letters(length);
        bar.ShowStatus(text);

        if (prefix < 0) {
            QCOMPARE(bar.shownText(), text);
            QVERIFY(bar.hint().isEmpty());
        } else {
            // With prefix 0 the panel shows only the dots, and the hint starts with the line break
            // followed by the whole text.
            QCOMPARE(bar.shownText(), text.left(prefix) + u"..."_s);
            QCOMPARE(bar.hint(), text.left(prefix) + u"\r\n"_s + text.mid(prefix));
        }
    }

    // The hint of a shortened text goes when the next text replaces it.
    void hintClearing_data()
    {
        QTest::addColumn<Op>("next");
        QTest::newRow("short status") << Op::Status;
        QTest::newRow("short warning") << Op::Warning;
        QTest::newRow("clearing") << Op::Clear;
    }

    void hintClearing()
    {
        QFETCH(Op, next);
        TMyStatusBarBase bar(&m_prompter);
        bar.ShowError(letters(200));
        // Makes sure there is a hint to lose; otherwise the check after the next operation would
        // prove nothing.
        QVERIFY(!bar.hint().isEmpty());
        // Called directly, without runOp, because none of the three operations used here ends the
        // action.
        apply(bar, next, QStringLiteral("short"));
        QVERIFY(bar.hint().isEmpty());
        // A later click shows the panel's own text, not the old long one.
        m_prompter.clear();
        // After clearing there is no text left, so the click stays silent. After a short message
        // it shows that message under the heading.
        bar.Click();
        if (next == Op::Clear)
            QVERIFY(m_prompter.messages().isEmpty());
        else
            QCOMPARE(m_prompter.texts(), QStringList{u"The following error occured....\r\n\r\nshort"_s});
    }

    void clickWithoutText()
    {
        TMyStatusBarBase bar(&m_prompter);
        bar.Click();
        // Neither kind of click may open an empty box. Once there is a text, the double-click
        // shows it just as a click does, even for a plain status.
        bar.DblClick();
        QVERIFY(m_prompter.messages().isEmpty());
        bar.ShowStatus(QStringLiteral("Ready"));
        bar.DblClick();
        QCOMPARE(m_prompter.texts(), QStringList{u"The following error occured....\r\n\r\nReady"_s});
    }

    void replacementHandlers()
    {
        TMyStatusBarBase bar(&m_prompter);
        bar.AddError(QStringLiteral("A"));
        bar.AddError(QStringLiteral("B"));
        m_prompter.clear();
        int clicks = 0;
        int doubleClicks = 0;
        // A handler replaces the built-in reaction instead of adding to it: the counter rises and
        // no box appears, although a collected list is there to show.
        bar.setOnClick([&] { ++clicks; });
        bar.Click();
        QCOMPARE(clicks, 1);
        QVERIFY(m_prompter.messages().isEmpty());
        // Without its own handler the double-click keeps the bar's behaviour.
        bar.DblClick();
        QCOMPARE(m_prompter.messages().size(), 1);
        bar.setOnDblClick([&] { ++doubleClicks; });
        bar.DblClick();
        QCOMPARE(doubleClicks, 1);
        // Still the one box from the double-click before the handler was set, so the second
        // double-click added none.
        QCOMPARE(m_prompter.messages().size(), 1);
    }

    void noPrompterStillReports()
    {
        // Built without a prompter: messages must still set the level, even with message boxes
        // switched on.
        TMyStatusBarBase bar;
        bar.setUseMessageBox(true);
        bar.ShowWarning(QStringLiteral("w"));
        QCOMPARE(bar.level(), 1);
        // runAction needs a prompter of its own, separate from the bar, which has none. The action
        // must still end on a fatal message.
        ScriptedPrompter sink;
        QVERIFY(!runAction(sink, [&] { bar.ShowFatal(QStringLiteral("f")); }));
        QCOMPARE(bar.level(), 3);
        // No check follows, because it is enough that a click with a text present returns normally
        // without a prompter.
        bar.Click();
    }
};

// Supplies a main with a QCoreApplication, so the tests need no display. The moc include after it
// is required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestStatusBar)
#include "tst_status_bar.moc"
