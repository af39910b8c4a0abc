/*
 * Turns raw 32-bit engine output into integers by rejection and remainder, and into floats by
 * scaling its top 24 bits.
 */
#include "platform/time/Random.h"

#include <utility>

namespace iv {

int Random::draw(int a, int b) {
    if (a > b) std::swap(a, b);
    // Widened to 64 bits, since the full int range spans 2^32. For 1 to 6 the span is 6 and limit
    // drops the top 4 raw values.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t raw;
    do {
        raw = engine();
    } while (raw >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(raw % span));
}

float Random::Value() { return static_cast<float>(engine() >> 8) * (1.0f / 16777216.0f); }

}  // namespace iv
