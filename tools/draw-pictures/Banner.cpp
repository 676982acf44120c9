// The header picture: an old sepia print of a derelict brick works.
//
// The scene is laid out in the 545x110 the window stretches the picture to, and
// squeezed to the delivered 493x110 at the end, so that in the window the
// proportions come out right.

#include "Canvas.h"
#include "Logo.h"
#include "Noise.h"
#include "Pictures.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace {

constexpr int W = 545, H = 110;   // as shown
constexpr int OutW = 493;         // as delivered
constexpr double Ground = 91;     // foot of the far buildings
constexpr double Horizon = 80;

const Noise noise(1907);
const Noise stains(5113);

// Lightness change of a brick bond at (u, v) in brick-course units: per-brick tone,
// recessed mortar, a little surface texture.
double brickBond(double u, double v, double brickLength, double contrast)
{
    const double course = std::floor(v);
    const double shifted = u / brickLength + (static_cast<int>(course) % 2 == 0 ? 0.0 : 0.5);
    const double col = std::floor(shifted);
    const double fu = (shifted - col) * brickLength, fv = v - course;
    const double tone = noise.hash(static_cast<int>(col) * 7 + 3, static_cast<int>(course)) - 0.5;
    // Mortar joints are soft: worn edges and a sample or two wide.
    const double joint = std::max(1.0 - smoothstep(0.0, 0.28, fv), 1.0 - smoothstep(0.0, 0.22, fu));
    const double pits = noise.value(u * 2.3, v * 2.9) * 0.35;
    return contrast * (0.55 * tone + 0.3 * pits - 0.75 * joint);
}

// Soot and rain: dark streaks running down from the top of a wall.
double grime(double x, double y, double top)
{
    const double streak = stains.fbm(x / 3.0, y / 40.0, 3);
    const double fromTop = std::exp(-(y - top) / 25.0);
    const double patch = stains.fbm(x / 18.0 + 40, y / 12.0, 4);
    return -0.10 * smoothstep(-0.1, 0.6, streak) * (0.4 + fromTop) - 0.08 * smoothstep(0.1, 0.6, patch);
}

// An arched window opening of width w, from top (apex) to bottom, in local units.
QPainterPath archWindow(QRectF r)
{
    QPainterPath p;
    const double rise = r.width() * 0.28;
    p.moveTo(r.left(), r.bottom());
    p.lineTo(r.left(), r.top() + rise);
    p.quadTo(QPointF(r.center().x(), r.top() - rise), QPointF(r.right(), r.top() + rise));
    p.lineTo(r.right(), r.bottom());
    p.closeSubpath();
    return p;
}

void sky(Plate &plate)
{
    plate.shadeAll([](double x, double y, double) {
        const double t = y / Horizon;
        double v = mixd(0.70, 0.93, std::pow(clamp01(t), 0.8));
        // Long low clouds, lit from above, with greyer bellies; warped so they drift.
        const double wx = x / 80.0 + 0.6 * noise.fbm(x / 120.0, y / 30.0, 3);
        const double wy = y / 13.0 + 0.8 * noise.fbm(x / 90.0 + 7.0, y / 20.0, 3);
        const double c = noise.fbm(wx, wy, 6);
        const double body = smoothstep(-0.05, 0.40, c);
        const double belly = smoothstep(0.05, 0.55, noise.fbm(wx, wy - 0.25, 6));
        v += 0.24 * body - 0.20 * belly * body * smoothstep(0.2, 0.7, t);
        v -= 0.12 * (1.0 - t) * (1.0 - t);
        return v;
    });
}

