// The send button's glyph: a green check mark, and beside it the same mark as
// a disabled button shows it (a white copy one pixel down and right, a grey one
// on top). Rasterised without antialiasing so it stays crisp at 18 pixels.

#include "Canvas.h"
#include "Pictures.h"

#include <QPainter>
#include <QPolygonF>

namespace {

constexpr int Cell = 18;

// The check's pixels: a thick stroke down to the heel and up to the right.
QImage checkMask()
{
    QImage mask(Cell, Cell, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF({{3.5, 9.5}, {7.0, 13.0}, {14.5, 5.5}}));
    return mask;
}

bool inside(const QImage &mask, int x, int y)
{
    return x >= 0 && y >= 0 && x < mask.width() && y < mask.height() && qAlpha(mask.pixel(x, y)) > 0;
}

void enabledCheck(QImage &out, const QImage &mask)
{
    const QColor rim(0, 84, 0), body(0, 160, 24), light(110, 226, 110);
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            if (inside(mask, x, y)) {
                // Lit from the top left: edges facing it are lighter.
                const bool lit = !inside(mask, x, y - 1) || !inside(mask, x - 1, y);
                out.setPixelColor(x, y, lit ? light : body);
            } else if (inside(mask, x - 1, y) || inside(mask, x + 1, y) || inside(mask, x, y - 1) || inside(mask, x, y + 1)) {
                out.setPixelColor(x, y, rim);
            }
        }
    }
}

void disabledCheck(QImage &out, const QImage &mask, int left)
{
    const QColor highlight(255, 255, 255), shadow(128, 128, 128);
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x)
            if (inside(mask, x, y) && x + 1 < Cell && y + 1 < Cell)
                out.setPixelColor(left + x + 1, y + 1, highlight);
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x)
            if (inside(mask, x, y))
                out.setPixelColor(left + x, y, shadow);
}

} // namespace

QImage drawOkGlyph()
{
    QImage image(2 * Cell, Cell, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QImage mask = checkMask();
    enabledCheck(image, mask);
    disabledCheck(image, mask, Cell);
    return image;
}
