// Two games of one online battle in one process, over the in-memory relay, on a clock the test
// moves a frame at a time: each game's bot drives its own side, the frames run on both inputs,
// and both games end alike. The pause is an input, so both stand on the same frame; a game
// that starts again joins from the log and reaches the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "app/Game.h"
#include "battle/LockstepMemoryLink.h"
#include "game/GameSession.h"
#include "support/TempDir.h"

namespace iv::test {
namespace {

app::Options Side(const TempDir& dir, const std::string& name, uint64_t seed, double seconds) {
    app::Options o;
    o.headless = true;
    o.autoplay = 1;
    o.players = 2;
    o.level = 1;
    o.seed = seed;
    o.dataDir = dir.File(name);
    o.seconds = seconds;
    return o;
}

app::OnlineMatch MatchOf(int side, uint64_t seed) {
    app::OnlineMatch m;
    m.side = side;
    m.seed = seed;
    m.nick = side ? "BEA" : "ANN";
    m.opponentNick = side ? "ANN" : "BEA";
    return m;
}

struct Pair {
    Pair(const app::Options& a, const app::Options& b, uint64_t seed)
        : relay(seed), first(std::make_unique<app::HeadlessRun>(a)), second(std::make_unique<app::HeadlessRun>(b)) {
        first->GoOnline(relay.Link(0), MatchOf(0, seed));
        second->GoOnline(relay.Link(1), MatchOf(1, seed));
    }
    MemoryMatch relay;
    std::unique_ptr<app::HeadlessRun> first, second;
    double now = 0;
    // A turn of each game per 1/60 s, until both are done or `turns` ran out.
    template <typename Each>
    void Play(int turns, Each&& each) {
        for (int i = 0; i < turns && (!first->Done() || !second->Done()); ++i) {
            now += 1.0 / 60;
            for (auto* run : {first.get(), second.get()})
                if (run && !run->Done() && run->Turn(now)) each(*run);
        }
    }
    void Play(int turns) {
        Play(turns, [](app::HeadlessRun&) {});
    }
};

}  // namespace

// Each side's buttons drive its own player's keys in the frame both games run; a pause goes down
// where either side's pause button does, and only there.
TEST(OnlineBattle, BothSidesButtonsBecomeTheirPlayersKeys) {
    namespace B = LockstepButtons;
    struct Case {
        const char* what;
        std::array<uint16_t, 2> now, before;
        std::vector<Key> held, pressed, released;
    };
    const Case cases[] = {
        {"side 0 drives player 1", {B::kUp | B::kFire, 0}, {B::kUp, 0}, {Key::W, Key::Space}, {Key::Space}, {}},
        {"side 1 drives player 2",
         {0, B::kLeft | B::kFire},
         {0, B::kDown},
         {Key::Left, Key::Enter},
         {Key::Left, Key::Enter},
         {Key::Down}},
        {"both at once", {B::kRight, B::kRight}, {0, 0}, {Key::D, Key::Right}, {Key::D, Key::Right}, {}},
        {"a pause of side 1", {0, B::kPause}, {0, 0}, {Key::Escape}, {Key::Escape}, {}},
        {"side 0 presses while side 1 holds", {B::kPause, B::kPause}, {0, B::kPause}, {Key::Escape}, {Key::Escape}, {}},
        {"still held", {0, B::kPause}, {0, B::kPause}, {Key::Escape}, {}, {}},
        {"let go", {0, 0}, {B::kPause, 0}, {}, {}, {Key::Escape}},
    };
    for (const Case& c : cases) {
        const InputState in = app::OnlineBattle::FrameInput(c.now, c.before);
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            const Key key = static_cast<Key>(k);
            auto listed = [&](const std::vector<Key>& keys) {
                return std::find(keys.begin(), keys.end(), key) != keys.end();
            };
            EXPECT_EQ(in.Held(key), listed(c.held)) << c.what << ": " << KeyName(key);
            EXPECT_EQ(in.Pressed(key), listed(c.pressed)) << c.what << ": " << KeyName(key);
            EXPECT_EQ(in.Released(key), listed(c.released)) << c.what << ": " << KeyName(key);
        }
        EXPECT_TRUE(in.pointers.empty());
    }
    // A player alone at the keyboard drives their own side with either key set or a pad.
    InputState arrows, wasd, pad;
    arrows.PressKey(Key::Up);
    arrows.PressKey(Key::Enter);
    wasd.PressKey(Key::W);
    wasd.PressKey(Key::Space);
    pad.padY = 1;
    pad.padA = true;
    for (const InputState* in : {&arrows, &wasd, &pad}) EXPECT_EQ(app::OnlineBattle::ButtonsOf(*in), B::kUp | B::kFire);
}

