// ironvale_profile_writer: the game's profile under fire, for scripts/soak. It opens the store the
// way the game does (the real store and profile module, in the start-up scene), says what it
// found, then keeps raising the coins (a balance save, written at once) and the score and level
// (full saves on the one-second tick) until it is killed, telling after each save what is now on
// disk:
//
//   ironvale_profile_writer STORE.db
//   open integrity=ok damaged=0 coins=12 score=120 level=3
//   saved coins=13
//   saved score=130 level=4
//   ...
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/IronvaleOnline.h"
#include "game/UserProfileModule.h"
#include "platform/storage/StoreSystem.h"
#include "support/GameHarness.h"

namespace {
// SQLite's own full check of the file as the last run left it, before the game touches it.
std::string IntegrityOf(const std::string& path) {
    if (access(path.c_str(), F_OK) != 0) return "new";
    sqlite3* db = nullptr;
    std::string verdict = "unopenable";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    std::replace(verdict.begin(), verdict.end(), ' ', '_');
    std::replace(verdict.begin(), verdict.end(), '\n', '_');
    return verdict;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ironvale_profile_writer STORE.db\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    const std::string integrity = IntegrityOf(path);
    iv::test::GameHarnessOptions options;
    options.scene = "1_Menu";
    options.storePath = path;
    iv::test::GameHarness game(options);
    game.Boot();
    iv::UserProfileModule& profile = *iv::Modules::Of(game.t.engine()).userProfile;
    const iv::KeyValueStore* store = iv::StoreSystem::Of(game.t.engine());
    std::printf("open integrity=%s damaged=%d coins=%d score=%d level=%d\n", integrity.c_str(),
                store && !store->MovedAsideTo().empty() ? 1 : 0, profile.purchaseBalanceCoins, profile.playerScore,
                profile.playerMaxOpenedLevel);
    std::fflush(stdout);
    for (;;) {
        ++profile.purchaseBalanceCoins;
        profile.SavePurchasesBalance(0, "");
        std::printf("saved coins=%d\n", profile.purchaseBalanceCoins);
        std::fflush(stdout);
        profile.playerScore += 10;
        profile.playerMaxOpenedLevel = std::min(profile.playerMaxOpenedLevel + 1, iv::UserProfileModule::kHighestLevel);
        profile.needSaveAllTrigger = true;
        // A second of play: the save tick writes the full profile.
        game.t.RunFrames(60);
        if (!profile.needSaveAllTrigger) {
            std::printf("saved score=%d level=%d\n", profile.playerScore, profile.playerMaxOpenedLevel);
            std::fflush(stdout);
        }
    }
}
