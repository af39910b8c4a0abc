// The connectivity check: one ICMP echo to the configured address. The request's state changes on
// the main thread only, in a later frame than StartPing, so game code may poll it every frame.
#pragma once

#include <memory>

namespace iv {

struct PingRequest {
    bool isDone = false;
    // Round trip in milliseconds once done; -1 when no answer came (timeout, unreachable).
    double timeMs = -1;
    // There is no address to ask: the request never completes (and may be shared by every such
    // request, as nothing changes it).
    bool neverAnswered = false;
};

class Connectivity {
public:
    virtual ~Connectivity() = default;
    // Without a configured address the request never completes.
    virtual std::shared_ptr<const PingRequest> StartPing() = 0;
};

}  // namespace iv
