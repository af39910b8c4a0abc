// The drawings of the static sprites (SpriteRenderer::SetStatic: a field's tiles), painted once
// into a picture of their own and kept there, so that a tile nothing happens to costs the
// frame's drawing nothing: its renderer is not looked at, its drawing is neither recorded, nor
// folded into the screen's tiles, nor painted again.
//
// The layer keeps the static drawings in drawing order, each worked out when its renderer joined
// or changed. The frame offers them in turn with the other drawings; one goes into the picture
// only when no drawing outside the picture, earlier in the order, touches a tile it touches
// (else it is recorded with the others this frame: grass while a tank drives beneath it). So on
// every tile the picture's drawings come before all the others, and the tile's pixels are the
// picture's with the others painted over it. The draw list then records only the others: each
// tile's fold starts from the picture's fold of its drawings there (the fold the whole order
// gives, as they come first), and a tile that changed starts from the picture instead of the
// background.
//
// The picture is painted again only on the tiles of drawings that came into it, left it or
// changed in it since the last frame: a brick's pieces after its first was hit, a tile built in
// the editor, the water's next picture, the grass a tank left.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"

namespace iv {

class StaticLayer {
public:
    // A static drawing: its place in the drawing order (every drawing's is its own, by
    // `serial`) and what paints it, which must stand while the layer holds it.
    struct Drawing {
        float z = 0;
        int order = 0;
        uint64_t serial = 0;
        const Sprite* sprite = nullptr;  // null: it draws nothing
        const SpriteDraw* how = nullptr;
        const PreparedSprite* prepared = nullptr;
    };
    struct Entry {
        float z;
        int order;
        uint64_t serial;
        uint64_t key;
        const Sprite* sprite;
        const SpriteDraw* how;
        const PreparedSprite* prepared;
        PixelRect area;
        uint8_t tx0, ty0, tx1, ty1;
        bool paints;     // it touches a pixel
        bool inPicture;  // painted in the picture (else recorded with the frame)
    };
    // Whether drawing a comes before b in the drawing order.
    static bool Before(float az, int aorder, uint64_t aserial, float bz, int border, uint64_t bserial) {
        if (az != bz) return az > bz;  // far (large z) first
        if (aorder != border) return aorder < border;
        return aserial < bserial;
    }

    // Starts a frame over `background` on the screen's tiles; `fresh` when nothing painted before
    // may be kept (the first frame, a new shape or painter).
    void Begin(Rgba background, bool fresh);
    // The drawings the layer holds change (between Begin and the first Offer): some join or are
    // worked out again (a serial given twice counts once), some leave (by serial), all leave;
    // Sort puts them back in drawing order. Both lists are reordered.
    void Put(std::vector<Drawing>& drawings);
    void Remove(std::vector<uint64_t>& serials);
    void Clear();
    void Sort();

    // The layer's drawings, in drawing order.
    const std::vector<Entry>& Entries() const { return entries; }
    // The frame offers its drawings in order: the layer's own by their place in Entries() (true
    // when the picture has it, else the frame must record it), and each other one it records.
    bool Offer(size_t entry);
    void OfferOther(const PixelRect& touched);
    // Brings the picture and the folds up to the drawings offered.
    void Finish();

    // What the picture's drawings paint over the background, the screen's shape.
    const Framebuffer& Picture() const { return picture; }
    // Each tile's fold of the background and the picture's drawings on it (DrawList's tiles).
    const uint64_t* Folds() const { return folds.data(); }
    // The drawings the layer holds, and the tiles of the picture the last frame painted again.
    size_t Drawings() const { return entries.size(); }
    int TilesRepainted() const { return repainted; }

private:
    void MarkDirty(const Entry& e);
    Entry EntryOf(const Drawing& d) const;
    void Tiles(const PixelRect& touched, PixelRect& area, uint8_t& tx0, uint8_t& ty0, uint8_t& tx1, uint8_t& ty1) const;

    static constexpr int kRows = DrawList::kRows;
    std::vector<Entry> entries;
    std::vector<bool> scratchTaken;
    bool unsorted = false;
    uint64_t outside[kRows] = {};  // tiles touched so far this frame by drawings outside the picture
    uint64_t dirty[kRows] = {};    // tiles of the picture to paint again
    bool all = true;               // every tile
    Framebuffer picture;
    std::vector<uint64_t> folds = std::vector<uint64_t>(static_cast<size_t>(DrawList::kColumns) * kRows);
    Rgba background{0, 0, 0, 255};
    PixelRect screen{0, 0, Framebuffer::kWidth, Framebuffer::kHeight};
    int columns = 0, rows = 0;
    int repainted = 0;
};

}  // namespace iv
