// Sprite library loading and lookup.
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "platform/render/SpriteSheet.h"

namespace iv {

namespace fs = std::filesystem;

namespace {

// The baked form, little-endian throughout: "IVSB", the sprite count (u32), then per sprite its
// name (u16 length, bytes), width and height (u16), pivot x, pivot y and pixels per unit (the
// float's bits, u32), its palette (u16 count 1 .. 256, RGBA each) and one palette index a pixel,
// row-major from the top-left. A picture keeps its own few colours, so a pixel is one byte, as
// in the text, with nothing left to read but a table lookup.
static_assert(sizeof(Rgba) == 4, "a palette entry is four bytes");
constexpr char kMagic[4] = {'I', 'V', 'S', 'B'};

// The browser's standard library has no std::bit_cast yet.
template <typename To, typename From>
To BitsAs(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8 & 0xff));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Reads the baked bytes in order; any read past the end leaves it failed.
class Reader {
public:
    Reader(const uint8_t* at, const uint8_t* end) : at(at), end(end) {}
    bool ok() const { return !failed; }
    const uint8_t* position() const { return at; }
    uint32_t U16() {
        const uint8_t* p = Take(2);
        return p ? p[0] | uint32_t{p[1]} << 8 : 0;
    }
    uint32_t U32() {
        const uint32_t low = U16();
        return low | U16() << 16;
    }
    const uint8_t* Take(size_t n) {
        if (failed || static_cast<size_t>(end - at) < n) {
            failed = true;
            return nullptr;
        }
        const uint8_t* p = at;
        at += n;
        return p;
    }

private:
    const uint8_t* at;
    const uint8_t* end;
    bool failed = false;
};

struct Layout {
    std::string_view name;
    uint32_t width = 0, height = 0, colours = 0;
    const uint8_t* palette = nullptr;
    const uint8_t* pixels = nullptr;
    float pivotX = 0, pivotY = 0, ppu = 0;
};

// One sprite's fields; false when the bytes end early or say something no sheet can.
bool ReadOne(Reader& in, Layout& s) {
    const uint32_t nameLength = in.U16();
    const uint8_t* name = in.Take(nameLength);
    s.width = in.U16();
    s.height = in.U16();
    s.pivotX = BitsAs<float>(in.U32());
    s.pivotY = BitsAs<float>(in.U32());
    s.ppu = BitsAs<float>(in.U32());
    s.colours = in.U16();
    if (!in.ok() || nameLength == 0 || s.colours == 0 || s.colours > 256 || !(s.ppu > 0)) return false;
    s.name = {reinterpret_cast<const char*>(name), nameLength};
    s.palette = in.Take(size_t{s.colours} * 4);
    s.pixels = in.Take(size_t{s.width} * s.height);
    return in.ok();
}

// The bytes were walked when they were added, so they hold one whole sprite. An index past the
// palette paints transparent (those entries stay zero), so no pixel needs a check of its own.
Sprite Unpack(std::span<const uint8_t> bytes) {
    Reader in(bytes.data(), bytes.data() + bytes.size());
    Layout s;
    ReadOne(in, s);
    Rgba palette[256] = {};
    std::memcpy(palette, s.palette, size_t{s.colours} * 4);
    Sprite out;
    out.name = std::string(s.name);
    out.width = static_cast<int>(s.width);
    out.height = static_cast<int>(s.height);
    out.pivot = {s.pivotX, s.pivotY};
    out.pixelsPerUnit = s.ppu;
    out.pixels.resize(size_t{s.width} * s.height);
    for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = palette[s.pixels[i]];
    return out;
}

}  // namespace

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

int SpriteLibrary::AddBaked(std::span<const uint8_t> data, std::vector<std::string>& errors) {
    // Walked whole before anything is added, so a damaged library adds nothing: later lookups
    // then read only what this walk has checked.
    Reader in(data.data(), data.data() + data.size());
    const uint8_t* magic = in.Take(sizeof kMagic);
    const uint32_t count = in.U32();
    if (!in.ok() || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        errors.push_back("baked sprites: not a baked sprite library");
        return 0;
    }
    struct Found {
        std::string_view name;
        std::span<const uint8_t> bytes;
    };
    std::vector<Found> found;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* at = in.position();
        Layout s;
        if (!ReadOne(in, s)) {
            errors.push_back("baked sprites: damaged at sprite " + std::to_string(i) + " of " + std::to_string(count));
            return 0;
        }
        found.push_back({s.name, {at, static_cast<size_t>(in.position() - at)}});
    }
    if (in.position() != data.data() + data.size()) {
        errors.push_back("baked sprites: bytes after the last sprite");
        return 0;
    }
    int added = 0;
    for (auto& [name, bytes] : found) {
        if (sprites.find(name) != sprites.end()) {
            errors.push_back("baked sprites: sprite \"" + std::string(name) +
                             "\" already exists; the first one is kept");
            continue;
        }
        sprites.emplace(std::string(name), Entry{nullptr, bytes});
        ++added;
    }
    return added;
}

std::optional<std::string> SpriteLibrary::Baked(std::string& error) const {
    std::string out(kMagic, sizeof kMagic);
    Put32(out, static_cast<uint32_t>(sprites.size()));
    for (auto& [name, entry] : sprites) {
        const SpritePtr s = Find(name);
        if (name.empty() || name.size() > 0xffff || s->width > 0xffff || s->height > 0xffff) {
            error = "sprite \"" + name + "\": name or size too long to bake";
            return std::nullopt;
        }
        std::vector<Rgba> palette;
        std::unordered_map<uint32_t, uint8_t> index;
        std::string pixels(s->pixels.size(), '\0');
        for (size_t i = 0; i < s->pixels.size(); ++i) {
            const Rgba p = s->pixels[i];
            const uint32_t key = BitsAs<uint32_t>(p);
            auto it = index.find(key);
            if (it == index.end()) {
                if (palette.size() == 256) {
                    error = "sprite \"" + name + "\": more than 256 colours";
                    return std::nullopt;
                }
                it = index.emplace(key, static_cast<uint8_t>(palette.size())).first;
                palette.push_back(p);
            }
            pixels[i] = static_cast<char>(it->second);
        }
        if (palette.empty()) palette.push_back(Rgba{});
        Put16(out, static_cast<uint32_t>(name.size()));
        out += name;
        Put16(out, static_cast<uint32_t>(s->width));
        Put16(out, static_cast<uint32_t>(s->height));
        Put32(out, BitsAs<uint32_t>(s->pivot.x));
        Put32(out, BitsAs<uint32_t>(s->pivot.y));
        Put32(out, BitsAs<uint32_t>(s->pixelsPerUnit));
        Put16(out, static_cast<uint32_t>(palette.size()));
        for (Rgba p : palette)
            out += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b), static_cast<char>(p.a)};
        out += pixels;
    }
    return out;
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
    auto name = sprite.name;
    auto ptr = std::make_shared<const Sprite>(std::move(sprite));
    sprites[name] = Entry{ptr, {}};
    return ptr;
}

SpritePtr SpriteLibrary::Find(const std::string& name) const {
    auto it = sprites.find(name);
    if (it == sprites.end()) return nullptr;
    const Entry& e = it->second;
    if (!e.sprite && !e.baked.empty()) e.sprite = std::make_shared<const Sprite>(Unpack(e.baked));
    return e.sprite;
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(sprites.size());
    for (auto& [name, entry] : sprites) out.push_back(name);
    return out;
}

}  // namespace iv
