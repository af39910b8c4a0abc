// Every committed fuzz input, replayed through its target: the seeds of each corpus and every
// input that once broke a reader (fuzz/regressions). A target stops the test process when a
// reader breaks one of its rules; under the sanitizer build a report stops it as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.h"

namespace iv::fuzz {
// The test list names each target, not its bytes.
void PrintTo(const NamedTarget& target, std::ostream* out) { *out << target.name; }
}  // namespace iv::fuzz

namespace iv::test {
namespace {

namespace fs = std::filesystem;

class FuzzInputs : public ::testing::TestWithParam<fuzz::NamedTarget> {};

std::vector<fs::path> InputsOf(const std::string& name) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(IRONVALE_SOURCE_DIR) / "fuzz" / kind / name;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path());
    }
    return files;
}

TEST_P(FuzzInputs, EveryKeptInputIsReadWithoutBreakingARule) {
    const fuzz::NamedTarget target = GetParam();
    const auto files = InputsOf(target.name);
    EXPECT_FALSE(files.empty()) << "no corpus for " << target.name;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iv::test
