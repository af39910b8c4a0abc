#include "platform/time/Scheduler.h"

#include <algorithm>

namespace iv {

bool Scheduler::Later(const Due& a, const Due& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.sequence > b.sequence;
}

void Scheduler::Push(uint32_t slot) {
    const Entry& e = entries[slot];
    heap.push_back(Due{e.due, e.sequence, slot});
    std::push_heap(heap.begin(), heap.end(), Later);
}

void Scheduler::Retire(uint32_t slot) {
    Entry& e = entries[slot];
    if (e.live) {
        --liveCount;
        --liveByOwnerSlot[e.owner.index];
    }
    e.live = false;
    // The running call's own operation is released once it has returned.
    if (slot != runningSlot) e.operation = nullptr;
}

uint32_t Scheduler::Take(Handle owner, std::string_view name, double dueTime, double rateSeconds) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries.size());
        entries.emplace_back();
        // Room for the names calls are given, so a slot taken again never grows its name.
        entries.back().name.reserve(47);
    }
    Entry& e = entries[slot];
    e.owner = owner;
    e.name = name;
    e.due = dueTime;
    e.rate = rateSeconds;
    e.sequence = nextSequence++;
    e.live = true;
    ++liveCount;
    if (owner.index >= liveByOwnerSlot.size()) liveByOwnerSlot.resize(owner.index + 1, 0);
    ++liveByOwnerSlot[owner.index];
    return slot;
}

void Scheduler::Add(Handle owner, std::string_view name, double dueTime, double rateSeconds,
                    std::function<void()> operation) {
    const uint32_t slot = Take(owner, name, dueTime, rateSeconds);
    entries[slot].operation = std::move(operation);
    entries[slot].namedCall = nullptr;
    Push(slot);
}

void Scheduler::Add(Handle owner, std::string_view name, double dueTime, double rateSeconds, NamedCall call) {
    const uint32_t slot = Take(owner, name, dueTime, rateSeconds);
    entries[slot].operation = nullptr;
    entries[slot].namedCall = call;
    Push(slot);
}

void Scheduler::Cancel(Handle owner, std::string_view name) {
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].live && entries[i].owner == owner && entries[i].name == name) Retire(i);
}

void Scheduler::CancelAll(Handle owner) {
    if (owner.index >= liveByOwnerSlot.size() || liveByOwnerSlot[owner.index] == 0) return;
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].live && entries[i].owner == owner) Retire(i);
}

bool Scheduler::IsScheduled(Handle owner, std::string_view name) const {
    for (auto& e : entries)
        if (e.live && e.owner == owner && e.name == name && HandleTable::Instance().Get(owner)) return true;
    return false;
}

size_t Scheduler::Count() const { return liveCount; }

void Scheduler::Compact() {
    // Items of cancelled calls wait in the heap until their time; when they outnumber the live
    // ones, the heap is built again from the live entries.
    if (heap.size() < 64 || heap.size() < 2 * liveCount) return;
    heap.clear();
    freeSlots.clear();
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (entries[i].live)
            heap.push_back(Due{entries[i].due, entries[i].sequence, i});
        else
            freeSlots.push_back(i);
    }
    std::make_heap(heap.begin(), heap.end(), Later);
}

void Scheduler::Run(double gameTime) {
    if (running) return;
    running = true;
    // A hair of tolerance: thirty 1/60 s frames add up to just under 0.5 s.
    while (!heap.empty() && heap.front().due <= gameTime + 1e-9) {
        const Due top = heap.front();
        std::pop_heap(heap.begin(), heap.end(), Later);
        heap.pop_back();
        Entry& e = entries[top.slot];
        if (e.sequence != top.sequence) continue;  // rescheduled since; a newer item stands for it
        if (!e.live || !HandleTable::Instance().Get(e.owner)) {
            Retire(top.slot);
            freeSlots.push_back(top.slot);
            continue;
        }
        const bool single = e.rate < 0;
        runningSlot = top.slot;
        if (single) {
            Retire(top.slot);
            e.sequence = nextSequence++;  // nothing in the heap stands for it any more
        } else {
            // A zero rate would never let time pass; run it once a frame instead.
            e.due = e.rate > 0 ? e.due + e.rate : gameTime + 1e-9;
            e.sequence = nextSequence++;
            Push(top.slot);
        }
        if (e.namedCall)
            e.namedCall(e.owner, e.name);
        else
            e.operation();
        runningSlot = UINT32_MAX;
        // Cancelled (or single) while it ran: its operation goes now, and a single call's slot is free.
        Entry& after = entries[top.slot];
        if (!after.live) {
            after.operation = nullptr;
            if (single) freeSlots.push_back(top.slot);
        }
    }
    Compact();
    running = false;
}

}  // namespace iv
