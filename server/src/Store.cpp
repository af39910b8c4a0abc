/*
 * Keeps accounts, friendships, presence, matches and ratings in the database, with every operation
 * written as SQL over the shared Db. Migrate has to run first, since the other methods expect its
 * tables. Changes of several statements run inside a Transaction, which rolls back unless Commit
 * is reached, so an early return or a throw leaves nothing half done. Presence joins two tables:
 * Heartbeat refreshes the node's row, sessions tie accounts to nodes, and Online believes a
 * session only while its node's row is fresh. ReapDeadNodes clears away nodes whose row has gone
 * stale, and reports what they held.
 */
#include "Store.h"

#include <algorithm>
#include <chrono>

#include "Secrets.h"

namespace iv::server {

namespace {

// The migrations, in the SQL both engines read. Never edit a released step: add the next one.
const char* const kMigrations[][12] = {
    // 1: accounts, friends, presence, ratings
    {"CREATE TABLE accounts (id TEXT PRIMARY KEY, device_id TEXT NOT NULL UNIQUE, nick TEXT NOT NULL, "
     "nick_key TEXT NOT NULL, secret_salt TEXT NOT NULL, secret_hash TEXT NOT NULL, created_at BIGINT NOT NULL)",
     "CREATE INDEX accounts_nick_key ON accounts (nick_key)",
     "CREATE TABLE friend_requests (from_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, "
     "to_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, created_at BIGINT NOT NULL, "
     "PRIMARY KEY (from_id, to_id))",
     "CREATE INDEX friend_requests_to ON friend_requests (to_id)",
     "CREATE TABLE friends (a TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, "
     "b TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, since BIGINT NOT NULL, PRIMARY KEY (a, b))",
     "CREATE TABLE nodes (node_id TEXT PRIMARY KEY, address TEXT NOT NULL, seen_at BIGINT NOT NULL)",
     "CREATE TABLE sessions (account_id TEXT NOT NULL, node_id TEXT NOT NULL, opened_at BIGINT NOT NULL, "
     "PRIMARY KEY (account_id, node_id))",
     "CREATE TABLE rating_runs (account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, "
     "level BIGINT NOT NULL, score BIGINT NOT NULL, frames BIGINT NOT NULL, state_hash TEXT NOT NULL, "
     "submitted_at BIGINT NOT NULL)",
     "CREATE INDEX rating_runs_account ON rating_runs (account_id)",
     "CREATE TABLE best_scores (account_id TEXT PRIMARY KEY REFERENCES accounts (id) ON DELETE CASCADE, "
     "score BIGINT NOT NULL, level BIGINT NOT NULL, achieved_at BIGINT NOT NULL)",
     "CREATE INDEX best_scores_score ON best_scores (score)", nullptr},
    // 2: the matches each node holds, so that other nodes can tell their players when it dies
    {"CREATE TABLE matches (match_id TEXT PRIMARY KEY, node_id TEXT NOT NULL, a TEXT NOT NULL, b TEXT NOT NULL, "
     "created_at BIGINT NOT NULL)",
     "CREATE INDEX matches_node ON matches (node_id)", nullptr},
};

// Begins in the constructor and rolls back in the destructor unless Commit succeeded, so returning
// early is a valid way to give up. Transactions do not nest: a method called while one is open
// must not open its own, which is why FindAccount, AreFriends and TakeMatches use plain
// statements.
class Transaction {
public:
    explicit Transaction(Db& db, bool exclusive = false) : db(db) {
        if (exclusive)
            db.BeginExclusive();
        else
            db.Exec("BEGIN");
    }
    ~Transaction() {
        // A destructor must not throw, least of all while another StoreError is on its way up, so
        // a failed rollback is swallowed.
        if (!done) try {
                db.Exec("ROLLBACK");
            } catch (const StoreError&) {
            }
    }
    void Commit() {
        db.Exec("COMMIT");
        // Set only after COMMIT went through; if it throws, the destructor still tries to roll
        // back.
        done = true;
    }

private:
    Db& db;
    bool done = false;
};

// The form a nick is sorted and searched by. Only ASCII letters are folded; other bytes, such as
// those of UTF-8 letters, stay as they are. Whatever writes nick must write nick_key with it.
std::string NickKey(const std::string& nick) {
    std::string k = nick;
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return k;
}

// Builds a LIKE pattern for nicks that begin with the text. Wildcards the player typed are escaped
// to stand for themselves: "Al_x" becomes "al\_x%". The query must say ESCAPE '\', as Search does.
// An empty text gives "%", which matches every nick.
std::string LikePrefix(const std::string& text) {
    std::string s;
    for (char c : NickKey(text)) {
        if (c == '%' || c == '_' || c == '\\') s += '\\';
        s += c;
    }
    return s + '%';
}

// A player id: twelve decimal digits, easy to read out to a friend.
std::string NewPlayerId() {
    const std::string hex = RandomHex(8);
    // The remainder is below 10^12, so it has at most twelve digits and the padding length below
    // cannot go negative; 4711 becomes "000000004711".
    const uint64_t n = std::stoull(hex, nullptr, 16) % 1'000'000'000'000ULL;
    std::string id = std::to_string(n);
    return std::string(12 - id.size(), '0') + id;
}

}  // namespace

const char* FriendResultText(FriendResult r) {
    switch (r) {
        case FriendResult::Done: return "done";
        case FriendResult::BecameFriends: return "friends";
        case FriendResult::NoSuchPlayer: return "no such player";
        case FriendResult::Yourself: return "that is you";
        case FriendResult::AlreadyFriends: return "already friends";
        case FriendResult::AlreadyRequested: return "already requested";
        case FriendResult::NoRequest: return "no such request";
        case FriendResult::NotFriends: return "not friends";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new result has no text.
    return "?";
}

// Touches no table; Migrate must be called before the rest is used.
Store::Store(std::unique_ptr<Db> db, std::string nodeId) : database(std::move(db)), nodeId(std::move(nodeId)) {}

// Wall-clock seconds since the epoch. Nodes compare these times with each other's in the nodes
// table, so their clocks must agree to well within kNodeAliveSeconds.
int64_t Store::Now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int Store::SchemaVersion() {
    // MAX over an empty table is NULL; COALESCE turns that into version 0, a store with no step
    // applied.
    auto rows = database->Query("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return rows.empty() ? 0 : int(rows[0].Int(0));
}

void Store::Migrate() {
    database->Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL, applied_at BIGINT NOT NULL)");
    for (int step = 1; step <= kSchemaVersion; ++step) {
        // The exclusive start comes before the version check, so two nodes starting together
        // cannot both find a step missing and run it twice.
        Transaction tx(*database, true);
        // Leaving the iteration destroys the transaction, which rolls back and releases the lock
        // before the next step.
        if (SchemaVersion() >= step) continue;  // another node did it first
        // Runs until the nullptr that ends each step's list. Step 1 fills all twelve slots, eleven
        // statements and the end mark, so a longer step needs a wider array.
        for (const char* const* sql = kMigrations[step - 1]; *sql; ++sql) database->Exec(*sql);
        // Recorded in the same transaction as the step's statements, so the version and the tables
        // move together.
        database->Exec("INSERT INTO schema_version (version, applied_at) VALUES ($1, $2)", {int64_t(step), Now()});
        tx.Commit();
    }
    // A newer store passes through the loop untouched, since every step counts as done, and is
    // refused here before this server works on a schema it does not know.
    if (SchemaVersion() > kSchemaVersion)
        throw StoreError("the store's schema (version " + std::to_string(SchemaVersion()) +
                         ") is newer than this server's (" + std::to_string(kSchemaVersion) + ")");
}

std::optional<NewAccount> Store::CreateAccount(const std::string& device, const std::string& nick) {
    Transaction tx(*database);
    // Looked up first so that a known device gives nullopt; the UNIQUE constraint on device_id
    // would otherwise turn it into a StoreError.
    if (!database->Query("SELECT id FROM accounts WHERE device_id = $1", {device}).empty()) return std::nullopt;
    NewAccount made;
    made.account.nick = nick;
    made.secret = RandomHex(32);
    const std::string salt = RandomHex(16);
    for (int attempt = 0;; ++attempt) {
        made.account.id = NewPlayerId();
        if (database->Query("SELECT 1 FROM accounts WHERE id = $1", {made.account.id}).empty()) break;
        // Attempts run from 0 to 9, so ten ids are tried before giving up.
        if (attempt > 8) throw StoreError("no free player id");
    }
    // Only the salt and the hash are stored. The plain secret leaves through the returned
    // NewAccount and cannot be read back later.
    database->Exec(
        "INSERT INTO accounts (id, device_id, nick, nick_key, secret_salt, secret_hash, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {made.account.id, device, nick, NickKey(nick), salt, SecretHash(salt, made.secret), Now()});
    tx.Commit();
    return made;
}

std::optional<Account> Store::Authenticate(const std::string& id, const std::string& secret) {
    auto rows = database->Query("SELECT nick, secret_salt, secret_hash FROM accounts WHERE id = $1", {id});
    // An unknown id and a wrong secret give the same answer, so the caller cannot tell them apart.
    if (rows.empty() || !SecretMatches(rows[0].Text(1), secret, rows[0].Text(2))) return std::nullopt;
    return Account{id, rows[0].Text(0)};
}

std::optional<Account> Store::FindAccount(const std::string& id) {
    auto rows = database->Query("SELECT nick FROM accounts WHERE id = $1", {id});
    if (rows.empty()) return std::nullopt;
    return Account{id, rows[0].Text(0)};
}

bool Store::SetNick(const std::string& id, const std::string& nick) {
    // Exactly one row changes when the account exists, as id is the primary key; false means there
    // is no such account.
    return database->Exec("UPDATE accounts SET nick = $2, nick_key = $3 WHERE id = $1", {id, nick, NickKey(nick)}) == 1;
}

void Store::DeleteAccount(const std::string& id) {
    Transaction tx(*database);
    database->Exec("DELETE FROM friend_requests WHERE from_id = $1 OR to_id = $1", {id});
    database->Exec("DELETE FROM friends WHERE a = $1 OR b = $1", {id});
    database->Exec("DELETE FROM rating_runs WHERE account_id = $1", {id});
    database->Exec("DELETE FROM best_scores WHERE account_id = $1", {id});
    // The sessions table has no foreign key to accounts, so no cascade would remove these rows.
    database->Exec("DELETE FROM sessions WHERE account_id = $1", {id});
    // The account goes last, after the rows that refer to it.
    database->Exec("DELETE FROM accounts WHERE id = $1", {id});
    tx.Commit();
}

// Finds the player whose id is exactly the query, and those whose nick begins with it. The three
// subqueries count rows between the searcher and each hit, giving the relation without a further
// query per hit. Hits come in nick order, at most limit of them.
std::vector<PlayerHit> Store::Search(const std::string& me, const std::string& query, int limit) {
    auto rows = database->Query(
        "SELECT a.id, a.nick, "
        "(SELECT COUNT(*) FROM friends f WHERE f.a = $1 AND f.b = a.id), "
        "(SELECT COUNT(*) FROM friend_requests r WHERE r.from_id = $1 AND r.to_id = a.id), "
        "(SELECT COUNT(*) FROM friend_requests r WHERE r.from_id = a.id AND r.to_id = $1) "
        "FROM accounts a WHERE a.id = $2 OR a.nick_key LIKE $3 ESCAPE '\\' ORDER BY a.nick_key, a.id LIMIT $4",
        {me, query, LikePrefix(query), int64_t(limit)});
    std::vector<PlayerHit> hits;
    for (const Row& r : rows) {
        PlayerHit h{{r.Text(0), r.Text(1)}, Relation::None};
        // The first match wins: yourself before friend, and friend before a request in either
        // direction.
        if (h.account.id == me)
            h.relation = Relation::Yourself;
        else if (r.Int(2))
            h.relation = Relation::Friend;
        else if (r.Int(3))
            h.relation = Relation::Requested;
        else if (r.Int(4))
            h.relation = Relation::RequestedYou;
        hits.push_back(std::move(h));
    }
    return hits;
}

// One direction is enough to look up, because a friendship is stored as two rows, (a, b) and (b,
// a), written and deleted together.
bool Store::AreFriends(const std::string& a, const std::string& b) {
    return !database->Query("SELECT 1 FROM friends WHERE a = $1 AND b = $2", {a, b}).empty();
}

// Checks and change share one transaction. The refusals return without a commit, which is harmless
// because nothing has been written by then. If the other player had already asked, that request is
// used up and the two become friends at once.
FriendResult Store::Request(const std::string& me, const std::string& other) {
    if (me == other) return FriendResult::Yourself;
    Transaction tx(*database);
    if (!FindAccount(other)) return FriendResult::NoSuchPlayer;
    if (AreFriends(me, other)) return FriendResult::AlreadyFriends;
    if (!database->Query("SELECT 1 FROM friend_requests WHERE from_id = $1 AND to_id = $2", {me, other}).empty())
        return FriendResult::AlreadyRequested;
    // Both asked: that is an acceptance.
    if (database->Exec("DELETE FROM friend_requests WHERE from_id = $1 AND to_id = $2", {other, me}) > 0) {
        // Two rows from three parameters, one for each direction. A row that already exists is
        // left alone, with its older since.
        database->Exec("INSERT INTO friends (a, b, since) VALUES ($1, $2, $3), ($2, $1, $3) ON CONFLICT DO NOTHING",
                       {me, other, Now()});
        tx.Commit();
        return FriendResult::BecameFriends;
    }
    database->Exec("INSERT INTO friend_requests (from_id, to_id, created_at) VALUES ($1, $2, $3)", {me, other, Now()});
    tx.Commit();
    return FriendResult::Done;
}

FriendResult Store::Accept(const std::string& me, const std::string& other) {
    Transaction tx(*database);
    // The DELETE is also the check: no row removed means there was no request, and of two accepts
    // only one can remove it.
    if (database->Exec("DELETE FROM friend_requests WHERE from_id = $1 AND to_id = $2", {other, me}) == 0)
        return FriendResult::NoRequest;
    database->Exec("INSERT INTO friends (a, b, since) VALUES ($1, $2, $3), ($2, $1, $3) ON CONFLICT DO NOTHING",
                   {me, other, Now()});
    tx.Commit();
    return FriendResult::BecameFriends;
}

FriendResult Store::Decline(const std::string& me, const std::string& other) {
    return database->Exec("DELETE FROM friend_requests WHERE from_id = $1 AND to_id = $2", {other, me})
               ? FriendResult::Done
               : FriendResult::NoRequest;
}

FriendResult Store::Cancel(const std::string& me, const std::string& other) {
    return database->Exec("DELETE FROM friend_requests WHERE from_id = $1 AND to_id = $2", {me, other})
               ? FriendResult::Done
               : FriendResult::NoRequest;
}

FriendResult Store::Remove(const std::string& me, const std::string& other) {
    // Takes out both directions in one statement, so no one-sided friendship can remain and no
    // transaction is needed.
    return database->Exec("DELETE FROM friends WHERE (a = $1 AND b = $2) OR (a = $2 AND b = $1)", {me, other})
               ? FriendResult::Done
               : FriendResult::NotFriends;
}

// Runs a query with $1 as the player and reads each row as id, then nick; the SQL passed in must
// select those two columns in that order.
std::vector<Account> Store::Accounts(const std::string& sql, const std::string& me) {
    std::vector<Account> out;
    for (const Row& r : database->Query(sql, {me})) out.push_back({r.Text(0), r.Text(1)});
    return out;
}

std::vector<Account> Store::Friends(const std::string& me) {
    return Accounts(
        "SELECT a.id, a.nick FROM friends f JOIN accounts a ON a.id = f.b WHERE f.a = $1 ORDER BY a.nick_key, a.id",
        me);
}

std::vector<Account> Store::Incoming(const std::string& me) {
    return Accounts(
        "SELECT a.id, a.nick FROM friend_requests r JOIN accounts a ON a.id = r.from_id WHERE r.to_id = $1 "
        "ORDER BY r.created_at, a.id",
        me);
}

std::vector<Account> Store::Outgoing(const std::string& me) {
    return Accounts(
        "SELECT a.id, a.nick FROM friend_requests r JOIN accounts a ON a.id = r.to_id WHERE r.from_id = $1 "
        "ORDER BY r.created_at, a.id",
        me);
}

bool Store::Heartbeat(const std::string& address) {
    const int64_t now = Now();
    // An update that finds no row means that this node was reaped or has never beaten. The false
    // below tells the caller so, and its sessions have to be entered again with SessionOpened.
    if (database->Exec("UPDATE nodes SET address = $2, seen_at = $3 WHERE node_id = $1", {nodeId, address, now}) > 0)
        return true;
    database->Exec(
        "INSERT INTO nodes (node_id, address, seen_at) VALUES ($1, $2, $3) "
        "ON CONFLICT (node_id) DO UPDATE SET address = excluded.address, seen_at = excluded.seen_at",
        {nodeId, address, now});
    return false;
}

// The row carries this node's id, which is how TakeMatches finds it if the node dies. The match id
// is the primary key, so entering one twice throws.
void Store::MatchMade(const std::string& match, const std::string& a, const std::string& b) {
    database->Exec("INSERT INTO matches (match_id, node_id, a, b, created_at) VALUES ($1, $2, $3, $4, $5)",
                   {match, nodeId, a, b, Now()});
}

void Store::MatchEnded(const std::string& match) { database->Exec("DELETE FROM matches WHERE match_id = $1", {match}); }

std::vector<LostMatch> Store::TakeMatches(const std::string& node) {
    std::vector<LostMatch> lost;
    // Deleting and reading are one statement, so two nodes asking for the same matches cannot both
    // receive them. Inside ReapDeadNodes it belongs to the open transaction.
    for (const Row& r : database->Query("DELETE FROM matches WHERE node_id = $1 RETURNING match_id, a, b", {node}))
        lost.push_back({r.Text(0), {r.Text(1), r.Text(2)}});
    return lost;
}

std::vector<LostMatch> Store::ForgetOwnMatches() { return TakeMatches(nodeId); }

// Removes stale nodes with their sessions and matches in one transaction, then works out which
// accounts are really offline. Deleting the node's row decides who reaps: only the caller that
// gets it back from RETURNING goes on to its sessions and matches.
DeadNodes Store::ReapDeadNodes() {
    DeadNodes out;
    auto& gone = out.accounts;
    {
        Transaction tx(*database);
        // The exact opposite of the test in Online: at time 100 a node seen at 94 is reaped and
        // one seen at 95 still counts as alive. This node never reaps itself, however late its own
        // beat.
        auto dead = database->Query("DELETE FROM nodes WHERE seen_at < $1 AND node_id <> $2 RETURNING node_id",
                                    {Now() - kNodeAliveSeconds, nodeId});
        if (dead.empty()) return out;
        for (const Row& node : dead) {
            for (const Row& r :
                 database->Query("DELETE FROM sessions WHERE node_id = $1 RETURNING account_id", {node.Text(0)}))
                gone.push_back(r.Text(0));
            for (auto& m : TakeMatches(node.Text(0))) out.matches.push_back(std::move(m));
        }
        tx.Commit();
    }
    // An account may have had sessions on several dead nodes; std::unique drops only neighbours,
    // hence the sort.
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    // Asked once the dead sessions are gone. An account that is also connected to a live node is
    // taken off the list, so it is not reported as offline.
    const auto still = Online(gone);
    std::erase_if(gone, [&](const std::string& id) { return still.count(id) > 0; });
    return out;
}

std::vector<std::string> Store::ForgetOwnSessions() {
    std::vector<std::string> accounts;
    for (const Row& r : database->Query("DELETE FROM sessions WHERE node_id = $1 RETURNING account_id", {nodeId}))
        accounts.push_back(r.Text(0));
    return accounts;
}

void Store::SessionOpened(const std::string& account) {
    // One row per account and node, however many connections the account has here. A single
    // SessionClosed removes it, so that call belongs after the last of them has closed.
    database->Exec("INSERT INTO sessions (account_id, node_id, opened_at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                   {account, nodeId, Now()});
}

void Store::SessionClosed(const std::string& account) {
    database->Exec("DELETE FROM sessions WHERE account_id = $1 AND node_id = $2", {account, nodeId});
}

std::set<std::string> Store::Online(const std::vector<std::string>& ids) {
    std::set<std::string> online;
    // Without ids there is nothing to ask, and the query is spared.
    if (ids.empty()) return online;
    // One query per call, the ids (digits only) as one bound text: no SQL is built from them.
    std::string joined;
    // Each id gets a comma after it and the bound text one in front: "1" and "2" become ",1,2,".
    // The pattern looks for ",id,", so an id cannot match as a part of a longer one.
    for (const auto& id : ids) joined += id + ",";
    auto rows = database->Query(
        "SELECT DISTINCT s.account_id FROM sessions s JOIN nodes n ON n.node_id = s.node_id "
        "WHERE n.seen_at >= $1 AND $2 LIKE '%,' || s.account_id || ',%'",
        {Now() - kNodeAliveSeconds, "," + joined});
    for (const Row& r : rows) online.insert(r.Text(0));
    return online;
}

// Does not look at seen_at: a node that has stopped beating is still found until it is reaped.
std::optional<std::string> Store::NodeAddress(const std::string& node) {
    auto rows = database->Query("SELECT address FROM nodes WHERE node_id = $1", {node});
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

// Adds the run to the history and raises the best score if it was beaten, both or neither. The id
// must belong to an account, or the foreign key makes the insert fail.
void Store::RecordRun(const std::string& id, int64_t level, int64_t score, int64_t frames,
                      const std::string& stateHash) {
    Transaction tx(*database);
    const int64_t now = Now();
    database->Exec(
        "INSERT INTO rating_runs (account_id, level, score, frames, state_hash, submitted_at) VALUES ($1, $2, $3, $4, "
        "$5, $6)",
        {id, level, score, frames, stateHash, now});
    // The WHERE applies to the update alone: a first score is inserted, a higher one replaces the
    // row, and an equal or lower one changes nothing. A tie therefore keeps its earlier
    // achieved_at, by which the tables order equal scores.
    database->Exec(
        "INSERT INTO best_scores (account_id, score, level, achieved_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (account_id) DO UPDATE SET score = excluded.score, level = excluded.level, "
        "achieved_at = excluded.achieved_at WHERE excluded.score > best_scores.score",
        {id, score, level, now});
    tx.Commit();
}

namespace {
// Expects id, nick, score and level as the first four columns, the order used by Top, OwnRank and
// FriendsTable.
RatingLine LineOf(const Row& r, int64_t rank) { return RatingLine{rank, {r.Text(0), r.Text(1)}, r.Int(2), r.Int(3)}; }
}  // namespace

std::vector<RatingLine> Store::Top(int limit) {
    std::vector<RatingLine> out;
    auto rows = database->Query(
        "SELECT b.account_id, a.nick, b.score, b.level FROM best_scores b JOIN accounts a ON a.id = b.account_id "
        "ORDER BY b.score DESC, b.achieved_at, b.account_id LIMIT $1",
        {int64_t(limit)});
    // The rank is the position in the list, so equal scores get different ranks, the earlier one
    // first.
    for (size_t i = 0; i < rows.size(); ++i) out.push_back(LineOf(rows[i], int64_t(i) + 1));
    return out;
}

// The rank is one more than the number of higher scores, so equal scores share it: with 900, 700
// and 700 both players at 700 are second, while Top numbers them 2 and 3. A player without a score
// gives nullopt.
std::optional<RatingLine> Store::OwnRank(const std::string& id) {
    auto rows = database->Query(
        "SELECT b.account_id, a.nick, b.score, b.level, "
        "(SELECT COUNT(*) FROM best_scores o WHERE o.score > b.score) FROM best_scores b "
        "JOIN accounts a ON a.id = b.account_id WHERE b.account_id = $1",
        {id});
    if (rows.empty()) return std::nullopt;
    return LineOf(rows[0], rows[0].Int(4) + 1);
}

// The player's own row and those of friends who have a score. Ranks count within this table, not
// among all players.
std::vector<RatingLine> Store::FriendsTable(const std::string& id) {
    std::vector<RatingLine> out;
    auto rows = database->Query(
        "SELECT b.account_id, a.nick, b.score, b.level FROM best_scores b JOIN accounts a ON a.id = b.account_id "
        "WHERE b.account_id = $1 OR b.account_id IN (SELECT f.b FROM friends f WHERE f.a = $1) "
        "ORDER BY b.score DESC, b.achieved_at, b.account_id",
        {id});
    for (size_t i = 0; i < rows.size(); ++i) out.push_back(LineOf(rows[i], int64_t(i) + 1));
    return out;
}

StoreCounts Store::Counts() {
    StoreCounts c;
    auto one = [&](const char* sql) {
        auto rows = database->Query(sql);
        return rows.empty() ? 0 : rows[0].Int(0);
    };
    c.accounts = one("SELECT COUNT(*) FROM accounts");
    // Counts rows, and each friendship has two.
    c.friendships = one("SELECT COUNT(*) FROM friends");
    c.requests = one("SELECT COUNT(*) FROM friend_requests");
    c.runs = one("SELECT COUNT(*) FROM rating_runs");
    c.best = one("SELECT COUNT(*) FROM best_scores");
    // Every friendship in both directions, nothing pointing at a missing account.
    c.integrityOk = one("SELECT COUNT(*) FROM friends f WHERE NOT EXISTS "
                        "(SELECT 1 FROM friends g WHERE g.a = f.b AND g.b = f.a)") == 0 &&
                    one("SELECT COUNT(*) FROM best_scores b WHERE NOT EXISTS (SELECT 1 FROM accounts a WHERE a.id = "
                        "b.account_id)") == 0;
    if (database->Engine() == "sqlite") {
        auto rows = database->Query("PRAGMA integrity_check");
        c.integrityOk = c.integrityOk && !rows.empty() && rows[0].Text(0) == "ok";
    }
    return c;
}

}  // namespace iv::server
