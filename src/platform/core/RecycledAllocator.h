// A standard allocator over RecycledMemory, for the lists and texts inside objects that are made
// and removed many times a second: a spent object's list gives its block back for the next one.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "platform/core/RecycledMemory.h"

namespace iv {

template <class T>
class RecycledAllocator {
public:
    using value_type = T;
    RecycledAllocator() noexcept = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "recycled blocks have the heap's alignment");
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(RecycledMemory::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { RecycledMemory::GiveBack(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const RecycledAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using RecycledVector = std::vector<T, RecycledAllocator<T>>;

}  // namespace iv
