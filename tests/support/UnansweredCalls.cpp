/*
 * Makes unanswered calls fail the running test through one global handler, registered before any
 * test starts. A scope swaps in a counting handler and puts the earlier one back on destruction,
 * so nested scopes must end in reverse order.
 */
#include "support/UnansweredCalls.h"

#include <gtest/gtest.h>

#include <memory>

namespace iv::test {

namespace {
void FailTheTest(const std::string& line) { ADD_FAILURE() << "nothing answers " << line; }

// Installed for the whole test program, before the first test runs.
class FailOnUnansweredCalls : public ::testing::Environment {
public:
    void SetUp() override { SetUnansweredHandler(FailTheTest); }
    void TearDown() override { SetUnansweredHandler(nullptr); }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new FailOnUnansweredCalls);
}  // namespace

ScopedWaitingCall::ScopedWaitingCall(std::string op) : operation(std::move(op)) {
    auto counter = count;
    // The quotes keep "Bonus" from matching a report that names "GenerateBonus".
    auto name = "\"" + operation + "\"";
    previous = SetUnansweredHandler([counter, name, before = UnansweredHandler{}](const std::string& line) {
        if (line.find(name) != std::string::npos)
            ++*counter;
        else
            FailTheTest(line);
    });
}

ScopedWaitingCall::~ScopedWaitingCall() { SetUnansweredHandler(previous); }

}  // namespace iv::test
