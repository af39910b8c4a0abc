// A node on loopback with real clients: accounts, friends, presence, invitations, the relay,
// limits and bad input, on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Db.h"
#include "Protocol.h"
#include "ServerTestSupport.h"
#include "Store.h"

namespace iv::server::test {
namespace {

// Runs every test on the engine named by the parameter. SetUp chooses the store, Start puts a node
// on it, and Friends and then Match take two clients as far as a running match. Both helpers work
// on node, so Start must come before them, and Match needs the friendship that Friends makes.
// Match also leaves the two join tokens in tokenA and tokenB for tests that rejoin.
class ServerOnBoth : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The engine is compared first, so the SQLite runs do not touch the PostgreSQL cluster at
        // all.
        if (GetParam() == "postgresql" && !PgCluster::Get().Ready())
            GTEST_SKIP() << "PostgreSQL tests skipped: " << PgCluster::Get().Why();
        store = GetParam() == "sqlite" ? TempPath("server.db") : PgCluster::Get().NewDatabase();
        // A fatal failure in SetUp keeps the test body from running, so no node is started on an
        // empty store name.
        ASSERT_FALSE(store.empty());
    }
    Node& Start(ServerOptions o) {
        // The fixture owns the node, so it outlives the clients, which are locals of the test
        // body. Calling Start again would replace the node.
        node = std::make_unique<Node>(std::move(o));
        return *node;
    }
    Node& Start() { return Start(QuickOptions(store)); }

    // Two signed-in friends.
    void Friends(Client& a, Client& b) {
        // ASSERT macros return from the function they stand in and so need a void one. A failure
        // here ends Friends but not the calling test. Match returns a string and therefore uses
        // EXPECT.
        ASSERT_TRUE(a.Connect(node->Port()));
        ASSERT_TRUE(b.Connect(node->Port()));
        a.SignUp("dev-a-" + store, "Ann");
        b.SignUp("dev-b-" + store, "Bob");
        ASSERT_EQ(a.Call("friend_request", {{"id", b.id}})["ok"], true);
        ASSERT_EQ(b.Expect("friend_event")["kind"], "request");
        ASSERT_EQ(b.Call("friend_accept", {{"id", a.id}})["ok"], true);
        ASSERT_EQ(a.Expect("friend_event")["kind"], "accepted");
    }

    // a invites b, b accepts, both join: the match id.
    std::string Match(Client& a, Client& b) {
        Json inv = a.Call("invite", {{"id", b.id}});
        EXPECT_EQ(inv["ok"], true) << inv.dump();
        Json got = b.Expect("invitation");
        // The text names Ann, so the inviter passed as a must be the client that signed up as Ann,
        // as it is after Friends.
        EXPECT_EQ(got["text"], "PLAYER Ann INVITES YOU TO PLAY");
        b.Call("invite_accept", {{"invitation", got["invitation"]}});
        Json sa = a.Expect("match_start"), sb = b.Expect("match_start");
        EXPECT_EQ(sa["match"], sb["match"]);
        EXPECT_EQ(sa["address"], sb["address"]);
        EXPECT_EQ(a.Call("match_join", {{"match", sa["match"]}, {"token", sa["token"]}})["ok"], true);
        EXPECT_EQ(b.Call("match_join", {{"match", sb["match"]}, {"token", sb["token"]}})["ok"], true);
        a.Expect("match_ready");
        b.Expect("match_ready");
        // Kept for tests that join again later: tokenA belongs to the inviter and tokenB to the
        // invited player.
        tokenA = sa.value("token", "");
        tokenB = sb.value("token", "");
        return sa.value("match", "");
    }

    static void SendInput(Client& c, uint32_t frame, uint16_t buttons) {
        auto b = EncodeInput(frame, buttons);
        c.SendBinary(b.data(), b.size());
    }
    static std::optional<RelayedInput> NextInput(Client& c) {
        // JSON messages in between, such as presence, are skipped, up to 50 messages in all.
        // Nothing comes back after a wait without a message, after a close, or when the bytes do
        // not decode, so callers assert the result before using it.
        for (int i = 0; i < 50; ++i) {
            auto in = c.Next(5);
            if (!in || in->closed) return std::nullopt;
            if (in->binary) return DecodeRelayedInput(in->data);
        }
        return std::nullopt;
    }

