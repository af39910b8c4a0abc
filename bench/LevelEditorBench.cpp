// The level editor's save scan of the 100 x 100 grid (10 000 point queries) and its load of a
// level.csv, on an empty map and on a full one (every cell a tile, a quarter of them bricks of
// four pieces, or the editor's own save of a grid of markers and tiles, where every cell asks
// physics whether it is free); the level maker's build of the same files, and the teardown of
// what they built. Building and tearing down are linear in the cells: these were quadratic.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "leveltools/LevelEditorNet.h"
#include "leveltools/LevelMakerNet.h"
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

// The full 100 x 100 file: tiles only (0), or 2 x 2 blocks that alternate between the eagle,
// the spawn points and tiles, each marker written into its four cells as the editor saves it (1).
std::string FullMapText(int kind) {
    if (kind == 0) {
        EditorBench full;
        full.Fill();
        return full.editor->LevelText();
    }
    const char* codes[] = {"N", "2", "U", "3", "G", "1", "N", "4"};
    std::string text;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) text += std::string(codes[(x / 2 + y / 2 * 3) % 8]) + ",";
        if (y < 99) text += '\n';
    }
    return text;
}

void BM_LoadFullMap(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "ironvale-bench-editor";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / LevelEditorNet::kLevelFile, std::ios::binary) << FullMapText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<EditorBench>(dir.string());
        state.ResumeTiming();
        b->editor->ConstructLevel();
        state.PauseTiming();
        benchmark::DoNotOptimize(b->engine.Objects().size());
        // One physics step first, as every frame of the game does: tearing down thousands of
        // bodies that have never been stepped is far slower than loading them (Box2D searches
        // its list of moved proxies for each one).
        b->clock.Advance(Time::kFixedDeltaTime);
        b->engine.Frame();
        b.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFullMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Tearing down what the editor loaded from a full file (after a step, as in the game).
void BM_TearDownFullMap(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "ironvale-bench-teardown";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / LevelEditorNet::kLevelFile, std::ios::binary) << FullMapText(static_cast<int>(state.range(0)));
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<EditorBench>(dir.string());
        b->editor->ConstructLevel();
        b->clock.Advance(Time::kFixedDeltaTime);
        b->engine.Frame();
        objects = b->engine.Objects().size();
        state.ResumeTiming();
        b.reset();
    }
    state.counters["objects"] = static_cast<double>(objects);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TearDownFullMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The level maker building the same full files under "World" (--level-csv); its teardown,
// after a step, is timed apart (argument 1: the teardown).
void BM_LevelMakerFullMap(benchmark::State& state) {
    const std::string text = FullMapText(static_cast<int>(state.range(0)));
    const bool teardown = state.range(1) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto clock = std::make_unique<ManualClock>();
        auto engine = std::make_unique<Engine>(EngineConfig{clock.get(), 1});
        engine->AddSystem(std::make_unique<PhysicsWorld>(scenes::BattleLayers()));
        scenes::RegisterBattleTemplates(*engine);
        scenes::RegisterLevelToolTemplates(*engine);
        auto& maker = engine->CreateObject("LevelMaker").AddComponent<LevelMakerNet>();
        scenes::UseLevelToolTemplates(maker);
        maker.txtLevel = text;
        if (!teardown) state.ResumeTiming();
        maker.ConstructLevel();
        if (!teardown) state.PauseTiming();
        benchmark::DoNotOptimize(maker.tilesMade);
        clock->Advance(Time::kFixedDeltaTime);
        engine->Frame();
        if (teardown) state.ResumeTiming();
        engine.reset();
        if (!teardown) state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelMakerFullMap)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iv
