// MemoryMatch: the relay of one match and its two connections in memory, for tests and tools.
// It keeps the match as the play server does (each side's inputs in order, a gap ends the match,
// the hashes compared, the log replayed to a side that joins again, the rejoin time) and carries
// every message with a delay and a jitter of its own, in order, like a stream. A stall holds
// everything to and from one side for a while. Time is the caller's: Poll(now) delivers what is
// due by then, so a test runs on a clock it moves.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/Lockstep.h"

namespace iv {

class MemoryMatch {
public:
    static constexpr double kRejoinSeconds = 30;

    explicit MemoryMatch(uint64_t seed = 1);

    // Side 0's or 1's connection; it joins the match on its first poll.
    MatchLink& Link(int side);
    // One way, each direction, for messages sent from now on.
    void SetDelay(int side, double seconds, double jitterSeconds = 0);
    // Nothing reaches or leaves the side until `until` (what waits arrives then, in order).
    void Stall(int side, double until);
    // The side's connection goes: what was on its way to or from it is lost, the other side
    // hears it left, and the rejoin time runs.
    void Drop(int side, double now);
    // The dropped connection is back: its game hears Reconnected and asks to join again.
    void Reconnect(int side);
    // A game that started again joins from `from` over a new link; the old link is no longer
    // answered. Returns the new link.
    MatchLink& Rejoin(int side, uint32_t from, double now);
    // Moves the relay on to now (a link's Poll does it too).
    void Pump(double now);

    bool Over() const { return over; }
    const std::string& EndReason() const { return reason; }
    size_t Frames(int side) const { return log[static_cast<size_t>(side)].size(); }

private:
    struct Message {
        double due = 0;
        LinkEvent event;
        bool hash = false, ping = false, leave = false, join = false;
        uint64_t hashValue = 0;
        uint32_t from = 0;
    };
    class End;

    void FromClient(int side, double now, Message m);
    void ToClient(int side, double now, LinkEvent e);
    void Relay(int side, const Message& m, double now);
    void Finish(const std::string& forSide, const std::string& forOther, int side, double now);
    double Transit(int side, double now, double after);

    std::mt19937_64 random;
    std::array<std::unique_ptr<End>, 2> ends;
    std::vector<std::unique_ptr<End>> retired;    // kept so a dropped link stays valid, unanswered
    std::array<std::deque<Message>, 2> up, down;  // to the relay from a side, to a side
    std::array<double, 2> delay{}, jitter{}, stalledUntil{};
    std::array<double, 2> lastUp{}, lastDown{};
    std::array<bool, 2> present{}, joinedOnce{};
    std::array<double, 2> goneAt{-1, -1};
    std::array<std::vector<uint16_t>, 2> log;
    std::array<std::map<uint32_t, uint64_t>, 2> hashes;
    bool over = false;
    std::string reason;
    double clock = 0;

public:
    MemoryMatch(const MemoryMatch&) = delete;
    MemoryMatch& operator=(const MemoryMatch&) = delete;
    ~MemoryMatch();
};

}  // namespace iv
