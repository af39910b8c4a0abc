// A small engine on a manual clock with the services installed, and a probe that tells how a
// result reached the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/services/FakeServices.h"
#include "platform/time/Clock.h"

namespace iv::test {

struct ServicesRig {
    ManualClock clock;
    Engine engine{EngineConfig{&clock, 1}};
    bool inFrame = false;

    void Frame() {
        clock.Advance(1.0 / 60.0);
        engine.input().BeginFrame();
        inFrame = true;
        engine.Frame();
        inFrame = false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    Services& services() { return *engine.GetSystem<Services>(); }
};

// Counts deliveries and remembers whether each came on the test's thread, from the frame loop's
// hand-over.
struct Probe {
    int count = 0;
    bool offMainThread = false;
    bool outsideFrameLoop = false;
    int64_t frame = -1;
    void Hit(ServicesRig& rig) {
        ++count;
        if (std::this_thread::get_id() != rig.services().queue().MainThread()) offMainThread = true;
        if (!rig.inFrame || !rig.services().queue().InDrain()) outsideFrameLoop = true;
        frame = rig.engine.FrameCount();
    }
    void ExpectOnceProperly() const {
        EXPECT_EQ(count, 1);
        EXPECT_FALSE(offMainThread);
        EXPECT_FALSE(outsideFrameLoop);
    }
};

// A fresh folder under the system's temporary folder, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        path = std::filesystem::temp_directory_path() /
               ("ironvale-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    void Write(const std::string& name, const std::string& text) const;
};

}  // namespace iv::test
