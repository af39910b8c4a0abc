// The player profile: defaults, stored forms, the save tick, the balance save and restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game/AppModule.h"
#include "game/ProfileFields.h"
#include "game/UserProfileModule.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "support/FaultyDisk.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

// Checks how the player profile travels between its fields and the store. The boot loads the
// fields, so tests of stored values write them before calling Boot. A full save is asked for by
// setting a flag and served by a tick about once a second, so tests set the fields and the flag
// and then run a little over a second; the balance save writes at once. Where a second run or
// reader must see the result, the first owner of the file usually lives in an inner block, so that
// it is closed before the next one opens it.
GameHarnessOptions StayInStartup(const std::string& storePath = "") {
    GameHarnessOptions o;
    o.scene = "1_Menu";  // the menu reads the profile and writes nothing to it
    o.storePath = storePath;
    return o;
}

UserProfileModule& Profile(GameHarness& g) { return *Modules::Of(g.t.engine()).userProfile; }

// The tests of damaged values further down rely on the same defaults: level 1, high score 20000,
// joystick type 2 and size 1.0.
TEST(UserProfile, AnEmptyStoreGivesTheDefaults) {
    GameHarness g(StayInStartup());
    g.Boot();
    g.t.RunFrames(2);
    UserProfileModule& p = Profile(g);
    EXPECT_EQ(p.playerNick, "");
    EXPECT_EQ(p.playerScore, 0);
    EXPECT_EQ(p.playerHiScore, 20000);
    EXPECT_EQ(p.playerMaxOpenedLevel, 1);
    EXPECT_EQ(p.settingVolumeLevel, 0);
    EXPECT_EQ(p.settingJoystickType, 2);
    EXPECT_FLOAT_EQ(p.settingJoystickSize, 1.0f);
    EXPECT_EQ(p.settingJoystickAppearance, 100);
    EXPECT_TRUE(p.settingVibrationInGame);
    EXPECT_FALSE(p.settingShowDebugInfo);
    for (int b : {p.purchaseBalanceCoins, p.purchaseBalanceLife, p.purchaseBalanceStars, p.purchaseBalanceShields,
                  p.purchaseBalanceShovels})
        EXPECT_EQ(b, 0);
    EXPECT_EQ(p.playerID, "");
}

TEST(UserProfile, FlagsAreTrueOnlyForTheStoredOne) {
    // 2 and -1 show that loading compares with 1 and does not take any non-zero number as true.
    // Vibration is on by default and debug info off, so 0 and 1 between them move each flag away
    // from its default.
    for (int stored : {0, 1, 2, -1}) {
        GameHarness g(StayInStartup());
        StoreSystem::Of(g.t.engine())->SetInt("Vibration", stored);
        StoreSystem::Of(g.t.engine())->SetInt("ShowDebug", stored);
        g.Boot();
        EXPECT_EQ(Profile(g).settingVibrationInGame, stored == 1) << stored;
        EXPECT_EQ(Profile(g).settingShowDebugInfo, stored == 1) << stored;
    }
}

TEST(UserProfile, RequestsWithinASecondMakeOneFullSave) {
    GameHarness g(StayInStartup());
    g.Boot();
    g.t.RunFrames(1);
    UserProfileModule& p = Profile(g);
    // The three requests are ten frames apart and raise the score to 300 in steps of 100.
    for (int i = 0; i < 3; ++i) {
        p.playerScore += 100;
        p.needSaveAllTrigger = true;
        g.t.RunFrames(10);
    }
    // Long enough for further ticks, so a request that was not cleared after its save would show
    // as a second completed save below.
    g.t.RunSeconds(2);
    EXPECT_EQ(IronvaleOnline::SubStringCount(Modules::Of(g.t.engine()).app->logStepInfo, "UpdateProfileComplete"), 1);
    // 300 proves that the single save came after the last request and took the newest score.
    EXPECT_EQ(StoreSystem::Of(g.t.engine())->GetInt("PlayerScore", -1), 300);
}

TEST(UserProfile, BalanceSaveIsWrittenAtOnceWithoutARecord) {
    GameHarness g(StayInStartup());
    g.Boot();
    Profile(g).purchaseBalanceCoins = 7;
    Profile(g).purchaseBalanceShovels = 2;
    // No frame runs after this call, so the values must reach the file inside it and not at the
    // next tick.
    Profile(g).SavePurchasesBalance(0, "");
    KeyValueStore other(g.storePath);  // a second reader sees the committed write
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(other.GetInt("audioPlayer1", -1), 7);
    EXPECT_EQ(other.GetInt("audioPlayer5", -1), 2);
    EXPECT_EQ(Profile(g).preparedMessageCount, 0);
}

