#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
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
    // Tries a hardware renderer with vsync, then the software one, which is asked for without it.
    // The flags are read back below, so `vsync` tells what was obtained and not what was
    // requested.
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
    // The order matters: destroying a renderer frees its textures, so the texture must go first,
    // and the window they draw to goes last.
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

// Takes the size in mouse units and the size in pixels separately, since they differ on
// high-density screens. If the renderer cannot tell its size, the two are taken as equal.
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
    // A frame whose buffer is shorter than its size claims is not drawn, as the copying below
    // would read past its end. A frame of 320 by 180 needs 230400 bytes.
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

namespace {
// The surface's 32-bit format, with the two byte orders window systems use spelled out so their
// loops are plain shifts and masks over whole pixels (the compiler runs them several at a time).
struct SurfaceFormat {
    enum class Order { Rgba, Bgra, Other } order;
    uint32_t rs, gs, bs, opaque;
    explicit SurfaceFormat(const SDL_PixelFormat& f)
        : order(Order::Other), rs(f.Rshift), gs(f.Gshift), bs(f.Bshift), opaque(f.Amask) {
        const bool little = std::endian::native == std::endian::little;
        if (little && rs == 0 && gs == 8 && bs == 16) order = Order::Rgba;
        if (little && rs == 16 && gs == 8 && bs == 0) order = Order::Bgra;
    }
    uint32_t Pixel(const uint8_t* p) const {
        return uint32_t{p[0]} << rs | uint32_t{p[1]} << gs | uint32_t{p[2]} << bs | opaque;
    }
};

// `count` frame pixels into as many surface pixels, one pass.
void ConvertRun(const uint8_t* src, int count, uint32_t* out, const SurfaceFormat& f) {
    const uint32_t opaque = f.opaque;
    switch (f.order) {
        case SurfaceFormat::Order::Rgba:
            // The frame's own byte order: a copy that sets the alpha bits the surface wants.
            for (int x = 0; x < count; ++x) {
                uint32_t in;
                std::memcpy(&in, src + static_cast<size_t>(x) * 4, 4);
                out[x] = (in & 0x00ffffffu) | opaque;
            }
            break;
        case SurfaceFormat::Order::Bgra:
            for (int x = 0; x < count; ++x) {
                uint32_t in;
                std::memcpy(&in, src + static_cast<size_t>(x) * 4, 4);
                out[x] = (in & 0xffu) << 16 | (in & 0xff00u) | ((in >> 16) & 0xffu) | opaque;
            }
            break;
        case SurfaceFormat::Order::Other:
            for (int x = 0; x < count; ++x) out[x] = f.Pixel(src + static_cast<size_t>(x) * 4);
            break;
    }
}

// The first of `d` output lines that shows each of `n` frame lines, and d at the end: line x
// shows frame line x * n / d, so frame line s covers [ceil(s * d / n), ceil((s + 1) * d / n)).
void Edges(std::vector<int>& edges, int n, int d) {
    edges.resize(static_cast<size_t>(n) + 1);
    for (int s = 0; s <= n; ++s) edges[s] = static_cast<int>((static_cast<int64_t>(s) * d + n - 1) / n);
}
}  // namespace

