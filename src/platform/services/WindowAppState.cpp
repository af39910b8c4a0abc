// Window events that mean leaving or returning to the game.
#include "platform/services/WindowAppState.h"

#include <SDL.h>

namespace iv {

// Keeps no memory of the previous state, so one user action can yield the same state more than
// once: minimising may send both focus lost and minimised, each giving Background.
std::optional<AppState> WindowAppState::FromEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: return AppState::Background;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: return AppState::Foreground;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: return AppState::Background;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: return AppState::Foreground;
                // Moves, resizes and other window events say nothing about leaving or returning,
                // so there is no state to pass on.
                default: return std::nullopt;
            }
        default: return std::nullopt;
    }
}

}  // namespace iv
