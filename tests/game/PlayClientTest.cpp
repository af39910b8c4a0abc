// The play server's client against a real ironvale-server on 127.0.0.1: two players become
// friends, see each other come and go, one invites, the other accepts, both join the match and
// the inputs and state hashes travel; a server that goes away is reached again; bad addresses
// and refused accounts say why; the account's secret stays out of the log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <mutex>

#include "game/PlayClient.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "support/PlayServerProcess.h"
#include "support/PumpClients.h"
#include "support/TempDir.h"

namespace iv {
namespace {

using test::PlayServerProcess;
using test::TempDir;

// Every log line written while it stands.
class LogTap {
public:
    LogTap() {
        wasVerbose = logging::Verbose();
        logging::SetVerbose(true);
        logging::SetConsoleSink([this](LogLevel, const std::string& line) {
            std::lock_guard<std::mutex> hold(lock);
            text += line + "\n";
        });
    }
    ~LogTap() {
        logging::SetConsoleSink(nullptr);
        logging::SetVerbose(wasVerbose);
    }
    std::string Text() {
        std::lock_guard<std::mutex> hold(lock);
        return text;
    }

private:
    std::mutex lock;
    std::string text;
    bool wasVerbose = false;
};

class PlayClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<PlayServerProcess>(dir.File("server.db"));
        ASSERT_FALSE(server->Url().empty()) << server->Why();
        url = server->Url();
    }

    // Pumps the clients until the condition holds; false when it did not within the time.
    bool Until(const std::function<bool()>& done, double seconds = 10) {
        return test::PumpUntil({&a, &b}, done, seconds);
    }

    static const PlayPerson* Find(const std::vector<PlayPerson>& people, const std::string& nick) {
        for (const auto& p : people)
            if (p.nick == nick) return &p;
        return nullptr;
    }

    // Every match event of c until one of the kind came (bounded).
    std::vector<MatchEvent> EventsUntil(PlayClient& c, MatchEvent::Kind kind, size_t count = 1) {
        std::vector<MatchEvent> all;
        Until([&] {
            c.TakeMatchEvents(all);
            size_t seen = 0;
            for (const auto& e : all) seen += e.kind == kind;
            return seen >= count;
        });
        return all;
    }

    void BothOnline() {
        a.Start(url, "Ann", &storeA);
        b.Start(url, "Bob", &storeB);
        ASSERT_TRUE(Until([&] {
            return a.status() == PlayClient::Status::Online && b.status() == PlayClient::Status::Online;
        })) << a.StatusText()
            << " / " << b.StatusText();
    }

    void BecomeFriends() {
        a.Search("bo");
        ASSERT_TRUE(Until([&] { return Find(a.SearchHits(), "Bob"); }));
        EXPECT_EQ(Find(a.SearchHits(), "Bob")->state, 1);
        a.FriendStep("friend_request", b.OwnId());
        EXPECT_EQ(Find(a.SearchHits(), "Bob")->state, 0);  // "REQUESTED" at once
        // Bob may hear of the request before Ann's game has read its own answer.
        ASSERT_TRUE(Until([&] { return Find(b.Incoming(), "Ann") && Find(a.Outgoing(), "Bob"); }));
        b.FriendStep("friend_accept", a.OwnId());
        ASSERT_TRUE(Until([&] {
            auto* bob = Find(a.Friends(), "Bob");
            auto* ann = Find(b.Friends(), "Ann");
            return bob && bob->online && ann && ann->online && b.Incoming().empty();
        }));
        // The search hit moved on with the friendship.
        ASSERT_TRUE(Until([&] { return Find(a.SearchHits(), "Bob") && Find(a.SearchHits(), "Bob")->state == 2; }));
    }

    TempDir dir;
    std::unique_ptr<PlayServerProcess> server;
    std::string url;
    KeyValueStore storeA{dir.File("a.db")}, storeB{dir.File("b.db")};
    PlayClient a, b;
};

