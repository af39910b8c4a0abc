// The audio mixer: a tree of groups under "Master", with levels exposed by name in dB so game
// code can set them ("VolumeWorld" = -80 silences the world group). Which groups exist and
// which levels are exposed is set up by the game at start-up.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace iv {

class AudioMixer {
public:
    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioMixerGroup& Master() { return *groups.front(); }
    // Adds a group under an existing parent (or returns the group of that name if it exists).
    // An unknown parent puts the group under Master. Groups live as long as the mixer.
    AudioMixerGroup& AddGroup(const std::string& name, const std::string& parentName = "Master");
    AudioMixerGroup* FindGroup(const std::string& name) const;

    // Makes a group's level settable as the parameter `parameterName`; false if no such group.
    bool ExposeParameter(const std::string& parameterName, const std::string& groupName);
    // Sets an exposed level in dB (clamped to -80 .. 20); false, and nothing changes, for a name
    // that is not exposed.
    bool SetFloat(const std::string& parameterName, float dB);
    // Reads an exposed level; false for a name that is not exposed.
    bool GetFloat(const std::string& parameterName, float& dB) const;

private:
    std::vector<std::unique_ptr<AudioMixerGroup>> groups;
    std::map<std::string, AudioMixerGroup*> exposed;
};

}  // namespace iv
