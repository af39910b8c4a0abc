// SdlWindow: the resizable desktop window that shows the framebuffer, scaled with its aspect
// kept, with vsync where the driver offers it, and a fullscreen switch.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/render/Framebuffer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace iv {

class SdlWindow {
public:
    // Needs SDL's video subsystem initialised. Null, with the reason in error, on failure.
    static std::unique_ptr<SdlWindow> Open(const std::string& title, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Uploads the frame and shows it, letterboxed; blocks for vsync when it is on.
    void Present(const Framebuffer& frame);
    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen; }
    bool VsyncOn() const { return vsync; }
    // Mapping of window points to logical pixels for the current window size.
    const Letterbox& letterbox() const { return box; }
    // Recomputes the mapping after a resize (the window calls it itself before each present).
    void UpdateLetterbox(int frameW, int frameH);
    unsigned int windowId() const;
    const std::string& rendererName() const { return renderer; }

private:
    SdlWindow() = default;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    bool fullscreen = false;
    bool vsync = false;
    std::string renderer;
    Letterbox box;
};

}  // namespace iv
