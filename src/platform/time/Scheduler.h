// Named scheduled calls on game time, one list per engine. A call whose owner is gone is dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"

namespace iv {

class Scheduler {
public:
    // rateSeconds < 0 means a single call.
    void Add(Handle owner, std::string_view name, double dueTime, double rateSeconds, std::function<void()> operation);
    // The same, for a call that only needs its owner and name: nothing is captured, so
    // scheduling it again and again makes no allocation.
    using NamedCall = void (*)(Handle owner, const std::string& name);
    void Add(Handle owner, std::string_view name, double dueTime, double rateSeconds, NamedCall call);
    void Cancel(Handle owner, std::string_view name);
    void CancelAll(Handle owner);
    bool IsScheduled(Handle owner, std::string_view name) const;
    // Runs every call due at or before gameTime, in order of due time then scheduling order.
    // A repeating call that fell behind catches up, one call per missed period.
    void Run(double gameTime);
    size_t Count() const;

private:
    struct Entry {
        Handle owner;
        std::string name;
        double due = 0;
        double rate = 0;
        uint64_t sequence = 0;
        bool live = false;  // scheduled and not cancelled
        std::function<void()> operation;
        NamedCall namedCall = nullptr;  // run instead of operation when set
    };
    // The due calls are a min-heap of (due, sequence); an entry cancelled or rescheduled leaves
    // its old item behind, which is skipped when it comes up (its sequence no longer matches).
    struct Due {
        double due;
        uint64_t sequence;
        uint32_t slot;
    };
    static bool Later(const Due& a, const Due& b);
    uint32_t Take(Handle owner, std::string_view name, double dueTime, double rateSeconds);
    void Push(uint32_t slot);
    void Retire(uint32_t slot);
    void Compact();

    // Entries never move (a deque grows without moving them), so a call runs in place while
    // it schedules others: no copy of its operation is made.
    std::deque<Entry> entries;
    std::vector<uint32_t> freeSlots;
    // Live calls by the slot of their owner's handle: a scene going away cancels the calls of
    // each of its objects and components, nearly all of which have none, and each of those
    // cancellations walked every entry.
    std::vector<uint32_t> liveByOwnerSlot;
    std::vector<Due> heap;
    size_t liveCount = 0;
    uint64_t nextSequence = 0;
    uint32_t runningSlot = UINT32_MAX;
    bool running = false;
};

}  // namespace iv
