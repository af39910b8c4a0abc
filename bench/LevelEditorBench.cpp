// The level editor's save scan of the 100 x 100 grid (10 000 point queries) and its load of a
// level.csv, on an empty map and on a full one (every cell a tile, a quarter of them bricks of
// four pieces).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "leveltools/LevelEditorNet.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/FakeServices.h"
#include "scenes/BattleLayers.h"
#include "scenes/BattleTemplates.h"
#include "scenes/LevelToolTemplates.h"

namespace iv {
namespace {

struct EditorBench {
    explicit EditorBench(const std::string& folder = "") {
        engine.AddSystem(std::make_unique<PhysicsWorld>(scenes::BattleLayers()));
        FakeServices::Install(engine).application->dataFolder = folder;
        scenes::RegisterBattleTemplates(engine);
        scenes::RegisterLevelToolTemplates(engine);
        editor = &engine.CreateObject("LevelEditor").AddComponent<LevelEditorNet>();
        scenes::UseLevelToolTemplates(*editor);
        editor->scanLayerMask = engine.GetSystem<PhysicsWorld>()->LayerMask("Default", "Tile", "Water", "Ice", "Grass");
    }
    void Fill() {
        const char* tiles[] = {"Block_Gray", "Block_Brick", "Block_Armor", "Block_Grass"};
        for (int y = 1; y <= 100; ++y)
            for (int x = 1; x <= 100; ++x)
                engine.Instantiate(tiles[(x + y) % 4], Vec3{static_cast<float>(x), -static_cast<float>(y), 0});
    }
    ManualClock clock;
    Engine engine{EngineConfig{&clock, 1}};
    LevelEditorNet* editor = nullptr;
};

void BM_SaveScan(benchmark::State& state) {
    EditorBench b;
    if (state.range(0)) b.Fill();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = b.editor->LevelText();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadFullMap(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "ironvale-bench-editor";
    std::filesystem::create_directories(dir);
    {
        EditorBench full;
        full.Fill();
        std::ofstream(dir / LevelEditorNet::kLevelFile, std::ios::binary) << full.editor->LevelText();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<EditorBench>(dir.string());
        state.ResumeTiming();
        b->editor->ConstructLevel();
        state.PauseTiming();
        benchmark::DoNotOptimize(b->engine.Objects().size());
        // One physics step first, as every frame of the game does: tearing down thousands of
        // bodies that have never been stepped is far slower than loading them.
        b->clock.Advance(1.0 / 60);
        b->engine.Frame();
        b.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFullMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iv