TEST(UserProfile, ASecondRunReadsBackWhatTheFirstSaved) {
    // Declared outside the inner block so that the directory outlasts the first run.
    test::TempDir dir;
    const std::string path = dir.File("profile.db");
    {
        GameHarness g(StayInStartup(path));
        g.Boot();
        Profile(g).playerNick = "Marta";
        Profile(g).settingJoystickType = 3;
        Profile(g).settingJoystickSize = 1.25f;
        Profile(g).playerMaxOpenedLevel = 9;
        Profile(g).needSaveAllTrigger = true;
        // Just over a second, so that a save tick is sure to fall inside the run before the
        // harness is closed.
        g.t.RunSeconds(1.1);
    }
    GameHarness g(StayInStartup(path));
    g.Boot();
    EXPECT_EQ(Profile(g).playerNick, "Marta");
    EXPECT_EQ(Profile(g).settingJoystickType, 3);
    EXPECT_FLOAT_EQ(Profile(g).settingJoystickSize, 1.25f);
    EXPECT_EQ(Profile(g).playerMaxOpenedLevel, 9);
}

// The table drives the saves: after a full save every key of the table holds its field (a flag as
// 1 or 0), the progress save writes its four and the balance save its five, and a second run
// reads every field back.
TEST(UserProfile, EveryFieldOfTheTableIsSavedUnderItsKeyAndReadBack) {
    test::TempDir dir;
    const std::string path = dir.File("profile.db");
    // A value of each field other than its default, inside its range.
    auto valueOf = [](const ProfileField& f, int i) {
        // A field without a cycle gets its position plus one, held within its range: the fifth
        // field has i = 4 and gets 5, or the upper limit if that is lower. A field with a cycle
        // gets the last value of the cycle, since it may hold only listed values. The second run
        // works the same values out again, so this must depend on nothing but the field and its
        // position.
        return f.cycle.empty() ? static_cast<float>(std::clamp<double>(1 + i, f.low, f.high)) : f.cycle.back().value;
    };
    {
        GameHarness g(StayInStartup(path));
        g.Boot();
        UserProfileModule& p = Profile(g);
        int i = 0;
        for (const ProfileField& f : ProfileFields()) {
            // The table holds pointers to members, and the type says which of them is set for this
            // row, so only that one may be followed.
            switch (f.type) {
                case ProfileType::Text: p.*f.text = "nick" + std::to_string(i); break;
                case ProfileType::Int: p.*f.integer = static_cast<int>(valueOf(f, i)); break;
                case ProfileType::Float: p.*f.number = valueOf(f, i); break;
                // The opposite of the default: a fallback of 1 gives false, any other gives true.
                case ProfileType::Flag: p.*f.flag = !(f.fallback == 1); break;
            }
            // Counts every row whatever its type, so the number in a text value is the row's
            // position in the table.
            ++i;
        }
        p.needSaveAllTrigger = true;
        g.t.RunSeconds(1.1);
        // A cleared flag means the save went through; without that the key checks below would say
        // nothing about the table.
        ASSERT_FALSE(p.needSaveAllTrigger);
        const KeyValueStore& store = *StoreSystem::Of(g.t.engine());
        for (const ProfileField& f : ProfileFields()) {
            const std::string key(f.key);
            EXPECT_TRUE(store.HasKey(key)) << key;
            // Flags are compared in their stored form here because they change type on the way,
            // from bool to 1 or 0. The other types are checked by reading them back in the second
            // run.
            if (f.type == ProfileType::Flag) {
                EXPECT_EQ(store.GetInt(key, -1), f.fallback == 1 ? 0 : 1) << key;
            }
        }
    }
    GameHarness g(StayInStartup(path));
    g.Boot();
    const UserProfileModule& p = Profile(g);
    // Starts at 0 again and walks the table in the same order, or the expected values would not
    // match those written.
    int i = 0;
    for (const ProfileField& f : ProfileFields()) {
        switch (f.type) {
            case ProfileType::Text: EXPECT_EQ(p.*f.text, "nick" + std::to_string(i)) << f.key; break;
            case ProfileType::Int: EXPECT_EQ(p.*f.integer, static_cast<int>(valueOf(f, i))) << f.key; break;
            case ProfileType::Float: EXPECT_FLOAT_EQ(p.*f.number, valueOf(f, i)) << f.key; break;
            case ProfileType::Flag: EXPECT_EQ(p.*f.flag, !(f.fallback == 1)) << f.key; break;
        }
        ++i;
    }
}

