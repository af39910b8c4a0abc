#include "scenes/Scenes.h"

#include "scenes/BattleScene.h"
#include "scenes/LevelEditorScene.h"
#include "scenes/LevelMakerScene.h"
#include "scenes/Menu2PlayersScene.h"
#include "scenes/MenuScene.h"
#include "scenes/MessageBoxTemplates.h"
#include "scenes/Placeholder.h"
#include "scenes/ScoreScene.h"
#include "scenes/StartupScene.h"

namespace iv::scenes {

void RegisterAll(Engine& engine, const StartRequest& request) {
    RegisterStartupScene(engine, request);
    RegisterBattleScene(engine);
    RegisterMenuScene(engine);
    RegisterMenu2PlayersScene(engine);
    RegisterScoreScene(engine);
    RegisterMessageBoxTemplates(engine);
    for (const char* name : {"2_SelectLevel", "5_Editor"}) RegisterPlaceholderScene(engine, name);
    RegisterLevelMakerScene(engine, request.levelCsvFile, request.levelCsvText);
    RegisterLevelEditorScene(engine);
}

}  // namespace iv::scenes
