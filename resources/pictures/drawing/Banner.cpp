/*
 * Paints a noise-textured tonal plate with a darker hall block and a darker ground strip,
 * tone-maps it to a brown ramp, stamps the white logo and wordmark, then adds grain.
 */
#include "Canvas.h"
#include "Logo.h"
#include "Noise.h"
#include "Pictures.h"

#include <QPainter>

QImage drawBanner()
{
    constexpr int W = 545, H = 110;
    Noise noise(1907);
    Plate plate(W, H, 2);
    plate.shadeAll([&](double x, double y, double) { return 0.85 - 0.3 * y / H + 0.05 * noise.fbm(x / 40, y / 15, 4); });
    QPainterPath hall;
    hall.addRect(170, 40, 260, 52);
    plate.shade(hall, [&](double x, double y, double) { return 0.5 + 0.1 * noise.fbm(x / 5, y / 2, 3); });
    QPainterPath ground;
    ground.addRect(0, 92, W, 18);
    plate.shade(ground, [&](double x, double y, double) { return 0.25 + 0.1 * noise.fbm(x, y, 3); });
    QImage img = toneMap(plate.developed(QSize(493, 110)), QColor(30, 20, 12), QColor(140, 104, 70), QColor(240, 226, 198));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The plate is developed 493 wide but the logo is placed in 545-wide plate units, so x shrinks
    // by 493/545: the mark at x=18 lands near 16.3.
    p.scale(493.0 / W, 1.0);
    p.fillPath(Logo::mark(QPointF(18, 36), 58), Qt::white);
    p.fillPath(Logo::wordPath(QPointF(80, 94), 16), Qt::white);
    p.end();
    addGrain(img, noise, 0.05);
    return img;
}