// Works in the haze behind: sheds, a gantry, a second chimney.
void distance(Plate &plate)
{
    const double haze = 0.70;
    QPainterPath far;
    far.addRect(0, 70, W, Ground - 70 + 2);
    far.addRect(196, 60, 40, 12);
    far.addRect(300, 63, 70, 10);
    far.addRect(395, 55, 6, 20);     // far chimney
    far.addRect(520, 58, 25, 14);
    QPolygonF roof({{236, 62}, {262, 52}, {288, 62}});
    far.addPolygon(roof);
    plate.shade(far, [haze](double x, double y, double) {
        return haze - 0.05 * smoothstep(60, 90, y) + 0.04 * noise.fbm(x / 8, y / 4, 3);
    });
    QPainter p;
    plate.begin(p);
    p.setPen(QPen(grey(haze - 0.04), 0.6));
    // A travelling crane, its girders only a faint lattice.
    p.drawLine(QPointF(502, 48), QPointF(545, 48));
    p.drawLine(QPointF(502, 51), QPointF(545, 51));
    for (double x = 504; x < 545; x += 4)
        p.drawLine(QPointF(x, 48), QPointF(x + 2, 51));
    p.drawLine(QPointF(510, 51), QPointF(510, 72));
    p.drawLine(QPointF(512, 51), QPointF(512, 72));
    // Rooks over the chimney.
    Rng rng(99);
    p.setPen(QPen(grey(0.22), 0.55));
    for (int i = 0; i < 7; ++i) {
        const QPointF at(rng.uniform(340, 470), rng.uniform(6, 26));
        const double span = rng.uniform(1.2, 2.2), lift = rng.uniform(-0.3, 0.8);
        QPainterPath bird;
        bird.moveTo(at + QPointF(-span, -lift));
        bird.quadTo(at + QPointF(-span * 0.4, -lift - 0.4), at);
        bird.quadTo(at + QPointF(span * 0.4, -lift - 0.4), at + QPointF(span, -lift));
        p.drawPath(bird);
    }
}

