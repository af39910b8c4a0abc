// Desktop connectivity check: each ping runs on a worker thread and posts its result to the main
// thread queue. No address means pings that never complete.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Connectivity.h"

namespace iv {

class MainThreadQueue;

class IcmpConnectivity : public Connectivity {
public:
    static constexpr int kTimeoutMs = 2000;

    // host: a dotted IPv4 address or empty. Check it with IcmpEcho::ParseAddress first.
    IcmpConnectivity(MainThreadQueue& queue, std::string host);
    ~IcmpConnectivity() override;
    IcmpConnectivity(const IcmpConnectivity&) = delete;
    IcmpConnectivity& operator=(const IcmpConnectivity&) = delete;

    std::shared_ptr<const PingRequest> StartPing() override;
    const std::string& host() const { return address; }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void ReapFinished();

    MainThreadQueue& queue;
    std::string address;
    unsigned int networkAddress = 0;
    bool configured = false;
    std::shared_ptr<const PingRequest> unanswerable;  // every request without an address
    std::atomic<bool> stopping{false};
    std::vector<Worker> workers;
    uint16_t nextSequence = 1;
};

}  // namespace iv
