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
    // The list of due actions keeps its memory from one drain to the next; an action that drains
    // again meanwhile finds it taken and makes its own.
    std::vector<Item> due;
    due.swap(spareDue);
    {
        std::lock_guard lock(mutex);
        auto ready = [&](const Item& i) {
            return i.notBeforeFrame <= time.frameCount && i.notBeforeRealtime <= time.realtimeSinceStartup + 1e-9;
        };
        // Due and waiting actions each keep their posting order.
        size_t kept = 0;
        for (size_t k = 0; k < items.size(); ++k) {
            if (ready(items[k])) {
                due.push_back(std::move(items[k]));
            } else {
                if (kept != k) items[kept] = std::move(items[k]);
                ++kept;
            }
        }
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        if (a.notBeforeRealtime != b.notBeforeRealtime) return a.notBeforeRealtime < b.notBeforeRealtime;
        return a.sequence < b.sequence;
    });
    draining = true;
    for (auto& i : due) i.action();
    draining = false;
    due.clear();
    if (due.capacity() > spareDue.capacity()) due.swap(spareDue);
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex);
    return items.size();
}

}  // namespace iv
