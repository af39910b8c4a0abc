// ClassicAudioManager: silences the world and player sounds for the first 4 s of its scene.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace iv {

class AudioMixer;

class ClassicAudioManager : public Component {
public:
    AudioMixer* audioMixer = nullptr;  // not owned
    ComponentRef<AudioSource> audioPlayer;

    void OnEnable() override;

private:
    void SoundOff();
    void SoundOn();
    bool acted = false;
};

}  // namespace iv
