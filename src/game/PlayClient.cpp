/*
 * Keeps the game signed in to a play server over WebSocket and turns its messages into friends,
 * invitations, ratings and match state. Start opens the main link; Pump then has to be called
 * regularly, since it polls the sockets, retries, pings and passes events to OnText, OnBinary and
 * OnClosed. Requests leave through SendOn, which lines up a callback that the reply or the loss of
 * the connection runs. A match uses the main link, or a second one when it is on another node, and
 * its events wait for TakeMatchEvents. The store keeps the account and the match for a restart.
 */
#include "game/PlayClient.h"

#include <chrono>
#include <random>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/WebSocketClient.h"
#include "platform/net/WebSocketUrl.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"

namespace iv {

using Json = nlohmann::json;

namespace {

constexpr int kVersion = 1;

// Makes 32 hex digits, 128 bits in all: each draw gives its low four bits as one digit.
std::string RandomDevice() {
    std::random_device source;
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) out += digits[source() & 15];
    return out;
}

// A missing key and a value of another type both read as empty text, so callers test for empty
// alone.
std::string TextOf(const Json& m, const char* key) {
    auto it = m.find(key);
    return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Takes whole numbers only: a level sent as "3" or as 3.0 gives the fallback, just as a missing
// one does.
int64_t IntOf(const Json& m, const char* key, int64_t otherwise = 0) {
    auto it = m.find(key);
    return it != m.end() && it->is_number_integer() ? it->get<int64_t>() : otherwise;
}

// Entries that are not objects are skipped, and a list that is absent comes back empty. A person
// without a state gets -1, which stays distinct from the 0 that FriendStep sets for a request just
// made.
std::vector<PlayPerson> PeopleOf(const Json& m, const char* key) {
    std::vector<PlayPerson> out;
    auto it = m.find(key);
    if (it == m.end() || !it->is_array()) return out;
    for (const Json& p : *it) {
        if (!p.is_object()) continue;
        PlayPerson person;
        person.id = TextOf(p, "id");
        person.nick = TextOf(p, "nick");
        person.online = p.value("online", false);
        person.state = static_cast<int>(IntOf(p, "state", -1));
        out.push_back(std::move(person));
    }
    return out;
}

RatingRow RowOf(const Json& r) {
    RatingRow row;
    row.rank = static_cast<int>(IntOf(r, "rank"));
    row.id = TextOf(r, "id");
    row.nick = TextOf(r, "nick");
    row.level = static_cast<int>(IntOf(r, "level"));
    row.score = IntOf(r, "score");
    return row;
}

// Lowest byte first, whatever the machine's own order: 2c 01 00 00 reads as 0x12c, which is 300.
// PutU32 writes the same form.
uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

// One connection with all that must outlive its socket: the retry time, the backoff and the
// requests under way. A reconnect replaces the socket and keeps the Link, so pointers and
// comparisons with main stay good across it.
struct PlayClient::Link {
    std::string url;
    // Null between a close and the next attempt; Pump takes a null socket as the sign to look at
    // retryAt.
    std::unique_ptr<net::WebSocketClient> socket;
    // True from the welcome to the close. An open socket is not enough to send on: until then Send
    // puts messages in queued.
    bool signedIn = false;
    // Never goes back to false, so OnWelcome can tell a reconnect from the first sign-in of this
    // link.
    bool everSignedIn = false;
    bool forMatch = false;
    std::string node;  // the node's id from its welcome
    net::Backoff backoff{std::random_device{}()};
    double retryAt = -1;  // when the next attempt is due; < 0 none
    double lastSent = 0;
    // Replies come back by their request's type, in the order the requests went.
    std::map<std::string, std::deque<std::function<void(const Json&)>>> pending;
    std::vector<std::string> queued;  // requests made before the sign-in
    int matchPings = 0;               // PingMatch's pings not answered yet
};

PlayClient::PlayClient(Engine* engine) : world(engine) {}
// Defined here because destroying the owned links needs the full Link type, which the header does
// not have.
PlayClient::~PlayClient() = default;

PlayClient& PlayClient::Of(Engine& engine) {
    if (auto* client = engine.GetSystem<PlayClient>()) return *client;
    return engine.AddSystem(std::make_unique<PlayClient>(&engine));
}

// Seconds on the steady clock, so a change of the device's time moves no retry, ping or invitation
// expiry. The values mean something only when compared with each other within one run and must not
// be stored.
double PlayClient::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A store handed to Start wins over the engine's own. The result can be null, and each user of it
// has to cope with that.
KeyValueStore* PlayClient::TheStore() const {
    if (givenStore) return givenStore;
    return world ? StoreSystem::Of(*world) : nullptr;
}

// Loads the account for the current address, so address must be set first. When no usable account
// is found, ownId and secret stay empty and the hello introduces the game by its device text
// instead.
void PlayClient::ReadAccount() {
    ownId.clear();
    secret.clear();
    KeyValueStore* store = TheStore();
    if (!store) {
        // Without a store the device text lives in memory; it is made once and kept, so a second
        // Start in the same run shows the server the same device.
        if (device.empty()) device = RandomDevice();
        return;
    }
    device = store->GetString(kDeviceKey);
    if (device.empty()) {
        device = RandomDevice();
        store->SetString(kDeviceKey, device);
    }
    // The last argument turns parse exceptions off: damaged text gives a value that is not an
    // object, which the next line treats as no account.
    const Json accounts = Json::parse(store->GetString(kAccountsKey, "{}"), nullptr, false);
    if (!accounts.is_object()) return;
    auto it = accounts.find(address);
    if (it == accounts.end() || !it->is_object()) return;
    const std::string id = TextOf(*it, "id"), key = TextOf(*it, "secret");
    // Both parts or neither: an entry with no id or with a secret of the wrong length is passed
    // over, so the hello never carries half an account.
    if (id.empty() || key.size() != 64) return;
    ownId = id;
    secret = key;
}

// Reads the whole table, changes the entry of this address and writes the table back, so accounts
// on other servers survive. An empty secret means the account is gone and removes its entry.
void PlayClient::WriteAccount() {
    KeyValueStore* store = TheStore();
    if (!store) return;
    Json accounts = Json::parse(store->GetString(kAccountsKey, "{}"), nullptr, false);
    if (!accounts.is_object()) accounts = Json::object();
    if (secret.empty())
        accounts.erase(address);
    else
        accounts[address] = {{"id", ownId}, {"secret", secret}};
    if (!store->SetString(kAccountsKey, accounts.dump()))
        LogWarn("play server: the store refused the account; it lasts this run only");
    // The store now holds a secret that signs in as the player: the owner's alone.
    if (!secret.empty() && !store->KeepToOwner())
        LogWarn("play server: the store's file could not be kept to its owner");
}

// Needs no connection, so it can be asked before a client is started. It looks at the address and
// the match id alone; ResumeKeptMatch also checks the account and the token, so true does not
// promise that the match can be joined.
bool PlayClient::HasKeptMatch(const KeyValueStore& store, const std::string& address) {
    if (address.empty()) return false;
    const Json kept = Json::parse(store.GetString(kMatchKey, ""), nullptr, false);
    return kept.is_object() && TextOf(kept, "address") == address && !TextOf(kept, "match").empty();
}

// Records all that ResumeKeptMatch needs after a restart, with the address and the account it
// belongs to, since a token is of use only to the same account on the same server.
void PlayClient::KeepMatch() {
    KeyValueStore* store = TheStore();
    if (!store || !match) return;
    const OnlineMatch& m = *match;
    const Json kept = {{"address", address},
                       {"account", ownId},
                       {"match", m.match},
                       {"token", m.token},
                       {"match_address", m.address},
                       {"node", m.node},
                       {"side", m.side},
                       {"seed", m.seed},
                       {"level", m.level},
                       {"opponent", m.opponent},
                       {"opponent_nick", m.opponentNick}};
    if (!store->SetString(kMatchKey, kept.dump()))
        LogWarn("play server: the store refused the match; a game started again cannot rejoin it");
    else if (!store->KeepToOwner())
        LogWarn("play server: the store's file could not be kept to its owner");
}

// Drops the stored record and leaves match in memory, so the battle can still read how it ended.
// ClearMatch drops both.
void PlayClient::ForgetMatch() {
    KeyValueStore* store = TheStore();
    if (store && store->HasKey(kMatchKey)) store->DeleteKey(kMatchKey);
}

void PlayClient::ClearMatch() {
    ForgetMatch();
    match.reset();
    joinedAhead = false;
}

// Signed in again after a restart: the match the game was playing when it stopped is joined from
// its first frame, and the battle runs what it missed from the server's log. A match that is over
// by now (the other player waited in vain) is refused and forgotten.
void PlayClient::ResumeKeptMatch() {
    KeyValueStore* store = TheStore();
    if (!store || match) return;
    const Json kept = Json::parse(store->GetString(kMatchKey, ""), nullptr, false);
    // A record for another server is left in the store, to be found when that address is used
    // again.
    if (!kept.is_object() || TextOf(kept, "address") != address) return;
    if (TextOf(kept, "account") != ownId || TextOf(kept, "match").empty() || TextOf(kept, "token").empty()) {
        ForgetMatch();  // another account's, or damaged
        return;
    }
    OnlineMatch m;
    m.match = TextOf(kept, "match");
    m.token = TextOf(kept, "token");
    m.address = TextOf(kept, "match_address");
    m.node = TextOf(kept, "node");
    m.opponent = TextOf(kept, "opponent");
    m.opponentNick = TextOf(kept, "opponent_nick");
    // Anything but 1 becomes 0, so a damaged record still gives a valid side.
    m.side = IntOf(kept, "side") == 1 ? 1 : 0;
    m.seed = kept.value("seed", uint64_t(0));
    m.level = static_cast<int>(IntOf(kept, "level", 1));
    m.resumed = true;
    match = std::move(m);
    matchEvents.clear();
    matchLink.reset();
    // Cleared before JoinNow, which sets it again when the join has to wait for a sign-in on
    // another node.
    wantJoin = false;
    LogInfo("play server: joining again the match this game was playing when it stopped");
    JoinNow(0);
    // Tells JoinMatch that the join from frame 0 is already on its way, so the battle's own first
    // call does not send it twice.
    joinedAhead = true;
    Changed();
}

// Safe to repeat: with the same address and nick and a link in place it returns at once and the
// connection stays up. A refused link is the exception, and calling again is the way to try it
// anew. A null store keeps the one given before.
void PlayClient::Start(const std::string& url, const std::string& playerNick, KeyValueStore* store) {
    if (store) givenStore = store;
    if (url == address && playerNick == nick && main && state != Status::Refused) return;
    // Before address changes, so the old connection and the lists that came over it do not carry
    // over to the new server.
    Stop();
    address = url;
    nick = playerNick;
    if (address.empty()) {
        state = Status::NoAddress;
        reason.clear();
        Changed();
        return;
    }
    std::string error;
    if (!net::ParseWebSocketUrl(address, error)) {
        state = Status::BadAddress;
        reason = error;
        Changed();
        return;
    }
    // Has to come before the link opens: the hello that Pump sends takes its id, secret and device
    // from here.
    ReadAccount();
    main = std::make_unique<Link>();
    main->url = address;
    Connect(*main);
}

// Destroying the links also drops the callbacks they were holding, without running them. That is
// why searching is put back by hand: the reply that would do it can no longer come. The match and
// the stored account are left alone.
void PlayClient::Stop() {
    main.reset();
    matchLink.reset();
    state = address.empty() ? Status::NoAddress : Status::Offline;
    reason = "stopped";
    friends.clear();
    incoming.clear();
    outgoing.clear();
    searchHits.clear();
    invitations.clear();
    sentInvitation.clear();
    searching = false;
    Changed();
}

// Opens a fresh socket for a first attempt or a retry. Clearing retryAt marks the attempt as made;
// OnClosed sets a new time if it fails.
void PlayClient::Connect(Link& link) {
    link.retryAt = -1;
    link.signedIn = false;
    link.socket = net::MakeWebSocketClient();
    link.socket->Open(link.url);
    link.lastSent = Now();
    // The status shown is the main link's; the match link connects without touching it.
    if (&link == main.get()) {
        state = Status::Connecting;
        Changed();
    }
}

std::string PlayClient::StatusText() const {
    switch (state) {
        case Status::NoAddress: return "NO PLAY SERVER IS SET";
        case Status::BadAddress: return "BAD PLAY SERVER ADDRESS: " + reason;
        case Status::Connecting: return "CONNECTING...";
        case Status::Online: return "ONLINE";
        case Status::Offline: return "OFFLINE: " + reason;
        case Status::Refused: return "REFUSED: " + reason;
    }
    return "";
}

// The one place where sockets are read, so callbacks for replies and pushed messages run inside
// this call, on the caller's thread.
void PlayClient::Pump() {
    const double now = Now();
    for (Link* link : {main.get(), matchLink.get()}) {
        if (!link) continue;
        if (!link->socket) {
            // A negative retryAt means no attempt is due, as after a refusal; the link then stays
            // down until Start builds a new one.
            if (link->retryAt >= 0 && now >= link->retryAt) Connect(*link);
            continue;
        }
        std::vector<net::SocketEvent> events;
        link->socket->Poll(events);
        for (auto& e : events) {
            switch (e.kind) {
                case net::SocketEvent::Kind::Opened: {
                    Json hello = {{"v", kVersion}, {"t", "hello"}, {"client", "ironvale " IRONVALE_VERSION}};
                    // A known account signs in with its id and secret; otherwise the device text
                    // and the wished nick go instead, and the welcome brings the id and, for
                    // OnWelcome to save, the secret.
                    if (!ownId.empty() && !secret.empty()) {
                        hello["id"] = ownId;
                        hello["secret"] = secret;
                    } else {
                        hello["device"] = device;
                        hello["nick"] = nick;
                    }
                    // Sent straight on the socket: Send would queue it until the sign-in, and the
                    // sign-in waits for this very message.
                    link->socket->SendText(hello.dump());
                    link->lastSent = now;
                    break;
                }
                case net::SocketEvent::Kind::Text: OnText(*link, e.data); break;
                case net::SocketEvent::Kind::Binary: OnBinary(*link, e.data); break;
                case net::SocketEvent::Kind::Closed: OnClosed(*link, e.code, e.data); break;
            }
            if (!link->socket) break;  // closed: the rest belongs to a connection that is gone
        }
        // Counts from the last message sent, whatever it was, so a battle that sends its inputs
        // steadily needs no keep-alive on that link.
        if (link->socket && link->signedIn && now - link->lastSent >= kPingSeconds) {
            Send(*link, {{"t", "ping"}});  // answered by a pong, not a reply
        }
    }
    // Invitations that ran out; the server's invitation_ended normally comes first.
    while (!invitations.empty() && invitations.front().expiresAt <= now) {
        invitations.pop_front();
        Changed();
    }
}

// Before the sign-in the finished text is queued, and OnWelcome sends it in the same order. A
// close empties the queue, so a message with no callback is then simply lost.
void PlayClient::Send(Link& link, const Json& message) {
    Json m = message;
    m["v"] = kVersion;
    const std::string text = m.dump();
    if (!link.signedIn || !link.socket) {
        link.queued.push_back(text);
        return;
    }
    link.socket->SendText(text);
    link.lastSent = Now();
}

// Replies carry the request's type and no number, so callbacks are matched by order: of two
// "invite" requests the first reply goes to the first callback. An empty callback must be queued
// too, or later replies of that type would reach the wrong one.
void PlayClient::SendOn(Link& link, const std::string& type, Json fields, std::function<void(const Json&)> reply) {
    if (!fields.is_object()) fields = Json::object();
    fields["t"] = type;
    link.pending[type].push_back(std::move(reply));
    Send(link, fields);
}

// With no link the callback runs before this returns; otherwise it runs later, from Pump or from
// the loss of the connection.
void PlayClient::Call(const std::string& type, Json fields, std::function<void(const Json&)> reply) {
    if (!main) {
        if (reply) reply(Json{{"ok", false}, {"error", "not connected to a play server"}});
        return;
    }
    SendOn(*main, type, std::move(fields), std::move(reply));
}

// Answers each waiting request with a made-up failed reply, so callers need no separate path for a
// lost connection.
void PlayClient::FailPending(Link& link, const std::string& why) {
    // Moved out first because a callback may send again: FriendStep's asks for the friends anew,
    // and that entry belongs to the next connection, not to this loop.
    auto pending = std::move(link.pending);
    link.pending.clear();
    for (auto& [type, callbacks] : pending)
        for (auto& callback : callbacks)
            if (callback) callback(Json{{"t", "reply"}, {"re", type}, {"ok", false}, {"error", why}});
}

// Completes the sign-in of either link. The order matters: signedIn is set before the requests
// below, which would otherwise be queued, and the older queued ones go out first, in step with
// their callbacks.
void PlayClient::OnWelcome(Link& link, const Json& m) {
    const std::string key = TextOf(m, "secret");
    ownId = TextOf(m, "id");
    ownNick = TextOf(m, "nick");
    // A welcome without a secret leaves the one already held in place.
    if (!key.empty()) {
        secret = key;
        WriteAccount();
    }
    const bool again = link.everSignedIn;
    link.signedIn = link.everSignedIn = true;
    link.node = TextOf(m, "node");
    // A sign-in, not a mere open socket, counts as success, so a server that accepts and then
    // closes keeps lengthening the backoff.
    link.backoff.Reset();
    auto queued = std::move(link.queued);
    link.queued.clear();
    for (auto& text : queued) link.socket->SendText(text);
    link.lastSent = Now();
    if (&link == main.get()) {
        state = Status::Online;
        reason.clear();
        LogInfo("play server: signed in as " + ownId);
        // The account may carry an older nick than the one given to Start; the server's answer
        // decides what ownNick becomes.
        if (!nick.empty() && ownNick != nick) {
            SendOn(link, "nick", {{"nick", nick}}, [this](const Json& r) {
                if (r.value("ok", false)) ownNick = TextOf(r, "nick");
                Changed();
            });
        }
        RefreshFriends();
        // Only on the link's first sign-in: after a mere reconnect the battle is still running and
        // rejoins by itself.
        if (!again) ResumeKeptMatch();
    }
    if (&link == MatchLink() && match && !match->ended) {
        // A join that was waiting for this sign-in goes out now. Otherwise, after a reconnect in a
        // joined match, the battle gets Reconnected, since it alone knows from which frame it
        // needs the inputs.
        if (wantJoin) {
            wantJoin = false;
            JoinNow(joinFrom);
        } else if (again && match->joined) {
            MatchEvent e;
            e.kind = MatchEvent::Kind::Reconnected;
            matchEvents.push_back(e);
        }
    }
    Changed();
}

// Sorts a message by its "t". Those that concern the account or the lists return early; what is
// left below is about the current match. Text that is not a JSON object is ignored.
void PlayClient::OnText(Link& link, const std::string& text) {
    const Json m = Json::parse(text, nullptr, false);
    if (!m.is_object()) return;
    const std::string t = TextOf(m, "t");
    if (t == "welcome") return OnWelcome(link, m);
    if (t == "reply") {
        auto it = link.pending.find(TextOf(m, "re"));
        if (it == link.pending.end() || it->second.empty()) return;
        // Taken off the queue before it runs, since the callback may send requests that change the
        // same queue.
        auto callback = std::move(it->second.front());
        it->second.pop_front();
        if (callback) callback(m);
        return;
    }
    if (t == "pong") {
        // The battle times its own pings; the keep-alive's answers are nobody's.
        if (link.matchPings > 0) {
            --link.matchPings;
            MatchEvent e;
            e.kind = MatchEvent::Kind::Pong;
            matchEvents.push_back(e);
        }
        return;
    }
    if (t == "presence") {
        const std::string id = TextOf(m, "id");
        const bool online = m.value("online", false);
        // The same person can be in several lists, so all four are searched.
        for (auto* list : {&friends, &incoming, &outgoing, &searchHits})
            for (auto& p : *list)
                if (p.id == id) p.online = online;
        return Changed();
    }
    if (t == "friend_event") {
        // The event is only a signal: the lists, and the search results with their states, are
        // fetched anew.
        RefreshFriends();
        if (!searchQuery.empty()) Search(searchQuery);
        return Changed();
    }
    if (t == "invitation") {
        PlayInvitation inv;
        inv.invitation = TextOf(m, "invitation");
        inv.from = TextOf(m, "from");
        inv.nick = TextOf(m, "nick");
        inv.text = TextOf(m, "text");
        inv.level = static_cast<int>(IntOf(m, "level", 1));
        // The server sends a span in seconds, which is turned into a time on this game's own
        // clock, so the two clocks need not agree.
        inv.expiresAt = Now() + m.value("expires_in", 30.0);
        invitations.push_back(std::move(inv));
        return Changed();
    }
    if (t == "invitation_ended") {
        const std::string inv = TextOf(m, "invitation");
        std::erase_if(invitations, [&](const PlayInvitation& i) { return i.invitation == inv; });
        // The same message ends received and sent invitations; for the sent one the reason is kept
        // for the screen.
        if (inv == sentInvitation) {
            sentInvitation.clear();
            invitationEnd = TextOf(m, "reason");
        }
        return Changed();
    }
    // Sets the match up and joins nothing: that waits for JoinMatch. The record is stored already
    // here, so a game that stops before joining can still resume it.
    if (t == "match_start") {
        OnlineMatch started;
        started.match = TextOf(m, "match");
        started.token = TextOf(m, "token");
        started.address = TextOf(m, "address");
        started.node = TextOf(m, "node");
        started.opponent = TextOf(m, "opponent");
        started.opponentNick = TextOf(m, "opponent_nick");
        started.side = static_cast<int>(IntOf(m, "side"));
        started.seed = static_cast<uint64_t>(IntOf(m, "seed"));
        started.level = static_cast<int>(IntOf(m, "level", 1));
        match = std::move(started);
        matchEvents.clear();
        matchLink.reset();
        wantJoin = false;
        // Otherwise a mark left from a resumed match would swallow the first JoinMatch(0) of this
        // one.
        joinedAhead = false;
        KeepMatch();
        const std::string inv = TextOf(m, "invitation");
        std::erase_if(invitations, [&](const PlayInvitation& i) { return i.invitation == inv; });
        if (inv == sentInvitation) sentInvitation.clear();
        return Changed();
    }
    // A late message about an earlier match has another id and is dropped here.
    if (!match || TextOf(m, "match") != match->match) return;
    MatchEvent e;
    if (t == "match_ready") {
        match->ready = true;
        e.kind = MatchEvent::Kind::Ready;
    } else if (t == "peer_joined") {
        e.kind = MatchEvent::Kind::PeerJoined;
    } else if (t == "peer_left") {
        e.kind = MatchEvent::Kind::PeerLeft;
        e.rejoinWithin = m.value("rejoin_within", 0.0);
    } else if (t == "peer_back") {
        e.kind = MatchEvent::Kind::PeerBack;
    } else if (t == "match_end") {
        if (match->ended) return;  // told already, by the answer to a join
        e.kind = MatchEvent::Kind::Ended;
        e.reason = TextOf(m, "reason");
        // The end can come from this message or from the answer to a join; whichever is first sets
        // ended, so the battle hears one Ended event.
        match->ended = true;
        match->endReason = e.reason;
        ForgetMatch();
    } else {
        return;
    }
    matchEvents.push_back(std::move(e));
    Changed();
}

void PlayClient::OnBinary(Link&, const std::string& bytes) {
    // A relayed input: 01, side (u8), frame (u32), buttons (u16).
    if (bytes.size() != 8 || bytes[0] != 1 || !match) return;
    // Traced: 01 01 2c 01 00 00 05 00 is side 1, frame 300, buttons 5. The bytes are read as
    // unsigned, since a plain char of 80 or more could turn negative and spoil the shifts.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    MatchEvent e;
    e.kind = MatchEvent::Kind::Input;
    e.side = p[1];
    e.frame = ReadU32(p + 2);
    e.buttons = static_cast<uint16_t>(p[6] | p[7] << 8);
    matchEvents.push_back(e);
}

// Marks the link as down, fails its requests, and then either gives up or sets the time of the
// next attempt.
void PlayClient::OnClosed(Link& link, uint16_t code, const std::string& why) {
    link.socket.reset();
    link.signedIn = false;
    link.matchPings = 0;  // their pongs went with the connection
    // Before FailPending, not after: requests that the callbacks make there are queued for the
    // next sign-in. Clearing them afterwards would leave their callbacks waiting for replies to
    // requests never sent.
    link.queued.clear();
    const std::string text = why.empty() ? "the connection was closed (" + std::to_string(code) + ")" : why;
    FailPending(link, text);
    const bool isMain = &link == main.get();
    if (code == 4001 || code == 4004) {
        // A refused account gets the same answer every time: no retries.
        if (code == 4004) {
            // An empty secret makes WriteAccount remove the stored entry, so the next Start signs
            // in by the device text instead of the deleted account.
            secret.clear();
            WriteAccount();
            ownId.clear();
        }
        if (isMain) {
            state = Status::Refused;
            reason = code == 4004 ? "the account was deleted" : "the server refused the account: " + text;
        }
        LogWarn("play server: " + (code == 4004 ? std::string("the account was deleted") : "sign-in refused: " + text));
        return Changed();
    }
    const double wait = link.backoff.Next();
    // A wait of 1.5 puts the next attempt 1.5 seconds from now and shows as 1500 ms in the log.
    link.retryAt = Now() + wait;
    if (isMain) {
        state = Status::Offline;
        reason = text;
    }
    LogInfo("play server: " + text + "; trying again in " + std::to_string(static_cast<int>(wait * 1000)) + " ms");
    Changed();
}

// Replaces all three lists from one reply; a failed reply leaves the old ones on show.
void PlayClient::RefreshFriends() {
    if (!main) return;
    SendOn(*main, "friends", Json::object(), [this](const Json& r) {
        if (!r.value("ok", false)) return;
        friends = PeopleOf(r, "friends");
        incoming = PeopleOf(r, "incoming");
        outgoing = PeopleOf(r, "outgoing");
        Changed();
    });
}

void PlayClient::Search(const std::string& query) {
    // Stored first, so that the reply to an earlier query no longer matches it and is ignored.
    // Callers here pass searchQuery itself, so this can be a self-assignment, which std::string
    // allows.
    searchQuery = query;
    if (!main || query.empty()) {
        searchHits.clear();
        return Changed();
    }
    searching = true;
    SendOn(*main, "search", {{"query", query}}, [this, query](const Json& r) {
        if (query != searchQuery) return;  // a later search owns the list
        searching = false;
        if (r.value("ok", false)) {
            searchHits = PeopleOf(r, "players");
            lastError.clear();
        } else {
            searchHits.clear();
            lastError = TextOf(r, "error");
        }
        Changed();
    });
    Changed();
}

// The type is the request's name as the server knows it. Whatever the answer, the lists are
// fetched again, which also takes back a state shown too early.
void PlayClient::FriendStep(const std::string& type, const std::string& id) {
    if (!main) return;
    SendOn(*main, type, {{"id", id}}, [this](const Json& r) {
        lastError = r.value("ok", false) ? "" : TextOf(r, "error");
        RefreshFriends();
        if (!searchQuery.empty()) Search(searchQuery);
        Changed();
    });
    // The screen shows the step at once (the request as "REQUESTED"); the reply sets it right.
    if (type == "friend_request")
        for (auto& p : searchHits)
            if (p.id == id) p.state = 0;
    Changed();
}

// The seed is sent only when the caller gives one. The invitation's id is known from the reply on,
// so CancelInvitation does nothing before that.
void PlayClient::Invite(const std::string& friendId, int level, std::optional<uint32_t> seed) {
    if (!main) return;
    Json fields = {{"id", friendId}, {"level", level}};
    if (seed) fields["seed"] = *seed;
    invitationEnd.clear();
    sentTo = friendId;
    SendOn(*main, "invite", fields, [this, friendId](const Json& r) {
        if (r.value("ok", false)) {
            sentInvitation = TextOf(r, "invitation");
            // Set again because another Invite may have changed it while this reply was on its
            // way; it has to name the friend that sentInvitation belongs to.
            sentTo = friendId;
            lastError.clear();
        } else {
            sentInvitation.clear();
            invitationEnd = lastError = TextOf(r, "error");
        }
        Changed();
    });
    Changed();
}

// The reply only takes the invitation off the list, accepted or not; the match itself arrives as a
// match_start message.
void PlayClient::AcceptInvitation(const std::string& inv) {
    if (!main) return;
    SendOn(*main, "invite_accept", {{"invitation", inv}}, [this, inv](const Json& r) {
        if (!r.value("ok", false)) lastError = TextOf(r, "error");
        std::erase_if(invitations, [&](const PlayInvitation& i) { return i.invitation == inv; });
        Changed();
    });
}

void PlayClient::DeclineInvitation(const std::string& inv) {
    if (!main) return;
    // Nobody needs the answer, but SendOn still queues the empty callback to keep later replies in
    // order.
    SendOn(*main, "invite_decline", {{"invitation", inv}}, {});
    std::erase_if(invitations, [&](const PlayInvitation& i) { return i.invitation == inv; });
    Changed();
}

// sentInvitation stays set until the server's invitation_ended clears it, so the screen follows
// what the server decided.
void PlayClient::CancelInvitation() {
    if (!main || sentInvitation.empty()) return;
    SendOn(*main, "invite_cancel", {{"invitation", sentInvitation}}, {});
}

// The old tables are cleared only once a good reply is in hand; a failure keeps them and sets
// lastError. A reply without an own row leaves ratingsOwn empty.
void PlayClient::RequestRatings() {
    if (!main) return;
    SendOn(*main, "ratings", Json::object(), [this](const Json& r) {
        if (!r.value("ok", false)) {
            lastError = TextOf(r, "error");
            return Changed();
        }
        ratingsTop.clear();
        ratingsFriends.clear();
        ratingsOwn.reset();
        if (auto it = r.find("top"); it != r.end() && it->is_array())
            for (const Json& row : *it) ratingsTop.push_back(RowOf(row));
        if (auto it = r.find("friends"); it != r.end() && it->is_array())
            for (const Json& row : *it) ratingsFriends.push_back(RowOf(row));
        if (auto it = r.find("own"); it != r.end() && it->is_object()) ratingsOwn = RowOf(*it);
        ratingsLoaded = true;
        Changed();
    });
}

// The callback gets success, rank and error text. A missing connection is reported at once and a
// lost one through FailPending, both with rank 0.
void PlayClient::SubmitRating(int level, int64_t score, const std::string& recording,
                              std::function<void(bool, int, const std::string&)> done) {
    if (!main) {
        if (done) done(false, 0, "not connected to a play server");
        return;
    }
    SendOn(*main, "rating_submit", {{"level", level}, {"score", score}, {"recording", recording}},
           [done](const Json& r) {
               if (done) done(r.value("ok", false), static_cast<int>(IntOf(r, "rank")), TextOf(r, "error"));
           });
}

// The link that carries the match: its own if it has one, else the main one. It is null when
// neither exists, so callers check it.
PlayClient::Link* PlayClient::MatchLink() { return matchLink ? matchLink.get() : main.get(); }

// Only the first join from frame 0 after a resume is absorbed; a join from any later frame is a
// real rejoin and is sent.
void PlayClient::JoinMatch(uint32_t from) {
    // A kept match's join went out at the sign-in; its answer and log wait in the events.
    if (joinedAhead && from == 0) {
        joinedAhead = false;
        return;
    }
    joinedAhead = false;
    JoinNow(from);
}

void PlayClient::JoinNow(uint32_t from) {
    if (!match || !main) return;
    // A match on another node is joined over a connection of its own, signed in there.
    const bool elsewhere =
        !match->address.empty() && !main->node.empty() && !match->node.empty() && match->node != main->node;
    // With the main link on node "a" and the match on "b", a second link opens to the match's
    // address. If either node is unknown, the main link is used. A rejoin finds the link in place
    // and does not open another.
    if (elsewhere && !matchLink) {
        matchLink = std::make_unique<Link>();
        matchLink->url = match->address;
        matchLink->forMatch = true;
        Connect(*matchLink);
    }
    Link& link = *MatchLink();
    if (!link.signedIn) {
        // OnWelcome of this link sends the join later; if asked several times before that, the
        // last frame counts.
        wantJoin = true;
        joinFrom = from;
        return;
    }
    const std::string id = match->match;
    SendOn(link, "match_join", {{"match", id}, {"token", match->token}, {"from", from}}, [this, id](const Json& r) {
        // By the time of the reply the match may have been cleared or replaced by another, and the
        // answer must not touch the new one.
        if (!match || match->match != id) return;
        MatchEvent e;
        if (r.value("ok", false)) {
            e.kind = MatchEvent::Kind::Joined;
            e.side = static_cast<int>(IntOf(r, "side"));
            e.seed = static_cast<uint64_t>(IntOf(r, "seed"));
            e.nextFrame = static_cast<uint32_t>(IntOf(r, "next_frame", 1));
            if (auto it = r.find("frames"); it != r.end() && it->is_array() && it->size() == 2) {
                e.frames[0] = (*it)[0].is_number_unsigned() ? (*it)[0].get<uint32_t>() : 0;
                e.frames[1] = (*it)[1].is_number_unsigned() ? (*it)[1].get<uint32_t>() : 0;
            }
            match->joined = true;
        } else if (match->resumed) {
            LogInfo("play server: the match this game was playing is over: " + TextOf(r, "error"));
            ForgetMatch();
            match.reset();
            joinedAhead = false;
            Changed();
            return;
        } else if (r.value("ended", false)) {
            // It ended while this game was away: the real reason, as if it had heard the end.
            if (match->ended) return;
            e.kind = MatchEvent::Kind::Ended;
            e.reason = TextOf(r, "error");
            match->ended = true;
            match->endReason = e.reason;
            ForgetMatch();
        } else {
            e.kind = MatchEvent::Kind::JoinRefused;
            e.reason = TextOf(r, "error");
        }
        matchEvents.push_back(std::move(e));
        Changed();
    });
}

// Builds 7 bytes: frame 300 with buttons 5 is 01 2c 01 00 00 05 00. The side is not among them;
// the form that OnBinary receives has it as an extra second byte.
void PlayClient::SendInput(uint32_t frame, uint16_t buttons) {
    if (!match || match->ended) return;  // nobody relays it any more
    Link* link = MatchLink();
    if (!link || !link->signedIn || !link->socket) return;  // the rejoin sends it again
    std::string b(1, '\x01');
    PutU32(b, frame);
    b += static_cast<char>(buttons & 0xff);
    b += static_cast<char>(buttons >> 8);
    link->socket->SendBinary(std::move(b));
    link->lastSent = Now();
}

// Builds 13 bytes: the 02 mark, the frame, then the hash with its low half first. While the link
// is down the hash is dropped, not queued.
void PlayClient::SendStateHash(uint32_t frame, uint64_t hash) {
    if (!match || match->ended) return;
    Link* link = MatchLink();
    if (!link || !link->signedIn || !link->socket) return;
    std::string b(1, '\x02');
    PutU32(b, frame);
    PutU32(b, static_cast<uint32_t>(hash));
    PutU32(b, static_cast<uint32_t>(hash >> 32));
    link->socket->SendBinary(std::move(b));
    link->lastSent = Now();
}

// The link is checked before the count goes up: a ping left in the queue would be timed from the
// wrong moment, and its count would wait for a pong that may not come.
void PlayClient::PingMatch() {
    Link* link = MatchLink();
    if (!link || !link->signedIn || !link->socket) return;
    ++link->matchPings;
    Send(*link, {{"t", "ping"}});
}

// The match stays set after this; the match_end that answers marks it ended and removes the stored
// record.
void PlayClient::LeaveMatch() {
    if (!match) return;
    if (Link* link = MatchLink()) Send(*link, {{"t", "match_leave"}});  // answered by match_end
}

// Adds the events to the end of out in the order they came and keeps what out already held; each
// event is handed over once.
void PlayClient::TakeMatchEvents(std::vector<MatchEvent>& out) {
    for (auto& e : matchEvents) out.push_back(std::move(e));
    matchEvents.clear();
}

}  // namespace iv