// Values a damaged or hand-edited store may hold: each starts from its key's default, and a
// value in range is kept as stored.
TEST(UserProfile, OutOfRangeStoredValuesStartFromTheirDefaults) {
    struct Case {
        const char* key;
        double stored;
        // Chooses the setter, so that each value is stored in its key's own type and only its
        // range is at fault.
        bool asFloat;
        double loaded;
    };
    // Bad values fall back to the default and not to the nearest limit: level 100000 loads as 1
    // although 176 is accepted, and joystick type 7 loads as 2 although 3 is a valid type.
    const Case cases[] = {
        {"ProgressLevel", 2147483647, false, 1}, {"ProgressLevel", -5, false, 1},       {"ProgressLevel", 0, false, 1},
        {"ProgressLevel", 100000, false, 1},     {"ProgressLevel", 176, false, 176},    {"JoystickSize", 1e30, true, 1},
        {"JoystickSize", -1, true, 1},           {"JoystickSize", 0.75, true, 0.75},    {"JoystickType", 7, false, 2},
        {"JoystickAppearance", 250, false, 100}, {"JoystickAppearance", 30, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        test::TempDir dir;
        const std::string path = dir.File("profile.db");
        {
            // The block closes this store before the game opens the same file.
            KeyValueStore store(path);
            if (c.asFloat)
                store.SetFloat(c.key, static_cast<float>(c.stored));
            else
                store.SetInt(c.key, static_cast<int>(c.stored));
        }
        GameHarness g(StayInStartup(path));
        g.Boot();
        const UserProfileModule& p = Profile(g);
        // The last branch takes any key not named before it, so a case with a new key needs a
        // branch of its own.
        const double loaded = std::string(c.key) == "ProgressLevel"  ? p.playerMaxOpenedLevel
                              : std::string(c.key) == "JoystickSize" ? p.settingJoystickSize
                              : std::string(c.key) == "JoystickType" ? p.settingJoystickType
                                                                     : p.settingJoystickAppearance;
        // An exact comparison works because the sizes used, 0.75 and 1, have exact float forms; a
        // value such as 1.1 would differ once widened to double.
        EXPECT_DOUBLE_EQ(loaded, c.loaded);
    }
}

// A value of another type than its key's is as unusable as one out of range, and says so the
// same way: one line naming the key and the default taken.
TEST(UserProfile, WrongTypeStoredValuesStartFromTheirDefaultsWithOneLine) {
    struct Case {
        const char* key;
        // A plain function pointer is enough, since the lambdas in the table capture nothing. Each
        // one stores a value with the setter it needs.
        void (*store)(KeyValueStore&, const char* key);
        // The default as the message prints it, which is why the size has its decimal and the
        // empty nickname its quotes.
        const char* fallback;
    };
    // A value is not converted even where it could be: the text "12" gives level 1, not 12, and
    // the whole number 1 is refused for a size.
    const Case cases[] = {
        {"ProgressLevel", [](KeyValueStore& s, const char* k) { s.SetString(k, "12"); }, "1"},
        {"audioPlayer1", [](KeyValueStore& s, const char* k) { s.SetString(k, "77"); }, "0"},
        {"PlayerHiScore", [](KeyValueStore& s, const char* k) { s.SetFloat(k, 30000.5f); }, "20000"},
        {"JoystickSize", [](KeyValueStore& s, const char* k) { s.SetInt(k, 1); }, "1.0"},
        {"Nick", [](KeyValueStore& s, const char* k) { s.SetInt(k, 5); }, "\"\""},
        {"JoystickType", [](KeyValueStore& s, const char* k) { s.SetInt(k, 9); }, "2"},  // out of range, for the form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        test::TempDir dir;
        const std::string path = dir.File("profile.db");
        {
            KeyValueStore store(path);
            c.store(store, c.key);
        }
        GameHarness g(StayInStartup(path));
        ::testing::internal::CaptureStderr();
        g.Boot();
        std::string told;  // the lines about stored values (the start-up says more)
        std::istringstream all(::testing::internal::GetCapturedStderr());
        // Keeps the lines that begin with this prefix; a match later in a line does not count.
        for (std::string line; std::getline(all, line);)
            if (line.find("ironvale: stored") == 0) told += line + "\n";
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find(std::string("stored \"") + c.key + "\""), std::string::npos) << told;
        // The message must name the value that was taken, not just the key that was refused.
        EXPECT_NE(told.find(std::string("using ") + c.fallback), std::string::npos) << told;
        const UserProfileModule& p = Profile(g);
        // Each case checks all six fields, so one unusable key must neither load nor disturb the
        // others.
        EXPECT_EQ(p.playerMaxOpenedLevel, 1);
        EXPECT_EQ(p.purchaseBalanceCoins, 0);
        EXPECT_EQ(p.playerHiScore, 20000);
        EXPECT_FLOAT_EQ(p.settingJoystickSize, 1.0f);
        EXPECT_EQ(p.playerNick, "");
        EXPECT_EQ(p.settingJoystickType, 2);
    }
}

