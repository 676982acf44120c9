// The chat partner: a hooded figure, half his face caught by a red light from
// the left, the rest lost in the dark. Shaded per pixel from a height field, so
// the face has real relief.
//
// The window squeezes the picture to 92x90, a third of its width and a fifth of
// its height, so the shapes are big and the light is hard: the silhouette and
// the lit half of the face still read at that size.

#include "Canvas.h"
#include "Logo.h"
#include "Noise.h"
#include "Pictures.h"

#include <QPainterPath>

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
    const double shine = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hn), 40) * occlusion;
    Rgb c = mix(Rgb{0.05, 0.0, 0.0}, Rgb{0.92, 0.30, 0.18}, key * skin);
    c = c + Rgb{0.55, 0.30, 0.22} * (0.55 * shine);
    // Shadow side keeps a trace of bounced red, deeper in the sockets.
    c = c + Rgb{0.05, 0.005, 0.0} * (clamp01(h) * (1 - key));
    // Eyes: dark lids and irises in the sockets, a small wet glint, the
    // shadowed one barely there.
    for (double side : {-1.0, 1.0}) {
        const double ex = side * 0.35 - 0.01;
        const double socket = gauss((fx - ex) / 0.15, (fy + 0.11) / 0.07);
        const double white = gauss((fx - ex) / 0.10, (fy + 0.105) / 0.026);
        const double iris = gauss((fx - ex + 0.015) / 0.034, (fy + 0.105) / 0.030);
        const double glint = gauss((fx - ex + 0.03) / 0.014, (fy + 0.118) / 0.012);
        const double lit = side < 0 ? occlusion : 0.18 * occlusion;
        c = c * (1.0 - 0.55 * socket);
        c = c + Rgb{0.30, 0.12, 0.09} * (white * lit * 0.6);
        c = c * (1.0 - 0.85 * iris);
        c = c + Rgb{1.0, 0.72, 0.60} * (glint * (side < 0 ? 0.9 : 0.35) * (0.25 + 0.75 * occlusion));
        // Brows: a band of hair above each eye, heavier towards the nose.
        const double bx = fx - side * 0.35;
        const double brow = gauss(bx / 0.17, (fy + 0.255 + 0.25 * bx * bx - 0.04 * side * bx) / 0.032);
        const double hairs = 0.6 + 0.4 * noise.value(x * 1.6, y * 0.5);
        c = c * (1.0 - 0.7 * brow * hairs);
    }
    // Nostrils and the shadow under the nose.
    for (double side : {-1.0, 1.0})
        c = c * (1.0 - 0.7 * gauss((fx - side * 0.085) / 0.035, (fy - 0.335) / 0.018));
    // A short beard: on the lip, round the mouth and over the chin and jaw.
    const double lipsClear = gauss(fx / 0.20, (fy - 0.56) / 0.035);
    const double beard = clamp01(smoothstep(0.38, 0.46, fy) * smoothstep(0.45, 0.15, std::abs(fx) - 0.35 * (fy - 0.4))
                                 + smoothstep(0.55, 0.9, fy + 0.30 * std::abs(fx)))
                       * (1.0 - 0.85 * lipsClear);
    const double strands = 0.5 + 0.5 * noise.value(x * 1.2 + 0.4 * y * 0.1, y * 0.35);
    c = c * (1.0 - 0.62 * beard * strands);
    // A few dark locks from under the cowl, over the brow.
    const double lockEdge = -0.62 + 0.10 * noise.fbm(x / 9.0, 1.5, 3) + 0.12 * std::sin(fx * 2.2 + 0.5);
    const double locks = smoothstep(lockEdge + 0.06, lockEdge - 0.06, fy) * (0.55 + 0.45 * noise.value(x * 0.3, y * 0.06));
    c = c * (1.0 - 0.8 * clamp01(locks));
    // Fine skin texture.
    c = c * (0.94 + 0.06 * noise.hash(static_cast<int>(x * 2), static_cast<int>(y * 2)));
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

// ---- the medallion -------------------------------------------------------------

// A worn bronze disc on a chain at the throat, the star of the team's mark on it.
constexpr double MedX = 150, MedY = 376, MedR = 12.5;

const QPainterPath &medallionStar()
{
    static const QPainterPath star = Logo::star(QPointF(MedX, MedY + 0.6), MedR * 0.68);
    return star;
}

Rgb medallion(double x, double y, Rgb under)
{
    const double dx = x - MedX, dy = y - MedY;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The chain: two sagging runs of links up into the dark of the cowl.
    for (double side : {-1.0, 1.0}) {
        const double t = (side * dx - MedR * 0.6) / 46.0;
        if (t > 0 && t < 1) {
            const double cy = MedY - 8 - t * 70 + 18 * t * (1 - t);
            const double link = 0.5 + 0.5 * std::cos((t * 46.0) * 1.3);
            if (std::abs(y - cy) < 1.3 + 0.5 * link) {
                const double lit = (side < 0 ? 0.5 : 0.12) * (1 - t) * link;
                under = mix(under, Rgb{0.75, 0.32, 0.16}, lit);
            }
        }
    }
    if (d > MedR + 0.8)
        return under;
    const double edge = 1.0 - smoothstep(MedR - 0.6, MedR + 0.6, d);
    // A shallow dome, rim raised; the star stands proud of the field.
    const bool star = medallionStar().contains(QPointF(x, y));
    double nx = dx / MedR * 0.45, ny = dy / MedR * 0.45;
    if (d > MedR - 2.2) {
        nx = dx / d * 0.8;
        ny = dy / d * 0.8;
    }
    if (star) {
        nx *= 0.3;
        ny *= 0.3;
    }
    const double nz = std::sqrt(std::max(0.05, 1 - nx * nx - ny * ny));
    const double lit = diffuse(nx, ny, nz);
    const double shine = std::pow(lit, 12);
    const double worn = 0.85 + 0.15 * noise.value(x * 0.8, y * 0.8);
    Rgb metal = mix(Rgb{0.05, 0.01, 0.0}, Rgb{0.60, 0.22, 0.10}, lit * worn * (star ? 1.15 : 0.8));
    metal = metal + Rgb{0.6, 0.38, 0.25} * (shine * 0.8);
    return mix(under, metal, edge);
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
                const double brow = smoothstep(146, 182, y);
                inside = faceColour(x, y, brim * brow * std::max(0.0, rightShade));
            }
            const double edge = smoothstep(-0.03, 0.0, od);
            h = mix(inside, h, edge);
        }
        c = mix(c, h, hood);
    }
    return medallion(x, y, c);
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
