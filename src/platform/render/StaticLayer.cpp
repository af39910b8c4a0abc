// Keeping the static drawings' picture, painted again only where they changed.
#include "platform/render/StaticLayer.h"

#include <algorithm>
#include <bit>

#include "platform/core/Screen.h"

namespace iv {

// Keeps a picture of the drawings that stand still and repaints just the tiles where it changed.
// Begin fits it to the screen and must come before Put, which clips to that shape. Put and Remove
// change the entries, Sort orders them, and Offer and OfferOther, called in drawing order, decide
// which entries the picture may hold. Finish then paints the marked tiles. `dirty` and `outside`
// hold a word for each tile row with a bit for each column.
void StaticLayer::Begin(Rgba colour, bool fresh) {
    const PixelRect shape{0, 0, Screen::Width(), Screen::Height()};
    if (picture.width != shape.w || picture.height != shape.h) {
        picture.Resize(shape.w, shape.h);
        fresh = true;
    }
    if (colour.r != background.r || colour.g != background.g || colour.b != background.b || colour.a != background.a)
        fresh = true;
    background = colour;
    screen = shape;
    // Rounded up so that a partly filled last tile counts: were a tile 32 pixels, a width of 100
    // would give 4 columns.
    columns = (screen.w + DrawList::kTile - 1) / DrawList::kTile;
    rows = (screen.h + DrawList::kTile - 1) / DrawList::kTile;
    // Only added to, as Clear may have asked for a full repaint already; Finish takes it back.
    all = all || fresh;
    std::fill(std::begin(outside), std::end(outside), 0);
    repainted = 0;
}

// When nothing lies on the screen the tile numbers are left as they were, so callers must look at
// `area` first.
void StaticLayer::Tiles(const PixelRect& touched, PixelRect& area, uint8_t& tx0, uint8_t& ty0, uint8_t& tx1,
                        uint8_t& ty1) const {
    area = touched.Intersect(screen);
    if (area.Empty()) return;
    tx0 = static_cast<uint8_t>(area.x / DrawList::kTile);
    ty0 = static_cast<uint8_t>(area.y / DrawList::kTile);
    // The last pixel is at x + w - 1; without the -1 an area ending exactly at a tile's edge would
    // take in the next tile.
    tx1 = static_cast<uint8_t>((area.x + area.w - 1) / DrawList::kTile);
    ty1 = static_cast<uint8_t>((area.y + area.h - 1) / DrawList::kTile);
}

void StaticLayer::MarkDirty(const Entry& e) {
    if (!e.paints) return;
    const uint64_t span = DrawList::Columns(e.tx0, e.tx1);
    for (int ty = e.ty0; ty <= e.ty1; ++ty) dirty[ty] |= span;
}

// Keeps the drawing's pointers, not copies of what they point to, and Finish paints through them;
// they must stay valid while the entry is held. A new entry starts outside the picture.
StaticLayer::Entry StaticLayer::EntryOf(const Drawing& d) const {
    Entry e{};
    e.z = d.z;
    e.order = d.order;
    e.serial = d.serial;
    e.sprite = d.sprite;
    e.how = d.how;
    e.prepared = d.prepared;
    // What a mask lets through changes as its caller says, unseen: such a drawing is not kept.
    e.paints = d.sprite && d.prepared && d.prepared->look && !d.how->mask;
    if (e.paints) {
        e.key = d.prepared->key;
        Tiles(d.prepared->touched, e.area, e.tx0, e.ty0, e.tx1, e.ty1);
        e.paints = !e.area.Empty();
    }
    return e;
}

// Replaces the entries whose serial is already held and appends the others. The caller's list is
// left sorted by serial.
void StaticLayer::Put(std::vector<Drawing>& drawings) {
    if (drawings.empty()) return;
    // In one pass whatever their number: a scene's tiles come at once, the water's all change.
    const auto bySerial = [](const Drawing& a, const Drawing& b) { return a.serial < b.serial; };
    std::sort(drawings.begin(), drawings.end(), bySerial);
    std::vector<bool>& taken = scratchTaken;
    taken.assign(drawings.size(), false);
    for (Entry& held : entries) {
        const auto it = std::lower_bound(drawings.begin(), drawings.end(), Drawing{.serial = held.serial}, bySerial);
        if (it == drawings.end() || it->serial != held.serial) continue;
        // The old tiles must be marked before the entry is overwritten, as the new one may lie
        // elsewhere; its new tiles are marked when Offer takes it in.
        if (held.inPicture) MarkDirty(held);
        const Entry e = EntryOf(*it);
        unsorted = unsorted || held.z != e.z || held.order != e.order;
        held = e;
        taken[static_cast<size_t>(it - drawings.begin())] = true;
    }
    for (size_t i = 0; i < drawings.size(); ++i) {
        // Of drawings with the same serial one is used, the first after sorting, which is also the
        // one lower_bound finds above.
        if (taken[i] || (i > 0 && drawings[i].serial == drawings[i - 1].serial)) continue;
        const Entry e = EntryOf(drawings[i]);
        // Drawings that come in order at the end need no sort, so the flag is raised only when one
        // belongs before the last entry.
        unsorted = unsorted || (!entries.empty() && !Before(entries.back().z, entries.back().order,
                                                            entries.back().serial, e.z, e.order, e.serial));
        entries.push_back(e);
    }
}

void StaticLayer::Remove(std::vector<uint64_t>& serials) {
    if (serials.empty()) return;
    std::sort(serials.begin(), serials.end());
    // Erasing keeps the rest in order, so `unsorted` need not change.
    std::erase_if(entries, [&](const Entry& e) {
        if (!std::binary_search(serials.begin(), serials.end(), e.serial)) return false;
        if (e.inPicture) MarkDirty(e);
        return true;
    });
}

void StaticLayer::Clear() {
    entries.clear();
    unsorted = false;
    all = true;
}

void StaticLayer::Sort() {
    if (!unsorted) return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return Before(a.z, a.order, a.serial, b.z, b.order, b.serial); });
    unsorted = false;
}

