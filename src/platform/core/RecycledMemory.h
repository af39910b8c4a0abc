// Memory that spent objects give back, kept by size for the next object of about that size.
//
// A battle makes and removes objects many times a second (shots, explosions, labels); each new
// one runs the same constructors in the same place in the engine's lists as before, only its
// bytes come from a block an earlier one of its size gave back instead of from the heap. A block
// first comes from the heap, so a battle's first seconds still allocate and later ones do not.
//
// Blocks are kept per thread (the frame loop's thread is the one that makes scene objects), and
// freed when their thread ends; a block may be given back on another thread than the one that
// took it. Under AddressSanitizer a kept block is poisoned, so touching an object after its
// removal is still reported while its block waits for the next one, and the slack between an
// object's size and its block's is poisoned while the block is in use.
#pragma once

#include <cstddef>

namespace iv {

class RecycledMemory {
public:
    // A block of at least `size` bytes, aligned for any type.
    static void* Take(std::size_t size);
    // Gives back a block that Take(size) handed out, with the same size.
    static void GiveBack(void* block, std::size_t size) noexcept;

    // The bytes of the block Take(size) hands out; sizes beyond the largest kept block are
    // taken from and given back to the heap unchanged.
    static std::size_t BlockSize(std::size_t size);
    static constexpr std::size_t kLargestKept = std::size_t{1} << 20;
    // How many blocks of the size class of `size` this thread keeps for reuse now.
    static std::size_t Kept(std::size_t size);
};

}  // namespace iv