    std::string store, tokenA, tokenB;
    std::unique_ptr<Node> node;
};

TEST_P(ServerOnBoth, AccountsAreMadeOnFirstContactAndSignInWithTheirSecret) {
    Start();
    Client a;
    ASSERT_TRUE(a.Connect(node->Port()));
    Json w = a.SignUp("device-1", "Ann");
    EXPECT_EQ(w["created"], true);
    EXPECT_EQ(a.secret.size(), 64u);
    EXPECT_EQ(a.Call("nick", {{"nick", "Anna"}})["nick"], "Anna");
    // A bad nick on a signed-in connection gets a refusal and the connection stays. In a hello, as
    // in the last refused case below, it closes the connection.
    EXPECT_EQ(a.Call("nick", {{"nick", "bad\nnick"}})["ok"], false);

    Client again;
    ASSERT_TRUE(again.Connect(node->Port()));
    // The account is now open on two connections at once. Both are needed for the deletion check
    // at the end.
    w = again.SignIn(a.id, a.secret);
    EXPECT_EQ(w["nick"], "Anna");
    EXPECT_FALSE(w.contains("secret"));  // given once only

    struct Refused {
        Json hello;
        uint16_t code;
    };
    std::string wrong = a.secret;
    // One digit is changed, so the secret keeps its length and form and only its value is wrong.
    wrong[5] = wrong[5] == '0' ? '1' : '0';
    // A wrong secret, an unknown id and a device that already has an account all get the same
    // code, so the code does not tell them apart. A nick of spaces is Malformed instead.
    const Refused refused[] = {
        {{{"id", a.id}, {"secret", wrong}}, uint16_t(CloseCode::AuthFailed)},
        {{{"id", "999999999999"}, {"secret", a.secret}}, uint16_t(CloseCode::AuthFailed)},
        {{{"device", "device-1"}, {"nick", "Mallory"}}, uint16_t(CloseCode::AuthFailed)},  // a device with an account
        {{{"device", "device-2"}, {"nick", "   "}}, uint16_t(CloseCode::Malformed)},
    };
    for (const auto& r : refused) {
        Client c;
        ASSERT_TRUE(c.Connect(node->Port()));
        c.Send("hello", r.hello);
        EXPECT_EQ(c.ExpectClose(), r.code) << r.hello.dump();
    }
    // Anything before hello closes the connection.
    Client early;
    ASSERT_TRUE(early.Connect(node->Port()));
    early.Send("friends");
    EXPECT_EQ(early.ExpectClose(), uint16_t(CloseCode::NotAuthenticated));

    // Deletion closes every connection of the account, and its secret no longer signs in.
    EXPECT_EQ(a.Call("delete_account")["ok"], true);
    EXPECT_EQ(a.ExpectClose(), uint16_t(CloseCode::AccountDeleted));
    EXPECT_EQ(again.ExpectClose(), uint16_t(CloseCode::AccountDeleted));
    Client after;
    ASSERT_TRUE(after.Connect(node->Port()));
    after.Send("hello", {{"id", a.id}, {"secret", a.secret}});
    EXPECT_EQ(after.ExpectClose(), uint16_t(CloseCode::AuthFailed));
}

