#include "status_bar_widget.h"

#include "base/prompter.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QSizePolicy>
#include <QTextDocument>

namespace quorimet {

namespace {

// Messages may hold line breaks; the panel is one line high.
QString singleLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Tool tips guess the text format; a message that happens to look like markup
// must still be shown as the characters it holds.
QString toolTipText(const QString &hint)
{
    QString text = hint;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (Qt::mightBeRichText(text))
        return QLatin1String("<p style='white-space:pre'>") + text.toHtmlEscaped() + QLatin1String("</p>");
    return text;
}

} // namespace

TMyStatusBar::TMyStatusBar(TMyStatusBarBase *model, QWidget *parent)
    : QStatusBar(parent), m_model(model), m_panel(new QLabel(this))
{
    m_panel->setObjectName(QStringLiteral("MyStBPanel"));
    m_panel->setTextFormat(Qt::PlainText);
    // The bar itself handles clicks and tool tips over the whole panel.
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A long text must not widen the window: the model shortens it instead.
    m_panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_panel->installEventFilter(this);
    addWidget(m_panel, 1);
    setAutoFillBackground(true);

    if (m_model) {
        QLabel *panel = m_panel;
        m_model->setWidthFunction([panel](const QString &text) {
            return panel->fontMetrics().horizontalAdvance(text);
        });
        // A panel's border line is one pixel wide.
        m_model->setBorderWidth(1);
        connect(m_model, &TMyStatusBarBase::changed, this, &TMyStatusBar::updateFromModel);
    }
    updateFromModel();
}

TMyStatusBar::~TMyStatusBar()
{
    // The model may outlive the widget; it must not measure with a dead label.
    if (m_model)
        m_model->setWidthFunction({});
}

QColor TMyStatusBar::colorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QString TMyStatusBar::panelText() const
{
    return m_panel->text();
}

QColor TMyStatusBar::backgroundColour() const
{
    return palette().color(backgroundRole());
}

void TMyStatusBar::updateFromModel()
{
    if (!m_model)
        return;
    m_panel->setText(singleLine(m_model->shownText()));
    setToolTip(toolTipText(m_model->hint()));

    const QColor colour = m_model->colour() == TMyStatusBarBase::Colour::ButtonFace
                              ? QApplication::palette(this).color(QPalette::Button)
                              : colorFromBgr(m_model->colourValue());
    if (backgroundColour() != colour) {
        QPalette p = palette();
        p.setColor(backgroundRole(), colour);
        setPalette(p);
    }
    update();
}

void TMyStatusBar::reportPanelWidth()
{
    if (m_model)
        m_model->setClientWidth(m_panel->contentsRect().width());
}

bool TMyStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::Resize)
        reportPanelWidth();
    return QStatusBar::eventFilter(watched, event);
}

// A click is a press and a release on the bar; the release that ends a
// double-click is not a second click.
void TMyStatusBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QStatusBar::mousePressEvent(event);
}

void TMyStatusBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const bool click = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (click)
            forwardClick(false);
        return;
    }
    QStatusBar::mouseReleaseEvent(event);
}

void TMyStatusBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        event->accept();
        forwardClick(true);
        return;
    }
    QStatusBar::mouseDoubleClickEvent(event);
}

void TMyStatusBar::forwardClick(bool doubleClick)
{
    TMyStatusBarBase *model = m_model;
    if (!model)
        return;
    // A replacement handler may report a stopping error; the gesture is a user
    // action like any other and must not let the abort escape the event loop.
    ScriptedPrompter unused;
    Prompter *prompter = model->prompter();
    runAction(prompter ? *prompter : unused, [model, doubleClick] {
        if (doubleClick)
            model->DblClick();
        else
            model->Click();
    });
}

} // namespace quorimet
