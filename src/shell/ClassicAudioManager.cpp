/*
 * Muting comes first and a delayed call undoes it: both mixer parameters drop to -80, the audio
 * source plays, and SoundOn returns them to 0. A missing mixer or source is skipped.
 */
#include "shell/ClassicAudioManager.h"

#include "platform/audio/AudioMixer.h"

namespace iv {

void ClassicAudioManager::OnEnable() {
    if (acted) return;  // once, when the scene starts
    acted = true;
    SoundOff();
    Invoke("SoundOn", 4, [this] { SoundOn(); });
}

void ClassicAudioManager::SoundOff() {
    if (audioMixer) {
        audioMixer->SetFloat("VolumeWorld", -80);
        audioMixer->SetFloat("VolumePlayers", -80);
    }
    if (audioPlayer) audioPlayer->Play();
}

void ClassicAudioManager::SoundOn() {
    if (!audioMixer) return;
    audioMixer->SetFloat("VolumeWorld", 0);
    audioMixer->SetFloat("VolumePlayers", 0);
}

}  // namespace iv
