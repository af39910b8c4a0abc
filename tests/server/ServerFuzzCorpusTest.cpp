// The decoder's fuzz inputs (fuzz/corpus/ServerMessage, fuzz/regressions/ServerMessage) replayed
// through its target in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.h"

namespace iv::server::test {
namespace {

namespace fs = std::filesystem;

// The bytes go straight to the decoder's target, with no node and no connection. The target
// returning 0 is the pass mark.
TEST(ServerFuzzInputs, EveryKeptMessageIsDecodedWithoutBreakingARule) {
    size_t files = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(IRONVALE_SOURCE_DIR) / "fuzz" / kind / "ServerMessage";
        std::error_code ec;
        // The error code overloads keep a missing folder from throwing: ec is set and the loop is
        // skipped.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            // A failure below shows only a return value, so the trace names the input that caused
            // it.
            SCOPED_TRACE(it->path().string());
            std::ifstream in(it->path(), std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(fuzz::FuzzServerMessage(bytes.data(), bytes.size()), 0);
            ++files;
        }
    }
    // Without this count the test would pass with both folders missing or empty.
    EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace iv::server::test
