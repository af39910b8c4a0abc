/*
 * Runs simulated players in pairs against a server over WebSocket and measures how well it relays
 * their inputs. RunLoad deals the pairs to threads, each with its own io_context and Tally, so
 * that a pair's state is touched by one thread at a time and needs no lock. Server messages drive
 * a pair from sign-in through friendship and invitation into a match; then a timer sends numbered
 * frames, and the receiving side compares arrival with the noted send time. After counting, the
 * threads are joined and the tallies become one LoadReport, which can travel as bytes and be
 * merged.
 */
#include "LoadPlayers.h"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <utility>

#include "Protocol.h"
#include "Secrets.h"

namespace iv::server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string HostOf(const LoadOptions& o) { return o.host + ":" + std::to_string(o.port); }

struct Tally {
    uint64_t sent = 0, received = 0, lost = 0, duplicated = 0, reordered = 0, matchEnds = 0;
    int connected = 0, held = 0;
    std::vector<float> latencyMs;
    uint64_t dropped = 0, reconnected = 0, matchesGone = 0, ratingsAccepted = 0, ratingsRefused = 0;
    std::vector<float> reconnectMs;
    std::string firstError;
    void Error(const std::string& e) {
        if (firstError.empty()) firstError = e;
    }
};

struct Shared {
    LoadOptions options;
    // Goes into the device names, so that players of separate runs sign in as different devices.
    std::string run = RandomHex(4);
    std::atomic<int> readyPairs{0};
    std::atomic<bool> stopping{false};
};

struct Pair;

// One simulated client. It must be owned by a shared_ptr: its network handlers capture
// shared_from_this() and so keep it alive while an operation is pending.
class Player : public std::enable_shared_from_this<Player> {
public:
    Player(asio::io_context& io, Shared& shared, Tally& tally, Pair& pair, int side)
        : io(io), shared(shared), tally(tally), pair(pair), side(side) {}

    void Connect();
    void SendJson(const std::string& type, Json fields = Json::object()) {
        Queue(Control(type, std::move(fields)), false);
    }
    void SendInput(uint32_t frame) {
        auto b = EncodeInput(frame, uint16_t(frame * 7 + side));
        Queue(std::string(reinterpret_cast<const char*>(b.data()), b.size()), true);
    }
    void SendHash(uint32_t frame) {
        // No side goes in, so both players report the same hash for the same frame; the product
        // wraps at 64 bits.
        auto b = EncodeHash(frame, uint64_t(frame) * 0x9E3779B97F4A7C15ULL);
        Queue(std::string(reinterpret_cast<const char*>(b.data()), b.size()), true);
    }
    void Close() {
        // Called from RunLoad's thread, so the work is posted to the thread that owns the socket.
        // The retry timer is cancelled first, and the socket is closed without a WebSocket closing
        // handshake.
        asio::post(io, [self = shared_from_this()] {
            self->retry.cancel();
            if (!self->open || !self->ws) return;
            beast::error_code ec;
            beast::get_lowest_layer(*self->ws).socket().close(ec);
        });
    }
    void Count(uint32_t framesSentByOther);

    bool open = false;
    bool ready = false;
    bool inMatch = false;  // joined, and not lost since
    int index = 0;         // the player's number in the run
    // Empty until the first welcome; Lost takes an empty id to mean there is no account to sign in
    // to again.
    std::string id, secret;
    std::string match, token;
    std::vector<uint8_t> seen;  // seen[f]: the other side's frame f arrived
    uint32_t highest = 0;

private:
    void Queue(std::string data, bool binary) {
        if (!open) return;
        out.emplace_back(std::move(data), binary);
        // Beast allows one pending write per stream, so a message queued during a write waits for
        // that write's handler.
        if (!writing) Write();
    }
    void Write() {
        writing = true;
        ws->binary(out.front().second);
        // The buffer points into out's front element, which therefore stays queued until the
        // handler pops it; adding at a deque's end does not move it.
        ws->async_write(asio::buffer(out.front().first),
                        [self = shared_from_this(), gen = generation](beast::error_code ec, size_t) {
                            if (gen != self->generation) return;  // a connection given up for a new one
                            self->out.pop_front();
                            self->writing = false;
                            if (ec) return;
                            if (!self->out.empty()) self->Write();
                        });
    }
    void Read();
    void OnText(const Json& j);
    void OnInput(const RelayedInput& in);
    void Lost(const beast::error_code& ec);

