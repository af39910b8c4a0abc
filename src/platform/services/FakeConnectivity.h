// Connectivity of tests: pings wait until the test answers them.
#pragma once

#include <vector>

#include "platform/services/Connectivity.h"
#include "platform/services/MainThreadQueue.h"

namespace iv {

class FakeConnectivity : public Connectivity {
public:
    explicit FakeConnectivity(MainThreadQueue& queue) : queue(queue) {}
    std::shared_ptr<const PingRequest> StartPing() override {
        pings.push_back(std::make_shared<PingRequest>());
        pings.back()->neverAnswered = noAddress;
        return pings.back();
    }
    // As a connectivity without a ping address: requests say they will never be answered.
    bool noAddress = false;
    // Answers every unanswered ping with this round trip (-1: no reply); seen in a later frame.
    void CompleteAll(double timeMs) {
        for (auto& p : pings)
            if (!p->isDone && !answered(p)) {
                answeredPings.push_back(p);
                queue.Post([p, timeMs] {
                    p->isDone = true;
                    p->timeMs = timeMs;
                });
            }
    }
    size_t PingCount() const { return pings.size(); }

private:
    bool answered(const std::shared_ptr<PingRequest>& p) const {
        for (auto& a : answeredPings)
            if (a == p) return true;
        return false;
    }
    MainThreadQueue& queue;
    std::vector<std::shared_ptr<PingRequest>> pings;
    std::vector<std::shared_ptr<PingRequest>> answeredPings;
};

}  // namespace iv
