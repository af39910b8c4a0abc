#include "game/Vibration.h"

#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace iv {

namespace {
Vibrator* Device(const Engine& engine) {
    auto* services = engine.GetSystem<Services>();
    return services ? &services->vibrator() : nullptr;
}
// The phone's own argument-less vibration lasts about this long.
constexpr long kDefaultMilliseconds = 400;
}  // namespace

void Vibration::Vibrate(const Engine& engine, long milliseconds) {
    if (Vibrator* v = Device(engine)) v->Vibrate(milliseconds);
}

void Vibration::Vibrate(const Engine& engine) { Vibrate(engine, kDefaultMilliseconds); }

void Vibration::Vibrate(const Engine& engine, const std::vector<long>& pattern, int /*repeat*/) {
    // A pattern alternates pauses and pulses; a rumble can only do the pulses' total.
    long total = 0;
    for (size_t i = 1; i < pattern.size(); i += 2) total += pattern[i];
    if (total > 0) Vibrate(engine, total);
}

void Vibration::Cancel(const Engine& engine) {
    if (Vibrator* v = Device(engine)) v->Vibrate(0);
}

}  // namespace iv