    asio::io_context& io;
    Shared& shared;
    Tally& tally;
    Pair& pair;
    int side;
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws;
    beast::flat_buffer buffer;
    std::deque<std::pair<std::string, bool>> out;
    bool writing = false;
    // Raised by each Connect; a handler holds the value it started with and does nothing once they
    // differ.
    int generation = 0;
    bool reconnecting = false;
    Clock::time_point lostAt;
    asio::steady_timer retry{io};
};

// Two players matched with each other. Both run on the same io_context as tick, so each may read
// the other's fields directly.
struct Pair {
    Pair(asio::io_context& io) : tick(io) {}
    std::array<std::shared_ptr<Player>, 2> players;
    int signedIn = 0, joined = 0;
    asio::steady_timer tick;
    Clock::time_point start;
    uint32_t frame = 0, frames = 0, hashEvery = 60;
    // sentAt[s][f] is when side s sent frame f; a default time point means it was not sent.
    std::array<std::vector<Clock::time_point>, 2> sentAt;
    bool counted = false;

    void Play(double offset, uint32_t totalFrames, double rate, uint32_t hashFrames) {
        frames = totalFrames;
        hashEvery = std::max<uint32_t>(1, hashFrames);
        for (auto& s : sentAt) s.assign(frames + 2, Clock::time_point{});
        start = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(offset));
        period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        Next();
    }

    void Next() {
        if (frame >= frames) return;
        // Each deadline is counted from start, not from the last tick, so a late tick does not
        // shift the later ones; missed ones are made up at once.
        tick.expires_at(start + period * (frame + 1));
        // Captures a bare this: the Pair must outlive the io threads, which RunLoad joins before
        // the pairs are destroyed.
        tick.async_wait([this](beast::error_code ec) {
            if (ec) return;
            ++frame;
            const auto now = Clock::now();
            for (int s = 0; s < 2; ++s) {
                if (!players[s]->open || !players[s]->inMatch) continue;
                sentAt[s][frame] = now;
                players[s]->SendInput(frame);
                if (frame % hashEvery == 0) players[s]->SendHash(frame);
            }
            Next();
        });
    }

    Clock::duration period{};
};

void Player::Connect() {
    auto self = shared_from_this();
    // From here on handlers of the earlier connection return without acting. What they left,
    // queued messages and half-read bytes, is cleared so that it cannot mix into the new stream.
    ++generation;
    out.clear();
    writing = false;
    buffer.consume(buffer.size());
    ws = std::make_unique<websocket::stream<beast::tcp_stream>>(io);
    // One limit of 30 seconds covers connect and handshake; it is lifted after the handshake, as
    // it would otherwise cut a running match.
    beast::get_lowest_layer(*ws).expires_after(std::chrono::seconds(30));
    beast::get_lowest_layer(*ws).async_connect(
        tcp::endpoint(asio::ip::make_address(shared.options.host), shared.options.port),
        [self, gen = generation](beast::error_code ec) {
            if (gen != self->generation) return;
            if (ec) return self->Lost(ec);
            // Inputs are small packets; with Nagle's algorithm on they could be held back, and the
            // wait would show up as relay latency.
            beast::get_lowest_layer(*self->ws).socket().set_option(tcp::no_delay(true), ec);
            self->ws->async_handshake(HostOf(self->shared.options), "/", [self, gen](beast::error_code e) {
                if (gen != self->generation) return;
                if (e) return self->Lost(e);
                beast::get_lowest_layer(*self->ws).expires_never();
                self->open = true;
                if (self->reconnecting)
                    self->SendJson("hello", {{"id", self->id}, {"secret", self->secret}});
                else
                    self->SendJson("hello", {{"device", "load-" + self->shared.run + "-" + std::to_string(self->index)},
                                             {"nick", "Load" + std::to_string(self->index)}});
                self->Read();
            });
        });
}

