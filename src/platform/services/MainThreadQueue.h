// Results of the platform services wait here until the frame loop hands them to game code, so a
// caller never sees its answer inside its own call and never on another thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/time/Time.h"

namespace iv {

class MainThreadQueue {
public:
    // The queue reads the engine's clocks to stamp what is posted from the main thread.
    explicit MainThreadQueue(const Time& time);

    // From the main thread: runs in a later frame than this one, once delaySeconds of real time
    // have passed. Posting order is kept among actions that come due together.
    void Post(std::function<void()> action, double delaySeconds = 0);
    // From any thread (workers): runs at the next drain.
    void PostFromAnyThread(std::function<void()> action);
    // Runs every due action; actions posted meanwhile wait for a later frame. Main thread only.
    void Drain();

    bool InDrain() const { return draining; }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }
    std::thread::id MainThread() const { return mainThread; }
    size_t PendingCount() const;

private:
    struct Item {
        int64_t notBeforeFrame;
        double notBeforeRealtime;
        uint64_t sequence;
        std::function<void()> action;
    };
    const Time& time;
    std::thread::id mainThread;
    mutable std::mutex mutex;
    std::vector<Item> items;
    std::vector<Item> spareDue;  // main thread only
    uint64_t nextSequence = 0;
    bool draining = false;
};

}  // namespace iv
