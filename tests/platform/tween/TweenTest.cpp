// Tweens driven by the engine's frames: easing, loops, callbacks, stopping, clocks, owners and
// routines that wait for them.
#include <gtest/gtest.h>

#include "platform/tween/TweenSystem.h"
#include "support/TestEngine.h"

namespace iv {
namespace {

using test::TestEngine;

// One sample of an easing curve: the input t and the output expected for it.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, EndPointsAndMidpoints) {
    // The inner points tell the curves apart: InOutSine at 0.25 is (1 - cos(45 degrees)) / 2 =
    // 0.146447, and OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75.
    const EasePoint points[] = {
        {Ease::Linear, 0, 0},
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 1, 1},
        {Ease::InOutSine, 0, 0},
        {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.75f, 0.853553f},
        {Ease::InOutSine, 1, 1},
        {Ease::OutQuad, 0, 0},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 1, 1},
        {Ease::Linear, -1, 0},
        {Ease::OutQuad, 2, 1},  // outside 0..1 is held at the ends
    };
    for (const auto& p : points)
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f) << static_cast<int>(p.ease) << " at " << p.t;
}

class TweenTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so t has to stay above tweens and
    // owner. The engine is handed the TweenSystem and the fixture keeps only a reference.
    TweenTest() : tweens(t->AddSystem(std::make_unique<TweenSystem>(t->time()))), owner(t->CreateObject("Bar")) {}

    // A float tween from 0 to 10 that records what it sets and its callbacks.
    Tween Track(TweenDef def) {
        // Replaces any onUpdate or onComplete the caller put into def; a test that needs its own
        // callbacks calls tweens.Float directly.
        def.onUpdate = [this] { ++updates; };
        def.onComplete = [this] { ++completions; };
        return tweens.Float(
            owner, 0, 10,
            [this](float v) {
                value = v;
                ++sets;
            },
            std::move(def));
    }

    TestEngine t;
    TweenSystem& tweens;
    GameObject& owner;
    // Starts outside the tween's range of 0 to 10, so a value that was never set cannot pass for
    // one that was.
    float value = -1;
    int sets = 0, updates = 0, completions = 0;
};

TEST_F(TweenTest, PlaysOverItsDurationAndCompletesOnce) {
    Tween tween = Track({.duration = 1, .ease = Ease::Linear});
    t.RunFrames(30);
    EXPECT_NEAR(value, 5, 1e-3);
    EXPECT_TRUE(tween.IsRunning());
    t.RunFrames(30);  // made before the first frame: it moves in frames 1..60
    // Exact, unlike the half-way check: the last step must land on the end value itself and not
    // merely close to it.
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(tween.Completed());
    EXPECT_TRUE(tween.Finished());
    // Frames beyond the end show that a finished tween sets nothing more and does not complete
    // again.
    t.RunFrames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(sets, 60);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Track({.duration = 1});
    t.RunFrames(30);
    // OutQuad at half time gives 0.75 of the way from 0 to 10; Linear would give 5.
    EXPECT_NEAR(value, 7.5, 1e-3);
}

TEST_F(TweenTest, YoyoGoesOutAndBackThenEnds) {
    GameObject& text = t->CreateObject("Balance");
    // Each loop is one leg of 0.2 s, or 12 frames, so two loops make one trip out and back.
    Tween pulse =
        tweens.Scale(text, {2, 2}, {.duration = 0.2, .ease = Ease::Linear, .loops = 2, .loopMode = LoopMode::Yoyo});
    // The frame counts add up: 1.5 at frame 6, the peak at 12, 1.5 again at 18 and the starting
    // scale at 24.
    const std::pair<int, float> checkpoints[] = {{6, 1.5f}, {6, 2.0f}, {6, 1.5f}, {6, 1.0f}};
    for (auto [frames, scale] : checkpoints) {
        t.RunFrames(frames);
        EXPECT_NEAR(text.LocalScale().x, scale, 1e-3) << "frame " << t->FrameCount();
        EXPECT_NEAR(text.LocalScale().y, scale, 1e-3);
    }
    EXPECT_TRUE(pulse.Completed());
    t.RunFrames(10);
    EXPECT_EQ(text.LocalScale(), (Vec2{1, 1}));
}

