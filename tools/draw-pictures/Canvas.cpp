/*
 * Helpers for making grey pictures and finishing them. A Plate holds a grey image drawn at `scale`
 * samples per delivery pixel: callers paint on it with a QPainter from begin() or set sample
 * values with shade() and shadeAll(), then developed() downsamples it. The developed grey image
 * goes through toneMap() for colour, then dropShadow(), addGrain() and addVignette() work in place
 * on the coloured result. saveJpeg() and savePng() write the result, throwing std::runtime_error
 * when the writer fails.
 */
#include "Canvas.h"

#include "Noise.h"

#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <stdexcept>
#include <vector>

QColor grey(double v, double alpha)
{
    const int g = toByte(v);
    return QColor(g, g, g, toByte(alpha));
}

namespace {

double channel(double a, double b, double t) { return a + (b - a) * t; }

// Below lightness 0.5 the ramp runs from shadow to mid with t = 2l, and above it from mid to
// highlight with t = 2(l - 0.5); for example, l = 0.75 gives each channel halfway between mid and
// highlight.
QRgb ramp(double l, const QColor &s, const QColor &m, const QColor &h)
{
    const QColor &lo = l < 0.5 ? s : m;
    const QColor &hi = l < 0.5 ? m : h;
    const double t = l < 0.5 ? l * 2.0 : (l - 0.5) * 2.0;
    return qRgb(toByte(channel(lo.redF(), hi.redF(), t)), toByte(channel(lo.greenF(), hi.greenF(), t)),
                toByte(channel(lo.blueF(), hi.blueF(), t)));
}

} // namespace

QImage toneMap(const QImage &greyImage, QColor shadow, QColor mid, QColor highlight)
{
    QImage out(greyImage.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        // Source rows are read as 32-bit pixels, so greyImage must be a 32-bit format and at least
        // as large as out.
        const auto *src = reinterpret_cast<const QRgb *>(greyImage.constScanLine(y));
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            dst[x] = ramp(lightness(src[x]), shadow, mid, highlight);
    }
    return out;
}

void addGrain(QImage &image, const Noise &noise, double amount)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Two scales of noise: fine speckle over a softer clump.
            const double n = 0.65 * (noise.hash(x, y) * 2.0 - 1.0) + 0.35 * noise.value(x * 0.55, y * 0.55);
            const QRgb p = line[x];
            // Grain shows most in the midtones, as on film.
            const double l = lightness(p);
            // The midtone weight is 0.35 at black or white and rises to 0.35 + 2.6 * 0.25 = 1.0 at
            // l = 0.5.
            const double d = n * amount * (0.35 + 2.6 * l * (1.0 - l));
            // The same offset d goes on every channel, so grain moves brightness without shifting
            // hue.
            line[x] = qRgb(toByte(qRed(p) / 255.0 + d), toByte(qGreen(p) / 255.0 + d), toByte(qBlue(p) / 255.0 + d));
        }
    }
}

void addVignette(QImage &image, double strength, double roundness)
{
    const double cx = (image.width() - 1) / 2.0, cy = (image.height() - 1) / 2.0;
    // Roundness trades width for height while keeping the product rx * ry; roundness 4 gives rx =
    // 2cx and ry = cy / 2. With roundness 1 the corners lie at r2 = 2.
    const double rx = cx * std::pow(roundness, 0.5), ry = cy / std::pow(roundness, 0.5);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            const double r2 = dx * dx + dy * dy;
            // Pixels with r2 below 0.25 are left untouched, and from r2 = 2.1 outward they are
            // darkened by the full strength.
            const double f = 1.0 - strength * smoothstep(0.25, 2.1, r2);
            const QRgb p = line[x];
            line[x] = qRgb(toByte(qRed(p) * f / 255.0), toByte(qGreen(p) * f / 255.0), toByte(qBlue(p) * f / 255.0));
        }
    }
}

void saveJpeg(const QImage &image, const QString &path, int quality)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(true);
    // Converting to RGB32 drops any alpha before the JPEG is encoded.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        throw std::runtime_error((QStringLiteral("cannot write ") + path + QStringLiteral(": ") + writer.errorString()).toStdString());
}

void savePng(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "png");
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32)))
        throw std::runtime_error((QStringLiteral("cannot write ") + path + QStringLiteral(": ") + writer.errorString()).toStdString());
}

Plate::Plate(int width, int height, int scale)
    : FWidth(width), FHeight(height), FScale(scale), FImage(width * scale, height * scale, QImage::Format_RGB32)
{
    // A black fill makes 0 the starting lightness that shade() and shadeAll() pass to their
    // shaders as old.
    FImage.fill(Qt::black);
}

