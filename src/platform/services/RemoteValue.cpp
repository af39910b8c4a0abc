// Conversions of a remote-configuration value.
#include "platform/services/RemoteValue.h"

#include <cmath>

#include "platform/core/DecimalText.h"

namespace iv {

std::string RemoteValue::StringValue() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return ShortestDecimal(std::get<double>(value));
}

double RemoteValue::DoubleValue() const {
    if (auto* d = std::get_if<double>(&value)) return *d;
    const std::string& s = std::get<std::string>(value);
    double d = 0;
    // Text that fails to parse and text that parses to infinity or NaN both give 0; a stored
    // double has already been returned above without this check.
    if (!ParseDecimal(s, d) || !std::isfinite(d)) return 0;
    return d;
}

}  // namespace iv
