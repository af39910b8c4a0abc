// Where the mixed sound goes: a device, or nowhere. The mixer writes each frame's samples here
// from the main thread.
#pragma once

#include <cstddef>

namespace iv {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Mono samples in -1 .. 1 at the mixer's sample rate, in playing order.
    virtual void Write(const float* samples, size_t count) = 0;
    // Whether what is written can be heard yet (a page's sound starts only with the player's
    // first touch or key); sounds wait for it before they are made ahead of their first use.
    virtual bool Audible() { return true; }
};

}  // namespace iv
