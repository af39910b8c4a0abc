// Online battles over a real ironvale-server: two players' clients (friends, an invitation, the
// match) and their two games, each with its bot on its own side, play the first level to the
// tally with one state hash at every check. The server ends a match whose hashes differ, so a
// battle that reaches the tally never went apart.
//
// IRONVALE_ONLINE_SEEDS=N plays seeds 1 ... N and prints each one's figures (scripts/online-battles
// plays them as separate processes at 60 frames a second).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/Game.h"
#include "app/OnlineWindowBattle.h"
#include "app/PlayServerLink.h"
#include "game/PlayClient.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIText.h"
#include "scenes/BattleScene.h"
#include "support/PlayServerProcess.h"
#include "support/PumpClients.h"
#include "support/TempDir.h"

namespace iv::test {
namespace {

const PlayPerson* Find(const std::vector<PlayPerson>& people, const std::string& nick) {
    for (const auto& p : people)
        if (p.nick == nick) return &p;
    return nullptr;
}

struct Players {
    Players(const std::string& url, const TempDir& dir, const std::string& tag)
        : storeA(dir.File("a" + tag + ".db")), storeB(dir.File("b" + tag + ".db")) {
        annNick = "Ann" + tag;
        bobNick = "Bob" + tag;
        a.Start(url, annNick, &storeA);
        b.Start(url, bobNick, &storeB);
    }
    bool Until(const std::function<bool()>& done, double seconds = 20) { return PumpUntil({&a, &b}, done, seconds); }
    // Signs both in, makes them friends, and starts a match of level 1 with the seed.
    bool StartMatch(uint32_t seed, std::string& why) {
        auto fail = [&](const std::string& w) {
            why = w + " (" + a.StatusText() + " / " + b.StatusText() + ")";
            return false;
        };
        if (!Until(
                [&] { return a.status() == PlayClient::Status::Online && b.status() == PlayClient::Status::Online; }))
            return fail("not signed in");
        a.FriendStep("friend_request", b.OwnId());
        if (!Until([&] { return Find(b.Incoming(), annNick); })) return fail("no friend request");
        b.FriendStep("friend_accept", a.OwnId());
        if (!Until([&] {
                auto* bob = Find(a.Friends(), bobNick);
                return bob && bob->online;
            }))
            return fail("not friends");
        a.Invite(b.OwnId(), 1, seed);
        if (!Until([&] { return !b.Invitations().empty(); })) return fail("no invitation");
        b.AcceptInvitation(b.Invitations().front().invitation);
        if (!Until([&] { return a.Match() && b.Match(); })) return fail("no match");
        return true;
    }
    KeyValueStore storeA, storeB;
    std::string annNick, bobNick;
    PlayClient a, b;
};

// The battle a match makes, as the game makes it, with a bot and a bound on its length.
app::Options Battle(const TempDir& dir, const std::string& name, const OnlineMatch& m) {
    app::Options run;
    run.headless = true;
    run.autoplay = 1;
    app::Options o = app::BattleOptions(run, m, dir.File(name));
    o.seconds = 300;
    return o;
}

app::OnlineMatch SideOf(const PlayClient& c) { return app::SideOf(c, {}); }

}  // namespace

TEST(OnlineServer, TwoGamesOverThePlayServerPlayTheLevelToTheTallyWithOneHash) {
    const char* seedsText = std::getenv("IRONVALE_ONLINE_SEEDS");
    const int seeds = seedsText ? std::max(1, std::atoi(seedsText)) : 2;
    TempDir dir;
    PlayServerProcess server(dir.File("server.db"));
    ASSERT_FALSE(server.Url().empty()) << server.Why();
    const std::string url = server.Url();
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::string tag = std::to_string(seed);
        Players players(url, dir, tag);
        std::string why;
        ASSERT_TRUE(players.StartMatch(static_cast<uint32_t>(seed), why)) << why;
        ASSERT_EQ(players.a.Match()->seed, static_cast<uint64_t>(seed));
        const app::OnlineMatch sideA = SideOf(players.a), sideB = SideOf(players.b);
        app::HeadlessRun a(Battle(dir, "game-a" + tag, *players.a.Match()));
        app::HeadlessRun b(Battle(dir, "game-b" + tag, *players.b.Match()));
        app::PlayServerLink linkA(players.a), linkB(players.b);
        a.GoOnline(linkA, sideA);
        b.GoOnline(linkB, sideB);
        // As fast as the link allows, bounded in wall time.
        const double start = PlayClient::Now(), end = start + 300;
        while ((!a.Done() || !b.Done()) && PlayClient::Now() < end) {
            const double now = PlayClient::Now();
            // Both turn every time round: one's frame is no reason to skip the other's.
            const bool ranA = !a.Done() && a.Turn(now);
            const bool ranB = !b.Done() && b.Turn(now);
            if (!ranA && !ranB) usleep(100);
        }
        auto ra = a.Report(), rb = b.Report();
        ASSERT_FALSE(ra.is_null());
        EXPECT_EQ(ra["scene"], "4_Score") << "seed " << seed << ": " << ra["online"].dump();
        EXPECT_EQ(rb["scene"], "4_Score") << "seed " << seed << ": " << rb["online"].dump();
        EXPECT_EQ(ra["state_hash"], rb["state_hash"]) << "seed " << seed;
        EXPECT_EQ(ra["frames"], rb["frames"]) << "seed " << seed;
        EXPECT_EQ(ra["online"]["reached_tally"], true) << ra["online"].dump();
        EXPECT_EQ(rb["online"]["reached_tally"], true) << rb["online"].dump();
        EXPECT_GE(ra["online"]["hashes_sent"].get<int>(), ra["frames"].get<int>() / 60 - 1);
        if (seedsText)
            std::printf(
                "seed %d: %s at frame %d, %s, hash %s / %s, hashes %d, delay %s / %s, waited %.4f / %.4f, "
                "round trip %.1f / %.1f ms, wall %.1f s\n",
                seed, ra["scene"].get<std::string>().c_str(), ra["frames"].get<int>(),
                ra["gameWin"].get<bool>() ? "won" : "lost", ra["state_hash"].get<std::string>().c_str(),
                rb["state_hash"].get<std::string>().c_str(), ra["online"]["hashes_sent"].get<int>(),
                ra["online"]["input_delay"].dump().c_str(), rb["online"]["input_delay"].dump().c_str(),
                ra["online"]["waited_share"].get<double>(), rb["online"]["waited_share"].get<double>(),
                ra["online"]["round_trip_ms"].get<double>(), rb["online"]["round_trip_ms"].get<double>(),
                PlayClient::Now() - start);
    }
}

