// Scene objects: destruction at the end of the frame, handles that read as null afterwards,
// templates, re-parenting, finding, and scene loads that keep the persistent objects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/TestEngine.h"

namespace iv {
namespace {

using test::TestEngine;

// Small scenes are built in a TestEngine, changed, run for some frames and then examined, with
// components whose callbacks count or note what the engine calls. Destroy only marks its target
// and the removal comes at the end of a frame, so a test checks once after the marking and again
// after RunFrames. Whatever may be gone by then is held by ObjectRef or ComponentRef, since a
// plain reference would dangle. Counts taken during teardown are written through pointers to the
// test's own variables, which outlive the components. Each test builds its own engine, so objects,
// templates and scenes do not carry over.
struct Counter : Component {
    int updates = 0, lateUpdates = 0, destroys = 0, starts = 0;
    int* destroyedOutside = nullptr;  // survives the component
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDestroy() override {
        ++destroys;
        if (destroyedOutside) ++*destroyedOutside;
    }
};

// Destroys its target during its Update and checks the target is still whole for the frame.
struct Killer : Component {
    ObjectRef target;
    bool targetFoundAfterDestroy = false;
    void Update() override {
        // An empty target is the usual state: the tests run a first frame before they name a
        // victim.
        if (!target) return;
        engine().Destroy(*target);
        // Looks the target up by name after the marking, in the same Update, so a Destroy that
        // took it out of the lookup at once would show here.
        targetFoundAfterDestroy = engine().Find(target->name) == target.Get();
        // Let go after one use, so the kill is not repeated in later frames.
        target = nullptr;
    }
};

TEST(Objects, DestroyedMidFrameKeepsWorkingUntilTheFrameEnds) {
    TestEngine t;
    // Made before the victim, which puts its Update ahead of the victim's in the frame.
    auto& killer = t->CreateObject("Killer").AddComponent<Killer>();
    GameObject& victim = t->CreateObject("Victim");
    GameObject& child = t->CreateObject("Turret", &victim);
    int destroyed = 0;
    auto& counter = victim.AddComponent<Counter>();
    counter.destroyedOutside = &destroyed;
    child.AddComponent<Counter>().destroyedOutside = &destroyed;
    t.RunFrames(1);
    // Handles are taken while all three live; after the killing frame the references victim, child
    // and counter must not be used.
    ObjectRef victimRef(victim), childRef(child);
    ComponentRef<Counter> counterRef(counter);

    killer.target = victimRef;
    t.RunFrames(1);  // the victim's Update comes after the killer's in this frame
    EXPECT_TRUE(killer.targetFoundAfterDestroy);
    EXPECT_EQ(destroyed, 2) << "parent and child each get OnDestroy once, at the end of the frame";
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(counterRef);
    EXPECT_EQ(t->Find("Victim"), nullptr);
    // More frames would show a second OnDestroy: the count has to stay at 2.
    t.RunFrames(2);
    EXPECT_EQ(destroyed, 2);
}

// Reads another component's counts from its OnDestroy, after the frame's updates have run.
struct Probe : Component {
    // Sits on the same object as the probe, so this also needs the handle to read as live while
    // that object is being torn down.
    ComponentRef<Counter> watched;
    int *updatesOut = nullptr, *lateOut = nullptr;
    void OnDestroy() override {
        *updatesOut = watched->updates;
        *lateOut = watched->lateUpdates;
    }
};

TEST(Objects, UpdatesOfTheDestroyFrameStillRun) {
    TestEngine t;
    auto& killer = t->CreateObject("Killer").AddComponent<Killer>();
    auto& counter = t->CreateObject("Victim").AddComponent<Counter>();
    // The -1 stays if the probe's OnDestroy does not run, which keeps that apart from a count of
    // zero.
    int updatesAtDestroy = -1, lateAtDestroy = -1;
    auto& probe = counter.gameObject().AddComponent<Probe>();
    probe.watched = counter;
    probe.updatesOut = &updatesAtDestroy;
    probe.lateOut = &lateAtDestroy;
    t.RunFrames(1);
    killer.target = counter.gameObject();
    t.RunFrames(1);
    // One update from the first frame and one from the frame of the kill, where the victim was
    // marked before its own turn came. LateUpdate adds up the same way.
    EXPECT_EQ(updatesAtDestroy, 2);
    EXPECT_EQ(lateAtDestroy, 2);
}

TEST(Objects, StaleHandlesStayNullWhenSlotsAreReused) {
    TestEngine t;
    GameObject& brick = t->CreateObject("Brick");
    auto& part = brick.AddComponent<Counter>();
    ObjectRef brickRef(brick);
    ComponentRef<Counter> partRef(part);
    t->Destroy(brick);
    EXPECT_TRUE(brickRef) << "still there until the frame ends";
    t.RunFrames(1);
    // A hundred objects and components of the same kinds fill the freed slots, so a handle that
    // checked only whether its slot is in use would wrongly come alive again.
    for (int i = 0; i < 100; ++i) t->CreateObject("New").AddComponent<Counter>();
    EXPECT_FALSE(brickRef);
    EXPECT_FALSE(partRef);
    EXPECT_EQ(brickRef.Get(), nullptr);
    EXPECT_TRUE(brickRef == nullptr);

    GameObject& now = t->CreateObject("Now");
    ObjectRef nowRef(now);
    t->DestroyImmediate(now);
    EXPECT_FALSE(nowRef) << "DestroyImmediate takes effect at once";

    // A component destroyed alone: its object lives on.
    GameObject& tank = t->CreateObject("Tank");
    ComponentRef<Counter> shield(tank.AddComponent<Counter>());
    // Passing the component, not its object, removes just that part.
    t->Destroy(*shield);
    t.RunFrames(1);
    EXPECT_FALSE(shield);
    EXPECT_EQ(tank.GetComponent<Counter>(), nullptr);
    EXPECT_EQ(t->Find("Tank"), &tank);
}

// Takes its whole object with it, at once, when it is switched off or removed.
struct Dragger : Component {
    // Chooses which callback ends the object first; OnDestroy does it in both cases.
    bool onDisable = false;
    int* destroys = nullptr;
    void OnDisable() override {
        if (onDisable) engine().DestroyImmediate(gameObject());
    }
    void OnDestroy() override {
        // Counted before the call below, after which this component may no longer exist.
        ++*destroys;
        engine().DestroyImmediate(gameObject());
    }
};

// Two ways into the same nested teardown. With the flag off, the removal of the dragger alone
// spreads to the tank from OnDestroy. With it on, the tank is already going when OnDisable asks
// for it again, and OnDestroy asks once more. Either way each component must hear OnDestroy
// exactly once.
TEST(Objects, DestroyImmediateFromTheObjectsOwnTeardownEndsItOnce) {
    for (bool fromOnDisable : {false, true}) {
        TestEngine t;
        int draggerDestroys = 0, otherDestroys = 0;
        GameObject& tank = t->CreateObject("Tank");
        auto& dragger = tank.AddComponent<Dragger>();
        dragger.destroys = &draggerDestroys;
        dragger.onDisable = fromOnDisable;
        tank.AddComponent<Counter>().destroyedOutside = &otherDestroys;
        ObjectRef tankRef(tank);
        t.RunFrames(1);
        if (fromOnDisable)
            t->Destroy(tank);
        else
            t->Destroy(dragger);  // the component alone; its OnDestroy takes the object
        t.RunFrames(1);
        EXPECT_FALSE(tankRef) << fromOnDisable;
        EXPECT_EQ(draggerDestroys, 1) << fromOnDisable;
        EXPECT_EQ(otherDestroys, 1) << fromOnDisable;
        // One more frame, so that anything left behind by the nested teardown would be met by the
        // engine's walk.
        t.RunFrames(1);
    }
}

TEST(Objects, DelayedDestroyWaitsForGameTime) {
    TestEngine t;
    ObjectRef label(t->CreateObject("ScoreLabel"));
    t->Destroy(*label, 1.0);
    // 0.9 s is short of the 1.0 s delay; the next 0.2 s brings the total to 1.1 and past it.
    t.RunSeconds(0.9);
    EXPECT_TRUE(label);
    t.RunSeconds(0.2);
    EXPECT_FALSE(label);
}

TEST(Objects, InstantiateNamesClonesAndPlacesThem) {
    TestEngine t;
    // The builder runs for each Instantiate and receives a fresh root to fill; it sets neither the
    // root's name nor its place, which come from the engine.
    t->RegisterTemplate("Bonus_Star", [](GameObject& root) {
        root.tag = "Bonus";
        root.AddComponent<Counter>();
        root.engine().CreateObject("Sprite", &root).SetLocalPosition({0.5f, 0, 0});
    });
    GameObject* a = t->Instantiate("Bonus_Star", Vec3{3, -4, 0});
    GameObject* b = t->Instantiate("Bonus_Star", Vec3{1, 1, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name, "Bonus_Star(Clone)");
    EXPECT_EQ(b->name, "Bonus_Star(Clone)");
    EXPECT_EQ(a->Position(), (Vec3{3, -4, 0}));
    ASSERT_NE(a->FindChild("Sprite"), nullptr);
    EXPECT_EQ(a->FindChild("Sprite")->name, "Sprite") << "only the root is a clone";
    // The root at x = 3 plus the sprite's local 0.5 gives 3.5: placing the clone carries its
    // children along.
    EXPECT_EQ(a->FindChild("Sprite")->Position(), (Vec3{3.5f, -4, 0}));

    GameObject& panel = t->CreateObject("Buttons");
    panel.SetPosition({10, 10, 0});
    GameObject* under = t->Instantiate("Bonus_Star", panel);
    EXPECT_EQ(under->Parent(), &panel);
    // Given a parent in place of a position, the clone sits at the parent's own place, with no
    // offset.
    EXPECT_EQ(under->Position(), (Vec3{10, 10, 0}));

    ::testing::internal::CaptureStderr();
    // An unknown name gives null and a message that names the template, so a caller has to check
    // the result.
    EXPECT_EQ(t->Instantiate("Bonus_Nothing", Vec3{}), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Bonus_Nothing"), std::string::npos);
}

// The editor's one-piece "Block_Brick" and the battle's four-piece one share a name; each scene
// builds its own, and scenes without one of their own build the shared one.
TEST(Objects, ASceneTemplateWinsOnlyInItsScene) {
    TestEngine t;
    t->RegisterTemplate("Block_Brick", [](GameObject& root) { root.tag = "shared"; });
    t->RegisterSceneTemplate("5_Editor", "Block_Brick", [](GameObject& root) { root.tag = "editor"; });
    for (const char* scene : {"3_Game", "5_Editor"}) t->RegisterScene(scene, [](Engine&) {});
    // Only the editor has this one, with no shared version to fall back on.
    t->RegisterSceneTemplate("5_Editor", "Block_Eraser", [](GameObject&) {});

    t->LoadSceneNow("5_Editor");
    EXPECT_EQ(t->Instantiate("Block_Brick", Vec3{})->tag, "editor");
    EXPECT_EQ(t->Instantiate("Block_Brick", Vec3{})->name, "Block_Brick(Clone)");
    EXPECT_TRUE(t->HasTemplate("Block_Eraser"));

    t->LoadSceneNow("3_Game");
    // The same name now builds the shared piece: the choice follows the scene that is active at
    // the call, not the order of registration.
    EXPECT_EQ(t->Instantiate("Block_Brick", Vec3{})->tag, "shared");
    EXPECT_FALSE(t->HasTemplate("Block_Eraser"));
    ::testing::internal::CaptureStderr();
    // Stderr is captured just to keep the expected complaint out of the test's output.
    EXPECT_EQ(t->Instantiate("Block_Eraser", Vec3{}), nullptr);
    ::testing::internal::GetCapturedStderr();
}

// Compares with a tolerance, since a turn by 90 degrees goes through sines and cosines that are
// not exact in floating point.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Objects, ReparentKeepsWorldPosition) {
    TestEngine t;
    GameObject& parent = t->CreateObject("Tank");
    parent.SetPosition({10, 5, 1});
    parent.SetLocalScale({2, 2});
    parent.SetLocalRotation(90);
    GameObject& child = t->CreateObject("Shield");
    child.SetPosition({12, 5, 0});

    child.SetParent(&parent);
    ExpectNear(child.Position(), {12, 5, 0});
    // The child lies (2, 0, -1) from the parent. Undoing the 90 degree turn makes that (0, -2),
    // and halving for the scale of 2 gives (0, -1). Scale and turn leave z alone, so it stays -1.
    ExpectNear(child.LocalPosition(), {0, -1, -1});
    parent.SetPosition({0, 0, 0});
    ExpectNear(child.Position(), {2, 0, -1});  // now moves with its parent

    child.SetParent(nullptr);
    ExpectNear(child.Position(), {2, 0, -1});
    child.SetParent(&parent, false);  // keep the local position instead
    // The numbers that were its world position now serve as its local one, so the child jumps.
    ExpectNear(child.LocalPosition(), {2, 0, -1});
    // Local (2, 0) doubled is (4, 0), and turned by 90 degrees it is (0, 4); z keeps its -1.
    ExpectNear(child.Position(), {0, 4, -1});

    parent.SetParent(&child);  // would make a cycle: refused
    EXPECT_EQ(parent.Parent(), nullptr);
}

TEST(Objects, FindByNameAndTagIsExactAndSkipsInactive) {
    TestEngine t;
    GameObject& hidden = t->CreateObject("GameManager");
    // The switched-off one is made first, so a search that took the first name it met would return
    // the wrong object.
    hidden.SetActive(false);
    GameObject& shown = t->CreateObject("GameManager");
    GameObject& panel = t->CreateObject("Panel");
    GameObject& inPanel = t->CreateObject("Player1LivesPanel", &panel);
    panel.SetActive(false);
    GameObject& e1 = t->CreateObject("Enemy1");
    GameObject& e2 = t->CreateObject("Enemy2");
    GameObject& e3 = t->CreateObject("Enemy3");
    for (GameObject* e : {&e1, &e2, &e3}) e->tag = "Enemy";
    e2.SetActive(false);
    // Tagged as an enemy too, but off through its panel: the tag searches must look at the parents
    // and not just at the object's own switch.
    inPanel.tag = "Enemy";

    EXPECT_EQ(t->Find("GameManager"), &shown);
    EXPECT_EQ(t->Find("gamemanager"), nullptr);
    EXPECT_EQ(t->Find("GameManager "), nullptr);
    EXPECT_EQ(t->Find("Player1LivesPanel"), nullptr) << "inactive through its parent";
    EXPECT_EQ(t->FindIncludingInactive("Player1LivesPanel"), &inPanel);
    EXPECT_EQ(t->FindWithTag("Enemy"), &e1);
    EXPECT_EQ(t->FindWithTag("enemy"), nullptr);
    // In the order of creation, with e2 off by itself and inPanel off through its parent.
    EXPECT_EQ(t->FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{&e1, &e3}));
    EXPECT_EQ(shown.FindChild("x"), nullptr);
    // FindChild does find an inactive child, unlike the engine's Find.
    EXPECT_EQ(panel.FindChild("Player1LivesPanel"), &inPanel);

    e1.AddComponent<Counter>();
    e2.AddComponent<Counter>();
    EXPECT_EQ(t->FindObjectOfType<Counter>(), e1.GetComponent<Counter>());
    // Two Counters exist, but the one on e2 is left out because its object is off.
    EXPECT_EQ(t->FindObjectsOfType<Counter>().size(), 1u);
}

// FindWithTag keeps its last find only while nothing came, went or was switched on or off: each
// step of the table changes the field and the first active one of the tag is found again.
TEST(Objects, FindWithTagFollowsTheFirstActiveOneAsObjectsComeAndGo) {
    TestEngine t;
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 5; ++i) tiles.push_back(&t->CreateObject("Tile" + std::to_string(i)));
    GameObject& a = t->CreateObject("A");
    GameObject& b = t->CreateObject("B");
    a.tag = b.tag = "Gerb";
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;  // the name found, or null for none
    };
    // Kept outside the table because one step makes it and a later one removes it. The steps build
    // on each other's field and must run in this order.
    GameObject* c = nullptr;
    const Step steps[] = {
        {"as built", [] {}, "A"},
        {"asked again", [] {}, "A"},
        {"the first switched off", [&] { a.SetActive(false); }, "B"},
        {"and on again", [&] { a.SetActive(true); }, "A"},
        {"the first marked and removed",
         [&] {
             // Destroy alone would leave A to be found; the frame that follows removes it, and the
             // reference a is dead from here on.
             t->Destroy(a);
             t.RunFrames(1);
         },
         "B"},
        {"a new one after it",
         [&] {
             c = &t->CreateObject("C");
             c->tag = "Gerb";
         },
         "B"},
        {"the second under a parent switched off",
         [&] {
             // B's own switch stays on, so only a search that notices the parent's change moves on
             // to C.
             b.SetParent(tiles[0]);
             tiles[0]->SetActive(false);
         },
         "C"},
        {"the last removed at once", [&] { t->DestroyImmediate(*c); }, nullptr},
        {"the parent on again", [&] { tiles[0]->SetActive(true); }, "B"},
    };
    for (const Step& s : steps) {
        s.change();
        GameObject* found = t->FindWithTag("Gerb");
        // Null is turned into "none" on both sides, because a std::string must not be built from a
        // null pointer.
        EXPECT_EQ(found ? found->name : std::string("none"), s.expected ? s.expected : "none") << s.what;
    }
}

