#include "scenes/Placeholder.h"

namespace iv::scenes {

void RegisterPlaceholderScene(Engine& engine, const std::string& sceneName) {
    engine.RegisterScene(sceneName, [sceneName](Engine& e) {
        GameObject& o = e.CreateObject("Placeholder");
        auto& p = o.AddComponent<Placeholder>();
        p.sceneName = sceneName;
        p.message = sceneName + ": this screen is not built yet";
    });
}

bool IsPlaceholderScene(const Engine& engine) { return engine.FindObjectOfType<Placeholder>() != nullptr; }

}  // namespace iv::scenes
