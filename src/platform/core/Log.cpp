/*
 * Turns messages into single printable lines and sends them to the console and an optional file,
 * thinning out repeats. Writef formats and hands over to Write, which cleans the text with
 * Sanitise, counts the line and lets WriteLocked do the output. The settings, file and counts live
 * in one State, and every entry point that touches it takes its mutex. FlushRepeats writes the
 * counts that have not been reported yet.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace iv {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "info";
}

namespace logging {

namespace {
// A file never grows past this in one run: what comes later is dropped with one note.
constexpr long kMaxFileBytes = 8L << 20;
// Lines whose repeats are counted; beyond this many different ones a new line is not counted.
constexpr size_t kCountedLines = 1024;

// Counts go by text alone, so the same line at two levels shares one entry; level is that of its
// first appearance and is used by FlushRepeats.
struct Repeat {
    LogLevel level = LogLevel::Info;
    long count = 0;
    long reported = 0;  // the count last written
};

struct State {
    std::mutex mutex;
    bool verbose = false;
    FILE* file = nullptr;
    std::string filePath;
    long fileBytes = 0;
    bool fileFull = false;
    ConsoleSink sink;
    std::map<std::string, Repeat, std::less<>> repeats;
};

State& TheLog() {
    static State* state = new State;  // outlives every static that logs while it goes
    return *state;
}

// The length of the valid UTF-8 sequence at s[i] that is no control character, or 0.
size_t PrintableSequence(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) return 1;
    // The lead byte gives the length. 0xc0, 0xc1 and anything above 0xf4 cannot begin a valid
    // sequence.
    size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // The shift leaves the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for
    // four. For c3 a9 that is 3, and (3 << 6) | 0x29 makes 0xe9.
    uint32_t cp = c & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3f);
    }
    // Indexed by length: a smaller code point was written with more bytes than it needs, as e0 80
    // af would be for '/'. Surrogates are refused too.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    if (cp >= 0x80 && cp <= 0x9f) return 0;  // C1 controls steer terminals as ESC does
    return n;
}

// The caller holds the mutex. The sink runs under it as well, so a sink must not log or call
// anything else here that locks.
void WriteLocked(State& st, LogLevel level, const std::string& line) {
    const bool console = st.verbose || level >= LogLevel::Warn;
    if (console) {
        if (st.sink)
            st.sink(level, line);
        else
            std::fprintf(stderr, "ironvale: %s\n", line.c_str());
    }
    if (st.file && !st.fileFull) {
        // The 8 covers the longest level name (5), the colon and space (2) and the newline (1);
        // for "info" and "warn" it counts one too many.
        const long bytes = static_cast<long>(line.size()) + 8;
        if (st.fileBytes + bytes > kMaxFileBytes) {
            std::fprintf(st.file, "error: the log is full; later lines are left out\n");
            st.fileFull = true;
        } else {
            std::fprintf(st.file, "%s: %s\n", LogLevelName(level), line.c_str());
            st.fileBytes += bytes;
        }
        // Flushed at each line, so what was logged before a crash has already left the process.
        std::fflush(st.file);
    }
}

std::string RepeatNote(const std::string& line, long count) {
    return "this line has come " + std::to_string(count) + " times: " + line;
}
}  // namespace

// A newline comes out as \x0a, so one message stays one line. The limit applies to bytes read: the
// result can be longer, as an escaped byte takes four characters.
std::string Sanitise(std::string_view text) {
    std::string out;
    const size_t cut = text.size() > kMaxLineBytes ? kMaxLineBytes : text.size();
    out.reserve(cut + 32);
    size_t i = 0;
    while (i < cut) {
        if (size_t n = PrintableSequence(text, i)) {
            // The sequence was checked against the full text, so one that straddles the cut is
            // left out whole and its bytes count among the "more bytes".
            if (i + n > cut) break;  // no sequence split by the cut
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        static const char* kHex = "0123456789abcdef";
        const auto c = static_cast<unsigned char>(text[i]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        ++i;
    }
    if (i < text.size()) out += " ... (" + std::to_string(text.size() - i) + " more bytes)";
    return out;
}

void Write(LogLevel level, std::string_view text) {
    const std::string line = Sanitise(text);
    State& st = TheLog();
    std::lock_guard lock(st.mutex);
    auto it = st.repeats.find(line);
    if (it == st.repeats.end() && st.repeats.size() < kCountedLines)
        it = st.repeats.emplace(line, Repeat{level, 0, 0}).first;
    // The table is full and this line is not in it, so it is written every time.
    if (it == st.repeats.end()) {
        WriteLocked(st, level, line);
        return;
    }
    Repeat& r = it->second;
    ++r.count;
    if (r.count <= kShownRepeats) {
        WriteLocked(st, level, line);
        if (r.count == kShownRepeats) r.reported = r.count;
        return;
    }
    // 10, 100, 1000, ...: a note that says how often, so a flood stays a few lines.
    long power = 10;
    while (power < r.count) power *= 10;
    // power is now the first power of ten not below the count: at 100 it equals the count and a
    // note is written, at 101 it is 1000 and nothing is.
    if (power == r.count) {
        WriteLocked(st, level, RepeatNote(line, r.count));
        r.reported = r.count;
    }
}

void Writef(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf, which only measures, uses up args, so the second needs its own copy. A
    // failed or empty format still writes an empty line.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<size_t>(n));
    }
    va_end(again);
    Write(level, text);
}

void SetVerbose(bool verbose) {
    State& st = TheLog();
    std::lock_guard lock(st.mutex);
    st.verbose = verbose;
}

bool Verbose() {
    State& st = TheLog();
    std::lock_guard lock(st.mutex);
    return st.verbose;
}

bool OpenFile(const std::string& path, std::string& error) {
    State& st = TheLog();
    std::lock_guard lock(st.mutex);
    if (st.file) std::fclose(st.file);
    st.file = nullptr;
    st.filePath.clear();
    const std::string old = path + ".old";
    // Only one earlier log is kept. The old copy is removed first because rename does not replace
    // an existing file on every platform; on a first run both calls fail harmlessly.
    std::remove(old.c_str());
    std::rename(path.c_str(), old.c_str());
    st.file = std::fopen(path.c_str(), "w");
    // The previous file is closed by now, so after a failure lines go to the console alone.
    if (!st.file) {
        error = "cannot write the log file " + path;
        return false;
    }
    st.filePath = path;
    st.fileBytes = 0;
    st.fileFull = false;
    return true;
}

void CloseFile() {
    State& st = TheLog();
    std::lock_guard lock(st.mutex);
    if (st.file) std::fclose(st.file);
    st.file = nullptr;
    st.filePath.clear();
}

std::string FilePath() {
    State& st = TheLog();
    std::lock_guard lock(st.mutex);
    return st.filePath;
}

void SetConsoleSink(ConsoleSink sink) {
    State& st = TheLog();
    std::lock_guard lock(st.mutex);
    st.sink = std::move(sink);
}

void FlushRepeats() {
    State& st = TheLog();
    std::lock_guard lock(st.mutex);
    // Gives the final count of a line that stopped between two notes, such as one last reported at
    // 100 and now at 250. The test against kShownRepeats is needed because reported stays 0 until
    // that many were shown, though each was written.
    for (auto& [line, r] : st.repeats)
        if (r.count > r.reported && r.count > kShownRepeats) {
            WriteLocked(st, r.level, RepeatNote(line, r.count));
            r.reported = r.count;
        }
}

void ResetRepeats() {
    State& st = TheLog();
    std::lock_guard lock(st.mutex);
    // Unreported counts are dropped without a note, and the lines are shown in full again.
    st.repeats.clear();
}

}  // namespace logging
}  // namespace iv
