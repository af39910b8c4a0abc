// Play state, lifetimes and mixer levels of sources, checked on the mixed samples themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MasterLimiter.h"
#include "platform/core/Engine.h"

namespace iv {
namespace {

// A constant clip makes a sample's gain readable straight off the mix.
ClipPtr ConstantClip(double seconds, float level = 0.5f, const char* name = "tone") {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = AudioSystem::kSampleRate;
    // Duration times rate, rounded to a whole number of samples, so a length such as 0.1 s does
    // not lose a sample to floating-point truncation.
    c->samples.assign(static_cast<size_t>(std::llround(seconds * c->sampleRate)), level);
    return c;
}

float Peak(const std::vector<float>& block) {
    // An empty block also gives 0, so a silence check passes when nothing was mixed. fmax passes
    // over NaN, so this helper does not reveal one.
    float p = 0;
    for (float v : block) p = std::fmax(p, std::fabs(v));
    return p;
}

// A hand-driven clock, an engine and an audio system with two groups under exposed volume names.
// Tests make sources with Source(), move time with Frames() and then read the latest mixed block
// or the play state. The engine owns the audio system and the sources, so the pointer and
// references held here last only as long as those objects.
class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() : engine(EngineConfig{&clock, 1}) {
        audio = &engine.AddSystem(std::make_unique<AudioSystem>(engine));
        // Groups come before their parameters, because exposing a name for an unknown group fails.
        audio->mixer().AddGroup("World");
        audio->mixer().AddGroup("Players");
        audio->mixer().ExposeParameter("VolumeWorld", "World");
        audio->mixer().ExposeParameter("VolumePlayers", "Players");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Time has to move before the engine runs: the mix covers the real time since the
            // previous frame, here 1/60 s.
            clock.Advance(1.0 / 60);
            engine.Frame();
        }
    }
    AudioSource& Source(const char* name, ClipPtr clip, const char* group = nullptr) {
        auto& s = engine.CreateObject(name).AddComponent<AudioSource>();
        s.clip = std::move(clip);
        // Without a group name the source's output group is left at its default.
        if (group) s.outputAudioMixerGroup = audio->mixer().FindGroup(group);
        return s;
    }
    // Members are built in the order they are declared. The engine is handed the clock's address,
    // so the clock must come first; it is also destroyed after the engine.
    ManualClock clock;
    Engine engine;
    AudioSystem* audio = nullptr;
};

// 0.5 s is 30 frames of 1/60 s. The test looks one frame before the end, at the end and one frame
// after, because the play state changes in the same frame that still mixes the last samples.
TEST_F(AudioFixture, OneShotPlaysForExactlyItsLength) {
    auto& s = Source("shot", ConstantClip(0.5));
    s.Play();
    Frames(29);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 29.0 / 60, 1e-9);
    EXPECT_FLOAT_EQ(Peak(audio->LastMix()), 0.5f);
    Frames(1);
    EXPECT_FALSE(s.isPlaying()) << "a 0.5 s clip is over after 30 frames of 1/60 s";
    EXPECT_FLOAT_EQ(audio->LastMix().back(), 0.5f) << "its last sample still sounded";
    Frames(1);
    EXPECT_EQ(Peak(audio->LastMix()), 0.0f);
}

// With nobody listening no samples are produced, but positions must advance as usual, or sounds
// would run late once listening resumes.
TEST_F(AudioFixture, AnUnheardMixStillRunsEverySoundItsCourse) {
    audio->SetListened(false);
    auto& shot = Source("shot", ConstantClip(0.5));
    auto& hum = Source("engine", ConstantClip(0.1));
    hum.loop = true;
    shot.Play();
    hum.Play();
    Frames(29);
    EXPECT_TRUE(shot.isPlaying());
    EXPECT_NEAR(shot.time(), 29.0 / 60, 1e-9);
    // 29 frames are about 0.483 s, which is four full rounds of the 0.1 s clip plus 0.083 s.
    EXPECT_NEAR(hum.time(), 29.0 / 60 - 0.4, 1e-9) << "a loop wraps as it would when heard";
    EXPECT_TRUE(audio->LastMix().empty());
    Frames(1);
    EXPECT_FALSE(shot.isPlaying()) << "it ends in the frame it would have ended in";
    EXPECT_TRUE(hum.isPlaying());
}

