// The shared random generator. Its own mapping from raw bits to ranges keeps a seed's sequence
// the same with every standard library.
#pragma once

#include <cstdint>
#include <random>

namespace iv {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed) { engine.seed(static_cast<uint32_t>(seed ^ (seed >> 32))); }
    // Uniform integer in [a, b], both ends included. a > b is taken as [b, a].
    int draw(int a, int b);
    // Uniform float in [0, 1).
    float Value();
    // Uniform float in [a, b).
    float Range(float a, float b) { return a + (b - a) * Value(); }

private:
    std::mt19937 engine;
};

}  // namespace iv
