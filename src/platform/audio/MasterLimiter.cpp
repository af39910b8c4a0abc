#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace iv {

MasterLimiter::MasterLimiter(int sampleRate)
    : release(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)))) {}

float MasterLimiter::Shape(float e) {
    if (e <= kKnee) return e;
    const float room = kCeiling - kKnee;
    return kKnee + room * std::tanh((e - kKnee) / room);
}

void MasterLimiter::Process(float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        float x = samples[i];
        if (!std::isfinite(x)) x = 0;  // a broken voice must not deafen the rest
        const float a = std::fabs(x);
        envelope = a > envelope ? a : envelope * release;
        // The envelope is never below the sample, so the output never goes past Shape(envelope)
        // (the clamp only catches the last bit of float rounding).
        if (envelope <= kKnee) {
            gain = 1;
            samples[i] = x;
            continue;
        }
        const float level = Shape(envelope);
        gain = level / envelope;
        samples[i] = std::clamp(x * gain, -level, level);
    }
}

}  // namespace iv