TEST_F(AudioFixture, LoopKeepsPlayingAndWraps) {
    auto& s = Source("engine", ConstantClip(0.1));
    s.loop = true;
    s.Play();
    // One second is ten rounds of the clip, so the position must have wrapped to stay below 0.1.
    Frames(60);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_LT(s.time(), 0.1);
    EXPECT_FLOAT_EQ(Peak(audio->LastMix()), 0.5f);
    s.Stop();
    Frames(1);
    EXPECT_EQ(Peak(audio->LastMix()), 0.0f);
}

TEST_F(AudioFixture, SoundObjectWithALifetimeCutsALongerClip) {
    // A 2 s clip on a sound object removed after 0.5 s: silent from the frame it goes.
    auto& s = Source("snd(Clone)", ConstantClip(2.0));
    s.Play();
    // The engine removes the object after the delay; the source is not stopped by hand, so the
    // silence must follow from the removal.
    engine.Destroy(s.gameObject(), 0.5);
    int frames = 0;
    for (;;) {
        Frames(1);
        ++frames;
        // The exit comes before the loudness check, because the frame that removes the object must
        // already be silent. The limit of 60 frames ends the loop if the object never goes.
        if (!engine.Find("snd(Clone)") || frames > 60) break;
        ASSERT_GT(Peak(audio->LastMix()), 0.0f) << "frame " << frames;
    }
    // Thirty frames of 1/60 s add up to a hair under 0.5 s, so the removal may come one frame on.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(audio->PlayingCount(), 0u);
    EXPECT_EQ(Peak(audio->LastMix()), 0.0f) << "the clip outlived its object";
}

// Each way of taking a source out of play must silence it by the next mixed frame. The clip lasts
// 5 s, so it cannot have ended by itself.
TEST_F(AudioFixture, DestroyedDisabledOrDeactivatedSourceIsSilentInThatFrame) {
    const char* ways[] = {"destroy", "destroy component", "disable", "deactivate"};
    for (const char* way : ways) {
        auto& s = Source("src", ConstantClip(5.0));
        s.Play();
        Frames(2);
        // Proves the source was sounding first; otherwise the silence below would mean nothing.
        ASSERT_GT(Peak(audio->LastMix()), 0.0f) << way;
        std::string w = way;
        if (w == "destroy") engine.Destroy(s.gameObject());
        // This overload removes just the component, and its object stays in the scene.
        if (w == "destroy component") engine.Destroy(s);
        if (w == "disable") s.SetEnabled(false);
        if (w == "deactivate") s.gameObject().SetActive(false);
        Frames(1);
        EXPECT_EQ(Peak(audio->LastMix()), 0.0f) << way;
        EXPECT_EQ(audio->PlayingCount(), 0u) << way;
        // Three of the four ways leave the object behind, and a deactivated one needs the search
        // that includes inactive objects. It is removed at once so that the next round starts
        // without it.
        if (auto* o = engine.FindIncludingInactive("src")) engine.DestroyImmediate(*o);
    }
}

