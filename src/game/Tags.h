// Tags: the tags of the scenes' objects as bits, so a rule asks "is it one of these" with a mask
// instead of comparing texts. The tag itself stays a text on the object (it is scene data, set
// where the object is built); TagOf reads it through the one table of names below.
#pragma once

#include <cstdint>
#include <string_view>

namespace iv {

enum class Tag : uint32_t {
    None = 0,
    Player = 1u << 0,
    Player1 = 1u << 1,  // the names a second player's tank will bring; the detectors know them
    Player2 = 1u << 2,
    NPC = 1u << 3,
    Bullet = 1u << 4,
    NPCBullet = 1u << 5,
    Brick = 1u << 6,
    Armor = 1u << 7,
    BlockGray = 1u << 8,
    Grass = 1u << 9,
    Ice = 1u << 10,
    Water = 1u << 11,
    Gerb = 1u << 12,
    Bonus = 1u << 13,
    GameManager = 1u << 14,
    MainCamera = 1u << 15,
    Lock = 1u << 16,
    UI = 1u << 17,
};

constexpr Tag operator|(Tag a, Tag b) { return static_cast<Tag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b)); }
constexpr Tag operator&(Tag a, Tag b) { return static_cast<Tag>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b)); }

struct TagName {
    Tag tag;
    std::string_view name;  // as the scenes write it
};

inline constexpr TagName kTagNames[] = {
    {Tag::Player, "Player"},
    {Tag::Player1, "Player1"},
    {Tag::Player2, "Player2"},
    {Tag::NPC, "NPC"},
    {Tag::Bullet, "Bullet"},
    {Tag::NPCBullet, "NPCBullet"},
    {Tag::Brick, "Brick"},
    {Tag::Armor, "Armor"},
    {Tag::BlockGray, "Block_Gray"},
    {Tag::Grass, "Grass"},
    {Tag::Ice, "Ice"},
    {Tag::Water, "Water"},
    {Tag::Gerb, "Gerb"},
    {Tag::Bonus, "Bonus"},
    {Tag::GameManager, "GameManager"},
    {Tag::MainCamera, "MainCamera"},
    {Tag::Lock, "Lock"},
    {Tag::UI, "UI"},
};

// The tag of a text; None for one the table does not hold ("Untagged", "").
constexpr Tag TagOf(std::string_view name) {
    for (const TagName& t : kTagNames)
        if (t.name == name) return t.tag;
    return Tag::None;
}
constexpr std::string_view NameOf(Tag tag) {
    for (const TagName& t : kTagNames)
        if (t.tag == tag) return t.name;
    return {};
}
// Whether the tag is one of those in the mask.
constexpr bool IsOneOf(std::string_view name, Tag mask) { return (TagOf(name) & mask) != Tag::None; }

// The tiles of a map: what the eagle's ring clears, the editor paints and the state hash folds.
inline constexpr Tag kTileTags = Tag::Brick | Tag::Armor | Tag::BlockGray | Tag::Grass | Tag::Ice | Tag::Water;
// The tanks.
inline constexpr Tag kTankTags = Tag::Player | Tag::NPC;

}  // namespace iv
