// The clip synthesiser and the game's own sound files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"

namespace iv {
namespace {

// Checks sound synthesis in two stages. Small text descriptions are parsed directly into samples,
// whose length, pitch and level are measured, with zero crossings standing in for frequency.
// Descriptions with mistakes are then matched against their exact error messages. The last tests
// go through AudioSystem, which loads a folder of such descriptions and hands out clips by name,
// first with the game's own folder and then with a temporary one holding a good and a broken file.
constexpr int kRate = AudioSystem::kSampleRate;

AudioClip MustParse(const std::string& text) {
    std::string error;
    // Parse reports failure by returning nothing and filling in error. EXPECT is used because
    // ASSERT needs a void function, so a failed parse gives the caller an empty clip.
    auto clip = SoundSynth::Parse("test", text, kRate, error);
    EXPECT_TRUE(clip) << error;
    return clip ? *clip : AudioClip{};
}

int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    // Zero counts as positive, so a run of exact zeros has no crossings. A periodic wave has two
    // per cycle.
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

TEST(SoundSynth, PitchLengthAndSlideComeOutAsWritten) {
    auto tone = MustParse("voice square freq=441 length=1 vol=0.5 attack=0 release=0");
    // Stops here on a wrong length, before the samples are indexed below.
    ASSERT_EQ(tone.sampleCount(), static_cast<size_t>(kRate));
    EXPECT_NEAR(ZeroCrossings(tone.samples, 0, tone.sampleCount()), 2 * 441, 2);
    // Half a second is 220.5 periods, right on an edge of an even square wave; 20 samples further
    // on the level is settled.
    EXPECT_NEAR(std::fabs(tone.samples[kRate / 2 + 20]), 0.5f, 1e-3);

    auto slide = MustParse("voice triangle freq=200:800 length=1");
    int early = ZeroCrossings(slide.samples, 0, kRate / 10);
    int late = ZeroCrossings(slide.samples, kRate * 9 / 10, kRate);
    // The pitch rises fourfold, but each count averages over a tenth of a second, so the measured
    // ratio falls somewhat short of 4.
    EXPECT_GT(late, 3 * early) << "a slide up ends higher than it starts";

    // The length statement outlasts the voice, and the clip is filled up to 0.5 s.
    auto padded = MustParse("length 0.5\nvoice noise length=0.1");
    EXPECT_EQ(padded.sampleCount(), static_cast<size_t>(kRate / 2));
}

TEST(SoundSynth, NotesFollowTheTempoAndRestsLeaveSilence) {
    EXPECT_NEAR(*SoundSynth::NoteFrequency("A4"), 440.0, 1e-9);
    // Four semitones above A4: 440 * 2^(4/12). Bb3 is eleven below it.
    EXPECT_NEAR(*SoundSynth::NoteFrequency("C#5"), 554.365, 1e-3);
    EXPECT_NEAR(*SoundSynth::NoteFrequency("Bb3"), 233.082, 1e-3);
    EXPECT_FALSE(SoundSynth::NoteFrequency("H4"));
    auto tune = MustParse("tempo 120\nnotes square gate=1 release=0 attack=0 : A4:1 R:1 A5:0.5");
    // At tempo 120 a beat lasts 0.5 s, so 1 + 1 + 0.5 beats make 1.25 s.
    ASSERT_EQ(tune.sampleCount(), static_cast<size_t>(kRate * 5 / 4));
    EXPECT_NEAR(ZeroCrossings(tune.samples, 0, kRate / 2), 440, 2);
    // The ten samples left out at each end keep the notes' own edges out of the count.
    EXPECT_EQ(ZeroCrossings(tune.samples, kRate / 2 + 10, kRate - 10), 0) << "the rest";
    // A5 has twice A4's frequency for half the time, hence 440 crossings again.
    EXPECT_NEAR(ZeroCrossings(tune.samples, kRate, kRate * 5 / 4), 440, 2);
}

TEST(SoundSynth, SameTextSameSamples) {
    const char* text = "voice noise freq=3000:200 length=0.3\nvoice square arp=0,4,7:30 length=0.3";
    // Exact equality, noise included: its values must not depend on state carried over from an
    // earlier parse.
    EXPECT_EQ(MustParse(text).samples, MustParse(text).samples);
}

TEST(SoundSynth, BrokenDescriptionsNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Line numbers count from 1. Faults of the clip as a whole carry none, such as a voice ending
    // at 29 + 5 = 34 s.
    const Case cases[] = {
        {"voice square\nvoice kazoo", "line 2: unknown wave \"kazoo\""},
        {"voice square freq=abc", "line 1: bad value \"abc\" for freq"},
        {"voice square vol=2", "line 1: bad value \"2\" for vol"},
        {"voice square loudness=1", "line 1: unknown key \"loudness\""},
        {"# only a comment\n", "no voice or notes"},
        {"notes square : C4 Q9", "line 1: unknown note \"Q9\""},
        {"notes square", "line 1: notes need a list after \" : \""},
        {"length 60\nvoice sine", "line 1: a clip is at most 30 s long"},
        {"voice sine start=29 length=5", "a voice ends after 30 s"},
        {"beep", "line 1: unknown statement \"beep\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SoundSynth::Parse("x", c.text, kRate, error)) << c.text;
        EXPECT_EQ(error, c.expected) << c.text;
    }
}

TEST(GameSounds, EveryClipTheGamePlaysIsThereAndSounds) {
    ManualClock clock;
    Engine engine(EngineConfig{&clock, 1});
    AudioSystem audio(engine);
    std::vector<std::string> errors;
    audio.LoadClips(std::string(IRONVALE_SOURCE_ASSETS) + "/sounds", errors);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Name, shortest and longest sensible length in seconds.
    struct Expect {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // Names are file names without their extension. A new sound file needs a row here, or the
    // count at the end fails.
    const Expect clips[] = {
        {"sndIVMusic_GameStart", 3.0, 4.5},
        {"sndBonus_Life", 0.4, 1.0},
        {"sndBonus_Spawn", 0.1, 1.0},
        {"sndExplosion_Eagle", 0.5, 2.0},
        {"sndExplosion_Tank", 0.3, 0.6},
        {"sndImpact_ArmorTank", 0.05, 0.5},
        {"sndImpact_Brick", 0.05, 0.5},
        {"sndImpact_Edge", 0.05, 0.5},
        {"sndMenu_1", 0.03, 0.5},
        {"sndMenu_2", 0.03, 0.5},
        {"sndHiScore", 0.5, 5.0},
        {"sndSFX_1", 0.05, 1.0},
        {"sndSFX_2", 0.05, 1.0},
        {"sndSFX_3", 0.05, 1.0},
        {"sndSFX_4", 0.05, 1.0},
        {"sndSFX_Coin", 0.1, 1.0},
        {"sndSFX_Ice", 0.1, 0.5},
        {"sndSFX_Pause", 0.1, 0.5},
        {"sndTank_Move", 0.1, 2.0},
        {"sndTank_Shoot", 0.05, 0.5},
        {"sndTank_Stand", 0.1, 2.0},
        {"sndTank_Upgrade", 0.2, 1.0},
        {"sndSoundTest", 0.1, 1.0},
        {"sndScoreTick", 0.02, 0.1},
        {"sndMenu_Move", 0.02, 0.2},
        {"musHiScore", 7.5, 9.0},
    };
    for (const auto& e : clips) {
        ClipPtr c = audio.Clip(e.name);
        ASSERT_TRUE(c) << e.name;
        EXPECT_GE(c->length(), e.minSeconds) << e.name;
        EXPECT_LE(c->length(), e.maxSeconds) << e.name;
        float peak = 0;
        // Samples() also serves clips whose synthesis was put off at loading; it makes them on
        // demand.
        for (float v : c->Samples()) peak = std::fmax(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f) << e.name << " is nearly silent";
        EXPECT_LE(peak, 1.0f) << e.name;
    }
    EXPECT_EQ(audio.Clips().size(), std::size(clips)) << "a sound file nobody expects";
}

TEST(GameSounds, BrokenFileIsReportedAndTheOthersStillLoad) {
    auto dir = std::filesystem::temp_directory_path() / "ironvale_sound_test";
    // Accepts a folder left by an earlier run. Each stream below closes at the end of its
    // statement, so the text is written out before loading.
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "good.txt") << "voice sine length=0.1\n"; }
    { std::ofstream(dir / "bad.txt") << "voice sine\nvoice wobble\n"; }
    ManualClock clock;
    Engine engine(EngineConfig{&clock, 1});
    AudioSystem audio(engine);
    std::vector<std::string> errors;
    EXPECT_EQ(audio.LoadClips(dir.string(), errors), 1u);
    ASSERT_EQ(errors.size(), 1u);
    // Searched for, not compared whole, since the temporary folder's path differs between
    // machines.
    EXPECT_NE(errors[0].find("bad.txt: line 2: unknown wave"), std::string::npos) << errors[0];
    EXPECT_TRUE(audio.Clip("good"));
    EXPECT_FALSE(audio.Clip("bad"));
    // Leaves only the missing folder's error to be counted below.
    errors.clear();
    EXPECT_EQ(audio.LoadClips((dir / "missing").string(), errors), 0u);
    EXPECT_EQ(errors.size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace iv
