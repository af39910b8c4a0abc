// The start-up modules: connectivity retries, the platform sign-in, the step log, the client
// log line, sound lifetimes and the level-start mute.
#include <gtest/gtest.h>

#include "game/AppModule.h"
#include "game/AudioModule.h"
#include "game/AuthorizationModule.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

// Boots the game on a chosen platform with fake connectivity and sign-in services, lets game time
// run, and reads the outcome from the modules. The tests control the chain themselves: a ping
// stays open until a test completes it, an answered ping leads to a sign-in call, and the test
// then supplies that call's answer. Frames have to run between these steps so that the modules can
// react. The log and sound tests use the same harness and check limits by running to just before
// and just after them.
GameHarnessOptions OnPlatform(PlatformKind kind) {
    GameHarnessOptions o;
    o.platform = kind;
    o.scene = "1_Menu";
    return o;
}

AppModule& App(GameHarness& g) { return *Modules::Of(g.t.engine()).app; }
UserProfileModule& Profile(GameHarness& g) { return *Modules::Of(g.t.engine()).userProfile; }

TEST(Connectivity, OfflineRetriesEverySecondUntilOfflineModeIsSet) {
    GameHarness g(OnPlatform(PlatformKind::Android));
    g.Boot();
    // The extra 0.05 s lets the check due at the third second fall inside the run: one at the
    // start and three retries make the four expected below.
    g.t.RunSeconds(3.05);
    EXPECT_EQ(App(g).logPlatformAuthorizationState, "Connection attempt");
    const size_t pings = g.fakes.connectivity->PingCount();
    EXPECT_GE(pings, 4u) << "the start-up check and one more every second";
    App(g).offlineAuthorization = true;
    g.t.RunSeconds(3);
    // The margin of one allows for a retry that was already under way when the flag was set.
    EXPECT_LE(g.fakes.connectivity->PingCount(), pings + 1) << "no more retries once offline mode is set";
    // No ping was answered, so the sign-in must not have been tried.
    EXPECT_EQ(g.fakes.signIn->authenticateCalls, 0);
}

TEST(Connectivity, ChecksThatNoOneCanAnswerDoNotPileUp) {
    GameHarness g(OnPlatform(PlatformKind::Android));
    // Set before the boot so that the very first check already meets it.
    g.fakes.connectivity->noAddress = true;
    g.Boot();
    g.t.RunSeconds(1.05);
    // The baseline is taken after the first second, when checks are already running. From here
    // pings must go on rising while the number of live routines must not.
    const size_t routines = g.t->routines().Count(), pings = g.fakes.connectivity->PingCount();
    g.t.RunSeconds(5);
    EXPECT_GE(g.fakes.connectivity->PingCount(), pings + 4) << "still asked every second";
    EXPECT_LE(g.t->routines().Count(), routines) << "no check is left waiting for ever";
    EXPECT_FALSE(App(g).internetAvailable);
}

struct SignInCase {
    std::string id, name;
    bool taken;
};

TEST(SignIn, PlaceholderUsersAreIgnored) {
    // The first two rows each spoil one half of a pair that is otherwise accepted: the id 1000
    // with a good name, then the name Duriv with a good id. The third joins the good halves.
    const SignInCase cases[] = {{"1000", "Kit", false}, {"42", "Duriv", false}, {"42", "Kit", true}};
    for (const auto& c : cases) {
        GameHarness g(OnPlatform(PlatformKind::Android));
        g.Boot();
        g.t.RunFrames(2);
        g.fakes.connectivity->CompleteAll(12);
        // Fatal on purpose: the answer below makes sense only once the game has asked to sign in.
        ASSERT_TRUE(g.t.RunUntil([&] { return g.fakes.signIn->authenticateCalls > 0; }, 150));
        EXPECT_EQ(App(g).logPlatformAuthorizationState, "GoogleAuth");
        g.fakes.signIn->Complete(true, c.id, c.name);
        g.t.RunFrames(3);
        EXPECT_EQ(Profile(g).playerID, c.taken ? c.id : "") << c.id << " " << c.name;
        // A refused user must leave no trace in the store either, or the next start would load
        // that id.
        EXPECT_EQ(StoreSystem::Of(g.t.engine())->HasKey("UserID"), c.taken);
        if (c.taken) {
            EXPECT_EQ(Profile(g).playerNick, c.name);
            EXPECT_EQ(App(g).logPlatformAuthorizationState, "Success");
        }
    }
}