// The near wing: a long side wall in shade, running away to the right.
void nearWall(Plate &plate)
{
    const QPolygonF quad({{-2, -6}, {182, 36}, {182, Ground}, {-2, 105}});
    QTransform toWall;
    QTransform::quadToQuad(quad, QPolygonF({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), toWall);
    QPainterPath area;
    area.addPolygon(quad);
    area.closeSubpath();
    constexpr double length = 330, courses = 70;   // in course heights
    plate.shade(area, [&](double x, double y, double) {
        const QPointF w = toWall.map(QPointF(x, y));
        const double u = w.x() * length, v = w.y() * courses;
        // Nearer is bigger, so the bond shows clearly only close by.
        const double near = 1.0 - w.x();
        double l = 0.30 + 0.04 * noise.fbm(u / 40, v / 30, 3);
        l += brickBond(u, v, 3.0, 0.06 + 0.12 * near * near);
        l += 0.8 * grime(u / 2.0, v, 0);
        // The parapet and a string course catch a little sky light.
        if (v < 3.0)
            l += 0.10;
        if (std::fabs(v - 30.5) < 0.8)
            l += 0.06;
        // Tall windows on two floors: black holes, a few panes left.
        for (int floor = 0; floor < 2; ++floor) {
            const double top = floor == 0 ? 8.0 : 35.0, bottom = floor == 0 ? 26.0 : 58.0;
            const double bay = 26.0, width = 11.0;
            const double local = std::fmod(u, bay) - 6.0;
            const int index = static_cast<int>(u / bay);
            if (local > 0 && local < width && v > top && v < bottom) {
                const double archTop = top + 2.5 * (1.0 - std::sqrt(clamp01(1.0 - std::pow((local - width / 2) / (width / 2), 2))));
                if (v < archTop)
                    continue;
                const bool boarded = noise.hash(index, floor + 11) < 0.22;
                if (boarded) {
                    l = 0.22 + 0.05 * noise.value(u * 0.5, v * 4) + 0.04 * (std::fmod(u, 2.5) < 0.3 ? -1 : 0);
                    continue;
                }
                // The reveal: the far jamb shows as a lighter band.
                l = 0.05 + 0.06 * noise.fbm(u / 3, v / 3, 2);
                if (local > width - 2.0)
                    l = 0.20;
                const double mu = std::fmod(local, 3.6), mv = std::fmod(v - top, 4.2);
                const bool bar = mu < 0.55 || mv < 0.55;
                const double pane = noise.hash(static_cast<int>(local / 3.6) + index * 5, static_cast<int>((v - top) / 4.2) + floor * 9);
                if (bar && pane < 0.7)
                    l = 0.17;
                else if (pane < 0.16)
                    l = 0.42 + 0.1 * noise.value(u, v);  // an unbroken pane holding the sky
            }
        }
        return l;
    });
    QPainter p;
    plate.begin(p);
    // Cornice line and a rusted downpipe near the camera.
    p.setPen(QPen(grey(0.12), 1.2));
    p.drawLine(QPointF(-2, -4), QPointF(182, 37));
    p.setPen(QPen(grey(0.14), 2.2));
    p.drawLine(QPointF(22, -1), QPointF(22, 102));
    p.setPen(QPen(grey(0.36), 0.6));
    p.drawLine(QPointF(21.2, -1), QPointF(21.2, 102));
}

// The main hall, square on to the camera, with a broken gable.
void hall(Plate &plate)
{
    constexpr double left = 182, right = 408, top = 48, peak = 24, mid = 292;
    QPainterPath front;
    front.addRect(left, top, right - left, Ground - top + 1);
    QPolygonF gable({{mid - 56, top + 0.5}, {mid - 56, top - 6}, {mid, peak}, {mid + 56, top - 6}, {mid + 56, top + 0.5}});
    front.addPolygon(gable);
    front = front.simplified();
    plate.shade(front, [](double x, double y, double) {
        double l = 0.56 + 0.05 * noise.fbm(x / 30, y / 20, 3);
        l += brickBond(x * 1.0, y / 1.75, 2.6, 0.09);
        l += grime(x, y, top);
        // Light falls off a little towards the ground.
        l -= 0.08 * smoothstep(60, Ground, y);
        // Render gone, bricks bare: lighter patches of old lime wash.
        l += 0.07 * smoothstep(0.35, 0.6, stains.fbm(x / 14, y / 9, 4));
        return l;
    });
    QPainter p;
    plate.begin(p);
    // Pilasters between the bays, with their shadow on the right.
    for (double x = left; x <= right; x += 28.25) {
        p.fillRect(QRectF(x, top - 1, 3.2, Ground - top + 1), grey(0.63, 0.55));
        p.fillRect(QRectF(x + 3.2, top - 1, 1.0, Ground - top + 1), grey(0.30, 0.6));
    }
    // Cornice and the coping of the gable.
    p.fillRect(QRectF(left - 1, top - 2.4, right - left + 2, 2.4), grey(0.70));
    p.fillRect(QRectF(left - 1, top, right - left + 2, 1.4), grey(0.28));
    p.setPen(QPen(grey(0.72), 1.6));
    p.drawPolyline(QPolygonF({{mid - 57, top - 6}, {mid, peak - 0.8}, {mid + 57, top - 6}}));
    // Big arched windows, one to a bay.
    Rng rng(77);
    for (int bay = 0; bay < 8; ++bay) {
        const double x0 = left + bay * 28.25 + 8.0;
        const QRectF r(x0, 57, 15.5, 28);
        p.fillPath(archWindow(r.adjusted(-1.2, -1.2, 1.2, 0.5)), grey(0.68));      // brick arch, lighter
        p.fillPath(archWindow(r), grey(0.07));
        // Steel glazing bars, and the panes left after years of stones.
        p.save();
        p.setClipPath(archWindow(r));
        for (int row = 0; row < 9; ++row) {
            for (int col = 0; col < 4; ++col) {
                const QRectF pane(r.left() + col * r.width() / 4, r.top() - 5 + row * 3.8, r.width() / 4, 3.8);
                const double d = rng.uniform();
                // Most panes are gone; what is left is dull with grime, or half broken.
                if (d < 0.16) {
                    p.fillRect(pane, grey(0.34 + 0.22 * rng.uniform()));
                } else if (d < 0.34) {
                    QPolygonF shard({pane.topLeft(), pane.topRight(),
                                     QPointF(pane.left() + rng.uniform() * pane.width(), pane.top() + rng.uniform(1.2, 3.6))});
                    p.setBrush(grey(0.30 + 0.2 * rng.uniform()));
                    p.setPen(Qt::NoPen);
                    p.drawPolygon(shard);
                } else if (d < 0.40 && row > 5) {
                    p.fillRect(pane, grey(0.22));  // boarded from inside
                } else {
                    // Through the hole: the dark hall, with a glimpse of a far window.
                    p.fillRect(pane, grey(0.04 + 0.08 * rng.uniform()));
                }
            }
        }
        p.setPen(QPen(grey(0.20), 0.55));
        for (int col = 1; col < 4; ++col)
            p.drawLine(QPointF(r.left() + col * r.width() / 4, r.top() - 5), QPointF(r.left() + col * r.width() / 4, r.bottom()));
        for (int row = 1; row < 9; ++row)
            p.drawLine(QPointF(r.left(), r.top() - 5 + row * 3.8), QPointF(r.right(), r.top() - 5 + row * 3.8));
        p.restore();
        // Sill, and the sill's shadow.
        p.fillRect(QRectF(r.left() - 1.5, r.bottom(), r.width() + 3, 1.3), grey(0.74));
        p.fillRect(QRectF(r.left() - 1.5, r.bottom() + 1.3, r.width() + 3, 0.8), grey(0.32, 0.6));
    }
    // The round window of the gable, glass long gone, with its spokes.
    const QPointF eye(mid, 37);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.72));
    p.drawEllipse(eye, 7.6, 7.6);
    p.setBrush(grey(0.06));
    p.drawEllipse(eye, 6.2, 6.2);
    p.setPen(QPen(grey(0.30), 0.7));
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        if (i == 3)
            continue;   // one spoke broken out
        p.drawLine(eye, eye + QPointF(6.2 * std::cos(a), 6.2 * std::sin(a)));
    }
    p.drawEllipse(eye, 2.0, 2.0);
    // A hole in the gable's top: the roof behind fell in.
    QPolygonF hole({{mid + 14, 30.5}, {mid + 22, 35}, {mid + 27, 34}, {mid + 31, 37.6}, {mid + 29, 40}, {mid + 20, 38}, {mid + 15, 35}});
    p.setBrush(grey(0.80));
    p.setPen(QPen(grey(0.35), 0.6));
    p.drawPolygon(hole);
    // Lettering ghost of the firm's name, painted on the brick long ago.
    p.fillRect(QRectF(232, 50.5, 120, 4.0), grey(0.64, 0.5));
    p.setPen(QPen(grey(0.40, 0.55), 0.7));
    for (double x = 236; x < 348; x += 5.6)
        p.drawLine(QPointF(x, 51.3), QPointF(x + 0.6, 53.9));
}

