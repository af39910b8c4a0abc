#include "platform/core/DecimalText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace iv {

namespace detail {

std::string ShortestDecimalByPrintf(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    // The fewest significant digits that read back exactly, as d.ddde±x.
    char buffer[40];
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, std::fabs(value));
        if (std::strtod(buffer, nullptr) == std::fabs(value)) break;
    }
    std::string text = buffer;
    const size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    scientific += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);

    std::string fixed;
    const int count = static_cast<int>(digits.size());
    if (exponent < 0)
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    else if (count <= exponent + 1) {
        fixed = digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
        // A whole number: to_chars writes its exact digits, as many as the padded shortest ones.
        if (fixed.size() <= scientific.size()) {
            std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
            fixed = buffer;
        }
    } else
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool ParseDecimalByStrtod(std::string_view text, double& value) {
    // strtod takes more than from_chars does: leading blanks, a plus sign, hex digits.
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start >= text.size()) return false;
    const char first = text[start];
    const bool digitOrPoint = (first >= '0' && first <= '9') || first == '.';
    const bool word = first == 'i' || first == 'I' || first == 'n' || first == 'N';
    if (!digitOrPoint && !word) return false;
    // from_chars reads the "0" of "0x1" and stops there, so the whole text is never read.
    if (first == '0' && start + 1 < text.size() && (text[start + 1] == 'x' || text[start + 1] == 'X')) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // A result too small to be anything but zero, or too large, is out of range; a tiny one that
    // still has digits (subnormal) is kept, as from_chars keeps it.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return false;
    value = parsed;
    return true;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string ShortestDecimal(double value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

bool ParseDecimal(std::string_view text, double& value) {
    double parsed = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

#else

std::string ShortestDecimal(double value) { return detail::ShortestDecimalByPrintf(value); }
bool ParseDecimal(std::string_view text, double& value) { return detail::ParseDecimalByStrtod(text, value); }

#endif

}  // namespace iv
