// The store on both engines: the same schema, migrations and answers on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "Store.h"

namespace iv::server::test {
namespace {

// Each call gives a new, empty store, so tests can reuse device names such as "d1" without meeting
// each other's accounts. For PostgreSQL an empty string means the database could not be created.
std::string StoreFor(const std::string& engine) {
    if (engine == "sqlite") return TempPath("store.db");
    return PgCluster::Get().NewDatabase();
}

// Runs each test below once per engine, on a migrated store that acts as "node-a". Tests that need
// a second node open another Store on the same `where`.
class StoreOnBoth : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The skip returns from SetUp and the test body does not run, so a machine without
        // PostgreSQL still tests SQLite.
        if (GetParam() == "postgresql" && !PgCluster::Get().Ready())
            GTEST_SKIP() << "PostgreSQL tests skipped: " << PgCluster::Get().Why();
        where = StoreFor(GetParam());
        // Stops here if createdb failed, before an empty string reaches OpenDb.
        ASSERT_FALSE(where.empty());
        store = std::make_unique<Store>(OpenDb(where), "node-a");
        store->Migrate();
    }
    std::string where;
    std::unique_ptr<Store> store;
};

TEST_P(StoreOnBoth, MigratesOnceAndKeepsItsVersion) {
    EXPECT_EQ(store->SchemaVersion(), Store::kSchemaVersion);
    auto ann = store->CreateAccount("dev-ann", "Ann");
    ASSERT_TRUE(ann);
    // A second node (or a restart) runs the migrations again: nothing changes, nothing is lost.
    Store again(OpenDb(where), "node-b");
    again.Migrate();
    EXPECT_EQ(again.SchemaVersion(), Store::kSchemaVersion);
    // The table holds one row per version, so a migration that was run and recorded twice would
    // make the count too high.
    EXPECT_EQ(again.db().Query("SELECT COUNT(*) FROM schema_version")[0].Int(0), Store::kSchemaVersion);
    EXPECT_TRUE(again.FindAccount(ann->account.id));
    // A store from a newer server is refused rather than misread.
    again.db().Exec("INSERT INTO schema_version (version, applied_at) VALUES ($1, 0)",
                    {int64_t(Store::kSchemaVersion + 1)});
    // Opening the store is expected to work; it is Migrate that must refuse, because the table now
    // holds a version one above the highest this code knows.
    Store newer(OpenDb(where), "node-c");
    EXPECT_THROW(newer.Migrate(), StoreError);
}

TEST_P(StoreOnBoth, AccountsKeepOnlyAHashOfTheSecret) {
    auto made = store->CreateAccount("dev-1", "Ann");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->secret.size(), 64u);
    EXPECT_EQ(made->account.id.size(), 12u);
    auto stored = store->db().Query("SELECT secret_hash, secret_salt FROM accounts WHERE id = $1", {made->account.id});
    ASSERT_EQ(stored.size(), 1u);
    // Looks for the secret anywhere inside the stored text, so a value with the plain secret
    // embedded beside a salt would fail too.
    EXPECT_EQ(stored[0].Text(0).find(made->secret), std::string::npos);
    EXPECT_NE(stored[0].Text(0), made->secret);
    EXPECT_TRUE(store->Authenticate(made->account.id, made->secret));
    std::string wrong = made->secret;
    // Always changes the first character, whatever it was, and keeps the length, so the rejection
    // is due to the content and not the size.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(store->Authenticate(made->account.id, wrong));
    // An unknown id gives the same empty answer as a wrong secret.
    EXPECT_FALSE(store->Authenticate("nobody", made->secret));
    // The same device cannot make a second account (nor take over the first without its secret).
    EXPECT_FALSE(store->CreateAccount("dev-1", "Mallory"));
    EXPECT_TRUE(store->SetNick(made->account.id, "Anna"));
    EXPECT_EQ(store->FindAccount(made->account.id)->nick, "Anna");
    store->DeleteAccount(made->account.id);
    EXPECT_FALSE(store->FindAccount(made->account.id));
    // The right secret must stop working once the account is gone.
    EXPECT_FALSE(store->Authenticate(made->account.id, made->secret));
}