// A parent hears each child marked for removal once, at the marking, while it stays itself; a
// delayed removal is heard when it comes; a child going with its parent is not heard.
// The update walk skips runs of components that have no such call (a field's tiles) eight at a
// time: whatever the runs' lengths, every component that has the call gets it once a frame, in
// the engine's order, and one made by a call waits for the next frame.
TEST(Objects, UpdatesReachEveryComponentThatHasThemInOrderAcrossRunsOfTiles) {
    // Overrides nothing, so there is no Update of its own to call.
    struct Quiet : Component {};
    struct Noted : Component {
        std::vector<int>* seen = nullptr;
        int id = 0;
        bool spawn = false;
        void Update() override {
            seen->push_back(id);
            if (!spawn) return;
            // Cleared before the new component is made, so this one spawns once and not in each
            // frame.
            spawn = false;
            // Adds to the engine's components while the update walk is still going over them.
            auto& late = engine().CreateObject("Late").AddComponent<Noted>();
            late.seen = seen;
            late.id = 99;
        }
    };
    TestEngine t;
    std::vector<int> seen, expected;
    int id = 0;
    // Runs of 0, 1, 7, 8, 9, 16 and 23 silent components between the ones that update.
    for (int run : {0, 1, 7, 8, 9, 16, 23, 3}) {
        GameObject& o = t->CreateObject("Tile");
        // The silent ones are added before the noted one, so each run lies directly ahead of a
        // component the walk must not miss.
        for (int i = 0; i < run; ++i) o.AddComponent<Quiet>();
        auto& noted = o.AddComponent<Noted>();
        noted.seen = &seen;
        noted.id = ++id;
        // The fifth tile spawns, the one after a run of 9, with three more tiles still to be
        // updated in the same frame.
        noted.spawn = id == 5;
        expected.push_back(id);
    }
    t.RunFrames(1);
    // The ids 1 to 8 in order, without 99: the newcomer made during the walk has not been updated
    // yet.
    EXPECT_EQ(seen, expected);
    seen.clear();
    t.RunFrames(1);
    // Made last, so its 99 comes after all the tiles in the second frame.
    expected.push_back(99);
    EXPECT_EQ(seen, expected);
}

