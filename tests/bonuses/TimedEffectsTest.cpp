// How long each timed effect lasts, whichever way it comes (a field bonus, a consumable, an
// enemy's pick-up): still on a moment before its end, off a moment after it.
#include <gtest/gtest.h>

#include <functional>

#include "battle/BattleWorld.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "bonuses/ClassicBonusPanel.h"
#include "platform/services/FakeAdNetwork.h"
#include "platform/services/RewardedAd.h"

namespace iv::test {

namespace {
// A bonus of that kind laid under the player's tank; it is taken in the next physics step.
void GiveToPlayer(BattleWorld& w, const std::string& kind) {
    const Vec3 p = w.Player()->Position();
    w.Place(kind, {p.x, p.y});
    w.Frame();
}

// Asks for a consumable and watches its video to the end.
void Watch(BattleWorld& w, const std::string& bonus) {
    auto video = w.services().ads->Fill<RewardedAd>(AdKind::Rewarded);
    w.Frame();
    w->FindIncludingInactive("Buttons")->GetComponent<ClassicBonusPanel>()->ActivateBonus(bonus);
    video->RaiseUserEarnedReward(Reward{});
    video->RaiseClosed();
    w.Frame();
    w.Frame();  // the reward reaches the panel a frame after the video
}

bool PlayerShielded(BattleWorld& w) { return w.Player() && w.Player()->GetComponent<Shield>()->shieldEnable; }
}  // namespace

TEST(TimedEffects, EachLastsItsOwnTime) {
    struct Case {
        const char* effect;
        double seconds;  // from the moment it is given
        std::function<void(BattleWorld&)> give;
        std::function<bool(BattleWorld&)> on;
    };
    const Case cases[] = {
        {"field Time: the enemies stand", 10, [](BattleWorld& w) { GiveToPlayer(w, "Bonus_Time"); },
         [](BattleWorld& w) { return w.battle().timerBonusEnable; }},
        {"field Shield", 10, [](BattleWorld& w) { GiveToPlayer(w, "Bonus_Shield"); }, PlayerShielded},
        {"field Shovel", 20, [](BattleWorld& w) { GiveToPlayer(w, "Bonus_Shovel"); },
         [](BattleWorld& w) { return w.battle().shovelBonusEnable; }},
        {"consumable Shield", 10, [](BattleWorld& w) { Watch(w, "Shield"); }, PlayerShielded},
        {"consumable Shovel", 20, [](BattleWorld& w) { Watch(w, "Shovel"); },
         [](BattleWorld& w) { return w.battle().shovelBonusEnable; }},
        {"an enemy's Time: the player stands", 5, [](BattleWorld& w) { w.PlayerMove()->TimerBonusHoldModeEnable(); },
         [](BattleWorld& w) { return w.PlayerMove() && w.PlayerMove()->playerTimerBonusEnable; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        BattleWorld w;
        w.services().ads->CompleteInitialization();
        w.WaitForActivePlayer(true);  // the spawn shield is over
        ASSERT_FALSE(c.on(w));
        const double start = w->time().time;
        c.give(w);
        if (!c.on(w)) {
            ADD_FAILURE() << "not on once given";
            continue;
        }
        w.FramesUntil([&] { return w->time().time >= start + c.seconds - 0.4; }, 60 * 30);
        EXPECT_TRUE(c.on(w)) << "ended before " << c.seconds << " s";
        w.FramesUntil([&] { return w->time().time >= start + c.seconds + 0.4; }, 60 * 2);
        EXPECT_FALSE(c.on(w)) << "still on after " << c.seconds << " s";
    }
}

}  // namespace iv::test
