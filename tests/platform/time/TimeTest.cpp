// Clocks, scheduled calls and routines against the time scale, long frames, and objects that go
// away while their calls and routines wait.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/TestEngine.h"

namespace iv {
namespace {

using test::TestEngine;

// Counts what each kind of timing delivers: two scheduled calls, a wait on game time, a wait on
// real time and the fixed steps. The tests change the time scale or the active state and compare
// which of these moved.
struct Controller : Component {
    int activations = 0, ticks = 0, fixedSteps = 0;
    bool waitedGame = false, waitedReal = false;
    void Start() override {
        Invoke("ActivateScripts", 1.5, [this] { ++activations; });
        // The first tick comes at 1.5 and the next ones every 0.05, so by game time 2.0 there are
        // (2.0 - 1.5) / 0.05 + 1 = 11.
        InvokeRepeating("GameControllerTick", 1.5, 0.05, [this] { ++ticks; });
        StartCoroutine(WaitGame());
        StartCoroutine(WaitReal());
    }
    void FixedUpdate() override { ++fixedSteps; }
    Routine WaitGame() {
        co_await WaitSeconds(1);
        waitedGame = true;
    }
    Routine WaitReal() {
        co_await WaitRealtime(1);
        waitedReal = true;
    }
};

TEST(Time, ScheduledCallsAndGameWaitsStandStillAtTimeScaleZero) {
    TestEngine t;
    auto& c = t->CreateObject("GameManager").AddComponent<Controller>();
    t->SetTimeScale(0);  // paused before the first frame, as a pause during start-up
    t.RunSeconds(10);
    EXPECT_EQ(c.activations, 0);
    EXPECT_EQ(c.ticks, 0);
    EXPECT_FALSE(c.waitedGame);
    EXPECT_TRUE(c.waitedReal) << "real-time waits ignore the time scale";
    EXPECT_EQ(t->time().time, 0);
    EXPECT_NEAR(t->time().realtimeSinceStartup, 10, 1e-9);
    EXPECT_EQ(c.fixedSteps, 0);

    t->SetTimeScale(1);
    // Game time has stood at 0 until now, so 1.45 passes the one-second wait but stays short of
    // the calls due at 1.5.
    t.RunSeconds(1.45);
    EXPECT_TRUE(c.waitedGame);
    EXPECT_EQ(c.activations, 0);
    EXPECT_EQ(c.ticks, 0);
    t.RunSeconds(0.55);  // game time 2.0: ticks at 1.5, 1.55, ..., 2.0 give 11 (one either side)
    EXPECT_EQ(c.activations, 1);
    EXPECT_NEAR(c.ticks, 11, 1);

    int ticksAtPause = c.ticks;
    t->SetTimeScale(0);
    t.RunSeconds(5);
    EXPECT_EQ(c.ticks, ticksAtPause);
    // Cancelled while paused, so the repeating call must not come back when time moves again. The
    // single call has already run and stays at 1.
    c.CancelInvoke("GameControllerTick");
    t->SetTimeScale(1);
    t.RunSeconds(1);
    EXPECT_EQ(c.ticks, ticksAtPause);
    EXPECT_EQ(c.activations, 1);
}

TEST(Time, HalfTimeScaleHalvesGameTimeAndCalls) {
    TestEngine t;
    auto& c = t->CreateObject("GameManager").AddComponent<Controller>();
    t->SetTimeScale(0.5);
    t.RunSeconds(4);  // two seconds of game time
    EXPECT_NEAR(t->time().time, 2, 1e-6);
    EXPECT_NEAR(c.ticks, 11, 1);
    // Two seconds of game time at 50 steps a second; real time would have given 200.
    EXPECT_NEAR(c.fixedSteps, 100, 1);
}

TEST(Time, UnscaledFixedClockStandsStillWithoutStepsAndCatchesUpAfter) {
    TestEngine t;
    auto& c = t->CreateObject("EnemySpawner").AddComponent<Controller>();
    t.RunSeconds(1);
    const double atPause = t->time().fixedUnscaledTime;
    // The fixed clock takes its value only when a step runs, so it may trail real time by up to a
    // frame.
    EXPECT_NEAR(atPause, 1, 1.0 / 60 + 1e-9);
    const int stepsAtPause = c.fixedSteps;
    EXPECT_NEAR(stepsAtPause, 50, 1);

    t->SetTimeScale(0);
    t.RunSeconds(3);
    // Compared exactly, because without a step nothing may write this clock.
    EXPECT_EQ(t->time().fixedUnscaledTime, atPause) << "no physics step, no movement";
    EXPECT_EQ(c.fixedSteps, stepsAtPause);

    t->SetTimeScale(1);
    // One frame of 1/60 s can be too short for a step of 1/50 s; two frames together are sure to
    // hold one.
    t.RunFrames(2);
    const Time& clocks = t->time();
    EXPECT_NEAR(clocks.fixedUnscaledTime, clocks.realtimeSinceStartup, 1.0 / 60 + 1e-9)
        << "the first steps after the pause sample real time again";
    EXPECT_GT(clocks.fixedUnscaledTime, atPause + 3);
    t.RunSeconds(1);
    // Making up the three paused seconds would add about 150 steps to the 50 expected. The
    // tolerance also covers the two frames run just before.
    EXPECT_NEAR(c.fixedSteps - stepsAtPause, 50, 2) << "the paused seconds are not made up in steps";
    // Game time that does not fill a whole step is left over for later, so the two clocks differ
    // by at most one step.
    EXPECT_NEAR(clocks.fixedTime, clocks.time, Time::kFixedDeltaTime);
}

TEST(Time, LongFrameIsCapped) {
    TestEngine t;
    auto& c = t->CreateObject("GameManager").AddComponent<Controller>();
    // Gets start-up out of the way, so that the count taken next belongs to a normal frame.
    t.RunFrames(1);
    const int before = c.fixedSteps;
    t.clock().Advance(5);  // the app was stalled for five seconds
    t.RunFrames(1);
    EXPECT_NEAR(t->time().unscaledDeltaTime, Time::kMaximumDeltaTime, 1e-9);
    EXPECT_NEAR(t->time().deltaTime, Time::kMaximumDeltaTime, 1e-9);
    // Without the cap, five seconds at 50 steps a second would put about 250 steps into this one
    // frame.
    EXPECT_LE(c.fixedSteps - before, 17);
    EXPECT_NEAR(t->time().realtimeSinceStartup, 5 + 2.0 / 60, 1e-9) << "real time itself is not capped";
}

// Routines that touch their component after every wait, counting into memory the test owns.
struct Blinker : Component {
    std::shared_ptr<int> blinks = std::make_shared<int>(0);
    std::shared_ptr<bool> resumedAfterWait = std::make_shared<bool>(false);
    bool destroySelf = false;
    void Start() override {
        StartCoroutine(Blink());
        StartCoroutine(LongWait());
    }
    // Counts once in the frame it starts and once in each frame after, so the count equals the
    // frames the object has lived through.
    Routine Blink() {
        for (;;) {
            ++*blinks;
            if (destroySelf) {
                engine().Destroy(gameObject());
                ++*blinks;  // the object is still whole until the frame ends
            }
            co_await NextFrame();
        }
    }
    // Sets the same flag as LongWait, so a false flag shows that neither of the two got past its
    // wait.
    Routine Child() {
        co_await WaitSeconds(0.5);
        *resumedAfterWait = true;
    }
    Routine LongWait() {
        co_await Child();
        // The condition reads the component's object, so it must not be polled once that object is
        // gone.
        co_await WaitUntil([this] { return gameObject().activeSelf(); });
        *resumedAfterWait = true;
    }
};

TEST(Time, RoutineEndsWithItsObject) {
    TestEngine t;
    GameObject& eagle = t->CreateObject("Gerb");
    auto& b = eagle.AddComponent<Blinker>();
    // These copies keep the counters alive after the component is destroyed; from then on the test
    // reads them and not b.
    auto blinks = b.blinks;
    auto resumed = b.resumedAfterWait;
    t.RunFrames(5);
    EXPECT_EQ(*blinks, 5);
    size_t running = t->routines().Count();
    // Blink and LongWait at least. Whether the awaited Child counts as well is left open.
    EXPECT_GE(running, 2u);

    t->Destroy(eagle);
    t.RunFrames(1);  // the routine still runs in the destroy frame
    EXPECT_EQ(*blinks, 6);
    // Long enough for the half-second wait in Child to have run out, had it survived.
    t.RunSeconds(2);
    EXPECT_EQ(*blinks, 6);
    EXPECT_FALSE(*resumed) << "a waiting routine and its child never resume after their object is gone";
    EXPECT_EQ(t->routines().Count(), 0u);
}

TEST(Time, RoutineThatDestroysItsObjectStopsAtItsNextWait) {
    TestEngine t;
    auto& b = t->CreateObject("Bullet").AddComponent<Blinker>();
    // Set before the first frame, so the first pass of Blink already sees it.
    b.destroySelf = true;
    auto blinks = b.blinks;
    t.RunFrames(3);
    // One count before Destroy and one after it, both in the first frame. A routine that went on
    // would count again in the second.
    EXPECT_EQ(*blinks, 2);
    EXPECT_EQ(t->routines().Count(), 0u);
}

// A routine that waits on a child routine which counts every frame.
struct Convoy : Component {
    std::shared_ptr<int> childFrames = std::make_shared<int>(0);
    RoutineId outer = 0;
    // Never returns, so only stopping it from outside ends it. The pointer is taken by value and
    // lives in the routine itself, independent of the component.
    Routine Count(std::shared_ptr<int> frames) {
        for (;;) {
            ++*frames;
            co_await NextFrame();
        }
    }
    // Puts a second level between Outer and Count, so a stop has to travel down the whole chain
    // and not just one step.
    Routine Inner() { co_await Count(childFrames); }
    Routine Outer() { co_await Inner(); }
    void Start() override { outer = StartCoroutine(Outer()); }
};

TEST(Time, StoppingARoutineStopsTheRoutinesItAwaits) {
    TestEngine t;
    auto& c = t->CreateObject("Convoy").AddComponent<Convoy>();
    t.RunFrames(3);
    const int before = *c.childFrames;
    // Makes sure the child was really running, or the unchanged count below would prove nothing.
    EXPECT_GE(before, 2);
    c.StopCoroutine(c.outer);
    t.RunFrames(3);
    EXPECT_EQ(*c.childFrames, before) << "a child never outlives the routine that awaits it";
    EXPECT_EQ(t->routines().Count(), 0u);
}

TEST(Time, DeactivationStopsRoutinesButNotScheduledCalls) {
    TestEngine t;
    GameObject& spawner = t->CreateObject("Spawner");
    auto& c = spawner.AddComponent<Controller>();
    auto& b = spawner.AddComponent<Blinker>();
    auto blinks = b.blinks;
    t.RunFrames(2);
    spawner.SetActive(false);
    // Passes both the one-second wait and the call due at 1.5, so the two outcomes below can be
    // told apart.
    t.RunSeconds(2);
    EXPECT_EQ(*blinks, 2);
    EXPECT_FALSE(c.waitedGame);
    EXPECT_EQ(c.activations, 1) << "scheduled calls keep running on an inactive object";
}

}  // namespace
}  // namespace iv