// Follows three players through the friend states. In each call the first argument is the player
// who acts and the second is the other one, and the order decides the result.
TEST_P(StoreOnBoth, FriendsFromRequestToRemoval) {
    const auto ann = store->CreateAccount("d-ann", "Ann")->account.id;
    const auto bob = store->CreateAccount("d-bob", "Bob")->account.id;
    const auto cat = store->CreateAccount("d-cat", "Cat")->account.id;
    EXPECT_EQ(store->Request(ann, ann), FriendResult::Yourself);
    // Twelve characters, the same length as a real id, so it is refused for being unknown and not
    // for its shape.
    EXPECT_EQ(store->Request(ann, "000000000000"), FriendResult::NoSuchPlayer);
    EXPECT_EQ(store->Request(ann, bob), FriendResult::Done);
    EXPECT_EQ(store->Request(ann, bob), FriendResult::AlreadyRequested);
    // One request shows on both sides: incoming for Bob and outgoing for Ann.
    ASSERT_EQ(store->Incoming(bob).size(), 1u);
    EXPECT_EQ(store->Outgoing(ann)[0].id, bob);
    EXPECT_EQ(store->Decline(ann, bob), FriendResult::NoRequest);  // only the asked one declines
    EXPECT_EQ(store->Accept(bob, ann), FriendResult::BecameFriends);
    EXPECT_TRUE(store->AreFriends(ann, bob));
    EXPECT_TRUE(store->AreFriends(bob, ann));
    EXPECT_EQ(store->Request(bob, ann), FriendResult::AlreadyFriends);
    // Accepting uses up the request, so it must not linger beside the friendship.
    EXPECT_TRUE(store->Incoming(bob).empty());
    // Both ask each other: friends at once.
    EXPECT_EQ(store->Request(ann, cat), FriendResult::Done);
    // Cat never calls Accept; her request in the opposite direction takes the place of it.
    EXPECT_EQ(store->Request(cat, ann), FriendResult::BecameFriends);
    ASSERT_EQ(store->Friends(ann).size(), 2u);
    EXPECT_EQ(store->Friends(ann)[0].nick, "Bob");
    // Cancel and decline.
    EXPECT_EQ(store->Request(bob, cat), FriendResult::Done);
    EXPECT_EQ(store->Cancel(bob, cat), FriendResult::Done);
    EXPECT_EQ(store->Cancel(bob, cat), FriendResult::NoRequest);
    // A cancelled request leaves nothing behind that would block a new one, so this is Done and
    // not AlreadyRequested.
    EXPECT_EQ(store->Request(bob, cat), FriendResult::Done);
    EXPECT_EQ(store->Decline(cat, bob), FriendResult::Done);
    EXPECT_TRUE(store->Incoming(cat).empty());
    // Bob ends a friendship that Ann had asked for: either side can remove it, and it ends for
    // both.
    EXPECT_EQ(store->Remove(bob, ann), FriendResult::Done);
    EXPECT_FALSE(store->AreFriends(ann, bob));
    EXPECT_EQ(store->Remove(bob, ann), FriendResult::NotFriends);
    EXPECT_TRUE(store->Counts().integrityOk);
    // Deleting an account takes its friendships and requests with it.
    EXPECT_EQ(store->Request(bob, cat), FriendResult::Done);
    // At this point Ann's only friend is Cat, and Bob's only outgoing request is to Cat, so both
    // lists must become empty.
    store->DeleteAccount(cat);
    EXPECT_TRUE(store->Friends(ann).empty());
    EXPECT_TRUE(store->Outgoing(bob).empty());
    EXPECT_TRUE(store->Counts().integrityOk);
}

