// Local dates as text: what Format writes Parse reads back to the second, and nothing else.
#include <gtest/gtest.h>

#include "platform/time/Clock.h"

namespace iv::test {

TEST(DateTime, WhatFormatWritesParseReadsBackToTheSecond) {
    // The leap days of 2024 and 2000 are real dates, 07:05:04 needs its zeros padded, and the last
    // entry lies one second past what a signed 32-bit count of seconds from 1970 can hold.
    const DateTime dates[] = {{2026, 1, 1, 0, 0, 0},
                              {2024, 2, 29, 23, 59, 59},
                              {1999, 12, 31, 7, 5, 4},
                              {2000, 2, 29, 12, 30, 1},
                              {2038, 1, 19, 3, 14, 8}};
    for (const DateTime& d : dates) {
        const std::string text = d.Format("yyyy-MM-dd HH:mm:ss");
        auto back = DateTime::Parse(text);
        // Stops the test here on a refused text, since the lines below dereference the result.
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, d) << text;
        EXPECT_EQ(back->ToSeconds(), d.ToSeconds());
    }
}

TEST(DateTime, ParseRefusesEveryOtherShapeAndDatesThatDoNotExist) {
    // Nearly every text differs from a good one in a single place. 1900 has no leap day because a
    // century needs to divide by 400, as 2000 does.
    for (const char* text : {"", "2026-01-01", "2026-01-01 10:00", "2026-1-01 10:00:00", " 2026-01-01 10:00:00",
                             "2026-01-01 10:00:00 ", "+026-01-01 10:00:00", "2026-01-01T10:00:00", "2026-01-01 1:00:00",
                             "2026-13-01 10:00:00", "2026-00-10 10:00:00", "2026-02-29 10:00:00", "1900-02-29 10:00:00",
                             "2026-04-31 10:00:00", "2026-01-00 10:00:00", "2026-01-01 24:00:00", "2026-01-01 10:60:00",
                             "2026-01-01 10:00:60", "2026-01-01 10:00:0x"})
        EXPECT_FALSE(DateTime::Parse(text)) << "\"" << text << "\"";
}

}  // namespace iv::test
