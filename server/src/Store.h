// Accounts, friends, presence across nodes and ratings, on SQLite or PostgreSQL (Db.h). Every
// value from outside reaches the SQL as a bound parameter. Throws StoreError when the engine
// fails; the caller answers the client and counts it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Db.h"

namespace iv::server {

struct Account {
    std::string id;
    std::string nick;
};

struct NewAccount {
    Account account;
    std::string secret;  // handed to the client once; only its hash is kept
};

// How a searched player stands to the one searching.
enum class Relation { Requested = 0, None = 1, Friend = 2, RequestedYou = 3, Yourself = 4 };

struct PlayerHit {
    Account account;
    Relation relation = Relation::None;
};

enum class FriendResult {
    Done,
    BecameFriends,
    NoSuchPlayer,
    Yourself,
    AlreadyFriends,
    AlreadyRequested,
    NoRequest,
    NotFriends
};
const char* FriendResultText(FriendResult r);

struct RatingLine {
    int64_t rank = 0;
    Account account;
    int64_t score = 0;
    int64_t level = 0;
};

struct StoreCounts {
    int64_t accounts = 0, friendships = 0, requests = 0, runs = 0, best = 0;
    bool integrityOk = true;
};

struct LostMatch {
    std::string id;
    std::array<std::string, 2> accounts;
};

struct DeadNodes {
    std::vector<std::string> accounts;  // online nowhere now
    std::vector<LostMatch> matches;
};

class Store {
public:
    static constexpr int kSchemaVersion = 2;
    // A node beats every second (Server.cpp); a few missed beats and it vouches for nobody.
    static constexpr int64_t kNodeAliveSeconds = 5;

    Store(std::unique_ptr<Db> db, std::string nodeId);
    Db& db() { return *database; }
    const std::string& NodeId() const { return nodeId; }

    // Brings the schema to kSchemaVersion, each step in its own transaction.
    void Migrate();
    int SchemaVersion();

    // nullopt when the device already has an account (its secret is needed to sign in).
    std::optional<NewAccount> CreateAccount(const std::string& device, const std::string& nick);
    std::optional<Account> Authenticate(const std::string& id, const std::string& secret);
    std::optional<Account> FindAccount(const std::string& id);
    bool SetNick(const std::string& id, const std::string& nick);
    void DeleteAccount(const std::string& id);

    std::vector<PlayerHit> Search(const std::string& me, const std::string& query, int limit = 20);
    FriendResult Request(const std::string& me, const std::string& other);
    FriendResult Accept(const std::string& me, const std::string& other);
    FriendResult Decline(const std::string& me, const std::string& other);
    FriendResult Cancel(const std::string& me, const std::string& other);
    FriendResult Remove(const std::string& me, const std::string& other);
    bool AreFriends(const std::string& a, const std::string& b);
    std::vector<Account> Friends(const std::string& me);
    std::vector<Account> Incoming(const std::string& me);  // requests to me
    std::vector<Account> Outgoing(const std::string& me);  // my requests

    // Presence: which accounts have a connection on a live node. Heartbeat says whether the
    // store still knew this node (false: it was taken for dead, and its sessions are gone).
    bool Heartbeat(const std::string& address);
    // Nodes not heard of for kNodeAliveSeconds go, with their sessions and matches, at once: the
    // accounts that were online there and are on no live node now, and the matches lost with
    // them. Of several nodes reaping together, one gets each dead node's.
    DeadNodes ReapDeadNodes();

    // The matches a node holds, while they last.
    void MatchMade(const std::string& match, const std::string& a, const std::string& b);
    void MatchEnded(const std::string& match);
    // This node's matches go (a node starting again after a crash); the ones it held.
    std::vector<LostMatch> ForgetOwnMatches();
    // This node's sessions go (a node starting again after a crash); the accounts they held.
    std::vector<std::string> ForgetOwnSessions();
    void SessionOpened(const std::string& account);
    void SessionClosed(const std::string& account);
    std::set<std::string> Online(const std::vector<std::string>& ids);
    std::optional<std::string> NodeAddress(const std::string& node);

    // Ratings: the best verified score of each player.
    void RecordRun(const std::string& id, int64_t level, int64_t score, int64_t frames, const std::string& stateHash);
    std::vector<RatingLine> Top(int limit = 100);
    std::optional<RatingLine> OwnRank(const std::string& id);
    std::vector<RatingLine> FriendsTable(const std::string& id);

    StoreCounts Counts();

private:
    int64_t Now() const;
    std::vector<Account> Accounts(const std::string& sql, const std::string& me);
    std::vector<LostMatch> TakeMatches(const std::string& node);

    std::unique_ptr<Db> database;
    std::string nodeId;
};

}  // namespace iv::server
