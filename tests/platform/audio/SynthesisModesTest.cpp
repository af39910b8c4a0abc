// The game's synthesis against the straightforward one (a power raised at every sample) for
// every shipped sound, and a clip made later against one made at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/TextFiles.h"

namespace iv {
namespace {

constexpr int kRate = AudioSystem::kSampleRate;

std::vector<std::filesystem::path> ShippedSounds() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(IRONVALE_SOURCE_ASSETS) + "/sounds"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SynthesisModes, EveryShippedSoundMatchesTheStraightforwardSynthesis) {
    // Slides with vibrato and arpeggios, beside the shipped files.
    std::vector<std::pair<std::string, std::string>> sounds = {
        {"slides",
         "voice saw freq=90:2400 length=2.5 vib=6:0.7\nvoice square freq=3000:40 length=1.7 start=0.4\n"
         "voice sine freq=220:880 length=3 arp=0,4,7,12:18 trem=5:0.4"}};
    for (const auto& f : ShippedSounds()) sounds.push_back({f.stem().string(), *ReadTextFile(f.string())});
    for (const auto& [name, text] : sounds) {
        std::string error;
        auto fast = SoundSynth::Parse(name, text, kRate, error);
        auto plain = SoundSynth::Parse(name, text, kRate, error, SynthesisMode::Straightforward);
        ASSERT_TRUE(fast && plain) << name << ": " << error;
        ASSERT_EQ(fast->samples.size(), plain->samples.size()) << name;
        double worst = 0, squares = 0;
        for (size_t i = 0; i < fast->samples.size(); ++i) {
            const double d = std::fabs(double{fast->samples[i]} - plain->samples[i]);
            worst = std::max(worst, d);
            squares += d * d;
        }
        const double rms = fast->samples.empty() ? 0 : std::sqrt(squares / fast->samples.size());
        // Float rounding of the same wave: well under the 16-bit step a device plays (3e-5).
        EXPECT_LT(worst, 1e-6) << name;
        EXPECT_LT(rms, 1e-8) << name;
    }
}

TEST(SynthesisModes, AClipMadeLaterIsKnownAtOnceAndSoundsTheSame) {
    const std::string text =
        "tempo 150\nnotes square duty=0.25 vol=0.2 : G4:0.5 C5:0.5 E5:0.5 G5:1\n"
        "voice noise length=0.5 freq=5000:300 vol=0.6 decay=0.1 sustain=0.5 repeat=3:0.4";
    std::string error;
    auto now = SoundSynth::Parse("tune", text, kRate, error);
    auto later = SoundSynth::ParseLater("tune", text, kRate, error);
    ASSERT_TRUE(now && later) << error;
    ASSERT_TRUE(later->later);
    EXPECT_FALSE(later->later->Made());
    EXPECT_EQ(later->sampleCount(), now->sampleCount());
    EXPECT_DOUBLE_EQ(later->length(), now->length());
    EXPECT_EQ(later->Samples(), now->samples);
    EXPECT_TRUE(later->later->Made());
    // Its errors are found before any sample is made.
    EXPECT_FALSE(SoundSynth::ParseLater("bad", "voice sine\nnotes square : A4 Q9", kRate, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(SynthesisModes, TheCatalogueIsReadyBeforeItsSamplesAndGoesWithoutWaitingForThem) {
    ManualClock clock;
    for (int round = 0; round < 3; ++round) {
        Engine engine(EngineConfig{&clock, 1});
        AudioSystem audio(engine);
        std::vector<std::string> errors;
        EXPECT_EQ(audio.LoadClips(std::string(IRONVALE_SOURCE_ASSETS) + "/sounds", errors), ShippedSounds().size());
        const ClipPtr music = audio.Clip("musHiScore");
        ASSERT_TRUE(music);
        EXPECT_GT(music->length(), 7.0);
        if (round == 2) {
            EXPECT_EQ(music->Samples().size(), music->sampleCount());
        }
        // Leaving at once: the background synthesis stops after the clip in hand.
    }
}

struct NullOutput : AudioOutput {
    void Write(const float*, size_t) override {}
};

// Nobody hears a headless run: its sounds play their course (and end when they would) without
// one sample made. Mixed, a sound's samples are the ones made at once from its file; and once
// there is an output every sound is made ahead, to the same samples.
TEST(SynthesisModes, SoundsAreMadeWhenHeardAndSoundTheSame) {
    const std::string folder = std::string(IRONVALE_SOURCE_ASSETS) + "/sounds";
    std::map<std::string, std::vector<float>> madeAtOnce;
    for (const auto& f : ShippedSounds()) {
        std::string error;
        auto clip = SoundSynth::Load(f.string(), AudioSystem::kSampleRate, error);
        ASSERT_TRUE(clip) << error;
        madeAtOnce[clip->name] = clip->samples;
    }
    ManualClock clock;
    const auto frames = [&clock](Engine& engine, int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60);
            engine.Frame();
        }
    };
    {
        Engine engine(EngineConfig{&clock, 1});
        auto& audio = engine.AddSystem(std::make_unique<AudioSystem>(engine));
        audio.SetListened(false);
        std::vector<std::string> errors;
        ASSERT_EQ(audio.LoadClips(folder, errors), madeAtOnce.size());
        auto& source = engine.CreateObject("shot").AddComponent<AudioSource>();
        source.clip = audio.Clip("sndTank_Shoot");
        ASSERT_TRUE(source.clip);
        source.Play();
        const int length = static_cast<int>(std::ceil(source.clip->length() * 60));
        frames(engine, length - 1);
        EXPECT_TRUE(source.isPlaying());
        frames(engine, 1);
        EXPECT_FALSE(source.isPlaying()) << "it ended when it would have";
        for (const auto& [name, clip] : audio.Clips()) EXPECT_FALSE(clip->later && clip->later->Made()) << name;

        // Heard: the clip is made as it is mixed.
        audio.SetListened(true);
        source.Play();
        frames(engine, 2);
        EXPECT_TRUE(source.clip->later->Made());
        EXPECT_EQ(source.clip->Samples(), madeAtOnce["sndTank_Shoot"]);
    }
    {
        Engine engine(EngineConfig{&clock, 1});
        auto& audio = engine.AddSystem(std::make_unique<AudioSystem>(engine));
        NullOutput output;
        std::vector<std::string> errors;
        ASSERT_EQ(audio.LoadClips(folder, errors), madeAtOnce.size());
        audio.SetOutput(&output);
        for (const auto& [name, clip] : audio.Clips()) EXPECT_EQ(clip->Samples(), madeAtOnce[name]) << name;
        audio.SetOutput(nullptr);
    }
}

}  // namespace
}  // namespace iv
