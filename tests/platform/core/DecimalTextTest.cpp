// The printf / strtod forms stand in for to_chars / from_chars where the standard library lacks
// them (the web build), so they must give the same text and the same verdicts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/core/DecimalText.h"

namespace iv {
namespace {

// Holds two pairs of conversions against each other: the forms in detail must agree with
// ShortestDecimal and ParseDecimal on the same input. The writing test runs over fixed edge values
// and then up to 60000 generated ones. The reading test runs over short texts, many of them
// malformed or at the limits of double, and compares first the verdict, then the value.
TEST(DecimalText, PrintfFormMatchesToChars) {
    std::vector<double> values = {0,
                                  -0.0,
                                  1,
                                  3,
                                  0.1,
                                  0.3,
                                  2.5,
                                  -17.25,
                                  100000,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1e20,
                                  1e21,
                                  1e22,
                                  1e23,
                                  1e-5,
                                  1e-7,
                                  0.001,
                                  5e-324,
                                  1.5e300,
                                  1.7976931348623157e308,
                                  123456789012345680000.0,
                                  12345678901234567.0};
    // A fixed seed makes a failure repeat on the next run with the same standard library.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = rng();
        double d;
        // Random bits, unlike a random range, reach both signs and exponents of all sizes,
        // subnormals included.
        std::memcpy(&d, &bits, sizeof d);
        // Infinity and NaN take 1 of 2048 exponent patterns, so about 10 of the 20000 are dropped
        // here.
        if (std::isfinite(d)) values.push_back(d);
    }
    std::uniform_real_distribution<double> near(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(near(rng));
        values.push_back(std::round(near(rng)) / 100);  // the kind of numbers settings hold
    }
    for (double d : values) ASSERT_EQ(detail::ShortestDecimalByPrintf(d), ShortestDecimal(d)) << d;
    // The loop only shows that the two forms agree; these pin the text itself. The shorter
    // notation wins: 1e+20 takes 5 characters, the plain digits 21.
    EXPECT_EQ(ShortestDecimal(3), "3");
    EXPECT_EQ(ShortestDecimal(0.1), "0.1");
    EXPECT_EQ(ShortestDecimal(1e20), "1e+20");
}

TEST(DecimalText, StrtodFormReadsWhatFromCharsReads) {
    const char* texts[] = {"",
                           "-",
                           "+1",
                           " 1",
                           "1 ",
                           "1",
                           "-1",
                           "1.5",
                           ".5",
                           "-.5",
                           "5.",
                           "1e5",
                           "1e+5",
                           "1E-5",
                           "1e",
                           "0x10",
                           "-0x10",
                           "inf",
                           "-inf",
                           "Infinity",
                           "nan",
                           "NAN",
                           "1e999",
                           "-1e999",
                           "1e-400",
                           "1e-320",
                           "00012",
                           "1_0",
                           "1,5",
                           "e5",
                           ".",
                           "-.",
                           "0",
                           "-0",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308"};
    for (const char* text : texts) {
        // Both start from 42, which none of the texts spells, so a write on refusal shows.
        double expected = 42, got = 42;
        const bool read = ParseDecimal(text, expected);
        EXPECT_EQ(detail::ParseDecimalByStrtod(text, got), read) << '"' << text << '"';
        // NaN is unequal even to itself, so for "nan" only the verdicts are compared. Zeros of
        // either sign compare equal, so "-0" does not check the sign.
        if (read && !std::isnan(expected)) {
            EXPECT_EQ(got, expected) << '"' << text << '"';
        }
        if (!read) {
            EXPECT_EQ(got, 42) << "a refused text leaves the value alone: \"" << text << '"';
        }
    }
}

}  // namespace
}  // namespace iv
