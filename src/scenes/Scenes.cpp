#include "scenes/Scenes.h"

#include "scenes/BattleScene.h"
#include "scenes/EditorScene.h"
#include "scenes/Placeholder.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/StartupScene.h"

namespace iv::scenes {

void RegisterAll(Engine& engine, const StartRequest& request) {
    RegisterStartupScene(engine, request);
    RegisterBattleScene(engine);
    RegisterSelectLevelScene(engine);
    RegisterEditorScene(engine);
    for (const char* name : {"1_Menu", "1_Menu2Players", "4_Score"}) RegisterPlaceholderScene(engine, name);
}

}  // namespace iv::scenes
