// Conversions of a remote-configuration value.
#include "platform/services/RemoteValue.h"

#include <charconv>
#include <cmath>

namespace iv {

std::string RemoteValue::StringValue() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    double d = std::get<double>(value);
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, r.ptr);
}

double RemoteValue::DoubleValue() const {
    if (auto* d = std::get_if<double>(&value)) return *d;
    const std::string& s = std::get<std::string>(value);
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(d)) return 0;
    return d;
}

}  // namespace iv
