// InputReplay: --record and --replay. A recording is a text file of JSON lines: first the options
// that shape the run (seed, level, scene, platform, length, start date), then one line for every
// frame whose input differs from what the frame before leaves (keys, pointers, pad, mouse, wheel,
// text), with the frame's number, and last the frame count and state hash the run ended with.
// Playing it back sets each frame's input exactly as it was, so the battle runs the same.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/input/InputState.h"
#include "platform/time/Clock.h"

namespace iv::app {

class InputReplay {
public:
    static constexpr int kFormat = 1;
    // The longest recording a replay plays: a day at 60 frames a second. A longer one is refused
    // rather than run for ever.
    static constexpr int64_t kMaxFrames = 60LL * 60 * 60 * 24;

    // Starts a recording into path; nullopt with a one-line error when it cannot be written.
    static std::optional<InputReplay> Record(const std::string& path, const Options& options, DateTime start,
                                             std::string& error);
    // Reads a recording; nullopt with a one-line error (naming the line) when it is not one.
    static std::optional<InputReplay> Load(const std::string& path, std::string& error);
    // The same for a recording's text; path only names it in the error.
    static std::optional<InputReplay> Parse(const std::string& text, const std::string& path, std::string& error);

    // The options of a recorded run, with what the command line adds (headless or not, the data
    // folder, a screenshot) taken from `given`. A --play-csv battle plays the CSV text the
    // recording carries.
    Options RecordedOptions(const Options& given) const;
    // False, with a one-line error, when what the command line adds cannot go with this
    // recording: a --play-csv file that is not the one recorded (or none was).
    bool Accepts(const Options& given, std::string& error) const;
    DateTime StartDate() const { return startDate; }
    // A recording of one battle (a rated one) counts its frames from the battle's scene, which a
    // replay loads at the end of its first frame; a frame of a window that came late took more
    // than one 1/60 s tick.
    bool OfOneBattle() const { return header.contains("battle"); }
    int64_t TicksOf(int64_t frame) const {
        auto it = ticks.find(frame);
        return it == ticks.end() ? 1 : it->second;
    }
    std::optional<std::string> RecordedHash() const { return endHash; }

    // Called once a frame, after the backend, the input script and the bot have filled the input
    // and before the frame runs. Recording: notes the input. Playing back: replaces it with the
    // recorded one (a window's close still stops the run).
    void Frame(int64_t frame, InputState& input);
    // Recording: writes the closing line; false, with a one-line error, when the recording could
    // not be written whole (a full disk).
    bool Finish(int64_t frames, const std::string& stateHash, std::string& error);

    bool IsRecording() const { return recording; }
    // Ends a recording without its closing line and leaves every later frame alone: the run's
    // recording gives way to its online battle's, which the same file then holds.
    void Stop();

    static nlohmann::ordered_json ToJson(const InputState& input);
    static bool FromJson(const nlohmann::json& j, InputState& input, std::string& error);
    static bool Same(const InputState& a, const InputState& b);

private:
    bool recording = false;
    bool stopped = false;
    std::shared_ptr<std::ofstream> out;
    std::string path;
    InputState last;
    std::map<int64_t, InputState> frames;
    std::map<int64_t, int64_t> ticks;
    nlohmann::json header;
    DateTime startDate;
    std::optional<std::string> endHash;
};

}  // namespace iv::app
