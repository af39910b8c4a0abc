// The phone's vibration through the page (navigator.vibrate); browsers without it stay still.
#pragma once

#include <emscripten.h>

#include "platform/services/Vibrator.h"

namespace iv {

class WebVibrator : public Vibrator {
public:
    void Vibrate(int64_t milliseconds) override {
        if (milliseconds > 0)
            EM_ASM(
                {
                    if (navigator.vibrate) navigator.vibrate($0);
                },
                static_cast<int>(milliseconds));
    }
};

}  // namespace iv
