// A battle frame as the game paints it is the frame the straightforward painter paints: six
// enemies, their bullets and explosions, the tiles, the HUD and the on-screen pad, opaque and
// translucent; on the wide screen, and on the tall one the battle turns to while it runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/BattleWorld.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"

namespace iv::test {

TEST(BattleFramePicture, TheFastPainterPaintsTheStraightforwardPictureFrameAfterFrame) {
    struct Case {
        int joystickType, appearance;
        double seconds;
        bool tall;
    } cases[] = {{2, 60, 6.0, false}, {3, 100, 7.0, false}, {2, 100, 6.0, true}};
    for (const Case& c : cases) {
        // Level 120 has six enemies on the field at once.
        BattleWorld w(
            {.level = 120, .joystickType = c.joystickType, .joystickAppearance = c.appearance, .enemies = true});
        w.Seconds(c.seconds);
        if (c.tall) {
            // The phone turned upright during the battle: the next frames are the tall screen's.
            Screen::SetPortrait(true);
            w.Frame();
            w.Draw();
        }
        auto* render = w->GetSystem<RenderSystem>();
        ASSERT_TRUE(render);
        EXPECT_EQ(w.battle().nowNPCOnTheMap, 6);
        // Each fast frame goes on from the one before (it paints only the tiles that changed);
        // each straightforward one is painted afresh beside it.
        Framebuffer plain;
        plain.Resize(Screen::Width(), Screen::Height());
        for (int frame = 0; frame < 90; ++frame) {
            w.Frame();
            w.Draw();
            render->DrawInto(plain, PainterMode::Straightforward);
            const Framebuffer& fast = static_cast<const RenderSystem*>(render)->frame();
            size_t differing = 0;
            for (size_t i = 0; i < plain.rgba.size(); i += 4)
                differing += std::memcmp(&plain.rgba[i], &fast.rgba[i], 4) != 0;
            ASSERT_EQ(differing, 0u) << "pad " << c.joystickType << ", frame " << frame << (c.tall ? ", tall" : "");
            if (c.tall) {
                ASSERT_EQ(fast.width, 540);
                // Painted in tiles, only what changed, as on the wide screen.
                EXPECT_LT(render->TilesPainted(), DrawList::ScreenTiles()) << "frame " << frame;
            }
        }
        Screen::SetPortrait(false);
    }
}

}  // namespace iv::test
