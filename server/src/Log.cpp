/*
 * Writes each event as one JSON line on stdout, time and name first, and flushes it at once. A
 * mutex shared by all callers keeps lines from different threads whole, and an atomic flag turns
 * the output off.
 */
#include "Log.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace iv::server {

namespace {
std::atomic<bool> quietLog{false};
std::mutex logMutex;
}  // namespace

void SetLogQuiet(bool quiet) { quietLog = quiet; }

void LogEvent(std::string_view event, nlohmann::json fields) {
    if (quietLog) return;
    using namespace std::chrono;
    const double ts = duration<double>(system_clock::now().time_since_epoch()).count();
    nlohmann::ordered_json line;
    // Kept to the millisecond: 12.34567 becomes 12.346.
    line["ts"] = std::round(ts * 1000) / 1000;
    line["event"] = event;
    for (auto& [k, v] : fields.items()) line[k] = std::move(v);
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(logMutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace iv::server
