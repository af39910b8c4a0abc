#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/Screen.h"

namespace iv {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, std::string& error, int width, int height) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Start at the largest whole multiple of the frame that fits comfortably on the desktop.
    int scale = 1;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        scale =
            std::max(1, std::min((mode.w * 8 / 10) / Framebuffer::kWidth, (mode.h * 8 / 10) / Framebuffer::kHeight));
    if (width <= 0 || height <= 0) {
        width = Framebuffer::kWidth * scale;
        height = Framebuffer::kHeight * scale;
    }
    w->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window) {
        error = SDL_GetError();
        return nullptr;
    }
    // Small enough to be made tall (the portrait layout) as well as wide.
    SDL_SetWindowMinimumSize(w->window, Framebuffer::kHeight / 2, Framebuffer::kHeight / 2);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A render driver named by the player (or one the machine needs) takes SDL's renderer;
    // else the window's surface, which SDL must not back with a GL texture of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    w->useSurface = !(named && *named) && SDL_GetWindowSurface(w->window) != nullptr;
    if (w->useSurface) {
        w->renderer = "window surface";
    } else if (!w->OpenRenderer(error)) {
        return nullptr;
    }
    w->FitScreen();
    return w;
}

bool SdlWindow::OpenRenderer(std::string& error) {
    sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer, &info) == 0) {
        renderer = info.name ? info.name : "";
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    return true;
}

SdlWindow::~SdlWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
}

unsigned int SdlWindow::windowId() const { return SDL_GetWindowID(window); }

void SdlWindow::FitScreen() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    Screen::FitWindow(ww, wh);
    UpdateLetterbox(Screen::Width(), Screen::Height());
}

void SdlWindow::UpdateLetterbox(int frameW, int frameH) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (sdlRenderer) {
        if (SDL_GetRendererOutputSize(sdlRenderer, &ow, &oh) != 0) ow = ww, oh = wh;
    } else {
        SDL_GetWindowSizeInPixels(window, &ow, &oh);
    }
    box = Letterbox(ww, wh, ow, oh, frameW, frameH);
}

void SdlWindow::Present(const Framebuffer& frame) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() < static_cast<size_t>(frame.width) * frame.height * 4)
        return;
    if (useSurface && PresentOnSurface(frame)) return;
    if (useSurface) {
        // The surface went away (a driver that cannot keep one): the renderer from now on.
        useSurface = false;
        std::string error;
        if (!OpenRenderer(error)) return;
    }
    PresentWithRenderer(frame);
}

bool SdlWindow::PresentOnSurface(const Framebuffer& frame) {
    // Asked again every frame: a resize makes a new one.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    box = Letterbox(ww, wh, surface->w, surface->h, frame.width, frame.height);
    const PixelRect d = box.Destination();
    const SDL_PixelFormat* format = surface->format;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    // The bars, then the picture: nearest sampling, each frame pixel turned into the surface's
    // format once and each frame row's line copied to the rows that repeat it.
    const SDL_Rect bars[] = {{0, 0, surface->w, d.y},
                             {0, d.y + d.h, surface->w, surface->h - d.y - d.h},
                             {0, d.y, d.x, d.h},
                             {d.x + d.w, d.y, surface->w - d.x - d.w, d.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, SDL_MapRGB(format, 0, 0, 0));
    if (format->BytesPerPixel == 4) {
        columns.resize(static_cast<size_t>(d.w));
        for (int x = 0; x < d.w; ++x) columns[x] = static_cast<int>(static_cast<int64_t>(x) * frame.width / d.w);
        const uint32_t rs = format->Rshift, gs = format->Gshift, bs = format->Bshift, opaque = format->Amask;
        auto* pixels = static_cast<uint8_t*>(surface->pixels);
        int lastSource = -1;
        const uint32_t* lastRow = nullptr;
        for (int y = 0; y < d.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(d.y + y) * surface->pitch) + d.x;
            const int sy = static_cast<int>(static_cast<int64_t>(y) * frame.height / d.h);
            if (sy == lastSource) {
                std::memcpy(row, lastRow, static_cast<size_t>(d.w) * 4);
                continue;
            }
            const uint8_t* src = &frame.rgba[static_cast<size_t>(sy) * frame.width * 4];
            for (int x = 0; x < d.w; ++x) {
                const uint8_t* p = src + static_cast<size_t>(columns[x]) * 4;
                row[x] = uint32_t{p[0]} << rs | uint32_t{p[1]} << gs | uint32_t{p[2]} << bs | opaque;
            }
            lastSource = sy;
            lastRow = row;
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // A surface of another depth: SDL converts and stretches.
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.rgba.data()), frame.width, frame.height, 32,
                                               frame.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!source) return false;
        SDL_Rect dst{d.x, d.y, d.w, d.h};
        SDL_BlitScaled(source, nullptr, surface, &dst);
        SDL_FreeSurface(source);
    }
    return SDL_UpdateWindowSurface(window) == 0;
}

void SdlWindow::PresentWithRenderer(const Framebuffer& frame) {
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
    // Fullscreen on the desktop is a window manager's work: with none (a bare X server) SDL
    // takes the display's size while the window keeps its own, and the picture comes out cut.
    // So the window is also made borderless and moved and sized over the whole display, which
    // any X server does by itself; a window manager then makes it fullscreen as usual.
    if (fullscreen) {
        SDL_GetWindowPosition(window, &windowedBounds.x, &windowedBounds.y);
        SDL_GetWindowSize(window, &windowedBounds.w, &windowedBounds.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0) {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        if (windowedBounds.w > 0 && windowedBounds.h > 0) {
            SDL_SetWindowSize(window, windowedBounds.w, windowedBounds.h);
            SDL_SetWindowPosition(window, windowedBounds.x, windowedBounds.y);
        }
    }
}

}  // namespace iv
