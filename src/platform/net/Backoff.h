// The wait before the next attempt to reach a server that went away: 0.5 s, doubling up to 15 s,
// each drawn from the upper half of its step so that clients dropped together do not all come
// back in the same instant.
#pragma once

#include <cstdint>

namespace iv::net {

class Backoff {
public:
    static constexpr double kFirstSeconds = 0.5;
    static constexpr double kMostSeconds = 15;

    explicit Backoff(uint64_t seed = 0x9e3779b97f4a7c15ull) : state(seed | 1) {}
    // The wait before the next attempt; every call is one failed attempt more.
    double Next();
    // A connection that worked: the next failure waits the first step again.
    void Reset() { failures = 0; }
    int Failures() const { return failures; }

private:
    uint64_t state;
    int failures = 0;
};

}  // namespace iv::net
