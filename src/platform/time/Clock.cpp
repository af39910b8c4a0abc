/*
 * Converts between calendar fields and seconds counted from 1970-01-01, formats and parses date
 * text, and reads the system's clocks. Both conversions go through a day number, with the time of
 * day as the remainder, and apply no time zone, so fields from LocalNow turn into seconds of local
 * wall time.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace iv {

namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so the leap day falls at the year's end and January and
    // February belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days. For 1970-01-01 the year becomes 1969, era 4, yoe 369,
    // doy 306 and doe 135080, and 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365; otherwise they would add up and push late
    // days of the era into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Rounds down where C++ division rounds toward zero: -1 second gives day -1 and leaves 86399,
// which is 23:59:59 on 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

int64_t DateTime::ToSeconds() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
           minute * 60 + second;
}

DateTime DateTime::FromSeconds(int64_t seconds) {
    DateTime t;
    int64_t days = FloorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string DateTime::Format(const std::string& pattern) const {
    std::string out;
    char buf[16];
    for (size_t i = 0; i < pattern.size();) {
        // Tokens are case-sensitive: MM is the month and mm the minute. Characters that start no
        // token are copied as they stand.
        auto starts = [&](const char* token) {
            return pattern.compare(i, std::char_traits<char>::length(token), token) == 0;
        };
        if (starts("yyyy")) {
            std::snprintf(buf, sizeof buf, "%04d", year);
            out += buf;
            i += 4;
        } else if (starts("MM") || starts("dd") || starts("HH") || starts("mm") || starts("ss")) {
            int v = starts("MM") ? month : starts("dd") ? day : starts("HH") ? hour : starts("mm") ? minute : second;
            std::snprintf(buf, sizeof buf, "%02d", v);
            out += buf;
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    // Exactly the form Format writes: fixed digit counts, no signs or spaces, a real date.
    static const char kShape[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof kShape - 1) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t digits) {
        int v = 0;
        for (size_t i = at; i < at + digits; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    DateTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays below.
    if (t.month < 1 || t.month > 12 || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int days = t.month == 2 && leap ? 29 : kDays[t.month - 1];
    if (t.day < 1 || t.day > days) return std::nullopt;
    return t;
}

double SystemClock::Seconds() const {
    using namespace std::chrono;
    // Steady time does not jump when the system date is changed; its starting point is arbitrary,
    // so only differences mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

DateTime SystemClock::LocalNow() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The tm fields count years from 1900 and months from 0.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace iv
