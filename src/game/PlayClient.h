// PlayClient: the game's side of the play server, an engine system like GameSession (one per
// engine, made on first use by PlayClient::Of). It owns the connection (the platform's
// WebSocketClient), signs in, keeps the lists the two-player screens draw (friends, requests,
// search hits, invitations, ratings) and carries the match channel the online battle runs on.
//
// Everything happens on the game's thread: the engine pumps it once a frame (LateFrame), and a
// caller that needs the latest now (the battle, before it steps) may call Pump itself. Nothing
// waits: requests are sent and their replies arrive in later pumps.
//
// The account: a first contact sends the device (a random id made once and kept in the store) and
// the nick; the welcome's secret is kept in the store under the address it belongs to
// (kAccountsKey) and signs in from then on. It is never logged, and nothing else reads it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/net/Backoff.h"

namespace iv {

class Engine;
class KeyValueStore;
namespace net {
class WebSocketClient;
}

struct PlayPerson {
    std::string id, nick;
    bool online = false;
    // A search hit's relation: 0 you asked them, 1 nothing between you, 2 friends, 3 they asked
    // you, 4 yourself; -1 in the friend lists.
    int state = -1;
};

struct PlayInvitation {
    std::string invitation, from, nick, text;
    int level = 1;
    double expiresAt = 0;  // the client's clock (PlayClient::Now)
};

// What the battle needs of the match: set by match_start, kept until the match ends or another
// starts.
struct OnlineMatch {
    std::string match, token, address, node, opponent, opponentNick;
    int side = 0;  // 0 the inviter, 1 the invited
    uint64_t seed = 0;
    int level = 1;
    bool joined = false;  // the server answered match_join
    bool ready = false;   // both players have joined
    bool ended = false;
    std::string endReason;
    // Taken back from the store after this game was stopped mid-match (killed, crashed): its
    // join is under way, and the battle starts only once the server took it (joined).
    bool resumed = false;
};

// One thing that happened on the match channel, in the order it arrived.
struct MatchEvent {
    enum class Kind : uint8_t {
        Joined,       // match_join answered: side, seed, nextFrame (own), frames of both sides
        JoinRefused,  // reason
        Ready,        // both players are in
        PeerJoined,
        PeerLeft,  // rejoinWithin seconds
        PeerBack,
        Input,  // side, frame, buttons (the peer's; after a rejoin both sides' missed ones)
        Ended,  // reason
        // The connection came back after a drop and is signed in again: join again with the last
        // frame both sides have (JoinMatch(from)).
        Reconnected,
        Pong,  // the answer to PingMatch
    };
    Kind kind = Kind::Input;
    int side = 0;
    uint32_t frame = 0;
    uint16_t buttons = 0;
    uint32_t nextFrame = 0;
    uint32_t frames[2] = {0, 0};
    uint64_t seed = 0;
    double rejoinWithin = 0;
    std::string reason;
};

struct RatingRow {
    int rank = 0;
    std::string id, nick;
    int level = 0;
    int64_t score = 0;
};

class PlayClient : public EngineSystem {
public:
    enum class Status : uint8_t {
        NoAddress,   // no play server is set
        BadAddress,  // the setting is not a ws:// or wss:// address (statusText says why)
        Connecting,  // the connection or the sign-in is under way
        Online,      // signed in
        Offline,     // the connection went or could not be made; the next attempt is due later
        Refused,     // the server refused the account (statusText has its reason); no retry
    };

    static constexpr const char* kAccountsKey = "PlayServerAccounts";  // {address: {id, secret}}
    static constexpr const char* kDeviceKey = "PlayServerDevice";
    // The match being played ({address, account, match, token, side, seed, level, ...}), kept
    // until it ends, so a game stopped mid-match joins it again when started within the
    // server's rejoin time. The token admits the player to the match: kept to the owner, never
    // logged.
    static constexpr const char* kMatchKey = "PlayServerMatch";
    static constexpr double kPingSeconds = 20;  // the server closes a connection idle for 60 s

    explicit PlayClient(Engine* engine = nullptr);
    ~PlayClient() override;
    static PlayClient& Of(Engine& engine);

    // Connects to the address and signs in as nick (the nick names a new account; an account
    // with another nick is renamed). The store keeps the account; without one (nullptr) the
    // engine's store is used, and without that the account lasts the run. A call with the same
    // address and nick while connected changes nothing.
    void Start(const std::string& address, const std::string& nick, KeyValueStore* store = nullptr);
    void Stop();
    // Whether the store keeps a match of this play server that was not over when the game
    // stopped (the game then starts its client to join it again).
    static bool HasKeptMatch(const KeyValueStore& store, const std::string& address);
    void Pump();
    void LateFrame() override { Pump(); }

    Status status() const { return state; }
    // For the screen: "CONNECTING...", "ONLINE", "OFFLINE: reason", ...
    std::string StatusText() const;
    const std::string& StatusReason() const { return reason; }
    const std::string& Address() const { return address; }
    const std::string& OwnId() const { return ownId; }
    const std::string& OwnNick() const { return ownNick; }
    // Moves on whenever anything a screen shows changed.
    uint64_t Version() const { return version; }
    // Seconds on the client's own clock (steady, unscaled).
    static double Now();

