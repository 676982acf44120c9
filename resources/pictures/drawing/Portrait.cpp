// The chat partner: a hooded figure, half his face caught by a red light from
// the left, the rest lost in the dark. Shaded per pixel from a height field, so
// the face has real relief.
//
// The window squeezes the picture to 92x90, a third of its width and a fifth of
// its height, so the shapes are big and the light is hard: the silhouette and
// the lit half of the face still read at that size.

#include "Canvas.h"
#include "Noise.h"
#include "Pictures.h"

#include <cmath>

namespace {

constexpr int W = 303, H = 431, S = 2;

const Noise noise(271);
const Noise cloth(828);

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb mix(Rgb a, Rgb b, double t) { return a * (1 - t) + b * t; }

double gauss(double x, double y) { return std::exp(-(x * x + y * y)); }

// The light: from the left, a little above and in front. (x right, y down, z to us)
constexpr double Lx = -0.88, Ly = -0.34, Lz = 0.24;
const double Ln = std::sqrt(Lx * Lx + Ly * Ly + Lz * Lz);

double diffuse(double nx, double ny, double nz)
{
    return std::max(0.0, (nx * Lx + ny * Ly + nz * Lz) / Ln);
}

// ---- the face ---------------------------------------------------------------

constexpr double FaceX = 154, FaceY = 218, FaceA = 52, FaceB = 76;

// Height of the face at face coordinates (fx, fy), -1..1 across its oval; below
// zero outside it.
double faceHeight(double fx, double fy)
{
    // The jaw narrows towards the chin.
    const double taper = 1.0 - 0.26 * smoothstep(0.05, 1.0, fy);
    const double ex = fx / taper;
    const double r2 = ex * ex + fy * fy;
    if (r2 >= 1.0)
        return -1.0;
    double h = std::sqrt(1.0 - r2);
    // Brow ridge, eye sockets, cheekbones.
    h += 0.10 * gauss(fx / 0.55, (fy + 0.26) / 0.09);
    for (double side : {-1.0, 1.0}) {
        h -= 0.17 * gauss((fx - side * 0.36) / 0.19, (fy + 0.12) / 0.11);
        h += 0.07 * gauss((fx - side * 0.52) / 0.16, (fy - 0.10) / 0.12);
        // Hollow of the cheek under the bone.
        h -= 0.05 * gauss((fx - side * 0.45) / 0.15, (fy - 0.38) / 0.16);
    }
    // Nose: a ridge growing out towards its tip, then the nostrils.
    const double ridge = smoothstep(-0.22, 0.26, fy) * (1.0 - smoothstep(0.26, 0.36, fy));
    h += 0.24 * ridge * gauss(fx / 0.085, 0);
    h += 0.08 * gauss(fx / 0.11, (fy - 0.27) / 0.07);
    for (double side : {-1.0, 1.0})
        h += 0.05 * gauss((fx - side * 0.10) / 0.06, (fy - 0.30) / 0.05);
    // Mouth: a dark line between two lips.
    h += 0.05 * gauss(fx / 0.24, (fy - 0.49) / 0.04);
    h -= 0.05 * gauss(fx / 0.22, (fy - 0.535) / 0.018);
    h += 0.045 * gauss(fx / 0.20, (fy - 0.58) / 0.04);
    // Chin.
    h += 0.05 * gauss(fx / 0.22, (fy - 0.82) / 0.09);
    return h;
}

// Lit colour of the face at (x, y), and how much of it there is (0 outside).
double faceCover(double x, double y)
{
    const double fx = (x - FaceX) / FaceA, fy = (y - FaceY) / FaceB;
    return faceHeight(fx, fy) > 0 ? 1.0 : 0.0;
}

Rgb faceColour(double x, double y, double occlusion)
{
    const double fx = (x - FaceX) / FaceA, fy = (y - FaceY) / FaceB;
    const double e = 0.004;
    const double h = faceHeight(fx, fy);
    const double dx = (faceHeight(fx + e, fy) - faceHeight(fx - e, fy)) / (2 * e) / FaceA * 64;
    const double dy = (faceHeight(fx, fy + e) - faceHeight(fx, fy - e)) / (2 * e) / FaceB * 64;
    double nx = -dx, ny = -dy, nz = 1.0;
    const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= n;
    ny /= n;
    nz /= n;
    // A hard key: the terminator falls sharply, as under a single lamp.
    double key = smoothstep(0.03, 0.62, diffuse(nx, ny, nz));
    key *= occlusion;
    // Skin: a little mottled, greasy where the light glances off.
    const double skin = 0.92 + 0.08 * noise.fbm(x / 3, y / 3, 3);
    const double hx = Lx / Ln, hy = Ly / Ln, hz = Lz / Ln + 1.0;
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double spec = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hn), 40) * occlusion;
    Rgb c = mix(Rgb{0.05, 0.0, 0.0}, Rgb{0.92, 0.30, 0.18}, key * skin);
    c = c + Rgb{0.55, 0.30, 0.22} * (0.55 * spec);
    // Shadow side keeps a trace of bounced red, deeper in the sockets.
    c = c + Rgb{0.05, 0.005, 0.0} * (clamp01(h) * (1 - key));
    // Eyes: wet glints in the sockets, the shadowed one barely there.
    for (double side : {-1.0, 1.0}) {
        const double g = gauss((fx - side * 0.35 + 0.02) / 0.045, (fy + 0.10) / 0.028);
        const double dark = gauss((fx - side * 0.36) / 0.14, (fy + 0.11) / 0.06);
        c = c * (1.0 - 0.6 * dark);
        const double bright = side < 0 ? 1.0 : 0.22;
        c = c + Rgb{1.0, 0.55, 0.42} * (g * bright * (0.3 + 0.7 * occlusion));
    }
    // Stubble and the edge of a beard along the jaw.
    const double jaw = smoothstep(0.45, 0.95, fy + 0.25 * std::abs(fx));
    c = c * (1.0 - 0.35 * jaw * (0.6 + 0.4 * noise.hash(static_cast<int>(x * 3), static_cast<int>(y * 3))));
    return c;
}