// A Play() on a disabled source is dropped, not remembered. Enabling starts the sound because
// playOnAwake was set meanwhile, and it does so at once, with no frame in between.
TEST_F(AudioFixture, DisabledSourceDoesNotStartAndPlayOnAwakeStartsWhenEnabled) {
    auto& s = Source("src", ConstantClip(1.0));
    s.SetEnabled(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    s.playOnAwake = true;
    s.SetEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    // A source with no clip accepts Play() without starting.
    auto& none = Source("empty", nullptr);
    none.Play();
    EXPECT_FALSE(none.isPlaying());
}

TEST_F(AudioFixture, SoundsPlayOnWhileTheGameClockStands) {
    auto& s = Source("pause", ConstantClip(0.5));
    // A time scale of 0 stops game time, while 30 frames still pass 0.5 s of real time, just
    // enough for the clip to end.
    engine.SetTimeScale(0);
    s.Play();
    Frames(30);
    EXPECT_FALSE(s.isPlaying()) << "audio follows real time";
    EXPECT_EQ(engine.time().time, 0.0);
}

// The two clips have different levels, so the sum tells which group is heard: 0.25 for World,
// 0.125 for Players, 0.375 for both.
TEST_F(AudioFixture, MixerLevelsScaleTheMixAndMinus80IsSilence) {
    auto& world = Source("world", ConstantClip(10, 0.25f), "World");
    auto& player = Source("player", ConstantClip(10, 0.125f), "Players");
    world.loop = player.loop = true;
    world.Play();
    player.Play();
    struct Case {
        float worldDb, playersDb, masterDb, expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0.375f},       {-80, 0, 0, 0.125f},  {0, -80, 0, 0.25f},
        {-80, -80, 0, 0.0f},     {-200, -80, 0, 0.0f},  // below the floor is the floor
        {-6.0206f, 0, 0, 0.25f},                        // half the amplitude
        {0, 0, -80, 0.0f},                              // the master silences every group
    };
    for (const auto& c : cases) {
        // All three levels are set in every round, so no case inherits one from the case before.
        ASSERT_TRUE(audio->mixer().SetFloat("VolumeWorld", c.worldDb));
        ASSERT_TRUE(audio->mixer().SetFloat("VolumePlayers", c.playersDb));
        audio->mixer().Master().SetVolumeDb(c.masterDb);
        Frames(1);
        // Without this, an empty mix would pass the loop below with no sample checked.
        ASSERT_FALSE(audio->LastMix().empty());
        for (float v : audio->LastMix()) ASSERT_NEAR(v, c.expected, 1e-4) << c.worldDb << " " << c.playersDb;
    }
    EXPECT_TRUE(world.isPlaying()) << "a muted source keeps its place in the clip";
}

TEST_F(AudioFixture, ExposedLevelsReadBackAndUnknownNamesChangeNothing) {
    // Starts at a value other than the expected 0, so the check proves that GetFloat wrote to it.
    float dB = 1;
    ASSERT_TRUE(audio->mixer().GetFloat("VolumeWorld", dB));
    EXPECT_EQ(dB, 0.0f);
    audio->mixer().SetFloat("VolumeWorld", -80);
    audio->mixer().GetFloat("VolumeWorld", dB);
    EXPECT_EQ(dB, -80.0f);
    EXPECT_FALSE(audio->mixer().SetFloat("VolumeEverything", -80));
    EXPECT_FALSE(audio->mixer().GetFloat("VolumeEverything", dB));
    EXPECT_FALSE(audio->mixer().ExposeParameter("VolumeNone", "NoSuchGroup"));
    // The failed calls above must not have fallen back to changing the master.
    EXPECT_EQ(audio->mixer().Master().volumeDb(), 0.0f);
}

TEST_F(AudioFixture, SourceVolumeAndOverlappingCopiesAddUp) {
    auto& a = Source("a", ConstantClip(1, 0.25f), "World");
    auto& b = Source("b", ConstantClip(1, 0.25f), "World");
    a.volume = 0.5f;
    a.Play();
    b.Play();
    Frames(1);
    // The first source adds 0.25 x 0.5 = 0.125 and the second its full 0.25.
    EXPECT_FLOAT_EQ(audio->LastMix().front(), 0.375f) << "two sounds in one frame both play, untouched below the knee";
}

