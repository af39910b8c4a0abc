// An online battle played with the game's own on-screen controls: two games in one process over
// the in-memory relay. What a finger or a click does in one game (the pad, fire, the pause,
// continue and exit buttons) and the app going away reach the battle only as that side's
// buttons, so both games do it on the same frame; the consumables and the tester's console,
// which would act on one game alone, are not in an online battle.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/Game.h"
#include "battle/LockstepMemoryLink.h"
#include "game/GameSession.h"
#include "platform/core/Screen.h"
#include "support/TempDir.h"

namespace iv::test {
namespace {

app::Options Side(const TempDir& dir, const std::string& name, double seconds, const std::string& script = "") {
    app::Options o;
    o.headless = true;
    o.players = 2;
    o.level = 1;
    o.seed = 5;
    o.dataDir = dir.File(name);
    o.seconds = seconds;
    if (!script.empty()) {
        o.inputFile = dir.File(name + ".txt");
        std::ofstream(o.inputFile) << script;
    }
    return o;
}

app::OnlineMatch MatchOf(int side, app::OnlineControls controls = {}) {
    app::OnlineMatch m;
    m.side = side;
    m.seed = 5;
    m.nick = side ? "BEA" : "ANN";
    m.opponentNick = side ? "ANN" : "BEA";
    m.controls = controls;
    return m;
}

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    std::string At() const {
        std::ostringstream s;
        s << x + w / 2 << ' ' << y + h / 2;
        return s.str();
    }
};

std::multimap<std::string, Rect> Controls(const Engine& engine) {
    std::multimap<std::string, Rect> out;
    const auto json = app::ControlsJson(engine);
    for (const auto& c : json["controls"])
        out.insert({c["name"].get<std::string>(),
                    Rect{c["x"].get<float>(), c["y"].get<float>(), c["w"].get<float>(), c["h"].get<float>()}});
    return out;
}

// Each turn: both games' frame numbers with whether they stand paused.
struct Pair {
    Pair(const app::Options& a, const app::Options& b, app::OnlineControls controls = {})
        : relay(5), game{std::make_unique<app::HeadlessRun>(a), std::make_unique<app::HeadlessRun>(b)} {
        for (int s = 0; s < 2; ++s) {
            relay.SetDelay(s, 0.03, 0.01);
            game[s]->GoOnline(relay.Link(s), MatchOf(s, controls));
        }
    }
    MemoryMatch relay;
    std::unique_ptr<app::HeadlessRun> game[2];
    std::vector<std::pair<int64_t, bool>> paused[2];
    std::vector<std::string> scenes[2];
    double now = 0;

    void Play(int turns) {
        for (int i = 0; i < turns && (!game[0]->Done() || !game[1]->Done()); ++i) {
            now += 1.0 / 60;
            for (int s = 0; s < 2; ++s)
                if (!game[s]->Done() && game[s]->Turn(now)) {
                    paused[s].push_back({game[s]->engine().FrameCount(), GameSession::Of(game[s]->engine()).run.pause});
                    scenes[s].push_back(game[s]->engine().ActiveScene());
                }
        }
    }
    // The first frame that stands paused, and the first after it that runs again (-1: none).
    static std::pair<int64_t, int64_t> PauseSpan(const std::vector<std::pair<int64_t, bool>>& frames) {
        int64_t from = -1, to = -1;
        for (auto [frame, stands] : frames) {
            if (stands && from < 0) from = frame;
            if (!stands && from >= 0 && to < 0) to = frame;
        }
        return {from, to};
    }
};

// Where the controls of an online battle stand, read from a game of one: the pad, the pause
// button, and the pause menu's buttons once Escape has paused it.
struct Places {
    Rect up, left, fire, menu, resume, leave;
};
const Places& PlacesOf() {
    static const Places places = [] {
        TempDir dir;
        Pair p(Side(dir, "a", 5), Side(dir, "b", 5, "3.0 press Escape\n3.1 release Escape\n"));
        Places out;
        p.Play(150);
        auto before = Controls(p.game[1]->engine());
        p.Play(120);
        auto after = Controls(p.game[1]->engine());
        auto one = [](const std::multimap<std::string, Rect>& c, const char* name) {
            EXPECT_EQ(c.count(name), 1u) << name;
            return c.count(name) ? c.find(name)->second : Rect{};
        };
        out.up = one(before, "PadUp");
        out.left = one(before, "PadLeft");
        out.fire = one(before, "Fire");
        out.menu = one(before, "GameMenuButton");
        out.resume = one(after, "ContinueButton");
        out.leave = one(after, "ExitButton");
        return out;
    }();
    return places;
}

std::string Tap(double at, const Rect& r) {
    std::ostringstream s;
    s << at << " pointer-down 1 " << r.At() << '\n' << at + 0.1 << " pointer-up 1 " << r.At() << '\n';
    return s.str();
}

}  // namespace