bool SdlWindow::PresentOnSurface(const Framebuffer& frame) {
    // Asked again every frame: a resize makes a new one.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    box = Letterbox(ww, wh, surface->w, surface->h, frame.width, frame.height);
    const PixelRect d = box.Destination();
    const SDL_PixelFormat* format = surface->format;
    if (format->BytesPerPixel != 4) {
        // A surface of another depth: SDL converts and stretches, the whole picture every time.
        shown.valid = false;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(format, 0, 0, 0));
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.rgba.data()), frame.width, frame.height, 32,
                                               frame.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!source) return false;
        SDL_Rect dst{d.x, d.y, d.w, d.h};
        SDL_BlitScaled(source, nullptr, surface, &dst);
        SDL_FreeSurface(source);
        return SDL_UpdateWindowSurface(window) == 0;
    }
    // Only the tiles the frame's last drawing changed, when the surface shows the drawing before
    // in the same place; else all of it.
    const bool same = shown.valid && shown.frame == &frame && shown.surface == surface &&
                      shown.surfaceW == surface->w && shown.surfaceH == surface->h && shown.windowW == ww &&
                      shown.windowH == wh && shown.frameW == frame.width && shown.frameH == frame.height;
    if (same && frame.drawings == shown.drawings) {
        rects.clear();
        return true;  // nothing drawn since: the window shows it already
    }
    const bool whole = !same || frame.changedAll || frame.drawings != shown.drawings + 1;
    if (!same) {
        Edges(edgesX, frame.width, d.w);
        Edges(edgesY, frame.height, d.h);
    }
    if (whole) {
        const SDL_Rect bars[] = {{0, 0, surface->w, d.y},
                                 {0, d.y + d.h, surface->w, surface->h - d.y - d.h},
                                 {0, d.y, d.x, d.h},
                                 {d.x + d.w, d.y, surface->w - d.x - d.w, d.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, SDL_MapRGB(format, 0, 0, 0));
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const SurfaceFormat f(*format);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const auto surfaceRow = [&](int y) {
        return reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(d.y + y) * surface->pitch) + d.x;
    };
    const bool oneToOne = d.w == frame.width;
    // A whole scale, each way: each frame pixel repeated so many times along the line.
    const int wholeScale = d.w % frame.width == 0 && d.h % frame.height == 0 && d.w / frame.width == d.h / frame.height
                               ? d.w / frame.width
                               : 0;
    line.resize(static_cast<size_t>(frame.width));
    // The rectangles handed to the window system: a run of changed tiles that lies under one of
    // the same columns in the row of tiles above lengthens it (a tank driving up or down is one
    // rectangle, not one a row), so the window system gets fewer and larger pieces.
    growing.clear();
    grown.clear();
    const auto upload = [&](const SDL_Rect& r) {
        for (const size_t i : growing) {
            SDL_Rect& above = rects[i];
            if (above.x == r.x && above.w == r.w && above.y + above.h == r.y) {
                above.h += r.h;
                grown.push_back(i);
                return;
            }
        }
        grown.push_back(rects.size());
        rects.push_back(r);
    };
    // Frame columns [x0, x1) of rows [y0, y1): each frame row converted once, into the first
    // surface row that shows it, and that row's line copied to the rows that repeat it.
    const auto copy = [&](int x0, int y0, int x1, int y1) {
        const int dx0 = edgesX[x0], dx1 = edgesX[x1], dy0 = edgesY[y0], dy1 = edgesY[y1];
        if (dx0 >= dx1 || dy0 >= dy1) return;
        for (int sy = y0; sy < y1; ++sy) {
            const int from = edgesY[sy], to = edgesY[sy + 1];
            if (from == to) continue;
            uint32_t* out = surfaceRow(from);
            const uint8_t* src = &frame.rgba[static_cast<size_t>(sy) * frame.width * 4];
            if (oneToOne) {
                ConvertRun(src + static_cast<size_t>(x0) * 4, x1 - x0, out + x0, f);
            } else if (wholeScale == 2) {
                ConvertRun(src + static_cast<size_t>(x0) * 4, x1 - x0, line.data(), f);
                for (int i = 0; i < x1 - x0; ++i) out[dx0 + 2 * i] = out[dx0 + 2 * i + 1] = line[i];
            } else if (wholeScale > 2) {
                ConvertRun(src + static_cast<size_t>(x0) * 4, x1 - x0, line.data(), f);
                for (int i = 0; i < x1 - x0; ++i) std::fill_n(out + dx0 + wholeScale * i, wholeScale, line[i]);
            } else {
                for (int sx = x0; sx < x1; ++sx) {
                    const int a = edgesX[sx], b = edgesX[sx + 1];
                    if (a == b) continue;
                    uint32_t v = 0;
                    ConvertRun(src + static_cast<size_t>(sx) * 4, 1, &v, f);
                    std::fill(out + a, out + b, v);
                }
            }
            for (int y = from + 1; y < to; ++y)
                std::memcpy(surfaceRow(y) + dx0, out + dx0, static_cast<size_t>(dx1 - dx0) * 4);
        }
        upload(SDL_Rect{d.x + dx0, d.y + dy0, dx1 - dx0, dy1 - dy0});
    };
    rects.clear();
    if (whole) {
        copy(0, 0, frame.width, frame.height);
    } else {
        // Runs of changed tiles along each row of tiles, one rectangle each.
        constexpr int kTile = Framebuffer::kChangeTile;
        const int tileRows = std::min(static_cast<int>(frame.changedTiles.size()), (frame.height + kTile - 1) / kTile);
        for (int ty = 0; ty < tileRows; ++ty) {
            // A row's runs may lengthen the rectangles the row above made or lengthened.
            growing.swap(grown);
            grown.clear();
            uint64_t mask = frame.changedTiles[ty];
            while (mask) {
                const int from = std::countr_zero(mask);
                const int length = std::countr_one(mask >> from);
                const int x0 = std::min(from * kTile, frame.width), x1 = std::min((from + length) * kTile, frame.width);
                copy(x0, ty * kTile, x1, std::min((ty + 1) * kTile, frame.height));
                mask = from + length >= 64 ? 0 : mask & (~0ull << (from + length));
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    shown = Shown{true, &frame, frame.drawings, surface, surface->w, surface->h, ww, wh, frame.width, frame.height};
    if (whole) return SDL_UpdateWindowSurface(window) == 0;
    if (rects.empty()) return true;
    return SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) == 0;
}

void SdlWindow::PresentWithRenderer(const Framebuffer& frame) {
    // The texture is kept from frame to frame and made again only when the frame's size changes.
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
    // Clearing the whole output to black is what draws the bars.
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
