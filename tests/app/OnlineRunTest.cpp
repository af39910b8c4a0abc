// The game as a process against a real play server on 127.0.0.1: two players brought together by
// input scripts on the two-player menu, the same by the unattended flags, a run that gives up, and
// a finished run rated from its recording. The account's secret is never in what a run prints,
// records or logs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "game/PlayClient.h"
#include "platform/storage/KeyValueStore.h"
#include "support/PlayServerProcess.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace iv {
namespace {

using nlohmann::json;
using test::PlayServerProcess;
using test::RunCommand;
using test::TempDir;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class OnlineRun : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<PlayServerProcess>(dir.File("server.db"));
        ASSERT_FALSE(server->Url().empty()) << server->Why();
    }

    struct Result {
        int status = -1;
        std::string out;  // stdout and stderr
        json report;      // the JSON line
    };

    // Runs the game once for each argument line, all at the same time; each gets its own data
    // folder (dir/<name>) and the server's address.
    std::vector<Result> RunTogether(const std::vector<std::pair<std::string, std::string>>& runs) {
        std::string line;
        for (const auto& [name, args] : runs) {
            line += "(timeout 120 " + std::string(IRONVALE_BINARY) + " --headless --data-dir " + dir.File(name) +
                    " --play-server " + server->Url() + " " + args + " > " + dir.File(name + ".out") + " 2>&1; echo $? > " +
                    dir.File(name + ".status") + ") & ";
        }
        RunCommand(line + "wait");
        std::vector<Result> out;
        for (const auto& [name, args] : runs) {
            Result r;
            r.out = Slurp(dir.File(name + ".out"));
            r.status = std::atoi(Slurp(dir.File(name + ".status")).c_str());
            r.report = test::LastJsonLine(r.out);
            out.push_back(std::move(r));
        }
        return out;
    }

    // The secret the run's store keeps for this server.
    std::string SecretOf(const std::string& name) {
        KeyValueStore store(dir.File(name) + "/ironvale.db");
        const json accounts = json::parse(store.GetString(PlayClient::kAccountsKey, "{}"), nullptr, false);
        return accounts.is_object() && accounts.contains(server->Url())
                   ? accounts[server->Url()].value("secret", std::string())
                   : std::string();
    }

    static void ExpectMatched(const json& a, const json& b) {
        ASSERT_TRUE(a.contains("online") && a["online"].contains("match")) << a.dump();
        ASSERT_TRUE(b.contains("online") && b["online"].contains("match")) << b.dump();
        const json &ma = a["online"]["match"], &mb = b["online"]["match"];
        EXPECT_EQ(ma["match"], mb["match"]);
        EXPECT_EQ(ma["side"], 0);
        EXPECT_EQ(mb["side"], 1);
        EXPECT_EQ(ma["seed"], mb["seed"]);
        EXPECT_EQ(ma["opponent"], "Bob");
        EXPECT_EQ(mb["opponent"], "Ann");
        EXPECT_TRUE(ma["ready"].get<bool>() && mb["ready"].get<bool>());
        for (const json* r : {&a, &b}) {
            EXPECT_EQ((*r)["scene"], "3_Game");
            EXPECT_EQ((*r)["numberOfPlayers"], 2);
        }
    }

    TempDir dir;
    std::unique_ptr<PlayServerProcess> server;
};

