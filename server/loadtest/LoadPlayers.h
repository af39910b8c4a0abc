// ironvale-loadtest's players: N simulated clients against one node on a loopback address. In
// pairs they sign up, befriend, invite, accept and play a match, each side sending an input
// every 1/rate s; each side checks what it receives of the other's inputs (lost, duplicated,
// reordered) and how long an input took from its sender to the other player (relay latency, the
// server's work plus both ends' sockets). Bounded: the run ends after its set-up limit and its
// play time, whatever happens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iv::server {

struct LoadOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 8090;
    int players = 20;                // even: one match per two
    double seconds = 10;             // of play, after every match is ready
    double rate = 60;                // inputs a second, each side
    int threads = 1;                 // client io threads (pairs are spread over them)
    double setupSeconds = 60;        // sign-up, friends, invitations and joins must be done by then
    double hashEvery = 1;            // seconds between state hashes (the same on both sides)
    double connectPerSecond = 2000;  // how fast the connections are opened
    double graceSeconds = 1;         // after the last input, for those still on their way
    bool reconnect = false;          // a lost connection is made again (a node restarted under load)
    // The client threads spin instead of sleeping in the kernel: on loopback, every send of the
    // server to a sleeping client thread pays that thread's wake-up on the server's own core,
    // which a server on a real network never pays.
    bool busyPoll = false;
    int firstPlayer = 0;  // the number of this share's first player (one process of several)
    int ratings = 0;      // the first so many players submit this recording's score
    std::string recording;
    int64_t level = 1, score = 0;
};

struct LoadReport {
    int connected = 0;       // connections that signed in
    int held = 0;            // still open at the end
    int matchesPlaying = 0;  // matches that reached match_ready
    uint64_t sent = 0, received = 0, lost = 0, duplicated = 0, reordered = 0;
    uint64_t matchEnds = 0;  // match_end received during play (a hash mismatch would be one)
    uint64_t dropped = 0, reconnected = 0, matchesGone = 0, ratingsAccepted = 0, ratingsRefused = 0;
    double reconnectMaxMs = 0;
    double p50 = 0, p99 = 0, max = 0;  // relay latency, milliseconds
    std::vector<float> latencyMs;      // every input's, sorted: what p50, p99 and max come from
    double setupSeconds = 0, playSeconds = 0;
    std::string firstError;
    std::string Text() const;
};

LoadReport RunLoad(const LoadOptions& options);

// The players of one run split over several processes (each its own share of the pairs): each
// process's report in bytes down a pipe, and the whole run's report from all of them, its
// latency percentiles taken over every process's inputs together.
std::string ReportBytes(const LoadReport& report);
std::optional<LoadReport> ReportFromBytes(const std::string& bytes);
LoadReport MergeReports(const std::vector<LoadReport>& reports);

}  // namespace iv::server
