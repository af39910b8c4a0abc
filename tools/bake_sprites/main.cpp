// Bakes the sprite sheets of a folder into the library's baked bytes (SpriteLibrary::Baked), so
// the game loads its art without reading any text: as a C++ source file that holds them (OUT
// ending in .cpp), or as the bytes themselves (any other OUT; the browser build packs them with
// its assets, where they download smaller than inside the wasm). Any fault of a sheet fails the
// build here, with its file and line, instead of showing at run time.
//   ironvale_bake_sprites SHEET_FOLDER OUT
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/SpriteLibrary.h"

namespace {

std::string AsSource(const std::string& baked) {
    std::string out =
        "// Made by ironvale_bake_sprites from assets/sprites/ at build time: edit the sheets, not this.\n"
        "#include \"app/BakedSprites.h\"\n\nnamespace iv::app {\n\nnamespace {\n\n"
        "// Every byte as an escape: a string literal compiles far faster than a list of numbers.\n"
        "constexpr char kBaked[] =\n";
    static const char* hex = "0123456789abcdef";
    for (size_t i = 0; i < baked.size(); i += 64) {
        out += "    \"";
        for (size_t j = i; j < baked.size() && j < i + 64; ++j) {
            const auto b = static_cast<unsigned char>(baked[j]);
            out += {'\\', 'x', hex[b >> 4], hex[b & 15]};
        }
        out += "\"\n";
    }
    out +=
        ";\n\n}  // namespace\n\nstd::span<const uint8_t> BakedSprites() {\n"
        "    return {reinterpret_cast<const uint8_t*>(kBaked), sizeof kBaked - 1};\n}\n\n}  // namespace iv::app\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SHEET_FOLDER OUT\n", argv[0]);
        return 2;
    }
    iv::SpriteLibrary library;
    std::vector<std::string> errors;
    library.LoadDirectory(argv[1], errors);
    std::string error;
    auto baked = errors.empty() ? library.Baked(error) : std::nullopt;
    if (!error.empty()) errors.push_back(error);
    if (!baked || library.Size() == 0) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        if (errors.empty()) std::fprintf(stderr, "%s: no sprite sheets\n", argv[1]);
        return 1;
    }
    const std::string target = argv[2];
    const bool source = target.size() > 4 && target.compare(target.size() - 4, 4, ".cpp") == 0;
    const std::string out = source ? AsSource(*baked) : *baked;
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out;
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    std::printf("baked %zu sprites into %zu bytes\n", library.Size(), baked->size());
    return 0;
}