// ---- the hood and cloak -------------------------------------------------------

constexpr double HoodTop = 52;

// Half the hood's width at height y, around its centre line.
double hoodCentre(double y) { return 150 + 8 * std::sin((y - 60) / 180.0); }
double hoodHalf(double y)
{
    if (y < HoodTop)
        return 0;
    const double t = (y - HoodTop) / 190.0;
    // A peaked crown, rounding to the skull, then falling in folds to the shoulders.
    double half = 108 * std::sqrt(clamp01(t)) * (1 - 0.12 * t);
    if (y > 290)
        half += (y - 290) * 0.95;
    return std::min(half, 160.0);
}

double hoodCover(double x, double y)
{
    const double half = hoodHalf(y);
    if (half <= 0)
        return 0;
    const double d = std::abs(x - hoodCentre(y)) - half;
    return 1.0 - smoothstep(-1.0, 1.0, d);
}

// The opening of the hood: a tall pointed oval the face sits back in.
double openingDistance(double x, double y)
{
    const double ox = (x - 152) / 64.0, oy = (y - 212) / 112.0;
    // Pointed at the top, like a cowl's brim.
    const double pinch = 1.0 + 0.55 * smoothstep(0.0, -1.0, oy) * std::abs(ox);
    return std::sqrt(ox * ox * pinch * pinch + oy * oy) - 1.0;
}

Rgb hoodColour(double x, double y)
{
    const double c = hoodCentre(y), half = std::max(hoodHalf(y), 1.0);
    const double s = std::clamp((x - c) / half, -1.0, 1.0);
    // Folds run from the crown down and outward; the cloth is heavy wool.
    const double angle = std::atan2(x - 150, y - 30);
    const double fold = std::sin(angle * 15 + 2.0 * cloth.fbm(x / 60, y / 60, 3)) * (0.35 + 0.3 * smoothstep(150, 400, y));
    double nx = s + 0.45 * fold, nz = std::sqrt(std::max(0.05, 1 - s * s));
    const double ny = -0.25;
    const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= n;
    nz /= n;
    double key = smoothstep(0.0, 0.9, diffuse(nx, ny / n, nz));
    // The brim around the face: its rolled edge catches the light.
    const double od = openingDistance(x, y);
    const double rim = gauss(od / 0.10, 0) * smoothstep(0.4, -0.9, (x - 153) / 60);
    key = key * 0.8 + 0.6 * rim;
    // A weak back light from the right traces the silhouette against the dark.
    const double back = smoothstep(0.82, 0.99, s) * smoothstep(120, 200, y) * (1 - smoothstep(330, 431, y));
    const double weave = 0.9 + 0.1 * cloth.value(x * 0.9, y * 0.35);
    // The light falls off downward: the lamp is at head height.
    const double fall = 1.0 - 0.65 * smoothstep(240, 431, y);
    Rgb col = mix(Rgb{0.015, 0.0, 0.0}, Rgb{0.62, 0.11, 0.06}, clamp01(key * weave * fall));
    return col + Rgb{0.30, 0.05, 0.03} * back;
}

// ---- the room ------------------------------------------------------------------

Rgb background(double x, double y)
{
    // A red lamp glow behind, left of the figure, and drifting smoke.
    const double dx = (x - 40) / 200, dy = (y - 150) / 240;
    const double glow = std::exp(-(dx * dx + dy * dy) * 1.6);
    const double smoke = smoothstep(-0.2, 0.6, noise.fbm(x / 70 + 3, y / 45, 5));
    const double v = glow * (0.55 + 0.45 * smoke);
    return mix(Rgb{0.03, 0.0, 0.0}, Rgb{0.62, 0.10, 0.05}, v) + Rgb{0.2, 0.05, 0.02} * (glow * glow * 0.5);
}

Rgb pixel(double x, double y)
{
    Rgb c = background(x, y);
    const double hood = hoodCover(x, y);
    if (hood > 0) {
        Rgb h = hoodColour(x, y);
        const double od = openingDistance(x, y);
        if (od < 0) {
            // Inside the cowl: black, the face set back in it.
            Rgb inside{0.01, 0.0, 0.0};
            if (faceCover(x, y) > 0) {
                // The brim shades the brow and the far cheek.
                const double brim = smoothstep(-0.02, -0.30, od);
                const double rightShade = 1.0 - smoothstep(-0.35, -0.02, od) * smoothstep(150, 200, x);
                const double brow = smoothstep(150, 172, y);
                inside = faceColour(x, y, brim * brow * std::max(0.0, rightShade));
            }
            const double edge = smoothstep(-0.03, 0.0, od);
            h = mix(inside, h, edge);
        }
        c = mix(c, h, hood);
    }
    // Deep shadow across the lower chest: the lamp is high.
    return c;
}

} // namespace

QImage drawPortrait()
{
    QImage fine(W * S, H * S, QImage::Format_RGB32);
    for (int py = 0; py < fine.height(); ++py) {
        auto *line = reinterpret_cast<QRgb *>(fine.scanLine(py));
        for (int px = 0; px < fine.width(); ++px) {
            const Rgb c = pixel((px + 0.5) / S, (py + 0.5) / S);
            line[px] = qRgb(toByte(c.r), toByte(c.g), toByte(c.b));
        }
    }
    QImage image = fine.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    addVignette(image, 0.6, 0.8);
    addGrain(image, noise, 0.05);
    return image;
}
