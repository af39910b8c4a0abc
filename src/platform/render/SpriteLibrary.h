// Every sprite of the game by name: the sheets in assets/sprites/ loaded once at start, plus
// variants made at run time (palette swaps, rotations).
#pragma once

#include <map>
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
    // Adds or replaces one sprite; the pointer stays valid for as long as anyone holds it.
    SpritePtr Add(Sprite sprite);
    // The sprite, or null when there is none by that name.
    SpritePtr Find(const std::string& name) const;
    bool Has(const std::string& name) const { return sprites.count(name) > 0; }
    size_t Size() const { return sprites.size(); }

private:
    int AddAll(std::vector<Sprite> sheet, const std::string& sourceName, std::vector<std::string>& errors);
    std::map<std::string, SpritePtr> sprites;
};

}  // namespace iv
