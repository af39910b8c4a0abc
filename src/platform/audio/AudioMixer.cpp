/*
 * Keeps the groups in a list whose first entry is Master, made by the constructor, and maps
 * parameter names to groups. The groups are held by unique_ptr and none is removed, so the plain
 * pointers kept by child groups and by exposed stay valid as the list grows.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace iv {

AudioMixer::AudioMixer() { groups.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr)); }

AudioMixerGroup& AudioMixer::AddGroup(const std::string& name, const std::string& parentName) {
    // For a name already taken, parentName is ignored and the group stays where it is.
    if (AudioMixerGroup* existing = FindGroup(name)) return *existing;
    AudioMixerGroup* parent = FindGroup(parentName);
    groups.push_back(std::make_unique<AudioMixerGroup>(name, parent ? parent : &Master()));
    return *groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (auto& g : groups)
        if (g->name == name) return g.get();
    return nullptr;
}

bool AudioMixer::ExposeParameter(const std::string& parameterName, const std::string& groupName) {
    AudioMixerGroup* g = FindGroup(groupName);
    if (!g) return false;
    exposed[parameterName] = g;
    return true;
}

bool AudioMixer::SetFloat(const std::string& parameterName, float dB) {
    auto it = exposed.find(parameterName);
    // NaN would pass both comparisons of the clamp in SetVolumeDb and be stored as the level.
    if (it == exposed.end() || std::isnan(dB)) return false;
    it->second->SetVolumeDb(dB);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameterName, float& dB) const {
    auto it = exposed.find(parameterName);
    if (it == exposed.end()) return false;
    dB = it->second->volumeDb();
    return true;
}

}  // namespace iv
