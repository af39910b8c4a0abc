// AudioSource: plays one clip at a time on its object, into a mixer group.
//
// Play state advances with real time (a time scale of 0 does not hold a sound back, so the pause
// jingle is heard while the game stands still). A source stops when it is disabled, its object
// is deactivated, or it is destroyed, at once and with no tail.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace iv {

class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
public:
    ClipPtr clip;
    float volume = 1;  // 0 .. 1
    bool loop = false;
    bool playOnAwake = false;                          // starts playing whenever it becomes enabled and active
    AudioMixerGroup* outputAudioMixerGroup = nullptr;  // null plays straight into Master; not owned

    ~AudioSource() override;

    // Plays `clip` from its start (restarting it when already playing). Does nothing without a
    // clip, or while the source is disabled or its object inactive.
    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    // Playing position in seconds.
    double time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by AudioSystem only: adds `count` samples of the clip, scaled by `gain`, to `out`
    // (null to advance without sound) and moves on; stops at the end of a one-shot clip.
    void Advance(float* out, size_t count, float gain);

private:
    void Detach();
    ClipPtr playingClip;  // the clip being played, kept even if `clip` is changed meanwhile
    size_t position = 0;
    bool playing = false;
    AudioSystem* system = nullptr;
};

}  // namespace iv
