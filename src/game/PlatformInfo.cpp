/*
 * Answers questions about the running platform through the engine's Services system, looked up
 * afresh on each call. Without that system the three platform tests return false, while the text
 * methods fall back to "DesktopPlayer" and the built-in IRONVALE_VERSION.
 */
#include "game/PlatformInfo.h"

#include "platform/services/Services.h"

namespace iv {

namespace {
const Application* App(const Engine& engine) {
    auto* services = engine.GetSystem<Services>();
    // Null means the engine has no Services system, so callers test the result first.
    return services ? &services->application() : nullptr;
}
}  // namespace

bool PlatformInfo::IsDesktopEditor(const Engine& engine) {
    auto* app = App(engine);
    return app && app->Platform() == PlatformKind::DesktopEditor;
}

bool PlatformInfo::IsAndroid(const Engine& engine) {
    auto* app = App(engine);
    return app && app->Platform() == PlatformKind::Android;
}

bool PlatformInfo::IsIPhone(const Engine& engine) {
    auto* app = App(engine);
    return app && app->Platform() == PlatformKind::IPhone;
}

std::string PlatformInfo::PlatformText(const Engine& engine) {
    auto* app = App(engine);
    return app ? PlatformName(app->Platform()) : "DesktopPlayer";
}

std::string PlatformInfo::VersionText(const Engine& engine) {
    auto* app = App(engine);
    return app ? app->VersionText() : IRONVALE_VERSION;
}

}  // namespace iv
