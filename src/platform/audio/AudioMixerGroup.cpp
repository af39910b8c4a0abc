/*
 * Turns dB levels into linear gain, multiplied from a group up to the master.
 */
#include "platform/audio/AudioMixerGroup.h"

#include <cmath>

namespace iv {

float AudioMixerGroup::DbToGain(float dB) {
    if (dB <= kSilenceDb) return 0;
    // 20 dB gives 10, -20 dB gives 0.1.
    return std::pow(10.0f, dB / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float g = DbToGain(levelDb);
    return parent ? g * parent->Gain() : g;
}

}  // namespace iv
