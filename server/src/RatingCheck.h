// A rating's proof: the run's input recording (the game's --record file) played back by the
// game's own headless simulation, `ironvale --headless --replay FILE --data-dir TMP`, started as
// a child process with an argument vector (no shell), in a fresh data folder, for a bounded time.
// A child process rather than the game library in this process: a recording from outside then
// runs in its own address space and can take no more than its time and memory from the server,
// and the server does not carry the game's engine.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace iv::server {

struct RatingClaim {
    int64_t level = 0;
    int64_t score = 0;
    std::string recording;
};

struct RatingVerdict {
    bool accepted = false;
    std::string reason;  // why it was refused, in one line
    int64_t frames = 0;
    std::string stateHash;
};

struct ReplayLimits {
    std::string gameBinary;      // the ironvale executable
    double seconds = 20;         // wall time of one replay
    size_t maxOutput = 1 << 20;  // bytes read from its stdout
};

// Blocking: call it off the io thread.
RatingVerdict CheckRating(const RatingClaim& claim, const ReplayLimits& limits);

// A finished online match as the relay logged it: both sides' buttons of every frame and the
// state hashes each side sent.
struct MatchLog {
    int64_t level = 1;
    uint64_t seed = 0;
    std::array<std::string, 2> nicks;
    std::array<std::vector<uint16_t>, 2> inputs;
    std::array<std::map<uint32_t, uint64_t>, 2> hashes;
};

struct MatchVerdict {
    bool rated = false;
    std::string reason;  // why not, in one line
    std::array<int64_t, 2> scores{0, 0};
    int64_t frames = 0;
    std::string stateHash;
};

// The match played again by the game (`ironvale --headless --replay-match FILE`): rated when
// its battle reached the tally with every hash the two games sent alike. Blocking.
MatchVerdict CheckMatch(const MatchLog& log, const ReplayLimits& limits);

}  // namespace iv::server
