// Fire limits of the player's tank, the spawner's lives, and the tank's destruction.
#include <gtest/gtest.h>

#include <set>

#include "app/Game.h"
#include "battle/BattleWorld.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerFire.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "platform/ui/UIText.h"

namespace iv::test {

namespace {
int InFlight(BattleWorld& w) { return ClassicPlayerFire::BulletsInFlight(w.engine(), "Bullet_Player1"); }

struct FireRecord {
    int most = 0;               // bullets in flight at once
    // One entry per bullet, stamped when the watching loop first sees it, so neighbouring entries
    // give the gap between two shots.
    std::vector<double> shots;  // real time of each new bullet
};

// Holds fire for that long and watches the bullets.
FireRecord HoldFire(BattleWorld& w, double seconds) {
    // The hold lasts a whole number of frames, rounded down: 0.5 s is 30 frames and 3 s is 180.
    // The fire key stays down throughout and is released at the end, so a later call starts from a
    // fresh press.
    FireRecord r;
    // By handle: a new bullet may be made in the memory of the one before it.
    std::set<std::pair<uint32_t, uint32_t>> seen;
    w->input().PressKey(Key::Space);
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
        w.Frame();
        // Sampled once after each frame, together with the search for new bullets, so the maximum
        // and the shot times describe the same moments.
        r.most = std::max(r.most, InFlight(w));
        for (const auto& o : w->Objects())
            if (o && o->name == "Bullet_Player1" &&
                seen.insert({o->RawHandle().index, o->RawHandle().generation}).second)
                r.shots.push_back(w.RealTime());
    }
    w->input().ReleaseKey(Key::Space);
    return r;
}

std::string LivesText(BattleWorld& w) { return w->Find("Player1LivesPanel")->GetComponent<UIText>()->text; }
}  // namespace

TEST(PlayerFire, BulletsInFlightFollowTheClassAndShotsAreSpaced) {
    struct Case {
        int playerClass, most;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 2}};
    // Each class gets a world of its own, and the class is set before the tank is awaited, so no
    // bullets or timers carry over from the case before.
    for (const Case& c : cases) {
        BattleWorld w;
        w.run().playerClass = c.playerClass;
        ClassicPlayerMove& move = w.WaitForActivePlayer();
        // Facing a wall close by, bullets end quickly and the tank fires again and again.
        w->input().PressKey(Key::Left);
        w.Frame();
        w->input().ReleaseKey(Key::Left);
        EXPECT_EQ(move.currentDirection, Directions::Left);
        const FireRecord r = HoldFire(w, 3);
        EXPECT_EQ(r.most, c.most) << "class " << c.playerClass;
        // At least three shots are demanded because the loop below starts at the second one. With
        // fewer than two it would compare nothing and still pass.
        ASSERT_GE(r.shots.size(), 3u) << "class " << c.playerClass;
        for (size_t i = 1; i < r.shots.size(); ++i)
            EXPECT_GT(r.shots[i] - r.shots[i - 1], 0.2) << "class " << c.playerClass;
    }
}

TEST(PlayerFire, NoFireInTheSpawnSecondOrWithoutTheEagle) {
    BattleWorld w;
    // PlayerMove() is null until the tank exists, so it is tested before spawnState is read. The
    // wait ends while the tank is still appearing.
    ASSERT_TRUE(w.FramesUntil([&] { return w.PlayerMove() && w.PlayerMove()->spawnState; }, 200));
    EXPECT_EQ(HoldFire(w, 0.5).shots.size(), 0u);
    w.WaitForActivePlayer();
    // The tank is active by now, so the missing eagle is the one thing left that can hold back its
    // fire.
    w->Find("Gerb")->SetActive(false);
    EXPECT_EQ(HoldFire(w, 1).shots.size(), 0u);
}

TEST(PlayerSpawn, ThreeTanksALevelThenTheGameIsOver) {
    BattleWorld w;
    std::vector<std::string> counter;
    std::set<GameObject*> tanks;
    for (int round = 0; round < 3; ++round) {
        ClassicPlayerMove& move = w.WaitForActivePlayer();
        EXPECT_EQ(move.gameObject().name, "Player1");
        EXPECT_EQ(move.Position().x, -4);
        EXPECT_EQ(move.Position().y, -25);
        tanks.insert(&move.gameObject());
        // Read while this round's tank stands, so the label counts the tanks still to come: 2,
        // then 1, then 0.
        counter.push_back(LivesText(w));
        // The class is raised first so that its fall back to 1 can be seen. It is checked before
        // another frame runs, so DestroyObject itself must do the reset.
        w.run().playerClass = 3;
        move.DestroyObject();
        EXPECT_EQ(w.run().playerClass, 1);  // a lost tank loses its upgrades
        w.Frame();
    }
    EXPECT_EQ(counter, (std::vector<std::string>{"2", "1", "0"}));
    // Two seconds leave time for a fourth tank to show up if the spawner still made one.
    w.Seconds(2);
    EXPECT_EQ(w.Player(), nullptr);
    EXPECT_TRUE(w.battle().gameOver);
    EXPECT_EQ(w.run().playerLife, 0);
}

TEST(PlayerSpawn, ALifeGainedAtZeroBringsANewTank) {
    BattleWorld w;
    // Uses up all three tanks, which leaves no lives and no tank on the field.
    for (int round = 0; round < 3; ++round) {
        w.WaitForActivePlayer().DestroyObject();
        w.Frame();
    }
    w.run().playerLife = 1;  // as the Live bonus or a continue gives it
    ASSERT_TRUE(w.FramesUntil([&] { return w.Player() != nullptr; }, 5));
    // The new tank costs the life that was just given, so the count is back at zero as soon as it
    // stands.
    EXPECT_EQ(w.run().playerLife, 0);
    EXPECT_EQ(LivesText(w), "0");
}

TEST(PlayerSpawn, NothingIsSpawnedOnceTheEagleIsGone) {
    BattleWorld w;
    w->Find("Gerb")->SetActive(false);
    w.Seconds(3);
    EXPECT_EQ(w.Player(), nullptr);
    // The two lives are untouched: a tank that is not spawned must not be paid for.
    EXPECT_EQ(w.run().playerLife, 2);
}

TEST(PlayerSpawn, TheStateLineShowsTheTankAndItsBullets) {
    BattleWorld w;
    EXPECT_TRUE(app::ReportState(w.engine())["player"].is_null());
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    w->input().PressKey(Key::Space);
    w.Frame();
    const auto j = app::ReportState(w.engine());
    EXPECT_EQ(j["player"]["x"], -4);
    EXPECT_EQ(j["player"]["y"], -25);
    EXPECT_EQ(j["player"]["class"], 1);
    EXPECT_EQ(j["player"]["direction"], "Up");
    EXPECT_EQ(j["player"]["pantone"], false);
    // Compared with the component's own flag, not with a constant, so the test holds whether or
    // not the tank starts shielded.
    EXPECT_EQ(j["player"]["shield"], move.GetComponent<Shield>()->shieldEnable);
    EXPECT_EQ(j["playerBullets"], 1);
}

}  // namespace iv::test