    // ---- friends --------------------------------------------------------------------------
    const std::vector<PlayPerson>& Friends() const { return friends; }
    const std::vector<PlayPerson>& Incoming() const { return incoming; }
    const std::vector<PlayPerson>& Outgoing() const { return outgoing; }
    const std::vector<PlayPerson>& SearchHits() const { return searchHits; }
    const std::string& SearchQuery() const { return searchQuery; }
    bool Searching() const { return searching; }
    void RefreshFriends();
    void Search(const std::string& query);
    // "friend_request", "friend_accept", "friend_decline", "friend_cancel" or "friend_remove".
    void FriendStep(const std::string& type, const std::string& id);
    // The line of the last refused step, for the screen ("" when the last one worked).
    const std::string& LastError() const { return lastError; }

    // ---- invitations ----------------------------------------------------------------------
    const std::deque<PlayInvitation>& Invitations() const { return invitations; }
    // The invitation this player sent and is waiting on ("" when none), and to whom.
    const std::string& SentInvitation() const { return sentInvitation; }
    const std::string& SentInvitationTo() const { return sentTo; }
    // Seed 0 lets the server draw one.
    void Invite(const std::string& friendId, int level = 1, std::optional<uint32_t> seed = std::nullopt);
    void AcceptInvitation(const std::string& invitation);
    void DeclineInvitation(const std::string& invitation);
    void CancelInvitation();
    // How the last sent invitation ended ("declined", "expired", "cancelled", or a refusal), ""
    // while none did.
    const std::string& InvitationEnd() const { return invitationEnd; }

    // ---- ratings --------------------------------------------------------------------------
    const std::vector<RatingRow>& RatingsTop() const { return ratingsTop; }
    const std::optional<RatingRow>& RatingsOwn() const { return ratingsOwn; }
    const std::vector<RatingRow>& RatingsFriends() const { return ratingsFriends; }
    bool RatingsLoaded() const { return ratingsLoaded; }
    void RequestRatings();
    // A finished run's score with its recording (the --record file's text); done gets the rank
    // or the server's reason.
    void SubmitRating(int level, int64_t score, const std::string& recording,
                      std::function<void(bool ok, int rank, const std::string& error)> done = {});

    // ---- the match channel ----------------------------------------------------------------
    // The match that match_start began (until another starts).
    const std::optional<OnlineMatch>& Match() const { return match; }
    // Joins the match (on its node: another connection when it lives elsewhere); from is the last
    // frame of both sides already held, 0 at the start.
    void JoinMatch(uint32_t from = 0);
    void SendInput(uint32_t frame, uint16_t buttons);
    void SendStateHash(uint32_t frame, uint64_t hash);
    void LeaveMatch();
    // A ping on the match's connection, answered by a Pong event: the battle's round trip.
    void PingMatch();
    // Hands over every match event since the last call.
    void TakeMatchEvents(std::vector<MatchEvent>& out);
    // Forgets the match (the battle is over and its tally shown).
    void ClearMatch();

    // Any request by its type, for what has no call of its own; reply gets the server's reply.
    void Call(const std::string& type, nlohmann::json fields, std::function<void(const nlohmann::json&)> reply = {});

private:
    struct Link;
    void Connect(Link& link);
    void OnText(Link& link, const std::string& text);
    void OnBinary(Link& link, const std::string& bytes);
    void OnClosed(Link& link, uint16_t code, const std::string& why);
    void OnWelcome(Link& link, const nlohmann::json& m);
    void Send(Link& link, const nlohmann::json& message);
    void SendOn(Link& link, const std::string& type, nlohmann::json fields,
                std::function<void(const nlohmann::json&)> reply);
    Link* MatchLink();
    void JoinNow(uint32_t from);
    void FailPending(Link& link, const std::string& why);
    void Changed() { ++version; }
    void ReadAccount();
    void WriteAccount();
    void KeepMatch();
    void ForgetMatch();
    void ResumeKeptMatch();
    KeyValueStore* TheStore() const;

    Engine* world;
    KeyValueStore* givenStore = nullptr;
    std::string address, nick;
    Status state = Status::NoAddress;
    std::string reason;
    std::string ownId, ownNick, secret, device;
    std::unique_ptr<Link> main, matchLink;
    uint64_t version = 0;

    std::vector<PlayPerson> friends, incoming, outgoing, searchHits;
    std::string searchQuery, lastError;
    bool searching = false;
    std::deque<PlayInvitation> invitations;
    std::string sentInvitation, sentTo, invitationEnd;
    std::vector<RatingRow> ratingsTop, ratingsFriends;
    std::optional<RatingRow> ratingsOwn;
    bool ratingsLoaded = false;
    std::optional<OnlineMatch> match;
    std::vector<MatchEvent> matchEvents;
    bool wantJoin = false;  // JoinMatch asked for the match's own link while it connects
    uint32_t joinFrom = 0;
    bool joinedAhead = false;  // a kept match's join from frame 0 went out before the battle's
};

}  // namespace iv