// The first level from the start to the tally, two seeds: both games reach it on the same frame
// with the same state hash, and the tally heads the columns with the players' nicks.
TEST(OnlineBattle, TwoGamesPlayTheLevelToTheTallyWithOneStateHash) {
    for (uint64_t seed : {1u, 2u}) {
        TempDir dir;
        Pair p(Side(dir, "a", seed, 240), Side(dir, "b", seed, 240), seed);
        for (int s = 0; s < 2; ++s) p.relay.SetDelay(s, 0.02, 0.01);
        p.Play(240 * 60 * 2);
        auto a = p.first->Report(), b = p.second->Report();
        ASSERT_FALSE(a.is_null());
        EXPECT_EQ(a["scene"], "4_Score") << "seed " << seed;
        EXPECT_EQ(b["scene"], "4_Score") << "seed " << seed;
        EXPECT_EQ(a["state_hash"], b["state_hash"]) << "seed " << seed;
        EXPECT_EQ(a["frames"], b["frames"]);
        EXPECT_EQ(a["online"]["reached_tally"], true);
        EXPECT_EQ(b["online"]["reached_tally"], true);
        EXPECT_FALSE(p.relay.Over() && p.relay.EndReason().find("apart") != std::string::npos) << p.relay.EndReason();
        EXPECT_GE(a["online"]["hashes_sent"].get<int>(), a["frames"].get<int>() / 60 - 1);
        for (const auto* r : {&a, &b}) {
            EXPECT_GE((*r)["online"]["input_delay"]["min"].get<int>(), 2);
            EXPECT_LE((*r)["online"]["input_delay"]["max"].get<int>(), 8);
        }
        // Each game's bot drove its own tank, and both games saw both tanks' kills.
        ASSERT_EQ(a["players"].size(), 2u);
        EXPECT_EQ(a["players"], b["players"]);
        for (int player = 0; player < 2; ++player) EXPECT_GT(a["players"][player]["score"].get<int>(), 0) << player;
        EXPECT_EQ(GameSession::Of(p.first->engine()).run.PlayerLabel(2), "BEA");
    }
}

// One player presses Escape: both games pause on the same frame and resume on the same frame.
TEST(OnlineBattle, APauseIsForBoth) {
    TempDir dir;
    std::ofstream(dir.File("pause.txt"))
        << "6.0 press Escape\n6.2 release Escape\n9.0 press Escape\n9.2 release Escape\n";
    app::Options b = Side(dir, "b", 3, 14);
    b.inputFile = dir.File("pause.txt");
    Pair p(Side(dir, "a", 3, 14), b, 3);
    std::vector<std::pair<int64_t, bool>> paused[2];
    p.Play(14 * 60 * 3, [&](app::HeadlessRun& run) {
        paused[&run == p.first.get() ? 0 : 1].push_back(
            {run.engine().FrameCount(), GameSession::Of(run.engine()).run.pause});
    });
    ASSERT_EQ(paused[0], paused[1]);
    int64_t from = -1, to = -1;
    for (auto [frame, stands] : paused[0]) {
        if (stands && from < 0) from = frame;
        if (!stands && from >= 0 && to < 0) to = frame;
    }
    EXPECT_GT(from, 6 * 60);
    EXPECT_LT(from, 6 * 60 + 12) << "the pause comes within the input delay";
    EXPECT_GT(to, 9 * 60);
    EXPECT_EQ(p.first->Report()["state_hash"], p.second->Report()["state_hash"]);
}

// The second game goes at second 10 and a new one joins four seconds later: it runs the ten
// seconds from the log at once and both play on to the same state.
TEST(OnlineBattle, AGameThatStartsAgainJoinsFromTheLogAndReachesTheSameHash) {
    TempDir dir;
    Pair p(Side(dir, "a", 4, 30), Side(dir, "b", 4, 30), 4);
    p.Play(10 * 60);
    p.relay.Drop(1, p.now);
    p.second.reset();
    p.Play(4 * 60);
    ASSERT_NE(p.first->online(), nullptr);
    EXPECT_TRUE(p.first->online()->lockstep().Waiting(p.now));
    const int64_t standing = p.first->engine().FrameCount();
    EXPECT_LT(standing, 10 * 60 + 12);

    p.second = std::make_unique<app::HeadlessRun>(Side(dir, "b2", 4, 30));
    p.second->GoOnline(p.relay.Rejoin(1, 0, p.now), MatchOf(1, 4));
    // Its backlog runs many frames a turn.
    int turns = 0;
    for (; turns < 600 && p.second->engine().FrameCount() < standing; ++turns) {
        p.now += 1.0 / 60;
        for (int k = 0; k < 2000 && p.second->Turn(p.now) && p.second->online()->CatchingUp(); ++k) {
        }
        p.first->Turn(p.now);
    }
    EXPECT_LT(turns, 30) << "the backlog ran at once";
    p.Play(40 * 60);
    auto a = p.first->Report(), b = p.second->Report();
    EXPECT_EQ(a["frames"], 30 * 60);
    EXPECT_EQ(a["frames"], b["frames"]);
    EXPECT_EQ(a["state_hash"], b["state_hash"]);
    EXPECT_FALSE(p.relay.Over()) << p.relay.EndReason();
}

}  // namespace iv::test
