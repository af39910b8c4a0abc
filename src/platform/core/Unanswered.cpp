/*
 * Hands each unanswered call to the one installed handler, or logs it as an error while none is
 * installed.
 */
#include "platform/core/Unanswered.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace iv {

namespace {
UnansweredHandler& Current() {
    // Built on first use, so it exists even for callers in static initialisers.
    static UnansweredHandler handler;
    return handler;
}
}  // namespace

void ReportUnanswered(const std::string& line) {
    if (Current())
        Current()(line);
    else
        logging::Writef(LogLevel::Error, "nothing answers %s", line.c_str());
}

UnansweredHandler SetUnansweredHandler(UnansweredHandler handler) {
    UnansweredHandler previous = std::move(Current());
    Current() = std::move(handler);
    return previous;
}

}  // namespace iv
