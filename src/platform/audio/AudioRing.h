// AudioRing: a fixed-size queue of samples between one writer thread (the game's frame loop)
// and one reader thread (the device's audio callback), without locks, so the callback never
// waits on the game.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace iv {

class AudioRing {
public:
    // Holds up to `capacity` samples (rounded up to a power of two).
    explicit AudioRing(size_t capacity);

    // Writer side: appends up to `count` samples; returns how many fitted.
    size_t Write(const float* samples, size_t count);
    // Reader side: takes up to `count` samples; returns how many there were.
    size_t Read(float* out, size_t count);
    // Samples waiting; exact on either side for its own view.
    size_t Size() const;
    size_t Capacity() const { return buffer.size(); }

private:
    std::vector<float> buffer;
    size_t mask;
    std::atomic<size_t> head{0};  // next write, written by the writer only
    std::atomic<size_t> tail{0};  // next read, written by the reader only
};

}  // namespace iv