// The per-frame turn the window and the page share: a turn never waits (the other side not there
// yet is a Waiting turn, not a stall), both games run the match's own engine from one state to
// one hash at the tally, and the tally is left by the player. Paced per side as the loops pace it, but with the wall
// clock moved on by a frame whenever a turn is not due, so the level runs as fast as the link allows.
TEST(OnlineServer, WatchedBattlesTakeTurnsThatNeverWaitAndLeaveTheTallyWithOneHash) {
    TempDir dir;
    PlayServerProcess server(dir.File("server.db"));
    ASSERT_FALSE(server.Url().empty()) << server.Why();
    Players players(server.Url(), dir, "w");
    std::string why;
    ASSERT_TRUE(players.StartMatch(3, why)) << why;
    app::Options run;
    run.headless = true;  // no window here; the turns are the window's and the page's
    run.autoplay = 1;
    using Turn = app::OnlineWindowBattle::Turn;
    app::OnlineWindowBattle a(run, players.a, {}, app::SetUpGame, PlayClient::Now());
    ASSERT_TRUE(a.ok());
    // Before the other game is there, the first side's turns come back at once, Waiting.
    InputState localA, localB;
    double aheadA = 0, aheadB = 0;
    int waited = 0;
    for (int turn = 0; turn < 2000 && waited == 0; ++turn) {
        const Turn t = a.Step(PlayClient::Now() + aheadA, localA);
        ASSERT_NE(t, Turn::Left);
        if (t == Turn::NotDue) aheadA += Lockstep::kFrameSeconds;
        if (t == Turn::Waiting) ++waited;
    }
    EXPECT_EQ(waited, 1) << "a side alone must stop at the input delay, not run on";
    EXPECT_LT(a.engine().FrameCount(), 30u);

    app::OnlineWindowBattle b(run, players.b, {}, app::SetUpGame, PlayClient::Now());
    ASSERT_TRUE(b.ok());
    struct Side {
        app::OnlineWindowBattle& battle;
        InputState& local;
        double& ahead;
        bool left = false, enterDown = false;
        std::string tallyHash;
    };
    std::array<Side, 2> sides{Side{a, localA, aheadA, false, false, {}}, Side{b, localB, aheadB, false, false, {}}};
    const double end = PlayClient::Now() + 120;
    while ((!sides[0].left || !sides[1].left) && PlayClient::Now() < end) {
        bool ran = false;
        for (Side& s : sides) {
            if (s.left) continue;
            if (s.battle.battle().ReachedTally() && s.tallyHash.empty())
                s.tallyHash = app::ReportState(s.battle.engine())["state_hash"].get<std::string>();
            const Turn t = s.battle.Step(PlayClient::Now() + s.ahead, s.local);
            if (t == Turn::NotDue) s.ahead += Lockstep::kFrameSeconds;
            if (t == Turn::Left) s.left = true;
            if (t != Turn::Ran) continue;
            ran = true;
            // At the tally the player goes on: Enter, pressed for a frame and let go for one.
            if (s.battle.battle().ReachedTally()) {
                s.local.BeginFrame();
                if ((s.enterDown = !s.enterDown))
                    s.local.PressKey(Key::Enter);
                else
                    s.local.ReleaseKey(Key::Enter);
            }
        }
        if (!ran) usleep(100);
    }
    for (const Side& s : sides) {
        EXPECT_TRUE(s.left) << s.battle.battle().Report().dump();
        EXPECT_TRUE(s.battle.battle().ReachedTally()) << s.battle.battle().Report().dump();
        EXPECT_NE(s.battle.engine().ActiveScene(), "4_Score");
    }
    EXPECT_FALSE(sides[0].tallyHash.empty());
    EXPECT_EQ(sides[0].tallyHash, sides[1].tallyHash);
}