TEST_F(PlayClientTest, FriendsInviteJoinAndRelayInputsAndHashes) {
    LogTap log;
    BothOnline();
    ASSERT_FALSE(a.OwnId().empty());
    EXPECT_EQ(a.OwnNick(), "Ann");
    // The account is kept under its address, and signs in again after a restart of the game.
    const auto accounts = nlohmann::json::parse(storeA.GetString(PlayClient::kAccountsKey));
    const std::string secretA = accounts[url]["secret"];
    EXPECT_EQ(secretA.size(), 64u);
    EXPECT_EQ(accounts[url]["id"], a.OwnId());
    // The file that holds it is its owner's alone.
    struct stat st {};
    ASSERT_EQ(stat(dir.File("a.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;

    BecomeFriends();

    // Presence: Bob's game goes and comes back as the same account.
    const std::string bobId = b.OwnId();
    b.Stop();
    ASSERT_TRUE(Until([&] { return !Find(a.Friends(), "Bob")->online; }));
    b.Start(url, "Bob", &storeB);
    ASSERT_TRUE(Until([&] { return b.status() == PlayClient::Status::Online && Find(a.Friends(), "Bob")->online; }));
    EXPECT_EQ(b.OwnId(), bobId);

    // A declined invitation ends for the inviter; an accepted one starts the match for both.
    a.Invite(bobId, 3, 7u);
    ASSERT_TRUE(Until([&] { return !b.Invitations().empty() && !a.SentInvitation().empty(); }));
    b.DeclineInvitation(b.Invitations().front().invitation);
    ASSERT_TRUE(Until([&] { return a.SentInvitation().empty(); }));
    EXPECT_EQ(a.InvitationEnd(), "declined");

    a.Invite(bobId, 3, 7u);
    ASSERT_TRUE(Until([&] { return !b.Invitations().empty(); }));
    const PlayInvitation inv = b.Invitations().front();
    EXPECT_EQ(inv.text, "PLAYER Ann INVITES YOU TO PLAY");
    EXPECT_EQ(inv.nick, "Ann");
    EXPECT_EQ(inv.level, 3);
    b.AcceptInvitation(inv.invitation);
    ASSERT_TRUE(Until([&] { return a.Match() && b.Match(); }));
    EXPECT_EQ(a.Match()->match, b.Match()->match);
    EXPECT_EQ(a.Match()->side, 0);
    EXPECT_EQ(b.Match()->side, 1);
    EXPECT_EQ(a.Match()->seed, 7u);
    EXPECT_EQ(b.Match()->level, 3);
    EXPECT_EQ(a.Match()->opponentNick, "Bob");
    EXPECT_EQ(b.Match()->opponentNick, "Ann");
    EXPECT_TRUE(b.Invitations().empty());

    a.JoinMatch();
    b.JoinMatch();
    auto ea = EventsUntil(a, MatchEvent::Kind::Ready);
    auto eb = EventsUntil(b, MatchEvent::Kind::Ready);
    ASSERT_TRUE(a.Match()->ready && b.Match()->ready);
    ASSERT_FALSE(ea.empty());
    EXPECT_EQ(ea.front().kind, MatchEvent::Kind::Joined);
    EXPECT_EQ(ea.front().seed, 7u);
    EXPECT_EQ(ea.front().nextFrame, 1u);

    // Inputs go to the other side in order, with their frame and all sixteen buttons' bits.
    const uint16_t buttons[] = {0x0001, 0x8000, 0xffff};
    for (uint32_t f = 1; f <= 3; ++f) a.SendInput(f, buttons[f - 1]);
    b.SendInput(1, 0x0042);
    eb = EventsUntil(b, MatchEvent::Kind::Input, 3);
    std::vector<MatchEvent> inputs;
    for (auto& e : eb)
        if (e.kind == MatchEvent::Kind::Input) inputs.push_back(e);
    ASSERT_EQ(inputs.size(), 3u);
    for (uint32_t f = 1; f <= 3; ++f) {
        EXPECT_EQ(inputs[f - 1].side, 0);
        EXPECT_EQ(inputs[f - 1].frame, f);
        EXPECT_EQ(inputs[f - 1].buttons, buttons[f - 1]);
    }
    ea = EventsUntil(a, MatchEvent::Kind::Input);
    ASSERT_FALSE(ea.empty());
    EXPECT_EQ(ea.back().side, 1);
    EXPECT_EQ(ea.back().buttons, 0x0042);

    // Equal hashes go on; hashes that differ in their high half end the match for both.
    a.SendStateHash(1, 0x1122334455667788ull);
    b.SendStateHash(1, 0x1122334455667788ull);
    a.SendStateHash(2, 0x0000000155667788ull);
    b.SendInput(2, 0);
    b.SendStateHash(2, 0x0000000255667788ull);
    ea = EventsUntil(a, MatchEvent::Kind::Ended);
    eb = EventsUntil(b, MatchEvent::Kind::Ended);
    ASSERT_TRUE(a.Match()->ended);
    EXPECT_NE(a.Match()->endReason.find("state hashes differ at frame 2"), std::string::npos) << a.Match()->endReason;
    EXPECT_TRUE(b.Match()->ended);

    // The secret was never written to the log, though everything else was.
    const std::string text = log.Text();
    EXPECT_NE(text.find("signed in as " + a.OwnId()), std::string::npos);
    EXPECT_EQ(text.find(secretA), std::string::npos);
    EXPECT_EQ(
        text.find(nlohmann::json::parse(storeB.GetString(PlayClient::kAccountsKey))[url]["secret"].get<std::string>()),
        std::string::npos);
}

// Away when the match ended: joining again ends it with the real reason, once, and not with a
// refusal that there is no such match.
TEST_F(PlayClientTest, AMatchThatEndedWhileAwayEndsWithItsReasonOnTheJoin) {
    BothOnline();
    BecomeFriends();
    a.Invite(b.OwnId(), 2, 5u);
    ASSERT_TRUE(Until([&] { return !b.Invitations().empty(); }));
    b.AcceptInvitation(b.Invitations().front().invitation);
    ASSERT_TRUE(Until([&] { return a.Match() && b.Match(); }));
    a.JoinMatch();
    b.JoinMatch();
    EventsUntil(a, MatchEvent::Kind::Ready);
    EventsUntil(b, MatchEvent::Kind::Ready);
    b.Stop();
    EventsUntil(a, MatchEvent::Kind::PeerLeft);
    a.LeaveMatch();
    EventsUntil(a, MatchEvent::Kind::Ended);

    b.Start(url, "Bob", &storeB);
    ASSERT_TRUE(Until([&] { return b.status() == PlayClient::Status::Online; }));
    b.JoinMatch(1);
    auto eb = EventsUntil(b, MatchEvent::Kind::Ended);
    Until([] { return false; }, 0.3);  // the match_end that follows the answer
    b.TakeMatchEvents(eb);
    std::vector<MatchEvent::Kind> kinds;
    for (const auto& e : eb)
        if (e.kind != MatchEvent::Kind::Pong) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, std::vector<MatchEvent::Kind>{MatchEvent::Kind::Ended});
    ASSERT_TRUE(b.Match() && b.Match()->ended);
    EXPECT_EQ(b.Match()->endReason, "the other player left");
    EXPECT_FALSE(PlayClient::HasKeptMatch(storeB, url));
}

TEST_F(PlayClientTest, AServerThatWentAwayIsReachedAgainAsTheSameAccount) {
    a.Start(url, "Ann", &storeA);
    ASSERT_TRUE(Until([&] { return a.status() == PlayClient::Status::Online; }));
    const std::string id = a.OwnId();
    const uint16_t port = server->Port();
    server->Kill();
    ASSERT_TRUE(Until([&] { return a.status() == PlayClient::Status::Offline; }));
    // A request while the server is gone is answered, as a failure, not kept for ever.
    bool answered = false, ok = true;
    a.Call("ratings", {}, [&](const nlohmann::json& r) {
        answered = true;
        ok = r.value("ok", false);
    });
    ASSERT_TRUE(Until([&] { return answered; }, 20)) << a.StatusText();
    EXPECT_FALSE(ok);
    server = std::make_unique<PlayServerProcess>(dir.File("server.db"), port);
    ASSERT_FALSE(server->Url().empty()) << server->Why();
    ASSERT_TRUE(Until([&] { return a.status() == PlayClient::Status::Online; }, 30)) << a.StatusText();
    EXPECT_EQ(a.OwnId(), id);
}

TEST_F(PlayClientTest, BadAddressesAndRefusedAccountsSayWhyAndAreNotRetried) {
    struct Case {
        std::string address;
        PlayClient::Status status;
        const char* says;
    };
    for (const Case& c : {Case{"", PlayClient::Status::NoAddress, "NO PLAY SERVER"},
                          Case{"http://127.0.0.1/", PlayClient::Status::BadAddress, "ws:// or wss://"},
                          Case{"ws://127.0.0.1:1/", PlayClient::Status::Offline, "cannot connect"}}) {
        PlayClient client;
        client.Start(c.address, "Ann", &storeA);
        const double end = PlayClient::Now() + 10;
        while (PlayClient::Now() < end && client.status() != c.status) {
            client.Pump();
            usleep(2000);
        }
        EXPECT_EQ(client.status(), c.status) << c.address << ": " << client.StatusText();
        EXPECT_NE(client.StatusText().find(c.says), std::string::npos) << client.StatusText();
    }
    // A stored account the server does not know: refused, and the stored secret kept.
    const std::string forged = std::string(64, 'a');
    storeA.SetString(PlayClient::kAccountsKey,
                     nlohmann::json{{url, {{"id", "000000000001"}, {"secret", forged}}}}.dump());
    a.Start(url, "Ann", &storeA);
    ASSERT_TRUE(Until([&] { return a.status() == PlayClient::Status::Refused; }));
    EXPECT_NE(a.StatusText().find("refused"), std::string::npos);
    const uint64_t version = a.Version();
    usleep(600000);  // longer than the first back-off step: no attempt follows
    a.Pump();
    EXPECT_EQ(a.Version(), version);
    EXPECT_EQ(a.status(), PlayClient::Status::Refused);
}

}  // namespace
}  // namespace iv
