// AudioSystem: the clip catalogue, the mixer, and the playing sources. At the end of every frame
// it advances every playing source by that frame's real time and mixes them into one block of
// samples, which goes through the master limiter (never out of range, never clipped) to the
// output when there is one (a device) and is kept for inspection.
// Headless runs have no output but the same play state and timing.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MasterLimiter.h"
#include "platform/core/EngineSystem.h"

namespace iv {

class AudioOutput;
class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
public:
    static constexpr int kSampleRate = 44100;

    explicit AudioSystem(Engine& engine) : world(engine), limiter(kSampleRate) {}
    ~AudioSystem() override;

    AudioMixer& mixer() { return audioMixer; }

    // ---- Clips -------------------------------------------------------------------------------
    void AddClip(ClipPtr clip);
    // The clip of that name, or null (logged once per name).
    ClipPtr Clip(const std::string& name) const;
    bool HasClip(const std::string& name) const { return clips.count(name) > 0; }
    // Every "<name>.txt" of a folder as clip <name>. A broken file is reported in `errors` and
    // skipped; returns the number of clips made. Each file is read and checked now and its clip
    // known at once; the samples are made when a clip is first mixed, or, once there is an
    // output to hear them, ahead of that by a worker thread in the background (in the browser
    // build, which has no threads, by the frames: a clip at the end of each). Start-up does not
    // wait for them, and a run nobody hears (headless) never makes them.
    size_t LoadClips(const std::string& folder, std::vector<std::string>& errors);
    const std::map<std::string, ClipPtr>& Clips() const { return clips; }

    // ---- Output ------------------------------------------------------------------------------
    // Not owned; null for none.
    void SetOutput(AudioOutput* output);
    // The samples mixed at the end of the latest frame, as the output gets them.
    const std::vector<float>& LastMix() const { return block; }
    // Whether anyone hears the mix: without a device, and when off, each source only moves on
    // through its clip (it ends when it would have) and nothing is mixed; LastMix stays empty.
    void SetListened(bool value) { listened = value; }
    // While silenced (a full-screen ad covers the game) every source plays on unheard, so a
    // looping one is heard again, where it has got to, once the silence ends.
    void SetSilenced(bool value) { silenced = value; }
    bool Silenced() const { return silenced; }
    const MasterLimiter& masterLimiter() const { return limiter; }
    size_t PlayingCount() const;

    void FrameEnd() override;

    // Called by AudioSource only.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

private:
    Engine& world;
    AudioMixer audioMixer;
    MasterLimiter limiter;
    std::map<std::string, ClipPtr> clips;
    mutable std::map<std::string, bool> reportedMissing;
    std::vector<AudioSource*> sources;
    AudioOutput* device = nullptr;
    std::vector<float> block;
    bool listened = true;
    bool silenced = false;
    double realSeconds = 0;
    int64_t samplesMixed = 0;
    // The background synthesis; it stops after the clip in hand when the system goes.
    std::vector<std::thread> synthesisers;
    std::atomic<bool> stopSynthesis{false};
    // The samples to make ahead once there is an output; where there are no threads (the
    // browser build), a clip a frame from then on.
    std::vector<std::shared_ptr<ClipSamples>> waitingSynthesis;
    void SynthesiseAhead();
};

}  // namespace iv
