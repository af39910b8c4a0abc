// The looks of a sprite as the painter draws it: the picture turned, mirrored, tinted and
// stretched to the size it is drawn at, with the runs of each row found once (opaque runs are
// copied whole, translucent ones blended, clear ones skipped). Each sprite keeps the few looks it was drawn in lately;
// a copy of a sprite starts without any, as its pixels may then be changed. A sprite's pixels must not change after it
// has been drawn: make a new sprite instead. Used by the frame loop's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/RecycledAllocator.h"
#include "platform/core/RecycledMemory.h"
#include "platform/render/Color.h"

namespace iv {

struct Sprite;

// A pixel's share of a blend, worked out once: red, green and blue times alpha plus the
// rounding, and 255 - alpha, the weight of what lies under it.
struct alignas(8) BlendShare {
    uint16_t lane[4];
};

struct SpriteRun {
    uint16_t x = 0;
    uint16_t length = 0;
    bool opaque = false;  // every pixel fully covers; else every pixel partly shows
};

// Its lists sit in recycled blocks: each battle's sprites start without looks, and the looks of the
// last one gave theirs back.
struct SpriteLook {
    static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledMemory::GiveBack(block, size); }
    int turns = 0;  // clockwise quarter turns, then the mirrorings
    bool flipX = false;
    bool flipY = false;
    Rgba tint;
    int width = 0;  // as drawn: after turning and stretching (nearest sampling)
    int height = 0;
    // The tinted pixels, alpha as the blend uses it (0 where nothing shows).
    RecycledVector<Rgba> pixels;
    // Each pixel's share of a blend; the painter adds the screen's and divides all at once.
    RecycledVector<BlendShare> blendShares;
    RecycledVector<uint32_t> rowStart;  // height + 1 indices into runs
    RecycledVector<SpriteRun> runs;     // by row, left to right; clear pixels belong to none
    bool opaque = false;                // every pixel fully covers
    uint64_t lastUse = 0;
};

class SpriteLooks {
public:
    SpriteLooks() = default;
    SpriteLooks(const SpriteLooks&) {}
    SpriteLooks& operator=(const SpriteLooks&) {
        looks.clear();
        ++generation;
        identity = NextIdentity();
        return *this;
    }

    // The look of `sprite` (whose member this is) turned, mirrored, tinted and stretched to
    // width x height so; made on first use.
    const SpriteLook& Get(const Sprite& sprite, int turns, bool flipX, bool flipY, Rgba tint, int width,
                          int height) const;
    // Changes whenever a look is dropped or replaced, so a look kept by address can be checked.
    uint64_t Generation() const { return generation; }
    // Never shared by two sprites of one run, however their memory is reused: a picture drawn
    // last frame by this number and at the same place is the same picture (see DrawList). A copy
    // gets a number of its own, as its pixels may then be changed.
    uint64_t Identity() const { return identity; }

private:
    static constexpr size_t kKept = 8;
    mutable RecycledVector<std::unique_ptr<SpriteLook>> looks;
    mutable const void* madeFrom = nullptr;  // the pixels the looks were made from
    mutable uint64_t uses = 0;
    mutable uint64_t generation = 0;
    uint64_t identity = NextIdentity();
    static uint64_t NextIdentity();
};

}  // namespace iv
