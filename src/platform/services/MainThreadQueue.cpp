// Frame-stamped queue of service results, drained once per frame by the services system.
#include "platform/services/MainThreadQueue.h"

#include <algorithm>
#include <iterator>

namespace iv {

MainThreadQueue::MainThreadQueue(const Time& time) : time(time), mainThread(std::this_thread::get_id()) {}

void MainThreadQueue::Post(std::function<void()> action, double delaySeconds) {
    if (!IsMainThread()) {
        // A worker has no business reading the engine's clocks; it gets the any-thread path.
        PostFromAnyThread(std::move(action));
        return;
    }
    std::lock_guard lock(mutex);
    items.push_back({time.frameCount + 1, time.realtimeSinceStartup + std::max(0.0, delaySeconds), nextSequence++,
                     std::move(action)});
}

void MainThreadQueue::PostFromAnyThread(std::function<void()> action) {
    std::lock_guard lock(mutex);
    items.push_back({0, 0, nextSequence++, std::move(action)});
}

void MainThreadQueue::Drain() {
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex);
        auto ready = [&](const Item& i) {
            return i.notBeforeFrame <= time.frameCount && i.notBeforeRealtime <= time.realtimeSinceStartup + 1e-9;
        };
        auto waiting = std::stable_partition(items.begin(), items.end(), [&](const Item& i) { return !ready(i); });
        due.assign(std::make_move_iterator(waiting), std::make_move_iterator(items.end()));
        items.erase(waiting, items.end());
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        if (a.notBeforeRealtime != b.notBeforeRealtime) return a.notBeforeRealtime < b.notBeforeRealtime;
        return a.sequence < b.sequence;
    });
    draining = true;
    for (auto& i : due) i.action();
    draining = false;
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex);
    return items.size();
}

}  // namespace iv
