/*
 * Deterministic value noise and a seeded generator. Noise::hash scrambles a lattice point and the
 * seed into [0, 1). Noise::value blends the four surrounding hashes with an eased weight.
 * Noise::fbm adds octaves of value at doubling frequency. Rng steps its state by a fixed constant,
 * then scrambles it.
 */
#include "Noise.h"

#include <cmath>

namespace {

std::uint32_t mix(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Eases t from 0 to 1 with a flat start and end, so cell edges leave no creases.
double smooth(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

} // namespace

double Noise::hash(int x, int y) const
{
    const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x9e3779b1U
                                ^ mix(static_cast<std::uint32_t>(y) + FSeed * 0x85ebca77U));
    // Keeps the top 24 bits and divides by 2^24, so the result lies in [0, 1).
    return (h >> 8) / 16777216.0;
}

double Noise::value(double x, double y) const
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double a = hash(ix, iy), b = hash(ix + 1, iy);
    const double c = hash(ix, iy + 1), d = hash(ix + 1, iy + 1);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    // Maps the [0, 1) blend to [-1, 1).
    return (top + (bottom - top) * ty) * 2.0 - 1.0;
}

double Noise::fbm(double x, double y, int octaves, double gain) const
{
    double sum = 0.0, amp = 1.0, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Offsetting each octave keeps lattice points from lining up.
        sum += amp * value(x + i * 17.31, y - i * 9.73);
        norm += amp;
        amp *= gain;
        x *= 2.03;
        y *= 2.03;
    }
    // Dividing by the summed weights keeps the result in [-1, 1].
    return sum / norm;
}

std::uint64_t Rng::next()
{
    std::uint64_t z = (FState += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits and scales by 2^-53, so the result is below 1.
double Rng::uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }

int Rng::range(int lo, int hi)
{
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}
