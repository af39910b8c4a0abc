/*
 * Builds the game's engine around fake services in the constructor, then loads the start-up scene
 * on request, running frames only when a test wants the battle.
 */
#include "support/GameHarness.h"

#include "app/AudioSetup.h"
#include "battle/ClassicGame.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/StoreSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "scenes/BattleLayers.h"
#include "scenes/Scenes.h"
#include "scenes/StartupScene.h"

namespace iv::test {

GameHarness::GameHarness(GameHarnessOptions opts) : options(std::move(opts)) {
    Engine& e = t.engine();
    fakes = FakeServices::Install(e, options.platform);
    storePath = options.storePath.empty() ? dir.File("store.db") : options.storePath;
    e.AddSystem(std::make_unique<StoreSystem>(storePath));
    e.AddSystem(std::make_unique<TweenSystem>(e.time()));
    app::InstallAudio(e);
    // Without rendering no EventSystem is added here either, so a test that reads the UI selection
    // needs this option.
    if (options.render) {
        e.AddSystem(std::make_unique<RenderSystem>(e));
        e.AddSystem(std::make_unique<EventSystem>(e));
    }
    e.AddSystem(std::make_unique<PhysicsWorld>(scenes::BattleLayers()));
    scenes::RegisterAll(e, scenes::StartRequest{options.scene, options.level});
}

void GameHarness::Boot() { t->LoadSceneNow(scenes::kStartupScene); }

bool GameHarness::BootIntoBattle(int maxFrames) {
    Boot();
    // The start-up scene hands over to the battle during later frames, so false means maxFrames
    // ran out first.
    return t.RunUntil([&] { return t->ActiveScene() == "3_Game"; }, maxFrames);
}

}  // namespace iv::test
