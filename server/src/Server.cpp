/*
 * Runs one node of the play server: it accepts connections, signs players in, and handles friends,
 * invitations, matches and ratings. A connection starts as an HTTP session and may become a
 * WebSocket session, whose messages pass through OnMessage and Dispatch to a handler; answers go
 * back through Conn::Send. The shared state sits in Server::Impl and is used without locks, so one
 * thread must run the io_context. Store calls go to a pool of one thread and replays to a worker
 * pool, and both post their results back to that thread. Nodes that share a PostgreSQL store reach
 * each other's players through its notifications.
 */
#include "Server.h"

#include <libpq-fe.h>

#include <boost/asio.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "CorkedStream.h"
#include "Log.h"
#include "Protocol.h"
#include "RatingCheck.h"
#include "Secrets.h"
#include "Store.h"

namespace iv::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

std::string Trim(std::string s, size_t max) {
    if (s.size() > max) s.resize(max);
    return s;
}

}  // namespace

// One client connection, whatever its transport; the node talks to it only through this.
class Conn {
public:
    virtual ~Conn() = default;
    // The text is shared, so one buffer can serve several receivers. relayStart is given for
    // relayed inputs only; left at its default, the message is not counted in the relay latency.
    virtual void Send(std::shared_ptr<const std::string> data, bool binary, Clock::time_point relayStart = {}) = 0;
    virtual void Close(CloseCode code, std::string reason) = 0;
    virtual std::string Peer() const = 0;

    // Given out by the node when the connection opens. The account index holds these numbers and
    // looks them up, so one that has gone finds nothing.
    uint64_t serial = 0;
    std::string account;  // empty until hello
    std::string nick;
    std::string match;  // the match this connection plays in, if any
    // 0 or 1 while match is set; it indexes the two-element arrays of Match.
    int side = -1;
    // Its match ended under it: the inputs and hashes it sent before it heard are dropped, not
    // taken for a game sending outside a match.
    bool matchEnded = false;
    Clock::time_point lastHeard = Clock::now();
    // What is left of the message allowance at tokensAt. TakeToken refills it by the time passed,
    // so no timer is needed.
    double tokens = 0;
    Clock::time_point tokensAt = Clock::now();
    bool closing = false;
    // Set while a submitted recording is being replayed or its score stored, and cleared on each
    // way back to the client.
    bool ratingPending = false;
    // While the store answers a request of this connection, its later messages wait here, so
    // each connection's messages are handled in the order they came; inputs and hashes of a
    // match it already plays pass by.
    bool storeBusy = false;
    // A message that waits is already decoded; bytes keeps its size on the wire, so that heldBytes
    // can be lowered by the same amount it was raised.
    struct Held {
        ClientMessage message;
        Clock::time_point arrived;
        size_t bytes;
    };
    std::deque<Held> held;
    size_t heldBytes = 0;
    int heldMatchSteps = 0;  // match_join / match_leave among the held
};

// Held by the inviter's node. The two parties are named by account id and not by connection, so an
// invitation survives either of them reconnecting. The nicks are those of the moment it was made.
struct Invitation {
    std::string id, from, fromNick, to, toNick;
    int level = 1;                 // the level the inviter chose
    std::optional<uint64_t> seed;  // the battle's seed when the inviter chose one
    std::unique_ptr<asio::steady_timer> expiry;
};

// The index into each pair is the side: 0 is the inviter, 1 the invited. The connections are weak
// pointers because conns owns them; an expired one means that the player is away while the match
// goes on.
struct Match {
    std::string id;
    std::array<std::string, 2> accounts, tokens, nicks;
    std::array<std::weak_ptr<Conn>, 2> players;
    // Tells a first join from a return, which decides what the other player is sent.
    std::array<bool, 2> joinedOnce{false, false};
    std::array<std::vector<uint16_t>, 2> inputs;  // inputs[s][f - 1]: side s's input of frame f
    // The hashes of each side that still wait for the other side's of the same frame; once a pair
    // agrees it moves to agreed.
    std::array<std::map<uint32_t, uint64_t>, 2> hashes;
    std::map<uint32_t, uint64_t> agreed;  // the hashes both games sent alike: what a replay must reach
    // One clock for each side, running while that side is away. When it fires, the match ends.
    std::array<std::unique_ptr<asio::steady_timer>, 2> rejoin;
    uint64_t seed = 0;
    int level = 1;
};

// Everything here belongs to the io thread, apart from the store, which only storeThread uses once
// Start has handed it over. Code that runs on either pool must work on copies and post back before
// it touches a member.
struct Server::Impl {
    asio::io_context& io;
    ServerOptions options;
    Metrics metrics;
    std::unique_ptr<Store> store;
    // Set only when a certificate is configured. Accept chooses between the TLS and the plain
    // transport by whether it holds a value.
    std::optional<ssl::context> tls;
    tcp::acceptor acceptor;
    asio::steady_timer sweep;
    asio::steady_timer heartbeat;
    asio::steady_timer drainTimer;
    // Replays run here, as each one blocks its thread until the game has finished or run out of
    // time.
    asio::thread_pool workers;
    // The store's own thread: every store call runs there, one after another, and its result
    // comes back to the io thread; the relay never waits for the store.
    asio::thread_pool storeThread{1};
    std::string address;
    std::string nodeId;
    // draining means that no new connection is taken and the present ones are being sent away;
    // stopped means that Finish has run and handlers still in flight should do nothing.
    bool draining = false;
    bool stopped = false;
    bool beaten = false;  // the first heartbeat is done
    uint64_t nextSerial = 1;
    static constexpr int kMaxRatingsInFlight = 64;
    // Counts submitted recordings and finished matches together, from the moment one is posted to
    // a worker until its verdict is back on the io thread.
    int ratingsInFlight = 0;
    // A match's log holds at most an hour of both sides' inputs.
    static constexpr size_t kMaxMatchFrames = 60 * 60 * 60;
    // What one connection may have waiting behind a store call.
    static constexpr size_t kMaxHeld = 256;
    static constexpr size_t kMaxHeldBytes = 4 << 20;

    // The owner of open connections. Taking an entry out lets the object go once its pending
    // handlers have ended.
    std::unordered_map<uint64_t, std::shared_ptr<Conn>> conns;
    // An account may be connected several times at once; it counts as online here while its set
    // holds at least one serial.
    std::unordered_map<std::string, std::set<uint64_t>> byAccount;
    std::unordered_map<std::string, Invitation> invitations;
    std::unordered_map<std::string, Match> matches;
    // Matches this node held before it was started again: a player who asks for one is told.
    std::set<std::string> lostHere;
    static constexpr const char* kLostReason = "the match was lost: the server that held it stopped";
    // Matches that ended here lately, with each side's reason: a player who was away when it
    // ended and comes back to join hears why, not that there is no such match. Kept for a
    // while and up to a count, oldest out first.
    struct EndedMatch {
        std::array<std::string, 2> accounts, tokens, reasons;
        Clock::time_point at;
    };
    std::unordered_map<std::string, EndedMatch> ended;
    // The ids in the order their matches ended, so the front is the oldest. It has to stay in step
    // with ended: each id is added to and removed from both together.
    std::deque<std::string> endedOrder;
    static constexpr size_t kMaxEnded = 4096;
    static constexpr std::chrono::minutes kEndedKept{10};

    // The other nodes: LISTEN on a connection of its own.
    PGconn* listenConn = nullptr;
    // Watches the socket of listenConn without owning it. libpq closes that descriptor, so this
    // object must release it before PQfinish runs.
    std::unique_ptr<asio::posix::stream_descriptor> listenSocket;
    asio::steady_timer listenRetry;

    // Members are built in the order they are declared, so options is ready when workers reads it.
    // At least one worker is made, since replays posted to none would never run.
    Impl(asio::io_context& io, ServerOptions o)
        : io(io),
          options(std::move(o)),
          acceptor(io),
          sweep(io),
          heartbeat(io),
          drainTimer(io),
          workers(size_t(std::max(1, options.replayWorkers))),
          listenRetry(io) {}

    // The pools are joined first because their tasks use this object and the store. release gives
    // the descriptor back without closing it, which leaves that to PQfinish.
    ~Impl() {
        workers.join();
        storeThread.join();
        if (listenSocket) listenSocket->release();
        PQfinish(listenConn);
    }

    void Log(std::string_view event, Json fields = Json::object()) {
        if (options.quiet) return;
        fields["node"] = nodeId;
        LogEvent(event, std::move(fields));
    }

    // ---- store calls: on the store's thread; a failure is logged and counted -----------------

    // Runs work(store) on the store's thread, then done(ok) on the io thread.
    template <class Work, class Done>
    void OnStore(Work work, Done done) {
        // The work guard keeps io.run() from returning while the call is still on the other
        // thread, as there would be no loop left to run done. The result is posted before the
        // guard goes. Since the pool has one thread, calls take effect in the order they were
        // made.
        asio::post(storeThread,
                   [this, work = std::move(work), done = std::move(done), guard = asio::make_work_guard(io)]() mutable {
                       std::string error;
                       try {
                           // Only StoreError becomes a failed result, so work must not let another
                           // exception out.
                           work(*store);
                       } catch (const StoreError& e) {
                           error = e.what();
                           // An empty string stands for success further down, so a failure without
                           // a message is given one.
                           if (error.empty()) error = "store error";
                       }
                       asio::post(io, [this, done = std::move(done), error = std::move(error)]() mutable {
                           if (!error.empty()) {
                               ++metrics.storeErrors;
                               Log("store_error", {{"message", Trim(error, 300)}});
                           }
                           done(error.empty());
                       });
                   });
    }
    template <class Work>
    void OnStore(Work work) {
        OnStore(std::move(work), [](bool) {});
    }

    // A request of a connection that needs the store: its later messages wait until done has run
    // (or, when the store failed, the refusal for `re` has been sent).
    template <class Work, class Done>
    void ForConn(const std::shared_ptr<Conn>& cp, std::string re, Work work, Done done) {
        // Marks the connection before the call is queued. Only a weak pointer travels with it: if
        // the connection goes meanwhile, the store's change still stands and done is simply not
        // run.
        cp->storeBusy = true;
        OnStore(std::move(work),
                [this, weak = std::weak_ptr<Conn>(cp), re = std::move(re), done = std::move(done)](bool ok) mutable {
                    auto c = weak.lock();
                    if (!c) return;
                    // Cleared before done runs, because done may start another store call for this
                    // connection and set it again.
                    c->storeBusy = false;
                    if (c->closing) return;
                    // A connection whose hello failed has no account and could do nothing more, so
                    // it is closed with a code that tells it to reconnect. Later requests get a
                    // refusal and keep their connection.
                    if (!ok && re == "hello")
                        CloseWith(*c, CloseCode::ServiceRestart, "the store is not available: reconnect later");
                    else if (!ok)
                        Reply(*c, re, false, {{"error", "the store is not available; try again"}});
                    else
                        done(c);
                    // After done, so the answer to this request is queued before those to the
                    // messages that waited behind it.
                    Resume(c);
                });
    }

