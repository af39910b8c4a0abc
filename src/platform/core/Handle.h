// Generational handles: a saved reference that reads as null once its target is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace iv {

// Index 0 is never handed out, so a default Handle is the null handle.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// Process-wide slot table. Slots are reused with a new generation, so a stale handle fails
// validation instead of resolving to whatever took its place. Single-threaded by design: the
// engine's frame loop is the only thread that touches scene objects.
class HandleTable {
public:
    static HandleTable& Instance();

    Handle Add(void* target);
    // The handle stops resolving at once; other handles to other slots are unaffected.
    void Remove(Handle handle);
    void* Get(Handle handle) const {
        if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
        const Slot& slot = slots[handle.index];
        return slot.generation == handle.generation ? slot.target : nullptr;
    }
    size_t LiveCount() const { return slots.size() - 1 - freeList.size(); }

private:
    HandleTable();
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
};

}  // namespace iv
