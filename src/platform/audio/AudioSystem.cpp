#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace iv {

AudioSystem::~AudioSystem() {
    stopSynthesis = true;
    for (auto& t : synthesisers) t.join();
    // Sources outliving the system (they should not) must not call back into it.
    for (AudioSource* s : sources) s->Stop();
}

void AudioSystem::AddClip(ClipPtr clip) {
    if (clip) clips[clip->name] = std::move(clip);
}

ClipPtr AudioSystem::Clip(const std::string& name) const {
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    if (!reportedMissing[name]) {
        reportedMissing[name] = true;
        logging::Writef(LogLevel::Warn, "no sound clip named \"%s\"", name.c_str());
    }
    return nullptr;
}

size_t AudioSystem::LoadClips(const std::string& folder, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt") files.push_back(it->path());
    if (ec) {
        errors.push_back("cannot read the sound folder " + folder + ": " + ec.message());
        return 0;
    }
    std::sort(files.begin(), files.end());
    size_t made = 0;
    std::vector<std::shared_ptr<ClipSamples>> toMake;
    for (const auto& f : files) {
        std::string error;
        auto clip = SoundSynth::LoadLater(f.string(), kSampleRate, error);
        if (!clip) {
            errors.push_back(error);
            continue;
        }
        if (clip->later) toMake.push_back(clip->later);
        AddClip(std::make_shared<const AudioClip>(std::move(*clip)));
        ++made;
    }
    waitingSynthesis.insert(waitingSynthesis.end(), toMake.begin(), toMake.end());
    if (device) SynthesiseAhead();
    return made;
}

void AudioSystem::SetOutput(AudioOutput* output) {
    device = output;
    if (device) SynthesiseAhead();
}

void AudioSystem::SynthesiseAhead() {
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
    if (waitingSynthesis.empty()) return;
    synthesisers.emplace_back([this, toMake = std::move(waitingSynthesis)] {
        for (const auto& samples : toMake) {
            if (stopSynthesis) return;
            samples->Get();
        }
    });
    waitingSynthesis.clear();
#endif
}

size_t AudioSystem::PlayingCount() const {
    return static_cast<size_t>(
        std::count_if(sources.begin(), sources.end(), [](AudioSource* s) { return s->isPlaying(); }));
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources, &source); }

void AudioSystem::FrameEnd() {
    // After the first frame, so the first picture does not wait for a sound; only where
    // there are no threads and someone can hear them (a page's first frames, before any touch,
    // are then not held up: a sound played before its turn is made when it is played).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    if (device && !waitingSynthesis.empty() && world.FrameCount() > 1 && device->Audible()) {
        waitingSynthesis.front()->Get();
        waitingSynthesis.erase(waitingSynthesis.begin());
    }
#endif
    // Counting from the summed frame times rather than per frame keeps rounding from drifting.
    realSeconds += world.time().unscaledDeltaTime;
    const auto target = static_cast<int64_t>(std::llround(realSeconds * kSampleRate));
    const size_t count = target > samplesMixed ? static_cast<size_t>(target - samplesMixed) : 0;
    samplesMixed += static_cast<int64_t>(count);
    if (!listened && !device) {
        block.clear();
        for (size_t i = 0; i < sources.size(); ++i)
            if (sources[i]->isPlaying()) sources[i]->Advance(nullptr, count, 0);
        return;
    }
    block.assign(count, 0.0f);
    // Index loop: a stopped source stays registered until it is disabled, so the list is stable.
    for (size_t i = 0; i < sources.size(); ++i) {
        AudioSource* s = sources[i];
        if (!s->isPlaying()) continue;
        float gain =
            silenced ? 0.0f
                     : std::clamp(s->volume, 0.0f, 1.0f) *
                           (s->outputAudioMixerGroup ? s->outputAudioMixerGroup->Gain() : audioMixer.Master().Gain());
        s->Advance(block.data(), count, gain);
    }
    limiter.Process(block.data(), block.size());
    for (float& v : block) v = std::clamp(v, -1.0f, 1.0f);  // the output's range, whatever happens
    if (device && count > 0) device->Write(block.data(), count);
}

}  // namespace iv
