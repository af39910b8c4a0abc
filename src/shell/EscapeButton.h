// EscapeButton: Escape (and the pad's Back or B, a phone's back key) presses this button: the way
// back from a screen. Of several, the one enabled last answers, so the window on top goes first;
// a field being typed in only stops the typing. With selectFirst the first Escape only selects
// the button (the main menu's quit), the next presses it.
#pragma once

#include <cstdint>

#include "platform/core/Engine.h"

namespace iv {

class EscapeButton : public Component {
public:
    bool selectFirst = false;

    void OnEnable() override;
    void Update() override;

private:
    // Enabled before this frame: a button that appeared because of this frame's Escape does not
    // take it as well.
    bool Ready() const;
    uint64_t order = 0;
    int64_t enabledFrame = 0;
};

}  // namespace iv
