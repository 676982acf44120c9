// The monitor and globe: the tab image (globe on the screen) and the program
// icon (a flat screen with the globe bursting out of it), each size laid out on
// its own pixel grid so edges stay sharp.

#include "Canvas.h"
#include "Noise.h"
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

const QColor Outline(18, 22, 30);
const QColor BezelLight(96, 104, 116);
const QColor BezelDark(38, 42, 50);
const QColor ScreenTop(10, 26, 56);
const QColor ScreenBottom(26, 62, 112);
const QColor GlobeLight(170, 222, 255);
const QColor GlobeMid(40, 130, 228);
const QColor GlobeDeep(10, 54, 150);
const QColor GlobeLine(214, 238, 255);
const QColor Land(110, 214, 150);

// The globe: shaded sphere, a few land shapes, the grid of meridians and
// parallels, and a dark rim. `detail` 0 for the smallest sizes.
void drawGlobe(QPainter &p, QPointF c, double r, int detail, double outlineWidth)
{
    QRadialGradient shade(c + QPointF(-0.35 * r, -0.40 * r), 1.45 * r);
    shade.setColorAt(0.0, GlobeLight);
    shade.setColorAt(0.45, GlobeMid);
    shade.setColorAt(1.0, GlobeDeep);
    QPainterPath ball;
    ball.addEllipse(c, r, r);
    p.fillPath(ball, shade);

    p.save();
    p.setClipPath(ball);
    if (detail > 0) {
        // Continents, just lighter blue: it is a sign, not a map.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Land.red(), Land.green(), Land.blue(), 170));
        auto blob = [&](std::initializer_list<QPointF> pts) {
            QPainterPath path;
            auto it = pts.begin();
            path.moveTo(c + *it * r);
            QPointF prev = *it;
            for (++it; it != pts.end(); ++it) {
                const QPointF mid = (prev + *it) / 2.0;
                path.quadTo(c + prev * r, c + mid * r);
                prev = *it;
            }
            path.quadTo(c + prev * r, c + *pts.begin() * r);
            p.drawPath(path);
        };
        blob({{-0.70, -0.45}, {-0.20, -0.70}, {0.05, -0.45}, {-0.15, -0.10}, {-0.05, 0.25}, {-0.35, 0.55}, {-0.55, 0.10}, {-0.80, -0.05}});
        blob({{0.25, -0.30}, {0.70, -0.40}, {0.85, 0.05}, {0.55, 0.20}, {0.60, 0.55}, {0.30, 0.45}, {0.20, 0.05}});
    }
    // Meridians as ellipses narrowing to the poles, parallels as straight bands.
    QPen grid(GlobeLine, std::max(0.6, r / 14.0));
    grid.setColor(QColor(GlobeLine.red(), GlobeLine.green(), GlobeLine.blue(), detail > 0 ? 150 : 190));
    p.setPen(grid);
    p.setBrush(Qt::NoBrush);
    const int meridians = detail > 1 ? 2 : 1;
    for (int i = 1; i <= meridians; ++i)
        p.drawEllipse(c, r * std::sin(i * std::numbers::pi / 2 / (meridians + 1)), r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    const int parallels = detail > 0 ? 2 : 1;
    for (int i = -parallels; i <= parallels; ++i) {
        const double y = c.y() + r * std::sin(i * std::numbers::pi / 2 / (parallels + 1));
        const double half = std::sqrt(std::max(0.0, r * r - (y - c.y()) * (y - c.y())));
        p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
    }
    // A soft highlight, as on glass.
    QRadialGradient gloss(c + QPointF(-0.38 * r, -0.45 * r), 0.55 * r);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 170));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(ball, gloss);
    p.restore();

    p.setPen(QPen(QColor(8, 30, 90), outlineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r - outlineWidth / 2, r - outlineWidth / 2);
}

// ---- 16 px: both the tab image and the smallest icon, drawn pixel by pixel -------

QColor swatch(char key)
{
    switch (key) {
    case 'k': return Outline;
    case 'b': return QColor(150, 156, 168);
    case 'd': return QColor(84, 90, 102);
    case 's': return ScreenTop;
    case 't': return ScreenBottom;
    case 'K': return QColor(8, 30, 96);
    case 'G': return QColor(16, 64, 168);
    case 'g': return QColor(40, 124, 226);
    case 'l': return QColor(120, 192, 255);
    case 'm': return QColor(196, 230, 255);
    case 'w': return QColor(235, 248, 255);
    case 'a': return QColor(96, 200, 140);
    case 'c': return QColor(150, 200, 240);
    case 'e': return QColor(90, 220, 120);
    case 'y': return QColor(255, 210, 80);
    default: return Qt::transparent;
    }
}

