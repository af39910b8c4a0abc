// Named scheduled calls on game time, one list per engine. A call whose owner is gone is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Handle.h"

namespace iv {

class Scheduler {
public:
    // rateSeconds < 0 means a single call.
    void Add(Handle owner, const std::string& name, double dueTime, double rateSeconds,
             std::function<void()> operation);
    void Cancel(Handle owner, const std::string& name);
    void CancelAll(Handle owner);
    bool IsScheduled(Handle owner, const std::string& name) const;
    // Runs every call due at or before gameTime, in order of due time then scheduling order.
    // A repeating call that fell behind catches up, one call per missed period.
    void Run(double gameTime);
    size_t Count() const;

private:
    struct Entry {
        Handle owner;
        std::string name;
        double due;
        double rate;
        uint64_t sequence;
        bool cancelled;
        std::function<void()> operation;
    };
    std::vector<Entry> entries;
    uint64_t nextSequence = 0;
    bool running = false;
};

}  // namespace iv
