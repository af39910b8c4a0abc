// Start-up: the executable run as a person or a script runs it, its wall time and peak memory
// (the child's maximum resident set), headless for one frame and in a window for one frame and
// for a few seconds of battle; a window's start to its first presented frame in this process;
// and the sound synthesis that start-up does. Argument 0: a fresh data folder (the first start
// on a machine, which creates the store); 1: the folder of an earlier start (every other one).
//
// The executable is the one built beside this benchmark, or IRONVALE_BENCH_BINARY. A window
// needs a video driver: SDL_VIDEODRIVER as set, else "offscreen" (the label says which), and
// SDL_AUDIODRIVER=dummy unless set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "app/Game.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/time/Clock.h"

extern char** environ;

namespace iv::bench {
namespace {

struct ChildRun {
    bool ok = false;
    double wallSeconds = 0;      // from spawn to exit
    double reportedSeconds = 0;  // the game's own "wall_seconds" (main to the JSON line)
    double peakMegabytes = 0;
};

std::string GameBinary() {
    const char* chosen = std::getenv("IRONVALE_BENCH_BINARY");
    return chosen && *chosen ? chosen : IRONVALE_BINARY;
}

std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    if (!std::getenv("SDL_VIDEODRIVER")) env.emplace_back("SDL_VIDEODRIVER=offscreen");
    if (!std::getenv("SDL_AUDIODRIVER")) env.emplace_back("SDL_AUDIODRIVER=dummy");
    return env;
}

std::string VideoDriver() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    return d ? d : "offscreen";
}

ChildRun RunGame(std::vector<std::string> args, const std::string& folder) {
    ChildRun run;
    args.insert(args.begin(), GameBinary());
    args.push_back("--data-dir");
    args.push_back(folder);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (spawned == 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // The JSON line is the last line of the output.
        while (!text.empty() && text.back() == '\n') text.pop_back();
        const auto newline = text.rfind('\n');
        const size_t line = newline == std::string::npos ? 0 : newline + 1;
        if (line < text.size()) {
            auto report = nlohmann::json::parse(text.substr(line), nullptr, false);
            if (report.is_object() && report.contains("wall_seconds"))
                run.reportedSeconds = report["wall_seconds"].get<double>();
        }
    }
    return run;
}

void ReportRuns(benchmark::State& state, const std::vector<std::string>& args) {
    std::vector<double> wall, reported;
    double peak = 0;
    const bool earlierStart = state.range(0) == 1;
    std::string kept = earlierStart ? MakeTempFolder("ironvale-bench-start") : "";
    if (earlierStart) RunGame({"--headless", "--frames", "1"}, kept);
    for (auto _ : state) {
        const std::string folder = earlierStart ? kept : MakeTempFolder("ironvale-bench-start");
        ChildRun run = RunGame(args, folder);
        if (!earlierStart) RemoveFolder(folder);
        if (!run.ok) {
            state.SkipWithError("the game did not run to its end");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        wall.push_back(run.wallSeconds);
        reported.push_back(run.reportedSeconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    RemoveFolder(kept);
    state.counters["process_ms"] = Percentile(wall, 0.5) * 1e3;
    state.counters["in_game_ms"] = Percentile(reported, 0.5) * 1e3;
    state.counters["peak_MB"] = peak;
}

void BM_StartHeadlessOneFrame(benchmark::State& state) { ReportRuns(state, {"--headless", "--frames", "1"}); }
BENCHMARK(BM_StartHeadlessOneFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// One frame in a window and the exit after it: in_game_ms is the game's own clock from main to
// the JSON line written after that frame (the process's time adds its loading and its exit,
// which with SDL's dummy sound driver waits out the driver's sleep).
void BM_StartWindowedOneFrame(benchmark::State& state) {
    state.SetLabel("video driver " + VideoDriver());
    ReportRuns(state, {"--frames", "1"});
}
BENCHMARK(BM_StartWindowedOneFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// From nothing to the first frame presented in a window, in this process: SDL and the window,
// the game's systems and scenes, the first frame drawn and shown.
void BM_WindowedStartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    state.SetLabel("video driver " + VideoDriver());
    const bool earlierStart = state.range(0) == 1;
    std::string kept = earlierStart ? MakeTempFolder("ironvale-bench-window") : "";
    std::vector<double> times;
    for (auto _ : state) {
        const std::string folder = earlierStart ? kept : MakeTempFolder("ironvale-bench-window");
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        auto backend = SdlBackend::Open(SdlBackendConfig{}, error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            break;
        }
        SystemClock clock;
        auto engine = std::make_unique<Engine>(EngineConfig{&clock, 1});
        app::Options options;
        options.dataDir = folder;
        if (!app::SetUpGame(*engine, options)) {
            state.SkipWithError("the game did not start");
            break;
        }
        backend->PumpEvents(engine->input());
        engine->Frame();
        backend->Present(std::as_const(*engine->GetSystem<RenderSystem>()).frame());
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        times.push_back(took);
        engine.reset();
        backend.reset();
        if (!earlierStart) RemoveFolder(folder);
    }
    RemoveFolder(kept);
    state.counters["first_frame_ms"] = Percentile(times, 0.5) * 1e3;
}
BENCHMARK(BM_WindowedStartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Peak memory of a windowed battle: four seconds of level 120 in real time with the bot playing.
void BM_WindowedBattlePeakMemory(benchmark::State& state) {
    state.SetLabel("video driver " + VideoDriver());
    ReportRuns(state, {"--level", "120", "--autoplay", "--seconds", "4"});
}
BENCHMARK(BM_WindowedBattlePeakMemory)->Arg(1)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// Every sound of the game synthesised whole, as a clip is made when it is first needed.
void BM_SynthesiseEverySound(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(IRONVALE_SOURCE_ASSETS) + "/sounds"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const auto& f : files) {
            std::string error;
            auto clip = SoundSynth::Load(f, AudioSystem::kSampleRate, error);
            if (clip) samples += clip->sampleCount();
        }
    }
    state.counters["clips"] = static_cast<double>(files.size());
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

// What the clip catalogue costs the start-up's own thread.
void BM_LoadSoundCatalogue(benchmark::State& state) {
    ManualClock clock;
    for (auto _ : state) {
        Engine engine(EngineConfig{&clock, 1});
        AudioSystem audio(engine);
        std::vector<std::string> errors;
        benchmark::DoNotOptimize(audio.LoadClips(std::string(IRONVALE_SOURCE_ASSETS) + "/sounds", errors));
    }
}
BENCHMARK(BM_LoadSoundCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iv::bench