// The boiler-house chimney, round, lit from the left.
void chimney(Plate &plate)
{
    constexpr double cx = 428, base = Ground + 1, topY = 3;
    constexpr double baseHalf = 8.0, topHalf = 4.6;
    QPainterPath shaft;
    shaft.moveTo(cx - baseHalf, base);
    shaft.lineTo(cx - topHalf, topY);
    shaft.lineTo(cx + topHalf, topY);
    shaft.lineTo(cx + baseHalf, base);
    shaft.closeSubpath();
    plate.shade(shaft, [&](double x, double y, double) {
        const double t = (y - topY) / (base - topY);
        const double half = mixd(topHalf, baseHalf, t);
        const double s = std::clamp((x - cx) / half, -1.0, 1.0);   // across the cylinder
        const double nx = s, nz = std::sqrt(1 - s * s);
        const double lit = std::max(0.0, -0.65 * nx + 0.55 * nz);
        double l = 0.16 + 0.62 * lit;
        const double u = std::asin(s) * half * 1.4;
        l += brickBond(u, y / 1.4, 2.5, 0.10 * nz);
        l += 0.8 * grime(x * 2, y, topY);
        // Iron bands that hold it together.
        for (double band : {14.0, 30.0, 48.0, 66.0})
            if (std::fabs(y - band) < 0.7)
                l = 0.12 + 0.25 * lit;
        return l;
    });
    QPainter p;
    plate.begin(p);
    // The corbelled cap, one corner crumbled away.
    QPolygonF cap({{cx - topHalf - 1.6, topY + 3.5}, {cx - topHalf - 1.6, topY}, {cx + topHalf - 0.6, topY},
                   {cx + topHalf + 0.4, topY + 1.4}, {cx + topHalf + 1.6, topY + 1.6}, {cx + topHalf + 1.6, topY + 3.5}});
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.40));
    p.drawPolygon(cap);
    p.fillRect(QRectF(cx - topHalf - 1.6, topY, 3.0, 3.5), grey(0.68));
    // A lightning conductor, bent.
    p.setPen(QPen(grey(0.18), 0.55));
    p.drawPolyline(QPolygonF({{cx + 3.2, topY}, {cx + 3.4, topY - 3}, {cx + 5, topY - 4.6}}));
    p.drawLine(QPointF(cx + 3.0, topY + 3.5), QPointF(cx + 6.6, base));
    // A birch seedling in a crack.
    p.setPen(QPen(grey(0.20), 0.5));
    p.drawLine(QPointF(cx - 4.0, 22), QPointF(cx - 7.5, 17.5));
    for (int i = 0; i < 9; ++i)
        p.fillRect(QRectF(cx - 8.2 + (i % 3) * 1.2, 16.6 + (i / 3) * 0.9, 1.1, 0.8), grey(0.22, 0.8));
}

