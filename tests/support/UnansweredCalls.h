// Under the tests a named call that nothing answers fails the running test. A test that drives
// the game into a call whose receiver is not built yet says so for its scope:
//
//   ScopedWaitingCall waiting("GenerateBonus");   // reports naming it are counted, not failed
//   ...
//   EXPECT_EQ(waiting.Count(), 1);
#pragma once

#include <memory>
#include <string>

#include "platform/core/Unanswered.h"

namespace iv::test {

class ScopedWaitingCall {
public:
    explicit ScopedWaitingCall(std::string operation);
    ~ScopedWaitingCall();
    ScopedWaitingCall(const ScopedWaitingCall&) = delete;
    ScopedWaitingCall& operator=(const ScopedWaitingCall&) = delete;

    // Reports that named the operation while this scope lasted.
    int Count() const { return *count; }

private:
    std::string operation;
    std::shared_ptr<int> count = std::make_shared<int>(0);
    UnansweredHandler previous;
};

}  // namespace iv::test
