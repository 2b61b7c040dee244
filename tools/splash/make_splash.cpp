// Draws the program's start picture and saves it as a JPEG file.
//
//   quorimet-make-splash <output.jpg>
//
// The picture is drawn in code so that it can be changed and redrawn at any
// time; its output is shipped as data/images/splash.jpg. It needs no display:
// without a platform chosen it paints on the offscreen platform.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>

namespace {

// Paints a 600 by 360 picture in memory and writes it as a JPEG to the path given on the command
// line. One QPainter passes through the drawing steps in order: background, chart, texts, then a
// border drawn in main. Later steps paint over earlier ones, so the order matters. The chart and
// text steps save and restore the painter state, so their pens, brushes and fonts do not leak into
// the next step.
constexpr int Width = 600;
constexpr int Height = 360;

const QColor deepBlue(18, 42, 86);
const QColor midBlue(36, 82, 150);
const QColor gridLine(255, 255, 255, 38);
const QColor barTop(120, 190, 255);
const QColor barBottom(48, 116, 205);
const QColor curveColour(255, 196, 64);
const QColor pointColour(255, 255, 255);
const QColor textColour(255, 255, 255);
const QColor softText(200, 220, 245);

void drawBackground(QPainter &p)
{
    QLinearGradient sky(0, 0, 0, Height);
    sky.setColorAt(0.0, midBlue);
    sky.setColorAt(1.0, deepBlue);
    p.fillRect(0, 0, Width, Height, sky);

    // A soft light behind the chart so that the right half does not look flat.
    QRadialGradient glow(QPointF(Width * 0.72, Height * 0.45), Width * 0.45);
    // The last stop is fully transparent and the gradient continues it beyond its radius of 270,
    // so filling the whole picture leaves the area outside the glow unchanged.
    glow.setColorAt(0.0, QColor(255, 255, 255, 40));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(0, 0, Width, Height, glow);
}

// A small chart: bars of sizes, the measured experience as points and the
// effort curve through them (effort grows faster than size).
void drawChart(QPainter &p, const QRectF &area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(gridLine, 1));
    // Six lines for five equal intervals; y grows downwards, so i = 0 lies on the bottom edge.
    for (int i = 0; i <= 5; ++i) {
        const qreal y = area.bottom() - area.height() * i / 5.0;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }

    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.drawLine(area.bottomLeft(), area.topLeft());
    p.drawLine(area.bottomLeft(), area.bottomRight());

    const int bars = 7;
    const qreal slot = area.width() / bars;
    // Dividing by the value for the last bar scales heights to the area: effort(7) is about 13.8,
    // so in an area 222 high the bars run from about 15 to 204 pixels, 0.92 of the height.
    auto effort = [&](qreal x) { return std::pow(x, 1.35); };
    const qreal maxEffort = effort(bars);

    p.setPen(Qt::NoPen);
    for (int i = 0; i < bars; ++i) {
        const qreal h = area.height() * 0.92 * effort(i + 1) / maxEffort;
        QRectF bar(area.left() + i * slot + slot * 0.2, area.bottom() - h, slot * 0.6, h);
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0.0, barTop);
        fill.setColorAt(1.0, barBottom);
        p.setBrush(fill);
        p.drawRoundedRect(bar, 3, 3);
    }

    QPainterPath curve;
    const int steps = 60;
    for (int s = 0; s <= steps; ++s) {
        // x counts slots, with bar i centred at i + 0.5. Its height is effort(i + 1), hence
        // effort(x + 0.5) below: the curve starts at x = 0.5 on the middle of the first bar's top
        // and ends at x = 7, the right edge.
        const qreal x = 0.5 + (bars - 0.5) * s / steps;
        const QPointF pt(area.left() + x * slot,
                         area.bottom() - area.height() * 0.92 * effort(x + 0.5) / maxEffort);
        if (s == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
    }
    // Without this the path would be filled with the gradient left from the last bar.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(curveColour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);

    // Finished projects scattered around the curve.
    const qreal offsets[] = {0.05, -0.07, 0.04, -0.05, 0.08, -0.03, 0.02};
    p.setPen(QPen(deepBlue, 1.5));
    p.setBrush(pointColour);
    for (int i = 0; i < bars; ++i) {
        const qreal x = i + 0.5;
        const qreal y = area.bottom()
            - area.height() * (0.92 * effort(x + 0.5) / maxEffort + offsets[i]);
        p.drawEllipse(QPointF(area.left() + x * slot, y), 4.5, 4.5);
    }
    p.restore();
}

void drawTexts(QPainter &p)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(50);
    title.setBold(true);
    p.setFont(title);
    // The shadow goes first, two pixels right and down, so that the title covers most of it.
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(QPointF(38, 122), QStringLiteral("Quorimet"));
    p.setPen(textColour);
    p.drawText(QPointF(36, 120), QStringLiteral("Quorimet"));

    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(20);
    p.setFont(subtitle);
    p.setPen(softText);
    p.drawText(QPointF(38, 156), QStringLiteral("Estimate software projects"));

    p.setPen(QPen(curveColour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 176), QPointF(150, 176));

    QFont items(QStringLiteral("DejaVu Sans"));
    items.setPixelSize(15);
    p.setFont(items);
    p.setPen(textColour);
    const char *lines[] = {"Size", "Effort", "Time", "Cost"};
    for (int i = 0; i < 4; ++i) {
        const qreal y = 210 + i * 24;
        p.setBrush(curveColour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(44, y - 5), 3.5, 3.5);
        // Text is drawn with the pen, which was switched off to give the dot no outline.
        p.setPen(textColour);
        p.drawText(QPointF(56, y), QString::fromLatin1(lines[i]));
    }

    QFont maker(QStringLiteral("DejaVu Sans"));
    maker.setPixelSize(12);
    maker.setItalic(true);
    p.setFont(maker);
    p.setPen(softText);
    p.drawText(QRectF(0, Height - 30, Width - 20, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Mireva"));
    p.restore();
}

} // namespace

int main(int argc, char **argv)
{
    // Must happen before the application object is constructed, since that is when Qt picks its
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: quorimet-make-splash <output.jpg>\n";
        return 2;
    }

    // The new image holds undefined pixels until drawBackground covers them all.
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    drawBackground(p);
    drawChart(p, QRectF(356, 64, 210, 222));
    drawTexts(p);
    p.setPen(QPen(deepBlue.darker(150), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by one so that the two pixel wide pen stays wholly inside the image.
    p.drawRect(QRectF(1, 1, Width - 2, Height - 2));
    // Painting has to be finished before the image is read for writing.
    p.end();

    // Naming the format makes the output JPEG whatever suffix the path has.
    QImageWriter writer(args.at(1), "jpeg");
    writer.setQuality(90);
    if (!writer.write(image)) {
        err << "cannot write " << args.at(1) << ": " << writer.errorString() << '\n';
        return 1;
    }
    return 0;
}
