#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace iv {

MasterLimiter::MasterLimiter(int sampleRate)
    : release(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)))) {}

float MasterLimiter::Shape(float e) {
    if (e <= kKnee) return e;
    const float room = kCeiling - kKnee;
    return kKnee + room * std::tanh((e - kKnee) / room);
}

namespace {
// tanh(t) for t from 0 to kSpan in kSteps equal steps; past the span it is 1 to within 2.3e-7.
// tanh bends down on that side, so a straight line between two exact points stays under it.
constexpr int kSteps = 1024;
constexpr float kSpan = 8;
constexpr float kPerStep = kSteps / kSpan;
const std::array<float, kSteps + 2>& TanhTable() {
    static const auto table = [] {
        std::array<float, kSteps + 2> t{};
        for (int i = 0; i <= kSteps; ++i) t[static_cast<size_t>(i)] = std::tanh(static_cast<float>(i) / kPerStep);
        t[kSteps + 1] = t[kSteps];  // the step after the span's end reads its last point
        return t;
    }();
    return table;
}
}  // namespace

float MasterLimiter::ShapeFast(float e) {
    if (e <= kKnee) return e;
    const float room = kCeiling - kKnee;
    const float at = std::min((e - kKnee) / room, kSpan) * kPerStep;
    const auto i = static_cast<size_t>(at);
    const float f = at - static_cast<float>(i);
    const auto& table = TanhTable();
    return kKnee + room * (table[i] + (table[i + 1] - table[i]) * f);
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
        const float level = ShapeFast(envelope);
        gain = level / envelope;
        samples[i] = std::clamp(x * gain, -level, level);
    }
}

}  // namespace iv
