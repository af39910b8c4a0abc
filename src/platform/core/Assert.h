// IV_ASSERT: an invariant of the code (a count that cannot go below 0, a handle that must be live,
// counters that must agree). Checked in debug and sanitizer builds, where a broken one stops the
// program with the condition, the reason and the place; compiled out of Release builds, where
// the condition is not even evaluated.
#pragma once

namespace iv {
// Writes the failed invariant to stderr and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* reason, const char* file, int line);
}  // namespace iv

#if defined(IRONVALE_ASSERTS)
#define IV_ASSERT(condition, reason) \
    ((condition) ? static_cast<void>(0) : ::iv::AssertFailed(#condition, reason, __FILE__, __LINE__))
#else
#define IV_ASSERT(condition, reason) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
