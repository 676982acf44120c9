/*
 * Builds the logo's vector outlines as QPainterPaths: a five-pointed star, a polygonal V, and the
 * mark that merges the two. It also builds a word, whose letters are stroked skeletons clipped to
 * unit-height glyph boxes, scaled and placed along a baseline.
 */
#include "Logo.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <vector>

namespace Logo {

QPainterPath star(QPointF centre, double outerRadius, double innerRatio)
{
    QPolygonF points;
    // The ten vertices alternate between the outer and inner radius, starting straight up at -π/2
    // and stepping 36°, so the even indices are the points.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? outerRadius : outerRadius * innerRatio;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

QPainterPath letter(QPointF topLeft, double height)
{
    // A high-contrast V: thick left stroke, hairline right one, bracket-less serifs.
    static const QPolygonF unit = QPolygonF({
        {-0.02, 0.00}, {0.42, 0.00}, {0.42, 0.05}, {0.35, 0.05}, {0.5715, 0.576},
        {0.71, 0.05},  {0.64, 0.05}, {0.64, 0.00}, {0.88, 0.00}, {0.88, 0.05},
        {0.80, 0.05},  {0.55, 1.00}, {0.45, 1.00}, {0.05, 0.05}, {-0.02, 0.05},
    });
    QTransform t;
    // The unit outline reaches x = -0.02, and shifting right by 0.02 * height puts its leftmost
    // point at topLeft.x.
    t.translate(topLeft.x() + 0.02 * height, topLeft.y());
    t.scale(height, height);
    QPainterPath path;
    path.addPolygon(t.map(unit));
    path.closeSubpath();
    return path;
}

QPainterPath mark(QPointF topLeft, double height)
{
    QPainterPath path = letter(topLeft, height);
    const double r = 0.25 * height;
    // The star's lower points sit a little above the serifs.
    const QPointF centre(topLeft.x() + 0.45 * height, topLeft.y() - (starTop * height - r));
    path.addPath(star(centre, r));
    // simplified() merges the overlapping star and letter into one outline.
    return path.simplified();
}

namespace {

constexpr double stroke = 0.17;

// Widths are in units of the glyph height. Any other character gets 0.6 and an empty skeleton, so
// it takes up space without drawing anything.
double glyphWidth(QChar c)
{
    switch (c.unicode()) {
    case 'V': return 0.80;
    case 'A': return 0.80;
    case 'N': return 0.74;
    case 'T': return 0.70;
    case 'L': return 0.56;
    case 'E': return 0.58;
    default: return 0.6;
    }
}

// Skeleton strokes of a letter, allowed to overshoot: the glyph box clips them,
// which gives flat terminals at cap height and baseline.
QPainterPath skeleton(QChar c, double w)
{
    const double h = stroke / 2;
    QPainterPath p;
    auto line = [&p](std::vector<QPointF> pts) {
        p.moveTo(pts.front());
        for (std::size_t i = 1; i < pts.size(); ++i)
            p.lineTo(pts[i]);
    };
    switch (c.unicode()) {
    case 'V':
        // Endpoints overshoot the 0..1 box vertically, and glyph() clips them to flat ends.
        line({{h - 0.04, -0.2}, {w / 2, 1.15}, {w - h + 0.04, -0.2}});
        break;
    case 'A':
        line({{h - 0.04, 1.2}, {w / 2, -0.15}, {w - h + 0.04, 1.2}});
        line({{0.2 * w, 0.68}, {0.8 * w, 0.68}});
        break;
    case 'N':
        line({{h, 1.1}, {h, -0.1}});
        line({{h, -0.05}, {w - h, 1.05}});
        line({{w - h, 1.1}, {w - h, -0.1}});
        break;
    case 'T':
        line({{-0.1, h}, {w + 0.1, h}});
        line({{w / 2, 0.0}, {w / 2, 1.1}});
        break;
    case 'L':
        line({{h, -0.1}, {h, 1 - h}, {w + 0.1, 1 - h}});
        break;
    case 'E':
        line({{w + 0.1, h}, {h, h}, {h, 1 - h}, {w + 0.1, 1 - h}});
        line({{h, 0.5}, {0.86 * w, 0.5}});
        break;
    default:
        break;
    }
    return p;
}

QPainterPath glyph(QChar c)
{
    const double w = glyphWidth(c);
    QPainterPathStroker stroker;
    stroker.setWidth(stroke);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(6);
    QPainterPath box;
    box.addRect(0, 0, w, 1);
    // Flat caps and the box intersection cut every overshooting stroke square at cap height and
    // baseline.
    return stroker.createStroke(skeleton(c, w)).intersected(box).simplified();
}

} // namespace

QPainterPath wordPath(QPointF baselineLeft, double height, double tracking)
{
    QPainterPath out;
    double x = 0;
    for (QChar c : word) {
        QTransform t;
        // Glyph boxes span 0..1 downward, so the translation puts the top of each glyph one height
        // above the baseline.
        t.translate(baselineLeft.x() + x * height, baselineLeft.y() - height);
        t.scale(height, height);
        out.addPath(t.map(glyph(c)));
        // Advance and tracking are in height units; with height 20 and tracking 0.1, a V moves x
        // on by 0.9, which is 18 pixels.
        x += glyphWidth(c) + tracking;
    }
    return out;
}

} // namespace Logo
