// The window's surface after every present is the frame scaled by nearest sampling inside the
// letterbox, black bars around it, whether the present uploaded the whole picture or only the
// tiles the frame's last drawing changed: a first frame, runs of changed tiles (the frame's
// ragged last row and column included), a skipped drawing, a frame drawn again unchanged, and
// windows of whole, fractional and shrinking scales, wide and tall.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/sdl/SdlWindow.h"
#include "platform/core/Screen.h"

namespace iv {
namespace {

class SdlWindowSurface : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        Screen::SetPortrait(false);
    }

    void Open(int w, int h) {
        std::string error;
        window = SdlWindow::Open("surface test", error, w, h);
        ASSERT_TRUE(window) << error;
        ASSERT_EQ(window->rendererName(), "window surface");
    }

    SDL_Surface* Surface() const { return SDL_GetWindowSurface(window->sdlWindow()); }

    // Every pixel of the surface against the frame sampled as the letterbox places it.
    void ExpectShows(const Framebuffer& frame, const std::string& where) {
        SDL_Surface* s = Surface();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->format->BytesPerPixel, 4);
        const PixelRect d = window->letterbox().Destination();
        const uint32_t black = SDL_MapRGB(s->format, 0, 0, 0);
        int wrong = 0;
        for (int y = 0; y < s->h && wrong < 5; ++y)
            for (int x = 0; x < s->w && wrong < 5; ++x) {
                uint32_t want = black;
                if (x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h) {
                    const int fx = static_cast<int>(static_cast<int64_t>(x - d.x) * frame.width / d.w);
                    const int fy = static_cast<int>(static_cast<int64_t>(y - d.y) * frame.height / d.h);
                    const uint8_t* p = &frame.rgba[(static_cast<size_t>(fy) * frame.width + fx) * 4];
                    want = SDL_MapRGB(s->format, p[0], p[1], p[2]);
                }
                uint32_t got;
                std::memcpy(&got, static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4,
                            4);
                if (got != want) {
                    ++wrong;
                    ADD_FAILURE() << where << ": surface pixel " << x << "," << y << " is " << std::hex << got
                                  << ", wants " << want;
                }
            }
    }

    // Repaints `count` random tiles with random pixels (alpha too, which the surface ignores)
    // and marks them as the frame's next drawing.
    std::vector<uint64_t> ChangeTiles(Framebuffer& frame, int count) {
        constexpr int kTile = Framebuffer::kChangeTile;
        const int columns = (frame.width + kTile - 1) / kTile, rows = (frame.height + kTile - 1) / kTile;
        std::vector<uint64_t> marks(static_cast<size_t>(rows), 0);
        for (int i = 0; i < count; ++i) {
            // The last column and row are cut by the frame's edge: they come up often.
            const int tx = i % 3 == 0 ? columns - 1 : static_cast<int>(random() % columns);
            const int ty = i % 4 == 0 ? rows - 1 : static_cast<int>(random() % rows);
            marks[ty] |= 1ull << tx;
            for (int y = ty * kTile; y < std::min((ty + 1) * kTile, frame.height); ++y)
                for (int x = tx * kTile; x < std::min((tx + 1) * kTile, frame.width); ++x)
                    for (int c = 0; c < 4; ++c)
                        frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4 + c] = static_cast<uint8_t>(random());
        }
        return marks;
    }

    void Scribble(Framebuffer& frame) {
        for (auto& b : frame.rgba) b = static_cast<uint8_t>(random());
    }

    // A first whole frame, then frames that change a few tiles each, in the window as it is.
    void PlayFrames(Framebuffer& frame, const std::string& where) {
        Scribble(frame);
        frame.MarkAllChanged();
        window->Present(frame);
        ExpectShows(frame, where + ", first frame");
        for (int i = 0; i < 4; ++i) {
            auto marks = ChangeTiles(frame, 1 + i * 7);
            frame.MarkChanged(marks.data(), static_cast<int>(marks.size()));
            window->Present(frame);
            EXPECT_GE(window->LastUpload().size(), 1u);
            ExpectShows(frame, where + ", frame " + std::to_string(i));
        }
    }

    std::mt19937 random{35};
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowSurface, ShowsTheFrameWhateverWasUploaded) {
    Open(Framebuffer::kWidth, Framebuffer::kHeight);
    Framebuffer frame;
    PlayFrames(frame, "960 x 540 window");

    // A drawing the window never saw: the next present must take the whole picture.
    ChangeTiles(frame, 5);
    frame.MarkAllChanged();
    auto marks = ChangeTiles(frame, 3);
    frame.MarkChanged(marks.data(), static_cast<int>(marks.size()));
    window->Present(frame);
    ExpectShows(frame, "after a skipped drawing");
    // Nothing drawn since: nothing to upload, the picture stays.
    window->Present(frame);
    EXPECT_EQ(window->LastUpload().size(), 0u);
    ExpectShows(frame, "presented again");
    // Nothing changed at all.
    frame.MarkChanged(nullptr, 0);
    window->Present(frame);
    ExpectShows(frame, "an empty drawing");

    // Resized: whole, fractional (bars on two sides) and shrinking scales.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1500, 900}, std::pair{1100, 1000}, std::pair{700, 400}}) {
        SDL_SetWindowSize(window->sdlWindow(), w, h);
        PlayFrames(frame, std::to_string(w) + " x " + std::to_string(h) + " window");
    }
}