// A lost connection: given up, or (with reconnect on) made again after a pause, signing in with
// the account's secret and joining the match again where it was.
void Player::Lost(const beast::error_code& ec) {
    const bool wasOpen = open;
    open = false;
    inMatch = false;
    if (shared.stopping) return;
    if (!shared.options.reconnect || id.empty()) return tally.Error("connection lost: " + ec.message());
    // Only the loss of an open connection counts and starts the clock. A failed new attempt also
    // comes through here, tries again after 250 ms and leaves lostAt, so the reconnect time runs
    // from the drop.
    if (wasOpen) {
        ++tally.dropped;
        lostAt = Clock::now();
    }
    reconnecting = true;
    retry.expires_after(std::chrono::milliseconds(250));
    retry.async_wait([self = shared_from_this()](beast::error_code e) {
        if (!e && !self->shared.stopping) self->Connect();
    });
}

void Player::Read() {
    ws->async_read(buffer, [self = shared_from_this(), gen = generation](beast::error_code ec, size_t) {
        if (gen != self->generation) return;
        if (ec) return self->Lost(ec);
        const std::string data = beast::buffers_to_string(self->buffer.cdata());
        self->buffer.consume(self->buffer.size());
        if (self->ws->got_binary()) {
            if (auto in = DecodeRelayedInput(data)) self->OnInput(*in);
        } else {
            // Parsing without exceptions gives a discarded value for bad text, which OnText
            // reports because it is no object.
            self->OnText(Json::parse(data, nullptr, false));
        }
        self->Read();
    });
}

void Player::OnText(const Json& j) {
    if (!j.is_object()) return tally.Error("not JSON from the server");
    const std::string t = j.value("t", "");
    Player& other = *pair.players[1 - side];
    // Must come before the plain welcome: a returning player keeps its id and is not counted as
    // signed in again, which would upset pair.signedIn. It asks to join from the highest frame it
    // has seen.
    if (t == "welcome" && reconnecting) {
        reconnecting = false;
        ++tally.reconnected;
        tally.reconnectMs.push_back(float(std::chrono::duration<double, std::milli>(Clock::now() - lostAt).count()));
        if (!match.empty()) SendJson("match_join", {{"match", match}, {"token", token}, {"from", highest}});
    } else if (t == "welcome") {
        id = j.value("id", "");
        secret = j.value("secret", "");
        ++tally.connected;
        if (index < shared.options.ratings && !shared.options.recording.empty())
            SendJson("rating_submit", {{"level", shared.options.level},
                                       {"score", shared.options.score},
                                       {"recording", shared.options.recording}});
        // The second sign-in starts the chain from side 0, since only then are both ids known. The
        // accept, the invitation and match_join then follow from the server's events.
        if (++pair.signedIn == 2) pair.players[0]->SendJson("friend_request", {{"id", pair.players[1]->id}});
    } else if (t == "friend_event") {
        if (j.value("kind", "") == "request") SendJson("friend_accept", {{"id", other.id}});
        if (j.value("kind", "") == "accepted") SendJson("invite", {{"id", other.id}});
    } else if (t == "invitation") {
        SendJson("invite_accept", {{"invitation", j.value("invitation", "")}});
    } else if (t == "match_start") {
        match = j.value("match", "");
        token = j.value("token", "");
        SendJson("match_join", {{"match", match}, {"token", token}});
    } else if (t == "match_ready") {
        ready = true;
        inMatch = true;
        if (++pair.joined == 2) ++shared.readyPairs;
    } else if (t == "match_end") {
        ++tally.matchEnds;
        tally.Error("match ended: " + j.value("reason", ""));
    } else if (t == "reply" && j.value("re", "") == "rating_submit") {
        j.value("ok", false) ? ++tally.ratingsAccepted : ++tally.ratingsRefused;
        if (!j.value("ok", false)) tally.Error("rating refused: " + j.value("error", ""));
    } else if (t == "reply" && j.value("re", "") == "match_join" && !j.value("ok", false)) {
        ++tally.matchesGone;  // the node that held it is gone
        match.clear();
    } else if (t == "reply" && j.value("re", "") == "match_join") {
        inMatch = true;
    } else if (t == "reply" && !j.value("ok", true)) {
        tally.Error(j.value("re", "") + ": " + j.value("error", ""));
    }
}

void Player::OnInput(const RelayedInput& in) {
    const auto now = Clock::now();
    // Grows with 1024 spare entries, so that it is not resized on each frame: frame 0 gives 1024,
    // frame 1024 gives 2048.
    if (in.frame >= seen.size()) seen.resize(in.frame + 1024, 0);
    if (seen[in.frame]) {
        ++tally.duplicated;
        return;
    }
    seen[in.frame] = 1;
    ++tally.received;
    // For arrivals 5, 7, 6 the 6 counts as reordered; highest stays 7.
    if (in.frame < highest) ++tally.reordered;
    highest = std::max(highest, in.frame);
    const auto& sent = pair.sentAt[1 - side];
    if (in.frame < sent.size() && sent[in.frame] != Clock::time_point{})
        tally.latencyMs.push_back(float(std::chrono::duration<double, std::milli>(now - sent[in.frame]).count()));
}

