// The one clock source every engine clock reads from. Injectable so that tests and bots can run
// minutes of play in milliseconds and set the wall clock to any date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace iv {

// A local wall-clock date and time, to the second.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1 .. 12
    int day = 1;    // 1 .. 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Seconds since 1970-01-01 00:00:00 of the same (local) calendar; for differences only.
    int64_t ToSeconds() const;
    static DateTime FromSeconds(int64_t seconds);
    DateTime AddSeconds(int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }
    // Patterns: yyyy MM dd HH mm ss; any other character is copied.
    std::string Format(const std::string& pattern) const;
    // Reads "yyyy-MM-dd HH:mm:ss" (the form Format("yyyy-MM-dd HH:mm:ss") writes); nullopt when
    // the text is not exactly such a date (other digit counts, signs, spaces, a 31 February).
    static std::optional<DateTime> Parse(const std::string& text);
    bool operator==(const DateTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds of real time from an arbitrary origin.
    virtual double Seconds() const = 0;
    virtual DateTime LocalNow() const = 0;
};

class SystemClock : public Clock {
public:
    double Seconds() const override;
    DateTime LocalNow() const override;
};

// A clock that moves only when told to; its wall clock moves with it.
class ManualClock : public Clock {
public:
    explicit ManualClock(DateTime start = DateTime{2026, 1, 1, 12, 0, 0}) : startDate(start) {}
    double Seconds() const override { return now; }
    DateTime LocalNow() const override { return startDate.AddSeconds(static_cast<int64_t>(now)); }
    void Advance(double seconds) { now += seconds; }
    // To the start of the tick-th 1/60 s: from the count, not by adding up 1/60 s, so long runs
    // do not drift. Every frame loop that steps by ticks moves the clock this one way, so two
    // loops at the same tick from the same time read the same seconds to the last bit.
    static constexpr double kTickSeconds = 1.0 / 60;
    void AdvanceToTick(int64_t tick) { Advance(static_cast<double>(tick) * kTickSeconds - now); }
    // Exactly this time (a battle resumed where another engine had it).
    void Set(double seconds) { now = seconds; }
    void SetDate(DateTime date) { startDate = date.AddSeconds(-static_cast<int64_t>(now)); }

private:
    double now = 0;
    DateTime startDate;
};

}  // namespace iv
