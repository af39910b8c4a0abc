// Reading numbers from text the way every file and option of the game does: the whole text must
// be the number, and infinities and NaN are refused.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace iv {

inline bool ParseDouble(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

inline bool ParseInt64(const std::string& text, int64_t& out) {
    try {
        size_t used = 0;
        long long v = std::stoll(text, &used);
        if (used != text.size()) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace iv