// A riveted water tank on a steel trestle.
void waterTower(Plate &plate)
{
    constexpr double left = 466, right = 510, tankTop = 21, tankBottom = 43, cone = 11;
    const double mid = (left + right) / 2;
    QPainterPath tank;
    tank.addRect(left, tankTop, right - left, tankBottom - tankTop);
    tank.addPolygon(QPolygonF({{left - 1.5, tankTop + 0.5}, {mid, cone}, {right + 1.5, tankTop + 0.5}}));
    tank = tank.simplified();
    plate.shade(tank, [&](double x, double y, double) {
        const double s = std::clamp((x - mid) / ((right - left) / 2), -1.0, 1.0);
        const double lit = std::max(0.0, -0.6 * s + 0.6 * std::sqrt(1 - s * s));
        double l = 0.14 + 0.48 * lit;
        if (y < tankTop)
            l = 0.22 + 0.40 * lit;    // the roof takes the sky
        // Plate seams and rust runs.
        if (y > tankTop && std::fmod(y - tankTop, 5.5) < 0.45)
            l -= 0.07;
        l -= 0.10 * smoothstep(0.2, 0.7, stains.fbm(x / 1.4, y / 9, 3));
        return l;
    });
    QPainter p;
    plate.begin(p);
    p.setPen(QPen(grey(0.14), 1.5));
    const double legs[] = {left + 2, left + 15, right - 15, right - 2};
    const double feet[] = {left - 5, left + 12, right - 12, right + 5};
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(legs[i], tankBottom), QPointF(feet[i], Ground + 2));
    p.setPen(QPen(grey(0.18), 0.6));
    // Cross bracing in three tiers, one brace hanging loose.
    for (int tier = 0; tier < 3; ++tier) {
        const double y0 = tankBottom + tier * 16, y1 = y0 + 16;
        auto xAt = [&](int leg, double y) { return mixd(legs[leg], feet[leg], (y - tankBottom) / (Ground + 2 - tankBottom)); };
        p.drawLine(QPointF(xAt(0, y1), y1), QPointF(xAt(3, y1), y1));
        for (int leg = 0; leg < 3; ++leg) {
            p.drawLine(QPointF(xAt(leg, y0), y0), QPointF(xAt(leg + 1, y1), y1));
            if (!(tier == 1 && leg == 2))
                p.drawLine(QPointF(xAt(leg + 1, y0), y0), QPointF(xAt(leg, y1), y1));
        }
    }
    p.drawLine(QPointF(right - 14, tankBottom + 16), QPointF(right - 11.5, tankBottom + 29));
    // A ladder up the side.
    p.drawLine(QPointF(right - 1, tankTop), QPointF(right - 1, Ground));
    p.drawLine(QPointF(right + 1, tankTop), QPointF(right + 1, Ground));
}

// Low sheds between the chimney and the tower.
void sheds(Plate &plate)
{
    QPainterPath shed;
    shed.addPolygon(QPolygonF({{408, 66}, {452, 62}, {545, 70}, {545, Ground + 1}, {408, Ground + 1}}));
    plate.shade(shed, [](double x, double y, double) {
        double l = 0.40 + 0.04 * noise.fbm(x / 10, y / 5, 3);
        // Corrugated sheeting: fine vertical ribs, sagging.
        l += 0.06 * std::sin(x * 2.6 + 0.3 * std::sin(y * 0.2));
        l += grime(x, y, 66) * 1.2;
        return l;
    });
    QPainter p;
    plate.begin(p);
    p.setPen(Qt::NoPen);
    // Sheets torn off: black gaps with the purlins showing.
    p.setBrush(grey(0.08));
    p.drawPolygon(QPolygonF({{440, 72}, {452, 71}, {455, 82}, {446, 86}, {441, 80}}));
    p.drawPolygon(QPolygonF({{522, 75}, {533, 76}, {532, 86}, {524, 84}}));
    p.setPen(QPen(grey(0.30), 0.6));
    p.drawLine(QPointF(440, 77), QPointF(455, 76.5));
    p.drawLine(QPointF(522, 80), QPointF(533, 80.5));
    p.setPen(QPen(grey(0.62), 0.8));
    p.drawPolyline(QPolygonF({{408, 66}, {452, 62}, {545, 70}}));
}

