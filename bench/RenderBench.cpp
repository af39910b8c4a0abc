// Cost of drawing a full battle frame: 676 tiles, 10 tanks, 12 bullets and the HUD.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace {

using namespace iv;

// The scene that all three benchmarks build before their timed loops. The clock is declared before
// the engine, which keeps its address, and so outlives it; render points at a system added to that
// engine.
struct Battle {
    ManualClock clock;
    Engine engine{EngineConfig{&clock, 1}};
    RenderSystem* render = nullptr;

    Battle() {
        // Comes first, because Sprite and Hud look their pictures up through render.
        render = &engine.AddSystem(std::make_unique<RenderSystem>(engine));
        GameObject& cam = engine.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        // The centre of the field: tile rows run from y = -0.5 to -25.5 and columns from x = -12.5
        // to 12.5.
        cam.SetPosition({0, -13, -10});
        cam.AddComponent<Camera>();
        const char* tiles[] = {"brick", "armor", "ice", "grass"};
        // Depth by tile kind. The camera stands at z = -10, so grass at -1 is nearer to it than
        // the tanks at 0, and ice at 1 is farther away.
        const float depth[] = {0, 0, 1, -1};
        for (int row = 1; row <= 26; ++row)
            for (int col = 1; col <= 26; ++col) {
                // Any four neighbours in a row are of four different kinds: row 1 starts 10 % 4 =
                // 2 (ice), then armor, brick and grass.
                int kind = (row * 7 + col * 3) % 4;
                Sprite(tiles[kind], {col - 13.5f, 0.5f - row, depth[kind]});
            }
        // One controller is shared by all ten tanks, each with an Animator of its own.
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("move", {"tank_up", "tank_up_green"}, 10);
        const char* turns[] = {"tank_up", "tank_right", "tank_down", "tank_left"};
        for (int i = 0; i < 10; ++i) {
            // The tanks form a diagonal from (-11, -3) to (10.6, -21), so they overlap tiles of
            // several kinds.
            auto& r = Sprite(turns[i % 4], {-11.0f + 2.4f * i, -3.0f - 2 * i, 0});
            r.gameObject().AddComponent<Animator>().controller = controller;
        }
        for (int i = 0; i < 12; ++i) Sprite("bullet_up", {-12.0f + 2 * i, -13.0f + (i % 5), 0});
        Hud();
    }

    // Returns the renderer so that a caller can reach the new object through it, as the tanks do
    // to add an Animator.
    SpriteRenderer& Sprite(const char* name, Vec3 at) {
        GameObject& o = engine.CreateObject(name);
        o.SetPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = render->sprites().Find(name);
        return r;
    }

    void Text(GameObject& canvas, const char* text, Vec2 at, int scale) {
        GameObject& o = engine.CreateObject("Text", &canvas);
        // Relative to the canvas, the parent of this object, and not to the battlefield.
        o.SetLocalPosition({at.x, at.y, 0});
        o.AddComponent<RectTransform>().size = {200, 30};
        auto& t = o.AddComponent<UIText>();
        t.text = text;
        t.fontScale = scale;
    }

    void Hud() {
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (int i = 0; i < 20; ++i) {
            GameObject& icon = engine.CreateObject("RightPanel_LittleTank_" + std::to_string(i + 1), &canvas);
            // Two columns, at x = 250 and 266, of ten icons each, from y = 200 down to 56; steps
            // of 16 leave a gap of 2 between icons of 14.
            icon.SetLocalPosition({250.0f + 16 * (i % 2), 200.0f - 16 * (i / 2), 0});
            icon.AddComponent<RectTransform>().size = {14, 14};
            icon.AddComponent<UIImage>().sprite = render->sprites().Find("tank_up");
        }
        Text(canvas, "IP 2", {300, -40}, 2);
        Text(canvas, "STAGE 12", {300, -120}, 2);
        Text(canvas, "SCORE 012300", {-340, 220}, 2);
        Text(canvas, "HI 045000", {-340, 190}, 2);
        Text(canvas, "LIVE  STAR  SHIELD  SHOVEL", {-340, -200}, 1);
        GameObject& pause = engine.CreateObject("Pause", &canvas);
        pause.SetLocalPosition({-400, 230, 0});
        pause.AddComponent<RectTransform>().size = {48, 48};
        // No sprite is set here, only a half-transparent white, so the HUD also has a blended
        // area.
        pause.AddComponent<UIImage>().color = Color{1, 1, 1, 0.5f};
    }
};

void BM_RenderBattleFrame(benchmark::State& state) {
    Battle b;
    b.clock.Advance(1.0 / 60.0);
    b.engine.Frame();  // animators have started and shown their first frames
    for (auto _ : state) {
        // Only the drawing is timed: the clock stands still and no engine frame runs, so each pass
        // draws the same scene.
        b.render->Render();
        benchmark::DoNotOptimize(b.render->frame().rgba.data());
    }
}
BENCHMARK(BM_RenderBattleFrame)->Unit(benchmark::kMicrosecond);

// The whole frame loop of that scene (animators included), as the game runs it.
void BM_BattleEngineFrame(benchmark::State& state) {
    // No frame is run beforehand, so the first timed one also includes the start of the animators.
    Battle b;
    for (auto _ : state) {
        b.clock.Advance(1.0 / 60.0);
        b.engine.Frame();
    }
}
BENCHMARK(BM_BattleEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_EncodeScreenshotPng(benchmark::State& state) {
    Battle b;
    // Drawn once, outside the timing, so each pass encodes the same pixels and the result is the
    // cost of the encoder alone.
    b.render->Render();
    for (auto _ : state) benchmark::DoNotOptimize(PngWriter::Encode(b.render->frame()));
}
BENCHMARK(BM_EncodeScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace
