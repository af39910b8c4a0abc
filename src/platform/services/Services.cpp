// The services system: installation, teardown order, and the per-frame hand-over.
#include "platform/services/Services.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"

namespace iv {

Services::Services(Engine& engine) : mainQueue(engine.time()) {}

Services::~Services() {
    // Pings join their workers first; ads may still ask the application to open an address.
    installed.connectivity.reset();
    installed.ads.reset();
    installed.remoteConfig.reset();
    installed.signIn.reset();
    installed.vibrator.reset();
    installed.application.reset();
}

void Services::Install(Set set) {
    if (!set.application || !set.ads || !set.remoteConfig || !set.signIn || !set.vibrator || !set.connectivity) {
        std::fprintf(stderr, "ironvale: services installed with a member missing\n");
        std::abort();
    }
    installed = std::move(set);
}

void Services::LateFrame() {
    if (installed.ads) installed.ads->FrameUpdate();
    mainQueue.Drain();
}

}  // namespace iv