    // The messages that waited for the store, in order, until one waits again.
    void Resume(const std::shared_ptr<Conn>& c) {
        // The flags are tested on each round, as the message just handled may have made the
        // connection busy again or closed it; the rest then stays in the queue.
        while (!c->storeBusy && !c->closing && !c->held.empty()) {
            Conn::Held h = std::move(c->held.front());
            c->held.pop_front();
            // The counters are lowered before the message is handled, so they describe only what
            // still waits.
            c->heldBytes -= h.bytes;
            if (IsMatchStep(h.message)) --c->heldMatchSteps;
            Dispatch(c, std::move(h.message), h.arrived);
        }
    }

    static bool IsMatchStep(const ClientMessage& m) {
        auto* control = std::get_if<ControlMessage>(&m);
        return control && (control->type == "match_join" || control->type == "match_leave");
    }

    // ---- sending ---------------------------------------------------------------------------

    void SendTo(Conn& c, const std::string& text) { c.Send(std::make_shared<const std::string>(text), false); }

    void Reply(Conn& c, std::string_view re, bool ok, Json fields = Json::object()) {
        // Written over whatever the caller passed, so "re" and "ok" cannot be replaced by a
        // handler's fields.
        fields["re"] = re;
        fields["ok"] = ok;
        SendTo(c, Control("reply", std::move(fields)));
    }

    bool HasLocal(const std::string& account) const {
        auto it = byAccount.find(account);
        return it != byAccount.end() && !it->second.empty();
    }

    void DeliverLocal(const std::string& account, const std::string& text) {
        auto it = byAccount.find(account);
        if (it == byAccount.end()) return;
        auto shared = std::make_shared<const std::string>(text);
        // Walking the live set is fine here: Send only queues, or shuts the socket, and the
        // connection leaves the set later, when its read ends.
        for (uint64_t serial : it->second) {
            auto c = conns.find(serial);
            if (c != conns.end()) c->second->Send(shared, false);
        }
    }

    // To every connection of the account, on this node and (with PostgreSQL) on the others.
    void Deliver(const std::string& account, const std::string& text) {
        DeliverLocal(account, text);
        Publish({{"k", "deliver"}, {"to", account}, {"m", text}});
    }

    void Publish(Json event) {
        // Without a listener the node counts as alone and the event is dropped. That is also the
        // case between losing a listener and getting the next.
        if (!listenConn) return;
        // PostgreSQL notifies the sending node's listener as well. OnClusterEvent skips events
        // that carry its own node's id, so nothing is delivered twice here.
        event["o"] = nodeId;
        const std::string payload = event.dump(-1, ' ', false, Json::error_handler_t::replace);
        // PostgreSQL's default limit is a payload shorter than 8000 bytes; 7900 stays a little
        // under it. Past that the event is logged and dropped.
        if (payload.size() > 7900) {
            Log("notify_too_large", {{"bytes", payload.size()}});
            return;
        }
        OnStore([payload](Store& st) { st.db().Exec("SELECT pg_notify('ironvale_events', $1)", {payload}); });
    }

    void OnClusterEvent(const Json& e) {
        // Text that was not JSON arrives as a discarded value, which is not an object and is
        // ignored here.
        if (!e.is_object() || e.value("o", std::string()) == nodeId) return;
        const std::string kind = e.value("k", std::string());
        if (kind == "deliver") {
            DeliverLocal(e.value("to", std::string()), e.value("m", std::string()));
        } else if (kind == "kick") {
            Kick(e.value("to", std::string()), CloseCode::AccountDeleted, "the account was deleted");
        } else if (kind == "invite_answer") {
            // Every listening node sees the answer, but only the one that holds the invitation
            // finds it; on the others the call returns at once.
            AnswerInvitation(e.value("invitation", std::string()), e.value("by", std::string()),
                             e.value("accept", false));
        }
    }

    void Kick(const std::string& account, CloseCode code, const std::string& reason) {
        auto it = byAccount.find(account);
        if (it == byAccount.end()) return;
        // Works on a copy of the set, so that closing connections cannot disturb the loop.
        for (uint64_t serial : std::set<uint64_t>(it->second))
            if (auto c = conns.find(serial); c != conns.end()) c->second->Close(code, reason);
    }

    // ---- presence ---------------------------------------------------------------------------

    void PushPresence(const std::string& account, bool online) {
        // Filled on the store's thread and read on the io thread. The two never overlap, since the
        // callback is posted after the work has ended. The other store calls with a shared result
        // rely on the same order.
        auto friends = std::make_shared<std::vector<Account>>();
        OnStore([friends, account](Store& st) { *friends = st.Friends(account); },
                [this, friends, account, online](bool ok) {
                    if (ok) TellFriends(account, online, *friends);
                });
    }

    void TellFriends(const std::string& account, bool online, const std::vector<Account>& friends) {
        const std::string text = Control("presence", {{"id", account}, {"online", online}});
        for (const Account& f : friends) Deliver(f.id, text);
    }

    // A player's first connection on this node opened or its last one closed: the session in the
    // store, and (when on no other node) the friends to tell, in one store call, so that they are
    // the friends of that moment.
    void SessionChanged(const std::string& account, bool opened) {
        struct Change {
            bool elsewhere = false;
            std::vector<Account> friends;
        };
        auto ch = std::make_shared<Change>();
        OnStore(
            [ch, account, opened](Store& st) {
                // The order makes one question fit both cases: the own session is removed before
                // Online is asked and added after it, so in either case the answer is about the
                // other nodes only.
                if (!opened) st.SessionClosed(account);
                ch->elsewhere = !st.Online({account}).empty();  // on another node
                if (opened) st.SessionOpened(account);
                if (!ch->elsewhere) ch->friends = st.Friends(account);
            },
            [this, ch, account, opened](bool ok) {
                // The player may have come back or left while the call was queued. If a last
                // connection closes and a new one opens first, HasLocal is true while opened is
                // false, and the outdated "offline" is not sent. A draining node keeps quiet too,
                // as it has just told its players to reconnect.
                if (!ok || ch->elsewhere || HasLocal(account) != opened || (!opened && draining)) return;
                TellFriends(account, opened, ch->friends);
            });
    }

    // Who of these is online on any node: the store's answer (on the store's thread) ...
    static std::set<std::string> OnlineInStore(Store& st, const std::vector<Account>& accounts) {
        std::vector<std::string> ids;
        for (const auto& a : accounts) ids.push_back(a.id);
        return st.Online(ids);
    }
    // ... and this node's own connections, which the store may not show yet.
    void AddLocal(std::set<std::string>& online, const std::vector<Account>& accounts) const {
        // A session reaches the store by a queued call after sign-in, so someone who has just
        // connected here might be missing from its answer.
        for (const auto& a : accounts)
            if (HasLocal(a.id)) online.insert(a.id);
    }

    // ---- connections ------------------------------------------------------------------------

    void Opened(const std::shared_ptr<Conn>& c) {
        c->serial = nextSerial++;
        // The bucket starts full, so a new connection may send a burst straight away.
        c->tokens = options.rateBurst;
        conns[c->serial] = c;
        ++metrics.connections;
        Log("connected", {{"conn", c->serial}, {"peer", c->Peer()}});
        // The connection is entered before it can be turned away, so that Closed finds it and the
        // counts come out even. The limit is compared after the insertion: with maxConnections at
        // 100, the 101st is refused.
        if (draining) {
            c->Close(CloseCode::ServiceRestart, "server restarting: reconnect");
        } else if (conns.size() > options.maxConnections) {
            c->Close(CloseCode::TryAgainLater, "server full: try again later");
        }
    }

    void CloseWith(Conn& c, CloseCode code, std::string reason) {
        // The first reason wins; a second close is neither counted nor logged.
        if (c.closing) return;
        ++metrics.closedByServer;
        ++metrics.closeCodes[uint16_t(code)];
        Log("closing", {{"conn", c.serial}, {"account", c.account}, {"code", int(code)}, {"reason", reason}});
        // A WebSocket close frame carries at most 125 bytes, two of them the code, which leaves
        // 123 for the reason. 120 stays within that.
        c.Close(code, Trim(std::move(reason), 120));
    }

    void Closed(Conn& c, const std::string& why) {
        auto keep = conns.find(c.serial);
        // A connection already taken out is ignored, so the counts drop once for each connection.
        if (keep == conns.end()) return;
        // The map may hold the last owner of c. This copy keeps the object alive until the
        // function has finished with the reference.
        std::shared_ptr<Conn> hold = keep->second;
        conns.erase(keep);
        --metrics.connections;
        Log("disconnected", {{"conn", c.serial}, {"account", c.account}, {"why", why}});
        if (!c.match.empty()) PlayerGone(c);
        if (!c.account.empty()) {
            --metrics.authenticated;
            auto& set = byAccount[c.account];
            set.erase(c.serial);
            // Only the account's last connection here changes its presence; friends hear nothing
            // while another one is open.
            if (set.empty()) {
                byAccount.erase(c.account);
                SessionChanged(c.account, false);
            }
        }
        // While draining, the departure of the last connection is what stops the node; the drain
        // timer is there for those that do not leave.
        if (draining && conns.empty()) Finish();
    }

    bool TakeToken(Conn& c) {
        const auto now = Clock::now();
        // Refills by elapsed time up to the burst. With 10 a second and a burst of 20, a bucket at
        // 0.5 holds 3 after 0.25 s, and 2 once this message is paid for.
        c.tokens = std::min(options.rateBurst,
                            c.tokens + std::chrono::duration<double>(now - c.tokensAt).count() * options.ratePerSecond);
        c.tokensAt = now;
        if (c.tokens < 1) return false;
        c.tokens -= 1;
        return true;
    }