TEST_P(ServerOnBoth, FriendsSearchListAndPresence) {
    Start();
    Client a, b, c;
    ASSERT_TRUE(a.Connect(node->Port()));
    ASSERT_TRUE(b.Connect(node->Port()));
    a.SignUp("d-a", "Ann");
    b.SignUp("d-b", "Bob");
    // The lower-case start of the nick finds "Bob", so the search ignores case and does not need
    // the whole nick.
    Json found = a.Call("search", {{"query", "bo"}});
    ASSERT_EQ(found["players"].size(), 1u);
    EXPECT_EQ(found["players"][0]["id"], b.id);
    EXPECT_EQ(found["players"][0]["online"], true);
    EXPECT_EQ(found["players"][0]["state"], int(Relation::None));
    EXPECT_EQ(a.Call("friend_request", {{"id", b.id}})["ok"], true);
    EXPECT_EQ(a.Call("friend_request", {{"id", b.id}})["error"], "already requested");
    // The player's id works as a query as well, and the refused second request has left the
    // relation at Requested.
    EXPECT_EQ(a.Call("search", {{"query", b.id}})["players"][0]["state"], int(Relation::Requested));
    Json ev = b.Expect("friend_event");
    EXPECT_EQ(ev["kind"], "request");
    EXPECT_EQ(ev["nick"], "Ann");
    Json list = b.Call("friends");
    ASSERT_EQ(list["incoming"].size(), 1u);
    EXPECT_EQ(list["incoming"][0]["id"], a.id);
    EXPECT_EQ(a.Call("friends")["outgoing"][0]["id"], b.id);
    EXPECT_EQ(a.Call("friend_cancel", {{"id", b.id}})["ok"], true);
    EXPECT_EQ(b.Expect("friend_event")["kind"], "cancelled");
    // A cancelled request leaves nothing in the way of a new one. The same holds after the decline
    // below, so one pair of players can go through cancel, decline and accept in turn.
    a.Call("friend_request", {{"id", b.id}});
    b.Expect("friend_event");
    EXPECT_EQ(b.Call("friend_decline", {{"id", a.id}})["ok"], true);
    EXPECT_EQ(a.Expect("friend_event")["kind"], "declined");
    a.Call("friend_request", {{"id", b.id}});
    b.Expect("friend_event");
    EXPECT_EQ(b.Call("friend_accept", {{"id", a.id}})["friends"], true);
    EXPECT_EQ(a.Expect("friend_event")["kind"], "accepted");
    list = a.Call("friends");
    ASSERT_EQ(list["friends"].size(), 1u);
    EXPECT_EQ(list["friends"][0]["online"], true);

    // Presence: b goes, a hears it; b comes back, a hears that too.
    const std::string bid = b.id, bsecret = b.secret;
    b.Drop();
    Json p = a.Expect("presence");
    EXPECT_EQ(p["id"], bid);
    EXPECT_EQ(p["online"], false);
    EXPECT_EQ(a.Call("friends")["friends"][0]["online"], false);
    ASSERT_TRUE(c.Connect(node->Port()));
    c.SignIn(bid, bsecret);
    p = a.Expect("presence");
    EXPECT_EQ(p["online"], true);
    EXPECT_EQ(a.Call("friend_remove", {{"id", bid}})["ok"], true);
    EXPECT_EQ(c.Expect("friend_event")["kind"], "removed");
    // The friendship is already gone, so a second removal is refused instead of passing silently.
    EXPECT_EQ(a.Call("friend_remove", {{"id", bid}})["ok"], false);
}

