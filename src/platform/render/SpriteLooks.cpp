// Making a sprite's looks.
#include "platform/render/SpriteLooks.h"

#include <algorithm>
#include <atomic>

#include "platform/render/Sprite.h"

namespace iv {

namespace {
// The painter's tint, as the blend has always computed it: each channel times the tint's,
// rounded, and the alpha by the same rule.
Rgba Tinted(Rgba s, Rgba t) {
    unsigned a = s.a * t.a + 127;
    a = (a + (a >> 8)) >> 8;
    if (a == 0) return Rgba{0, 0, 0, 0};
    return Rgba{static_cast<uint8_t>((s.r * t.r + 127) / 255), static_cast<uint8_t>((s.g * t.g + 127) / 255),
                static_cast<uint8_t>((s.b * t.b + 127) / 255), static_cast<uint8_t>(a)};
}

void Make(const Sprite& s, SpriteLook& look) {
    const int turns = look.turns;
    // The turned picture's size, stretched over the look's.
    const int tw = (turns % 2) ? s.height : s.width;
    const int th = (turns % 2) ? s.width : s.height;
    const int lw = look.width, lh = look.height;
    look.pixels.resize(static_cast<size_t>(lw) * lh);
    look.blendShares.resize(look.pixels.size());
    look.rowStart.assign(static_cast<size_t>(lh) + 1, 0);
    look.runs.clear();
    look.opaque = true;
    for (int v = 0; v < lh; ++v) {
        look.rowStart[v] = static_cast<uint32_t>(look.runs.size());
        const int pv = static_cast<int>(static_cast<int64_t>(v) * th / lh);
        for (int u = 0; u < lw; ++u) {
            const int pu = static_cast<int>(static_cast<int64_t>(u) * tw / lw);
            // (pu, pv) of the turned picture: mirrored first, then mapped back through the turn.
            const int mu = look.flipX ? tw - 1 - pu : pu, mv = look.flipY ? th - 1 - pv : pv;
            int sx = mu, sy = mv;
            switch (turns) {
                case 1: sx = mv, sy = s.height - 1 - mu; break;
                case 2: sx = s.width - 1 - mu, sy = s.height - 1 - mv; break;
                case 3: sx = s.width - 1 - mv, sy = mu; break;
                default: break;
            }
            const Rgba p = Tinted(s.pixels[static_cast<size_t>(sy) * s.width + sx], look.tint);
            look.pixels[static_cast<size_t>(v) * lw + u] = p;
            const unsigned a = p.a;
            look.blendShares[static_cast<size_t>(v) * lw + u] = {
                {static_cast<uint16_t>(p.r * a + 127), static_cast<uint16_t>(p.g * a + 127),
                 static_cast<uint16_t>(p.b * a + 127), static_cast<uint16_t>(255 - a)}};
            if (p.a != 255) look.opaque = false;
            if (p.a == 0) continue;
            const bool opaque = p.a == 255;
            SpriteRun* last = look.runs.size() > look.rowStart[v] ? &look.runs.back() : nullptr;
            if (last && last->opaque == opaque && last->x + last->length == u)
                ++last->length;
            else
                look.runs.push_back(SpriteRun{static_cast<uint16_t>(u), 1, opaque});
        }
    }
    look.rowStart[lh] = static_cast<uint32_t>(look.runs.size());
}
}  // namespace

uint64_t SpriteLooks::NextIdentity() {
    // Atomic, so that a sprite may be made on any thread.
    static std::atomic<uint64_t> next{0};
    return ++next;
}

const SpriteLook& SpriteLooks::Get(const Sprite& sprite, int turns, bool flipX, bool flipY, Rgba tint, int width,
                                   int height) const {
    // Looks made from pixels the sprite no longer holds are dropped.
    if (madeFrom != sprite.pixels.data()) {
        looks.clear();
        madeFrom = sprite.pixels.data();
        ++generation;
    }
    ++uses;
    for (auto& look : looks)
        if (look->turns == turns && look->flipX == flipX && look->flipY == flipY && look->tint == tint &&
            look->width == width && look->height == height) {
            look->lastUse = uses;
            return *look;
        }
    // A new look takes the place of the one unused longest once enough are kept (a blinking
    // tint makes a new one each frame, in the old one's memory).
    SpriteLook* target;
    if (looks.size() < kKept) {
        if (looks.empty()) looks.reserve(kKept);  // one allocation for the list, not four as it grows
        looks.push_back(std::make_unique<SpriteLook>());
        target = looks.back().get();
    } else {
        target = std::min_element(looks.begin(), looks.end(), [](const auto& a, const auto& b) {
                     return a->lastUse < b->lastUse;
                 })->get();
        ++generation;
    }
    target->turns = turns;
    target->flipX = flipX;
    target->flipY = flipY;
    target->tint = tint;
    target->width = width;
    target->height = height;
    target->lastUse = uses;
    Make(sprite, *target);
    return *target;
}

}  // namespace iv
