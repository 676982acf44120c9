// The emblem left of the input box: the banner's letter and star, white on a
// dark sepia ground. The window cuts off its top two rows and right two
// columns, so everything is laid out in the 70x82 that shows.

#include "Canvas.h"
#include "Logo.h"
#include "Noise.h"
#include "Pictures.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int W = 72, H = 84;
const QRectF Shown(0, 2, 70, 82);

} // namespace

QImage drawEmblem()
{
    const Noise noise(6011);
    Plate plate(W, H, 3);
    const QPointF centre = Shown.center() + QPointF(0, -2);
    plate.shadeAll([&](double x, double y, double) {
        // A warm glow behind the mark fading to the edges, with a mottled print.
        const double dx = (x - centre.x()) / 46, dy = (y - centre.y()) / 52;
        double l = 0.30 - 0.14 * (dx * dx + dy * dy);
        l += 0.035 * noise.fbm(x / 9, y / 9, 4);
        return l;
    });
    QImage image = toneMap(plate.developed(), QColor(22, 14, 8), QColor(128, 94, 62), QColor(242, 228, 200));

    const double height = 41;
    // Centre the letter and star together: they span starTop above the letter to its foot.
    const QPointF letterAt(Shown.center().x() - Logo::letterWidth / 2 * height,
                           Shown.center().y() - (1.0 - Logo::starTop) / 2 * height);
    const QPainterPath mark = Logo::mark(letterAt, height);
    dropShadow(image, mark, QTransform(), 3.0, QPointF(0.8, 1.2), 0.8);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A fine double rule inside the visible part, as on a printed badge.
    p.setPen(QPen(QColor(196, 170, 130, 110), 1.0));
    p.drawRect(Shown.adjusted(3.5, 3.5, -4.5, -4.5));
    p.setPen(QPen(QColor(196, 170, 130, 55), 1.0));
    p.drawRect(Shown.adjusted(5.5, 5.5, -6.5, -6.5));
    p.fillPath(mark, QColor(255, 253, 247));
    p.end();
    addGrain(image, noise, 0.05);
    return image;
}
