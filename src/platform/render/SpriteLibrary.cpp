// Sprite library loading and lookup.
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/render/SpriteSheet.h"

namespace iv {

namespace fs = std::filesystem;

// Turns sheet text into named sprites kept in one map. LoadDirectory and AddSheet both parse
// through SpriteSheet and hand the result to AddAll, which refuses names already present, whereas
// a direct Add overwrites. A sheet that fails to parse or a refused sprite leaves a message in
// errors, but a failed folder listing loads nothing.
int SpriteLibrary::LoadDirectory(const std::string& folder, std::vector<std::string>& errors) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt") files.push_back(it->path());
    if (ec) {
        errors.push_back(folder + ": sprite folder cannot be read (" + ec.message() + ")");
        return 0;
    }
    // Directory order is unspecified; sorting makes it repeatable which file wins when two define
    // the same name.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (auto& file : files) {
        std::string error;
        auto sheet = SpriteSheet::LoadFile(file.string(), error);
        if (sheet)
            added += AddAll(std::move(*sheet), file.string(), errors);
        else
            errors.push_back(error);
    }
    return added;
}

int SpriteLibrary::AddSheet(const std::string& text, const std::string& sourceName, std::vector<std::string>& errors) {
    std::string error;
    auto sheet = SpriteSheet::Parse(text, sourceName, error);
    if (!sheet) {
        errors.push_back(error);
        return 0;
    }
    return AddAll(std::move(*sheet), sourceName, errors);
}

int SpriteLibrary::AddAll(std::vector<Sprite> sheet, const std::string& sourceName, std::vector<std::string>& errors) {
    int added = 0;
    for (auto& s : sheet) {
        // Checked just before each Add, so a name repeated within one sheet is caught too.
        if (Has(s.name)) {
            errors.push_back(sourceName + ": sprite \"" + s.name + "\" already exists; the first one is kept");
            continue;
        }
        Add(std::move(s));
        ++added;
    }
    return added;
}

SpritePtr SpriteLibrary::Add(Sprite sprite) {
    // Copied before the move below takes the sprite's contents.
    auto name = sprite.name;
    auto ptr = std::make_shared<const Sprite>(std::move(sprite));
    // Holders of a replaced sprite keep the old picture, while later Find calls return this one.
    sprites[name] = ptr;
    return ptr;
}

SpritePtr SpriteLibrary::Find(const std::string& name) const {
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
}

}  // namespace iv
