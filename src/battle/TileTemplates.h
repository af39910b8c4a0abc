// TileTemplates: the one table of the map's tile templates, read by the battle's map builder and
// eagle ring, and by the construction editor (which registers its own one-piece tiles under the
// same names in its scene): the template's name, the name its instances carry, and their tag.
#pragma once

#include <string_view>

#include "battle/ClassicLevelText.h"

namespace iv {

struct TileTemplate {
    ClassicTile tile;
    std::string_view name;      // the template ("Block_Brick")
    std::string_view instance;  // what an instance is called ("Block_Brick(Clone)")
    std::string_view tag;       // the tag every piece of it carries
};

inline constexpr TileTemplate kTileTemplates[] = {
    {ClassicTile::GrayBlock, "Block_Gray", "Block_Gray(Clone)", "Block_Gray"},
    {ClassicTile::Brick, "Block_Brick", "Block_Brick(Clone)", "Brick"},
    {ClassicTile::Armor, "Block_Armor", "Block_Armor(Clone)", "Armor"},
    {ClassicTile::Grass, "Block_Grass", "Block_Grass(Clone)", "Grass"},
    {ClassicTile::Ice, "Block_Ice", "Block_Ice(Clone)", "Ice"},
    {ClassicTile::IceWater, "Block_IceWater", "Block_IceWater(Clone)", "Water"},
    {ClassicTile::Water, "Block_Water", "Block_Water(Clone)", "Water"},
};

// The row of a tile other than None.
constexpr const TileTemplate& TileTemplateOf(ClassicTile tile) { return kTileTemplates[static_cast<int>(tile) - 1]; }
// The template's name as a text the scenes' fields hold.
inline std::string TileTemplateName(ClassicTile tile) { return std::string(TileTemplateOf(tile).name); }

}  // namespace iv
