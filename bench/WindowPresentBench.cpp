// Cost of presenting a battle's frames on the window's surface, against a plain copy of the same
// changed rectangles into that surface, frame by frame in one run (so the machine's load falls
// on both alike), and against presenting the whole picture each frame.
//
// The game runs level 1 as the headless executable does, drawing every frame; each frame is
// presented three ways, each timed alone:
//   present  the window's own present: the changed tiles, converted and scaled, then uploaded
//   copy     memcpy of the rectangles that present uploaded, from a copy of the finished
//            surface, into the window's surface: the floor for uploading what changed; also
//            timed with SDL_UpdateWindowSurfaceRects of those rectangles after it (copy_upload)
//   whole    the present after RepaintAll: every pixel converted and scaled, then uploaded
// Counters: the medians in microseconds, present / copy, the share of the frame uploaded and
// the rectangles it went up in.
// The video driver is SDL_VIDEODRIVER as set (x11 under Xvfb measures the shared-memory
// upload too), else "dummy" (no window system: the copying alone).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/render/RenderSystem.h"

namespace iv::bench {
namespace {

double Micros(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count();
}

void BM_WindowPresent(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        std::string error;
        auto window =
            SdlWindow::Open("present bench", error, Framebuffer::kWidth * scale, Framebuffer::kHeight * scale);
        BenchGame game(1, 1);
        if (!window || window->rendererName() != "window surface" || !game.ok()) {
            state.SkipWithError(window ? "no window surface, or the game did not start" : error.c_str());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return;
        }
        game.RunUntil(3);  // into the battle, the enemies coming in
        auto* render = RenderSystem::Of(game.engine());
        window->Present(render->frame());
        std::vector<double> present, copy, copyUpload, whole;
        std::vector<uint8_t> finished;
        double uploaded = 0, frames = 0, pieces = 0;
        for (auto _ : state) {
            game.Frame();
            const Framebuffer& frame = render->frame();
            auto t = std::chrono::steady_clock::now();
            window->Present(frame);
            present.push_back(Micros(t));

            SDL_Surface* surface = SDL_GetWindowSurface(window->sdlWindow());
            const size_t bytes = static_cast<size_t>(surface->pitch) * surface->h;
            finished.assign(static_cast<const uint8_t*>(surface->pixels),
                            static_cast<const uint8_t*>(surface->pixels) + bytes);
            const std::vector<SDL_Rect> rects = window->LastUpload();
            t = std::chrono::steady_clock::now();
            for (const SDL_Rect& r : rects)
                for (int y = r.y; y < r.y + r.h; ++y) {
                    const size_t at = static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(r.x) * 4;
                    std::memcpy(static_cast<uint8_t*>(surface->pixels) + at, finished.data() + at,
                                static_cast<size_t>(r.w) * 4);
                }
            benchmark::ClobberMemory();
            copy.push_back(Micros(t));
            if (!rects.empty())
                SDL_UpdateWindowSurfaceRects(window->sdlWindow(), rects.data(), static_cast<int>(rects.size()));
            copyUpload.push_back(Micros(t));
            for (const SDL_Rect& r : rects) uploaded += static_cast<double>(r.w) * r.h;
            pieces += static_cast<double>(rects.size());
            frames += static_cast<double>(surface->w) * surface->h;

            window->RepaintAll();
            t = std::chrono::steady_clock::now();
            window->Present(frame);
            whole.push_back(Micros(t));
        }
        const double p = Percentile(present, 0.5), c = Percentile(copy, 0.5);
        state.counters["present_us"] = p;
        state.counters["copy_us"] = c;
        state.counters["whole_us"] = Percentile(whole, 0.5);
        state.counters["present_per_copy"] = c > 0 ? p / c : 0;
        const double u = Percentile(copyUpload, 0.5);
        state.counters["copy_upload_us"] = u;
        state.counters["present_per_copy_upload"] = u > 0 ? p / u : 0;
        state.counters["uploaded_pct"] = frames > 0 ? 100 * uploaded / frames : 0;
        state.counters["rects_per_frame"] = present.empty() ? 0 : pieces / static_cast<double>(present.size());
        state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", " + std::to_string(scale) + "x");
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WindowPresent)->Arg(1)->Arg(2)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iv::bench
