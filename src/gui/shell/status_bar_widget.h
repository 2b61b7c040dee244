#pragma once

#include "base/status_bar.h"

#include <QColor>
#include <QPointer>
#include <QStatusBar>

class QLabel;

namespace quorimet {

// The status bar widget: one text panel showing the model's text, the model's
// hint as tool tip and the model's colour as background. It measures text for
// the model in its own font, tells it the panel's width and passes clicks and
// double-clicks on to it. All behaviour stays in the model.
class TMyStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit TMyStatusBar(TMyStatusBarBase *model, QWidget *parent = nullptr);
    ~TMyStatusBar() override;

    TMyStatusBarBase *model() const { return m_model; }

    // The panel's text as shown (line breaks of a message become blanks).
    QString panelText() const;
    // The background the bar paints now.
    QColor backgroundColour() const;

    // A colour in the platform's blue-green-red integer order (0x00BBGGRR).
    static QColor colorFromBgr(int bgr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateFromModel();
    void reportPanelWidth();
    void forwardClick(bool doubleClick);

    QPointer<TMyStatusBarBase> m_model;
    QLabel *m_panel = nullptr;
    bool m_pressed = false;
};

} // namespace quorimet
