#pragma once
// Seeded random numbers. The same seed gives the same sequence on every machine: the generator is
// the standard Mersenne Twister and the mappings to ranges are our own (the standard library's
// distributions may differ between library versions).
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }

    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Uniform float in the closed interval [min, max] (either order).
    float Range(float min, float max);
    /// Uniform float in [0, 1].
    float value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
};

}  // namespace engine
