// Named operations that nothing answers: a SendMessage that no component of the object is bound
// to, a scheduled call whose name is not bound, a UI control bound to a missing operation. Such a
// call is a wiring fault, never a quiet no-op: each is reported in one line on stderr, and a test
// run installs a handler that fails the test.
//
// Process-wide and main-thread only, like the engine itself.
#pragma once

#include <functional>
#include <string>

namespace iv {

using UnansweredHandler = std::function<void(const std::string& line)>;

// Reports one unanswered call; `line` names the object and the operation.
void ReportUnanswered(const std::string& line);

// Replaces the reporter (null restores the default, which writes to stderr). Returns the one
// that was installed, so a scope can put it back.
UnansweredHandler SetUnansweredHandler(UnansweredHandler handler);

}  // namespace iv
