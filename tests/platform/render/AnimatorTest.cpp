// Animator: parameters choose states, states play their frames in time, lengths are reported,
// and what shows on screen is the playing frame.
#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/render/RenderWorld.h"

namespace iv::test {

namespace {
// A tank-like controller: "intTankState" picks idle or moving per direction; the spawn state
// plays once and then gives way to the value's state; "blnCancel" hides the picture.
std::shared_ptr<AnimatorController> TankController() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "spawn";
    c->AddState("spawn", {"white", "yellow"}, 4, false)    // 0.5 s
        .AddState("idle_up", {"red"}, 1)                   // 1 s
        .AddState("move_up", {"red", "green", "blue"}, 6)  // 0.5 s
        .AddState("move_left", {"cyan", "magenta"}, 10)    // 0.2 s
        .AddState("hidden", {""}, 1)
        .AddState("explosion", {"white", "yellow"}, 4, false);
    c->AddInteger("intTankState", 0).AddBool("blnCancel", false);
    c->AddTransition({"", "hidden", {{"blnCancel", ConditionMode::IsTrue}}});
    c->AddTransition({"spawn", "idle_up", {}, true});
    c->MapInteger("intTankState", {{11, "idle_up"}, {15, "move_up"}, {17, "move_left"}, {50, "explosion"}});
    return c;
}

struct Tank {
    RenderWorld& w;
    Animator& animator;
    explicit Tank(RenderWorld& world) : w(world), animator(Make(world)) {}
    static Animator& Make(RenderWorld& w) {
        w.MainCamera();
        auto& r = w.SpriteAt("white", {0, -13, 0});
        auto& a = r.gameObject().AddComponent<Animator>();
        a.controller = TankController();
        return a;
    }
    Rgba Shown() const { return w.Pixel(480, 270); }
};

const Rgba kYellow{255, 255, 0, 255}, kCyan{0, 255, 255, 255}, kMagenta{255, 0, 255, 255};
}  // namespace

TEST(Animator, StartsInTheDefaultStateWithItsLengthAtCreation) {
    RenderWorld w;
    Tank t(w);
    EXPECT_EQ(t.animator.CurrentStateName(), "spawn");
    EXPECT_FLOAT_EQ(t.animator.CurrentStateLength(), 0.5f);
    EXPECT_EQ(t.animator.GetInteger("intTankState"), 0);
    EXPECT_FALSE(t.animator.GetBool("blnCancel"));
}

// The value of "intTankState" selects the state; each frame of it shows in turn on screen.
TEST(Animator, ParameterValueSelectsTheStateAndItsFramesShowInTime) {
    struct Case {
        int value;
        const char* state;
        float length;
        std::vector<std::pair<double, Rgba>> shown;  // seconds into the state -> pixel
    };
    for (const Case& c : {Case{15, "move_up", 0.5f, {{0, kRed}, {1 / 6.0, kGreen}, {2 / 6.0, kBlue}, {3 / 6.0, kRed}}},
                          Case{17, "move_left", 0.2f, {{0, kCyan}, {0.1, kMagenta}, {0.2, kCyan}}},
                          Case{11, "idle_up", 1.0f, {{0, kRed}, {0.9, kRed}}}}) {
        RenderWorld w;
        Tank t(w);
        w.Seconds(0.6);  // spawn is over
        t.animator.SetInteger("intTankState", c.value);
        w.Frame(0);  // the change is taken at the next frame, from the state's start
        EXPECT_EQ(t.animator.CurrentStateName(), c.state);
        EXPECT_FLOAT_EQ(t.animator.CurrentStateLength(), c.length) << c.state;
        double at = 0;
        for (auto& [seconds, pixel] : c.shown) {
            if (seconds > at) w.Frame(seconds - at);
            at = seconds;
            EXPECT_EQ(t.Shown(), pixel) << c.state << " at " << seconds << " s";
        }
    }
}

