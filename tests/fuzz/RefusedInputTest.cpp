// The inputs from outside that once broke a reader (numbers no pixel, sample or pointer can hold,
// a font that changes its size after its glyphs), each refused with a message that names its line.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/SoundSynth.h"
#include "platform/input/InputScript.h"
#include "platform/render/PixelFont.h"
#include "platform/render/SpriteSheet.h"

namespace iv::test {
namespace {

// One bad input: what picks the reader in Refusal, and says needs to match only a part of the
// message, so the rest of the wording may change.
struct Refused {
    const char* what;
    std::string text;
    std::string says;  // part of the message
};

// Gives "(accepted)" or the reader's own message. An unknown what runs no reader and returns an
// empty string, which fails the tests below instead of passing unnoticed.
std::string Refusal(const std::string& what, const std::string& text) {
    std::string error;
    bool accepted = false;
    if (what == "input") accepted = InputScript::Parse(text, error).has_value();
    if (what == "sprite") accepted = SpriteSheet::Parse(text, "art.txt", error).has_value();
    if (what == "sound") accepted = SoundSynth::Parse("clip", text, 8000, error).has_value();
    if (what == "font") accepted = PixelFont::Parse(text, "font.txt", error).has_value();
    return accepted ? "(accepted)" : error;
}

TEST(RefusedInput, NumbersOutOfRangeAndAMovedFontSizeAreRefusedWithTheirLine) {
    const std::string sheet = "palette\nk 141414\n\nsprite s ";
    // The values pass as numbers but not as usable ones: 1e40 is a finite double beyond a float's
    // range of about 3.4e38, 1e-30 is positive yet far too small, and nan makes every ordered
    // comparison false, so a plain range test can miss it.
    const Refused cases[] = {
        {"input", "0.5 pointer-down 1e300 10 10\n", "line 1: pointer-down needs"},
        {"input", "0.5 press Up\n0.6 pointer-move 1 1e300 10\n", "line 2: pointer-move needs"},
        {"input", "0.5 pointer-up -3 10 10\n", "line 1: pointer-up needs"},
        {"input", "0.5 wheel 1e40\n", "line 1: wheel needs an amount"},
        {"sprite", sheet + "ppu nan\nkk\n", "art.txt:4: bad ppu"},
        {"sprite", sheet + "ppu 1e-30\nkk\n", "art.txt:4: bad ppu"},
        {"sprite", sheet + "ppu inf\nkk\n", "art.txt:4: bad ppu"},
        {"sprite", sheet + "pivot nan nan\nkk\n", "art.txt:4: bad pivot"},
        {"sprite", sheet + "pivot inf 0\nkk\n", "art.txt:4: bad pivot"},
        {"sound", "voice square length=0.2 arp=0,4:1e300\n", "line 1: arp needs steps and a rate"},
        {"sound", "voice square length=0.2 repeat=3:1e300\n", "line 1: bad value"},
        {"sound", "voice sine length=0.2 vib=1e300:2\n", "line 1: bad value"},
        {"sound", "voice sine length=30\nvoice sine length=30 repeat=8:0\n", "more than 240 s"},
        {"font", "size 1 1\nglyph ?\n#\nsize 16 16\n", "font.txt:4: size must come before the first glyph"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string said = Refusal(c.what, c.text);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // A reader must not end its message with a line break or copy one from the input.
        EXPECT_EQ(said.find('\n'), std::string::npos) << "one line";
    }
}

// The other side of the limits, so that tightening a check can't refuse good input. Pointer
// positions may be negative or fractional, a pivot may lie outside 0 to 1, and size may be given
// twice as long as no glyph has come yet.
TEST(RefusedInput, TheLimitsStillLetEveryReasonableValueThrough) {
    EXPECT_EQ(Refusal("input", "0.5 pointer-down 0 959.5 -20\n1 wheel -3\n"), "(accepted)");
    EXPECT_EQ(Refusal("sprite", "palette\nk 141414\n\nsprite s pivot -0.5 1.5 ppu 8\nkk\n"), "(accepted)");
    EXPECT_EQ(Refusal("sound", "voice square length=0.3 arp=0,4,7:30 vib=6:0.5 repeat=3:0.1\n"), "(accepted)");
    EXPECT_EQ(Refusal("font", "size 1 1\nsize 2 1\nglyph A\n##\n"), "(accepted)");
}

}  // namespace
}  // namespace iv::test
