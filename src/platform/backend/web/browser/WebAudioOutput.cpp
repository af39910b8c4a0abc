#include "platform/backend/web/browser/WebAudioOutput.h"

#include <emscripten.h>

#include "platform/audio/AudioSystem.h"

namespace iv {

namespace {
EM_JS(void, QueueSamples, (const float* samples, int count, int rate), { Module.ivQueueSound(samples, count, rate); });
EM_JS(int, SoundStarted, (), { return Module.ivSoundState() == 'none' ? 0 : 1; });
}  // namespace

void WebAudioOutput::Write(const float* samples, size_t count) {
    if (count > 0) QueueSamples(samples, static_cast<int>(count), AudioSystem::kSampleRate);
}

bool WebAudioOutput::Audible() {
    if (!started) started = SoundStarted() != 0;
    return started;
}

}  // namespace iv
