// Game-pad rumble through SDL, used only when the window backend has brought up pads.
#include "platform/services/PadRumbleVibrator.h"

#include <SDL.h>

#include <algorithm>

namespace iv {

PadRumbleVibrator::~PadRumbleVibrator() {
    for (auto* p : pads) SDL_GameControllerClose(p);
}

void PadRumbleVibrator::Vibrate(int64_t milliseconds) {
    lastRumbled = 0;
    if (milliseconds <= 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    // Pads come and go; open the ones plugged in since the last call and drop the gone ones.
    std::erase_if(pads, [](SDL_GameController* p) {
        if (SDL_GameControllerGetAttached(p)) return false;
        SDL_GameControllerClose(p);
        return true;
    });
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        bool known = std::any_of(pads.begin(), pads.end(), [&](SDL_GameController* p) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
        });
        if (!known)
            if (SDL_GameController* p = SDL_GameControllerOpen(i)) pads.push_back(p);
    }
    Uint32 duration = static_cast<Uint32>(std::min<int64_t>(milliseconds, 60000));
    for (auto* p : pads)
        if (SDL_GameControllerHasRumble(p) && SDL_GameControllerRumble(p, 0xC000, 0xC000, duration) == 0) ++lastRumbled;
}

}  // namespace iv
