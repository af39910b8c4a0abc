#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/Services.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "scenes/Placeholder.h"
#include "scenes/Scenes.h"

namespace iv::app {

nlohmann::ordered_json ReportState(Engine& engine) {
    nlohmann::ordered_json j;
    j["scene"] = engine.ActiveScene();
    if (scenes::IsPlaceholderScene(engine)) j["placeholder"] = true;
    j["frames"] = engine.FrameCount();
    j["game_seconds"] = engine.time().time;
    return j;
}

namespace {
bool ShouldStop(const Options& o, Engine& engine, double elapsedSeconds) {
    if (engine.input().quitRequested) return true;
    if (auto* services = engine.GetSystem<Services>(); services && services->application().QuitRequested()) return true;
    if (o.frames && engine.FrameCount() >= *o.frames) return true;
    if (o.seconds && elapsedSeconds >= *o.seconds - 1e-9) return true;
    if (!o.untilScene.empty() && engine.ActiveScene() == o.untilScene &&
        engine.SceneLoadedFrame() == engine.FrameCount())
        return true;
    return false;
}
}  // namespace

int RunGame(const Options& options) {
    auto wallStart = std::chrono::steady_clock::now();
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        std::string error;
        script = InputScript::Load(options.inputFile, error);
        if (!script) {
            std::fprintf(stderr, "ironvale: %s\n", error.c_str());
            return 2;
        }
    }

    SystemClock wallClock;
    HeadlessBackend headless(wallClock.LocalNow());
    if (script) headless.SetScript(std::move(*script));
    if (!options.headless)
        std::fprintf(stderr, "ironvale: the window backend is not built yet; running without a window\n");

    Engine engine(EngineConfig{&headless.clock(), options.seed});
    std::string servicesError;
    DesktopServiceOptions serviceOptions{options.dataDir, options.adsFile, options.remoteConfigFile, options.pingHost,
                                         options.dev, !options.headless};
    if (!DesktopServices::Install(engine, serviceOptions, servicesError)) {
        std::fprintf(stderr, "ironvale: %s\n", servicesError.c_str());
        return 2;
    }
    auto& render = engine.AddSystem(std::make_unique<RenderSystem>(engine));
    engine.AddSystem(std::make_unique<EventSystem>(engine));
    scenes::RegisterAll(engine);
    const std::string first = options.scene.empty() ? scenes::kStartupScene : options.scene;
    if (!engine.HasScene(first)) {
        std::fprintf(stderr, "ironvale: no scene named \"%s\"\n", first.c_str());
        return 2;
    }
    engine.LoadSceneNow(first);

    while (!ShouldStop(options, engine, headless.clock().Seconds())) headless.Frame(engine);

    int status = 0;
    if (!options.screenshot.empty()) {
        if (render.FramesRendered() == 0) render.Render();  // a run of zero frames still has a picture
        std::string error;
        if (!PngWriter::Write(render.frame(), options.screenshot, error)) {
            std::fprintf(stderr, "ironvale: screenshot: %s\n", error.c_str());
            status = 2;
        }
    }

    auto report = ReportState(engine);
    report["wall_seconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cout << report.dump() << std::endl;
    return status;
}

}  // namespace iv::app
