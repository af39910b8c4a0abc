// The game as a process against a real play server on 127.0.0.1: two players brought together by
// input scripts on the two-player menu, the same by the unattended flags, a run that gives up, and
// a finished run rated from its recording, and the battles a run rates by itself. The account's
// secret is never in what a run prints, records or logs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "app/RatedBattles.h"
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

// A headless game in the background with its output in a file, to be killed or waited for.
class GameProcess {
public:
    GameProcess(std::vector<std::string> args, const std::string& outFile) : out(outFile) {
        args.insert(args.begin(), {IRONVALE_BINARY, "--headless"});
        pid = fork();
        if (pid == 0) {
            const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~GameProcess() {
        if (pid > 0) Kill();
    }
    // Gone at once, as a crash or the system's killer takes a game: nothing is closed or saved.
    void Kill() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    // The exit status; -1 (and killed) when it did not end within the time.
    int Wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Kill();
        return -1;
    }
    std::string Output() const { return Slurp(out); }

private:
    pid_t pid = -1;
    std::string out;
};

class OnlineRun : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<PlayServerProcess>(dir.File("server.db"));
        ASSERT_FALSE(server->Url().empty()) << server->Why();
        address = server->Url();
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
                    " --play-server " + address + " " + args + " > " + dir.File(name + ".out") + " 2>&1; echo $? > " +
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

    // A game of this test: its data folder dir/<name>, the server's address, then args.
    std::unique_ptr<GameProcess> Start(const std::string& name, const std::string& out, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", dir.File(name), "--play-server", address});
        return std::make_unique<GameProcess>(std::move(args), dir.File(out));
    }

