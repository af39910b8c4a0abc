// The connectivity check of the browser build. A page can send no ICMP echo, and the game talks
// to no server of its own, so the check never completes, as on a desktop with no ping address.
#pragma once

#include "platform/services/Connectivity.h"

namespace iv {

class WebConnectivity : public Connectivity {
public:
    WebConnectivity() {
        auto never = std::make_shared<PingRequest>();
        never->neverAnswered = true;
        unanswerable = never;
    }
    std::shared_ptr<const PingRequest> StartPing() override { return unanswerable; }

private:
    std::shared_ptr<const PingRequest> unanswerable;
};

}  // namespace iv
