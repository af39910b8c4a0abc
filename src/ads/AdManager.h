// AdManager: the ad layer's single instance. Callers test Ins for presence and go on without
// ads when it is absent.
#pragma once

#include <functional>

#include "platform/core/Engine.h"

namespace iv {

class AdManager : public Component {
public:
    static inline ComponentRef<AdManager> Ins;

    // Shows an interstitial when one may be shown; calls back once, one frame after it closed
    // or one frame after this call when none is shown.
    void ShowFull(std::function<void()> callback);

private:
    Routine CallNextFrame(std::function<void()> callback);
};

}  // namespace iv