TEST(SignIn, TheDesktopEditorIsTheTesterAndNeverSignsIn) {
    GameHarness g(OnPlatform(PlatformKind::DesktopEditor));
    // Stored before the boot, so the start-up could load it; the editor's own id has to win over
    // it.
    StoreSystem::Of(g.t.engine())->SetString("UserID", "stored");
    g.Boot();
    g.t.RunSeconds(2);
    EXPECT_EQ(Profile(g).playerID, "Tester");
    EXPECT_EQ(App(g).logPlatformAuthorizationState, "LocalData");
    EXPECT_EQ(g.fakes.signIn->authenticateCalls, 0);
}

TEST(StepLog, HoldsAtMost21EntriesAndCountsItsMarker) {
    GameHarness g(OnPlatform(PlatformKind::DesktopPlayer));
    g.Boot();
    // Drops the entries written during the boot, so that the count starts from zero.
    App(g).logStepInfo.clear();
    for (int i = 0; i < 21; ++i) App(g).Log("step");
    EXPECT_EQ(IronvaleOnline::SubStringCount(App(g).logStepInfo, "s: "), 21);
    // The 22nd entry finds the log full: the old 21 are dropped and the log starts again with this
    // one, so the count falls to 1.
    App(g).Log("next");
    EXPECT_EQ(IronvaleOnline::SubStringCount(App(g).logStepInfo, "s: "), 1);
    EXPECT_EQ(App(g).logStepInfo.substr(0, 3), "s: ");
    // An entry is the marker of three characters, five more characters, then a space, the text and
    // a line break, so the text part starts at index 8.
    EXPECT_EQ(App(g).logStepInfo.substr(8), " next\n");
    // Matches do not overlap; counting overlaps would give 3.
    EXPECT_EQ(IronvaleOnline::SubStringCount("aaaa", "aa"), 2);
    // Cutting the inner "ab" out of "aabb" leaves "ab", which counts again, where a plain scan
    // would find 1.
    EXPECT_EQ(IronvaleOnline::SubStringCount("aabb", "ab"), 2) << "each find is cut out before the next";
}

TEST(ClientLog, AnOfflinePlayerWithoutNick) {
    GameHarness g(OnPlatform(PlatformKind::Android));
    g.Boot();
    g.t.RunFrames(2);
    App(g).SaveLog("ExitGame");
    const std::string& line = App(g).lastClientLogLine;
    EXPECT_NE(line.find("; Nick: ; Internet: False; Score: 0; Info: "), std::string::npos) << line;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(line.rfind("build: ", 0), 0u);
    EXPECT_EQ(App(g).preparedClientLogs, 1);
}

TEST(Audio, ASoundLivesForItsLifetimeOnly) {
    GameHarness g(OnPlatform(PlatformKind::DesktopPlayer));
    g.Boot();
    g.t.RunFrames(2);  // past the hand-off to the next scene, which would take the sounds along
    auto& audio = *Modules::Of(g.t.engine()).audio;
    ASSERT_TRUE(audio.sndExplosion_Tank);
    audio.PlaySoundWorld(audio.sndExplosion_Tank, 0.5f);
    audio.PlaySoundWorld(audio.sndExplosion_Tank, 0.5f);
    auto copies = [&] {
        int n = 0;
        // Entries of the object list can be empty, hence the check before the name is read.
        for (auto& o : g.t->Objects())
            if (o && o->name == "Audio_World(Clone)") ++n;
        return n;
    };
    EXPECT_EQ(copies(), 2) << "two sounds in one frame each get their own copy";
    // The sounds live for 0.5 s: at 0.45 both copies must still exist, and the further 0.1 s reach
    // 0.55, when both must be gone.
    g.t.RunSeconds(0.45);
    EXPECT_EQ(copies(), 2);
    g.t.RunSeconds(0.1);
    EXPECT_EQ(copies(), 0);
}

TEST(Audio, TheLevelStartMutesWorldAndPlayersForFourSeconds) {
    GameHarness g(GameHarnessOptions::Level(1));
    ASSERT_TRUE(g.BootIntoBattle());
    AudioMixer& mixer = g.t->GetSystem<AudioSystem>()->mixer();
    float world = 0, players = 0;
    // The readings at 3.9 s and 4.1 s lie on either side of the four seconds, so a mute that ends
    // too early or too late fails.
    g.t.RunSeconds(3.9);
    ASSERT_TRUE(mixer.GetFloat("VolumeWorld", world) && mixer.GetFloat("VolumePlayers", players));
    EXPECT_EQ(world, -80);
    EXPECT_EQ(players, -80);
    g.t.RunSeconds(0.2);
    mixer.GetFloat("VolumeWorld", world);
    mixer.GetFloat("VolumePlayers", players);
    EXPECT_EQ(world, 0);
    EXPECT_EQ(players, 0);
}

}  // namespace
}  // namespace iv