    void OnMessage(const std::shared_ptr<Conn>& cp, std::string_view data, bool binary, Clock::time_point arrived) {
        Conn& c = *cp;
        if (c.closing) return;
        ++metrics.messagesIn;
        // Set even for messages that will wait or be refused, as the idle sweep asks only whether
        // the client is still sending.
        c.lastHeard = arrived;
        // Before the decoding, so a client that floods the node does not get its messages parsed
        // as well.
        if (!TakeToken(c)) return CloseWith(c, CloseCode::RateLimited, "more messages than the rate limit allows");
        std::string error;
        Limits limits;
        // A recording travels inside a message, so the cap on whole messages serves as its limit
        // too.
        limits.maxRecording = options.maxMessage;
        auto m = DecodeClientMessage(data, binary, error, limits);
        if (!m) return CloseWith(c, CloseCode::Malformed, "malformed message: " + error);
        // Messages already waiting hold back new ones even when the store is free, or a newer
        // message would overtake them.
        if (c.storeBusy || !c.held.empty()) {
            // Inputs and hashes pass so that a slow store does not stall a running match. A
            // waiting match_join or match_leave stops that, because it may change which match they
            // belong to.
            const bool passes = binary && !c.match.empty() && c.heldMatchSteps == 0;
            if (!passes) {
                // Either limit closes the connection: a 257th waiting message, or more than
                // 4194304 waiting bytes.
                if (c.held.size() >= kMaxHeld || c.heldBytes + data.size() > kMaxHeldBytes)
                    return CloseWith(c, CloseCode::RateLimited, "more messages waiting than the server holds");
                // Counted before the message is moved into the queue; afterwards its type could no
                // longer be read.
                c.heldMatchSteps += IsMatchStep(*m);
                c.heldBytes += data.size();
                c.held.push_back({std::move(*m), arrived, data.size()});
                return;
            }
        }
        Dispatch(cp, std::move(*m), arrived);
    }

    void Dispatch(const std::shared_ptr<Conn>& cp, ClientMessage m, Clock::time_point arrived) {
        Conn& c = *cp;
        // Until an account is set, only hello gets through. The handlers below may therefore rely
        // on c.account being filled.
        if (c.account.empty()) {
            auto* control = std::get_if<ControlMessage>(&m);
            if (!control || control->type != "hello")
                return CloseWith(c, CloseCode::NotAuthenticated, "sign in (hello) before anything else");
            return Hello(cp, *control);
        }
        // Inputs and hashes are handled on the spot and never touch the store.
        if (auto* input = std::get_if<InputMessage>(&m)) return Input(c, *input, arrived);
        if (auto* hash = std::get_if<HashMessage>(&m)) return Hash(c, *hash);
        Handle(cp, std::get<ControlMessage>(m));
    }

    // ---- accounts ---------------------------------------------------------------------------

    void Hello(const std::shared_ptr<Conn>& cp, const ControlMessage& m) {
        struct Result {
            std::optional<Account> account;
            std::string secret;
            bool created = false;
        };
        auto r = std::make_shared<Result>();
        // A hello with an id is a sign-in, even when a device and nick came with it.
        const bool byId = m.Has("id");
        const bool validNick = ValidNick(m.Text("nick"));
        // The fields are copied into the work, because the message is gone by the time the store's
        // thread runs it.
        ForConn(
            cp, "hello",
            [r, byId, validNick, id = m.Text("id"), secret = m.Text("secret"), device = m.Text("device"),
             nick = m.Text("nick")](Store& st) {
                if (byId) {
                    r->account = st.Authenticate(id, secret);
                } else if (validNick) {
                    // An empty result leaves r->account unset, which SignedIn answers as a device
                    // that already has an account.
                    if (auto made = st.CreateAccount(device, nick)) {
                        r->account = made->account;
                        r->secret = made->secret;
                        r->created = true;
                    }
                }
            },
            [this, r, byId, validNick](const std::shared_ptr<Conn>& cp) { SignedIn(*cp, *r, byId, validNick); });
    }

    // A template because the result type is local to Hello. All refusals of a hello that reached
    // the store are told apart here: a bad nick is a malformed message, the rest are failed
    // sign-ins.
    template <class Result>
    void SignedIn(Conn& c, const Result& r, bool byId, bool validNick) {
        if (!r.account) {
            if (!byId && !validNick) return CloseWith(c, CloseCode::Malformed, "hello: not a valid nick");
            return CloseWith(c, CloseCode::AuthFailed,
                             byId ? "unknown account or wrong secret"
                                  : "this device already has an account: sign in with its secret");
        }
        c.account = r.account->id;
        c.nick = r.account->nick;
        ++metrics.authenticated;
        // Asked before the insertion below; after it HasLocal would always be true and no session
        // would ever be opened.
        const bool first = !HasLocal(c.account);
        byAccount[c.account].insert(c.serial);
        if (first) SessionChanged(c.account, true);
        Json welcome = {{"id", r.account->id},
                        {"nick", r.account->nick},
                        {"created", r.created},
                        {"node", nodeId},
                        {"address", address}};
        // Only a newly made account gets its secret; a sign-in shows that the client has it
        // already.
        if (r.created) welcome["secret"] = r.secret;
        SendTo(c, Control("welcome", std::move(welcome)));
        Log(r.created ? "account_created" : "signed_in", {{"conn", c.serial}, {"account", c.account}});
    }

    Json PlayerJson(const Account& a, bool online) { return {{"id", a.id}, {"nick", a.nick}, {"online", online}}; }

    // Sends each message type to its handler. Those that need the store go through ForConn with t
    // captured by value, since the message does not live until the callback. The field checks have
    // been done by the decoder, so what is tested here is meaning: whether a nick is valid, who
    // owns an invitation.
    void Handle(const std::shared_ptr<Conn>& cp, const ControlMessage& m) {
        Conn& c = *cp;
        const std::string& t = m.type;
        if (t == "hello") return CloseWith(c, CloseCode::BadSequence, "already signed in");
        if (t == "ping") return SendTo(c, Control("pong"));
        if (t == "nick") {
            const std::string nick = m.Text("nick");
            if (!ValidNick(nick)) return Reply(c, t, false, {{"error", "not a valid nick"}});
            return ForConn(
                cp, t, [account = c.account, nick](Store& st) { st.SetNick(account, nick); },
                [this, t, nick](const std::shared_ptr<Conn>& c) {
                    // The nick is kept per connection, so the account's other connections on this
                    // node are updated as well.
                    for (uint64_t s : byAccount[c->account])
                        if (auto it = conns.find(s); it != conns.end()) it->second->nick = nick;
                    Log("nick_changed", {{"account", c->account}});
                    Reply(*c, t, true, {{"nick", nick}});
                });
        }
        if (t == "delete_account") {
            auto friends = std::make_shared<std::vector<Account>>();
            return ForConn(
                cp, t,
                [friends, id = c.account](Store& st) {
                    *friends = st.Friends(id);
                    st.DeleteAccount(id);
                },
                [this, t, friends](const std::shared_ptr<Conn>& c) {
                    const std::string id = c->account;
                    Log("account_deleted", {{"account", id}});
                    // The reply is queued before the kick. Once Close has run, the connection
                    // accepts nothing more to send.
                    Reply(*c, t, true);
                    for (const Account& f : *friends)
                        Deliver(f.id, Control("friend_event", {{"kind", "removed"}, {"id", id}}));
                    Publish({{"k", "kick"}, {"to", id}});
                    Kick(id, CloseCode::AccountDeleted, "the account was deleted");
                });
        }
        if (t == "search") {
            struct Found {
                std::vector<PlayerHit> hits;
                std::vector<Account> accounts;
                std::set<std::string> online;
            };
            auto f = std::make_shared<Found>();
            return ForConn(
                cp, t,
                [f, me = c.account, query = m.Text("query")](Store& st) {
                    f->hits = st.Search(me, query);
                    for (auto& h : f->hits) f->accounts.push_back(h.account);
                    f->online = OnlineInStore(st, f->accounts);
                },
                [this, t, f](const std::shared_ptr<Conn>& c) {
                    AddLocal(f->online, f->accounts);
                    Json players = Json::array();
                    for (auto& h : f->hits) {
                        Json p = PlayerJson(h.account, f->online.count(h.account.id) > 0);
                        // The enum's number goes out on the wire, so renumbering the relation
                        // values would change the protocol.
                        p["state"] = int(h.relation);
                        players.push_back(std::move(p));
                    }
                    Reply(*c, t, true, {{"players", std::move(players)}});
                });
        }
        if (t == "friends") {
            struct Lists {
                std::vector<Account> friends, incoming, outgoing, all;
                std::set<std::string> online;
            };
            auto l = std::make_shared<Lists>();
            return ForConn(
                cp, t,
                [l, me = c.account](Store& st) {
                    l->friends = st.Friends(me);
                    l->incoming = st.Incoming(me);
                    l->outgoing = st.Outgoing(me);
                    // The three lists are joined so that one query for who is online covers them
                    // all.
                    l->all = l->friends;
                    l->all.insert(l->all.end(), l->incoming.begin(), l->incoming.end());
                    l->all.insert(l->all.end(), l->outgoing.begin(), l->outgoing.end());
                    l->online = OnlineInStore(st, l->all);
                },
                [this, t, l](const std::shared_ptr<Conn>& c) {
                    AddLocal(l->online, l->all);
                    auto list = [&](const std::vector<Account>& v) {
                        Json a = Json::array();
                        for (auto& x : v) a.push_back(PlayerJson(x, l->online.count(x.id) > 0));
                        return a;
                    };
                    Reply(*c, t, true,
                          {{"friends", list(l->friends)},
                           {"incoming", list(l->incoming)},
                           {"outgoing", list(l->outgoing)}});
                });
        }
        if (t == "friend_request" || t == "friend_accept" || t == "friend_decline" || t == "friend_cancel" ||
            t == "friend_remove")
            return Friend(cp, t, m.Text("id"));
        if (t == "invite") return Invite(cp, m);
        if (t == "invite_accept" || t == "invite_decline") {
            const std::string inv = m.Text("invitation");
            const bool accept = t == "invite_accept";
            if (auto it = invitations.find(inv); it != invitations.end()) {
                // The wrong player gets the same answer as for an id that does not exist.
                if (it->second.to != c.account)
                    return Reply(c, t, false, {{"error", "no such invitation"}, {"invitation", inv}});
                // Acknowledged first, so the client sees its reply before the match_start or
                // invitation_ended that the answer leads to.
                Reply(c, t, true, {{"invitation", inv}});
                return AnswerInvitation(inv, c.account, accept);
            }
            // Alone, an invitation this node does not hold is gone; with other nodes it may live on
            // the inviter's, which answers with match_start or invitation_ended.
            if (!listenConn) return Reply(c, t, false, {{"error", "no such invitation"}, {"invitation", inv}});
            Reply(c, t, true, {{"invitation", inv}});
            // The reply only confirms that the answer was passed on. Whether the invitation still
            // exists is known to the node that holds it.
            return Publish({{"k", "invite_answer"}, {"invitation", inv}, {"by", c.account}, {"accept", accept}});
        }
        if (t == "invite_cancel") {
            auto it = invitations.find(m.Text("invitation"));
            if (it == invitations.end() || it->second.from != c.account)
                return Reply(c, t, false, {{"error", "no such invitation"}});
            EndInvitation(it->first, "cancelled");
            return Reply(c, t, true);
        }
        if (t == "match_join") return Join(cp, m);
        if (t == "match_leave") {
            if (c.match.empty()) return Reply(c, t, false, {{"error", "not in a match"}});
            // Copied because EndMatch clears both fields on the connection. On success there is no
            // reply; the match_end message is the answer.
            const std::string id = c.match;
            const int side = c.side;
            EndMatch(id, side, "you left", "the other player left");
            return;
        }
        if (t == "rating_submit") return SubmitRating(cp, m);
        if (t == "ratings") {
            struct Tables {
                std::vector<RatingLine> top, friends;
                std::optional<RatingLine> own;
            };
            auto tb = std::make_shared<Tables>();
            return ForConn(
                cp, t,
                [tb, me = c.account](Store& st) {
                    tb->top = st.Top(100);
                    tb->own = st.OwnRank(me);
                    tb->friends = st.FriendsTable(me);
                },
                [this, t, tb](const std::shared_ptr<Conn>& c) {
                    auto line = [](const RatingLine& r) {
                        return Json{{"rank", r.rank},
                                    {"id", r.account.id},
                                    {"nick", r.account.nick},
                                    {"score", r.score},
                                    {"level", r.level}};
                    };
                    Json topJ = Json::array(), friendsJ = Json::array();
                    for (auto& r : tb->top) topJ.push_back(line(r));
                    for (auto& r : tb->friends) friendsJ.push_back(line(r));
                    Reply(*c, t, true,
                          {{"top", topJ}, {"own", tb->own ? line(*tb->own) : Json(nullptr)}, {"friends", friendsJ}});
                });
        }
    }

