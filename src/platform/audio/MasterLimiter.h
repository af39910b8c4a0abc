// MasterLimiter: keeps the master mix inside the output's range without the harsh edge of
// clipping. Quiet passages go through untouched; above the knee the level bends smoothly
// towards the ceiling, which it never passes, so a burst of overlapping sounds stays loud but
// round. The gain follows the mix's peak envelope: it drops at once with a louder sample (no
// sample can overshoot) and comes back over the release time (no pumping on every wave).
#pragma once

#include <cstddef>

namespace iv {

class MasterLimiter {
public:
    static constexpr float kKnee = 0.6f;      // below this the mix passes unchanged
    static constexpr float kCeiling = 0.95f;  // no output sample goes past this
    static constexpr float kReleaseSeconds = 0.2f;

    explicit MasterLimiter(int sampleRate);

    void Process(float* samples, size_t count);
    // The level that a peak envelope of this height is brought to (the static curve).
    static float Shape(float envelope);
    // The curve as Process applies it: read off a table between exact points, never above Shape
    // (but for float rounding) and within kShapeTolerance of it: a tanh a sample cost a loud
    // two-player mix dearly.
    static float ShapeFast(float envelope);
    static constexpr float kShapeTolerance = 4e-6f;
    // The gain applied to the latest sample (1: untouched).
    float Gain() const { return gain; }

private:
    float release;  // per-sample fall of the envelope
    float envelope = 0;
    float gain = 1;
};

}  // namespace iv
