#pragma once

#include <cstdint>

// Seeded hash noise: the same seed gives the same picture on every run and
// every machine, which std::uniform_*_distribution does not promise.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : FSeed(seed) {}

    // Uniform in [0, 1) for a lattice point.
    double hash(int x, int y) const;
    // Smooth value noise in [-1, 1].
    double value(double x, double y) const;
    // Fractal sum of value noise, roughly in [-1, 1].
    double fbm(double x, double y, int octaves, double gain = 0.5) const;

private:
    std::uint32_t FSeed;
};

// A small deterministic generator (splitmix64) for placing things.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : FState(seed) {}

    std::uint64_t next();
    double uniform(); // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int range(int lo, int hi); // [lo, hi]
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t FState;
};
