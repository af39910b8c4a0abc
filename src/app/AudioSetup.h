// The game's sound set-up: the mixer groups the channels play into, their exposed levels, and
// the clips synthesised from assets/sounds.
#pragma once

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace iv::app {

// Mixer groups under Master, each with its exposed level ("Volume" + group name).
inline constexpr const char* kMixerGroups[] = {"Music", "General", "World", "Players"};

// Adds the audio system to the engine with the game's mixer and clips. A broken or missing sound
// file is reported on stderr and that clip is left out; the game plays on.
AudioSystem& InstallAudio(Engine& engine);

}  // namespace iv::app