// Lays a picture given as rows of palette keys at (x, y); '.' leaves the pixel alone.
void pixels(QImage &image, int x, int y, std::initializer_list<const char *> rows)
{
    int row = y;
    for (const char *r : rows) {
        for (int col = 0; r[col] != 0; ++col) {
            if (r[col] != '.')
                image.setPixelColor(x + col, row, swatch(r[col]));
        }
        ++row;
    }
}

void monitor16(QImage &image, bool burst)
{
    if (!burst) {
        pixels(image, 0, 0, {
            "................",
            "kkkkkkkkkkkkkkkk",
            "kbbbbbbbbbbbbbbk",
            "kbssssssssssssbk",
            "kbssssssssssssbk",
            "kbssssssssssssbk",
            "kbssssssssssssbk",
            "kbttttttttttttbk",
            "kbttttttttttttbk",
            "kbttttttttttttbk",
            "kbttttttttttttbk",
            "kbbbbbbbbbbbbbek",
            "kkkkkkkkkkkkkkkk",
            "......kddk......",
            "...kbbbbbbbbk...",
            "...kkkkkkkkkk...",
        });
        pixels(image, 4, 3, {
            "..GGGG..",
            ".GwlggG.",
            "GlaalggG",
            "GaaaggaG",
            "GgaaggaG",
            "GggagaaG",
            ".GggaaG.",
            "..GGGG..",
        });
        return;
    }
    pixels(image, 0, 0, {
        "................",
        "................",
        "................",
        "kkkkkkkkkkkkkk..",
        "kbbbbbbbbbbbbk..",
        "kbssssssssssbk..",
        "kbssssssssssbk..",
        "kbssssssssssbk..",
        "kbttttttttttbk..",
        "kbttttttttttbk..",
        "kbttttttttttbk..",
        "kbbbbbbbbbbbek..",
        "kkkkkkkkkkkkkk..",
        "......kk........",
        "..kbbbbbbbbk....",
        "..kkkkkkkkkk....",
    });
    // Cracks in the glass below the hole.
    pixels(image, 3, 8, {
        "c..",
        ".c.",
        "..c",
    });
    pixels(image, 6, 0, {
        "..KKKKKK..",
        ".KwlgggaK.",
        "KllaaggaaK",
        "KlaaaggggK",
        "KgaaagggaK",
        "KggaagggaK",
        "KggaggaaGK",
        "KgggggaaGK",
        ".KgGGGGGK.",
        "..KKKKKK..",
    });
    // A splinter of the cabinet's edge thrown up and out.
    pixels(image, 3, 1, {
        "y.",
        ".b",
    });
}

// ---- 32 px and up ----------------------------------------------------------------

// Rounds to the pixel grid of this size.
double snap(double v) { return std::round(v); }