// One set of on-screen controls, the one-player layout over the whole screen, of the type and
// size the player's own settings give; no consumables panel, no tester's console.
TEST(OnlineControls, OneSetOfControlsOfThePlayersOwnTypeAndSize) {
    struct Case {
        int type;
        float size;
        bool tall;
    };
    for (Case c : {Case{2, 1.0f, false}, Case{2, 1.25f, true}, Case{1, 0.75f, false}, Case{3, 1.0f, true}}) {
        TempDir dir;
        app::Options a = Side(dir, "a", 3), b = Side(dir, "b", 3);
        a.windowSize = b.windowSize = c.tall ? std::pair{540, 960} : std::pair{960, 540};
        app::OnlineControls own;
        own.joystickType = c.type;
        own.joystickSize = c.size;
        Pair p(a, b, own);
        p.Play(150);
        for (int s = 0; s < 2; ++s) {
            const auto controls = Controls(p.game[s]->engine());
            SCOPED_TRACE("type " + std::to_string(c.type) + " side " + std::to_string(s));
            EXPECT_EQ(controls.count("Fire"), 1u);
            EXPECT_EQ(controls.count("GameMenuButton"), 1u);
            EXPECT_EQ(controls.count("PadUp"), c.type == 2 ? 1u : 0u);
            if (c.type == 2 && controls.count("PadUp")) {
                EXPECT_NEAR(controls.find("PadUp")->second.w, 150 * c.size, 1);
            }
            for (const auto& [name, rect] : controls) EXPECT_EQ(name.find("BonusPanel"), std::string::npos) << name;
            EXPECT_EQ(p.game[s]->engine().Find("TesterConsoleLauncher"), nullptr);
        }
    }
    Screen::SetPortrait(false);
}

// Player 2 holds the on-screen pad's up and left and the fire button: their tank moves and fires
// in both games alike, player 1's stays where it spawned.
TEST(OnlineControls, TheOnScreenPadMovesThisSidesTankInBothGames) {
    const Places& at = PlacesOf();
    TempDir dir;
    std::ostringstream script;
    script << "3.0 pointer-down 1 " << at.up.At() << "\n4.0 pointer-move 1 " << at.left.At() << "\n4.5 pointer-up 1 "
           << at.left.At() << "\n3.2 pointer-down 2 " << at.fire.At() << "\n3.4 pointer-up 2 " << at.fire.At() << '\n';
    Pair p(Side(dir, "a", 6), Side(dir, "b", 6, script.str()));
    p.Play(150);
    const auto start = p.game[0]->Report()["players"];
    p.Play(6 * 60 * 2);
    auto a = p.game[0]->Report(), b = p.game[1]->Report();
    ASSERT_EQ(a["frames"], 6 * 60);
    EXPECT_EQ(a["frames"], b["frames"]);
    EXPECT_EQ(a["state_hash"], b["state_hash"]);
    EXPECT_EQ(a["players"], b["players"]);
    EXPECT_EQ(a["players"][0]["x"], start[0]["x"]);
    EXPECT_EQ(a["players"][0]["y"], start[0]["y"]);
    EXPECT_GT(a["players"][1]["y"].get<double>(), start[1]["y"].get<double>() + 1) << "up";
    EXPECT_LT(a["players"][1]["x"].get<double>(), start[1]["x"].get<double>() - 1) << "then left";
    EXPECT_FALSE(p.relay.Over()) << p.relay.EndReason();
}

// Every way a player pauses goes through the lockstep: both games stand from the same frame, and
// the other player's CONTINUE resumes both on the same frame.
TEST(OnlineControls, APauseByAnyControlIsForBothAndContinueResumesBoth) {
    const Places& at = PlacesOf();
    struct Case {
        const char* how;
        std::string script;
    };
    const Case cases[] = {
        {"the pause button", Tap(3.0, at.menu)},
        {"Escape", "3.0 press Escape\n3.1 release Escape\n"},
        {"the pad's Start", "3.0 pad-press 0 Start\n3.1 pad-release 0 Start\n"},
        // Away twice: the second leaves the battle standing.
        {"the app going away", "3.0 focus-lost\n3.2 focus-gained\n4.0 focus-lost\n4.2 focus-gained\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        Pair p(Side(dir, "a", 8, c.script), Side(dir, "b", 8, Tap(6.0, at.resume)));
        p.Play(8 * 60 * 2);
        ASSERT_EQ(p.paused[0], p.paused[1]);
        const auto [from, to] = Pair::PauseSpan(p.paused[0]);
        EXPECT_GT(from, 3 * 60);
        // A button acts when the finger lifts (0.1 s after it went down), a key when it goes down.
        EXPECT_LT(from, 3 * 60 + 6 + 14) << "within the input delay";
        EXPECT_GT(to, 6 * 60);
        EXPECT_LT(to, 6 * 60 + 6 + 14);
        EXPECT_EQ(p.game[0]->Report()["state_hash"], p.game[1]->Report()["state_hash"]);
    }
}

// EXIT LEVEL in one game takes both to the tally on the same frame, and the match ends there
// for both as a finished one.
TEST(OnlineControls, ExitInOneGameTakesBothToTheTally) {
    const Places& at = PlacesOf();
    TempDir dir;
    Pair p(Side(dir, "a", 10, Tap(3.0, at.menu) + Tap(4.0, at.leave)), Side(dir, "b", 10));
    p.Play(10 * 60 * 2);
    ASSERT_EQ(p.scenes[0].size(), p.scenes[1].size());
    EXPECT_EQ(p.scenes[0], p.scenes[1]);
    auto a = p.game[0]->Report(), b = p.game[1]->Report();
    EXPECT_EQ(a["scene"], "4_Score");
    EXPECT_EQ(a["state_hash"], b["state_hash"]);
    EXPECT_EQ(a["online"]["reached_tally"], true);
    EXPECT_EQ(b["online"]["reached_tally"], true);
    EXPECT_LT(a["frames"].get<int>(), 10 * 60) << "both left at the tally";
}

}  // namespace iv::test
