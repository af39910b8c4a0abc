// ironvale_gallery: contact sheets of the art, to judge the pixels by eye.
//
//   ironvale_gallery OUT.png [--scale N] [--match a,b]
//
// Writes every sprite of assets/sprites on a dark background with its name (OUT.png) and a mock
// battlefield at 1x (OUT-field.png). --match keeps the sprites whose names contain one of the
// comma-separated parts; --scale (1 ... 8, default 2) enlarges the sheet.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SpriteGallery.h"
#include "platform/render/PngWriter.h"

namespace {
int Usage() {
    std::fputs("usage: ironvale_gallery OUT.png [--scale N] [--match a,b]\n", stderr);
    return 2;
}

bool Matches(const std::string& name, const std::string& parts) {
    size_t at = 0;
    while (at <= parts.size()) {
        const size_t next = std::min(parts.find(',', at), parts.size());
        if (next > at && name.find(parts.substr(at, next - at)) != std::string::npos) return true;
        at = next + 1;
    }
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    std::string out, match;
    int scale = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scale" && i + 1 < argc) {
            scale = std::clamp(std::atoi(argv[++i]), 1, 8);
        } else if (arg == "--match" && i + 1 < argc) {
            match = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && out.empty()) {
            out = arg;
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();

    const std::string assets = IRONVALE_SOURCE_ASSETS;
    std::string error;
    auto font = iv::PixelFont::LoadFile(assets + "/font.txt", error);
    if (!font) {
        std::fprintf(stderr, "ironvale_gallery: %s\n", error.c_str());
        return 2;
    }
    std::vector<std::string> errors;
    auto all = iv::tools::SpriteGallery::LoadAll(assets + "/sprites", errors);
    iv::SpriteLibrary library;
    library.LoadDirectory(assets + "/sprites", errors);
    for (const auto& e : errors) std::fprintf(stderr, "ironvale_gallery: %s\n", e.c_str());
    if (!match.empty()) std::erase_if(all, [&](const iv::Sprite& s) { return !Matches(s.name, match); });

    const auto dot = out.rfind('.');
    const std::string fieldPath = (dot == std::string::npos ? out : out.substr(0, dot)) + "-field.png";
    if (!iv::PngWriter::Write(iv::tools::SpriteGallery::ContactSheet(all, *font, scale), out, error) ||
        !iv::PngWriter::Write(iv::tools::SpriteGallery::Battlefield(library, *font), fieldPath, error)) {
        std::fprintf(stderr, "ironvale_gallery: %s\n", error.c_str());
        return 2;
    }
    std::printf("%s\n%s\n", out.c_str(), fieldPath.c_str());
    return 0;
}