TEST(Animator, OnceStatePlaysThroughThenTakesItsExitOrHoldsItsLastFrame) {
    RenderWorld w;
    Tank t(w);
    w.Frame(0);
    EXPECT_EQ(t.Shown(), kWhite);
    w.Frame(0.25);
    EXPECT_EQ(t.Shown(), kYellow);
    EXPECT_EQ(t.animator.CurrentStateName(), "spawn");
    w.Frame(0.25);  // played through: the exit transition is taken
    EXPECT_EQ(t.animator.CurrentStateName(), "idle_up");
    EXPECT_EQ(t.Shown(), kRed);

    t.animator.SetInteger("intTankState", 50);  // the explosion has no way out: it holds
    w.Frame(0);
    w.Frame(0.25);
    EXPECT_EQ(t.Shown(), kYellow);
    w.Frame(2);
    EXPECT_EQ(t.animator.CurrentStateName(), "explosion");
    EXPECT_EQ(t.Shown(), kYellow);
    EXPECT_FLOAT_EQ(t.animator.CurrentStateLength(), 0.5f);
}

TEST(Animator, AnyStateMappingOverridesAPlayingStateAtTheNextFrame) {
    RenderWorld w;
    Tank t(w);
    t.animator.SetInteger("intTankState", 17);
    EXPECT_EQ(t.animator.CurrentStateName(), "spawn");  // not before the frame
    w.Frame(0);
    EXPECT_EQ(t.animator.CurrentStateName(), "move_left");
    EXPECT_EQ(t.Shown(), kCyan);
}

TEST(Animator, BoolHidesThePictureAndValuesWithoutStateChangeNothing) {
    RenderWorld w;
    Tank t(w);
    w.Seconds(0.6);
    t.animator.SetInteger("intTankState", 15);
    w.Frame(0);
    t.animator.SetInteger("intTankState", 99);  // no state for this value: keep playing
    w.Frame(1 / 6.0);
    EXPECT_EQ(t.animator.CurrentStateName(), "move_up");
    EXPECT_EQ(t.Shown(), kGreen);
    t.animator.SetBool("blnCancel", true);
    w.Frame();
    EXPECT_EQ(t.animator.CurrentStateName(), "hidden");
    EXPECT_EQ(t.Shown(), kBackground);
}

TEST(Animator, FollowsGameTimeSoAPauseFreezesIt) {
    RenderWorld w;
    Tank t(w);
    w.Seconds(0.6);
    t.animator.SetInteger("intTankState", 17);
    w.Frame(0);
    w.engine.SetTimeScale(0);
    w.Frame(0.1);
    EXPECT_EQ(t.Shown(), kCyan);
    EXPECT_EQ(t.animator.CurrentStateTime(), 0);
    w.engine.SetTimeScale(1);
    w.Frame(0.1);
    EXPECT_EQ(t.Shown(), kMagenta);
}

// A state that has found no way out for many frames is not asked again until something it
// depends on changes; each of those changes still moves it on at the next frame.
TEST(Animator, ASettledStateStillAnswersEachLaterChange) {
    RenderWorld w;
    Tank t(w);
    w.Seconds(0.6);
    ASSERT_EQ(t.animator.CurrentStateName(), "idle_up");
    w.Seconds(1);
    t.animator.SetInteger("intTankState", 11);  // the value it shows already: nothing to do
    w.Frame();
    EXPECT_EQ(t.animator.CurrentStateName(), "idle_up");
    t.animator.SetInteger("intTankState", 17);
    w.Frame(0);
    EXPECT_EQ(t.animator.CurrentStateName(), "move_left");
    w.Seconds(1);
    ASSERT_TRUE(t.animator.Play("spawn"));  // the value's state takes over again
    w.Frame(0);
    EXPECT_EQ(t.animator.CurrentStateName(), "move_left");
    t.animator.SetInteger("intTankState", 0);
    ASSERT_TRUE(t.animator.Play("spawn"));  // now it plays through to its exit
    w.Seconds(0.4);
    EXPECT_EQ(t.animator.CurrentStateName(), "spawn");
    w.Seconds(0.2);
    EXPECT_EQ(t.animator.CurrentStateName(), "idle_up");
    t.animator.controller = TankController();  // a new controller starts from its default
    w.Frame(0);
    EXPECT_EQ(t.animator.CurrentStateName(), "spawn");
}

}  // namespace iv::test
