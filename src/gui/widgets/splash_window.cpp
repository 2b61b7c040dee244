/*
 * Reads a picture once in the constructor, which also settles the window's size and place, and
 * then paints either that picture or, when reading failed, the window title on a plain area.
 */
#include "splash_window.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

namespace quorimet {

TfrmQuorimetSplash::TfrmQuorimetSplash(const QString &picturePath, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmQuorimetSplash"));
    setWindowTitle(QStringLiteral("Quorimet - Calculate project costs"));

    QImageReader reader(picturePath);
    const QImage image = reader.read();
    if (!image.isNull())
        m_picture = QPixmap::fromImage(image);

    // The size is fixed before the move, because the centring takes half of rect().
    setFixedSize(hasPicture() ? m_picture.deviceIndependentSize().toSize() : QSize(480, 300));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmQuorimetSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (hasPicture()) {
        p.drawPixmap(0, 0, m_picture);
        return;
    }
    p.fillRect(rect(), QColor(235, 240, 250));
    p.setPen(QColor(40, 60, 110));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the cut
    // at right and bottom.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font = p.font();
    font.setPointSize(14);
    font.setBold(true);
    p.setFont(font);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, windowTitle());
}

} // namespace quorimet
