/*
 * Hands the engine the builders of the game's scenes and shared templates in one call.
 */
#include "scenes/Scenes.h"

#include "scenes/BattleScene.h"
#include "scenes/BonusShopTemplates.h"
#include "scenes/EditorScene.h"
#include "scenes/LevelEditorScene.h"
#include "scenes/LevelMakerScene.h"
#include "scenes/Menu2PlayersScene.h"
#include "scenes/MenuScene.h"
#include "scenes/MessageBoxTemplates.h"
#include "scenes/ScoreScene.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/StartupScene.h"

namespace iv::scenes {

// Only two registrations use the start request: the startup scene takes it whole, the level maker
// just its CSV file and text. A new scene needs its call here to be known under its name.
void RegisterAll(Engine& engine, const StartRequest& request) {
    RegisterStartupScene(engine, request);
    RegisterBattleScene(engine);
    RegisterMenuScene(engine);
    RegisterMenu2PlayersScene(engine);
    RegisterScoreScene(engine);
    RegisterMessageBoxTemplates(engine);
    RegisterBonusShopTemplates(engine);
    RegisterSelectLevelScene(engine);
    RegisterEditorScene(engine);
    RegisterLevelMakerScene(engine, request.levelCsvFile, request.levelCsvText);
    RegisterLevelEditorScene(engine);
}

}  // namespace iv::scenes
