/*
 * Hands out numbered slots for addresses, reusing the latest freed one first, and changes a slot's
 * generation on removal so that old handles stop matching.
 */
#include "platform/core/Handle.h"

#include "platform/core/Assert.h"
namespace iv {

HandleTable& HandleTable::Instance() {
    static HandleTable table;
    return table;
}

// Fills index 0, so the first Add returns 1.
HandleTable::HandleTable() { slots.emplace_back(); }

Handle HandleTable::Add(void* target) {
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    IV_ASSERT(slots[index].target == nullptr, "a handle is given out only from a free slot");
    slots[index].target = target;
    return Handle{index, slots[index].generation};
}

void HandleTable::Remove(Handle handle) {
    // A stale or repeated removal ends here, so no slot enters freeList twice.
    if (Get(handle) == nullptr) return;
    Slot& slot = slots[handle.index];
    slot.target = nullptr;
    ++slot.generation;
    // After wrapping, skips 0, the null handle's generation.
    if (slot.generation == 0) slot.generation = 1;
    freeList.push_back(handle.index);
}

}  // namespace iv