    // ---- friends ----------------------------------------------------------------------------

    void Friend(const std::shared_ptr<Conn>& cp, const std::string& t, const std::string& other) {
        // What the store's thread finds out, for the answer on the io thread. Handle passes only
        // the five friend types, so exactly one of the calls below runs and sets r.
        struct Step {
            FriendResult r{};
            std::optional<Account> them;
            bool themOnline = false;
        };
        auto step = std::make_shared<Step>();
        ForConn(
            cp, t,
            [step, t, me = cp->account, other](Store& st) {
                step->them = st.FindAccount(other);
                if (t == "friend_request") step->r = st.Request(me, other);
                if (t == "friend_accept") step->r = st.Accept(me, other);
                if (t == "friend_decline") step->r = st.Decline(me, other);
                if (t == "friend_cancel") step->r = st.Cancel(me, other);
                if (t == "friend_remove") step->r = st.Remove(me, other);
                step->themOnline = step->them && !st.Online({other}).empty();
            },
            [this, step, t, other](const std::shared_ptr<Conn>& cp) {
                Conn& c = *cp;
                const FriendResult r = step->r;
                // Two results count as success: the step was done, or it made the two players
                // friends. Any other is sent back as text with the id it was about.
                const bool ok = r == FriendResult::Done || r == FriendResult::BecameFriends;
                if (!ok) return Reply(c, t, false, {{"error", FriendResultText(r)}, {"id", other}});
                const bool friends = r == FriendResult::BecameFriends;
                const bool themOnline = step->them && (step->themOnline || HasLocal(other));
                Reply(c, t, true, {{"id", other}, {"friends", friends}, {"online", themOnline}});
                // The event is named by the outcome first: a friend_request that makes the two
                // friends at once is told to the other side as "accepted", not as "request".
                const char* kind = friends                 ? "accepted"
                                   : t == "friend_request" ? "request"
                                   : t == "friend_decline" ? "declined"
                                   : t == "friend_cancel"  ? "cancelled"
                                                           : "removed";
                Deliver(other, Control("friend_event",
                                       {{"kind", kind}, {"id", c.account}, {"nick", c.nick}, {"online", true}}));
                Log("friend_" + std::string(kind), {{"account", c.account}, {"other", other}});
            });
    }

    // ---- invitations ------------------------------------------------------------------------

    void Invite(const std::shared_ptr<Conn>& cp, const ControlMessage& m) {
        struct Check {
            bool friends = false, online = false;
            std::optional<Account> them;
        };
        auto check = std::make_shared<Check>();
        const std::string to = m.Text("id");
        const int level = int(m.Int("level", 1));
        std::optional<uint64_t> seed;
        // Taken only when the client sent one, so that a chosen seed of 0 is not mistaken for no
        // choice.
        if (m.Has("seed")) seed = uint64_t(m.Int("seed"));
        // Friendship and presence are checked on the store's thread; the invitation itself is made
        // on the io thread, where the map and its timers live.
        ForConn(
            cp, "invite",
            [check, me = cp->account, to](Store& st) {
                check->friends = st.AreFriends(me, to);
                check->them = st.FindAccount(to);
                check->online = check->them && !st.Online({to}).empty();
            },
            [this, check, to, level, seed](const std::shared_ptr<Conn>& cp) { Invited(*cp, to, level, seed, *check); });
    }

