// A sound to play: mono samples in -1 .. 1 at one sample rate. Clips are shared and never
// change once made, so sources and the mixer hold them by shared pointer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace iv {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    size_t sampleCount() const { return samples.size(); }
    // Seconds.
    double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace iv