void Player::Count(uint32_t framesSentByOther) {
    if (open) ++tally.held;
    uint32_t got = 0;
    // seen holds 0 or 1, so the sum is the number of distinct frames that arrived. Frames past the
    // end of seen never came: 100 sent and 97 seen adds 3 to lost.
    for (uint32_t f = 1; f <= framesSentByOther && f < seen.size(); ++f) got += seen[f];
    tally.lost += framesSentByOther - got;
}

std::vector<uint64_t> EachCounterValues(const LoadReport& r);

void SetPercentiles(LoadReport& r) {
    const auto& l = r.latencyMs;
    if (l.empty()) return;
    // Needs latencyMs in ascending order. With 150 samples q 0.99 gives 148.5, cut to index 148;
    // the min keeps the index inside for q near 1.
    auto at = [&](double q) { return double(l[std::min(l.size() - 1, size_t(q * double(l.size())))]); };
    r.p50 = at(0.5);
    r.p99 = at(0.99);
    r.max = l.back();
}

// The counters in the order they travel, so that the byte form and the merge cannot miss one.
template <class Report, class F>
void EachCounter(Report& r, F f) {
    // ReportBytes, ReportFromBytes and MergeReports all go through this list, so a new counter is
    // added here once for them; RunLoad's sum of the tallies names its counters by hand and needs
    // its own line.
    f(r.sent), f(r.received), f(r.lost), f(r.duplicated), f(r.reordered), f(r.matchEnds), f(r.dropped);
    f(r.reconnected), f(r.matchesGone), f(r.ratingsAccepted), f(r.ratingsRefused);
}

std::vector<uint64_t> EachCounterValues(const LoadReport& r) {
    std::vector<uint64_t> v;
    EachCounter(r, [&](uint64_t x) { v.push_back(x); });
    return v;
}

}  // namespace

