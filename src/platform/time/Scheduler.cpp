#include "platform/time/Scheduler.h"

#include <algorithm>

namespace iv {

void Scheduler::Add(Handle owner, const std::string& name, double dueTime, double rateSeconds,
                    std::function<void()> operation) {
    entries.push_back(Entry{owner, name, dueTime, rateSeconds, nextSequence++, false, std::move(operation)});
}

void Scheduler::Cancel(Handle owner, const std::string& name) {
    for (auto& e : entries)
        if (e.owner == owner && e.name == name) e.cancelled = true;
}

void Scheduler::CancelAll(Handle owner) {
    for (auto& e : entries)
        if (e.owner == owner) e.cancelled = true;
}

bool Scheduler::IsScheduled(Handle owner, const std::string& name) const {
    for (auto& e : entries)
        if (!e.cancelled && e.owner == owner && e.name == name && HandleTable::Instance().Get(owner)) return true;
    return false;
}

size_t Scheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.cancelled; }));
}

void Scheduler::Run(double gameTime) {
    if (running) return;
    running = true;
    // Calls may schedule or cancel others, so pick the earliest due entry afresh each time. The
    // list is short (a few dozen entries), which keeps this cheaper than a heap with tombstones.
    for (;;) {
        size_t best = entries.size();
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            // A hair of tolerance: thirty 1/60 s frames add up to just under 0.5 s.
            if (e.cancelled || e.due > gameTime + 1e-9) continue;
            if (best == entries.size() || e.due < entries[best].due ||
                (e.due == entries[best].due && e.sequence < entries[best].sequence))
                best = i;
        }
        if (best == entries.size()) break;
        Entry& e = entries[best];
        if (!HandleTable::Instance().Get(e.owner)) {
            e.cancelled = true;
            continue;
        }
        std::function<void()> operation = e.operation;
        if (e.rate < 0) {
            e.cancelled = true;
        } else {
            // A zero rate would never let time pass; run it once a frame instead.
            e.due = e.rate > 0 ? e.due + e.rate : gameTime + 1e-9;
            e.sequence = nextSequence++;
        }
        operation();
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.cancelled; }),
                  entries.end());
    running = false;
}

}  // namespace iv
