// The hand-over of service results to the frame loop.
#include <gtest/gtest.h>

#include <thread>

#include "ServicesRig.h"

namespace iv::test {

// Drives the queue through a rig whose manual clock moves 1/60 s per frame, so a callback can be
// tied to a frame. Probes record thread and drain state at delivery, and counts taken before the
// next Frame() show that posting alone did not run the callback.
TEST(MainThreadQueue, MainThreadPostsRunInALaterFrameAfterTheirDelay) {
    ServicesRig rig;
    FakeServices::Install(rig.engine);
    MainThreadQueue& queue = rig.services().queue();
    Probe now, later;
    std::vector<int> order;
    queue.Post([&] {
        now.Hit(rig);
        order.push_back(1);
    });
    queue.Post(
        [&] {
            later.Hit(rig);
            order.push_back(3);
        },
        0.5);
    queue.Post([&] { order.push_back(2); });
    EXPECT_EQ(now.count, 0);  // never inside the posting call
    rig.Frame();
    now.ExpectOnceProperly();
    EXPECT_EQ(later.count, 0);
    rig.Seconds(0.5);
    later.ExpectOnceProperly();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, PostsMadeWhileDrainingWaitForTheNextFrame) {
    ServicesRig rig;
    FakeServices::Install(rig.engine);
    MainThreadQueue& queue = rig.services().queue();
    int64_t outerFrame = -1, innerFrame = -1;
    queue.Post([&] {
        outerFrame = rig.engine.FrameCount();
        queue.Post([&] { innerFrame = rig.engine.FrameCount(); });
    });
    rig.Frames(3);
    // Both variables start at -1, so the check (-1 against 0) also fails if neither callback ran.
    EXPECT_EQ(innerFrame, outerFrame + 1);
}

TEST(MainThreadQueue, WorkerPostsRunOnTheMainThread) {
    ServicesRig rig;
    FakeServices::Install(rig.engine);
    MainThreadQueue& queue = rig.services().queue();
    Probe probe;
    std::thread worker([&] { queue.PostFromAnyThread([&] { probe.Hit(rig); }); });
    // Joining first guarantees the post has happened, so the zero count means it is waiting for a
    // frame.
    worker.join();
    EXPECT_EQ(probe.count, 0);
    rig.Frame();
    probe.ExpectOnceProperly();
}

}  // namespace iv::test
