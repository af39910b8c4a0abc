// One group of an AudioMixer: a level in dB that applies to every source routed to it and to
// its child groups.
#pragma once

#include <string>

namespace iv {

class AudioMixerGroup {
public:
    static constexpr float kSilenceDb = -80.0f;  // this level and anything below it is silence
    static constexpr float kMaxDb = 20.0f;

    AudioMixerGroup(std::string groupName, AudioMixerGroup* parentGroup)
        : name(std::move(groupName)), parent(parentGroup) {}

    const std::string name;
    AudioMixerGroup* const parent;  // null for the master group

    float volumeDb() const { return levelDb; }
    void SetVolumeDb(float dB) { levelDb = dB < kSilenceDb ? kSilenceDb : dB > kMaxDb ? kMaxDb : dB; }
    // Linear gain of this group and all its parents.
    float Gain() const;
    static float DbToGain(float dB);

private:
    float levelDb = 0;
};

}  // namespace iv