TEST_F(SdlWindowSurface, ShowsTheTallFrame) {
    Open(Framebuffer::kHeight, Framebuffer::kWidth);
    Framebuffer frame;
    frame.Resize(Framebuffer::kHeight, Framebuffer::kWidth);
    PlayFrames(frame, "540 x 960 window");
    SDL_SetWindowSize(window->sdlWindow(), 620, 1000);
    PlayFrames(frame, "620 x 1000 window");
    // The window turned wide again, the frame with it.
    SDL_SetWindowSize(window->sdlWindow(), Framebuffer::kWidth, Framebuffer::kHeight);
    frame.Resize(Framebuffer::kWidth, Framebuffer::kHeight);
    PlayFrames(frame, "wide again");
}

// Only the changed tiles are uploaded: what the surface holds elsewhere stays, until a window
// event asks for the whole picture again.
TEST_F(SdlWindowSurface, UploadsOnlyTheChangedTiles) {
    Open(Framebuffer::kWidth, Framebuffer::kHeight);
    Framebuffer frame;
    Scribble(frame);
    frame.MarkAllChanged();
    window->Present(frame);
    SDL_Surface* s = Surface();
    const SDL_Rect far{900, 500, 10, 10};  // in tile 56, 31
    SDL_FillRect(s, &far, SDL_MapRGB(s->format, 1, 2, 3));
    std::vector<uint64_t> marks(34, 0);
    marks[0] = 1;
    frame.rgba[0] ^= 0xff;
    frame.MarkChanged(marks.data(), static_cast<int>(marks.size()));
    window->Present(frame);
    EXPECT_EQ(window->LastUpload().size(), 1u);
    uint32_t sentinel;
    std::memcpy(&sentinel, static_cast<const uint8_t*>(s->pixels) + 505 * s->pitch + 905 * 4, 4);
    EXPECT_EQ(sentinel, SDL_MapRGB(s->format, 1, 2, 3));
    uint32_t first;
    std::memcpy(&first, s->pixels, 4);
    EXPECT_EQ(first, SDL_MapRGB(s->format, frame.rgba[0], frame.rgba[1], frame.rgba[2]));

    window->RepaintAll();
    frame.MarkChanged(marks.data(), static_cast<int>(marks.size()));
    window->Present(frame);
    ExpectShows(frame, "after RepaintAll");
}

// Runs of changed tiles under runs of the same columns in the row of tiles above go up as one
// rectangle with them; any other run is a rectangle of its own. The surface shows the frame.
TEST_F(SdlWindowSurface, TilesChangedOverSeveralRowsGoUpAsFewRectangles) {
    struct Case {
        const char* what;
        int scale;
        std::vector<std::pair<int, uint64_t>> rows;  // tile row, its changed columns
        std::vector<SDL_Rect> uploaded;              // in surface pixels
    } cases[] = {
        {"a column of three", 1, {{2, 1ull << 5}, {3, 1ull << 5}, {4, 1ull << 5}}, {{80, 32, 16, 48}}},
        {"a block, then its left half",
         1,
         {{2, 3ull << 5}, {3, 3ull << 5}, {4, 1ull << 5}},
         {{80, 32, 32, 32}, {80, 64, 16, 16}}},
        {"two runs, each going on",
         1,
         {{0, (1ull << 1) | (1ull << 9)}, {1, (1ull << 1) | (1ull << 9)}},
         {{16, 0, 16, 32}, {144, 0, 16, 32}}},
        {"a gap between rows", 1, {{2, 1ull << 5}, {4, 1ull << 5}}, {{80, 32, 16, 16}, {80, 64, 16, 16}}},
        {"twice as large", 2, {{1, 1ull << 3}, {2, 1ull << 3}}, {{96, 32, 32, 64}}},
    };
    for (const Case& c : cases) {
        Open(Framebuffer::kWidth * c.scale, Framebuffer::kHeight * c.scale);
        Framebuffer frame;
        Scribble(frame);
        frame.MarkAllChanged();
        window->Present(frame);
        std::vector<uint64_t> marks(34, 0);
        for (const auto& [row, columns] : c.rows) {
            marks[static_cast<size_t>(row)] = columns;
            for (int tx = 0; tx < 60; ++tx)
                if (columns >> tx & 1) frame.rgba[(static_cast<size_t>(row) * 16 * frame.width + tx * 16) * 4] ^= 0xff;
        }
        frame.MarkChanged(marks.data(), static_cast<int>(marks.size()));
        window->Present(frame);
        const std::vector<SDL_Rect>& got = window->LastUpload();
        ASSERT_EQ(got.size(), c.uploaded.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            const SDL_Rect& a = got[i];
            const SDL_Rect& b = c.uploaded[i];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h)
                << c.what << ": rectangle " << i << " is " << a.x << "," << a.y << " " << a.w << "x" << a.h;
        }
        ExpectShows(frame, c.what);
        window.reset();
    }
}

}  // namespace
}  // namespace iv
