// Recycled memory: a spent object's block is handed to the next object of its size class and to
// no other, never to two at once, and (under AddressSanitizer) cannot be touched while it waits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/AddressSanitizer.h"
#include "platform/core/RecycledAllocator.h"
#include "platform/core/RecycledMemory.h"
#include "support/TestEngine.h"

namespace iv {
namespace {

struct Small : Component {
    int value = 7;
};
struct Large : Component {
    char payload[200] = {};
};

TEST(RecycledMemory, SizeClassesCoverEachSizeAndKeepBlocksApart) {
    struct Case {
        size_t size, block;
    } cases[] = {{0, 16},
                 {1, 16},
                 {16, 16},
                 {17, 32},
                 {256, 256},
                 {257, 320},
                 {320, 320},
                 {321, 384},
                 {512, 512},
                 {513, 640},
                 {4000, 4096},
                 {1u << 20, 1u << 20},
                 {(1u << 20) + 1, (1u << 20) + 1}};
    for (const Case& c : cases) EXPECT_EQ(RecycledMemory::BlockSize(c.size), c.block) << c.size;

    // A block given back goes to the next taker of its class, and only to one.
    void* a = RecycledMemory::Take(40);
    const size_t keptBefore = RecycledMemory::Kept(40);
    RecycledMemory::GiveBack(a, 40);
    EXPECT_EQ(RecycledMemory::Kept(48), keptBefore + 1);  // 40 and 48 share a class
    void* other = RecycledMemory::Take(64);               // another class does not take it
    EXPECT_NE(other, a);
    void* first = RecycledMemory::Take(48);
    void* second = RecycledMemory::Take(48);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    for (void* p : {other, first, second}) std::memset(p, 0xab, 48);  // each wholly its taker's
    RecycledMemory::GiveBack(other, 64);
    RecycledMemory::GiveBack(first, 48);
    RecycledMemory::GiveBack(second, 48);

    // Beyond the largest class the heap is used directly and nothing is kept.
    const size_t huge = RecycledMemory::kLargestKept + 1;
    const size_t keptHuge = RecycledMemory::Kept(huge);
    RecycledMemory::GiveBack(RecycledMemory::Take(huge), huge);
    EXPECT_EQ(RecycledMemory::Kept(huge), keptHuge);
}

TEST(RecycledMemory, ASpentObjectsMemoryGoesToTheNextOneOfItsSize) {
    test::TestEngine t;
    GameObject& spent = t->CreateObject("A shot with a name longer than any small text");
    const ObjectRef spentRef(spent);
    const void* objectBlock = &spent;
    const void* smallBlock = &spent.AddComponent<Small>();
    const void* largeBlock = &spent.AddComponent<Large>();
    t->Destroy(spent);
    t.RunFrames(1);

    GameObject& next = t->CreateObject("Next");
    EXPECT_EQ(static_cast<const void*>(&next), objectBlock);
    // Each kind of component lands in the block of its own size, made anew: nothing of the
    // spent one shows through.
    Large& large = next.AddComponent<Large>();
    Small& small = next.AddComponent<Small>();
    EXPECT_EQ(static_cast<const void*>(&large), largeBlock);
    EXPECT_EQ(static_cast<const void*>(&small), smallBlock);
    EXPECT_EQ(small.value, 7);
    EXPECT_EQ(next.name, "Next");
    EXPECT_EQ(next.Components().size(), 2u);
    EXPECT_EQ(small.gameObject().RawHandle(), next.RawHandle());
    // A handle to the spent object still reads as null, though its memory is in use again.
    EXPECT_FALSE(spentRef);
}

TEST(RecycledMemory, ListsInRecycledBlocksBehaveAsStandardOnes) {
    RecycledVector<int> a;
    for (int i = 0; i < 1000; ++i) a.push_back(i);
    RecycledVector<int> b = a;
    a.clear();
    a.shrink_to_fit();
    ASSERT_EQ(b.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(b[static_cast<size_t>(i)], i);
}

#if defined(IRONVALE_ASAN)
TEST(RecycledMemory, AKeptBlockAndTheSlackOfAnObjectAreOutOfReach) {
    char* block = static_cast<char*>(RecycledMemory::Take(40));
    EXPECT_FALSE(__asan_region_is_poisoned(block, 40));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 40));  // the class's block is 48 bytes
    RecycledMemory::GiveBack(block, 40);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 20));
    void* again = RecycledMemory::Take(48);
    EXPECT_EQ(again, block);
    EXPECT_FALSE(__asan_region_is_poisoned(again, 48));
    RecycledMemory::GiveBack(again, 48);
}
#endif

}  // namespace
}  // namespace iv
