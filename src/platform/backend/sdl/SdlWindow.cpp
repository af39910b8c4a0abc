#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

namespace iv {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Start at the largest whole multiple of the frame that fits comfortably on the desktop.
    int scale = 1;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        scale =
            std::max(1, std::min((mode.w * 8 / 10) / Framebuffer::kWidth, (mode.h * 8 / 10) / Framebuffer::kHeight));
    w->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Framebuffer::kWidth * scale,
                         Framebuffer::kHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window, Framebuffer::kWidth / 2, Framebuffer::kHeight / 2);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    w->sdlRenderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->sdlRenderer) w->sdlRenderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdlRenderer) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->sdlRenderer, &info) == 0) {
        w->renderer = info.name ? info.name : "";
        w->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    w->UpdateLetterbox(Framebuffer::kWidth, Framebuffer::kHeight);
    return w;
}

SdlWindow::~SdlWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
}

unsigned int SdlWindow::windowId() const { return SDL_GetWindowID(window); }

void SdlWindow::UpdateLetterbox(int frameW, int frameH) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_GetRendererOutputSize(sdlRenderer, &ow, &oh) != 0) ow = ww, oh = wh;
    box = Letterbox(ww, wh, ow, oh, frameW, frameH);
}

void SdlWindow::Present(const Framebuffer& frame) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() < static_cast<size_t>(frame.width) * frame.height * 4)
        return;
    if (!texture || textureW != frame.width || textureH != frame.height) {
        if (texture) SDL_DestroyTexture(texture);
        // RGBA32 is R, G, B, A in memory order whatever the machine's byte order, as the frame is.
        texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                    frame.height);
        textureW = frame.width;
        textureH = frame.height;
        if (!texture) return;
    }
    UpdateLetterbox(frame.width, frame.height);
    SDL_UpdateTexture(texture, nullptr, frame.rgba.data(), frame.width * 4);
    SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer);
    PixelRect d = box.Destination();
    SDL_Rect dst{d.x, d.y, d.w, d.h};
    SDL_RenderCopy(sdlRenderer, texture, nullptr, &dst);
    SDL_RenderPresent(sdlRenderer);
}

void SdlWindow::ToggleFullscreen() {
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace iv
