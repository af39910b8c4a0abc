// Vibrates the device for a duration.
#pragma once

#include <cstdint>

namespace iv {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(int64_t milliseconds) = 0;
};

}  // namespace iv
