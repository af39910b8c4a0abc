// The scheduled calls' order and their cancelling, on the scheduler alone: due time first, then
// the order of scheduling (a repeating call queues behind the calls made before its turn came
// round), calls made and cancelled by calls while they run, and many cancelled calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/Scheduler.h"

namespace iv {
namespace {

struct Owner {
    int self = 0;
    Handle handle = HandleTable::Instance().Add(&self);
    ~Owner() { HandleTable::Instance().Remove(handle); }
};

TEST(Scheduler, RunsByDueTimeThenByTheOrderOfScheduling) {
    Scheduler s;
    Owner a, b;
    std::vector<std::string> log;
    auto say = [&](std::string what) { return [&log, what] { log.push_back(what); }; };
    s.Add(a.handle, "late", 0.3, -1, say("late"));
    s.Add(a.handle, "tick", 0.1, 0.1, say("tick"));
    s.Add(b.handle, "first at 0.2", 0.2, -1, say("b0.2"));
    s.Add(a.handle, "second at 0.2", 0.2, -1, say("a0.2"));
    s.Run(0.35);
    // The tick due at 0.2 was rescheduled after both calls for 0.2 were made, so it runs after them.
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "b0.2", "a0.2", "tick", "late", "tick"}));
    EXPECT_EQ(s.Count(), 1u);
    EXPECT_TRUE(s.IsScheduled(a.handle, "tick"));
    EXPECT_FALSE(s.IsScheduled(a.handle, "late"));
}

TEST(Scheduler, CallsMayScheduleAndCancelWhileTheyRun) {
    Scheduler s;
    Owner a;
    std::vector<std::string> log;
    int ticks = 0;
    s.Add(a.handle, "tick", 0.1, 0.1, [&] {
        log.push_back("tick");
        if (++ticks == 2) s.Cancel(a.handle, "tick");  // its own repeating call
    });
    s.Add(a.handle, "spawner", 0.05, -1, [&] {
        log.push_back("spawner");
        EXPECT_FALSE(s.IsScheduled(a.handle, "spawner")) << "a single call is done once it runs";
        s.Add(a.handle, "now", 0.05, -1, [&] { log.push_back("now"); });  // due at once: runs this time
        s.Add(a.handle, "doomed", 0.07, -1, [&] { log.push_back("doomed"); });
        s.Add(a.handle, "killer", 0.06, -1, [&] { s.Cancel(a.handle, "doomed"); });
    });
    s.Run(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"spawner", "now", "tick", "tick"}));
    EXPECT_EQ(s.Count(), 0u);
}

TEST(Scheduler, CallsOfAGoneOwnerAndManyCancelledCallsLeaveNothingBehind) {
    Scheduler s;
    Owner kept;
    int runs = 0;
    {
        Owner gone;
        s.Add(gone.handle, "orphan", 0.1, 0.1, [&] { ++runs; });
    }
    for (int round = 0; round < 200; ++round) {
        s.Add(kept.handle, "far", 100.0 + round, -1, [&] { ++runs; });
        s.Cancel(kept.handle, "far");
        s.Run(round * 0.01);
    }
    s.Add(kept.handle, "last", 2.5, -1, [&] { ++runs; });
    s.Run(3.0);
    EXPECT_EQ(runs, 1) << "only the one live call ran";
    EXPECT_EQ(s.Count(), 0u);
}

}  // namespace
}  // namespace iv
