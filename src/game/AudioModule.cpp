/*
 * Turns a sound request into an object made from a channel template, gives it the clip, starts it
 * and schedules its removal. It also hooks the event system so that presses and selection moves
 * are heard, and compares frame numbers to keep that default sound from doubling one already
 * played on the general channel. LoadClips fills the clip fields by name.
 */
#include "game/AudioModule.h"

#include "game/Modules.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/EventSystem.h"

namespace iv {

void AudioModule::Awake() {
    Modules::Register(&Modules::audio, *this);
    AnswerControls();
}

void AudioModule::OnDestroy() {
    // Both handlers are taken out so that the event system keeps no callback of a removed module.
    if (EventSystem* events = EventSystem::Of(engine())) {
        events->onControlPressed = nullptr;
        events->onSelectionMoved = nullptr;
    }
}

void AudioModule::AnswerControls() {
    EventSystem* events = EventSystem::Of(engine());
    if (!events) return;
    // The handlers hold a checked reference instead of a bare pointer, so a call after the
    // module's removal does nothing.
    ComponentRef<AudioModule> self(this);
    // Equal frame numbers mean an interface sound has already played in this frame. This works
    // only when the control's own action runs before this handler.
    events->onControlPressed = [self](GameObject&) {
        if (self && self->generalSoundFrame != self->engine().FrameCount())
            self->PlaySoundGeneral(self->sndMenu_1, 0.5f);
    };
    // The default sounds mark the frame as well, so a press and a move in the same frame give one
    // sound, that of whichever came first.
    events->onSelectionMoved = [self](GameObject&) {
        if (self && self->generalSoundFrame != self->engine().FrameCount())
            self->PlaySoundGeneral(self->sndMenu_Move, 0.5f);
    };
}

void AudioModule::Play(const std::string& channel, const ClipPtr& clip, float delay) {
    // A channel without a template name or a clip that was not loaded makes the request silent,
    // not an error.
    if (channel.empty() || !clip) return;
    // Marked before the object is made, so the frame counts as sounded even when the template
    // yields nothing.
    if (channel == generalAudio) generalSoundFrame = engine().FrameCount();
    GameObject* sound = engine().Instantiate(channel, Position());
    if (!sound) return;
    // A button that changes the scene is still heard whole: interface sounds outlive the scene
    // that played them (each still goes after its lifetime).
    if (channel == generalAudio) engine().DontDestroyOnLoad(*sound);
    if (auto* source = sound->GetComponent<AudioSource>()) {
        // The clip has to be in place before Play starts the source.
        source->clip = clip;
        source->Play();
    }
    // Scheduled even when the object has no audio source, so it does not stay behind.
    engine().Destroy(*sound, delay);
}

void AudioModule::PlayStartLevelMusic() {
    // The two 4.5 s values belong together: SoundOn is due when the music object goes.
    PlaySoundMusic(sndIVMusic_GameStart, 4.5f);
    Invoke("SoundOn", 4.5, [this] { SoundOn(); });
}

void AudioModule::LoadClips() {
    auto* audio = engine().GetSystem<AudioSystem>();
    if (!audio) return;
    // Pairs the address of each clip field with its catalogue name. A new sound needs a row here
    // as well as a field, or this method leaves the field untouched.
    std::pair<ClipPtr*, const char*> table[] = {{&sndIVMusic_GameStart, "sndIVMusic_GameStart"},
                                                {&sndBonus_Life, "sndBonus_Life"},
                                                {&sndBonus_Spawn, "sndBonus_Spawn"},
                                                {&sndExplosion_Eagle, "sndExplosion_Eagle"},
                                                {&sndExplosion_Tank, "sndExplosion_Tank"},
                                                {&sndImpact_ArmorTank, "sndImpact_ArmorTank"},
                                                {&sndImpact_Brick, "sndImpact_Brick"},
                                                {&sndImpact_Edge, "sndImpact_Edge"},
                                                {&sndMenu_1, "sndMenu_1"},
                                                {&sndMenu_2, "sndMenu_2"},
                                                {&sndMenu_Move, "sndMenu_Move"},
                                                {&sndHiScore, "sndHiScore"},
                                                {&sndSFX_1, "sndSFX_1"},
                                                {&sndSFX_2, "sndSFX_2"},
                                                {&sndSFX_3, "sndSFX_3"},
                                                {&sndSFX_4, "sndSFX_4"},
                                                {&sndSFX_Coin, "sndSFX_Coin"},
                                                {&sndSFX_Ice, "sndSFX_Ice"},
                                                {&sndSFX_Pause, "sndSFX_Pause"},
                                                {&sndTank_Move, "sndTank_Move"},
                                                {&sndTank_Shoot, "sndTank_Shoot"},
                                                {&sndTank_Stand, "sndTank_Stand"},
                                                {&sndTank_Upgrade, "sndTank_Upgrade"}};
    for (auto& [field, name] : table) *field = audio->Clip(name);
}

}  // namespace iv