// A clip that swings between full scale and its opposite, with a phase of its own.
ClipPtr SquareClip(double seconds, int period, int phase) {
    auto c = std::make_shared<AudioClip>();
    c->name = "square";
    c->sampleRate = AudioSystem::kSampleRate;
    c->samples.resize(static_cast<size_t>(std::llround(seconds * c->sampleRate)));
    // Each level is held for `period` samples, so a full swing takes twice that. With a period of
    // 50 and a phase of 0, samples 0 to 49 are -1 and 50 to 99 are +1.
    for (size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = ((static_cast<int>(i) + phase) / period) % 2 ? 1.0f : -1.0f;
    return c;
}

TEST_F(AudioFixture, NoMixedSampleLeavesTheOutputsRangeAndLoudMomentsStayLoud) {
    // A burst: a dozen full-scale sounds piling up one after another, as shots and explosions do.
    std::vector<AudioSource*> burst;
    // Different periods and phases keep the clips from moving in step, so their sum passes through
    // many levels instead of one fixed pattern.
    for (int i = 0; i < 12; ++i) burst.push_back(&Source("loud", SquareClip(1.0, 40 + 7 * i, 13 * i)));
    float loudest = 0;
    for (int f = 0; f < 60; ++f) {
        // One more source starts in each of the first twelve frames, so the load on the limiter
        // grows step by step.
        if (f < 12) burst[static_cast<size_t>(f)]->Play();
        Frames(1);
        for (float v : audio->LastMix()) {
            ASSERT_LE(std::fabs(v), MasterLimiter::kCeiling) << "frame " << f;
            loudest = std::fmax(loudest, std::fabs(v));
        }
    }
    EXPECT_GT(loudest, 0.9f) << "limited, not muffled";
    // One full-scale sound alone comes out nearly as loud as it is.
    Frames(30);
    Source("single", SquareClip(0.5, 50, 0)).Play();
    Frames(2);
    EXPECT_GT(Peak(audio->LastMix()), 0.85f);
    // After the burst the gain comes back: a quiet sound is heard at its own level again.
    Frames(60);
    Source("quiet", ConstantClip(1, 0.5f)).Play();
    Frames(2);
    EXPECT_FLOAT_EQ(Peak(audio->LastMix()), 0.5f);
    EXPECT_FLOAT_EQ(audio->masterLimiter().Gain(), 1.0f);
}

// The sweep reaches 20 times full scale. Up to the knee the curve must return its input unchanged,
// and above it the output may flatten but not drop.
TEST(MasterLimiterShape, BendsSmoothlyAboveTheKneeAndNeverPassesTheCeiling) {
    float previous = 0;
    for (float e = 0; e <= 20; e += 0.01f) {
        const float y = MasterLimiter::Shape(e);
        if (e <= MasterLimiter::kKnee) {
            EXPECT_FLOAT_EQ(y, e);
        }
        EXPECT_LE(y, MasterLimiter::kCeiling);
        EXPECT_GE(y, previous) << "louder in, never quieter out";
        previous = y;
    }
    MasterLimiter limiter(AudioSystem::kSampleRate);
    // NaN and infinity must not reach the output. The ordinary sample after them shows that they
    // do not spoil the envelope carried over to later samples.
    float broken[] = {0.2f, std::nanf(""), INFINITY, -0.3f};
    limiter.Process(broken, 4);
    for (float v : broken) EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 1);
}

