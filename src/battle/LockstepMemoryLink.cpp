/*
 * Plays a two-sided match inside one process: each end turns calls into messages, queues hold them
 * until they are due, and a relay logs inputs, compares hashes and ends the match. Nothing moves
 * by itself: polling either end pumps what both sides sent up to that time, then hands out that
 * end's due events. The relay works at each message's due time, not the poll's, so a late poll
 * does not add to the delay of its answers.
 */
#include "battle/LockstepMemoryLink.h"

#include <algorithm>

namespace iv {

class MemoryMatch::End final : public MatchLink {
public:
    End(MemoryMatch& match, int side, uint32_t from) : match(match), side(side), from(from) {}

    void SendInput(uint32_t frame, uint16_t buttons) override {
        Message m;
        m.event.kind = LinkEvent::Kind::Input;
        m.event.frame = frame;
        m.event.buttons = buttons;
        Send(std::move(m));
    }
    void SendHash(uint32_t frame, uint64_t hash) override {
        Message m;
        m.hash = true;
        m.event.frame = frame;
        m.hashValue = hash;
        Send(std::move(m));
    }
    void SendPing() override {
        Message m;
        m.ping = true;
        Send(std::move(m));
    }
    void Leave() override {
        Message m;
        m.leave = true;
        Send(std::move(m));
    }
    void Rejoin(uint32_t last) override {
        Message m;
        m.join = true;
        m.from = last;
        Send(std::move(m));
    }
    void Poll(double now, std::vector<LinkEvent>& out) override {
        lastSeen = std::max(lastSeen, now);
        // The join waits for the first poll because in the constructor ends does not hold this
        // object yet, so Current() would be false and Send would drop it.
        if (!askedToJoin) {
            askedToJoin = true;
            Rejoin(from);
        }
        match.Pump(now);
        // Checked after the pump: a replaced end must not take events from the queue its successor
        // now reads.
        if (!Current()) return;
        if (reconnected) {
            reconnected = false;
            out.push_back(LinkEvent{LinkEvent::Kind::Reconnected, side, 0, 0, {}});
        }
        auto& queue = match.down[static_cast<size_t>(side)];
        while (!queue.empty() && queue.front().due <= now) {
            out.push_back(std::move(queue.front().event));
            queue.pop_front();
        }
    }
    bool Current() const { return match.ends[static_cast<size_t>(side)].get() == this && connected; }
    bool connected = true;
    bool reconnected = false;

private:
    void Send(Message m) {
        // The relay's clock may be ahead of this end's last poll when the other end was polled
        // later; the larger one keeps a message from being sent in the past.
        if (Current()) match.FromClient(side, std::max(lastSeen, match.clock), std::move(m));
    }

