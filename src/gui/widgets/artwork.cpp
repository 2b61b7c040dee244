/*
 * Paints small pictures into transparent square pixmaps, choosing the drawing by name. Shapes are
 * given in units of a 32 x 32 grid, and a painter scale fits them to the wanted side, so one set
 * of coordinates serves every size. Tool icons are painted once per size instead of being enlarged
 * from one bitmap, and an unknown name travels back as a null pixmap that becomes a null icon.
 */
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace quorimet {

namespace {

const QColor ink(40, 60, 110);
const QColor accent(30, 120, 200);
const QColor paper(250, 250, 245);

QPixmap canvas(int side)
{
    QPixmap pm(side, side);
    // A new pixmap's contents are undefined until filled, and the pictures leave their corners
    // uncovered.
    pm.fill(Qt::transparent);
    return pm;
}

void drawSheet(QPainter &p, const QRectF &r)
{
    // Pen and brush stay set on the painter afterwards, so callers choose their own before drawing
    // on.
    p.setPen(QPen(ink, 1.5));
    p.setBrush(paper);
    p.drawRect(r);
}

// All pictures are drawn on a 32 x 32 grid and scaled by the painter.
QPixmap draw(const QString &name, int side)
{
    QPixmap pm = canvas(side);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Has to come before any drawing. Pen widths scale too: at side 64 the factor is 2, and a 1.5
    // wide outline becomes 3 pixels.
    p.scale(side / 32.0, side / 32.0);

    if (name == QLatin1String("calculate")) {
        // A pocket calculator.
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(220, 225, 235));
        p.drawRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
        p.setBrush(QColor(190, 230, 190));
        p.drawRect(QRectF(9, 5, 14, 6));
        p.setBrush(ink);
        // Keys are 3 wide and 5 apart. The last column spans 19.5 to 22.5 and the last row 24 to
        // 27, inside the body that ends at 26 and 30.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(9.5 + col * 5, 14 + row * 5, 3, 3));
    } else if (name == QLatin1String("method")) {
        // A check mark: confirm the chosen method.
        p.setPen(QPen(QColor(20, 140, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}));
    } else if (name == QLatin1String("design")) {
        // Boxes joined by lines: a design diagram.
        p.setPen(QPen(ink, 1.5));
        // The lines are drawn first, so that the filled boxes cover their ends.
        p.drawLine(QPointF(11, 9), QPointF(22, 23));
        p.drawLine(QPointF(11, 9), QPointF(9, 23));
        p.setBrush(QColor(255, 230, 150));
        p.drawRect(QRectF(5, 4, 12, 8));
        p.setBrush(QColor(180, 210, 250));
        p.drawRect(QRectF(3, 21, 12, 8));
        p.drawRect(QRectF(17, 21, 12, 8));
    } else if (name == QLatin1String("code")) {
        // Angle brackets around a slash.
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(10, 8), QPointF(3, 16), QPointF(10, 24)}));
        p.drawPolyline(QPolygonF({QPointF(22, 8), QPointF(29, 16), QPointF(22, 24)}));
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 6), QPointF(14, 26));
    } else if (name == QLatin1String("test")) {
        // A clipboard with ticks.
        drawSheet(p, QRectF(6, 4, 20, 26));
        // The clip lies over the sheet's top edge, so it is drawn after the sheet.
        p.setBrush(ink);
        p.drawRect(QRectF(12, 2, 8, 4));
        p.setPen(QPen(QColor(20, 140, 60), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (int i = 0; i < 3; ++i) {
            // Ticks sit at y = 11, 17 and 23, the same heights as the text lines drawn below;
            // change both loops together.
            const qreal y = 11 + i * 6;
            p.drawPolyline(QPolygonF({QPointF(9, y), QPointF(11, y + 2), QPointF(14, y - 2)}));
        }
        p.setPen(QPen(ink, 1.5));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(16, 11 + i * 6), QPointF(23, 11 + i * 6));
    } else if (name == QLatin1String("document")) {
        // A page with a folded corner and lines of text.
        p.setPen(QPen(ink, 1.5));
        p.setBrush(paper);
        QPainterPath page;
        page.moveTo(7, 3);
        page.lineTo(20, 3);
        page.lineTo(26, 9);
        page.lineTo(26, 29);
        page.lineTo(7, 29);
        page.closeSubpath();
        p.drawPath(page);
        // The fold joins the two ends of the page's cut corner, 20,3 and 26,9.
        p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(10, 13 + i * 4), QPointF(23, 13 + i * 4));
    } else if (name == QLatin1String("taskplan")) {
        // A sheet with a small bar chart of tasks.
        drawSheet(p, QRectF(3, 3, 26, 26));
        const QColor bars[] = {QColor(230, 120, 60), QColor(30, 120, 200), QColor(20, 140, 60),
                               QColor(150, 90, 180)};
        // The sheet left its outline pen set; the bars are drawn without one.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(bars[i]);
            // Each bar starts 4 further right and 5 lower. The last covers x 18 to 28 and y 22 to
            // 25.5, still inside the sheet that ends at 29.
            p.drawRect(QRectF(6 + i * 4, 7 + i * 5, 10, 3.5));
        }
    } else {
        // The painter is ended before returning, as a pixmap should not be handed out while it is
        // being painted on. The null pixmap tells toolIcon that the name is unknown.
        p.end();
        return QPixmap();
    }
    p.end();
    return pm;
}

} // namespace

QIcon Artwork::toolIcon(const QString &name)
{
    const QPixmap small = draw(name, 32);
    if (small.isNull())
        return QIcon();
    QIcon icon(small);
    // The second size gives the icon a sharp picture where more than 32 pixels are needed, such as
    // on high-density screens.
    icon.addPixmap(draw(name, 64));
    return icon;
}

QPixmap Artwork::makerLogo(int side)
{
    QPixmap pm = canvas(side);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);

    // A blue disc with a white "M" drawn as a zigzag over a rising bar.
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setBrush(QColor(255, 200, 60));
    // The bar spans y 22 to 25, just below the zigzag, whose ends at y 20 reach 21.5 with their
    // round caps.
    p.drawRect(QRectF(7, 22, 18, 3));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(8, 20), QPointF(8, 9), QPointF(16, 17), QPointF(24, 9),
                              QPointF(24, 20)}));
    p.end();
    return pm;
}

} // namespace quorimet