// Two games that differ (here: one was built from another seed) are caught at the first hash
// the server compares: the match ends for both with the reason on the field, never run apart.
TEST(OnlineServer, GamesThatWentApartAreStoppedByTheServerWithTheReason) {
    TempDir dir;
    PlayServerProcess server(dir.File("server.db"));
    ASSERT_FALSE(server.Url().empty()) << server.Why();
    Players players(server.Url(), dir, "apart");
    std::string why;
    ASSERT_TRUE(players.StartMatch(5, why)) << why;
    OnlineMatch wrongSeed = *players.b.Match();
    wrongSeed.seed += 1;
    app::HeadlessRun a(Battle(dir, "game-a", *players.a.Match()));
    app::HeadlessRun b(Battle(dir, "game-b", wrongSeed));
    app::PlayServerLink linkA(players.a), linkB(players.b);
    a.GoOnline(linkA, SideOf(players.a));
    b.GoOnline(linkB, SideOf(players.b));
    const double end = PlayClient::Now() + 60;
    while ((!a.Done() || !b.Done()) && PlayClient::Now() < end) {
        const double now = PlayClient::Now();
        const bool ranA = !a.Done() && a.Turn(now);
        const bool ranB = !b.Done() && b.Turn(now);
        if (!ranA && !ranB) usleep(200);
    }
    for (auto* run : {&a, &b}) {
        const auto report = run->Report();
        EXPECT_EQ(report["scene"], "3_Game");
        EXPECT_EQ(report["online"]["reached_tally"], false);
        const std::string reason = report["online"].value("ended", "");
        EXPECT_EQ(reason.rfind("the two games went apart: their state hashes differ at frame ", 0), 0u) << reason;
        // Stopped soon after the check that caught it: the games run on only while the end
        // is on its way.
        const int caught = std::atoi(reason.substr(reason.rfind(' ') + 1).c_str());
        EXPECT_GT(caught, 0);
        EXPECT_EQ(caught % 60, 0);
        EXPECT_LE(report["frames"].get<int>(), caught + 60);
    }
    // Played again from its log, such a match rates nobody.
    std::string log;
    for (const double end = PlayClient::Now() + 20; PlayClient::Now() < end; usleep(20000))
        if ((log = server.Log()).find("\"match_not_rated\"") != std::string::npos) break;
    EXPECT_NE(log.find("\"match_not_rated\""), std::string::npos) << log;
    EXPECT_EQ(log.find("\"match_rated\""), std::string::npos) << log;
}

