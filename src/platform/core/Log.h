// The game's log: one line per event, with a level. Every line goes to the log file when one is
// open (the desktop's `ironvale.log` in the data folder); the console (stderr, or the sink a
// platform sets, such as the browser's console) gets warnings and errors, or every line when
// verbose. A line is made safe before it goes anywhere: control bytes and broken UTF-8 are
// written as \xNN, a line longer than kMaxLineBytes is cut with the count of what was left out,
// and a line that keeps coming is written its first kShownRepeats times, then counted (a note
// at 10, 100, 1000 ... and at the end of the run).
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace iv {

enum class LogLevel { Debug, Info, Warn, Error };

// "debug", "info", "warn", "error".
const char* LogLevelName(LogLevel level);

namespace logging {

constexpr size_t kMaxLineBytes = 400;
constexpr int kShownRepeats = 3;

// Writes one line ("ironvale: " goes before it on the console). Safe from any thread.
void Write(LogLevel level, std::string_view text);
// printf-style.
void Writef(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Every line on the console, not only warnings and errors.
void SetVerbose(bool verbose);
bool Verbose();

// Opens (truncates) the log file; the previous run's is kept beside it as "<path>.old". False,
// with the reason, when it cannot be written: the game then logs to the console alone.
bool OpenFile(const std::string& path, std::string& error);
void CloseFile();
// The open log file's path, or empty.
std::string FilePath();

// Where console lines go instead of stderr (null: back to stderr). The sink gets every line
// the console would show, already made safe, without the "ironvale: " prefix.
using ConsoleSink = std::function<void(LogLevel level, const std::string& line)>;
void SetConsoleSink(ConsoleSink sink);

// Writes the counts of lines that repeated beyond what was shown; the end of a run calls it.
void FlushRepeats();
// Forgets the repeat counts (tests).
void ResetRepeats();

// The text made safe for a terminal: escapes, the cut (exposed for tests).
std::string Sanitise(std::string_view text);

}  // namespace logging

// Short forms.
inline void LogDebug(std::string_view text) { logging::Write(LogLevel::Debug, text); }
inline void LogInfo(std::string_view text) { logging::Write(LogLevel::Info, text); }
inline void LogWarn(std::string_view text) { logging::Write(LogLevel::Warn, text); }
inline void LogError(std::string_view text) { logging::Write(LogLevel::Error, text); }

}  // namespace iv
