#include "platform/core/RecycledMemory.h"

#include <cstdlib>
#include <new>

#include "platform/core/AddressSanitizer.h"

#if defined(IRONVALE_ASAN)
#define IRONVALE_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define IRONVALE_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define IRONVALE_POISON(at, bytes) ((void)(at), (void)(bytes))
#define IRONVALE_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace iv {

namespace {
// Size classes: 16-byte steps up to 256 bytes (most objects and small lists), then four steps
// per doubling up to kLargestKept (a sprite's pixels), so a block wastes at most a fifth.
constexpr std::size_t kSmallStep = 16, kSmallLargest = 256;
constexpr int kSmallClasses = static_cast<int>(kSmallLargest / kSmallStep);
constexpr int kClasses = kSmallClasses + 4 * 12;  // doublings from 256 to 2^20

struct Size {
    int index;  // -1: not kept
    std::size_t bytes;
};

Size ClassOf(std::size_t size) {
    if (size == 0) size = 1;
    if (size <= kSmallLargest) {
        const std::size_t steps = (size + kSmallStep - 1) / kSmallStep;
        return {static_cast<int>(steps) - 1, steps * kSmallStep};
    }
    if (size > RecycledMemory::kLargestKept) return {-1, size};
    int doubling = 8;  // 2^doubling < size <= 2^(doubling + 1)
    while ((std::size_t{1} << (doubling + 1)) < size) ++doubling;
    const std::size_t low = std::size_t{1} << doubling, step = low / 4;
    const std::size_t steps = (size - low + step - 1) / step;  // 1 ... 4
    return {kSmallClasses + 4 * (doubling - 8) + static_cast<int>(steps) - 1, low + steps * step};
}

struct FreeBlock {
    FreeBlock* next;
};

// This thread's kept blocks. The lists free their blocks when the thread ends; anything given
// back after that (a static object destroyed late) goes straight to the heap.
struct Lists {
    FreeBlock* head[kClasses] = {};
    std::size_t count[kClasses] = {};
    ~Lists();
};
thread_local bool listsGone = false;
thread_local Lists lists;

Lists::~Lists() {
    for (int c = 0; c < kClasses; ++c) {
        for (FreeBlock* b = head[c]; b;) {
            IRONVALE_UNPOISON(b, sizeof(FreeBlock));
            FreeBlock* next = b->next;
            std::free(b);
            b = next;
        }
        head[c] = nullptr;
        count[c] = 0;
    }
    listsGone = true;
}

void* FromHeap(std::size_t bytes) {
    if (void* p = std::malloc(bytes)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::size_t RecycledMemory::BlockSize(std::size_t size) { return ClassOf(size).bytes; }

void* RecycledMemory::Take(std::size_t size) {
    const Size c = ClassOf(size);
    if (c.index < 0 || listsGone) return FromHeap(c.bytes);
    Lists& l = lists;
    FreeBlock* b = l.head[c.index];
    if (b) {
        IRONVALE_UNPOISON(b, c.bytes);
        l.head[c.index] = b->next;
        --l.count[c.index];
    } else {
        b = static_cast<FreeBlock*>(FromHeap(c.bytes));
    }
    // The slack after the object stays out of reach while the block is in use.
    IRONVALE_POISON(reinterpret_cast<char*>(b) + size, c.bytes - size);
    return b;
}

void RecycledMemory::GiveBack(void* block, std::size_t size) noexcept {
    if (!block) return;
    const Size c = ClassOf(size);
    IRONVALE_UNPOISON(block, c.bytes);
    if (c.index < 0 || listsGone) {
        std::free(block);
        return;
    }
    Lists& l = lists;
    auto* b = static_cast<FreeBlock*>(block);
    b->next = l.head[c.index];
    l.head[c.index] = b;
    ++l.count[c.index];
    IRONVALE_POISON(b, c.bytes);
}

std::size_t RecycledMemory::Kept(std::size_t size) {
    const Size c = ClassOf(size);
    return c.index < 0 || listsGone ? 0 : lists.count[c.index];
}

}  // namespace iv
