/*
 * Plays a clip by adding its samples, scaled by a gain, into the buffer given to Advance, keeping
 * its position between calls. Play registers the source with the audio system, and disabling or
 * destroying it unregisters it. While playing it holds its own reference to the clip, so assigning
 * another takes effect at the next Play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace iv {

AudioSource::~AudioSource() { Detach(); }

void AudioSource::Play() {
    // An empty clip must be refused here: looped, it would keep Advance's loop running without
    // end.
    if (!clip || clip->sampleCount() == 0 || !IsActiveAndEnabled() || IsBeingDestroyed()) return;
    playingClip = clip;
    position = 0;
    playing = true;
    if (!system) {
        system = engine().GetSystem<AudioSystem>();
        if (system) system->Register(*this);
    }
}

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
        // Unheard, the clip only runs its course: its samples need not be made at all.
        const size_t length = playingClip->sampleCount();
        // A looping clip of 100 samples at position 90, asked for 30, gives 10, wraps, then gives
        // 20.
        size_t n = std::min(count - done, length - position);
        if (out && gain > 0) {
            const auto& s = playingClip->Samples();
            for (size_t i = 0; i < n; ++i) out[done + i] += s[position + i] * gain;
        }
        done += n;
        position += n;
        if (position >= length) {
            if (loop)
                position = 0;
            else
                Stop();
        }
    }
}

}  // namespace iv