    // Waits until the server's log has `count` lines holding `text`; false after the time.
    bool ServerSays(const std::string& text, int count, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            const std::string log = server->Log();
            int seen = 0;
            for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++seen;
            if (seen >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The secret the run's store keeps for this server.
    std::string SecretOf(const std::string& name) {
        KeyValueStore store(dir.File(name) + "/ironvale.db");
        const json accounts = json::parse(store.GetString(PlayClient::kAccountsKey, "{}"), nullptr, false);
        return accounts.is_object() && accounts.contains(server->Url())
                   ? accounts[server->Url()].value("secret", std::string())
                   : std::string();
    }

    // Both runs played the same match to its tally, Ann as the inviter.
    static void ExpectPlayedTogether(const json& a, const json& b) {
        for (const json* r : {&a, &b}) {
            ASSERT_TRUE(r->contains("online")) << r->dump();
            EXPECT_EQ((*r)["online"]["reached_tally"], true) << r->dump();
        }
        EXPECT_EQ(a["online"]["side"], 0);
        EXPECT_EQ(b["online"]["side"], 1);
        EXPECT_EQ(a["state_hash"], b["state_hash"]);
    }
    // What the unattended steps say they handed over.
    static void ExpectSameMatch(const json& a, const json& b) {
        ASSERT_TRUE(a.contains("online_steps") && a["online_steps"].contains("match")) << a.dump();
        ASSERT_TRUE(b.contains("online_steps") && b["online_steps"].contains("match")) << b.dump();
        const json &ma = a["online_steps"]["match"], &mb = b["online_steps"]["match"];
        EXPECT_EQ(ma["match"], mb["match"]);
        EXPECT_EQ(ma["side"], 0);
        EXPECT_EQ(mb["side"], 1);
        EXPECT_EQ(ma["seed"], mb["seed"]);
        EXPECT_EQ(ma["opponent"], "Bob");
        EXPECT_EQ(mb["opponent"], "Ann");
    }

    // The runs a data folder keeps for the next sign-in.
    json Queued(const std::string& name) {
        KeyValueStore store(dir.File(name) + "/ironvale.db");
        return json::parse(store.GetString(app::RatedBattles::kQueueKey, "[]"), nullptr, false);
    }

    // The bot plays level 1 and Enter, pressed every second, takes the tally's RETRY: a run of
    // 200 s finishes the level twice, the second in a game that has played a battle before.
    std::string TwoBattles() {
        std::ofstream script(dir.File("retry.txt"));
        for (int t = 5; t < 190; ++t) script << t << ".0 press Enter\n" << t << ".1 release Enter\n";
        return "--level 1 --autoplay --seconds 200 --input " + dir.File("retry.txt");
    }

    // Makes the accounts of two runs' data folders friends, through the runs' own stores.
    void MakeFriends(const std::string& a, const std::string& b) {
        std::filesystem::create_directories(dir.File(a));
        std::filesystem::create_directories(dir.File(b));
        KeyValueStore storeA(dir.File(a) + "/ironvale.db"), storeB(dir.File(b) + "/ironvale.db");
        PlayClient ca, cb;
        ca.Start(address, a, &storeA);
        cb.Start(address, b, &storeB);
        const auto until = [&](const std::function<bool()>& done) {
            for (const double end = PlayClient::Now() + 20; PlayClient::Now() < end && !done(); usleep(2000)) {
                ca.Pump();
                cb.Pump();
            }
            return done();
        };
        ASSERT_TRUE(until(
            [&] { return ca.status() == PlayClient::Status::Online && cb.status() == PlayClient::Status::Online; }));
        ca.FriendStep("friend_request", cb.OwnId());
        ASSERT_TRUE(until([&] { return !cb.Incoming().empty(); }));
        cb.FriendStep("friend_accept", ca.OwnId());
        ASSERT_TRUE(until([&] { return !ca.Friends().empty(); }));
    }

    TempDir dir;
    std::unique_ptr<PlayServerProcess> server;
    std::string address;  // what the games are given
};

// A friend's invitation reaches a player who is not on the online page: its box opens over the
// main menu once the game has signed in by itself, and START (Enter on the box) plays the match.
TEST_F(OnlineRun, AnInvitationOpensItsBoxOnTheMainMenuAndStartPlaysTheMatch) {
    ASSERT_NO_FATAL_FAILURE(MakeFriends("Ann", "Bob"));
    {
        std::ofstream script(dir.File("start.txt"));
        script << "6.0 press Enter\n6.1 release Enter\n";
    }
    auto r = RunTogether({{"Ann", "--nick Ann --invite Bob --autoplay --unpaced"},
                          {"Bob", "--nick Bob --seconds 20 --autoplay --unpaced --input " + dir.File("start.txt")}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    ASSERT_EQ(r[1].status, 0) << r[1].out;
    // Bob took no unattended step: the box on his menu made the match.
    EXPECT_FALSE(r[1].report.contains("online_steps"));
    ExpectPlayedTogether(r[0].report, r[1].report);
}

TEST_F(OnlineRun, BattlesFinishedOfflineWaitInTheStoreReplayAsPlayedAndAreRatedAtTheNextSignIn) {
    const uint16_t port = server->Port();
    server->Kill();
    auto offline = RunTogether({{"dee", "--nick Dee --online-seconds 1 " + TwoBattles()}});
    ASSERT_EQ(offline[0].status, 0) << offline[0].out;
    const json queued = Queued("dee");
    ASSERT_TRUE(queued.is_array() && queued.size() == 2) << queued.dump().substr(0, 300);
    // Each recording plays again from a fresh folder to the battle the run played: the second
    // too, begun in a game whose clocks and generator had gone through a battle already.
    for (size_t i = 0; i < queued.size(); ++i) {
        const std::string rec = dir.File("run" + std::to_string(i) + ".rec");
        std::ofstream(rec) << queued[i]["recording"].get<std::string>();
        const auto replay = RunCommand(std::string(IRONVALE_BINARY) + " --headless --replay " + rec + " --data-dir " +
                                       dir.File("replay" + std::to_string(i)));
        ASSERT_EQ(replay.status, 0) << replay.out;
        const json line = test::LastJsonLine(replay.out);
        EXPECT_EQ(line["replay_matches"], true) << "battle " << i << ": " << line.dump().substr(0, 400);
        EXPECT_EQ(line["rated"]["score"], queued[i]["score"]) << "battle " << i;
    }
    // Back online, the next run sends what waited, then its own battle, and the server takes all.
    server = std::make_unique<PlayServerProcess>(dir.File("server.db"), port);
    ASSERT_FALSE(server->Url().empty()) << server->Why();
    auto online = RunTogether({{"dee", "--nick Dee --level 1 --autoplay --until-scene 4_Score"}});
    ASSERT_EQ(online[0].status, 0) << online[0].out;
    const json& rated = online[0].report["rated"];
    ASSERT_EQ(rated.size(), 3u) << online[0].out;
    for (size_t i = 0; i < rated.size(); ++i) EXPECT_EQ(rated[i]["ok"], true) << rated[i].dump();
    EXPECT_EQ(rated[0]["score"], queued[0]["score"]);
    EXPECT_EQ(rated[2]["score"], online[0].report["score"]);
    EXPECT_EQ(Queued("dee"), json::array());
    const std::string secret = SecretOf("dee");
    ASSERT_EQ(secret.size(), 64u);
    for (const auto& run : queued) EXPECT_EQ(run["recording"].get<std::string>().find(secret), std::string::npos);
}

TEST_F(OnlineRun, TheServerRefusesABattlesRecordingWhosePointsStartOrInputWereChanged) {
    server->Kill();
    auto offline = RunTogether({{"eve", "--nick Eve --online-seconds 1 " + TwoBattles()}});
    ASSERT_EQ(offline[0].status, 0) << offline[0].out;
    const json queued = Queued("eve");
    ASSERT_TRUE(queued.is_array() && queued.size() == 2);
    const std::string honest = queued[1]["recording"];
    const int points = queued[1]["score"];
    // Every line of the recording as JSON, to change one field.
    auto edited = [&](const std::function<void(std::vector<json>&)>& change) {
        std::vector<json> lines;
        std::istringstream in(honest);
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        change(lines);
        std::string text;
        for (const json& l : lines) text += l.dump() + "\n";
        return text;
    };
    const struct {
        const char* what;
        int claimed;
        std::string recording;
        bool accepted;
    } cases[] = {
        {"the honest battle", points, honest, true},
        {"more points claimed", points + 100, honest, false},
        {"a stronger tank at the start", points,
         edited([](std::vector<json>& l) { l[0]["battle"]["run"]["class"] = 4; }), false},
        {"the keys of the battle's second half left out", points, edited([](std::vector<json>& l) {
             l.erase(l.begin() + static_cast<std::ptrdiff_t>(l.size() / 2), l.end() - 1);
         }),
         false},
        {"a start out of bounds", points, edited([](std::vector<json>& l) { l[0]["battle"]["run"]["life"] = 100000; }),
         false},
    };
    server = std::make_unique<PlayServerProcess>(dir.File("server.db"));
    ASSERT_FALSE(server->Url().empty()) << server->Why();
    for (const auto& c : cases) {
        KeyValueStore store(dir.File(std::string("submitter-") + std::to_string(&c - cases) + ".db"));
        PlayClient client;
        client.Start(server->Url(), "Eve", &store);
        std::optional<bool> verdict;
        std::string why;
        const double end = PlayClient::Now() + 30;
        bool sent = false;
        while (PlayClient::Now() < end && !verdict) {
            client.Pump();
            if (!sent && client.status() == PlayClient::Status::Online) {
                client.SubmitRating(1, c.claimed, c.recording, [&](bool ok, int, const std::string& error) {
                    verdict = ok;
                    why = error;
                });
                sent = true;
            }
            usleep(2000);
        }
        ASSERT_TRUE(verdict.has_value()) << c.what << ": " << client.StatusText();
        EXPECT_EQ(*verdict, c.accepted) << c.what << ": " << why;
    }
}

TEST_F(OnlineRun, InputScriptsOnTheTwoPlayerMenuBefriendInviteAndStartTheBattle) {
    const std::string scripts = std::string(IRONVALE_SOURCE_DIR) + "/tests/data/online/";
    const std::string battle = " --scene 1_Menu2Players --seconds 13 --autoplay --unpaced --input " + scripts;
    auto r = RunTogether({{"ann", "--nick Ann" + battle + "ann.in"}, {"bob", "--nick Bob" + battle + "bob.in"}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    ASSERT_EQ(r[1].status, 0) << r[1].out;
    // No unattended steps: the players' own presses on the screens made the match.
    EXPECT_FALSE(r[0].report.contains("online_steps"));
    ExpectPlayedTogether(r[0].report, r[1].report);
    EXPECT_EQ(r[0].report["level"], 1);
}

// The server plays a finished match again from its own log of both sides' buttons, with the
// game's simulation, and each player gets their row with their own points in that battle.
TEST_F(OnlineRun, AFinishedMatchIsPlayedAgainByTheServerAndEachPlayerGetsTheirRow) {
    const std::string battle = " --seconds 60 --autoplay --unpaced";
    auto r =
        RunTogether({{"ann", "--nick Ann --invite Bob" + battle}, {"bob", "--nick Bob --accept-invitations" + battle}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    ASSERT_EQ(r[1].status, 0) << r[1].out;
    ExpectPlayedTogether(r[0].report, r[1].report);
    ASSERT_TRUE(ServerSays("\"match_rated\"", 1, 30)) << server->Log();
    KeyValueStore store(dir.File("viewer.db"));
    PlayClient viewer;
    viewer.Start(address, "Viewer", &store);
    bool asked = false;
    for (const double end = PlayClient::Now() + 20; PlayClient::Now() < end && !viewer.RatingsLoaded(); usleep(2000)) {
        viewer.Pump();
        if (!asked && viewer.status() == PlayClient::Status::Online) {
            viewer.RequestRatings();
            asked = true;
        }
    }
    ASSERT_TRUE(viewer.RatingsLoaded()) << viewer.StatusText();
    const json& players = r[0].report["players"];
    for (int p = 0; p < 2; ++p) {
        const std::string nick = p == 0 ? "Ann" : "Bob";
        const auto row = std::find_if(viewer.RatingsTop().begin(), viewer.RatingsTop().end(),
                                      [&](const RatingRow& row) { return row.nick == nick; });
        ASSERT_NE(row, viewer.RatingsTop().end()) << nick;
        EXPECT_EQ(row->score, players[p]["score"].get<int64_t>()) << nick;
        EXPECT_EQ(row->level, 1) << nick;
    }
}

TEST_F(OnlineRun, TheUnattendedFlagsReachTheMatchOnTheInvitersLevelAndSeedAndKeepTheSecretOut) {
    const std::string battle = " --seconds 60 --autoplay --unpaced";
    auto r =
        RunTogether({{"ann", "--nick Ann --invite Bob --level 2 --seed 7 --record " + dir.File("ann.rec") + battle},
                     {"bob", "--nick Bob --accept-invitations --record " + dir.File("bob.rec") + battle}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    ASSERT_EQ(r[1].status, 0) << r[1].out;
    ExpectSameMatch(r[0].report, r[1].report);
    ExpectPlayedTogether(r[0].report, r[1].report);
    EXPECT_EQ(r[0].report["online_steps"]["match"]["seed"], 7);
    EXPECT_EQ(r[1].report["online_steps"]["match"]["level"], 2);
    // Both battles were made with the inviter's level and seed.
    for (const auto& side : r) {
        EXPECT_EQ(side.report["level"], 2);
        EXPECT_EQ(side.report["online"]["seed"], 7);
    }
    // Each side's recording is the battle's, closed with its end, and replays to its hash.
    for (const char* name : {"ann", "bob"}) {
        const std::string rec = Slurp(dir.File(std::string(name) + ".rec"));
        ASSERT_NE(rec.find("\"end\""), std::string::npos) << name << ": " << rec.substr(0, 300);
        const auto replay = RunCommand(std::string(IRONVALE_BINARY) + " --headless --data-dir " +
                                       dir.File(std::string(name) + "-replay") + " --replay " +
                                       dir.File(std::string(name) + ".rec") + " 2>&1");
        ASSERT_EQ(replay.status, 0) << replay.out;
        const json again = test::LastJsonLine(replay.out);
        EXPECT_EQ(again["replay_matches"], true) << name << ": " << replay.out;
        EXPECT_EQ(again["state_hash"], r[0].report["state_hash"]) << name;
        EXPECT_EQ(again["level"], 2);
    }
    // The secret is in the store (that is how the account signs in again) and nowhere else.
    const std::string first = r[0].report["online_steps"]["id"];
    for (const char* name : {"ann", "bob"}) {
        const std::string secret = SecretOf(name);
        ASSERT_EQ(secret.size(), 64u) << name;
        for (const std::string& text : {r[0].out, r[1].out, server->Log(), Slurp(dir.File(name) + "/ironvale.log")})
            EXPECT_EQ(text.find(secret), std::string::npos) << name;
    }
    // Again: the same accounts sign in (no second account for a device), already friends.
    r = RunTogether({{"ann", "--invite Bob" + battle}, {"bob", "--accept-invitations" + battle}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    ExpectSameMatch(r[0].report, r[1].report);
    EXPECT_EQ(r[0].report["online_steps"]["id"], first);
}

TEST_F(OnlineRun, AGameKilledMidMatchAndStartedAgainRejoinsFromTheLogAndBothReachTheTallyWithOneHash) {
    auto bob = Start("bob", "bob.out", {"--nick", "Bob", "--accept-invitations", "--autoplay", "--unpaced"});
    // Ann keeps real time, so the battle is still on when she is killed a few seconds in.
    const std::vector<std::string> ann = {"--nick", "Ann",    "--invite", "Bob",       "--level",
                                          "2",      "--seed", "9",        "--autoplay"};
    auto first = Start("ann", "ann-first.out", ann);
    ASSERT_TRUE(ServerSays("\"match_joined\"", 2, 60)) << server->Log() << first->Output();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    first->Kill();
    // What the killed game kept to join again: its match, with the token that admits it.
    std::string kept;
    {
        KeyValueStore store(dir.File("ann") + "/ironvale.db");
        kept = store.GetString(PlayClient::kMatchKey);
    }
    const json match = json::parse(kept, nullptr, false);
    ASSERT_TRUE(match.is_object()) << kept;
    EXPECT_EQ(match["side"], 0);
    EXPECT_EQ(match["seed"], 9);
    EXPECT_EQ(match["level"], 2);
    const std::string token = match.value("token", "");
    ASSERT_FALSE(token.empty());

    // Started again with the same steps (only faster): no new invitation, the same match.
    std::vector<std::string> again = ann;
    again.push_back("--unpaced");
    auto second = Start("ann", "ann-second.out", again);
    ASSERT_EQ(second->Wait(90), 0) << second->Output();
    ASSERT_EQ(bob->Wait(30), 0) << bob->Output();
    const json a = test::LastJsonLine(second->Output()), b = test::LastJsonLine(bob->Output());
    ExpectPlayedTogether(a, b);
    EXPECT_EQ(a["online_steps"]["match"]["match"], match["match"]);
    EXPECT_EQ(b["online_steps"]["match"]["match"], match["match"]);
    EXPECT_EQ(a["level"], 2);
    EXPECT_EQ(a["online"]["frames_run"], b["online"]["frames_run"]);
    EXPECT_TRUE(ServerSays("\"match_rejoined\"", 1, 1)) << server->Log();
    EXPECT_EQ(server->Log().find("\"match_made\"", server->Log().find("\"match_made\"") + 1), std::string::npos)
        << "a second match was made: " << server->Log();
    // Over: the store no longer holds it, and the token was never printed or logged.
    {
        KeyValueStore store(dir.File("ann") + "/ironvale.db");
        EXPECT_FALSE(store.HasKey(PlayClient::kMatchKey));
    }
    for (const std::string& text :
         {first->Output(), second->Output(), bob->Output(), server->Log(), Slurp(dir.File("ann") + "/ironvale.log")})
        EXPECT_EQ(text.find(token), std::string::npos);

    // A match kept from a game stopped long ago is over on the server: a plain start (no online
    // steps asked for) signs in by itself to ask, forgets it, and the run goes on without it.
    {
        KeyValueStore store(dir.File("ann") + "/ironvale.db");
        ASSERT_TRUE(store.SetString(PlayClient::kMatchKey, kept));
    }
    auto late = Start("ann", "ann-late.out", {"--seconds", "4"});
    EXPECT_EQ(late->Wait(30), 0) << late->Output();
    const std::string lateLog = Slurp(dir.File("ann") + "/ironvale.log");
    EXPECT_NE(lateLog.find("the match this game was playing is over"), std::string::npos) << lateLog;
    KeyValueStore store(dir.File("ann") + "/ironvale.db");
    EXPECT_FALSE(store.HasKey(PlayClient::kMatchKey));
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
    // The run signed in to send it: its secret is in the store, not in the recording it sent.
    const std::string secret = SecretOf("ann");
    ASSERT_EQ(secret.size(), 64u);
    EXPECT_EQ(Slurp(dir.File("run.rec")).find(secret), std::string::npos);
    EXPECT_EQ(r[0].out.find(secret), std::string::npos);
}

// The same games over wss:// against a server with a certificate of a CA made for the test:
// trusted through --play-server-ca, with verification on, so a wrong host name or a CA not given
// is refused with what was wrong.
class OnlineRunOverTls : public OnlineRun {
protected:
    void SetUp() override {
        const std::string ca = dir.File("ca"), cert = dir.File("server"), ext = dir.File("server.ext");
        std::ofstream(ext) << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
        const auto made =
            RunCommand("openssl req -x509" + ec + "-keyout " + ca + ".key -out " + ca +
                       ".pem -days 1 -subj '/CN=Ironvale test CA'" +
                       " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign 2>&1 && "
                       "openssl req" +
                       ec + "-keyout " + cert + ".key -out " + cert +
                       ".csr -subj /CN=127.0.0.1 2>&1 && "
                       "openssl x509 -req -in " +
                       cert + ".csr -CA " + ca + ".pem -CAkey " + ca + ".key -CAcreateserial -out " + cert +
                       ".pem -days 1 -extfile " + ext + " 2>&1");
        ASSERT_EQ(made.status, 0) << made.out;
        server = std::make_unique<PlayServerProcess>(
            dir.File("server.db"), 0,
            std::vector<std::string>{"--tls-cert", cert + ".pem", "--tls-key", cert + ".key"});
        ASSERT_NE(server->Port(), 0) << server->Why();
        address = "wss://127.0.0.1:" + std::to_string(server->Port()) + "/";
        trust = " --play-server-ca " + ca + ".pem";
    }
    std::string trust;
};

TEST_F(OnlineRunOverTls, TwoGamesTrustingTheServersCaPlayTheMatchOverWss) {
    const std::string battle = " --seconds 60 --autoplay --unpaced" + trust;
    auto r =
        RunTogether({{"ann", "--nick Ann --invite Bob" + battle}, {"bob", "--nick Bob --accept-invitations" + battle}});
    ASSERT_EQ(r[0].status, 0) << r[0].out;
    ASSERT_EQ(r[1].status, 0) << r[1].out;
    ExpectSameMatch(r[0].report, r[1].report);
    ExpectPlayedTogether(r[0].report, r[1].report);
}

TEST_F(OnlineRunOverTls, AWrongHostOrAnUntrustedCertificateIsRefusedWithWhatWasWrong) {
    const std::string port = std::to_string(server->Port());
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"--play-server wss://localhost:" + port + "/" + trust, 3, "the server's certificate is not for localhost"},
        {"", 3, "the server's certificate is not trusted ("},
        {"--play-server-ca " + dir.File("none.pem"), 2,
         "--play-server-ca " + dir.File("none.pem") + ": cannot be read"},
        {"--play-server-ca " + dir.File("server.ext"), 2, "holds no PEM certificate"},
    };
    for (const Case& c : cases) {
        auto r = RunTogether({{"cat", "--nick Cat --accept-invitations --online-seconds 2 --seconds 100 " + c.args}});
        EXPECT_EQ(r[0].status, c.status) << c.args << "\n" << r[0].out;
        EXPECT_NE(r[0].out.find(c.says), std::string::npos) << c.args << "\n" << r[0].out;
    }
    // Nobody signed in: the server never saw a hello.
    EXPECT_EQ(server->Log().find("account_created"), std::string::npos) << server->Log();
}

}  // namespace
}  // namespace iv
