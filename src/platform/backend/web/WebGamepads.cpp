#include "platform/backend/web/WebGamepads.h"

#include <cmath>
#include <optional>

namespace iv {

namespace {
// The standard layout: 0 A, 1 B, 2 X, 3 Y, 4 / 5 shoulders, 8 Back (Select), 9 Start, 12-15 d-pad.
std::optional<PadButton> StandardButton(int index) {
    switch (index) {
        case 0: return PadButton::A;
        case 1: return PadButton::B;
        case 2: return PadButton::X;
        case 3: return PadButton::Y;
        case 4: return PadButton::LeftShoulder;
        case 5: return PadButton::RightShoulder;
        case 8: return PadButton::Back;
        case 9: return PadButton::Start;
        case 12: return PadButton::DpadUp;
        case 13: return PadButton::DpadDown;
        case 14: return PadButton::DpadLeft;
        case 15: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

float Centred(float v) {
    if (!std::isfinite(v) || std::fabs(v) < WebGamepads::kDeadZone) return 0;
    return v < -1 ? -1 : (v > 1 ? 1 : v);
}
}  // namespace

void WebGamepads::Apply(const std::vector<PadSnapshot>& pads, InputState& input) {
    std::array<bool, static_cast<size_t>(PadButton::Count)> now{};
    float x = 0, y = 0;
    input.padSeats = {};
    size_t seat = 0;  // the browser lists the pads in the order they connected
    for (const PadSnapshot& pad : pads) {
        PadSeat* own = seat < input.padSeats.size() ? &input.padSeats[seat] : nullptr;
        ++seat;
        // Pads outside the standard layout: the first four buttons are still A, B, X, Y on most.
        const int count = pad.standard ? PadSnapshot::kButtons : 4;
        for (int i = 0; i < count; ++i)
            if (pad.buttons[static_cast<size_t>(i)])
                if (auto b = StandardButton(i)) {
                    now[static_cast<size_t>(*b)] = true;
                    if (own) own->held[static_cast<size_t>(*b)] = true;
                }
        if (own) {
            own->x = Centred(pad.axisX);
            own->y = -Centred(pad.axisY);
        }
        // The stick of the first pad that is pushed wins; the browser's y grows downwards.
        if (x == 0 && y == 0) {
            x = Centred(pad.axisX);
            y = -Centred(pad.axisY);
        }
    }
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] == held[i]) continue;
        if (now[i])
            input.PressPad(static_cast<PadButton>(i));
        else
            input.ReleasePad(static_cast<PadButton>(i));
    }
    held = now;
    input.padX = x;
    input.padY = y;
}

void WebGamepads::ReleaseAll(InputState& input) {
    for (size_t i = 0; i < held.size(); ++i)
        if (held[i]) input.ReleasePad(static_cast<PadButton>(i));
    held = {};
    input.padX = 0;
    input.padY = 0;
    input.padSeats = {};
}

}  // namespace iv