    template <class Check>
    void Invited(Conn& c, const std::string& to, int level, std::optional<uint64_t> seed, const Check& check) {
        if (!check.friends || !check.them)
            return Reply(c, "invite", false, {{"error", "invitations go to friends only"}, {"id", to}});
        // Online on another node is good enough, because Deliver reaches the player there.
        // HasLocal covers a player the store does not show yet.
        if (!check.online && !HasLocal(to)) return Reply(c, "invite", false, {{"error", "not online"}, {"id", to}});
        const auto& them = check.them;
        Invitation inv;
        inv.id = RandomHex(8);
        inv.from = c.account;
        inv.fromNick = c.nick;
        inv.to = to;
        inv.toNick = them->nick;
        inv.level = level;
        inv.seed = seed;
        // Behind a pointer the timer stays where it is when the invitation is moved into the map,
        // with its wait already running.
        inv.expiry = std::make_unique<asio::steady_timer>(io);
        inv.expiry->expires_after(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.inviteSeconds)));
        // Copied before the move below. The timer's handler looks the invitation up by this id, so
        // it can fire after the invitation has gone and do nothing.
        const std::string id = inv.id;
        inv.expiry->async_wait([this, id](beast::error_code ec) {
            if (!ec) EndInvitation(id, "expired");
        });
        invitations.emplace(id, std::move(inv));
        Reply(c, "invite", true, {{"invitation", id}, {"id", to}, {"expires_in", options.inviteSeconds}});
        Deliver(to, Control("invitation", {{"invitation", id},
                                           {"from", c.account},
                                           {"nick", c.nick},
                                           {"text", "PLAYER " + c.nick + " INVITES YOU TO PLAY"},
                                           {"level", level},
                                           {"expires_in", options.inviteSeconds}}));
        Log("invited", {{"account", c.account}, {"to", to}, {"invitation", id}});
    }

    // The strings are taken by value because a caller may pass the map's own key, which the erase
    // below destroys.
    void EndInvitation(std::string id, std::string reason) {
        auto it = invitations.find(id);
        if (it == invitations.end()) return;
        // Moved out and erased before anyone is told, so an invitation ends only once, whichever
        // of expiry, cancelling or answer comes first.
        Invitation inv = std::move(it->second);
        invitations.erase(it);
        if (inv.expiry) inv.expiry->cancel();
        const std::string text = Control("invitation_ended", {{"invitation", id}, {"reason", reason}});
        Deliver(inv.from, text);
        Deliver(inv.to, text);
        Log("invitation_ended", {{"invitation", id}, {"reason", reason}});
    }

    // Makes the match from an accepted invitation. An unknown id or an answer from someone else is
    // dropped without a word, as the answer may have come from another node and there is no
    // connection here to reply to.
    void AnswerInvitation(std::string id, std::string by, bool accept) {
        auto it = invitations.find(id);
        if (it == invitations.end() || it->second.to != by) return;
        if (!accept) return EndInvitation(id, "declined");
        Invitation inv = std::move(it->second);
        invitations.erase(it);
        if (inv.expiry) inv.expiry->cancel();
        Match m;
        m.id = RandomHex(8);
        m.accounts = {inv.from, inv.to};
        m.nicks = {inv.fromNick, inv.toNick};
        // Each player is sent only their own token, and Join asks for it together with the
        // account. 16 random bytes make 32 hex digits.
        m.tokens = {RandomHex(16), RandomHex(16)};
        // Four random bytes give eight hex digits, read in base 16: "0000ffff" becomes 65535. This
        // is the same 32-bit range that the decoder allows for a chosen seed.
        m.seed = inv.seed ? *inv.seed : std::stoull(RandomHex(4), nullptr, 16);
        m.level = inv.level;
        std::array<std::string, 2> starts;
        for (int s = 0; s < 2; ++s) {
            starts[s] = Control("match_start", {{"match", m.id},
                                                {"invitation", id},
                                                {"address", address},
                                                {"node", nodeId},
                                                {"side", s},
                                                {"token", m.tokens[s]},
                                                {"seed", m.seed},
                                                {"level", m.level},
                                                {"opponent", m.accounts[1 - s]},
                                                {"opponent_nick", m.nicks[1 - s]}});
        }
        ++metrics.matches;
        ++metrics.matchesStarted;
        // The players hear of the match only once the store holds it: a node killed between the
        // two would leave a match nobody else knows to end, and its players waiting on it.
        OnStore([id = m.id, a = m.accounts[0], b = m.accounts[1]](Store& st) { st.MatchMade(id, a, b); },
                [this, mid = m.id, accounts = m.accounts, starts = std::move(starts)](bool) {
                    // The match may have ended while the store call was queued, in which case
                    // nobody is told to join it. It is already in the map when this runs, because
                    // the callback is posted to the thread that is executing this function.
                    if (!matches.count(mid)) return;
                    for (int s = 0; s < 2; ++s) Deliver(accounts[s], starts[s]);
                });
        Log("match_made", {{"match", m.id}, {"a", m.accounts[0]}, {"b", m.accounts[1]}});
        // Nobody joins at all: the match goes as a player who never came back.
        for (int s = 0; s < 2; ++s) StartRejoinClock(m, s);
        // Can be moved after the clocks were started: their handlers captured the id, not a
        // reference to m.
        matches.emplace(m.id, std::move(m));
    }

    // ---- matches ----------------------------------------------------------------------------

    void StartRejoinClock(Match& m, int side) {
        // Replacing the timer destroys the one before it, which cancels its wait, so a side has at
        // most one clock.
        m.rejoin[side] = std::make_unique<asio::steady_timer>(io);
        m.rejoin[side]->expires_after(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.rejoinSeconds)));
        const std::string id = m.id;
        m.rejoin[side]->async_wait([this, id, side](beast::error_code ec) {
            if (ec) return;
            auto it = matches.find(id);
            // A clock that ran out just before Join cancelled it still calls this handler without
            // an error. Looking for a live player keeps that from ending the match of someone who
            // has returned.
            if (it == matches.end() || it->second.players[side].lock()) return;
            EndMatch(id, side, "you did not come back in time", "the other player did not come back in time");
        });
    }

    // Binds a connection to one side of a match, for a first join and for a return alike. Lost and
    // ended matches are answered first, each with its reason and a match_end, so the client can
    // leave the game. On success the connection gets the state, then the logged inputs, and only
    // after that does the other player hear of it.
    void Join(const std::shared_ptr<Conn>& cp, const ControlMessage& msg) {
        Conn& c = *cp;
        auto it = matches.find(msg.Text("match"));
        if (it == matches.end() && lostHere.count(msg.Text("match"))) {
            Reply(c, "match_join", false, {{"error", kLostReason}, {"match", msg.Text("match")}, {"ended", true}});
            return SendTo(c, Control("match_end", {{"match", msg.Text("match")}, {"reason", kLostReason}}));
        }
        if (it == matches.end()) {
            ForgetOldEnded();
            auto e = ended.find(msg.Text("match"));
            // Asks for account and token just as a live match does, so only a player of the ended
            // match learns the reason, and it is the one meant for that side.
            for (int s = 0; e != ended.end() && s < 2; ++s)
                if (e->second.accounts[s] == c.account && e->second.tokens[s] == msg.Text("token")) {
                    const std::string reason = e->second.reasons[s];
                    Reply(c, "match_join", false, {{"error", reason}, {"match", e->first}, {"ended", true}});
                    return SendTo(c, Control("match_end", {{"match", e->first}, {"reason", reason}}));
                }
            return Reply(c, "match_join", false, {{"error", "no such match on this node"}});
        }
        Match& m = it->second;
        int side = -1;
        for (int s = 0; s < 2; ++s)
            if (m.accounts[s] == c.account && m.tokens[s] == msg.Text("token")) side = s;
        if (side < 0) return Reply(c, "match_join", false, {{"error", "not a player of this match"}});
        if (!c.match.empty() && c.match != m.id)
            return Reply(c, "match_join", false, {{"error", "already in another match"}});
        // The newest connection wins. The old one's match is cleared before it is closed, so that
        // its end is not taken for the player leaving.
        if (auto old = m.players[side].lock(); old && old.get() != &c) {
            old->match.clear();
            CloseWith(*old, CloseCode::BadSequence, "joined the match from another connection");
        }
        m.players[side] = cp;
        // The player is here, so the clock that would end the match is stopped.
        if (m.rejoin[side]) m.rejoin[side]->cancel();
        c.match = m.id;
        c.matchEnded = false;
        c.side = side;
        // Remembered by side and not by connection, so a player who returns over a new connection
        // still counts as rejoining.
        const bool rejoined = m.joinedOnce[side];
        m.joinedOnce[side] = true;
        const uint32_t from = uint32_t(msg.Int("from", 0));
        Reply(c, "match_join", true,
              {{"match", m.id},
               {"side", side},
               {"seed", m.seed},
               {"level", m.level},
               {"next_frame", m.inputs[side].size() + 1},
               {"frames", {m.inputs[0].size(), m.inputs[1].size()}}});
        // The log after `from`, both sides, in order: a player who dropped resumes where it was.
        for (int s = 0; s < 2; ++s)
            for (uint32_t f = from + 1; f <= m.inputs[s].size(); ++f) {
                auto b = EncodeRelayedInput(uint8_t(s), f, m.inputs[s][f - 1]);
                c.Send(std::make_shared<const std::string>(reinterpret_cast<const char*>(b.data()), b.size()), true);
            }
        // Asked after this player was entered above, so it is true when the join completes the
        // pair. match_ready then goes to both sides, but only on a first join; a return is
        // announced by peer_back.
        const bool bothHere = m.players[0].lock() && m.players[1].lock();
        if (auto other = m.players[1 - side].lock())
            SendTo(*other, Control(rejoined ? "peer_back" : "peer_joined", {{"match", m.id}}));
        if (bothHere && !rejoined) {
            for (int s = 0; s < 2; ++s)
                if (auto p = m.players[s].lock()) SendTo(*p, Control("match_ready", {{"match", m.id}}));
        }
        Log(rejoined ? "match_rejoined" : "match_joined", {{"match", m.id}, {"side", side}, {"account", c.account}});
    }

    // Logs one frame of a side's buttons and passes it on. The log is the match's record: it feeds
    // a player who rejoins and the replay that rates the match, so it must have no gaps.
    void Input(Conn& c, const InputMessage& in, Clock::time_point arrived) {
        auto it = c.match.empty() ? matches.end() : matches.find(c.match);
        if (it == matches.end() && c.matchEnded) return;  // in flight when the match ended
        if (it == matches.end()) return CloseWith(c, CloseCode::BadSequence, "an input outside a match");
        Match& m = it->second;
        auto& log = m.inputs[c.side];
        if (in.frame <= log.size()) return;  // sent again after a rejoin: already relayed
        // Frames count from 1 and must follow one another: with 120 logged, only 121 is accepted.
        // An earlier one was dropped above, a later one would leave a hole in the log.
        if (in.frame != log.size() + 1)
            return CloseWith(
                c, CloseCode::BadSequence,
                "input of frame " + std::to_string(in.frame) + " after frame " + std::to_string(log.size()));
        if (log.size() >= kMaxMatchFrames) {
            const std::string reason = "the match reached its time limit of one hour";
            return EndMatch(m.id, -1, reason, reason);
        }
        log.push_back(in.buttons);
        // If the other player is away, nothing is sent; the input is in the log, from which Join
        // sends what was missed. The arrival time goes along so that the write can measure the
        // relay's delay.
        if (auto other = m.players[1 - c.side].lock()) {
            auto b = EncodeRelayedInput(uint8_t(c.side), in.frame, in.buttons);
            other->Send(std::make_shared<const std::string>(reinterpret_cast<const char*>(b.data()), b.size()), true,
                        arrived);
            ++metrics.inputsRelayed;
        }
    }

    // Compares the two games' state hashes as they come in. The first hash of a frame waits in its
    // sender's map and the second is checked against it, so it makes no difference which side is
    // ahead.
    void Hash(Conn& c, const HashMessage& h) {
        auto it = c.match.empty() ? matches.end() : matches.find(c.match);
        if (it == matches.end() && c.matchEnded) return;
        if (it == matches.end()) return CloseWith(c, CloseCode::BadSequence, "a state hash outside a match");
        Match& m = it->second;
        auto& theirs = m.hashes[1 - c.side];
        if (auto t = theirs.find(h.frame); t != theirs.end()) {
            if (t->second != h.hash) {
                const std::string reason =
                    "the two games went apart: their state hashes differ at frame " + std::to_string(h.frame);
                return EndMatch(m.id, -1, reason, reason);
            }
            // Hashes of earlier frames go too, as the pair has moved past them. With 60, 120 and
            // 180 waiting, a match at 120 removes the first two and leaves 180.
            theirs.erase(theirs.begin(), std::next(t));
            m.agreed[h.frame] = h.hash;
            return;
        }
        // No counterpart yet, so it waits. Should the other side stay silent, only the 256 highest
        // frames are kept.
        auto& mine = m.hashes[c.side];
        mine[h.frame] = h.hash;
        while (mine.size() > 256) mine.erase(mine.begin());
    }

    void PlayerGone(Conn& c) {
        auto it = matches.find(c.match);
        if (it == matches.end()) return;
        Match& m = it->second;
        // Another live connection has taken this side over, so the player is not gone.
        if (m.players[c.side].lock().get() != &c && !m.players[c.side].expired()) return;
        m.players[c.side].reset();
        // A draining node does not wait for anyone to come back.
        if (draining) return;
        StartRejoinClock(m, c.side);
        if (auto other = m.players[1 - c.side].lock())
            SendTo(*other, Control("peer_left", {{"match", m.id}, {"rejoin_within", options.rejoinSeconds}}));
    }

    // side: the player the first reason is for (-1: both get it).
    void EndMatch(std::string id, int side, std::string reasonForSide, std::string reasonForOther) {
        auto it = matches.find(id);
        if (it == matches.end()) return;
        // Taken out of the map before anyone is told, so a second call for the same id returns at
        // once and each match ends, and is rated, a single time.
        Match m = std::move(it->second);
        matches.erase(it);
        --metrics.matches;
        OnStore([id](Store& st) { st.MatchEnded(id); });
        for (int s = 0; s < 2; ++s) {
            if (m.rejoin[s]) m.rejoin[s]->cancel();
            if (auto p = m.players[s].lock()) {
                p->match.clear();
                p->side = -1;
                // Lets Input and Hash drop messages the client sent before match_end reached it,
                // where they would otherwise close the connection.
                p->matchEnded = true;
                SendTo(*p,
                       Control("match_end", {{"match", id}, {"reason", s == side ? reasonForSide : reasonForOther}}));
            }
        }
        RememberEnded(m, side, reasonForSide, reasonForOther);
        Log("match_ended", {{"match", id},
                            {"reason", side < 0 ? reasonForSide : reasonForOther},
                            {"frames", {m.inputs[0].size(), m.inputs[1].size()}}});
        // Last, because it moves the input logs out of m, and the log line above still reads their
        // sizes.
        RateMatch(m);
    }

    void RememberEnded(const Match& m, int side, const std::string& reasonForSide, const std::string& reasonForOther) {
        ForgetOldEnded();
        // Makes room before adding, oldest first, so the count stays within kMaxEnded even when
        // none is old enough to be forgotten.
        while (ended.size() >= kMaxEnded && !endedOrder.empty()) {
            ended.erase(endedOrder.front());
            endedOrder.pop_front();
        }
        EndedMatch e{m.accounts, m.tokens, {}, Clock::now()};
        for (int s = 0; s < 2; ++s) e.reasons[s] = s == side ? reasonForSide : reasonForOther;
        // The id is queued only if the entry was really added, so the order list holds no id
        // twice.
        if (ended.emplace(m.id, std::move(e)).second) endedOrder.push_back(m.id);
    }

    void ForgetOldEnded() {
        const auto cutoff = Clock::now() - kEndedKept;
        while (!endedOrder.empty()) {
            auto e = ended.find(endedOrder.front());
            // The ids stand in the order their matches ended, so the first one that is still young
            // enough ends the search.
            if (e != ended.end() && e->second.at > cutoff) break;
            if (e != ended.end()) ended.erase(e);
            endedOrder.pop_front();
        }
    }

    // A finished match is played again from its log, as a rating's recording is, and each
    // player's points in it go into the table when its battle reached the tally with the
    // states both games sent.
    void RateMatch(Match& m) {
        // Nothing to rate without a game binary, or when one of the sides never sent an input.
        if (options.gameBinary.empty() || m.inputs[0].empty() || m.inputs[1].empty() || m.accounts[0].empty() ||
            m.accounts[1].empty())
            return;
        if (ratingsInFlight >= kMaxRatingsInFlight) {
            Log("match_not_rated", {{"match", m.id}, {"reason", "too many ratings are being checked"}});
            return;
        }
        ++ratingsInFlight;
        MatchLog log;
        log.level = m.level;
        log.seed = m.seed;
        log.nicks = m.nicks;
        log.inputs = std::move(m.inputs);
        // Both sides get the agreed hashes plus whatever of their own was never paired. insert
        // leaves existing keys alone, so an agreed hash is not replaced.
        for (int s = 0; s < 2; ++s) {
            log.hashes[s] = m.agreed;
            log.hashes[s].insert(m.hashes[s].begin(), m.hashes[s].end());
        }
        ReplayLimits limits;
        limits.gameBinary = options.gameBinary;
        limits.seconds = options.replaySeconds;
        // The worker gets copies of all it needs; the match itself is gone when EndMatch returns.
        // The verdict is posted back because the counter, the log and the store queue belong to
        // the io thread.
        asio::post(workers, [this, log = std::move(log), limits, id = m.id, accounts = m.accounts] {
            MatchVerdict v = CheckMatch(log, limits);
            asio::post(io, [this, v = std::move(v), id, accounts, level = log.level] {
                --ratingsInFlight;
                if (!v.rated) return Log("match_not_rated", {{"match", id}, {"reason", v.reason}});
                Log("match_rated", {{"match", id}, {"level", level}, {"scores", v.scores}});
                OnStore([v, accounts, level](Store& st) {
                    // Both scores are written in one store call, each with the same frame count
                    // and state hash, as they come from one replay.
                    for (size_t p = 0; p < 2; ++p) st.RecordRun(accounts[p], level, v.scores[p], v.frames, v.stateHash);
                });
            });
        });
    }

    void EndAllMatches() {
        // The ids are gathered first because EndMatch erases from the map being walked.
        std::vector<std::string> ids;
        for (auto& [id, m] : matches) ids.push_back(id);
        for (auto& id : ids) EndMatch(id, -1, kLostReason, kLostReason);
    }

    // ---- ratings ----------------------------------------------------------------------------

    void SubmitRating(const std::shared_ptr<Conn>& cp, const ControlMessage& m) {
        // No game binary means that replays cannot run, and a score is never taken without one.
        if (options.gameBinary.empty())
            return Reply(*cp, "rating_submit", false, {{"error", "ratings are off on this server"}});
        // One replay in flight per connection, and a bounded queue for the node: a replay is
        // seconds of a worker's time.
        if (cp->ratingPending)
            return Reply(*cp, "rating_submit", false, {{"error", "a rating of yours is still being checked"}});
        if (ratingsInFlight >= kMaxRatingsInFlight)
            return Reply(*cp, "rating_submit", false,
                         {{"error", "too many ratings are being checked; try again later"}});
        cp->ratingPending = true;
        ++ratingsInFlight;
        RatingClaim claim{m.Int("level"), m.Int("score"), m.Text("recording")};
        ReplayLimits limits;
        limits.gameBinary = options.gameBinary;
        limits.seconds = options.replaySeconds;
        // The replay may outlast the connection. The score is recorded under the account all the
        // same; only the reply is left out.
        std::weak_ptr<Conn> weak = cp;
        const std::string account = cp->account;
        asio::post(workers, [this, claim = std::move(claim), limits, weak, account] {
            RatingVerdict v = CheckRating(claim, limits);
            asio::post(io, [this, v = std::move(v), claim, weak, account] {
                --ratingsInFlight;
                v.accepted ? ++metrics.ratingsAccepted : ++metrics.ratingsRefused;
                Log(v.accepted ? "rating_accepted" : "rating_refused",
                    {{"account", account}, {"level", claim.level}, {"score", claim.score}, {"reason", v.reason}});
                if (!v.accepted) {
                    auto c = weak.lock();
                    if (!c) return;
                    c->ratingPending = false;
                    return Reply(*c, "rating_submit", false, {{"error", v.reason}, {"score", claim.score}});
                }
                // Holds the rank read after storing. It is still empty when that read failed, and
                // the reply then gives 0.
                auto own = std::make_shared<std::optional<RatingLine>>();
                OnStore(
                    [own, account, claim, frames = v.frames, hash = v.stateHash](Store& st) {
                        st.RecordRun(account, claim.level, claim.score, frames, hash);
                        try {
                            *own = st.OwnRank(account);
                        } catch (const StoreError&) {
                            // Stored all the same: the rank shows in the next ratings call.
                        }
                    },
                    [this, own, weak, claim](bool stored) {
                        auto c = weak.lock();
                        if (!c) return;
                        // The connection stays pending through the store call as well, so a next
                        // recording is accepted only when this one is settled.
                        c->ratingPending = false;
                        if (!stored)
                            return Reply(*c, "rating_submit", false,
                                         {{"error", "the store is not available; try again"}});
                        Reply(*c, "rating_submit", true, {{"score", claim.score}, {"rank", *own ? (*own)->rank : 0}});
                    });
            });
        });
    }

    // ---- the other nodes --------------------------------------------------------------------

    // A connection of its own that LISTENs; nullptr with the reason when the store is not there.
    static PGconn* ConnectListener(const std::string& url, std::string& error) {
        const char* keys[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"5", url.c_str(), nullptr};
        // The final 1 lets libpq expand dbname, so the whole connection URL can be passed as that
        // one value.
        PGconn* conn = PQconnectdbParams(keys, values, 1);
        PGresult* r = nullptr;
        if (PQstatus(conn) != CONNECTION_OK ||
            PQresultStatus(r = PQexec(conn, "LISTEN ironvale_events")) != PGRES_COMMAND_OK) {
            // Copied out before PQfinish, which frees the connection together with its message. r
            // is still null when the connection itself failed, and PQclear accepts that.
            error = Trim(PQerrorMessage(conn), 200);
            PQclear(r);
            PQfinish(conn);
            return nullptr;
        }
        PQclear(r);
        return conn;
    }

    // At start the node listens before it serves, and waits for it: Start runs before the io
    // thread does, the store's own connection has just been opened the same way, and a node that
    // accepted players before its LISTEN would miss what other nodes send them meanwhile. The wait
    // is bounded by connect_timeout; a first attempt that fails goes on like a lost listener, on
    // the store's thread every 2 s, while the node serves. Later attempts never hold the io thread.
    void Listen(bool now = false) {
        if (!IsPostgresUrl(options.store) || stopped) return;
        if (now) {
            std::string error;
            return Listening(ConnectListener(options.store, error), error);
        }
        // Connecting blocks, so it happens off the io thread. The raw connection then passes to
        // Listening, which keeps it or closes it.
        asio::post(storeThread, [this, url = options.store, guard = asio::make_work_guard(io)] {
            std::string error;
            PGconn* conn = ConnectListener(url, error);
            asio::post(io, [this, conn, error] { Listening(conn, error); });
        });
    }

    void Listening(PGconn* conn, const std::string& error) {
        // The node stopped while the connection was being made: it has no owner yet, so it is
        // closed here.
        if (stopped) return PQfinish(conn);
        if (!conn) {
            ++metrics.storeErrors;
            Log("listen_failed", {{"message", error}});
            listenRetry.expires_after(std::chrono::seconds(2));
            listenRetry.async_wait([this](beast::error_code ec) {
                if (!ec) Listen();
            });
            return;
        }
        listenConn = conn;
        PQsetnonblocking(listenConn, 1);
        listenSocket = std::make_unique<asio::posix::stream_descriptor>(io, PQsocket(listenConn));
        WaitForEvents();
    }

    void WaitForEvents() {
        // Asio only waits for the socket to become readable; the reading is done by libpq. The
        // wait ends after one event and has to be started again below.
        listenSocket->async_wait(asio::posix::stream_descriptor::wait_read, [this](beast::error_code ec) {
            if (ec || stopped) return;
            if (!PQconsumeInput(listenConn)) {
                ++metrics.storeErrors;
                Log("listen_lost", {{"message", Trim(PQerrorMessage(listenConn), 200)}});
                // Order matters: release stops Asio from closing the descriptor, and only then may
                // PQfinish close it.
                listenSocket->release();
                listenSocket.reset();
                PQfinish(listenConn);
                // A null listener also tells Publish to drop events and makes Handle refuse
                // answers to invitations it does not hold, until the next one is connected.
                listenConn = nullptr;
                listenRetry.expires_after(std::chrono::seconds(1));
                listenRetry.async_wait([this](beast::error_code e) {
                    if (!e) Listen();
                });
                return;
            }
            // One read may bring several notifications, so the queue is emptied before waiting
            // again. Each belongs to the caller and is freed with PQfreemem.
            while (PGnotify* n = PQnotifies(listenConn)) {
                OnClusterEvent(Json::parse(n->extra ? n->extra : "", nullptr, false));
                PQfreemem(n);
            }
            WaitForEvents();
        });
    }

    // ---- life of the node -------------------------------------------------------------------

    void Sweep() {
        // Looks twice a second, so a silent connection is closed about half a second after its
        // limit at the latest, without a timer for each connection.
        sweep.expires_after(std::chrono::milliseconds(500));
        sweep.async_wait([this](beast::error_code ec) {
            if (ec || stopped) return;
            const auto now = Clock::now();
            // Collected first, so that closing cannot change the map while it is being walked.
            std::vector<std::shared_ptr<Conn>> idle;
            for (auto& [s, c] : conns)
                if (!c->closing && std::chrono::duration<double>(now - c->lastHeard).count() > options.idleSeconds)
                    idle.push_back(c);
            for (auto& c : idle)
                CloseWith(*c, CloseCode::IdleTimeout,
                          "nothing heard for " + std::to_string(int(options.idleSeconds)) + " s");
            Sweep();
        });
    }

    // Every second: this node is alive, and the nodes that are not lose their players, whose
    // friends hear they went offline.
    void Beat() {
        struct Heard {
            bool known = true;
            DeadNodes dead;
        };
        auto b = std::make_shared<Heard>();
        // The heartbeat goes before the reaping, in one call, so this node has shown itself alive
        // before it looks for dead ones.
        OnStore(
            [b, address = address](Store& st) {
                b->known = st.Heartbeat(address);
                b->dead = st.ReapDeadNodes();
            },
            [this, b](bool ok) {
                if (!ok || stopped) return;
                // Taken for dead (a store that stalled): its players are put back.
                if (!b->known && beaten) ReopenSessions();
                // Set only after the check above: not being known at the very first heartbeat is
                // normal, and there are no sessions to put back yet.
                beaten = true;
                Gone(b->dead.accounts);
                Lost(b->dead.matches);
            });
        // Set without waiting for the store's answer, so the beat keeps its pace on the io thread
        // and the calls queue up behind a slow store.
        heartbeat.expires_after(std::chrono::seconds(1));
        heartbeat.async_wait([this](beast::error_code ec) {
            if (!ec && !stopped) this->Beat();
        });
    }

    void ReopenSessions() {
        std::vector<std::string> accounts;
        for (const auto& [account, serials] : byAccount)
            if (!serials.empty()) accounts.push_back(account);
        Log("sessions_reopened", {{"accounts", accounts.size()}});
        OnStore([accounts](Store& st) {
            for (const auto& a : accounts) st.SessionOpened(a);
        });
    }

    // Matches that went with their node: both players hear it wherever they are connected.
    void Lost(const std::vector<LostMatch>& lost) {
        for (const auto& m : lost) {
            Log("match_lost_with_node", {{"match", m.id}});
            const std::string text = Control("match_end", {{"match", m.id}, {"reason", kLostReason}});
            for (const auto& account : m.accounts) Deliver(account, text);
        }
    }

    // Accounts that went with a dead node and are online nowhere now.
    void Gone(const std::vector<std::string>& accounts) {
        if (accounts.empty()) return;
        Log("players_gone_with_node", {{"accounts", accounts.size()}});
        // Players connected here are skipped. For the rest PushPresence asks for the friends and
        // tells them.
        for (const auto& id : accounts)
            if (!HasLocal(id)) PushPresence(id, false);
    }

    // The end of the node, reached from Stop, from the last connection leaving, or from the drain
    // timer; only the first call does anything. Cancelling the timers and the listener's wait
    // leaves the io loop without standing work, so it can run dry.
    void Finish() {
        if (stopped) return;
        stopped = true;
        Log("stopped", {{"connections", conns.size()}});
        beast::error_code ec;
        acceptor.close(ec);
        sweep.cancel();
        heartbeat.cancel();
        drainTimer.cancel();
        listenRetry.cancel();
        if (listenSocket) listenSocket->cancel(ec);
        for (auto& [id, inv] : invitations)
            if (inv.expiry) inv.expiry->cancel();
        // Before the connections are closed, so that match_end is queued ahead of the close frame.
        EndAllMatches();
        // The store does not exist if Start failed before opening it.
        if (store) OnStore([](Store& st) { st.ForgetOwnSessions(); });
        // A copy of the map, which also keeps the sessions alive through the loop. Those already
        // closing ignore the call.
        for (auto& [s, c] : std::unordered_map<uint64_t, std::shared_ptr<Conn>>(conns))
            c->Close(CloseCode::ServiceRestart, "");
    }

    // Defined further down, because it creates the session types, which in turn need the complete
    // Impl.
    void Accept();
};

