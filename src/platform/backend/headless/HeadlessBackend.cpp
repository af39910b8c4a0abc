#include "platform/backend/headless/HeadlessBackend.h"

namespace iv {

void HeadlessBackend::Frame(Engine& engine) {
    simulated.Advance(kFrameSeconds);
    engine.input().BeginFrame();
    if (inputScript) inputScript->ApplyUntil(simulated.Seconds() - 0.0, engine.input());
    engine.Frame();
}

}  // namespace iv