TEST_P(StoreOnBoth, SearchByNickPrefixOrIdWithTheRelation) {
    const auto ann = store->CreateAccount("d1", "Ann")->account.id;
    const auto anna = store->CreateAccount("d2", "ANNA")->account.id;
    const auto bob = store->CreateAccount("d3", "Bob")->account.id;
    store->CreateAccount("d4", "a%b_c");
    store->Request(ann, anna);
    // Matches "Ann" and "ANNA" regardless of case but not "a%b_c". The searcher is among her own
    // hits and comes first here.
    auto hits = store->Search(ann, "an");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].relation, Relation::Yourself);
    EXPECT_EQ(hits[1].account.id, anna);
    EXPECT_EQ(hits[1].relation, Relation::Requested);
    // The same pending request seen from the other end: Requested for Ann is RequestedYou for
    // Anna.
    EXPECT_EQ(store->Search(anna, "ann")[0].relation, Relation::RequestedYou);
    // Here the search text is Bob's full id, not a nick, and it finds him alone.
    hits = store->Search(ann, bob);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].relation, Relation::None);
    // LIKE's own characters are plain characters of the nick; quotes are plain too.
    EXPECT_EQ(store->Search(ann, "%").size(), 0u);
    // Only "a%b_c" starts with these two characters. If the percent sign worked as a wildcard, Ann
    // and ANNA would match too and the count would be 3.
    EXPECT_EQ(store->Search(ann, "a%").size(), 1u);
    EXPECT_EQ(store->Search(ann, "x' OR '1'='1").size(), 0u);
}

TEST_P(StoreOnBoth, RatingsKeepTheBestRunOfEachPlayer) {
    std::vector<std::string> ids;
    // Five players are made but only the first three get runs, so the others show what a player
    // without a run looks like.
    for (int i = 0; i < 5; ++i)
        ids.push_back(store->CreateAccount("d" + std::to_string(i), "P" + std::to_string(i))->account.id);
    store->RecordRun(ids[0], 1, 1000, 600, "h");
    store->RecordRun(ids[0], 2, 500, 600, "h");  // worse: the best stays
    store->RecordRun(ids[1], 1, 3000, 600, "h");
    store->RecordRun(ids[2], 1, 2000, 600, "h");
    auto top = store->Top();
    // Four runs by three players give three rows, ordered 3000, 2000, 1000.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].account.id, ids[1]);
    EXPECT_EQ(top[2].score, 1000);
    // The level belongs to the best run: the later run on level 2 scored only 500 and must not
    // replace it.
    EXPECT_EQ(top[2].level, 1);
    EXPECT_EQ(store->OwnRank(ids[0])->rank, 3);
    // A player without a run has no rank at all, rather than a last place.
    EXPECT_FALSE(store->OwnRank(ids[3]));
    store->Request(ids[0], ids[2]);
    store->Accept(ids[2], ids[0]);
    auto friends = store->FriendsTable(ids[0]);
    // The table holds the player as well as the friend. Ranks count within it: the first player is
    // 2nd here but 3rd overall.
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0].account.id, ids[2]);
    EXPECT_EQ(friends[1].rank, 2);
    EXPECT_EQ(store->Top(2).size(), 2u);
    const auto counts = store->Counts();
    // Every run is counted, also the worse one, while `best` counts one per player.
    EXPECT_EQ(counts.runs, 4);
    EXPECT_EQ(counts.best, 3);
}

