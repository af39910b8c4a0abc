// The connectivity check of the browser build. A page can send no ICMP echo, and the game talks
// to no server of its own, so the check never completes, as on a desktop with no ping address.
#pragma once

#include "platform/services/Connectivity.h"

namespace iv {

class WebConnectivity : public Connectivity {
public:
    std::shared_ptr<const PingRequest> StartPing() override { return std::make_shared<PingRequest>(); }
};

}  // namespace iv
