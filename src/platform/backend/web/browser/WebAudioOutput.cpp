#include "platform/backend/web/browser/WebAudioOutput.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"

namespace iv {

namespace {
// `peak`: the loudest sample of the batch, which the page keeps as a mark for its test.
EM_JS(void, QueueSamples, (const float* samples, int count, int rate, float peak),
      { Module.ivQueueSound(samples, count, rate, peak); });
EM_JS(int, SoundStarted, (), { return Module.ivSoundState() == 'none' ? 0 : 1; });
}  // namespace

void WebAudioOutput::Write(const float* samples, size_t count) {
    batch.insert(batch.end(), samples, samples + count);
    if (batch.size() < kBatchSamples) return;
    float peak = 0;
    for (float s : batch) peak = std::max(peak, std::fabs(s));
    QueueSamples(batch.data(), static_cast<int>(batch.size()), AudioSystem::kSampleRate, peak);
    batch.clear();
}

bool WebAudioOutput::Audible() {
    if (!started) started = SoundStarted() != 0;
    return started;
}

}  // namespace iv
