// Turns the window's focus, minimise and background events into app states for the ad network,
// so the window backend only passes its events on:
//
//   if (auto state = WindowAppState::FromEvent(event)) services->ads().AppStateChanged(*state);
#pragma once

#include <optional>

#include "platform/services/AdTypes.h"

union SDL_Event;

namespace iv {

class WindowAppState {
public:
    static std::optional<AppState> FromEvent(const SDL_Event& event);
};

}  // namespace iv