TEST_F(TweenTest, RestartLoopsAndEndlessLoops) {
    Tween twice = Track({.duration = 0.5, .ease = Ease::Linear, .loops = 2});
    t.RunFrames(45);  // a quarter into the second play: back near the start, going up
    // 45 frames are 0.75 s; one play takes 0.5 s, and the remaining 0.25 s is half of the next,
    // hence 5.
    EXPECT_NEAR(value, 5, 1e-3);
    t.RunFrames(15);
    // Tells restarting from Yoyo, whose second leg would end at 0.
    EXPECT_EQ(value, 10);
    // Completion belongs to the whole tween, not to each loop.
    EXPECT_EQ(completions, 1);

    float endless = 0;
    Tween forever = tweens.Float(owner, 0, 1, [&](float v) { endless = v; },
                                 {.duration = 0.5, .ease = Ease::Linear, .loops = -1, .loopMode = LoopMode::Yoyo});
    // 10.25 s are 20.5 legs of 0.5 s. After an even number of legs the value is back at 0, and
    // half a leg more brings it to 0.5.
    t.RunSeconds(10.25);
    EXPECT_TRUE(forever.IsRunning());
    EXPECT_NEAR(endless, 0.5, 1e-3);
    forever.Stop();
    t.RunFrames(1);
    EXPECT_FALSE(forever.IsRunning());
}

TEST_F(TweenTest, StopLeavesTheValueAndSkipsCompletion) {
    Tween byHandle = Track({.duration = 1, .ease = Ease::Linear});
    t.RunFrames(30);
    byHandle.Stop();
    t.RunFrames(60);
    EXPECT_NEAR(value, 5, 1e-3);
    EXPECT_TRUE(byHandle.Finished());
    EXPECT_FALSE(byHandle.Completed());
    EXPECT_EQ(completions, 0);

    // From inside its own update, as the loading bar does when the first-open window ends.
    Tween self;
    // The callback refers to self, which must therefore be declared first and hold the handle
    // before a frame runs the tween.
    self = tweens.Float(owner, 0, 1, [&](float v) { value = v; },
                        {.duration = 1,
                         .ease = Ease::Linear,
                         .onUpdate =
                             [&] {
                                 // At 60 frames a second, frame 14 gives 0.233 and frame 15 gives
                                 // 0.25. A limit just below 0.25 keeps rounding from moving the
                                 // stop to frame 16.
                                 if (value >= 0.24f) self.Stop();
                             },
                         .onComplete = [&] { ++completions; }});
    t.RunFrames(120);
    EXPECT_NEAR(value, 0.25, 1e-3);
    EXPECT_EQ(completions, 0);

    // Every tween of an owner at once; another owner's tween goes on.
    GameObject& other = t->CreateObject("Other");
    float otherValue = 0;
    Tween a = Track({.duration = 1});
    Tween b = tweens.Float(owner, 0, 1, [](float) {}, {});
    Tween c = tweens.Float(other, 0, 1, [&](float v) { otherValue = v; }, {.duration = 1});
    t.RunFrames(10);
    tweens.StopAll(owner);
    // Together with the ten frames before, this carries the other owner's tween past its one
    // second, while the stopped ones must stay uncompleted.
    t.RunFrames(60);
    EXPECT_TRUE(a.Finished() && b.Finished());
    EXPECT_FALSE(a.Completed() || b.Completed());
    EXPECT_TRUE(c.Completed());
    EXPECT_EQ(otherValue, 1);
}

TEST_F(TweenTest, UnscaledTweenMovesWhileTimeStandsAndScaledOneWaits) {
    float scaled = 0, unscaled = 0;
    int scaledUpdates = 0;
    t->SetTimeScale(0);
    Tween frozen = tweens.Float(owner, 0, 1, [&](float v) { scaled = v; },
                                {.duration = 1, .ease = Ease::Linear, .onUpdate = [&] { ++scaledUpdates; }});
    Tween moving = tweens.Float(owner, 0, 1, [&](float v) { unscaled = v; },
                                {.duration = 1, .ease = Ease::InOutSine, .unscaledTime = true});
    t.RunFrames(60);
    EXPECT_TRUE(moving.Completed());
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    // At time scale zero the scaled tween is not updated at all, rather than updated by nothing.
    EXPECT_EQ(scaledUpdates, 0);
    EXPECT_TRUE(frozen.IsRunning());

    t->SetTimeScale(0.5);  // half speed: half-way after a second of real time
    t.RunFrames(60);
    // Only the second batch of 60 frames counts for this tween: one real second at half speed is
    // 0.5 s of its duration.
    EXPECT_NEAR(scaled, 0.5, 1e-3);
}

