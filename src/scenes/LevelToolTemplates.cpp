#include "scenes/LevelToolTemplates.h"

#include "platform/physics/BoxCollider2D.h"
#include "scenes/BattleLayers.h"
#include "scenes/BattleTemplates.h"

namespace iv::scenes {

namespace {
// A marker covers its 2 x 2 block whole, so a reader meets it at all four grid points it stands
// for; the flag covers one cell. They stay on the default layer, where the editor's save scans.
void Marker(GameObject& root, const char* sprite, float cells) {
    root.AddComponent<BoxCollider2D>(Vec2{cells, cells});
    AddSprite(root, sprite, 1);
}
}  // namespace

void RegisterLevelToolTemplates(Engine& engine) {
    engine.RegisterTemplate(LevelToolTemplates::kGerb, [](GameObject& o) { Marker(o, "eagle", 2); });
    engine.RegisterTemplate(LevelToolTemplates::kEnemySpawn, [](GameObject& o) { Marker(o, "lt_spawn_red", 2); });
    engine.RegisterTemplate(LevelToolTemplates::kPlayerSpawn, [](GameObject& o) { Marker(o, "lt_spawn_blue", 2); });
    engine.RegisterTemplate(LevelToolTemplates::kPortal, [](GameObject& o) { Marker(o, "lt_portal", 2); });
    engine.RegisterTemplate(LevelToolTemplates::kTank, [](GameObject& o) { Marker(o, "player_c1_up_0", 2); });
    engine.RegisterTemplate(LevelToolTemplates::kFlag, [](GameObject& o) { Marker(o, "hud_flag", 1); });
    engine.RegisterTemplate(LevelToolTemplates::kWaterIce, [](GameObject& o) {
        o.tag = "Water";
        o.layer = LayerIndex(o.engine(), "Water");
        o.AddComponent<BoxCollider2D>(Vec2{1, 1});
        AddSprite(o, "tile_icewater");
    });
}

}  // namespace iv::scenes
