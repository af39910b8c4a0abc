// Decimal text of doubles that no locale changes: std::to_chars / std::from_chars where the
// standard library has them for floating point, and the same results built on printf and strtod
// where it does not (the older libc++ of the web build).
#pragma once

#include <string>
#include <string_view>

namespace iv {

// The shortest text that reads back as the same double, fixed or scientific, whichever is
// shorter ("3", "0.1", "1e+20"), as std::to_chars(first, last, value) writes it.
std::string ShortestDecimal(double value);
// Reads the whole text with from_chars' grammar (no white space, no '+', no hex); false for any
// other text and for values beyond a double's range.
bool ParseDecimal(std::string_view text, double& value);

namespace detail {
// The printf / strtod forms, always built so that tests hold them to the standard library's.
std::string ShortestDecimalByPrintf(double value);
bool ParseDecimalByStrtod(std::string_view text, double& value);
}  // namespace detail

}  // namespace iv
