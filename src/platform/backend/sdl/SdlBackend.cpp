#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstdio>

#include "platform/core/Log.h"

namespace iv {

namespace {
// Why SDL found no display to open a window on, in the player's terms: a variable that is not set
// is one thing, a display that is named but does not answer (an X server that is not running,
// or one that refuses this user) is another.
std::string NoDisplayReason() {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool hasX = x && *x, hasWayland = wayland && *wayland;
    if (!hasX && !hasWayland) return "no display for a window (DISPLAY or WAYLAND_DISPLAY is not set)";
    std::string named;
    if (hasX) named = std::string("the X display DISPLAY=") + x;
    if (hasWayland) named += std::string(hasX ? " and " : "") + "the Wayland display WAYLAND_DISPLAY=" + wayland;
    return "no display for a window: " + named + " does not answer (is its server running, and may this user use it?)";
}
}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const SdlBackendConfig& config, std::string& error) {
    // The mouse must not turn into fingers; fingers turning into the mouse is filtered by id.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display for a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->sdlStarted = true;
    // With no display SDL falls back to drawing off screen, which nobody would see. Only a
    // driver asked for by name (SDL_VIDEODRIVER, as checks and CI do) may be invisible.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = NoDisplayReason();
        return nullptr;
    }
    b->window = SdlWindow::Open(config.title, error, config.windowWidth, config.windowHeight);
    if (!b->window) {
        error = "cannot open a window (" + error + ")";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        if (!config.controllerMappings.empty()) b->input.LoadMappings(config.controllerMappings.c_str());
    } else {
        logging::Writef(LogLevel::Warn, "game pads unavailable: %s", SDL_GetError());
    }
    SDL_InitSubSystem(SDL_INIT_HAPTIC);
    b->audioOut = SdlAudioOutput::Open(config.audioSampleRate, b->audioError);
    if (!b->audioOut) logging::Writef(LogLevel::Warn, "no sound device (%s); playing silent", b->audioError.c_str());
    SDL_StartTextInput();
    return b;
}

SdlBackend::~SdlBackend() {
    // The sound device and the window go before SDL_Quit, because their destructors still call
    // SDL.
    audioOut.reset();
    window.reset();
    if (sdlStarted) SDL_Quit();
}

void SdlBackend::Raise(AppEvent event) {
    for (auto& l : listeners) l(event);
}

bool SdlBackend::HandleWindowEvent(const SDL_Event& e, InputState& state) {
    switch (e.type) {
        case SDL_QUIT: state.quitRequested = true; return true;
        case SDL_APP_WILLENTERBACKGROUND:
            state.AppAway();
            Raise(AppEvent::EnteredBackground);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            state.AppBack();
            Raise(AppEvent::EnteredForeground);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    state.AppBack();
                    Raise(AppEvent::FocusGained);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.ReleaseAll(state);
                    state.AppAway();
                    Raise(AppEvent::FocusLost);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    state.AppAway();
                    Raise(AppEvent::EnteredBackground);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    state.AppBack();
                    Raise(AppEvent::EnteredForeground);
                    break;
                default: break;
            }
            // Shown, moved, resized or uncovered: the window system may need the whole picture.
            window->RepaintAll();
            window->FitScreen();
            return true;
        case SDL_KEYDOWN: {
            const auto code = e.key.keysym.scancode;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (!e.key.repeat &&
                (code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)))) {
                window->ToggleFullscreen();
                window->FitScreen();
                // Alt+Enter is the window's; the game must not also see Enter.
                return code != SDL_SCANCODE_F11;
            }
            return alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER);
        }
        default: return false;
    }
}

void SdlBackend::PumpEvents(InputState& state) {
    state.BeginFrame();
    // The window's shape picks the screen's: a window made tall lays the game out for portrait.
    window->FitScreen();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (HandleWindowEvent(e, state)) continue;
        input.Handle(e, window->letterbox(), state);
    }
}

}  // namespace iv