// ---- transports --------------------------------------------------------------------------------

namespace {

// A plain player's socket names the io_context's own executor: Asio's default, the type-erased
// any_io_executor, is copied and destroyed in every operation, a few per cent of the relay's core.
using PlainSocket = asio::basic_stream_socket<tcp, asio::io_context::executor_type>;

// The two overloads let WsSession reach the TCP socket under either transport, with or without TLS
// in between.
PlainSocket& RawSocket(CorkedStream<PlainSocket>& s) { return s.next_layer(); }
tcp::socket& RawSocket(CorkedStream<beast::ssl_stream<beast::tcp_stream>>& s) {
    return beast::get_lowest_layer(s.next_layer()).socket();
}

// One WebSocket connection over a plain socket or a TLS stream. Each pending operation holds a
// shared pointer to the session, so it lives until its last handler has run, even after the node
// has dropped it; it must therefore be made with make_shared. Reading and writing go on side by
// side, with one read and one batch of writes in progress at most.
template <class Next>
class WsSession final : public Conn, public std::enable_shared_from_this<WsSession<Next>> {
public:
    WsSession(Server::Impl& node, Next&& next, std::string peer)
        : node(node), ws(std::move(next)), peer(std::move(peer)) {}

    void Run(http::request<http::string_body> req) {
        // Beast's timer covers the opening and closing handshakes only. Idle time and pings are
        // switched off, as the node's own sweep closes silent connections.
        ws.set_option(websocket::stream_base::timeout{std::chrono::seconds(20), websocket::stream_base::none(), false});
        ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "ironvale-server/" IRONVALE_VERSION); }));
        ws.read_message_max(node.options.maxMessage);
        ws.auto_fragment(false);
        ws.async_accept(req, [self = this->shared_from_this()](beast::error_code ec) {
            // A failed handshake was never reported to the node, so there is nothing to take back;
            // the session ends with this handler.
            if (ec) return;
            // Before Opened, which may close the connection at once when the node is full or
            // draining; Close queues its frame only if open is set.
            self->open = true;
            self->node.Opened(self);
            self->Read();
        });
    }

    void Send(std::shared_ptr<const std::string> data, bool binary, Clock::time_point relayStart) override {
        if (closing || !open) return;
        // Counts what is waiting and what is being written; Written takes it off again once the
        // kernel has it.
        queuedBytes += data->size();
        if (queuedBytes > node.options.maxQueuedBytes) {
            // It reads nothing: no close handshake either, the socket goes.
            closing = true;
            ++node.metrics.closedByServer;
            beast::error_code ec;
            // The pending read fails because of this, and its handler ends the session through
            // Ended.
            RawSocket(ws.next_layer()).close(ec);
            return;
        }
        queue.push_back({std::move(data), binary, relayStart, false, {}, {}});
        // If a write is running, Written finds this entry when it is done.
        if (!writing) Write();
    }

    void Close(CloseCode code, std::string reason) override {
        if (closing) return;
        // From here Send drops new messages, while those already queued still go out ahead of the
        // close frame.
        closing = true;
        if (!open) return;
        queue.push_back({nullptr, false, {}, true, code, std::move(reason)});
        if (!writing) Write();
    }

    std::string Peer() const override { return peer; }