TEST_F(OnlineRun, InputScriptsOnTheTwoPlayerMenuBefriendInviteAndStartTheBattle) {
    const std::string scripts = std::string(IRONVALE_SOURCE_DIR) + "/tests/data/online/";
    auto r = RunTogether({{"ann", "--nick Ann --scene 1_Menu2Players --seconds 13 --input " + scripts + "ann.in"},
                          {"bob", "--nick Bob --scene 1_Menu2Players --seconds 13 --input " + scripts + "bob.in"}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    ASSERT_EQ(r[1].status, 0) << r[1].out;
    // The screens carry no unattended steps: the players' own presses made the match.
    EXPECT_EQ(r[0].report["scene"], "3_Game") << r[0].out;
    EXPECT_EQ(r[1].report["scene"], "3_Game") << r[1].out;
    EXPECT_EQ(r[0].report["numberOfPlayers"], 2);
    EXPECT_EQ(r[0].report["level"], 1);
}

TEST_F(OnlineRun, TheUnattendedFlagsReachTheMatchOnTheInvitersLevelAndSeedAndKeepTheSecretOut) {
    auto r = RunTogether(
        {{"ann", "--nick Ann --invite Bob --level 2 --seed 7 --until-scene 3_Game --seconds 60 --record " +
                     dir.File("ann.rec")},
         {"bob", "--nick Bob --accept-invitations --until-scene 3_Game --seconds 60"}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    ASSERT_EQ(r[1].status, 0) << r[1].out;
    ExpectMatched(r[0].report, r[1].report);
    EXPECT_EQ(r[0].report["online"]["match"]["seed"], 7);
    EXPECT_EQ(r[1].report["online"]["match"]["level"], 2);
    EXPECT_EQ(r[1].report["level"], 2);
    // The secret is in the store (that is how the account signs in again) and nowhere else.
    for (const char* name : {"ann", "bob"}) {
        const std::string secret = SecretOf(name);
        ASSERT_EQ(secret.size(), 64u) << name;
        for (const std::string& text : {r[0].out, r[1].out, Slurp(dir.File("ann.rec")), server->Log(),
                                        Slurp(dir.File(name) + "/ironvale.log")})
            EXPECT_EQ(text.find(secret), std::string::npos) << name;
    }
    // Again: the same accounts sign in (no second account for a device), already friends.
    r = RunTogether({{"ann", "--invite Bob --until-scene 3_Game --seconds 60"},
                     {"bob", "--accept-invitations --until-scene 3_Game --seconds 60"}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    ExpectMatched(r[0].report, r[1].report);
}

TEST_F(OnlineRun, ARunThatFindsNoMatchInTimeGivesUpWithAReason) {
    struct Case {
        std::string args, says;
    };
    for (const Case& c : {Case{"--nick Cat --invite Nobody --online-seconds 1", "searching for Nobody"},
                          Case{"--nick Cat --accept-invitations --online-seconds 1", "waiting for a friend request"}}) {
        auto r = RunTogether({{"cat", c.args + " --seconds 100"}});
        EXPECT_EQ(r[0].status, 3) << r[0].out;
        EXPECT_NE(r[0].out.find("no match after 1 s"), std::string::npos) << r[0].out;
        EXPECT_NE(r[0].out.find(c.says), std::string::npos) << r[0].out;
        EXPECT_EQ(r[0].report["online"]["failed"], true);
    }
    // No server at the address: the same, with the connection's reason.
    const auto r = RunCommand(std::string(IRONVALE_BINARY) + " --headless --data-dir " + dir.File("dog") +
                              " --play-server ws://127.0.0.1:1/ --accept-invitations --online-seconds 1 2>&1");
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("cannot connect"), std::string::npos) << r.out;
}

TEST_F(OnlineRun, AFinishedRunIsRatedFromItsRecordingAndItsRowIsInTheTable) {
    auto r = RunTogether({{"ann", "--nick Ann --level 1 --autoplay --until-scene 4_Score --seconds 600 --record " +
                                      dir.File("run.rec") + " --submit-rating"}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    const json& rating = r[0].report["rating"];
    ASSERT_EQ(rating["ok"], true) << r[0].out;
    EXPECT_EQ(rating["rank"], 1);
    EXPECT_EQ(rating["score"], r[0].report["sessionScore"]);
    // Another player sees Ann's row at the top of the server's table.
    KeyValueStore store(dir.File("viewer.db"));
    PlayClient viewer;
    viewer.Start(server->Url(), "Viewer", &store);
    const double end = PlayClient::Now() + 20;
    bool asked = false;
    while (PlayClient::Now() < end && !viewer.RatingsLoaded()) {
        viewer.Pump();
        if (!asked && viewer.status() == PlayClient::Status::Online) {
            viewer.RequestRatings();
            asked = true;
        }
        usleep(2000);
    }
    ASSERT_TRUE(viewer.RatingsLoaded()) << viewer.StatusText();
    ASSERT_FALSE(viewer.RatingsTop().empty());
    EXPECT_EQ(viewer.RatingsTop()[0].nick, "Ann");
    EXPECT_EQ(viewer.RatingsTop()[0].score, rating["score"].get<int64_t>());
    EXPECT_EQ(viewer.RatingsTop()[0].level, 1);
}

}  // namespace
}  // namespace iv