// A match that ended before its tally stands with its reason on the field until the player
// goes on, whatever they hold: a key, a pad's button, a click or a bare touch, and nothing that
// only holds, moves or lets go.
TEST(OnlineServer, AnEndedMatchStandsWithItsReasonUntilAKeyAPadButtonAClickOrATouch) {
    const struct {
        const char* what;
        std::function<void(InputState&)> input;
        bool leaves;
    } cases[] = {
        {"nothing", [](InputState&) {}, false},
        {"a key held from before", [](InputState& in) { in.held[static_cast<size_t>(Key::Escape)] = true; }, false},
        {"a finger that moves",
         [](InputState& in) {
             in.pointers.push_back({0, 300, 200, true, false, false});
         },
         false},
        {"a finger let go",
         [](InputState& in) {
             in.pointers.push_back({0, 300, 200, false, false, true});
         },
         false},
        {"Escape", [](InputState& in) { in.PressKey(Key::Escape); }, true},
        {"Enter", [](InputState& in) { in.PressKey(Key::Enter); }, true},
        {"the phone's back key", [](InputState& in) { in.backKeyPressed = true; }, true},
        {"a pad's Start", [](InputState& in) { in.padPressed[static_cast<size_t>(PadButton::Start)] = true; }, true},
        {"a pad's B", [](InputState& in) { in.padPressed[static_cast<size_t>(PadButton::B)] = true; }, true},
        {"a right click", [](InputState& in) { in.mousePressed[1] = true; }, true},
        {"a bare touch",
         [](InputState& in) {
             in.pointers.push_back({3, 480, 270, true, true, false});
         },
         true},
    };
    for (const auto& c : cases) {
        InputState in;
        c.input(in);
        EXPECT_EQ(app::LeavesEndedMatch(in), c.leaves) << c.what;
    }

    TempDir dir;
    PlayServerProcess server(dir.File("server.db"));
    ASSERT_FALSE(server.Url().empty()) << server.Why();
    Players players(server.Url(), dir, "end");
    std::string why;
    ASSERT_TRUE(players.StartMatch(2, why)) << why;
    app::Options run;
    run.headless = true;
    app::OnlineWindowBattle a(run, players.a, {}, app::SetUpGame, PlayClient::Now());
    ASSERT_TRUE(a.ok());
    // The other player joins, the first side runs to its input delay, and the other leaves.
    using Turn = app::OnlineWindowBattle::Turn;
    InputState local;
    players.b.JoinMatch();
    ASSERT_TRUE(players.Until([&] { return players.b.Match() && players.b.Match()->joined; }));
    for (uint32_t frame = 1; frame <= 10; ++frame) players.b.SendInput(frame, 0);
    const double until = PlayClient::Now() + 20;
    for (double ahead = 0; a.engine().FrameCount() < 5 && PlayClient::Now() < until; ahead += 0.02) {
        players.b.Pump();
        ASSERT_NE(a.Step(PlayClient::Now() + ahead, local), Turn::Left);
        usleep(500);
    }
    ASSERT_GE(a.engine().FrameCount(), 2) << "the battle did not start";
    players.b.LeaveMatch();
    const double end = PlayClient::Now() + 20;
    while (!a.battle().Over() && PlayClient::Now() < end) {
        players.b.Pump();
        ASSERT_NE(a.Step(PlayClient::Now() + 10, local), Turn::Left);
        usleep(500);
    }
    ASSERT_TRUE(a.battle().Over());
    // The frames both inputs came for still run; then the battle stands.
    Turn t = Turn::Ran;
    for (int turn = 0; turn < 100 && t != Turn::Waiting; ++turn) t = a.Step(PlayClient::Now() + 10 + turn, local);
    for (int turn = 0; turn < 5; ++turn) EXPECT_EQ(a.Step(PlayClient::Now() + 200, local), Turn::Waiting);
    const GameObject* notice = a.engine().Find(scenes::kLockstepNotice);
    ASSERT_NE(notice, nullptr);
    const std::string text = notice->GetComponent<UIText>()->text;
    EXPECT_NE(text.find("THE MATCH ENDED: THE OTHER PLAYER LEFT"), std::string::npos) << text;
    EXPECT_NE(text.find("PRESS ESC OR TAP"), std::string::npos) << text;
    local.pointers.push_back({2, 480, 270, true, true, false});
    EXPECT_EQ(a.Step(PlayClient::Now() + 200, local), Turn::Left);
}

}  // namespace iv::test