void Plate::shade(const QPainterPath &area, const std::function<double(double, double, double)> &shader)
{
    // The mask is at sample resolution, and its alpha holds the antialiased coverage of the area
    // by each sample.
    QImage mask(FImage.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(FScale, FScale);
        p.fillPath(area, Qt::black);
    }
    // The box is in delivery pixels, grown by one pixel so it covers the antialiased rim and
    // clipped to the plate; the loops multiply it by FScale, so with scale 3 a left edge of 10
    // starts at sample column 30.
    const QRect box = (area.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1)).intersected(QRect(0, 0, FWidth, FHeight));
    const double inv = 1.0 / FScale;
    for (int y = box.top() * FScale; y < (box.bottom() + 1) * FScale; ++y) {
        const uchar *m = mask.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(FImage.scanLine(y));
        for (int x = box.left() * FScale; x < (box.right() + 1) * FScale; ++x) {
            // Samples with no coverage are skipped, so the shader is only called inside the area.
            if (m[x] == 0)
                continue;
            const double old = lightness(line[x]);
            // The shader gets sample centres in delivery pixels; with scale 3, sample column 4
            // maps to x = 1.5.
            const double v = shader((x + 0.5) * inv, (y + 0.5) * inv, old);
            const double a = m[x] / 255.0;
            // Partial coverage blends old and new; with a = 0.5, old = 0.2 and v = 0.8, the result
            // is 0.5.
            const int g = toByte(old + (v - old) * a);
            line[x] = qRgb(g, g, g);
        }
    }
}

void Plate::shadeAll(const std::function<double(double, double, double)> &shader)
{
    const double inv = 1.0 / FScale;
    for (int y = 0; y < FImage.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(FImage.scanLine(y));
        for (int x = 0; x < FImage.width(); ++x) {
            const int g = toByte(shader((x + 0.5) * inv, (y + 0.5) * inv, lightness(line[x])));
            line[x] = qRgb(g, g, g);
        }
    }
}

void Plate::begin(QPainter &painter)
{
    painter.begin(&FImage);
    painter.setRenderHint(QPainter::Antialiasing);
    // After this scaling the painter draws in delivery pixels, the same coordinates that shade()
    // uses.
    painter.scale(FScale, FScale);
}

QImage Plate::developed() const { return developed(QSize(FWidth, FHeight)); }

QImage Plate::developed(QSize size) const
{
    // IgnoreAspectRatio makes the result exactly the requested size, and smooth scaling averages
    // the samples.
    return FImage.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// One horizontal and one vertical running-box pass over the four channels.
void boxPass(QImage &image, int r, bool horizontal)
{
    const int w = image.width(), h = image.height();
    // n is the length of each line being blurred, and lines is how many such lines there are (rows
    // when horizontal, columns otherwise).
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<int> acc(4);
    std::vector<QRgb> src(n);
    for (int l = 0; l < lines; ++l) {
        // at() returns a reference into either the row or the column, so one loop serves both
        // directions.
        auto at = [&](int i) -> QRgb & {
            return horizontal ? reinterpret_cast<QRgb *>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb *>(image.scanLine(i))[l];
        };
        // The line is copied first, so every sum reads unblurred values while at(i) is being
        // overwritten.
        for (int i = 0; i < n; ++i)
            src[i] = at(i);
        for (int i = 0; i < n; ++i) {
            int a = 0, rr = 0, g = 0, b = 0;
            for (int k = -r; k <= r; ++k) {
                // Indices past the ends are clamped, so edge pixels repeat; with r = 2 at i = 0,
                // the sum takes src[0] three times plus src[1] and src[2].
                const QRgb p = src[std::clamp(i + k, 0, n - 1)];
                a += qAlpha(p);
                rr += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
            }
            const int d = 2 * r + 1;
            at(i) = qRgba(rr / d, g / d, b / d, a / d);
        }
    }
}

} // namespace

void blurImage(QImage &image, int radius)
{
    // Repeating the box pass three times in each direction gives a smoother falloff than a single
    // pass.
    for (int i = 0; i < 3; ++i) {
        boxPass(image, radius, true);
        boxPass(image, radius, false);
    }
}

void dropShadow(QImage &image, const QPainterPath &path, const QTransform &transform, double radius,
                QPointF offset, double opacity)
{
    QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(offset);
        // Combining with the offset translation maps the path through transform first and then
        // shifts it by offset in image pixels.
        p.setTransform(transform, true);
        p.fillPath(path, QColor(0, 0, 0, toByte(opacity)));
    }
    // The shadow radius becomes a box radius of radius / 1.7, rounded and at least 1; for example,
    // 3.0 gives 2.
    blurImage(shadow, std::max(1, static_cast<int>(std::lround(radius / 1.7))));
    QPainter p(&image);
    p.drawImage(0, 0, shadow);
}
