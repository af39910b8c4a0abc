// SdlWindow: the resizable desktop window that shows the framebuffer, scaled with its aspect
// kept, and a fullscreen switch.
//
// The frame is drawn in software already, so by default it is scaled straight into the
// window's own surface (SDL's lightest path: no GL stack is loaded, which would cost start-up
// time and tens of megabytes to copy one picture). Naming a render driver (SDL_RENDER_DRIVER,
// e.g. opengl for vsync), or a video driver without window surfaces, takes SDL's renderer with
// a streaming texture instead, with vsync where the driver offers it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/render/Framebuffer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace iv {

class SdlWindow {
public:
    // Needs SDL's video subsystem initialised. Null, with the reason in error, on failure.
    static std::unique_ptr<SdlWindow> Open(const std::string& title, std::string& error, int width = 0, int height = 0);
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
    // Takes the screen's shape from the window's (taller than wide: portrait) and maps its points.
    void FitScreen();
    // Recomputes the mapping after a resize (the window calls it itself before each present).
    void UpdateLetterbox(int frameW, int frameH);
    unsigned int windowId() const;
    const std::string& rendererName() const { return renderer; }

private:
    SdlWindow() = default;
    bool OpenRenderer(std::string& error);
    // False when the window has no surface to draw on (the renderer takes over).
    bool PresentOnSurface(const Framebuffer& frame);
    void PresentWithRenderer(const Framebuffer& frame);
    SDL_Window* window = nullptr;
    bool useSurface = false;
    std::vector<int> columns;  // the frame's column for each column of the picture on the surface
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    bool fullscreen = false;
    PixelRect windowedBounds{0, 0, 0, 0};  // where the window stood before fullscreen
    bool vsync = false;
    std::string renderer;
    Letterbox box;
};

}  // namespace iv
