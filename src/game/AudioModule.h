// AudioModule: plays every sound of the game on one of four channels; each sound is a short-lived
// object made from the channel's template and removed after its lifetime.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace iv {

class AudioModule : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
    // Channel templates.
    std::string generalAudio;
    std::string musicAudio;
    std::string playerAudio;
    std::string worldAudio;

    ClipPtr sndIVMusic_GameStart;
    ClipPtr sndBonus_Life;
    ClipPtr sndBonus_Spawn;
    ClipPtr sndExplosion_Eagle;
    ClipPtr sndExplosion_Tank;
    ClipPtr sndImpact_ArmorTank;
    ClipPtr sndImpact_Brick;
    ClipPtr sndImpact_Edge;
    ClipPtr sndMenu_1;
    ClipPtr sndMenu_2;
    ClipPtr sndHiScore;
    ClipPtr sndSFX_1;
    ClipPtr sndSFX_2;
    ClipPtr sndSFX_3;
    ClipPtr sndSFX_4;
    ClipPtr sndSFX_Coin;
    ClipPtr sndSFX_Ice;
    ClipPtr sndSFX_Pause;
    ClipPtr sndTank_Move;
    ClipPtr sndTank_Shoot;
    ClipPtr sndTank_Stand;
    ClipPtr sndTank_Upgrade;
    ClipPtr sndMenu_Move;  // the selection moved (keys, pad), or the editor painted a cell

    // `delay` is the lifetime of the sound, not a start delay: a longer clip is cut off.
    void PlaySoundGeneral(const ClipPtr& clip, float delay) { Play(generalAudio, clip, delay); }
    void PlaySoundMusic(const ClipPtr& clip, float delay) { Play(musicAudio, clip, delay); }
    void PlaySoundPlayer(const ClipPtr& clip, float delay) { Play(playerAudio, clip, delay); }
    void PlaySoundWorld(const ClipPtr& clip, float delay) { Play(worldAudio, clip, delay); }
    void PlayStartLevelMusic();
    void SoundOn() {}

    // Fills every clip field from the engine's clip catalogue by its own name.
    void LoadClips();

    // Every control answers: a press with sndMenu_1, a move of the selection with sndMenu_Move,
    // unless the control played an interface sound of its own in that frame (a coin, a pause).
    void AnswerControls();
    // The frame of the latest sound on the general channel.
    int64_t generalSoundFrame = -1;

private:
    void Play(const std::string& channel, const ClipPtr& clip, float delay);
};

}  // namespace iv
