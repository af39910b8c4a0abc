#include "scenes/Scenes.h"

#include "scenes/Placeholder.h"

namespace iv::scenes {

namespace {
// Until the start-up modules exist, start-up hands straight over to the main menu.
class StartupHandOff : public Component {
public:
    void Start() override { engine().LoadScene("1_Menu"); }
};
}  // namespace

void RegisterAll(Engine& engine) {
    engine.RegisterScene(kStartupScene, [](Engine& e) {
        GameObject& o = e.CreateObject("Placeholder");
        auto& p = o.AddComponent<Placeholder>();
        p.sceneName = kStartupScene;
        p.message = "Start-up: the application modules are not built yet";
        o.AddComponent<StartupHandOff>();
        BuildPlaceholderScreen(e, p.message);
    });
    for (const char* name : {"1_Menu", "1_Menu2Players", "2_SelectLevel", "3_Game", "4_Score", "5_Editor"})
        RegisterPlaceholderScene(engine, name);
}

}  // namespace iv::scenes