    MemoryMatch& match;
    int side;
    uint32_t from;
    bool askedToJoin = false;
    double lastSeen = 0;
};

MemoryMatch::MemoryMatch(uint64_t seed) : random(seed) {
    for (int s = 0; s < 2; ++s) ends[static_cast<size_t>(s)] = std::make_unique<End>(*this, s, 0);
}

MemoryMatch::~MemoryMatch() = default;

MatchLink& MemoryMatch::Link(int side) { return *ends[static_cast<size_t>(side == 1)]; }

// The delay counts once each way: 0.05 s makes a ping take 0.1 s. Messages already queued keep
// their due times.
void MemoryMatch::SetDelay(int side, double seconds, double jitterSeconds) {
    delay[static_cast<size_t>(side)] = std::max(0.0, seconds);
    jitter[static_cast<size_t>(side)] = std::max(0.0, jitterSeconds);
}

void MemoryMatch::Stall(int side, double until) {
    const auto s = static_cast<size_t>(side);
    stalledUntil[s] = until;
    for (auto* queue : {&up[s], &down[s]})
        for (Message& m : *queue) m.due = std::max(m.due, until);
    // Raised as well, so messages sent later still queue behind the ones held back.
    lastUp[s] = std::max(lastUp[s], until);
    lastDown[s] = std::max(lastDown[s], until);
}

// With delay 0.05 and jitter 0.02, a message sent at 1.00 is due between 1.03 and 1.07, but not
// before an earlier one due at 1.06.
double MemoryMatch::Transit(int side, double now, double after) {
    const auto s = static_cast<size_t>(side);
    double spread = 0;
    if (jitter[s] > 0) spread = std::uniform_real_distribution<double>(-jitter[s], jitter[s])(random);
    // In order, like a stream: nothing overtakes what was sent before it.
    return std::max({now + std::max(0.0, delay[s] + spread), after, stalledUntil[s]});
}

void MemoryMatch::FromClient(int side, double now, Message m) {
    const auto s = static_cast<size_t>(side);
    m.due = lastUp[s] = Transit(side, now, lastUp[s]);
    up[s].push_back(std::move(m));
}

void MemoryMatch::ToClient(int side, double now, LinkEvent e) {
    const auto s = static_cast<size_t>(side);
    // An absent side gets nothing queued; the inputs it misses come from the log when it joins
    // again.
    if (!present[s]) return;
    Message m;
    m.event = std::move(e);
    m.due = lastDown[s] = Transit(side, now, lastDown[s]);
    down[s].push_back(std::move(m));
}

// Relays due messages of both sides merged by due time, side 0 first on a tie, so the outcome does
// not depend on which end is polled.
void MemoryMatch::Pump(double now) {
    for (;;) {
        int side = -1;
        for (int s = 0; s < 2; ++s) {
            const auto& q = up[static_cast<size_t>(s)];
            if (!q.empty() && q.front().due <= now &&
                (side < 0 || q.front().due < up[static_cast<size_t>(side)].front().due))
                side = s;
        }
        // The rejoin limit is tested at the next message's time, before relaying it, so a join
        // that arrives too late finds the match already over.
        const double at = side < 0 ? now : up[static_cast<size_t>(side)].front().due;
        for (int s = 0; s < 2; ++s)
            if (!over && goneAt[static_cast<size_t>(s)] >= 0 && at - goneAt[static_cast<size_t>(s)] >= kRejoinSeconds)
                Finish("you did not come back in time", "the other player did not come back in time", s, at);
        if (side < 0) break;
        Message m = std::move(up[static_cast<size_t>(side)].front());
        up[static_cast<size_t>(side)].pop_front();
        clock = std::max(clock, m.due);
        Relay(side, m, m.due);
    }
    clock = std::max(clock, now);
}

void MemoryMatch::Relay(int side, const Message& m, double now) {
    const auto s = static_cast<size_t>(side);
    const int other = 1 - side;
    // Joined goes first and tells the client how much of its own log to expect. With logs of 120
    // and 118 frames and from 115, side 0 gets Joined with frame 121, then its frames 116 to 120
    // and the other's 116 to 118.
    if (m.join) {
        if (over) return;
        present[s] = true;
        goneAt[s] = -1;
        LinkEvent joined;
        joined.kind = LinkEvent::Kind::Joined;
        joined.side = side;
        joined.frame = static_cast<uint32_t>(log[s].size() + 1);
        ToClient(side, now, joined);
        for (int t = 0; t < 2; ++t)
            for (uint32_t f = m.from + 1; f <= log[static_cast<size_t>(t)].size(); ++f)
                ToClient(side, now, LinkEvent{LinkEvent::Kind::Input, t, f, log[static_cast<size_t>(t)][f - 1], {}});
        if (joinedOnce[s]) ToClient(other, now, LinkEvent{LinkEvent::Kind::PeerBack, other, 0, 0, {}});
        joinedOnce[s] = true;
        return;
    }
    if (m.ping) return ToClient(side, now, LinkEvent{LinkEvent::Kind::Pong, side, 0, 0, {}});
    if (over) return;
    if (m.leave) return Finish("you left", "the other player left", side, now);
    if (m.hash) {
        auto& theirs = hashes[static_cast<size_t>(other)];
        // The first hash of a frame is stored and the second compared with it; a match also erases
        // the older ones.
        if (auto t = theirs.find(m.event.frame); t != theirs.end()) {
            if (t->second != m.hashValue) {
                const std::string why =
                    "the two games went apart: their state hashes differ at frame " + std::to_string(m.event.frame);
                return Finish(why, why, side, now);
            }
            theirs.erase(theirs.begin(), std::next(t));
            return;
        }
        hashes[s][m.event.frame] = m.hashValue;
        return;
    }
    auto& own = log[s];
    if (m.event.frame <= own.size()) return;  // sent again after a rejoin
    if (m.event.frame != own.size() + 1) {
        const std::string why =
            "input of frame " + std::to_string(m.event.frame) + " after frame " + std::to_string(own.size());
        return Finish(why, why, side, now);
    }
    own.push_back(m.event.buttons);
    ToClient(other, now, LinkEvent{LinkEvent::Kind::Input, side, m.event.frame, m.event.buttons, {}});
}

// The first ending wins. Ended travels like any other event, behind those already queued, and an
// absent side gets none.
void MemoryMatch::Finish(const std::string& forSide, const std::string& forOther, int side, double now) {
    if (over) return;
    over = true;
    reason = forSide;
    for (int s = 0; s < 2; ++s)
        ToClient(s, now, LinkEvent{LinkEvent::Kind::Ended, s, 0, 0, s == side ? forSide : forOther});
}

// Messages due by now still reach the relay; those left in either direction are lost, and the
// rejoin time starts.
void MemoryMatch::Drop(int side, double now) {
    Pump(now);
    const auto s = static_cast<size_t>(side);
    present[s] = false;
    goneAt[s] = now;
    up[s].clear();
    down[s].clear();
    ends[s]->connected = false;
    ToClient(1 - side, now, LinkEvent{LinkEvent::Kind::PeerLeft, 1 - side, 0, 0, {}});
}

// The relay counts the side as absent until the client answers Reconnected with Rejoin and that
// join arrives.
void MemoryMatch::Reconnect(int side) {
    End& end = *ends[static_cast<size_t>(side)];
    end.connected = true;
    end.reconnected = true;
}

MatchLink& MemoryMatch::Rejoin(int side, uint32_t from, double now) {
    Pump(now);
    const auto s = static_cast<size_t>(side);
    if (present[s]) Drop(side, now);
    // The old end is kept alive because callers may still hold the reference Link() gave them; its
    // sends are now dropped.
    retired.push_back(std::move(ends[s]));
    ends[s] = std::make_unique<End>(*this, side, from);
    return *ends[s];
}

}  // namespace iv