// A leaning telegraph pole in front, its wires long dead.
void pole(Plate &plate)
{
    QPainter p;
    plate.begin(p);
    const QPointF foot(531, 104), top(528, 9);
    p.setPen(QPen(grey(0.13), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(foot, top);
    p.setPen(QPen(grey(0.32), 0.5));
    p.drawLine(foot + QPointF(-0.7, 0), top + QPointF(-0.7, 0));
    p.setPen(QPen(grey(0.14), 1.3));
    p.drawLine(QPointF(518, 15.5), QPointF(539, 14.5));
    p.drawLine(QPointF(521, 21.5), QPointF(536, 21));
    // Insulators, and wires sagging away to the left; one hangs broken.
    p.setPen(QPen(grey(0.20), 0.45));
    for (double x : {519.5, 524.5, 532.0, 537.5}) {
        p.fillRect(QRectF(x - 0.6, 13.2, 1.2, 1.6), grey(0.55));
        QPainterPath wire;
        wire.moveTo(x, 14);
        wire.quadTo(QPointF(480, 25 + (x - 519) * 0.3), QPointF(432.6, 16 + (x - 519) * 0.25));
        wire.moveTo(x, 14);
        wire.quadTo(QPointF(541, 16), QPointF(546, 15 + (x - 519) * 0.1));
        if (x != 532.0)
            p.drawPath(wire);
    }
    QPainterPath loose;
    loose.moveTo(532, 14);
    loose.cubicTo(QPointF(534, 30), QPointF(540, 44), QPointF(546, 52));
    p.drawPath(loose);
}

// Weeds, saplings and rubble: the ground the works was left to.
void undergrowth(Plate &plate)
{
    plate.shade([] {
        QPainterPath g;
        g.addRect(0, Ground, W, H - Ground);
        return g;
    }(), [](double x, double y, double) {
        const double d = (y - Ground) / (H - Ground);
        double l = 0.42 - 0.22 * d + 0.10 * noise.fbm(x / 6, y / 2.5, 4);
        // Gravel: bright and dark specks.
        const double s = noise.hash(static_cast<int>(x * 2.2), static_cast<int>(y * 2.2));
        if (s > 0.94)
            l += 0.18;
        else if (s < 0.05)
            l -= 0.12;
        return l;
    });
    QPainter p;
    plate.begin(p);
    Rng rng(4242);
    // Rubble heaps at the walls' feet.
    for (int i = 0; i < 140; ++i) {
        const double x = rng.uniform(0, W), y = Ground + rng.uniform(-1.5, 3.5);
        const double w = rng.uniform(0.8, 2.6), h = rng.uniform(0.6, 1.6);
        p.fillRect(QRectF(x, y, w, h), grey(rng.uniform(0.25, 0.62)));
    }
    // Grass and weed blades: many, thin, leaning, darker nearer.
    for (int i = 0; i < 2600; ++i) {
        const double x = rng.uniform(-5, W + 5);
        const double y = rng.uniform(Ground - 2, H + 2);
        const double near = (y - Ground) / (H - Ground);
        // Thicker tufts in clumps.
        const double clump = smoothstep(-0.1, 0.5, noise.fbm(x / 22, 3.7, 3));
        if (rng.uniform() > 0.25 + 0.75 * clump)
            continue;
        const double h = rng.uniform(1.5, 5.0) + clump * rng.uniform(2, 11) + near * 4;
        const double lean = rng.uniform(-0.5, 0.5) * h;
        QPainterPath blade;
        blade.moveTo(x, y);
        blade.quadTo(QPointF(x + lean * 0.2, y - h * 0.6), QPointF(x + lean, y - h));
        p.setPen(QPen(grey(rng.uniform(0.06, 0.22) + 0.18 * (1 - near) * rng.uniform(), 0.9), rng.uniform(0.25, 0.6) * (1 + near)));
        p.drawPath(blade);
    }
    // Seed heads of tall weeds against the walls.
    for (int i = 0; i < 60; ++i) {
        const double x = rng.uniform(0, W), y = Ground + rng.uniform(-1, 10);
        const double h = rng.uniform(10, 22);
        p.setPen(QPen(grey(0.14, 0.9), 0.35));
        p.drawLine(QPointF(x, y), QPointF(x + rng.uniform(-2, 2), y - h));
        p.setBrush(grey(0.16));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x + rng.uniform(-2, 2), y - h), 0.9, 1.2);
    }
    // Bushes rooted on the hall's cornice and in the near wall's gutter.
    auto bush = [&](QPointF at, double size, double tone) {
        for (int i = 0; i < static_cast<int>(size * 14); ++i) {
            const double a = rng.uniform(0, std::numbers::pi), r = rng.uniform(0, size);
            const QPointF leaf = at + QPointF(std::cos(a) * r * 1.3, -std::sin(a) * r * 0.8);
            p.setBrush(grey(tone + rng.uniform(-0.06, 0.10), 0.85));
            p.drawEllipse(leaf, rng.uniform(0.4, 1.0), rng.uniform(0.4, 0.9));
        }
    };
    bush(QPointF(200, 46), 3.5, 0.24);
    bush(QPointF(372, 46), 4.5, 0.22);
    bush(QPointF(318, 32), 2.2, 0.26);
    bush(QPointF(150, 29), 4.0, 0.12);
    bush(QPointF(96, 16), 3.0, 0.10);
    // Two saplings before the hall.
    for (double x : {248.0, 388.0}) {
        p.setPen(QPen(grey(0.15), 0.7));
        p.drawLine(QPointF(x, Ground + 3), QPointF(x + 1.5, Ground - 18));
        for (int i = 0; i < 90; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(grey(0.16 + rng.uniform(0, 0.16), 0.8));
            p.drawEllipse(QPointF(x + 1.5 + rng.uniform(-7, 7), Ground - 18 + rng.uniform(-7, 9)), 0.8, 0.7);
        }
    }
}

