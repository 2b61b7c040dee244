#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorimet {

class Prompter;

// The behaviour of the system's status bar, free of widgets: it reports status
// texts, warnings and errors, records the worst level reached since the last
// clearing, collects several errors of one operation into a list, shortens a text
// to the panel's width (the whole text goes into the hint) and ends the running
// operation by throwing Abort. Message boxes and the beep go through the
// prompter; text widths through an injected width function, so that the same
// object serves the desktop program, the command-line tool and the tests.
//
// The widget that shows it listens to changed() and reads shownText(), hint()
// and colour().
class TMyStatusBarBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int ColorErr READ colorErr WRITE setColorErr)
    Q_PROPERTY(int ColorWarn READ colorWarn WRITE setColorWarn)
    Q_PROPERTY(bool UseMessageBox READ useMessageBox WRITE setUseMessageBox)

public:
    // Which background the bar shows; the numeric colours belong to Warning and
    // Error, ButtonFace is the platform's normal control colour.
    enum class Colour { ButtonFace, Warning, Error };

    // Colours in the platform's blue-green-red integer order (0x00BBGGRR).
    static constexpr int DefaultColorErr = 8421631;   // 0x8080FF, light red
    static constexpr int DefaultColorWarn = 16405592; // 0xFA5458, a blue

    // A new bar is cleared and carries the default colours.
    explicit TMyStatusBarBase(Prompter *prompter = nullptr, QObject *parent = nullptr);
    ~TMyStatusBarBase() override;

    // --- the message kinds --------------------------------------------------
    virtual void ShowStatus(const QString &text);
    virtual void ShowWarning(const QString &text);
    // Throws Abort when continueOperation is false (and text is not empty).
    virtual void ShowError(const QString &text, bool continueOperation = true);
    // Throws Abort when continueOperation is false.
    virtual void AddError(const QString &text, bool continueOperation = true);
    // Always opens the fatal box and always throws Abort.
    virtual void ShowFatal(const QString &text);
    virtual void ClearMessages();
    // Throws Abort unless text is empty (then the bar is only cleared).
    void StopWithError(const QString &text);

    // Puts a text into the panel, shortened to the panel's width; the whole text
    // then goes into the hint, split after the cut.
    void SetShownText(const QString &text);

    // A click or double-click on the bar: runs the assigned replacement handler
    // when there is one, otherwise shows the collected list or the whole message.
    void Click();
    void DblClick();
    // The widget showing the bar decides what a click opens; core has no widget.
    void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }
    void setOnDblClick(std::function<void()> handler) { m_onDblClick = std::move(handler); }

    // --- state -------------------------------------------------------------
    int level() const { return m_level; }
    const QString &collectedList() const { return m_collected; }
    // The collected errors one by one, in the order they came.
    const QStringList &collectedMessages() const { return m_collectedItems; }
    const QString &shownText() const { return m_shownText; }
    const QString &hint() const { return m_hint; }
    Colour colour() const { return m_colour; }
    // The numeric colour of the current background; -1 for the button face.
    int colourValue() const;

    int colorErr() const { return m_colorErr; }
    void setColorErr(int color);
    int colorWarn() const { return m_colorWarn; }
    void setColorWarn(int color);
    bool useMessageBox() const { return m_useMessageBox; }
    void setUseMessageBox(bool on) { m_useMessageBox = on; }

    // --- surroundings ------------------------------------------------------
    Prompter *prompter() const { return m_prompter; }
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    // Width of a text in the bar's font, which only the widget can measure
    // (core has no fonts). Without a function every character
    // counts one unit.
    void setWidthFunction(std::function<int(const QString &)> width) { m_width = std::move(width); }
    // The text panel's client width; a negative width (the default, before any
    // panel is laid out) leaves room for any text below the length threshold.
    int clientWidth() const { return m_clientWidth; }
    void setClientWidth(int width) { m_clientWidth = width; }
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width) { m_borderWidth = width; }

    // The text a click shows, empty when a click shows nothing.
    QString clickMessage() const;

Q_SIGNALS:
    // Emitted whenever the shown text, the hint, the colour or the level change.
    void changed();

private:
    int width(const QString &text) const;
    // True when the hint holds the whole text of the shortened shown text, that
    // is when it begins with the shown text without its "..." and trimmed.
    bool hintBelongsToShownText() const;
    void defaultClick();
    void raiseLevel(int level);
    void beep();
    void messageBox(const QString &text, bool warning);

    Prompter *m_prompter = nullptr;
    std::function<int(const QString &)> m_width;
    std::function<void()> m_onClick;
    std::function<void()> m_onDblClick;

    int m_level = 0;
    QString m_collected;
    QStringList m_collectedItems;
    QString m_shownText;
    QString m_hint;
    Colour m_colour = Colour::ButtonFace;

    int m_colorErr = DefaultColorErr;
    int m_colorWarn = DefaultColorWarn;
    bool m_useMessageBox = false;

    int m_clientWidth = -1;
    int m_borderWidth = 0;
};

} // namespace quorimet