TEST_P(StoreOnBoth, PresenceFollowsLiveNodes) {
    const auto ann = store->CreateAccount("d1", "Ann")->account.id;
    const auto bob = store->CreateAccount("d2", "Bob")->account.id;
    // The heartbeat comes first because a session counts as online only while its node has been
    // seen recently.
    store->Heartbeat("ws://127.0.0.1:1/");
    store->SessionOpened(ann);
    EXPECT_EQ(store->Online({ann, bob}), std::set<std::string>{ann});
    // A node that has not been heard of for a while no longer vouches for its players.
    store->db().Exec("UPDATE nodes SET seen_at = $1", {int64_t(1)});
    // Ann's session was not closed; setting seen_at far into the past ages the node without a real
    // wait.
    EXPECT_TRUE(store->Online({ann}).empty());
    store->Heartbeat("ws://127.0.0.1:1/");
    // The heartbeat just before made the node live again, so the empty answer that follows is due
    // to the closed session.
    store->SessionClosed(ann);
    EXPECT_TRUE(store->Online({ann}).empty());
    store->SessionOpened(bob);
    store->ForgetOwnSessions();
    EXPECT_TRUE(store->Online({bob}).empty());
    // Forgetting its sessions does not remove the node's own entry; its address can still be
    // looked up.
    EXPECT_EQ(*store->NodeAddress("node-a"), "ws://127.0.0.1:1/");
}

TEST_P(StoreOnBoth, ADeadNodesPlayersAndMatchesGoOnceAndOnlyPlayersOnlineNowhereElse) {
    const auto ann = store->CreateAccount("d1", "Ann")->account.id;
    const auto bob = store->CreateAccount("d2", "Bob")->account.id;
    // A second Store on the same database plays the other node, so both see the same sessions and
    // matches.
    Store b(OpenDb(where), "node-b");
    EXPECT_FALSE(store->Heartbeat("ws://a/"));  // new to the store
    EXPECT_TRUE(store->Heartbeat("ws://a/"));
    b.Heartbeat("ws://b/");
    store->SessionOpened(ann);
    store->SessionOpened(bob);
    // Bob now has a session on each node, which is what keeps him out of the reaped players later.
    b.SessionOpened(bob);
    store->MatchMade("m1", ann, bob);
    store->MatchMade("m2", bob, ann);
    // Of the three matches, m1 stays open on node a, m2 has ended, and m3 is open on node b.
    store->MatchEnded("m2");
    b.MatchMade("m3", bob, ann);
    EXPECT_TRUE(b.ReapDeadNodes().accounts.empty());  // everyone is alive
    // Node a stops beating: node b takes its players, Bob stays (he is on node b as well), and
    // the match that lived on node a.
    store->db().Exec("UPDATE nodes SET seen_at = $1 WHERE node_id = 'node-a'", {int64_t(1)});
    const DeadNodes dead = b.ReapDeadNodes();
    EXPECT_EQ(dead.accounts, std::vector<std::string>{ann});
    // Only m1 qualifies: m2 was already over, and m3 lives on a node that still beats.
    ASSERT_EQ(dead.matches.size(), 1u);
    EXPECT_EQ(dead.matches[0].id, "m1");
    EXPECT_EQ(dead.matches[0].accounts, (std::array<std::string, 2>{ann, bob}));
    // Reaping removes what it reports, so a second call finds nothing and no player or match is
    // announced twice.
    const DeadNodes again = b.ReapDeadNodes();
    EXPECT_TRUE(again.accounts.empty() && again.matches.empty());
    EXPECT_EQ(b.Online({ann, bob}), std::set<std::string>{bob});
    // Node a was only slow: its next beat finds itself forgotten.
    EXPECT_FALSE(store->Heartbeat("ws://a/"));
    // A node started again under its own id forgets what it held before.
    b.SessionOpened(ann);
    const auto forgotten = b.ForgetOwnSessions();
    // Compared as sets so the test does not depend on the order. Bob's session on node b dates
    // from before the reaping, Ann's was opened just above.
    EXPECT_EQ(std::set<std::string>(forgotten.begin(), forgotten.end()), (std::set<std::string>{ann, bob}));
    EXPECT_TRUE(b.Online({ann, bob}).empty());
    // The match left is m3; the second call must find none.
    ASSERT_EQ(b.ForgetOwnMatches().size(), 1u);
    EXPECT_TRUE(b.ForgetOwnMatches().empty());
}

// The value selects the engine in SetUp and StoreFor and is also the suffix of the test's name, so
// it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, StoreOnBoth, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace iv::server::test
