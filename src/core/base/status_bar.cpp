/*
 * Keeps one message state (text, hint, colour, level) and announces its changes through changed().
 * While the collected list is empty, each message replaces the last one shown. AddError() starts
 * the list, and from then on ShowStatus(), ShowWarning(), ShowError() and StopWithError() hand
 * their texts to it, until ClearMessages() or ShowFatal() empties it. Where a call ends the
 * operation, the state is updated and shown first and Abort is thrown last, so the message
 * outlives the unwinding.
 */
#include "status_bar.h"

#include "abort.h"
#include "prompter.h"

#include <algorithm>
#include <limits>

namespace quorimet {

namespace {

const QString kDots = QStringLiteral("...");
const QString kLineBreak = QStringLiteral("\r\n");
const QString kListItem = QStringLiteral("- ");

// Texts of this length or more are always cut, whatever the panel's width.
constexpr int kLongText = 126;
// The longest prefix a long text keeps; prefixes shrink by kStep.
constexpr int kLongPrefix = 120;
constexpr int kStep = 5;
// The least room a shortened text gets, however narrow the panel.
constexpr int kMinimumRoom = 10;

} // namespace

TMyStatusBarBase::TMyStatusBarBase(Prompter *prompter, QObject *parent)
    : QObject(parent), m_prompter(prompter)
{
}

TMyStatusBarBase::~TMyStatusBarBase() = default;

int TMyStatusBarBase::width(const QString &text) const
{
    // The border allowance is part of every measured width, so it counts for the text and for the
    // dots alike.
    const int textWidth = m_width ? m_width(text) : int(text.size());
    return textWidth + 4 * m_borderWidth;
}

bool TMyStatusBarBase::hintBelongsToShownText() const
{
    QString shown = m_shownText;
    if (shown.endsWith(kDots))
        shown.chop(kDots.size());
    // An empty shown text would match any hint that holds text, so callers that clear the hint
    // first check that something is shown.
    return m_hint.startsWith(shown.trimmed());
}

void TMyStatusBarBase::SetShownText(const QString &text)
{
    // With no width function, no border and a client width of 20, the dots take 3 and the room is
    // 17. A text of 30 characters exceeds that, so prefixes of 25, 20 and 15 are tried; 15 fits,
    // and the panel shows those 15 characters plus the dots.
    const int dotsWidth = width(kDots);
    const bool panelKnown = m_clientWidth >= 0;

    bool shorten = false;
    int n = 0;
    if (text.size() >= kLongText) {
        shorten = true;
        n = kLongPrefix;
    } else if (!text.isEmpty() && panelKnown && width(text) > m_clientWidth - dotsWidth) {
        // An empty text is never cut: there is nothing to move into the hint.
        shorten = true;
        // This is zero or negative for a text of up to five characters. The search is then
        // skipped, the prefix is empty and the panel shows only the dots.
        n = int(text.size()) - kStep;
    }

    if (!shorten) {
        // A hint that only repeated the previous shortened text goes with it.
        if (!m_shownText.isEmpty() && hintBelongsToShownText())
            m_hint.clear();
        m_shownText = text;
    } else {
        // Without a known panel width only the length rule applies: a text of 126 characters keeps
        // its first 120.
        const int room = panelKnown ? std::max(m_clientWidth - dotsWidth, kMinimumRoom)
                                    : std::numeric_limits<int>::max();
        // However narrow the panel, the search ends at the empty prefix.
        while (n > 0 && width(text.left(n)) > room)
            n -= kStep;
        n = std::max(n, 0);
        const QString prefix = text.left(n);
        m_shownText = prefix + kDots;
        m_hint = prefix + kLineBreak + text.mid(n);
    }
    Q_EMIT changed();
}

void TMyStatusBarBase::ShowStatus(const QString &text)
{
    // A running list takes the text as one more error, which also sets the error colour and raises
    // the level to 2.
    if (!m_collected.isEmpty()) {
        AddError(text, true);
        return;
    }
    m_colour = Colour::ButtonFace;
    SetShownText(text);
}

void TMyStatusBarBase::ShowWarning(const QString &text)
{
    if (!m_collected.isEmpty()) {
        AddError(text, true);
        return;
    }
    m_colour = Colour::Warning;
    raiseLevel(1);
    SetShownText(text);
    beep();
    if (m_useMessageBox)
        messageBox(text, true);
}

void TMyStatusBarBase::ShowError(const QString &text, bool continueOperation)
{
    if (!m_collected.isEmpty()) {
        AddError(text, continueOperation);
        return;
    }
    // An empty text means "clear the bar", and it does not throw even when continueOperation is
    // false.
    if (text.isEmpty()) {
        ClearMessages();
        return;
    }
    m_colour = Colour::Error;
    raiseLevel(2);
    SetShownText(text);
    beep();
    if (m_useMessageBox)
        messageBox(text, false);
    if (!continueOperation)
        throw Abort();
}

void TMyStatusBarBase::StopWithError(const QString &text)
{
    if (!m_collected.isEmpty()) {
        AddError(text, false);
        return;
    }
    if (text.isEmpty()) {
        ClearMessages();
        return;
    }
    ShowError(text, false);
}

void TMyStatusBarBase::AddError(const QString &text, bool continueOperation)
{
    m_colour = Colour::Error;
    raiseLevel(2);
    m_collectedItems.append(text);
    // The first error is shown like a single message; from the second on, the panel only points to
    // the list in the hint. Adding "A" and then "B" gives "- A" and "- B" on two lines.
    if (m_collected.isEmpty()) {
        m_collected = kListItem + text;
        SetShownText(text);
    } else {
        m_collected += kLineBreak + kListItem + text;
        m_shownText = QStringLiteral("More than one message, click here to get them!");
        m_hint = m_collected;
        Q_EMIT changed();
    }
    beep();
    if (m_useMessageBox)
        messageBox(m_collected, false);
    if (!continueOperation)
        throw Abort();
}

void TMyStatusBarBase::ShowFatal(const QString &text)
{
    m_colour = Colour::Error;
    // The text is set directly, without shortening, and level 3 is above what warnings (1) and
    // errors (2) reach.
    m_shownText = text;
    m_collected.clear();
    m_collectedItems.clear();
    m_level = 3;
    Q_EMIT changed();
    beep();
    if (m_prompter)
        m_prompter->fatal(text);
    throw Abort();
}

void TMyStatusBarBase::ClearMessages()
{
    m_colour = Colour::ButtonFace;
    // The hint is dealt with first, because the test reads the list and the shown text that are
    // cleared below.
    if (!m_collected.isEmpty())
        m_hint.clear();
    else if (!m_shownText.isEmpty() && hintBelongsToShownText())
        m_hint.clear();
    m_shownText.clear();
    m_collected.clear();
    m_collectedItems.clear();
    m_level = 0;
    Q_EMIT changed();
}

QString TMyStatusBarBase::clickMessage() const
{
    if (!m_collected.isEmpty())
        return QStringLiteral("The following errors occured....\r\n\r\n") + m_collected;
    if (m_shownText.isEmpty())
        return QString();
    // The hint holds the whole of a shortened text; otherwise the panel's text
    // is all there is.
    return QStringLiteral("The following error occured....\r\n\r\n")
           + (hintBelongsToShownText() ? m_hint : m_shownText);
}

void TMyStatusBarBase::defaultClick()
{
    const QString message = clickMessage();
    if (!message.isEmpty() && m_prompter)
        m_prompter->inform(message, Prompter::Icon::Error);
}

void TMyStatusBarBase::Click()
{
    if (m_onClick)
        m_onClick();
    else
        defaultClick();
}

void TMyStatusBarBase::DblClick()
{
    if (m_onDblClick)
        m_onDblClick();
    else
        defaultClick();
}

int TMyStatusBarBase::colourValue() const
{
    switch (m_colour) {
    case Colour::Warning:
        return m_colorWarn;
    case Colour::Error:
        return m_colorErr;
    case Colour::ButtonFace:
        break;
    }
    return -1;
}

void TMyStatusBarBase::setColorErr(int color)
{
    m_colorErr = color;
    // Listeners are told only when the colour on display is the one that changed.
    if (m_colour == Colour::Error)
        Q_EMIT changed();
}

void TMyStatusBarBase::setColorWarn(int color)
{
    m_colorWarn = color;
    if (m_colour == Colour::Warning)
        Q_EMIT changed();
}

void TMyStatusBarBase::raiseLevel(int level)
{
    // The level never falls here: a warning after an error leaves it at 2. Only ClearMessages()
    // resets it to 0.
    m_level = std::max(m_level, level);
}

void TMyStatusBarBase::beep()
{
    if (m_prompter)
        m_prompter->beep();
}

void TMyStatusBarBase::messageBox(const QString &text, bool warning)
{
    if (m_prompter)
        m_prompter->inform(text, warning ? Prompter::Icon::Warning : Prompter::Icon::Error);
}

} // namespace quorimet
