// AdLog: the developer lines of the ad layer and the remote configuration. They go to the
// game's log (platform/core/Log: the log file, and the console for its errors or with
// --verbose) and nowhere else; the last few hundred are also kept in memory, so a test or the
// tester can read what the layer decided.
#pragma once

#include <deque>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace iv {

class AdLog : public EngineSystem {
public:
    static constexpr size_t kKeptLines = 400;

    // The log of this engine, made on first use.
    static AdLog& Of(Engine& engine);

    void Line(const std::string& text);
    // An error line: a warning in the game's log.
    void Error(const std::string& text);

    const std::deque<std::string>& lines() const { return kept; }
    // How many kept lines are exactly the text.
    size_t Count(const std::string& text) const;
    bool Has(const std::string& text) const { return Count(text) > 0; }
    void Clear() { kept.clear(); }
    // Off: kept in memory only (tests that read the lines do not need them on stderr).
    bool echo = true;

private:
    void Keep(const std::string& text);
    std::deque<std::string> kept;
};

}  // namespace iv
