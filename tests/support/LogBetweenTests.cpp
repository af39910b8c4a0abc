// Every test starts with a fresh count of repeated log lines, so a line that an earlier test
// wrote many times still reaches the console (and a test that reads it) in the next one.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace iv::test {

namespace {
class FreshLogCounts : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { logging::ResetRepeats(); }
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLogCounts);
    return true;
}();
}  // namespace

}  // namespace iv::test