TEST_P(ServerOnBoth, InvitationsAreAnsweredOrExpire) {
    ServerOptions o = QuickOptions(store);
    // Half a second lets an invitation run out well within the waits of 3 used below.
    o.inviteSeconds = 0.5;
    Start(o);
    Client a, b;
    Friends(a, b);
    // Declined.
    Json inv = a.Call("invite", {{"id", b.id}});
    // The argument is evaluated first: b takes the invitation from its connection and answers it
    // with the id found there.
    b.Call("invite_decline", {{"invitation", b.Expect("invitation")["invitation"]}});
    Json end = a.Expect("invitation_ended");
    EXPECT_EQ(end["invitation"], inv["invitation"]);
    EXPECT_EQ(end["reason"], "declined");
    EXPECT_EQ(b.Expect("invitation_ended")["reason"], "declined");
    // Expired: both hear it, and a late acceptance makes no match.
    inv = a.Call("invite", {{"id", b.id}});
    Json got = b.Expect("invitation");
    EXPECT_EQ(a.Expect("invitation_ended", 3)["reason"], "expired");
    EXPECT_EQ(b.Expect("invitation_ended", 3)["reason"], "expired");
    // The wording of a late answer is checked for SQLite alone. What must hold on both engines is
    // that no match starts.
    Json late = b.Call("invite_accept", {{"invitation", got["invitation"]}});
    if (GetParam() == "sqlite") {
        EXPECT_EQ(late["error"], "no such invitation");  // one node: it knows
    }
    // a is watched for 0.5 first. By then any match_start for b would have had that time too, so
    // 0.1 is enough for it.
    EXPECT_TRUE(a.Expect("match_start", 0.5).is_null());
    EXPECT_TRUE(b.Expect("match_start", 0.1).is_null());
    // Only the invited one can answer.
    inv = a.Call("invite", {{"id", b.id}});
    b.Expect("invitation");
    // The inviter knows the id from the reply to the invite, yet may not use it. The refused
    // attempt does not end the invitation, which goes on to expire.
    EXPECT_EQ(a.Call("invite_accept", {{"invitation", inv["invitation"]}})["ok"], false);
    EXPECT_EQ(a.Expect("invitation_ended", 3)["reason"], "expired");
    // Only friends, and only online ones.
    Client c;
    ASSERT_TRUE(c.Connect(node->Port()));
    c.SignUp("d-c-" + store, "Cat");
    // The two conditions are tested apart: Cat is online but not a friend, and Bob is a friend but
    // offline.
    EXPECT_EQ(a.Call("invite", {{"id", c.id}})["ok"], false);
    b.Drop();
    // The presence event shows that the node has noticed the drop. Without this wait the
    // invitation could still find Bob online.
    a.Expect("presence");
    EXPECT_EQ(a.Call("invite", {{"id", b.id}})["error"], "not online");
}

// The inviter picks the level and may pick the seed; both players' match_start carry them.
TEST_P(ServerOnBoth, AnInvitationCarriesTheInvitersLevelAndSeed) {
    Start();
    Client a, b;
    Friends(a, b);
    struct Case {
        Json fields;
        int level;
        std::optional<uint64_t> seed;
    };
    // Without fields the level is 1 and the server picks a seed, so the test can only ask that
    // both players get the same one. 9999 is the highest level accepted, since 10000 is refused
    // below, and 4294967295 is the largest unsigned 32-bit number.
    for (const Case& k : {Case{Json::object(), 1, std::nullopt}, Case{{{"level", 7}, {"seed", 3}}, 7, 3u},
                          Case{{{"level", 9999}, {"seed", 4294967295u}}, 9999, 4294967295u}}) {
        Json fields = k.fields;
        fields["id"] = b.id;
        ASSERT_EQ(a.Call("invite", fields)["ok"], true);
        Json got = b.Expect("invitation");
        EXPECT_EQ(got["level"], k.level);
        b.Call("invite_accept", {{"invitation", got["invitation"]}});
        Json sa = a.Expect("match_start"), sb = b.Expect("match_start");
        EXPECT_EQ(sa["level"], k.level);
        EXPECT_EQ(sb["level"], k.level);
        // This holds in every case, also when the inviter named no seed: both games must start
        // from the same number.
        EXPECT_EQ(sa["seed"], sb["seed"]);
        if (k.seed) {
            EXPECT_EQ(sa["seed"], *k.seed);
        }
        Json joined = a.Call("match_join", {{"match", sa["match"]}, {"token", sa["token"]}});
        EXPECT_EQ(joined["level"], k.level);
        EXPECT_EQ(joined["seed"], sa["seed"]);
        // One player leaving ends the match, which clears the way for the next case's invitation
        // between the same two.
        a.Send("match_leave");
        a.Expect("match_end");
    }
    // A level or seed out of range is not of the schema.
    for (const Json& bad : {Json{{"level", 0}}, Json{{"level", 10000}}, Json{{"seed", -1}}, Json{{"level", "7"}}}) {
        // A malformed message closes its connection, so every case needs a new one. It signs in as
        // Ann, who is Bob's friend, which leaves the bad field as the thing to refuse.
        Client c;
        ASSERT_TRUE(c.Connect(node->Port()));
        c.SignIn(a.id, a.secret);
        Json fields = bad;
        fields["id"] = b.id;
        c.Send("invite", fields);
        EXPECT_EQ(c.ExpectClose(), uint16_t(CloseCode::Malformed)) << bad.dump();
    }
}

