// Every sprite of the game by name: the sheets in assets/sprites/ (as text, or baked at build
// time into a compact form), plus variants made at run time (palette swaps, rotations).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace iv {

class SpriteLibrary {
public:
    // Loads every *.txt sheet of the folder in name order. A broken sheet is skipped and its
    // message added to errors; the others still load. Returns the number of sprites added.
    int LoadDirectory(const std::string& folder, std::vector<std::string>& errors);
    // Adds the sheet's sprites; a name that already exists keeps its first picture (and is reported).
    int AddSheet(const std::string& text, const std::string& sourceName, std::vector<std::string>& errors);
    // Adds the sprites of a baked library (Baked()'s bytes, which must outlive the library). Each
    // is only indexed here and unpacked the first time it is found, so start-up pays for none of
    // the pictures it does not show. Damaged bytes are refused whole, with the reason in errors;
    // a name that already exists keeps its first picture. Returns the number of sprites added.
    int AddBaked(std::span<const uint8_t> data, std::vector<std::string>& errors);
    // The whole library in the form AddBaked reads, or nullopt with the reason in error (a
    // picture of more than 256 colours, a name or side too long).
    std::optional<std::string> Baked(std::string& error) const;
    // Adds or replaces one sprite; the pointer stays valid for as long as anyone holds it.
    SpritePtr Add(Sprite sprite);
    // The sprite, or null when there is none by that name.
    SpritePtr Find(const std::string& name) const;
    bool Has(const std::string& name) const { return sprites.count(name) > 0; }
    size_t Size() const { return sprites.size(); }
    // Every name, in order.
    std::vector<std::string> Names() const;

private:
    // A sprite of a baked library stays its bytes until it is first found.
    struct Entry {
        mutable SpritePtr sprite;
        std::span<const uint8_t> baked;
    };
    int AddAll(std::vector<Sprite> sheet, const std::string& sourceName, std::vector<std::string>& errors);
    std::map<std::string, Entry, std::less<>> sprites;
};

}  // namespace iv
