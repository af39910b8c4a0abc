// The player's tank driving at its constant speed is drawn a constant distance further each
// frame, with no frame without a move, although physics steps at 50 Hz under 60 Hz frames.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/ClassicPlayerMove.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace iv::test {

TEST(SmoothMotion, ATankAtConstantSpeedIsDrawnAConstantDistanceFurtherEachFrame) {
    BattleWorld w;
    w.ClearMap();
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    GameObject& tank = move.gameObject();
    w->input().PressKey(Key::Up);
    for (int i = 0; i < 10; ++i) w.Frame();  // turned and up to speed
    const Camera* camera = Camera::Main(w.engine());
    ASSERT_TRUE(camera);
    std::vector<float> drawn, simulated;
    std::vector<int> tops;
    for (int i = 0; i < 60; ++i) {
        w.Frame();
        drawn.push_back(tank.DrawnPosition().y);
        simulated.push_back(tank.Position().y);
        const auto* sprite = tank.GetComponentInChildren<SpriteRenderer>();
        ASSERT_TRUE(sprite);
        tops.push_back(sprite->ScreenRect(*camera).y);
    }
    w->input().ReleaseKey(Key::Up);
    const float perFrame = move.moveSpeed / 60;
    int stillSimulated = 0;
    for (size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i] - drawn[i - 1], perFrame, 1e-3) << "frame " << i;
        // On screen: up by 1.52 pixels a frame, so by one or two whole pixels, never by none.
        EXPECT_GE(tops[i - 1] - tops[i], 1) << "frame " << i;
        EXPECT_LE(tops[i - 1] - tops[i], 2) << "frame " << i;
        stillSimulated += simulated[i] == simulated[i - 1];
    }
    EXPECT_GE(stillSimulated, 9) << "the simulation alone stands still every sixth frame";
}

}  // namespace iv::test