TEST_P(ServerOnBoth, TheRelayForwardsInOrderAndARejoinCatchesUp) {
    ServerOptions o = QuickOptions(store);
    o.rejoinSeconds = 1;
    Start(o);
    Client a, b;
    Friends(a, b);
    const std::string match = Match(a, b);
    // All 200 inputs are sent before any is read, so the relay has to keep them in order while
    // they queue. The factors 3 and 5 make the two players' buttons differ at every frame: at
    // frame 10 they are 30 and 50.
    for (uint32_t f = 1; f <= 100; ++f) {
        SendInput(a, f, uint16_t(f * 3));
        SendInput(b, f, uint16_t(f * 5));
    }
    for (uint32_t f = 1; f <= 100; ++f) {
        auto ra = NextInput(b);
        ASSERT_TRUE(ra);
        // Side 0 is the inviter, here a.
        EXPECT_EQ(ra->side, 0);
        EXPECT_EQ(ra->frame, f);
        EXPECT_EQ(ra->buttons, uint16_t(f * 3));
        auto rb = NextInput(a);
        ASSERT_TRUE(rb);
        EXPECT_EQ(rb->frame, f);
        EXPECT_EQ(rb->buttons, uint16_t(f * 5));
    }
    // b drops; a plays on; b comes back on a new connection and gets what it missed.
    const std::string bid = b.id, bsecret = b.secret;
    b.Drop();
    // The other player is told how long the match will wait, which is the rejoinSeconds set above.
    EXPECT_EQ(a.Expect("peer_left")["rejoin_within"], 1);
    for (uint32_t f = 101; f <= 110; ++f) SendInput(a, f, 1);
    Client b2;
    ASSERT_TRUE(b2.Connect(node->Port()));
    b2.SignIn(bid, bsecret);
    // "from" names the last frame that b already has, so a's missed inputs are sent again starting
    // with 101.
    Json joined = b2.Call("match_join", {{"match", match}, {"token", tokenB}, {"from", 100}});
    ASSERT_EQ(joined["ok"], true) << joined.dump();
    // This is about b's own inputs: b had sent frames 1 to 100, so the server expects 101 next,
    // although a is already at 110.
    EXPECT_EQ(joined["next_frame"], 101);
    for (uint32_t f = 101; f <= 110; ++f) {
        auto r = NextInput(b2);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->side, 0);
        EXPECT_EQ(r->frame, f);
    }
    a.Expect("peer_back");
    // A frame sent again is dropped; a gap closes that connection alone.
    SendInput(b2, 100, 9);
    SendInput(b2, 101, 9);
    auto r = NextInput(a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->frame, 101u);
    // After 101 the server expects 102. Accepting 150 would leave a hole in the inputs that the
    // other game plays from.
    SendInput(b2, 150, 9);
    EXPECT_EQ(b2.ExpectClose(), uint16_t(CloseCode::BadSequence));
    // Not back within the rejoin time: the match ends for the one left, with the reason.
    Json end = a.Expect("match_end", 3);
    EXPECT_EQ(end["reason"], "the other player did not come back in time");
    // The end of a match is not the end of the connection: a can still talk to the node.
    a.Send("ping");
    EXPECT_EQ(a.Expect("pong")["t"], "pong");
}

