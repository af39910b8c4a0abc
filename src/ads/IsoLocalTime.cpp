/*
 * Writes a local date and time as fixed-width ISO 8601 text with its UTC offset, and reads such
 * text back into the local time of a given offset. Parsing moves a single index through the text,
 * checks the ranges, then handles the optional fraction and zone before shifting the result.
 * Offsets are signed minutes, positive east of UTC, and callers pass them in; only one function
 * asks the system for its own.
 */
#include "ads/IsoLocalTime.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace iv {

namespace {
// Reads `digits` decimal digits at text[at]; false when they are not all there.
bool Digits(const std::string& text, size_t& at, size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    // On a bad digit out may hold a partial value, but at stays put; it moves only on success.
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    at += digits;
    return true;
}

bool Expect(const std::string& text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

// The month indexes the table, so it must already be 1 to 12; Parse tests that first in its
// condition. February has 29 days in 2000 but 28 in 1900.
int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

int IsoLocalTime::SystemUtcOffsetMinutes() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC, daylight saving included: 19800 gives 330.
    return static_cast<int>(local.tm_gmtoff / 60);
}

std::string IsoLocalTime::Format(const DateTime& t, int utcOffsetMinutes) {
    const char sign = utcOffsetMinutes < 0 ? '-' : '+';
    // The sign is split off because division and remainder would each keep it: -330 becomes '-'
    // with 330, printed as -05:30.
    const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.0000000%c%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, sign, offset / 60, offset % 60);
    return buffer;
}

std::optional<DateTime> IsoLocalTime::Parse(const std::string& text, int localOffsetMinutes) {
    DateTime t;
    size_t at = 0;
    if (!Digits(text, at, 4, t.year) || !Expect(text, at, '-') || !Digits(text, at, 2, t.month) ||
        !Expect(text, at, '-') || !Digits(text, at, 2, t.day) || !Expect(text, at, 'T') ||
        !Digits(text, at, 2, t.hour) || !Expect(text, at, ':') || !Digits(text, at, 2, t.minute) ||
        !Expect(text, at, ':') || !Digits(text, at, 2, t.second))
        return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        // One to seven fraction digits are accepted and then dropped, so the result is cut to the
        // whole second.
        if (at == start || at - start > 7) return std::nullopt;
    }
    // Text without a zone counts as already local and is returned unshifted.
    if (at == text.size()) return t;
    int writtenOffset = 0;
    if (text[at] == 'Z') {
        ++at;
    } else if (text[at] == '+' || text[at] == '-') {
        const int sign = text[at] == '-' ? -1 : 1;
        ++at;
        int hours = 0, minutes = 0;
        if (!Digits(text, at, 2, hours) || !Expect(text, at, ':') || !Digits(text, at, 2, minutes) || hours > 14 ||
            minutes > 59)
            return std::nullopt;
        writtenOffset = sign * (hours * 60 + minutes);
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    // With 10:00 written at +02:00 (120) and a local offset of 420, the shift is 300 minutes, or
    // 18000 seconds, giving 15:00.
    return t.AddSeconds(static_cast<int64_t>(localOffsetMinutes - writtenOffset) * 60);
}

}  // namespace iv
