// Vibrator of tests: records each duration.
#pragma once

#include <vector>

#include "platform/services/Vibrator.h"

namespace iv {

class FakeVibrator : public Vibrator {
public:
    void Vibrate(int64_t milliseconds) override { calls.push_back(milliseconds); }
    std::vector<int64_t> calls;
};

}  // namespace iv
