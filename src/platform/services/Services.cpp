// The services system: installation, teardown order, and the per-frame hand-over.
#include "platform/services/Services.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"

namespace iv {

Services::Services(Engine& engine) : world(engine), mainQueue(engine.time()) {}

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
        LogError("services installed with a member missing");
        std::abort();
    }
    installed = std::move(set);
}

void Services::LateFrame() {
    // The window's focus and minimise events (or an input script's) are the app going to the
    // background and coming back.
    const InputState& input = world.input();
    if (installed.ads) {
        if (input.appWentAway) installed.ads->AppStateChanged(AppState::Background);
        if (input.appCameBack) installed.ads->AppStateChanged(AppState::Foreground);
        // Both in one frame: the state it ended in (a repeat is dropped).
        if (input.appWentAway && input.appCameBack)
            installed.ads->AppStateChanged(input.appAway ? AppState::Background : AppState::Foreground);
    }
    if (installed.ads) installed.ads->FrameUpdate();
    mainQueue.Drain();
}

}  // namespace iv
