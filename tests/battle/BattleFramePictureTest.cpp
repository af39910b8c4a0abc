// A battle frame as the game paints it is the frame the straightforward painter paints: six
// enemies, their bullets and explosions, the tiles, the HUD and the on-screen pad, opaque and
// translucent; on the wide screen, and on the tall one the battle turns to while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "battle/BattleWorld.h"
#include "platform/core/Screen.h"
#include "platform/input/InputState.h"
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

// The field's tiles are kept drawn in a picture of their own (static sprites). Level 32 has
// bricks, water that ripples and grass: the player drives up shooting through bricks and across
// under the grass while the enemies come and shoot, and every frame, on either screen, is the
// picture painted afresh.
TEST(BattleFramePicture, TheKeptTilesStayTheStraightforwardPictureAsTheyBreakRippleAndHideTanks) {
    for (const bool tall : {false, true}) {
        BattleWorld w({.level = 32, .enemies = true});
        Screen::SetPortrait(tall);
        w.WaitForActivePlayer();
        auto* render = w->GetSystem<RenderSystem>();
        ASSERT_TRUE(render);
        Framebuffer plain;
        plain.Resize(Screen::Width(), Screen::Height());
        struct Leg {
            Key key;
            int frames;
        } legs[] = {{Key::Up, 150}, {Key::Right, 100}, {Key::Up, 120}, {Key::Right, 60}, {Key::Down, 60}};
        int keptRepaints = 0;
        size_t keptMost = 0;
        int frame = 0;
        for (const Leg& leg : legs) {
            w->input().PressKey(leg.key);
            for (int i = 0; i < leg.frames; ++i, ++frame) {
                // Fire in bursts: a shot needs the key to go down again.
                if (i % 20 == 0) w->input().PressKey(Key::Space);
                if (i % 20 == 10) w->input().ReleaseKey(Key::Space);
                w.Frame();
                w.Draw();
                render->DrawInto(plain, PainterMode::Straightforward);
                const Framebuffer& fast = static_cast<const RenderSystem*>(render)->frame();
                ASSERT_TRUE(fast.rgba == plain.rgba) << "frame " << frame << (tall ? ", tall" : "");
                keptRepaints += render->KeptTilesRepainted() > 0;
                keptMost = std::max(keptMost, render->DrawingsKept());
            }
            w->input().ReleaseKey(leg.key);
        }
        // The tiles were kept, and their picture was painted again now and then, not every frame.
        EXPECT_GT(keptMost, 200u);
        EXPECT_GT(keptRepaints, 3);
        EXPECT_LT(keptRepaints, frame / 2);
        Screen::SetPortrait(false);
    }
}

}  // namespace iv::test