// Emulsion damage: dust, a hair and two scratches.
void wear(QImage &image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(31);
    for (int i = 0; i < 40; ++i) {
        const QPointF at(rng.uniform(0, image.width()), rng.uniform(0, image.height()));
        const bool light = rng.chance(0.6);
        p.setPen(Qt::NoPen);
        p.setBrush(light ? QColor(250, 240, 220, rng.range(60, 150)) : QColor(20, 12, 6, rng.range(50, 120)));
        p.drawEllipse(at, rng.uniform(0.3, 0.8), rng.uniform(0.3, 0.8));
    }
    p.setPen(QPen(QColor(248, 236, 214, 70), 0.6));
    p.drawLine(QPointF(347.5, 0), QPointF(349.5, 110));
    p.setPen(QPen(QColor(248, 236, 214, 45), 0.5));
    p.drawLine(QPointF(131.3, 0), QPointF(130.6, 64));
    QPainterPath hair;
    hair.moveTo(402, 96);
    hair.cubicTo(QPointF(408, 90), QPointF(404, 86), QPointF(414, 84));
    p.setPen(QPen(QColor(24, 14, 8, 90), 0.45));
    p.drawPath(hair);
}

// The team's mark over the shaded near wall.
void logo(QImage &image)
{
    const QTransform squeeze = QTransform::fromScale(static_cast<double>(OutW) / W, 1.0);
    const double height = 60;
    const QPointF letterAt(15, 37);
    QPainterPath mark = Logo::mark(letterAt, height);
    QPainterPath word = Logo::wordPath(QPointF(letterAt.x() + Logo::letterWidth * height + 6, letterAt.y() + height), 15.5, 0.24);
    QPainterPath all = mark;
    all.addPath(word);
    dropShadow(image, all, squeeze, 5.0, QPointF(1.0, 1.5), 0.75);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(squeeze);
    p.fillPath(mark, QColor(255, 253, 247));
    p.fillPath(word, QColor(255, 253, 247));
}

} // namespace

QImage drawBanner()
{
    Plate plate(W, H, 3);
    sky(plate);
    distance(plate);
    waterTower(plate);
    sheds(plate);
    chimney(plate);
    hall(plate);
    nearWall(plate);
    pole(plate);
    undergrowth(plate);

    QImage image = toneMap(plate.developed(QSize(OutW, H)), QColor(26, 17, 10), QColor(128, 94, 62), QColor(242, 228, 200));
    // Dodged left, as a printer would, so the mark stands clear.
    addVignette(image, 0.55, 1.0);
    logo(image);
    wear(image);
    addGrain(image, noise, 0.07);
    return image;
}
