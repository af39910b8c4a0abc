// Level selection and the editor as drawn: every picture they ask for exists, every UI picture is
// shown at a whole multiple of its size (crisp pixels), and every widget lies on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

void CheckScreen(const std::string& scene) {
    GameHarnessOptions o;
    o.scene = scene;
    o.render = true;
    GameHarness g(o);
    g.Boot();
    ASSERT_TRUE(g.t.RunUntil([&] { return g.t->ActiveScene() == scene; }, 10));
    g.t.RunFrames(1);
    int images = 0;
    for (const auto& object : g.t->Objects()) {
        if (!object) continue;
        for (auto* image : object->GetComponents<UIImage>()) {
            ++images;
            ASSERT_TRUE(image->sprite) << scene << ": " << object->name << " has no picture";
            const Vec2 size = RectTransform::FrameOf(*object).size;
            const float sx = size.x / static_cast<float>(image->sprite->width);
            const float sy = size.y / static_cast<float>(image->sprite->height);
            EXPECT_FLOAT_EQ(sx, sy) << scene << ": " << object->name << " (" << image->sprite->name << ")";
            EXPECT_FLOAT_EQ(sx, std::round(sx)) << scene << ": " << object->name << " (" << image->sprite->name << ")";
        }
        for (auto* renderer : object->GetComponents<SpriteRenderer>()) {
            if (object->name == "BrushPreview") continue;  // takes the brush's picture when shown
            EXPECT_TRUE(renderer->sprite) << scene << ": " << object->name << " has no picture";
        }
    }
    EXPECT_GE(images, 10) << scene;
    // Widgets of the first page and the bars: on screen, not clipped at 960 x 540.
    for (Canvas* canvas : Canvas::RootCanvases(g.t.engine()))
        canvas->Visit([&](GameObject& widget, const UIFrame& frame) {
            if (!widget.GetComponent<RectTransform>() || widget.name == "SelectionFrame") return;
            const Vec2 c = frame.CanvasCenter();
            if (c.x < 0 || c.x > 960) return;  // a page out of view
            EXPECT_GE(frame.Left(), -0.5f) << scene << ": " << widget.name;
            EXPECT_LE(frame.Right(), 960.5f) << scene << ": " << widget.name;
            EXPECT_GE(frame.Bottom(), -0.5f) << scene << ": " << widget.name;
            EXPECT_LE(frame.Top(), 540.5f) << scene << ": " << widget.name;
        });
}

TEST(ProgressionScreens, EveryPictureExistsIsCrispAndOnScreen) {
    CheckScreen("2_SelectLevel");
    CheckScreen("5_Editor");
}

}  // namespace
}  // namespace iv
