#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <functional>

class Noise;

inline double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline int toByte(double v) { return static_cast<int>(std::lround(clamp01(v) * 255.0)); }
inline double mixd(double a, double b, double t) { return a + (b - a) * t; }
inline double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

// A grey of the given lightness, 0 black to 1 white.
QColor grey(double v, double alpha = 1.0);

// Lightness of a pixel, 0 to 1.
inline double lightness(QRgb p) { return qGray(p) / 255.0; }

// Maps the grey picture onto a toned-print ramp: shadows, midtones, highlights.
QImage toneMap(const QImage &greyImage, QColor shadow, QColor mid, QColor highlight);

// Film grain: luminance-only noise, a little coarser than a pixel.
void addGrain(QImage &image, const Noise &noise, double amount);

// Darkens towards the corners as an old lens does.
void addVignette(QImage &image, double strength, double roundness = 1.0);

// Baseline JFIF, 8-bit YCbCr: what the window's picture controls expect.
void saveJpeg(const QImage &image, const QString &path, int quality = 90);
void savePng(const QImage &image, const QString &path);


// A grey picture drawn finer than it is delivered: shapes are given in delivery
// pixels, the plate holds `scale` x `scale` samples for each, and downsampling
// at the end gives the soft edges of a photograph.
class Plate
{
public:
    Plate(int width, int height, int scale);

    int width() const { return FWidth; }
    int height() const { return FHeight; }
    QImage &image() { return FImage; }

    // Sets every sample inside `area` (antialiased at its edge) from
    // shader(x, y, old), x and y in delivery pixels, old the lightness there now.
    void shade(const QPainterPath &area, const std::function<double(double, double, double)> &shader);
    void shadeAll(const std::function<double(double, double, double)> &shader);

    // Starts a painter on the plate in delivery pixels.
    void begin(QPainter &painter);

    // The plate brought down to width x height (or the given size).
    QImage developed() const;
    QImage developed(QSize size) const;

private:
    int FWidth, FHeight, FScale;
    QImage FImage;
};

// Blurs the alpha of an ARGB32_Premultiplied (or Alpha8-like grey) image in place.
void blurImage(QImage &image, int radius);

// A soft shadow of `path` (in the painter coordinates given by `transform`)
// laid onto `image` before the path itself is drawn.
void dropShadow(QImage &image, const QPainterPath &path, const QTransform &transform, double radius,
                QPointF offset, double opacity);
