#include "platform/net/Backoff.h"

#include <algorithm>
#include <cmath>

namespace iv::net {

double Backoff::Next() {
    const double step = std::min(kMostSeconds, kFirstSeconds * std::pow(2.0, std::min(failures, 16)));
    ++failures;
    // xorshift64*: the jitter needs no quality beyond spreading clients apart.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const double unit = static_cast<double>((state * 2685821657736338717ull) >> 11) / 9007199254740992.0;
    return step * (0.5 + 0.5 * unit);
}

}  // namespace iv::net
