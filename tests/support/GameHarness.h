// The game booted for a test: the engine on a manual clock with the fake services, a store in a
// temporary folder, physics with the battle's layers, audio, tweens and (optionally) the
// renderer, and every scene registered. Boot() runs the start-up scene like the app does.
//
//   GameHarness g(GameHarnessOptions::Level(1));
//   g.Boot();
//   g.t.RunUntil([&] { return g.t->ActiveScene() == "3_Game"; });
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/GameSession.h"
#include "platform/services/FakeServices.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace iv::test {

struct GameHarnessOptions {
    PlatformKind platform = PlatformKind::DesktopPlayer;
    std::optional<int> level;
    std::string scene;
    bool render = false;    // load the art and draw frames (slower)
    std::string storePath;  // empty: a fresh store in the harness's temporary folder

    static GameHarnessOptions Level(int n) {
        GameHarnessOptions o;
        o.level = n;
        return o;
    }
};

class GameHarness {
public:
    explicit GameHarness(GameHarnessOptions options = {});

    // Loads the start-up scene; the modules come up in its first frame.
    void Boot();
    // Boots and runs until the battle scene is up.
    bool BootIntoBattle(int maxFrames = 10);
    RunState& run() { return GameSession::Of(t.engine()).run; }
    BattleState& battle() { return GameSession::Of(t.engine()).battle; }

    TempDir dir;
    TestEngine t;
    FakeServices fakes;
    std::string storePath;

private:
    GameHarnessOptions options;
};

}  // namespace iv::test