// The picture lies under everything drawn outside it, so an entry over such a drawing must stay
// out too, and then counts as outside for those after it. With another drawing on columns 3 and 4,
// an entry on 4 and 5 is refused and marks both. This goes by whole tiles, even where no pixels
// meet.
bool StaticLayer::Offer(size_t at) {
    Entry& e = entries[at];
    if (!e.paints) return true;  // nothing to record either
    const uint64_t span = DrawList::Columns(e.tx0, e.tx1);
    uint64_t under = 0;
    for (int ty = e.ty0; ty <= e.ty1; ++ty) under |= outside[ty] & span;
    // One put again came out of the picture (its old tiles are marked already).
    const bool kept = !under;
    // Coming in and going out both change what the tiles show; an entry that stays as it was marks
    // nothing.
    if (kept != e.inPicture) MarkDirty(e);
    e.inPicture = kept;
    if (!kept)
        for (int ty = e.ty0; ty <= e.ty1; ++ty) outside[ty] |= span;
    return kept;
}

// For a drawing that is not an entry here: its tiles are closed to the entries offered after it.
void StaticLayer::OfferOther(const PixelRect& touched) {
    PixelRect area;
    uint8_t tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;
    Tiles(touched, area, tx0, ty0, tx1, ty1);
    if (area.Empty()) return;
    const uint64_t span = DrawList::Columns(tx0, tx1);
    for (int ty = ty0; ty <= ty1; ++ty) outside[ty] |= span;
}

void StaticLayer::Finish() {
    if (all)
        for (int ty = 0; ty < rows; ++ty) dirty[ty] = DrawList::Columns(0, columns - 1);
    all = false;
    int count = 0;
    for (int ty = 0; ty < rows; ++ty) count += std::popcount(dirty[ty]);
    repainted = count;
    if (count == 0) return;
    // The dirty tiles afresh: the background, then the picture's drawings on them in order.
    const uint64_t seed = DrawKey().Add(background).value;
    Painter painter(picture, PainterMode::Fast);
    for (int ty = 0; ty < rows; ++ty) {
        uint64_t* row = &folds[static_cast<size_t>(ty) * DrawList::kColumns];
        DrawList::EachRun(dirty[ty], [&](int from, int to) {
            std::fill(row + from, row + to, seed);
            painter.FillExact(DrawList::TileRun(ty, from, to, screen), background);
        });
    }
    for (const Entry& e : entries) {
        if (!e.inPicture) continue;
        const uint64_t span = DrawList::Columns(e.tx0, e.tx1);
        for (int ty = e.ty0; ty <= e.ty1; ++ty) {
            const uint64_t mask = dirty[ty] & span;
            if (!mask) continue;
            uint64_t* row = &folds[static_cast<size_t>(ty) * DrawList::kColumns];
            // m &= m - 1 clears the lowest set bit, so the mask 0110 visits column 1, then 2.
            for (uint64_t m = mask; m; m &= m - 1) {
                const int tx = std::countr_zero(m);
                row[tx] = DrawList::Fold(row[tx], e.key);
            }
            DrawList::EachRun(mask, [&](int from, int to) {
                // Cut to the dirty tiles, because a translucent drawing painted again over a tile
                // that was kept would be blended twice.
                const PixelRect within = DrawList::TileRun(ty, from, to, screen).Intersect(e.area);
                if (!within.Empty()) painter.DrawPreparedWithin(*e.sprite, *e.how, *e.prepared, within);
            });
        }
    }
    // Marks last until here, so those made by Put, Remove and Offer all count towards one repaint.
    std::fill(std::begin(dirty), std::end(dirty), 0);
}

}  // namespace iv
