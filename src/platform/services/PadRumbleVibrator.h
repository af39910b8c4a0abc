// Desktop vibration: rumbles every connected game pad that can; does nothing without one.
#pragma once

#include <vector>

#include "platform/services/Vibrator.h"

struct _SDL_GameController;

namespace iv {

class PadRumbleVibrator : public Vibrator {
public:
    PadRumbleVibrator() = default;
    ~PadRumbleVibrator() override;
    PadRumbleVibrator(const PadRumbleVibrator&) = delete;
    PadRumbleVibrator& operator=(const PadRumbleVibrator&) = delete;
    void Vibrate(int64_t milliseconds) override;
    // Pads that took the last rumble.
    int lastRumbled = 0;

private:
    std::vector<_SDL_GameController*> pads;
};

}  // namespace iv