TEST(Objects, AParentHearsEachChildLeavingOnce) {
    struct Whole : Component {
        std::vector<std::string> heard;
        void OnChildLeaving() override {
            std::string gone;
            // Names each child that is marked and still attached, so one entry shows everything
            // known to be leaving at that moment.
            for (GameObject* part : gameObject().Children())
                if (part->IsBeingDestroyed()) gone += part->name;
            heard.push_back(gone);
        }
    };
    TestEngine t;
    GameObject& whole = t->CreateObject("Whole");
    auto& ear = whole.AddComponent<Whole>();
    GameObject& p1 = t->CreateObject("1", &whole);
    GameObject& p2 = t->CreateObject("2", &whole);
    GameObject& p3 = t->CreateObject("3", &whole);
    t->CreateObject("4", &whole);
    t->Destroy(p1);
    t->Destroy(p1);  // marked already
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"1"}));
    t->Destroy(p2, 0.5);
    EXPECT_EQ(ear.heard.size(), 1u) << "not before its time";
    // 0.6 s passes the half second. The first child has been removed by then, so the second entry
    // reads "2" and not "12".
    t.RunSeconds(0.6);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"1", "2"}));
    // The whole is marked before its third child, so neither that child's marking nor the fourth's
    // going along is heard. No frame is run after this, which keeps ear valid for the last check.
    t->Destroy(whole);
    t->Destroy(p3);
    EXPECT_EQ(ear.heard.size(), 2u) << "the whole goes itself";
}