private:
    // An entry is either a message or, with close set, the close frame. The latter has no data, so
    // batches must stop in front of it.
    struct Out {
        std::shared_ptr<const std::string> data;
        bool binary;
        Clock::time_point relayStart;
        bool close;
        CloseCode code;
        std::string reason;
    };

    void Read() {
        ws.async_read(buffer, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Ended(ec);
            // A flat buffer is one contiguous piece, so a view of it will do. The view is valid
            // until consume; OnMessage decodes into an object of its own before it returns.
            const auto data = self->buffer.cdata();
            self->node.OnMessage(self, std::string_view(static_cast<const char*>(data.data()), data.size()),
                                 self->ws.got_binary(), Clock::now());
            self->buffer.consume(self->buffer.size());
            // The next read starts only after this message has been dealt with, which keeps the
            // connection's messages in order.
            self->Read();
        });
    }

    // Every message queued when a write begins goes out in one write to the socket: Beast frames
    // each into the corked layer, and the layer hands them to the kernel together.
    void Write() {
        writing = true;
        Out& out = queue.front();
        // By the time the close entry is at the front, everything queued before it has been
        // written. Nothing follows it, so the queue is cleared.
        if (out.close) {
            ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(out.code), out.reason),
                           [self = this->shared_from_this()](beast::error_code) {
                               self->writing = false;
                               self->queue.clear();
                           });
            return;
        }
        // The size of the batch is fixed here; messages that arrive during the write wait for the
        // next one. With 300 queued, 256 go first and then 44.
        batch = 0;
        while (batch < queue.size() && !queue[batch].close && batch < kMaxBatch) ++batch;
        // A single message is written straight through, without the detour over the corked buffer.
        if (batch > 1) ws.next_layer().Cork();
        WriteNext(0);
    }

    void WriteNext(size_t i) {
        // The reference stays good while the write runs: Send only appends, and a deque does not
        // move its elements for that.
        Out& out = queue[i];
        // The setting holds for the messages that follow, so it is chosen anew for each one.
        ws.binary(out.binary);
        ws.async_write(asio::buffer(*out.data), [self = this->shared_from_this(), i](beast::error_code ec, size_t) {
            if (ec) return self->Failed();
            if (i + 1 < self->batch) return self->WriteNext(i + 1);
            // Reached after the batch's last message. If the layer was corked, nothing has gone to
            // the kernel yet and the flush does it now.
            if (!self->ws.next_layer().Corked()) return self->Written(ec);
            self->ws.next_layer().AsyncFlush([self](beast::error_code e) { self->Written(e); });
        });
    }

    void Written(beast::error_code ec) {
        if (ec) return Failed();
        const auto now = Clock::now();
        for (size_t i = 0; i < batch; ++i) {
            Out done = std::move(queue.front());
            queue.pop_front();
            queuedBytes -= done.data->size();
            ++node.metrics.messagesOut;
            // Only relayed inputs carry a start time; the delay runs from the input's arrival to
            // the end of the write that carried it.
            if (done.relayStart != Clock::time_point{})
                node.metrics.relayLatency.Observe(std::chrono::duration<double>(now - done.relayStart).count());
        }
        batch = 0;
        writing = false;
        if (!queue.empty()) Write();
    }

    // The socket failed under a write: the read side sees it too and ends the session.
    void Failed() {
        writing = false;
        batch = 0;
    }

    void Ended(beast::error_code ec) {
        if (ended) return;
        ended = true;
        closing = true;
        // The node hears only of sessions it was told had opened. An orderly close is logged as
        // such, anything else with the system's message.
        if (open) node.Closed(*this, ec == websocket::error::closed ? "closed" : Trim(ec.message(), 80));
    }

    Server::Impl& node;
    // Messages gathered into one write; a client far behind gets its backlog in bounded pieces.
    static constexpr size_t kMaxBatch = 256;
    websocket::stream<CorkedStream<Next>> ws;
    std::string peer;
    beast::flat_buffer buffer;
    std::deque<Out> queue;
    size_t batch = 0;
    size_t queuedBytes = 0;
    bool writing = false;
    bool open = false;
    bool ended = false;
};

// Serves plain HTTP requests one after another on a connection until one asks for a WebSocket. It
// then hands its stream to a WsSession and ends, as no handler holds it any longer.
template <class Stream>
class HttpSession final : public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    HttpSession(Server::Impl& node, Stream&& stream, std::string peer)
        : node(node), stream(std::move(stream)), peer(std::move(peer)) {}

    void Run() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            Read();
        } else {
            // Bounds the TLS handshake, so a client that connects and says nothing does not keep
            // the socket.
            beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(15));
            stream.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (!ec) self->Read();
            });
        }
    }

