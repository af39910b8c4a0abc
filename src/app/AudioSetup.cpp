/*
 * Hands a new audio system to the engine, gives its mixer the game's groups and exposed levels,
 * then loads the clips, turning each load error into a warning.
 */
#include "app/AudioSetup.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/AssetFolder.h"
#include "platform/core/Log.h"

namespace iv::app {

AudioSystem& InstallAudio(Engine& engine) {
    auto& audio = engine.AddSystem(std::make_unique<AudioSystem>(engine));
    AudioMixer& mixer = audio.mixer();
    mixer.ExposeParameter("VolumeMaster", "Master");
    for (const char* group : kMixerGroups) {
        mixer.AddGroup(group);
        // World becomes the parameter VolumeWorld; std::string is needed because two character
        // pointers cannot be added.
        mixer.ExposeParameter(std::string("Volume") + group, group);
    }
    std::vector<std::string> errors;
    audio.LoadClips(AssetFolder::AssetPath("sounds"), errors);
    for (const auto& e : errors) logging::Writef(LogLevel::Warn, "sound %s", e.c_str());
    return audio;
}

}  // namespace iv::app