void monitorLarge(QPainter &p, int n)
{
    const double s = n / 128.0;
    const double ow = std::max(1.0, snap(2.0 * s));          // outline width
    // Cabinet: a thin-bezel flat panel, slightly wider than 16:10.
    const QRectF cab(snap(6 * s), snap(34 * s), snap(116 * s), snap(68 * s));
    const double bezel = std::max(2.0, snap(6 * s));
    const QRectF screen = cab.adjusted(bezel, bezel, -bezel, -bezel - std::max(1.0, snap(3 * s)));
    const double radius = std::max(1.0, 4 * s);

    // Stand: a neck and an oval foot, the foot in front.
    const double neckW = snap(18 * s), neckTop = cab.bottom(), neckBottom = snap(112 * s);
    QLinearGradient metal(0, 0, n, 0);
    metal.setColorAt(0.0, QColor(70, 76, 86));
    metal.setColorAt(0.5, QColor(150, 158, 170));
    metal.setColorAt(1.0, QColor(60, 64, 74));
    const QRectF neck(snap(n / 2.0 - neckW / 2), neckTop - 1, neckW, neckBottom - neckTop + 1);
    p.setPen(QPen(Outline, ow * 0.75));
    p.setBrush(metal);
    p.drawRect(neck);
    const QRectF foot(snap(30 * s), snap(108 * s), snap(68 * s), std::max(3.0, snap(12 * s)));
    p.drawRoundedRect(foot, foot.height() / 2, foot.height() / 2);

    // Cabinet and bezel.
    QLinearGradient bezelShade(0, cab.top(), 0, cab.bottom());
    bezelShade.setColorAt(0.0, BezelLight);
    bezelShade.setColorAt(1.0, BezelDark);
    p.setPen(QPen(Outline, ow));
    p.setBrush(bezelShade);
    p.drawRoundedRect(cab.adjusted(ow / 2, ow / 2, -ow / 2, -ow / 2), radius, radius);
    // Screen with a diagonal glare.
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0.0, ScreenTop);
    glass.setColorAt(1.0, ScreenBottom);
    p.setPen(Qt::NoPen);
    p.fillRect(screen, glass);
    QPainterPath glare;
    glare.moveTo(screen.left(), screen.bottom());
    glare.lineTo(screen.left() + screen.width() * 0.30, screen.top());
    glare.lineTo(screen.left() + screen.width() * 0.42, screen.top());
    glare.lineTo(screen.left() + screen.width() * 0.12, screen.bottom());
    glare.closeSubpath();
    p.fillPath(glare, QColor(255, 255, 255, 22));
    // The maker's power light, lit.
    if (n >= 48)
        p.fillRect(QRectF(snap(cab.right() - bezel - 6 * s), snap(cab.bottom() - bezel * 0.5 - 2 * s), std::max(1.0, snap(3 * s)),
                          std::max(1.0, snap(2 * s))),
                   QColor(90, 220, 120));

    // The globe breaks out through the top right of the screen.
    const QPointF c(snap(78 * s), snap(48 * s));
    const double r = 36 * s;
    const int detail = n >= 64 ? 2 : 1;
    // Cracks round the hole, then glass fragments flying off.
    Rng rng(static_cast<std::uint64_t>(n) * 31 + 7);
    if (n >= 32) {
        p.setPen(QPen(QColor(200, 230, 255, 180), std::max(0.7, 1.0 * s)));
        const int cracks = n >= 64 ? 9 : 5;
        for (int i = 0; i < cracks; ++i) {
            const double a = std::numbers::pi * (0.55 + 0.9 * i / (cracks - 1.0));
            const double len = r * rng.uniform(0.25, 0.5);
            const QPointF from = c + QPointF(std::cos(a), std::sin(a)) * (r * 0.95);
            const QPointF bend = from + QPointF(std::cos(a + 0.3), std::sin(a + 0.3)) * (len * 0.5);
            const QPointF to = bend + QPointF(std::cos(a - 0.2), std::sin(a - 0.2)) * (len * 0.5);
            p.save();
            p.setClipRect(screen);
            p.drawPolyline(QPolygonF({from, bend, to}));
            p.restore();
        }
        // Burst rays behind the globe, outside the cabinet.
        p.setPen(QPen(QColor(255, 214, 90, 220), std::max(1.0, 2.2 * s), Qt::SolidLine, Qt::RoundCap));
        const int rays = n >= 64 ? 7 : 4;
        for (int i = 0; i < rays; ++i) {
            const double a = -std::numbers::pi * (0.92 - 1.05 * i / (rays - 1.0));
            const QPointF from = c + QPointF(std::cos(a), std::sin(a)) * (r * 1.10);
            const QPointF to = c + QPointF(std::cos(a), std::sin(a)) * (r * (1.24 + 0.06 * (i % 2)));
            if (to.y() < cab.top() || to.x() > cab.right())
                p.drawLine(from, to);
        }
        // Shards of bezel and glass.
        const int shards = n >= 64 ? 6 : (n >= 48 ? 3 : 0);
        for (int i = 0; i < shards; ++i) {
            const double a = -std::numbers::pi * (0.80 - 0.95 * i / std::max(1.0, shards - 1.0)) + rng.uniform(-0.1, 0.1);
            const QPointF at = c + QPointF(std::cos(a), std::sin(a)) * (r * rng.uniform(1.12, 1.24));
            const double k = std::max(1.6, rng.uniform(3.0, 5.5) * s);
            QPolygonF shard({at + QPointF(-k, -k * 0.4), at + QPointF(k * 0.8, -k * 0.7), at + QPointF(k * 0.2, k)});
            p.setPen(QPen(Outline, std::max(0.6, 0.8 * s)));
            p.setBrush(i % 2 == 0 ? QColor(150, 200, 240) : BezelLight);
            p.drawPolygon(shard);
        }
    }
    // A dark ring of broken glass round the globe, where it came through.
    p.save();
    p.setClipRect(screen);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(4, 10, 24));
    p.drawEllipse(c, r + std::max(1.0, 2.5 * s), r + std::max(1.0, 2.5 * s));
    p.restore();
    drawGlobe(p, c, r, detail, ow);
    // Where it tore through the cabinet's top edge, the bezel is bent up in splinters.
    if (n >= 48) {
        const double dy = c.y() - cab.top();
        const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        p.setPen(QPen(Outline, std::max(0.6, 0.9 * s)));
        p.setBrush(BezelLight);
        for (double side : {-1.0, 1.0}) {
            const double x = c.x() + side * half;
            const double k = 5.5 * s;
            p.drawPolygon(QPolygonF({QPointF(x - side * 0.5 * k, cab.top() + 0.6 * k), QPointF(x + side * 1.4 * k, cab.top() + 0.2 * k),
                                     QPointF(x + side * 0.9 * k, cab.top() - 1.3 * k)}));
        }
    }
}

} // namespace

QImage drawTabImage()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    monitor16(image, false);
    return image;
}

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size <= 16) {
        monitor16(image, true);
        return image;
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    monitorLarge(p, size);
    return image;
}
