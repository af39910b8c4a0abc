// The figures /metrics shows, in Prometheus' text format. Only the io thread changes them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace iv::server {

class Histogram {
public:
    // Upper bounds in seconds.
    static constexpr std::array<double, 12> kBounds = {0.00005, 0.0001, 0.00025, 0.0005, 0.001, 0.0025,
                                                       0.005,   0.01,   0.025,   0.05,   0.1,   0.5};
    void Observe(double seconds);
    std::string Text(const std::string& name, const std::string& help) const;
    uint64_t Count() const { return count; }

private:
    std::array<uint64_t, kBounds.size()> buckets{};
    uint64_t count = 0;
    double sum = 0;
};

struct Metrics {
    int64_t connections = 0;    // open WebSocket connections
    int64_t authenticated = 0;  // of them, signed in
    int64_t matches = 0;        // matches running on this node
    uint64_t matchesStarted = 0;
    uint64_t messagesIn = 0;
    uint64_t messagesOut = 0;
    uint64_t inputsRelayed = 0;
    uint64_t storeErrors = 0;
    uint64_t closedByServer = 0;
    uint64_t ratingsAccepted = 0;
    uint64_t ratingsRefused = 0;
    std::map<uint16_t, uint64_t> closeCodes;  // connections the server closed, by code
    Histogram relayLatency;                   // an input's arrival to its forward being written

    std::string Text() const;
};

}  // namespace iv::server