private:
    void Read() {
        // A Beast parser handles one message, so each request on a kept connection gets a new one.
        // The buffer stays, as it may already hold the start of the next request.
        parser.emplace();
        parser->body_limit(8192);
        parser->header_limit(8192);
        // Started again for each request, so it also limits how long a kept connection may stay
        // silent between two.
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(15));
        http::async_read(stream, buffer, *parser, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return;
            self->Handle(self->parser->release());
        });
    }

    void Handle(http::request<http::string_body> req) {
        if (websocket::is_upgrade(req)) {
            if (req.target() != "/" && req.target() != "/play")
                return Respond(req, http::status::not_found, "no such endpoint\n");
            // The HTTP deadline must not run on into the game; the WebSocket layer keeps its own
            // time.
            beast::get_lowest_layer(stream).expires_never();
            if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
                // A plain connection plays on the bare socket: the timed stream's executor costs
                // show in every relayed input, and the WebSocket keeps its own timer.
                tcp::socket socket = stream.release_socket();
                beast::error_code ec;
                // The protocol is asked for while the socket still has its descriptor. release
                // gives that descriptor up without closing it, and assign puts it into the socket
                // type with the plain executor.
                const tcp protocol = socket.local_endpoint(ec).protocol();
                PlainSocket plain(node.io.get_executor());
                if (!ec) plain.assign(protocol, socket.release(ec), ec);
                if (ec) return;
                auto ws = std::make_shared<WsSession<PlainSocket>>(node, std::move(plain), peer);
                ws->Run(std::move(req));
            } else {
                auto ws = std::make_shared<WsSession<Stream>>(node, std::move(stream), peer);
                ws->Run(std::move(req));
            }
            return;
        }
        if (req.method() != http::verb::get) return Respond(req, http::status::method_not_allowed, "GET only\n");
        if (req.target() == "/healthz") {
            // A health check sees the node as unavailable as soon as it drains, while its
            // connections are still leaving.
            if (node.draining) return Respond(req, http::status::service_unavailable, "draining\n");
            return Respond(req, http::status::ok, "ok\n");
        }
        if (req.target() == "/metrics")
            return Respond(req, http::status::ok, node.metrics.Text(), "text/plain; version=0.0.4");
        Respond(req, http::status::not_found, "no such endpoint\n");
    }

    void Respond(const http::request<http::string_body>& req, http::status status, std::string body,
                 const char* type = "text/plain") {
        // Shared because the write runs after this function has returned; the handler's copy keeps
        // the response alive until then.
        auto res = std::make_shared<http::response<http::string_body>>(status, req.version());
        res->set(http::field::server, "ironvale-server/" IRONVALE_VERSION);
        res->set(http::field::content_type, type);
        res->keep_alive(req.keep_alive());
        res->body() = std::move(body);
        // Sets the content length from the body, so it has to come after the body is in place.
        res->prepare_payload();
        http::async_write(stream, *res, [self = this->shared_from_this(), res](beast::error_code ec, size_t) {
            if (ec) return;
            if (res->keep_alive()) return self->Read();
            if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
                beast::error_code ignored;
                // Ends only the sending half, so the response can still arrive before the
                // connection goes.
                self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
            } else {
                // TLS ends with its own close_notify before the socket goes.
                beast::get_lowest_layer(self->stream).expires_after(std::chrono::seconds(5));
                self->stream.async_shutdown([self](beast::error_code) {});
            }
        });
    }

    Server::Impl& node;
    Stream stream;
    std::string peer;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
};

}  // namespace

// Takes one connection, starts its session and waits for the next. Once the node drains or stops
// it returns without waiting again, which is how accepting ends.
void Server::Impl::Accept() {
    acceptor.async_accept(io, [this](beast::error_code ec, tcp::socket socket) {
        if (stopped || draining) return;
        if (!ec) {
            beast::error_code e;
            // Turns Nagle's algorithm off, as inputs are a few bytes each and should not be held
            // back to be joined with later ones.
            socket.set_option(tcp::no_delay(true), e);
            const auto ep = socket.remote_endpoint(e);
            const std::string peer = e ? "?" : ep.address().to_string() + ":" + std::to_string(ep.port());
            if (tls) {
                using S = beast::ssl_stream<beast::tcp_stream>;
                std::make_shared<HttpSession<S>>(*this, S(beast::tcp_stream(std::move(socket)), *tls), peer)->Run();
            } else {
                std::make_shared<HttpSession<beast::tcp_stream>>(*this, beast::tcp_stream(std::move(socket)), peer)
                    ->Run();
            }
        } else if (ec == asio::error::no_descriptors) {
            Log("accept_failed", {{"message", ec.message()}});
        }
        Accept();
    });
}

// ---- the public face ----------------------------------------------------------------------------

Server::Server(asio::io_context& io, ServerOptions options) : impl(std::make_unique<Impl>(io, std::move(options))) {}
// Clears the connections while Impl is still whole, because each session holds a reference to it.
// Handlers that look at stopped then do nothing.
Server::~Server() {
    impl->stopped = true;
    impl->conns.clear();
}

// Brings the node up, throwing with a readable reason when something in its options or
// surroundings does not fit. It must run before the io thread does: the store is used directly
// here, and the calls that Listen, Beat, Sweep and Accept leave behind are answered once the loop
// runs.
void Server::Start() {
    Impl& s = *impl;
    if (s.options.quiet) SetLogQuiet(true);
    s.nodeId = s.options.nodeId.empty() ? RandomHex(6) : s.options.nodeId;
    // True when exactly one of the two is given.
    if (s.options.tlsCert.empty() != s.options.tlsKey.empty())
        throw std::runtime_error("--tls-cert and --tls-key go together");
    if (!s.options.tlsCert.empty()) {
        s.tls.emplace(ssl::context::tls_server);
        // With these versions switched off, TLS 1.2 and later remain.
        s.tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                           ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        beast::error_code ec;
        s.tls->use_certificate_chain_file(s.options.tlsCert, ec);
        if (ec) throw std::runtime_error("cannot read the certificate " + s.options.tlsCert + ": " + ec.message());
        s.tls->use_private_key_file(s.options.tlsKey, ssl::context::pem, ec);
        if (ec) throw std::runtime_error("cannot read the key " + s.options.tlsKey + ": " + ec.message());
    }
    s.store = std::make_unique<Store>(OpenDb(s.options.store), s.nodeId);
    s.store->Migrate();
    // Started again after a crash: the players it held then are told offline to their friends,
    // unless they are on another node by now.
    std::vector<std::string> forgotten = s.store->ForgetOwnSessions();
    const auto elsewhere = s.store->Online(forgotten);
    std::erase_if(forgotten, [&](const std::string& id) { return elsewhere.count(id) > 0; });
    const std::vector<LostMatch> lost = s.store->ForgetOwnMatches();
    // Kept for as long as the node runs, so a player who asks to join one of these matches is told
    // it was lost.
    for (const auto& m : lost) s.lostHere.insert(m.id);

    beast::error_code ec;
    // Takes a numeric address only; a host name is refused, not looked up.
    const auto addr = asio::ip::make_address(s.options.host, ec);
    if (ec) throw std::runtime_error("not an address to listen on: " + s.options.host);
    const tcp::endpoint ep(addr, s.options.port);
    s.acceptor.open(ep.protocol(), ec);
    // Lets a restarted node bind its port while connections of the one before are still in
    // TIME_WAIT. Each step runs only if the last one worked, so ec keeps the first failure for the
    // message below.
    if (!ec) s.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(ep, ec);
    if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        throw std::runtime_error("cannot listen on " + s.options.host + ":" + std::to_string(s.options.port) + ": " +
                                 ec.message());
    // Asked of the socket, because a configured port of 0 lets the system choose one.
    const uint16_t port = s.acceptor.local_endpoint().port();
    if (!s.options.publicAddress.empty()) {
        s.address = s.options.publicAddress;
    } else {
        const std::string host = addr.is_v6() ? "[" + s.options.host + "]" : s.options.host;
        s.address = std::string(s.tls ? "wss://" : "ws://") + host + ":" + std::to_string(port) + "/";
    }
    // The store is the store thread's from here on.
    const std::string engine = s.store->db().Engine();
    const int schema = s.store->SchemaVersion();
    // Comes first, because Publish drops events while there is no listener, and Gone and Lost have
    // news for players on other nodes.
    s.Listen(true);
    s.Beat();
    s.Gone(forgotten);
    s.Lost(lost);
    s.Sweep();
    s.Accept();
    s.Log("listening", {{"host", s.options.host},
                        {"port", port},
                        {"address", s.address},
                        {"store", engine},
                        {"schema", schema},
                        {"tls", bool(s.tls)}});
}

uint16_t Server::Port() const {
    beast::error_code ec;
    const auto ep = impl->acceptor.local_endpoint(ec);
    // 0 when the acceptor is not open, before Start or after the node has stopped listening.
    return ec ? 0 : ep.port();
}
const std::string& Server::Address() const { return impl->address; }
const std::string& Server::NodeId() const { return impl->nodeId; }
const Metrics& Server::metrics() const { return impl->metrics; }
bool Server::Draining() const { return impl->draining; }

// Posted to the io thread, so it may be called from another one. Closing the acceptor ends new
// arrivals; the node then stops when the last connection has left or the drain time is over,
// whichever is first.
void Server::Drain() {
    asio::post(impl->io, [s = impl.get()] {
        if (s->draining || s->stopped) return;
        s->draining = true;
        s->Log("draining", {{"connections", s->conns.size()}, {"matches", s->matches.size()}});
        beast::error_code ec;
        s->acceptor.close(ec);
        // A match cannot follow its players to another node: they hear it is over, then reconnect.
        s->EndAllMatches();
        // After the matches have ended, so each player's match_end is queued before the close
        // frame.
        for (auto& [id, c] : std::unordered_map<uint64_t, std::shared_ptr<Conn>>(s->conns))
            s->CloseWith(*c, CloseCode::ServiceRestart, "server restarting: reconnect");
        if (s->conns.empty()) return s->Finish();
        s->drainTimer.expires_after(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s->options.drainSeconds)));
        s->drainTimer.async_wait([s](beast::error_code e) {
            if (!e) s->Finish();
        });
    });
}

void Server::Stop() {
    asio::post(impl->io, [s = impl.get()] {
        // Set without any waiting for clients. It also keeps the closing connections from starting
        // rejoin clocks and from being reported offline to friends.
        s->draining = true;
        s->Finish();
    });
}

}  // namespace iv::server
