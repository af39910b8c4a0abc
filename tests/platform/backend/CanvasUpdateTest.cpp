// What the page's canvas is given of each frame: all of it after anything but one drawing
// since the last, the changed tiles' rows (clipped to the picture, rows of one span merged)
// after one, nothing when nothing was drawn.
#include <gtest/gtest.h>

#include "platform/backend/web/CanvasUpdate.h"

namespace iv::test {

TEST(CanvasUpdate, CopiesOnlyWhatTheLastDrawingChanged) {
    using Rects = std::vector<PictureRect>;
    const PictureRect wide{0, 0, 960, 540}, tall{0, 0, 540, 960};
    Framebuffer frame;
    CanvasUpdate canvas;
    const auto draw = [&](std::vector<uint64_t> rows) {
        frame.MarkChanged(rows.data(), static_cast<int>(rows.size()));
    };

    frame.MarkAllChanged();
    EXPECT_EQ(canvas.Next(frame), Rects{wide}) << "the first frame goes whole";
    EXPECT_EQ(canvas.Next(frame), Rects{}) << "nothing drawn since";
    draw({0, 0b110, 0b110, 0b100, 0, 0});
    EXPECT_EQ(canvas.Next(frame), (Rects{{16, 16, 32, 32}, {32, 48, 16, 16}}));
    draw({0b1001});
    EXPECT_EQ(canvas.Next(frame), (Rects{{0, 0, 64, 16}})) << "one span a row, the gap included";
    draw(std::vector<uint64_t>(34, 0));
    EXPECT_EQ(canvas.Next(frame), Rects{}) << "a drawing that changed nothing";
    draw({});
    draw({1});
    EXPECT_EQ(canvas.Next(frame), Rects{wide}) << "two drawings since: the one between is not known";

    // The last tile column and row are clipped to the picture; a new shape goes whole.
    frame.Resize(540, 960);
    EXPECT_EQ(canvas.Next(frame), Rects{tall});
    std::vector<uint64_t> rows(60, 0);
    rows[59] = uint64_t{1} << 33;
    draw(rows);
    EXPECT_EQ(canvas.Next(frame), (Rects{{528, 944, 12, 16}}));
    draw({~uint64_t{0}});
    EXPECT_EQ(canvas.Next(frame), (Rects{{0, 0, 540, 16}})) << "bits past the picture's edge";

    canvas.Forget();
    draw({1});
    EXPECT_EQ(canvas.Next(frame), Rects{tall}) << "a canvas made again is given everything";
}

}  // namespace iv::test
