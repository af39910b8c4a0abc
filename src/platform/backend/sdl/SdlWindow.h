// SdlWindow: the resizable desktop window that shows the framebuffer, scaled with its aspect
// kept, and a fullscreen switch.
//
// The frame is drawn in software already, so by default it is scaled straight into the
// window's own surface (SDL's lightest path: no GL stack is loaded, which would cost start-up
// time and tens of megabytes to copy one picture). Naming a render driver (SDL_RENDER_DRIVER,
// e.g. opengl for vsync), or a video driver without window surfaces, takes SDL's renderer with
// a streaming texture instead, with vsync where the driver offers it.
//
// On the surface only what changed is uploaded: the frame says which of its tiles its last
// drawing painted, so when the window showed the drawing before, only those tiles are scaled
// into the surface and handed to the window system, in as few rectangles as runs of tiles over
// each other make; anything else (the first frame, a resize, a new shape, a skipped drawing, a
// window event) takes the whole picture once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/render/Framebuffer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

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
    // The next present uploads the whole picture (the window system may have lost what it showed).
    void RepaintAll() { shown.valid = false; }
    // Rectangles of the surface the last present handed to the window system (tests, benchmarks).
    const std::vector<SDL_Rect>& LastUpload() const { return rects; }
    SDL_Window* sdlWindow() const { return window; }
    const std::string& rendererName() const { return renderer; }

private:
    SdlWindow() = default;
    bool OpenRenderer(std::string& error);
    // False when the window has no surface to draw on (the renderer takes over).
    bool PresentOnSurface(const Framebuffer& frame);
    void PresentWithRenderer(const Framebuffer& frame);
    SDL_Window* window = nullptr;
    bool useSurface = false;
    // The scaled picture's geometry and what the surface shows of which frame.
    struct Shown {
        bool valid = false;
        const Framebuffer* frame = nullptr;
        uint64_t drawings = 0;
        const SDL_Surface* surface = nullptr;
        int surfaceW = 0, surfaceH = 0, windowW = 0, windowH = 0, frameW = 0, frameH = 0;
    } shown;
    // For each column (row) of the frame, the first surface column (row) it lands on, one past
    // the last at the end: nearest sampling, x on the surface showing frame column x * w / d.w.
    std::vector<int> edgesX, edgesY;
    std::vector<SDL_Rect> rects;         // the surface's rectangles to upload
    std::vector<size_t> growing, grown;  // those reaching the row of tiles above, and this one
    std::vector<uint32_t> line;          // a frame line in the surface's format, before it is scaled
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
