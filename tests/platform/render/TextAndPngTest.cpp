// Pixel font drawing and PNG frames (in memory and from the executable).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/Painter.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderWorld.h"

namespace iv::test {

namespace {
// Checks text by the ink it leaves in a framebuffer, and PNG output by decoding it again and
// comparing sizes and pixels. The decoder reads stored deflate blocks only, which is enough for
// what PngWriter produces, and verifies each checksum on the way. It serves both a frame encoded
// in memory and a file written by the executable, which is run through the shell. The tiny font
// has one inked glyph of five pixels and a blank space, so positions and counts can be worked out
// by hand.
PixelFont TwoGlyphFont() {
    std::string error;
    auto f =
        PixelFont::Parse("size 3 3\nspacing 1 1\nglyph L\n#..\n#..\n###\nglyph space\n...\n...\n...\n", "f", error);
    EXPECT_TRUE(f) << error;
    return *f;
}

// Pixels of the frame that are exactly this colour.
int Count(const Framebuffer& fb, Rgba c) {
    int n = 0;
    // Steps by whole four-byte pixels. Alpha is not compared.
    for (size_t i = 0; i < fb.rgba.size(); i += 4)
        n += fb.rgba[i] == c.r && fb.rgba[i + 1] == c.g && fb.rgba[i + 2] == c.b;
    return n;
}
}  // namespace

TEST(PixelFontText, GlyphsLandScaledAndAligned) {
    PixelFont font = TwoGlyphFont();
    struct Case {
        int scale;
        TextAlign align;
        int left;  // expected left edge of the text
    };
    // "L L" is 3 glyphs: width (3 * 4 - 1) * scale.
    for (const Case& c : {Case{1, TextAlign::Left, 100}, Case{2, TextAlign::Left, 100},
                          Case{1, TextAlign::Center, 100 - 11 / 2}, Case{2, TextAlign::Right, 100 - 22}}) {
        // A new frame for each case, so the ink count below belongs to that case alone.
        Framebuffer fb;
        Painter p(fb);
        p.Clear({0, 0, 0, 255});
        p.DrawText(font, "L L", 100, 50, Color::White(), c.scale, c.align);
        // Reads the red byte only, which is enough to tell white text from the black clear.
        auto at = [&](int x, int y) { return fb.rgba[(static_cast<size_t>(y) * fb.width + x) * 4]; };
        const int s = c.scale;
        EXPECT_EQ(at(c.left, 50), 255);                  // top of the first L's stem
        EXPECT_EQ(at(c.left + s, 50), 0);                // beside it, no ink
        EXPECT_EQ(at(c.left + 2 * s, 50 + 2 * s), 255);  // end of its foot
        // A glyph advances 3 + 1 columns, so the third starts at column 8. Right-aligned at scale
        // 2, the text starts at 78 and this L at 78 + 16 = 94.
        EXPECT_EQ(at(c.left + 8 * s, 50), 255);          // the second L after a space
        // Each ink pixel becomes an s x s block: 10 pixels at scale 1, 40 at scale 2.
        EXPECT_EQ(Count(fb, kWhite), 10 * s * s);        // 5 ink pixels per L
    }
    // The widest line counts: (3 * 4 - 1) * 2 = 22. Two lines of 3 rows with 1 between them give
    // (2 * 3 + 1) * 2 = 14.
    EXPECT_EQ(font.MeasureWidth("L\nLLL", 2), 22);
    EXPECT_EQ(font.MeasureHeight("L\nLLL", 2), 14);
}

TEST(PixelFontText, UnknownCharactersDrawAsQuestionMarkOrNothing) {
    PixelFont font = TwoGlyphFont();
    Framebuffer fb;
    Painter p(fb);
    // This font has neither this character nor a question mark to stand in for it, so nothing is
    // painted.
    p.DrawText(font, "\x7f", 0, 0, Color::White(), 1);
    EXPECT_EQ(Count(fb, kWhite), 0);
    std::string error;
    EXPECT_FALSE(PixelFont::Parse("glyph A\n", "f", error));
    EXPECT_EQ(error, "f:1: size must come before the first glyph");
    EXPECT_FALSE(PixelFont::Parse("size 2 1\nglyph A\n#x\n", "f", error));
    EXPECT_EQ(error, "f:3: glyph rows use '#' and '.' only");
}

TEST(Png, ChecksumsMatchKnownValues) {
    // Well-known check inputs. They matter because the decoder below uses PngWriter's own checksum
    // functions and could not notice an error shared by both sides.
    const std::string digits = "123456789", wiki = "Wikipedia";
    EXPECT_EQ(PngWriter::Crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    EXPECT_EQ(PngWriter::Adler32(reinterpret_cast<const uint8_t*>(wiki.data()), wiki.size()), 0x11E60398u);
}

namespace {
// Big-endian, as PNG stores its numbers. The caller must make sure that four bytes exist from this
// position.
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

// Checks every chunk's CRC and returns the IHDR size and the inflated (stored-block) image data.
bool DecodeStoredPng(const std::vector<uint8_t>& png, int& width, int& height, std::vector<uint8_t>& raw) {
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) return false;
    std::vector<uint8_t> z;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so even an empty one
    // takes 12 bytes.
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t len = U32(png, at);
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        // The CRC covers the type and the data but not the length, hence the start at + 4 and the
        // size 4 + len.
        if (PngWriter::Crc32(&png[at + 4], 4 + len) != U32(png, at + 8 + len)) return false;
        if (type == "IHDR") {
            width = int(U32(png, at + 8));
            height = int(U32(png, at + 12));
        }
        // One compressed stream may be split over several IDAT chunks, so their data is joined
        // before it is read.
        if (type == "IDAT") z.insert(z.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
        at += 12 + len;
    }
    raw.clear();
    // Skips the two-byte zlib header.
    size_t at = 2;
    for (bool last = false; !last;) {
        // The lowest bit of a block's first byte marks the last block.
        last = z[at] & 1;
        // Little-endian, unlike the chunk lengths. The next two bytes repeat the length with its
        // bits inverted: 0x1234 is followed by 0xEDCB.
        size_t len = z[at + 1] | (z[at + 2] << 8);
        if ((len ^ 0xFFFF) != size_t(z[at + 3] | (z[at + 4] << 8))) return false;
        raw.insert(raw.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
        at += 5 + len;
    }
    // After the last block the position stands on the Adler-32 of the uncompressed data,
    // big-endian again.
    return U32(z, at) == PngWriter::Adler32(raw.data(), raw.size());
}
}  // namespace

TEST(Png, EncodesEveryPixelRowByRow) {
    Framebuffer fb;
    // Neighbouring bytes differ by 7 modulo 256, so swapped channels or a row shifted by one byte
    // would show.
    for (size_t i = 0; i < fb.rgba.size(); ++i) fb.rgba[i] = static_cast<uint8_t>(i * 7);
    int w = 0, h = 0;
    std::vector<uint8_t> raw;
    ASSERT_TRUE(DecodeStoredPng(PngWriter::Encode(fb), w, h, raw));
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    // Each row is a filter byte and 3840 pixel bytes, 2,074,140 bytes in all. A stored block holds
    // at most 65,535, so at least 32 are needed.
    ASSERT_EQ(raw.size(), (960u * 4 + 1) * 540);  // several stored blocks
    for (int y : {0, 1, 539}) {
        // Filter type 0 leaves the row's bytes as they are, which is what lets them be compared
        // directly.
        EXPECT_EQ(raw[y * 3841], 0);
        EXPECT_TRUE(
            std::equal(fb.rgba.begin() + y * 3840, fb.rgba.begin() + (y + 1) * 3840, raw.begin() + y * 3841 + 1));
    }
}

TEST(Png, ExecutableWritesTheLastFrameAndRefusesAnUnwritablePath) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("ironvale_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "out.png";
    std::string cmd = std::string(IRONVALE_BINARY) + " --headless --scene 1_Menu --seconds 1 --data-dir " +
                      dir.string() + " --screenshot " + file.string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    int w = 0, h = 0;
    std::vector<uint8_t> raw;
    ASSERT_TRUE(DecodeStoredPng(png, w, h, raw));
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    Framebuffer shown;
    // Drops the filter byte of each row: rows are 3841 bytes apart in the source and 3840 in the
    // frame.
    for (int y = 0; y < 540; ++y) std::copy_n(raw.begin() + y * 3841 + 1, 3840, shown.rgba.begin() + y * 3840);
    const Rgba corner{shown.rgba[0], shown.rgba[1], shown.rgba[2], 255};
    // The corner pixel is taken as the background, and more than 5000 of the 518,400 pixels must
    // differ from it.
    EXPECT_GT(static_cast<int>(shown.rgba.size() / 4) - Count(shown, corner), 5000);  // the menu is on screen
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png.part"));

    // The "missing" directory is never created, so the picture cannot be written there. Standard
    // error goes to a file so that the message can be checked.
    std::string bad = std::string(IRONVALE_BINARY) + " --headless --frames 1 --data-dir " + dir.string() +
                      " --screenshot " + (dir / "missing" / "x.png").string() + " > /dev/null 2> " +
                      (dir / "err.txt").string();
    int status = std::system(bad.c_str());
    // std::system returns a wait status, from which the exit code has to be extracted.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir / "err.txt");
    std::string message((std::istreambuf_iterator<char>(err)), {});
    EXPECT_NE(message.find("screenshot"), std::string::npos) << message;
    std::filesystem::remove_all(dir);
}

}  // namespace iv::test
