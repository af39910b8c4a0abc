/*
 * A lock-free sample ring for one writing and one reading thread. Each side stores only its own
 * counter, with release after copying, so the other side's acquire load sees finished samples or
 * freed slots.
 */
#include "platform/audio/AudioRing.h"

#include <algorithm>

namespace iv {

namespace {
size_t PowerOfTwoAtLeast(size_t n) {
    // The size must be a power of two for the mask to replace a modulo; 5 becomes 8.
    size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}
}  // namespace

AudioRing::AudioRing(size_t capacity)
    : buffer(PowerOfTwoAtLeast(std::max<size_t>(capacity, 2))), mask(buffer.size() - 1) {}

size_t AudioRing::Write(const float* samples, size_t count) {
    const size_t h = head.load(std::memory_order_relaxed);
    const size_t t = tail.load(std::memory_order_acquire);
    // The counters run on without wrapping at the buffer's end. With 8 slots, head 10 and tail 5,
    // five samples are waiting and at most 3 more fit, the first in slot 2.
    const size_t n = std::min(count, buffer.size() - (h - t));
    for (size_t i = 0; i < n; ++i) buffer[(h + i) & mask] = samples[i];
    head.store(h + n, std::memory_order_release);
    return n;
}

size_t AudioRing::Read(float* out, size_t count) {
    const size_t t = tail.load(std::memory_order_relaxed);
    const size_t h = head.load(std::memory_order_acquire);
    const size_t n = std::min(count, h - t);
    for (size_t i = 0; i < n; ++i) out[i] = buffer[(t + i) & mask];
    tail.store(t + n, std::memory_order_release);
    return n;
}

size_t AudioRing::Size() const { return head.load(std::memory_order_acquire) - tail.load(std::memory_order_acquire); }

}  // namespace iv
