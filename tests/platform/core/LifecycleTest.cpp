// The lifecycle calls of components: each Awake and Start once and in order, whatever the way a
// component comes to life (template, scene, added later, disabled, on an inactive object).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEngine.h"

namespace iv {
namespace {

using test::TestEngine;

// Records its lifecycle calls; Update and LateUpdate only once each, to keep logs short.
struct Recorder : Component {
    std::vector<std::string> calls;
    int updates = 0, lateUpdates = 0;
    int fieldSetByTemplate = 0;
    // Starts at -1, so a missing Awake (-1) can be told from one that ran before the template set
    // its field (0).
    int fieldSeenInAwake = -1;
    void Awake() override {
        calls.push_back("Awake");
        fieldSeenInAwake = fieldSetByTemplate;
    }
    void OnEnable() override { calls.push_back("OnEnable"); }
    void Start() override { calls.push_back("Start"); }
    void Update() override {
        // The count goes up on every call, but only the first one, when the old value is 0, is
        // logged.
        if (updates++ == 0) calls.push_back("Update");
    }
    void LateUpdate() override {
        if (lateUpdates++ == 0) calls.push_back("LateUpdate");
    }
    void OnDisable() override { calls.push_back("OnDisable"); }
};

using Calls = std::vector<std::string>;

TEST(Lifecycle, TemplateInstanceWakesInsideInstantiateAndStartsOnce) {
    TestEngine t;
    t->RegisterTemplate("Tank", [](GameObject& root) {
        auto& r = root.AddComponent<Recorder>();
        r.fieldSetByTemplate = 7;  // set after AddComponent, as scene data is
    });
    GameObject* tank = t->Instantiate("Tank", Vec3{});
    auto& r = *tank->GetComponent<Recorder>();
    // No frame has run yet: Instantiate itself makes these two calls, while Start waits for the
    // first frame.
    EXPECT_EQ(r.calls, (Calls{"Awake", "OnEnable"}));
    EXPECT_EQ(r.fieldSeenInAwake, 7) << "Awake must see the fields the template sets";
    t.RunFrames(5);
    EXPECT_EQ(r.calls, (Calls{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
    EXPECT_EQ(r.updates, 5);
    // Switching the object and switching the component each give one OnDisable and OnEnable pair,
    // even with no frame in between. Awake and Start must not come again.
    tank->SetActive(false);
    tank->SetActive(true);
    r.SetEnabled(false);
    r.SetEnabled(true);
    t.RunFrames(2);
    EXPECT_EQ(r.calls, (Calls{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnEnable",
                              "OnDisable", "OnEnable"}));
}

TEST(Lifecycle, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    TestEngine t;
    t->RegisterTemplate("Spawner", [](GameObject& root) { root.AddComponent<Recorder>().SetEnabled(false); });
    auto& r = *t->Instantiate("Spawner")->GetComponent<Recorder>();
    t.RunFrames(3);
    // Awake depends on the object being active, not on the component being enabled. OnEnable is
    // missing because the builder disabled the component before it woke.
    EXPECT_EQ(r.calls, (Calls{"Awake"}));
    EXPECT_EQ(r.updates, 0);
    r.SetEnabled(true);
    t.RunFrames(2);
    EXPECT_EQ(r.calls, (Calls{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
    EXPECT_EQ(r.updates, 2);
}

TEST(Lifecycle, InactiveObjectWakesWhenActivated) {
    TestEngine t;
    GameObject& parent = t->CreateObject("Panel");
    // The parent goes off before the child exists, so the child has never been active and its
    // Recorder cannot wake when added.
    parent.SetActive(false);
    GameObject& child = t->CreateObject("Button", &parent);
    auto& r = child.AddComponent<Recorder>();
    t.RunFrames(3);
    EXPECT_TRUE(r.calls.empty()) << "nothing runs on an object inside an inactive parent";
    // The child's own switch was never touched; turning on the parent alone must reach down to it.
    parent.SetActive(true);
    EXPECT_EQ(r.calls, (Calls{"Awake", "OnEnable"}));
    t.RunFrames(1);
    EXPECT_EQ(r.calls, (Calls{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, ObjectActivatedWhileATemplateIsBuiltWakesOnce) {
    TestEngine t;
    GameObject& panel = t->CreateObject("BonusPanel");
    panel.SetActive(false);
    auto& r = panel.AddComponent<Recorder>();
    ObjectRef panelRef(panel);
    // A builder that switches on an object of the scene, made and left asleep before the build.
    t->RegisterTemplate("Opener", [panelRef](GameObject&) { panelRef->SetActive(true); });
    // The panel is not part of the clone, yet it wakes while the clone is being built. Its wake
    // must be neither lost nor repeated when the build ends.
    t->Instantiate("Opener");
    EXPECT_EQ(r.calls, (Calls{"Awake", "OnEnable"}));
    t.RunFrames(1);
    EXPECT_EQ(r.calls, (Calls{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, DisabledBeforeItsFirstFrameStartsLaterOnce) {
    TestEngine t;
    auto& r = t->CreateObject("Bonus").AddComponent<Recorder>();
    // Unlike a component disabled inside a template builder, this one woke in AddComponent, so
    // Awake and OnEnable are already logged and OnDisable follows them.
    r.SetEnabled(false);
    t.RunFrames(2);
    // Each switch is reported at once, though no frame runs between them. The component becomes
    // enabled twice more before its first frame, and still only one Start may follow.
    r.SetEnabled(true);
    r.SetEnabled(false);
    r.SetEnabled(true);
    t.RunFrames(2);
    EXPECT_EQ(r.calls, (Calls{"Awake", "OnEnable", "OnDisable", "OnEnable", "OnDisable", "OnEnable", "Start", "Update",
                              "LateUpdate"}));
}

// Adds a Recorder to a new object from inside its own Update, as spawners do.
struct Spawner : Component {
    Recorder* spawned = nullptr;
    void Update() override {
        // The check on spawned limits this to one object, however many frames run.
        if (!spawned) spawned = &engine().CreateObject("Spawned").AddComponent<Recorder>();
    }
};

TEST(Lifecycle, ComponentAddedDuringAFrameStartsBeforeItsFirstUpdate) {
    TestEngine t;
    auto& spawner = t->CreateObject("Spawner").AddComponent<Spawner>();
    t.RunFrames(1);
    ASSERT_NE(spawner.spawned, nullptr);
    // The object was made during the Update phase, so the LateUpdate phase of the same frame still
    // lay ahead; it must pass over a component that has not started.
    EXPECT_EQ(spawner.spawned->calls, (Calls{"Awake", "OnEnable"})) << "no LateUpdate before Start";
    t.RunFrames(1);
    EXPECT_EQ(spawner.spawned->calls, (Calls{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, SceneObjectsWakeAfterTheWholeSceneIsBuilt) {
    TestEngine t;
    std::vector<std::string> foundInAwake;
    struct Finder : Component {
        std::vector<std::string>* found = nullptr;
        void Awake() override { found->push_back(engine().Find("Later") ? "found" : "missing"); }
    };
    t->RegisterScene("1_Menu", [&](Engine& e) {
        // Finder's Awake writes through found, which is set only after AddComponent returns, so
        // Awake must wait for the builder to finish. "First" is also made before "Later": an Awake
        // during the build would find it missing.
        e.CreateObject("First").AddComponent<Finder>().found = &foundInAwake;
        e.CreateObject("Later");
    });
    t->LoadSceneNow("1_Menu");
    EXPECT_EQ(foundInAwake, (std::vector<std::string>{"found"}));
}

}  // namespace
}  // namespace iv
