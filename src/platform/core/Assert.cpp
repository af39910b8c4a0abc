/*
 * Ends the process on a broken invariant, flushing the message first because abort need not flush
 * streams.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace iv {

void AssertFailed(const char* condition, const char* reason, const char* file, int line) {
    std::fprintf(stderr, "ironvale: invariant broken at %s:%d: %s (%s)\n", file, line, reason, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace iv