TEST_F(TweenTest, DestroyedOwnerStopsItsTweens) {
    GameObject& bar = t->CreateObject("LoadingBar");
    struct Fill : Component {};
    Fill& image = bar.AddComponent<Fill>();
    float byObject = 0, byComponent = 0;
    int completed = 0;
    Tween a = tweens.Float(bar, 0, 1, [&](float v) { byObject = v; }, {.onComplete = [&] { ++completed; }});
    // Owned by a component and not by the object, to show that destroying the object ends both
    // kinds.
    Tween b = tweens.Float(image, 0, 1, [&](float v) { byComponent = v; }, {.onComplete = [&] { ++completed; }});
    t.RunFrames(10);
    t->Destroy(bar);
    EXPECT_TRUE(a.IsRunning()) << "an object keeps working until the end of the frame of its Destroy";
    t.RunFrames(1);
    EXPECT_TRUE(a.Finished() && b.Finished());
    // Taken after the tweens have ended, because they may still have moved in the frame of the
    // Destroy.
    float lastObject = byObject, lastComponent = byComponent;
    t.RunFrames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(byObject, lastObject);
    EXPECT_EQ(byComponent, lastComponent);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

// A loading-bar shape: a first part, wait for it, then the main part on real time.
struct LoadingBar : Component {
    float fill = -1;
    // In both frame fields -1 means that the event has not happened yet.
    int64_t firstDoneFrame = -1;
    int64_t resumedFrame = -1;
    bool ended = false;
    Tween tween;

    void Start() override { StartCoroutine(Load()); }
    Routine Load() {
        // Relies on the fixture having added the TweenSystem before this routine starts.
        auto& tweens = *engine().GetSystem<TweenSystem>();
        fill = 0;
        tween = tweens.Float(*this, fill, 0.2f, [this](float v) { fill = v; },
                             {.onComplete = [this] { firstDoneFrame = engine().FrameCount(); }});
        co_await tween.WaitForCompletion();
        resumedFrame = engine().FrameCount();
        // Starts from the fill the first part left behind, so the bar goes on from 0.2 without a
        // jump. The old handle can be replaced because its wait is over.
        tween = tweens.Float(*this, fill, 1, [this](float v) { fill = v; },
                             {.duration = 3, .ease = Ease::InOutSine, .unscaledTime = true});
        co_await tween.WaitForCompletion();
        ended = true;
    }
};

TEST_F(TweenTest, RoutineWaitsForCompletion) {
    auto& bar = t->CreateObject("Loading").AddComponent<LoadingBar>();
    // Must end inside the first part, whose duration is the default one.
    t.RunFrames(30);
    EXPECT_EQ(bar.resumedFrame, -1);
    EXPECT_GT(bar.fill, 0);
    EXPECT_LT(bar.fill, 0.2f);
    ASSERT_TRUE(t.RunUntil([&] { return bar.resumedFrame >= 0; }, 120));
    EXPECT_EQ(bar.resumedFrame, bar.firstDoneFrame + 1) << "resumes in the frame after the tween ended";
    t->SetTimeScale(0);  // the main part runs on real time
    // Three seconds are 180 frames; the two extra ones leave room for starting the tween and for
    // resuming after it.
    ASSERT_TRUE(t.RunUntil([&] { return bar.ended; }, 3 * 60 + 2));
    EXPECT_EQ(bar.fill, 1);
}

TEST_F(TweenTest, RoutineWaitingOnAStoppedTweenGoesOn) {
    struct Waiter : Component {
        Tween tween;
        bool resumed = false;
        void Start() override { StartCoroutine(Wait()); }
        Routine Wait() {
            // Five seconds are far more than the 11 frames run here, so only Stop can end the
            // wait.
            tween = engine().GetSystem<TweenSystem>()->Float(*this, 0, 1, [](float) {}, {.duration = 5});
            co_await tween.WaitForCompletion();
            resumed = true;
        }
    };
    auto& w = t->CreateObject("W").AddComponent<Waiter>();
    t.RunFrames(10);
    EXPECT_FALSE(w.resumed);
    w.tween.Stop();
    t.RunFrames(1);
    EXPECT_TRUE(w.resumed);
    EXPECT_TRUE(Tween{}.Finished()) << "no tween is nothing to wait for";
}

}  // namespace
}  // namespace iv