// A save the disk refuses (it is full) is not served: the full save stays asked for, a refused
// balance save or progress save asks for one, and the next tick with room writes them all.
TEST(UserProfile, ASaveTheDiskRefusedIsMadeAgainWhenItHasRoom) {
    // Created before the harness and so destroyed after it, which keeps the fake disk in place for
    // the whole life of the game. It starts without a fault so that the boot can write.
    test::FaultyDisk disk(test::FaultyDisk::Fault::None);
    GameHarness g(StayInStartup());
    g.Boot();
    g.t.RunFrames(1);
    UserProfileModule& p = Profile(g);
    KeyValueStore& store = *StoreSystem::Of(g.t.engine());

    disk.Set(test::FaultyDisk::Fault::Full);
    ::testing::internal::CaptureStderr();
    // Three kinds of save are refused in turn: the balance at once, the progress at once, and the
    // full save at its tick.
    p.purchaseBalanceCoins = 9;
    p.SavePurchasesBalance(0, "");
    p.playerMaxOpenedLevel = 5;
    p.SaveLocalProgress();
    p.playerScore = 500;
    p.needSaveAllTrigger = true;
    // Covers more than one tick, so the retries are refused too and must not clear the request.
    g.t.RunSeconds(2.5);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(p.needSaveAllTrigger) << "a refused save is still asked for";
    EXPECT_TRUE(p.NeedSaveLocalProgress);
    EXPECT_EQ(IronvaleOnline::SubStringCount(Modules::Of(g.t.engine()).app->logStepInfo, "UpdateProfileComplete"), 0);
    // -1 is the fallback, so the key is still missing and nothing of the refused balance counts as
    // stored.
    EXPECT_EQ(store.GetInt("audioPlayer1", -1), -1);

    disk.Set(test::FaultyDisk::Fault::None);
    ::testing::internal::CaptureStderr();
    // Nothing asks for a save again here: the requests left standing are enough for the next tick
    // to write the balance of 9, the level 5 and the score 500.
    g.t.RunSeconds(1.1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(p.needSaveAllTrigger);
    EXPECT_FALSE(p.NeedSaveLocalProgress);
    EXPECT_EQ(store.GetInt("audioPlayer1", -1), 9);
    EXPECT_EQ(store.GetInt("ProgressLevel", -1), 5);
    EXPECT_EQ(store.GetInt("PlayerScore", -1), 500);
}

TEST(UserProfile, ServerRecordGivesStarterBalancesOnlyToAnEmptyProfile) {
    GameHarness g(StayInStartup());
    g.Boot();
    Message record;
    record.nick = "Ola";
    record.maxOpenedLevel = 4;
    // Two stars are enough for the profile not to count as empty, so the record must add no lives
    // and leave the stars at 2.
    Profile(g).purchaseBalanceStars = 2;
    Profile(g).LocalProfileUpdateFromServer(record, true);
    EXPECT_EQ(Profile(g).purchaseBalanceLife, 0);
    EXPECT_EQ(Profile(g).purchaseBalanceStars, 2);
    Profile(g).purchaseBalanceStars = 0;
    // Coins do not count against being empty: with 3 coins and the other balances at 0, the
    // starter lives and shovels arrive, 5 of each, and the coins stay at 3.
    Profile(g).purchaseBalanceCoins = 3;
    Profile(g).LocalProfileUpdateFromServer(record, true);
    EXPECT_EQ(Profile(g).purchaseBalanceLife, 5);
    EXPECT_EQ(Profile(g).purchaseBalanceShovels, 5);
    EXPECT_EQ(Profile(g).purchaseBalanceCoins, 3);
    EXPECT_EQ(Profile(g).playerNick, "Ola");
    // The record changed the fields in memory, so a progress save has to be asked for to carry
    // them to the store.
    EXPECT_TRUE(Profile(g).NeedSaveLocalProgress);
}

}  // namespace
}  // namespace iv
