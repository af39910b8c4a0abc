/*
 * Steps a position through the clip held in playingClip and adds its samples to the caller's
 * buffer. Play registers the source with the audio system on first use, and Advance moves it on
 * block by block. Detach takes it off the system's list of raw pointers, so disabling and
 * destruction both go through it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace iv {

AudioSource::~AudioSource() { Detach(); }

void AudioSource::Play() {
    if (!clip || clip->sampleCount() == 0 || !IsActiveAndEnabled() || IsBeingDestroyed()) return;
    playingClip = clip;
    position = 0;
    playing = true;
    if (!system) {
        system = engine().GetSystem<AudioSystem>();
        if (system) system->Register(*this);
    }
}

// Leaves the source registered, because Advance can land here while FrameEnd walks the list.
void AudioSource::Stop() {
    playing = false;
    position = 0;
    playingClip.reset();
}

double AudioSource::time() const {
    return playingClip && playingClip->sampleRate > 0 ? static_cast<double>(position) / playingClip->sampleRate : 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Detach();
}

void AudioSource::OnDestroy() {
    Stop();
    Detach();
}

void AudioSource::Detach() {
    if (system) system->Unregister(*this);
    system = nullptr;
}

void AudioSource::Advance(float* out, size_t count, float gain) {
    size_t done = 0;
    while (playing && done < count) {
        const auto& s = playingClip->Samples();
        // With 100 samples, position 90 and a count of 30, a looping clip gives 10, then 20 from
        // its start.
        size_t n = std::min(count - done, s.size() - position);
        if (out && gain > 0)
            for (size_t i = 0; i < n; ++i) out[done + i] += s[position + i] * gain;
        done += n;
        position += n;
        if (position >= s.size()) {
            if (loop)
                position = 0;
            else
                Stop();
        }
    }
}

}  // namespace iv