// A match that ended while a player was away: coming back, the player hears the real reason
// (the join refused with it, and match_end), and nobody else learns anything of it.
TEST_P(ServerOnBoth, AJoinAfterTheMatchEndedWhileAwayGetsTheRealReason) {
    ServerOptions o = QuickOptions(store);
    o.rejoinSeconds = 0.5;
    Start(o);
    struct Case {
        const char* how;
        const char* reason;
    };
    const Case cases[] = {{"the other left", "the other player left"}, {"too late", "you did not come back in time"}};
    Client a, b;
    Friends(a, b);
    const std::string bid = b.id, bsecret = b.secret;
    // The friendship stays in the store, so each round can bring Bob back on a new connection and
    // invite him again.
    b.Drop();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        Client bb;
        ASSERT_TRUE(bb.Connect(node->Port()));
        bb.SignIn(bid, bsecret);
        // Match invites by the id held in the client, so it is set here to Bob's.
        bb.id = bid;
        const std::string match = Match(a, bb);
        bb.Drop();
        // Waiting for peer_left makes sure that the server knows Bob is away before the match
        // ends.
        a.Expect("peer_left");
        // In the other case nothing is sent, and the match ends when the 0.5 s rejoin time runs
        // out.
        if (std::string(k.how) == "the other left") a.Send("match_leave");
        Json end = a.Expect("match_end", 5);
        // The same end is worded for each side. When Bob is late, Ann hears "the other player did
        // not come back in time" and Bob "you did not come back in time".
        EXPECT_NE(end["reason"], k.reason);
        Client back;
        ASSERT_TRUE(back.Connect(node->Port()));
        back.SignIn(bid, bsecret);
        // Bob presents Ann's token. The answer is the one for a match that this node does not
        // have, so it gives away neither the match nor how it ended.
        Json wrong = back.Call("match_join", {{"match", match}, {"token", tokenA}});
        EXPECT_EQ(wrong["ok"], false);
        EXPECT_EQ(wrong["error"], "no such match on this node") << wrong.dump();
        Json joined = back.Call("match_join", {{"match", match}, {"token", tokenB}, {"from", 0}});
        EXPECT_EQ(joined["ok"], false);
        EXPECT_EQ(joined["error"], k.reason) << joined.dump();
        // The flag tells the client that the match is over, so that it need not try the join
        // again.
        EXPECT_EQ(joined["ended"], true);
        EXPECT_EQ(back.Expect("match_end")["reason"], k.reason);
    }
}

// The store held by another writer: the player whose request waits on it gets its answers late
// but in order, and everyone else, the relay above all, goes on as if nothing were wrong.
TEST_P(ServerOnBoth, AStoreThatWaitsHoldsBackOnlyTheConnectionWaitingForIt) {
    Start();
    Client a, b, c;
    Friends(a, b);
    Match(a, b);
    ASSERT_TRUE(c.Connect(node->Port()));
    c.SignUp("dev-c-" + store, "Cid");
    Client d;
    ASSERT_TRUE(d.Connect(node->Port()));
    d.SignUp("dev-d-" + store, "Dee");

    auto other = OpenDb(store);
    // Both forms hold off writers from a second connection. BEGIN IMMEDIATE takes SQLite's write
    // lock at once rather than at the first write. PostgreSQL locks only the accounts table, which
    // the nick change has to write.
    if (GetParam() == "sqlite") {
        other->Exec("BEGIN IMMEDIATE");
    } else {
        other->Exec("BEGIN");
        other->Exec("LOCK TABLE accounts IN EXCLUSIVE MODE");
    }
    c.Send("nick", {{"nick", "Cyd"}});  // waits for the store
    c.Send("ping");                     // waits behind it
    // Both directions are sent while the lock is held, so the relay cannot depend on the store for
    // any frame.
    for (uint32_t f = 1; f <= 60; ++f) {
        SendInput(a, f, uint16_t(f));
        SendInput(b, f, uint16_t(f + 1));
    }
    for (uint32_t f = 1; f <= 60; ++f) {
        auto ra = NextInput(b);
        auto rb = NextInput(a);
        ASSERT_TRUE(ra && rb) << "the relay stopped at frame " << f << " while the store was held";
        EXPECT_EQ(ra->frame, f);
        EXPECT_EQ(rb->buttons, uint16_t(f + 1));
    }
    a.Send("ping");
    EXPECT_EQ(a.Expect("pong")["t"], "pong");
    // An empty result means that nothing arrived. A pong here would mean that the ping had been
    // answered ahead of the nick change sent before it.
    EXPECT_FALSE(c.Next(0.2)) << "an answer overtook the one waiting for the store";
    // What waits is bounded: a client piling up messages behind the store is closed.
    d.Send("nick", {{"nick", "Dea"}});
    for (int i = 0; i < 300; ++i) d.Send("ping");
    std::optional<Incoming> end;
    // Reads past whatever is still delivered until the close. A wait that runs out also ends the
    // loop, and the assertion after it tells the two apart.
    while ((end = d.Next(5)) && !end->closed) {
    }
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, uint16_t(CloseCode::RateLimited));
    // The close code is shared with the message rate limit, so the reason shows which of the two
    // limits was hit.
    EXPECT_EQ(end->reason, "more messages waiting than the server holds");

    other->Exec("COMMIT");
    // Next takes whatever message comes first, so a pong arriving before the nick reply fails the
    // checks below.
    auto first = c.Next(10);
    ASSERT_TRUE(first && !first->closed);
    EXPECT_EQ(first->json["re"], "nick") << first->json.dump();
    EXPECT_EQ(first->json["ok"], true) << first->json.dump();
    EXPECT_EQ(c.Expect("pong")["t"], "pong");
}

