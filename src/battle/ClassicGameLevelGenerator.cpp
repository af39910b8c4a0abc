#include "battle/ClassicGameLevelGenerator.h"

#include "battle/ClassicGame.h"
#include "battle/ClassicLevelText.h"
#include "game/AppModule.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"

namespace iv {

void ClassicGameLevelGenerator::Awake() {
    // Its own creation step: the registry is already filled by the modules.
    MakeLevel(Run().currentLevelNumber);
}

void ClassicGameLevelGenerator::MakeLevel(int levelNumber) {
    int n = levelNumber == 0 ? 1 : levelNumber;
    ConstructLevel(GetLevel(n), n >= ClassicLevelText::kMirrorFromLevel);
}

ClassicLevelText ClassicGameLevelGenerator::GetLevel(int levelNumber) {
    ClassicGame::SetStageForCurrentLevelNumber(Run());
    // Levels past 210 keep cycling through the 35 maps instead of reading past the list.
    const size_t position = static_cast<size_t>(ClassicLevelText::MapNumberForLevel(levelNumber));
    const std::string empty;
    const std::string& text = position < levels.size() ? levels[position] : empty;
    if (text.empty()) std::fprintf(stderr, "ironvale: built-in map %zu is missing\n", position);
    ClassicLevelText builtIn = ClassicLevelText::ParseBuiltIn(text);
    Battle().typesNPCForThisLevel = builtIn.roster;

    if (sApp && Run().constructedLevel > 0) {
        KeyValueStore* store = StoreSystem::Of(engine());
        std::string stored = store ? store->GetString("UserLevel" + std::to_string(Run().constructedLevel), "") : "";
        return ClassicLevelText::ParseUserLevel(stored);
    }
    return builtIn;
}

const std::string& ClassicGameLevelGenerator::TemplateFor(int tile) const {
    static const std::string none;
    switch (static_cast<ClassicTile>(tile)) {
        case ClassicTile::GrayBlock: return grayBlock;
        case ClassicTile::Brick: return brick;
        case ClassicTile::Armor: return armor;
        case ClassicTile::Grass: return grass;
        case ClassicTile::Ice: return ice;
        case ClassicTile::IceWater: return iceWater;
        case ClassicTile::Water: return water;
        case ClassicTile::None: break;
    }
    return none;
}

void ClassicGameLevelGenerator::ConstructLevel(const ClassicLevelText& level, bool inversion) {
    GameObject& map = engine().CreateObject("Map");
    for (const auto& p : level.Placements(inversion)) {
        const std::string& name = TemplateFor(static_cast<int>(p.tile));
        if (name.empty()) continue;
        GameObject* tile = engine().Instantiate(name, {static_cast<float>(p.x), static_cast<float>(p.y), p.z});
        if (tile) tile->SetParent(&map, true);
    }
    map.SetPosition({offset.x, offset.y, 0});
}

}  // namespace iv
