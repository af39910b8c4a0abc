// The enabled static sprite renderers of an engine (SpriteRenderer::SetStatic), which the
// renderer keeps drawn in a picture of their own instead of looking at them each frame, and
// what happened to them since it last looked: which joined or were told of a change (and which
// objects moved, from the engine), and which left. Made on first use, as an engine system;
// frame-loop thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace iv {

class SpriteRenderer;

class StaticSprites final : public EngineSystem {
public:
    static StaticSprites& Of(Engine& engine) {
        if (auto* list = engine.GetSystem<StaticSprites>()) return *list;
        return engine.AddSystem(std::make_unique<StaticSprites>());
    }
    static StaticSprites* Find(const Engine& engine) { return engine.GetSystem<StaticSprites>(); }

    // A renderer joins; `slot` is its place in All() while it stays, `noted` whether it waits
    // in the list of changes.
    void Join(SpriteRenderer& renderer, uint32_t& slot, bool& noted) {
        slot = static_cast<uint32_t>(all.size());
        all.push_back(&renderer);
        slots.push_back(&slot);
        Note(renderer, noted);
    }
    // A renderer that joined or changed, once until taken.
    void Note(SpriteRenderer& renderer, bool& noted) {
        if (noted) return;
        noted = true;
        changed.push_back(&renderer);
        flags.push_back(&noted);
    }
    // A renderer leaves (disabled or removed): told by its creation order, as its memory may go.
    void Leave(SpriteRenderer& renderer, uint32_t slot, bool& noted, uint64_t serial) {
        if (noted) {
            const auto at = std::find(changed.begin(), changed.end(), &renderer) - changed.begin();
            changed.erase(changed.begin() + at);
            flags.erase(flags.begin() + at);
            noted = false;
        }
        left.push_back(serial);
        all[slot] = all.back();
        slots[slot] = slots.back();
        *slots[slot] = slot;
        all.pop_back();
        slots.pop_back();
    }
    // Every static renderer enabled now, in no order.
    const std::vector<SpriteRenderer*>& All() const { return all; }
    // What happened since the last call; the lists are the caller's until the next.
    void Take(std::vector<SpriteRenderer*>& joinedOrChanged, std::vector<uint64_t>& leftSerials) {
        for (bool* noted : flags) *noted = false;
        flags.clear();
        joinedOrChanged.swap(changed);
        changed.clear();
        TakeLeft(leftSerials);
    }
    void TakeLeft(std::vector<uint64_t>& leftSerials) {
        leftSerials.swap(left);
        left.clear();
    }
    bool Pending() const { return !changed.empty() || !left.empty(); }

private:
    std::vector<SpriteRenderer*> all;
    std::vector<uint32_t*> slots;  // each renderer's own record of its place in `all`
    std::vector<SpriteRenderer*> changed;
    std::vector<bool*> flags;  // each changed renderer's own `noted`
    std::vector<uint64_t> left;
};

}  // namespace iv
