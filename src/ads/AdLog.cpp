/*
 * Keeps the newest ad lines in a bounded queue and, while echo is on, passes them to the game's
 * log as well. Both writers store first, so the kept lines do not depend on echo.
 */
#include "ads/AdLog.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"

namespace iv {

AdLog& AdLog::Of(Engine& engine) {
    if (auto* log = engine.GetSystem<AdLog>()) return *log;
    return engine.AddSystem(std::make_unique<AdLog>());
}

void AdLog::Keep(const std::string& text) {
    kept.push_back(text);
    while (kept.size() > kKeptLines) kept.pop_front();
}

void AdLog::Line(const std::string& text) {
    Keep(text);
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    if (echo) logging::Writef(LogLevel::Info, "ads: %s", text.c_str());
}

void AdLog::Error(const std::string& text) {
    Keep(text);
    if (echo) logging::Writef(LogLevel::Warn, "ads: %s", text.c_str());
}

size_t AdLog::Count(const std::string& text) const {
    return static_cast<size_t>(std::count(kept.begin(), kept.end(), text));
}

}  // namespace iv
