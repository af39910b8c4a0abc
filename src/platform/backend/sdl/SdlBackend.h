// SdlBackend: the desktop platform. Opens SDL, the window, the controllers and the sound
// device; each frame it gathers the events into the InputState and presents the framebuffer.
// F11 and Alt+Enter switch fullscreen; closing the window asks the game to quit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/AppEvent.h"
#include "platform/backend/sdl/SdlAudioOutput.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/input/InputState.h"
#include "platform/render/Framebuffer.h"

namespace iv {

struct SdlBackendConfig {
    std::string title = "Ironvale";
    int audioSampleRate = 44100;
    std::string controllerMappings;         // optional extra mapping file
    int windowWidth = 0, windowHeight = 0;  // the window's first size; 0: a whole multiple of the frame
};

class SdlBackend {
public:
    // Null, with a one-line reason in error, when no window can be opened (no display). Sound is
    // optional: without a device the game runs silent and `audio()` is null.
    static std::unique_ptr<SdlBackend> Open(const SdlBackendConfig& config, std::string& error);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts the frame's input (BeginFrame) and applies every event waiting.
    void PumpEvents(InputState& input);
    void Present(const Framebuffer& frame) { window->Present(frame); }
    // The sound device, or null.
    AudioOutput* audio() { return audioOut.get(); }
    // The vibration of the desktop: rumble of the connected pads; false when none can.
    bool Rumble(float strength, int milliseconds) { return input.Rumble(strength, milliseconds); }
    // Called on the main thread for focus and background changes. Several may listen.
    void AddAppEventListener(AppEventListener listener) { listeners.push_back(std::move(listener)); }
    SdlWindow& sdlWindow() { return *window; }
    const std::string& audioProblem() const { return audioError; }

private:
    SdlBackend() = default;
    void Raise(AppEvent event);
    bool HandleWindowEvent(const SDL_Event& e, InputState& state);
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlAudioOutput> audioOut;
    SdlInput input;
    std::vector<AppEventListener> listeners;
    std::string audioError;
    bool sdlStarted = false;
};

}  // namespace iv
