// The queue between the game's mixer and the sound device's callback thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/audio/AudioRing.h"

namespace iv {
namespace {

// Checks that samples leave the ring in the order they entered, first with hand-counted blocks on
// one thread, then with one thread writing while another reads. Write and Read return how many
// samples they moved, and callers go on from that count.
TEST(AudioRing, KeepsOrderAcrossTheWrapAndRefusesWhatDoesNotFit) {
    AudioRing ring(8);
    std::vector<float> in = {1, 2, 3, 4, 5, 6};
    float out[8] = {};
    EXPECT_EQ(ring.Write(in.data(), 6), 6u);
    EXPECT_EQ(ring.Read(out, 4), 4u);
    // Two samples are left of the first six, so these six fill the ring to its eight.
    EXPECT_EQ(ring.Write(in.data(), 6), 6u);  // wraps
    EXPECT_EQ(ring.Write(in.data(), 6), 0u) << "full";
    EXPECT_EQ(ring.Size(), 8u);
    EXPECT_EQ(ring.Read(out, 8), 8u);
    const float expected[] = {5, 6, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(ring.Read(out, 8), 0u) << "empty";
}

TEST(AudioRing, OneWriterAndOneReaderThreadSeeEverySampleOnce) {
    AudioRing ring(256);
    constexpr int kTotal = 200000;
    std::thread writer([&] {
        int next = 0;
        while (next < kTotal) {
            float block[64];
            int n = std::min(64, kTotal - next);
            for (int i = 0; i < n; ++i) block[i] = static_cast<float>(next + i);
            // Advances only by what was accepted; the refused tail is built again in the next
            // block.
            next += static_cast<int>(ring.Write(block, static_cast<size_t>(n)));
        }
    });
    int expected = 0;
    bool inOrder = true;
    while (expected < kTotal) {
        float block[100];
        size_t got = ring.Read(block, 100);
        for (size_t i = 0; i < got; ++i) inOrder &= block[i] == static_cast<float>(expected++);
    }
    writer.join();
    EXPECT_TRUE(inOrder);
}

}  // namespace
}  // namespace iv