std::string ReportBytes(const LoadReport& r) {
    std::string out;
    // Values go out as they lie in memory, so writer and reader must agree on byte order and type
    // sizes. The percentiles are left out, as the reader works them out from the samples.
    auto put = [&out](auto v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(int64_t(r.connected)), put(int64_t(r.held)), put(int64_t(r.matchesPlaying));
    EachCounter(r, [&](uint64_t v) { put(v); });
    put(r.reconnectMaxMs), put(r.setupSeconds), put(r.playSeconds);
    put(uint64_t(r.firstError.size()));
    out += r.firstError;
    put(uint64_t(r.latencyMs.size()));
    out.append(reinterpret_cast<const char*>(r.latencyMs.data()), r.latencyMs.size() * sizeof(float));
    return out;
}

std::optional<LoadReport> ReportFromBytes(const std::string& bytes) {
    LoadReport r;
    size_t at = 0;
    bool ok = true;
    auto get = [&](auto& v) {
        // The first short read clears ok and the later calls do nothing. at never passes the end,
        // so the subtraction cannot wrap.
        if (!ok || bytes.size() - at < sizeof v) return void(ok = false);
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
    };
    int64_t connected = 0, held = 0, playing = 0;
    get(connected), get(held), get(playing);
    r.connected = int(connected), r.held = int(held), r.matchesPlaying = int(playing);
    EachCounter(r, [&](uint64_t& v) { get(v); });
    get(r.reconnectMaxMs), get(r.setupSeconds), get(r.playSeconds);
    uint64_t errorSize = 0, samples = 0;
    get(errorSize);
    // Compared with what is left rather than by adding to at, which could wrap for a huge size.
    if (!ok || errorSize > bytes.size() - at) return std::nullopt;
    r.firstError = bytes.substr(at, errorSize);
    at += errorSize;
    get(samples);
    // The samples must fill the rest exactly: with 10 bytes left and samples 2, 10 / 4 is 2 but 2
    // bytes remain, so it is refused. Dividing avoids an overflow, and the sample array is not
    // allocated before the check.
    if (!ok || samples != (bytes.size() - at) / sizeof(float) || (bytes.size() - at) % sizeof(float))
        return std::nullopt;
    r.latencyMs.resize(samples);
    std::memcpy(r.latencyMs.data(), bytes.data() + at, samples * sizeof(float));
    if (!std::is_sorted(r.latencyMs.begin(), r.latencyMs.end())) return std::nullopt;
    SetPercentiles(r);
    return r;
}

LoadReport MergeReports(const std::vector<LoadReport>& reports) {
    LoadReport all;
    for (const LoadReport& r : reports) {
        all.connected += r.connected;
        all.held += r.held;
        all.matchesPlaying += r.matchesPlaying;
        auto from = EachCounterValues(r);
        size_t i = 0;
        // Both walks use EachCounter's order, so from[i] is the same counter as v.
        EachCounter(all, [&](uint64_t& v) { v += from[i++]; });
        all.reconnectMaxMs = std::max(all.reconnectMaxMs, r.reconnectMaxMs);
        all.setupSeconds = std::max(all.setupSeconds, r.setupSeconds);
        all.playSeconds = std::max(all.playSeconds, r.playSeconds);
        if (all.firstError.empty()) all.firstError = r.firstError;
        // Both parts are sorted already, so merging them at mid keeps the whole sorted without a
        // full sort.
        const size_t mid = all.latencyMs.size();
        all.latencyMs.insert(all.latencyMs.end(), r.latencyMs.begin(), r.latencyMs.end());
        std::inplace_merge(all.latencyMs.begin(), all.latencyMs.begin() + std::ptrdiff_t(mid), all.latencyMs.end());
    }
    SetPercentiles(all);
    return all;
}

std::string LoadReport::Text() const {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(3);
    o << "connections held: " << held << " (signed in " << connected << ")\n"
      << "matches playing: " << matchesPlaying << "\n"
      << "inputs: sent " << sent << ", received " << received << ", lost " << lost << ", duplicated " << duplicated
      << ", reordered " << reordered << "\n"
      << "relay latency ms: p50 " << p50 << ", p99 " << p99 << ", max " << max << "\n"
      << "set-up " << setupSeconds << " s, play " << playSeconds << " s, match ends " << matchEnds << "\n";
    if (dropped || reconnected)
        o << "reconnects: " << dropped << " connections lost, " << reconnected << " signed in again (slowest after "
          << reconnectMaxMs << " ms), " << matchesGone << " matches gone with their node\n";
    if (ratingsAccepted || ratingsRefused)
        o << "ratings: accepted " << ratingsAccepted << ", refused " << ratingsRefused << "\n";
    if (!firstError.empty()) o << "first error: " << firstError << "\n";
    return o.str();
}

LoadReport RunLoad(const LoadOptions& options) {
    Shared shared;
    shared.options = options;
    // 7 players make 3 pairs; fewer than 2 still make one.
    const int pairs = std::max(1, options.players / 2);
    const int threads = std::max(1, options.threads);
    std::vector<std::unique_ptr<asio::io_context>> ios;
    std::vector<Tally> tallies(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) ios.push_back(std::make_unique<asio::io_context>(1));
    std::vector<std::unique_ptr<Pair>> all;
    for (int p = 0; p < pairs; ++p) {
        const int t = p % threads;
        auto pair = std::make_unique<Pair>(*ios[size_t(t)]);
        for (int s = 0; s < 2; ++s) {
            pair->players[s] = std::make_shared<Player>(*ios[size_t(t)], shared, tallies[size_t(t)], *pair, s);
            // With firstPlayer 100, pair 3 and side 1 give 107; processes given separate ranges
            // then have separate numbers.
            pair->players[s]->index = options.firstPlayer + 2 * p + s;
        }
        all.push_back(std::move(pair));
    }
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    // run() returns when a context has no work, and these start with none; the guards hold it
    // until shutdown.
    for (auto& io : ios) guards.push_back(asio::make_work_guard(*io));
    std::vector<std::thread> running;
    std::atomic<bool> spinning{options.busyPoll};
    for (auto& io : ios)
        running.emplace_back([&io, &spinning] {
            if (!spinning) return void(io->run());
            while (spinning && !io->stopped()) io->poll();
            if (!io->stopped()) io->run();
        });

    const auto t0 = Clock::now();
    // Open the connections at the set pace.
    const double gap = 1.0 / std::max(1.0, options.connectPerSecond);
    for (int p = 0; p < pairs; ++p) {
        // Two connections per pair: at 100 a second the gap is 0.01 s, so pair 50 starts after 1
        // s.
        const auto at = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(2 * p * gap));
        std::this_thread::sleep_until(at);
        Pair* pair = all[size_t(p)].get();
        asio::post(*ios[size_t(p % threads)], [pair] {
            pair->players[0]->Connect();
            pair->players[1]->Connect();
        });
    }
    const auto setupDeadline =
        t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.setupSeconds));
    // Pairs that are not ready by the deadline do not hold up the rest; the play step leaves them
    // out.
    while (shared.readyPairs < pairs && Clock::now() < setupDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    LoadReport report;
    report.setupSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    report.matchesPlaying = shared.readyPairs;

    // Play: every ready pair, their starts spread over one period so the ticks do not bunch.
    const uint32_t frames = uint32_t(options.seconds * options.rate);
    const uint32_t hashFrames = uint32_t(std::max(1.0, options.hashEvery * options.rate));
    const auto p0 = Clock::now();
    for (int p = 0; p < pairs; ++p) {
        Pair* pair = all[size_t(p)].get();
        // Four pairs at rate 60 start about 0, 4.2, 8.3 and 12.5 ms into the period.
        const double offset = (double(p) / pairs) / options.rate;
        asio::post(*ios[size_t(p % threads)], [pair, offset, frames, &options, hashFrames] {
            if (pair->players[0]->ready && pair->players[1]->ready)
                pair->Play(offset, frames, options.rate, hashFrames);
        });
    }
    // One extra period covers the latest start, and graceSeconds lets inputs still under way
    // arrive.
    std::this_thread::sleep_for(
        std::chrono::duration<double>(options.seconds + 1.0 / options.rate + options.graceSeconds));
    report.playSeconds = std::chrono::duration<double>(Clock::now() - p0).count();

    // Count on each io thread, then close.
    std::atomic<int> counted{0};
    for (int p = 0; p < pairs; ++p) {
        Pair* pair = all[size_t(p)].get();
        // Players still receive, so the counting runs on the thread that owns them.
        asio::post(*ios[size_t(p % threads)], [pair, &counted, &tallies, p, threads] {
            Tally& tally = tallies[size_t(p % threads)];
            for (int s = 0; s < 2; ++s) {
                uint32_t sentByOther = 0;
                for (uint32_t f = 1; f < pair->sentAt[1 - s].size(); ++f)
                    if (pair->sentAt[1 - s][f] != Clock::time_point{}) sentByOther = f;
                tally.sent += sentByOther;
                pair->players[s]->Count(sentByOther);
            }
            pair->tick.cancel();
            ++counted;
        });
    }
    while (counted < pairs) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Set after counting and before closing, so that Lost takes the closes for the planned end and
    // neither reports nor reconnects.
    shared.stopping = true;
    for (auto& pair : all)
        for (auto& pl : pair->players) pl->Close();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    spinning = false;
    guards.clear();
    for (auto& io : ios) io->stop();
    for (auto& t : running) t.join();

    std::vector<float> latency;
    // The threads are joined, so the tallies can be read without locks. firstError comes from the
    // lowest-numbered thread that has one, not the earliest in time.
    for (auto& t : tallies) {
        report.connected += t.connected;
        report.held += t.held;
        report.sent += t.sent;
        report.received += t.received;
        report.lost += t.lost;
        report.duplicated += t.duplicated;
        report.reordered += t.reordered;
        report.matchEnds += t.matchEnds;
        report.dropped += t.dropped;
        report.reconnected += t.reconnected;
        report.matchesGone += t.matchesGone;
        report.ratingsAccepted += t.ratingsAccepted;
        report.ratingsRefused += t.ratingsRefused;
        for (float ms : t.reconnectMs) report.reconnectMaxMs = std::max(report.reconnectMaxMs, double(ms));
        if (report.firstError.empty()) report.firstError = t.firstError;
        latency.insert(latency.end(), t.latencyMs.begin(), t.latencyMs.end());
    }
    // Samples come in order of arrival, thread by thread; SetPercentiles and MergeReports need
    // them ascending.
    std::sort(latency.begin(), latency.end());
    report.latencyMs = std::move(latency);
    SetPercentiles(report);
    return report;
}

}  // namespace iv::server
