// IsoLocalTime: the text of a local date-time as the ad layer stores it,
// yyyy-MM-ddTHH:mm:ss.fffffff followed by the UTC offset (+hh:mm or -hh:mm).
#pragma once

#include <optional>
#include <string>

#include "platform/time/Clock.h"

namespace iv {

class IsoLocalTime {
public:
    // The offset of this machine's local time from UTC now, in minutes.
    static int SystemUtcOffsetMinutes();
    static std::string Format(const DateTime& local, int utcOffsetMinutes);
    // Reads the text back as a local date-time of a machine whose offset is now
    // localOffsetMinutes: a time written under another offset (the player travelled, or the
    // clocks changed) is moved by the difference. Fractions of a second are dropped; a text
    // without an offset counts as local. nullopt when the text is not such a date-time.
    static std::optional<DateTime> Parse(const std::string& text, int localOffsetMinutes);
};

}  // namespace iv