TEST_P(ServerOnBoth, DifferentStateHashesEndTheMatchForBoth) {
    Start();
    Client a, b;
    Friends(a, b);
    Match(a, b);
    // Equal hashes at frame 60 must not end the match. The reason checked below names frame 120,
    // the first at which the two differ.
    auto same = EncodeHash(60, 0xabcdef);
    a.SendBinary(same.data(), same.size());
    b.SendBinary(same.data(), same.size());
    auto mine = EncodeHash(120, 1), theirs = EncodeHash(120, 2);
    a.SendBinary(mine.data(), mine.size());
    b.SendBinary(theirs.data(), theirs.size());
    const std::string reason = "the two games went apart: their state hashes differ at frame 120";
    EXPECT_EQ(a.Expect("match_end")["reason"], reason);
    EXPECT_EQ(b.Expect("match_end")["reason"], reason);
    // What a game sent before it heard of the end is dropped: its connection stays.
    SendInput(a, 1, 0);
    a.SendBinary(mine.data(), mine.size());
    a.Send("ping");
    EXPECT_EQ(a.Expect("pong")["t"], "pong");
    // A connection that never played a match sends an input out of order.
    Client c;
    ASSERT_TRUE(c.Connect(node->Port()));
    c.SignUp("d-no-match", "Cat");
    SendInput(c, 1, 0);
    EXPECT_EQ(c.ExpectClose(), uint16_t(CloseCode::BadSequence));
}

TEST_P(ServerOnBoth, BadInputClosesOnlyItsOwnConnection) {
    ServerOptions o = QuickOptions(store);
    // The limits are lowered to be easy to cross: 5000 bytes is over the 4096 allowed, and 200
    // pings are far over a burst of 50.
    o.maxMessage = 4096;
    o.ratePerSecond = 50;
    o.rateBurst = 50;
    Start(o);
    Client a, b;
    Friends(a, b);
    Match(a, b);
    struct Bad {
        std::string data;
        bool binary;
        uint16_t code;
    };
    // Four of the cases are Malformed: text that is not JSON, another version number, a query of
    // the wrong type and a binary message of two bytes. The fifth is well over the size limit.
    const Bad bad[] = {
        {"not json", false, uint16_t(CloseCode::Malformed)},
        {R"({"v":9,"t":"ping"})", false, uint16_t(CloseCode::Malformed)},
        {R"({"v":1,"t":"search","query":7})", false, uint16_t(CloseCode::Malformed)},
        {std::string("\x01\x02", 2), true, uint16_t(CloseCode::Malformed)},
        {std::string(5000, 'x'), false, uint16_t(CloseCode::TooBig)},
    };
    for (const Bad& x : bad) {
        Client c;
        ASSERT_TRUE(c.Connect(node->Port()));
        // The pointer difference is the case's index, 0 to 4, so every client signs up with a
        // device of its own. A device that already has an account would be refused.
        c.SignUp("d-bad-" + std::to_string(&x - bad), "Bad");
        if (x.binary)
            c.SendBinary(x.data.data(), x.data.size());
        else
            c.SendRaw(x.data);
        EXPECT_EQ(c.ExpectClose(), x.code) << x.data.substr(0, 40);
    }
    // Too many messages at once.
    Client flood;
    ASSERT_TRUE(flood.Connect(node->Port()));
    flood.SignUp("d-flood", "Flood");
    // At 50 messages a second on top of a burst of 50, these would have to be spread over about
    // three seconds to be let through.
    for (int i = 0; i < 200; ++i) flood.Send("ping");
    EXPECT_EQ(flood.ExpectClose(), uint16_t(CloseCode::RateLimited));
    // The match next door went on untouched.
    SendInput(a, 1, 42);
    auto r = NextInput(b);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->buttons, 42);
    auto [status, metrics] = HttpGet(node->Port(), "/metrics");
    EXPECT_EQ(status, 200);
    // The four Malformed cases above make the count of 4 for code 4000, and the flood makes the
    // single 4008. The oversized message is counted under another code.
    EXPECT_NE(metrics.find("ironvale_closed_total{code=\"4000\"} 4"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("ironvale_closed_total{code=\"4008\"} 1"), std::string::npos);
    EXPECT_NE(metrics.find("ironvale_relay_latency_seconds_count"), std::string::npos);
}

