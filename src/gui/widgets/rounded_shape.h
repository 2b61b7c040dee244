#pragma once

#include <QColor>
#include <QWidget>

namespace quorimet {

// A small filled rounded rectangle, used as a marker (the development-mode
// sign on the tool bar).
class RoundedShape : public QWidget
{
    Q_OBJECT

public:
    explicit RoundedShape(const QColor &colour, QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

} // namespace quorimet
