// A sound to play: mono samples in -1 .. 1 at one sample rate. Clips are shared and never
// change once made, so sources and the mixer hold them by shared pointer.
//
// A clip from the synthesiser's catalogue is known at once (name, length) but its samples are
// made later: by a worker thread of the audio system in the background, or by whoever asks for
// them first, whichever comes first. Read them through Samples().
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace iv {

// Samples made once, on first demand, by any thread; every caller gets the same ones.
class ClipSamples {
public:
    ClipSamples(size_t count, std::function<std::vector<float>()> make) : count(count), make(std::move(make)) {}
    // Makes the samples now unless made already (or being made elsewhere, which it waits for).
    const std::vector<float>& Get() {
        std::call_once(once, [this] {
            samples = make();
            samples.resize(count, 0.0f);
            make = nullptr;
            made.store(true, std::memory_order_release);
        });
        return samples;
    }
    size_t Count() const { return count; }
    bool Made() const { return made.load(std::memory_order_acquire); }

private:
    size_t count;
    std::function<std::vector<float>()> make;
    std::once_flag once;
    std::vector<float> samples;
    std::atomic<bool> made{false};
};

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // The samples of a clip made whole; empty for one made later (see Samples).
    std::vector<float> samples;
    // Set for a clip whose samples are made later.
    std::shared_ptr<ClipSamples> later;

    // Known before the samples are made.
    size_t sampleCount() const { return later ? later->Count() : samples.size(); }
    // Seconds.
    double length() const { return sampleRate > 0 ? static_cast<double>(sampleCount()) / sampleRate : 0; }
    // The samples, made first if they are not yet.
    const std::vector<float>& Samples() const { return later ? later->Get() : samples; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace iv