TEST_P(ServerOnBoth, IdleConnectionsAndThoseOverTheCapAreClosed) {
    ServerOptions o = QuickOptions(store);
    // The pings below come every 0.2 s for about 1.2 s in all. That is twice the idle time, so a
    // must be kept open by its messages while b runs out.
    o.idleSeconds = 0.6;
    o.maxConnections = 2;
    Start(o);
    Client a, b, c;
    ASSERT_TRUE(a.Connect(node->Port()));
    ASSERT_TRUE(b.Connect(node->Port()));
    // Connecting still succeeds over the cap of 2. The refusal comes as a close code, which tells
    // the client to try later.
    ASSERT_TRUE(c.Connect(node->Port()));
    EXPECT_EQ(c.ExpectClose(), uint16_t(CloseCode::TryAgainLater));
    // a keeps talking, b stays silent.
    a.SignUp("d-talk", "Talk");
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        a.Send("ping");
    }
    EXPECT_EQ(b.ExpectClose(), uint16_t(CloseCode::IdleTimeout));
    EXPECT_EQ(a.Expect("pong")["t"], "pong");
    // The pong above may have been waiting from an early ping, so the connection itself is checked
    // too.
    EXPECT_TRUE(a.Open());
}

TEST_P(ServerOnBoth, HealthMetricsAndDrain) {
    Start();
    // Plain HTTP is answered on the same port as the WebSocket connections.
    EXPECT_EQ(HttpGet(node->Port(), "/healthz"), std::make_pair(200, std::string("ok\n")));
    EXPECT_EQ(HttpGet(node->Port(), "/nothing").first, 404);
    Client a, b;
    Friends(a, b);
    Match(a, b);
    SendInput(a, 1, 1);
    // Waiting for the input at b makes sure that it has been relayed before the counters are read.
    ASSERT_TRUE(NextInput(b));
    auto [status, text] = HttpGet(node->Port(), "/metrics");
    EXPECT_EQ(status, 200);
    // One relayed input gives one in the counter and one latency sample. The +Inf bucket of a
    // Prometheus histogram counts every sample, so it must show 1. The connections are the two
    // players, without the request that fetches the metrics.
    for (const char* line : {"ironvale_connections 2", "ironvale_matches 1", "ironvale_inputs_relayed_total 1",
                             "ironvale_store_errors_total 0", "ironvale_relay_latency_seconds_bucket{le=\"+Inf\"} 1"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The match is still running, and a drain does not wait for it to end: both players are closed
    // with the code a client gets when the server process receives SIGTERM.
    node->server().Drain();
    EXPECT_EQ(a.ExpectClose(), uint16_t(CloseCode::ServiceRestart));
    EXPECT_EQ(b.ExpectClose(), uint16_t(CloseCode::ServiceRestart));
}

// Every test of the fixture runs once per engine, with the engine's name at the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Engines, ServerOnBoth, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace iv::server::test