TEST(Objects, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    TestEngine t;
    // Leaves debris behind when it goes, as an exploding tank would.
    struct Debris : Component {
        // Creates an object in the middle of the unload, when the old scene's objects are already
        // being taken down.
        void OnDestroy() override { engine().CreateObject("Debris"); }
    };
    t->RegisterScene("3_Game", [](Engine& e) { e.CreateObject("Tank").AddComponent<Debris>(); });
    t->RegisterScene("4_Score", [](Engine& e) { e.CreateObject("ScoreTable"); });
    t->LoadSceneNow("3_Game");
    t.RunFrames(1);
    t->LoadScene("4_Score");
    t.RunFrames(1);
    // Searches inactive objects too, so debris that was merely switched off would also be caught.
    EXPECT_EQ(t->FindIncludingInactive("Debris"), nullptr) << "nothing of the old scene survives its unload";
    EXPECT_NE(t->Find("ScoreTable"), nullptr);
}

TEST(Objects, SceneLoadKeepsDontDestroyOnLoadObjects) {
    TestEngine t;
    // Counted outside the component, so it adds up the wakes of every copy of the profile.
    int profileWakes = 0;
    struct Profile : Component {
        int* wakes = nullptr;
        int ticks = 0;
        void Awake() override { ++*wakes; }
        void Start() override {
            // First after one second, then every second: about two ticks in the 2.5 s run before
            // the scene changes.
            InvokeRepeating("Timer", 1, 1, [this] { ++ticks; });
        }
    };
    t->RegisterScene("0_Startup", [&](Engine& e) {
        GameObject& profile = e.CreateObject("_UserProfile");
        profile.AddComponent<Profile>().wakes = &profileWakes;
        e.CreateObject("Settings", &profile);
        // Called on the root alone; Settings, already its child, is not named.
        e.DontDestroyOnLoad(profile);
        e.CreateObject("LoadingScreen");
    });
    t->RegisterScene("1_Menu", [](Engine& e) { e.CreateObject("MenuMain"); });
    t->LoadSceneNow("0_Startup");
    ObjectRef profile = t->Find("_UserProfile");
    ObjectRef settings = t->Find("Settings");
    ObjectRef loading = t->Find("LoadingScreen");
    t.RunSeconds(2.5);
    // Read before the load, so that the ticks added in the new scene can be told from these.
    int ticksBefore = profile->GetComponent<Profile>()->ticks;

    EXPECT_TRUE(t->LoadScene("1_Menu"));
    EXPECT_EQ(t->ActiveScene(), "0_Startup") << "a scene load waits for the end of the frame";
    t.RunFrames(1);
    EXPECT_EQ(t->ActiveScene(), "1_Menu");
    EXPECT_FALSE(loading);
    EXPECT_TRUE(profile);
    EXPECT_TRUE(settings) << "children of a kept object are kept";
    EXPECT_NE(t->Find("MenuMain"), nullptr);
    EXPECT_NEAR(t->time().timeSinceLevelLoad(), 0, 1e-9);
    t.RunSeconds(2);
    EXPECT_EQ(profileWakes, 1);
    // Two seconds should bring about two ticks; asking for one leaves room for where the timer
    // stood when the scene changed.
    EXPECT_GE(profile->GetComponent<Profile>()->ticks, ticksBefore + 1) << "its scheduled calls go on";

    t->LoadSceneNow("0_Startup");  // returning builds a second copy, as the scene says
    EXPECT_TRUE(profile);
    // The second copy wakes as well, which makes 2, while the handle still reads the first.
    EXPECT_EQ(profileWakes, 2);
    ::testing::internal::CaptureStderr();
    // An unregistered scene is refused at the call itself, without waiting for the end of the
    // frame.
    EXPECT_FALSE(t->LoadScene("9_Nowhere"));
    ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace iv