// The limiter reads its curve off a table instead of a tanh a sample. How close it stays: over
// the whole curve, and over a loud mix (two engines and a burst of shots over the knee) against
// the same limiter on the exact curve, sample for sample.
TEST(MasterLimiterShape, TheTableKeepsTheSoundWithinATinyToleranceOfTheExactCurve) {
    float worstCurve = 0;
    for (float e = 0; e <= 12; e += 1e-4f) {
        const float exact = MasterLimiter::Shape(e), fast = MasterLimiter::ShapeFast(e);
        EXPECT_LE(fast, exact + 1e-7f) << e;  // under the curve, so never past the ceiling
        worstCurve = std::fmax(worstCurve, std::fabs(fast - exact));
    }
    EXPECT_LE(worstCurve, MasterLimiter::kShapeTolerance);
    // An input this large would index far outside a table, so it must be answered with the
    // ceiling.
    EXPECT_FLOAT_EQ(MasterLimiter::ShapeFast(1e30f), MasterLimiter::kCeiling);  // far past the table

    std::vector<float> mix(AudioSystem::kSampleRate);
    // One second of sound. The two low tones drift in and out of step and reach up to 0.85
    // together. In every third stretch of 2400 samples a square wave of 0.7 comes on top, so the
    // mix keeps crossing the knee both ways.
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / AudioSystem::kSampleRate;
        const double engines =
            0.45 * std::sin(2 * std::numbers::pi * 55 * t) + 0.4 * std::sin(2 * std::numbers::pi * 61 * t);
        const double shots = (i / 2400) % 3 == 0 ? 0.7 * ((i / 40) % 2 ? 1 : -1) : 0;
        mix[i] = static_cast<float>(engines + shots);
    }
    // Process works in place, so the input is copied and kept for the reference calculation.
    std::vector<float> fast = mix;
    MasterLimiter(AudioSystem::kSampleRate).Process(fast.data(), fast.size());
    // The same envelope and gain as Process, on the exact curve.
    const float release = std::exp(-1.0f / (MasterLimiter::kReleaseSeconds * AudioSystem::kSampleRate));
    float envelope = 0, worstSample = 0;
    int limited = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        const float x = mix[i], a = std::fabs(x);
        // The envelope jumps to a louder sample at once and otherwise decays by a fixed factor per
        // sample. It is therefore never below the current sample's size.
        envelope = a > envelope ? a : envelope * release;
        float exact = x;
        if (envelope > MasterLimiter::kKnee) {
            const float level = MasterLimiter::Shape(envelope);
            // Scaling by level / envelope already keeps the sample within the level, apart from
            // rounding; the clamp removes that remainder. The division cannot be by zero, as the
            // envelope is above the knee here.
            exact = std::clamp(x * (level / envelope), -level, level);
            ++limited;
        }
        ASSERT_LE(std::fabs(fast[i]), MasterLimiter::kCeiling);
        worstSample = std::fmax(worstSample, std::fabs(fast[i] - exact));
    }
    // Below the knee both versions pass the sample through, so a mostly quiet mix would make the
    // comparison empty.
    EXPECT_GT(limited, AudioSystem::kSampleRate / 2) << "the mix spends most of its time over the knee";
    // A 16-bit step is 3.1e-5: the difference is a small fraction of the quietest one.
    EXPECT_LE(worstSample, MasterLimiter::kShapeTolerance);
    // Recorded as test properties, so the measured differences appear in the test report even when
    // the test passes.
    RecordProperty("worst_curve_difference", std::to_string(worstCurve));
    RecordProperty("worst_sample_difference", std::to_string(worstSample));
    std::printf("limiter table: worst curve difference %.3g, worst sample difference %.3g\n", worstCurve, worstSample);
}

// Uneven frames: 200 of 13 ms and 400 of 18.5 ms make 10 s. Any fraction of a sample left by one
// frame must carry into the next, since rounding each frame by itself could add up to a gap or a
// surplus.
TEST_F(AudioFixture, EachFrameMixesItsRealTimeWithoutDrift) {
    size_t total = 0;
    for (int i = 0; i < 600; ++i) {
        clock.Advance(i % 3 == 0 ? 0.013 : 0.0185);
        engine.Frame();
        total += audio->LastMix().size();
    }
    EXPECT_EQ(static_cast<int64_t>(total), std::llround(engine.time().realtimeSinceStartup * AudioSystem::kSampleRate));
}

}  // namespace
}  // namespace iv
