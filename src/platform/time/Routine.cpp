/*
 * Drives coroutines from a per-frame tick. A co_await stores a wait in the coroutine's promise and
 * suspends; Tick later tests that wait against the clock and resumes the frame when it is over.
 * Start hands the frame from its Routine to the runner's entry list, and an awaited routine joins
 * the same list as a child of the one awaiting it. Frames suspend at their end, so the runner must
 * destroy them, and emptied entries are erased only when no loop or resume depends on them.
 */
#include "platform/time/Routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace iv {

// Returning from here leads to the final suspend, which sets finished, so a parent awaiting this
// routine still continues.
void Routine::promise_type::unhandled_exception() {
    // Behaviours do not throw; if one does, end the routine and say so rather than take the game down.
    LogError("a routine ended with an exception");
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// The flag is copied first because Adopt may run the child to its end and destroy its frame.
// Returning false then continues the parent at once, without a wait.
bool Routine::Awaiter::await_suspend(HandleType parent) {
    RoutineRunner* runner = parent.promise().runner;
    std::shared_ptr<bool> finished = child.promise().finished;
    runner->Adopt(parent.promise().owner, child, runner->IdOf(parent));
    if (*finished) return false;
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Until, 0, 0, [finished] { return *finished; }};
    return true;
}

void WaitSeconds::await_suspend(Routine::HandleType h) const {
    auto& p = h.promise();
    // A deadline, not a countdown: 0.25 s awaited at time 10 is over at 10.25.
    p.wait = RoutineWait{RoutineWait::Kind::GameSeconds, p.runner->clock().time + seconds, 0, {}};
}

void WaitRealtime::await_suspend(Routine::HandleType h) const {
    auto& p = h.promise();
    p.wait = RoutineWait{RoutineWait::Kind::RealSeconds, p.runner->clock().realtimeSinceStartup + seconds, 0, {}};
}

void NextFrame::await_suspend(Routine::HandleType h) const {
    auto& p = h.promise();
    p.wait = RoutineWait{RoutineWait::Kind::NextFrame, 0, p.runner->clock().frameCount, {}};
}

void WaitUntil::await_suspend(Routine::HandleType h) const {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Until, 0, 0, predicate};
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineRunner::Start(Handle owner, Routine routine) {
    if (!routine.Valid()) return 0;
    RoutineId id = Adopt(owner, routine.Release());
    return IsRunning(id) ? id : 0;
}

// Ids start at 1, so 0 can stand for no parent.
RoutineId RoutineRunner::IdOf(Routine::HandleType h) const {
    for (const Entry& e : entries)
        if (e.handle == h) return e.id;
    return 0;
}

RoutineId RoutineRunner::Adopt(Handle owner, Routine::HandleType h, RoutineId parent) {
    h.promise().runner = this;
    h.promise().owner = owner;
    RoutineId id = nextId++;
    entries.push_back(Entry{id, owner, h, false, parent});
    Resume(h);
    // Searched again by id, since the resumed routine may have started others and moved the
    // entries.
    auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it != entries.end() && it->handle && (it->handle.done() || it->stopRequested)) {
        it->handle.destroy();
        it->handle = {};
        if (!ticking) entries.erase(it);
    }
    return id;
}

void RoutineRunner::Resume(Routine::HandleType h) {
    // A stack, because a routine can start another while it runs: both are then listed, and
    // StopEntry spares both frames.
    resuming.push_back(h);
    h.resume();
    resuming.pop_back();
}

void RoutineRunner::StopEntry(Entry& e) {
    if (!e.handle || e.stopRequested) return;
    const RoutineId id = e.id;
    if (std::find(resuming.begin(), resuming.end(), e.handle) != resuming.end()) {
        e.stopRequested = true;  // destroying a frame that is running would pull the floor away
    } else {
        e.handle.destroy();
        e.handle = {};
    }
    // Index loop: the entry list does not change while stopping, but references are not kept.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].parent == id) StopEntry(entries[i]);
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : entries)
        if (e.id == id) StopEntry(e);
    if (!ticking && resuming.empty()) std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

void RoutineRunner::StopAll(Handle owner) {
    for (auto& e : entries)
        if (e.owner == owner) StopEntry(e);
    if (!ticking && resuming.empty()) std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    return std::any_of(entries.begin(), entries.end(),
                       [id](const Entry& e) { return e.id == id && e.handle && !e.stopRequested; });
}

bool RoutineRunner::Ready(const RoutineWait& wait) const {
    switch (wait.kind) {
        case RoutineWait::Kind::None: return true;
        // The small tolerance keeps rounding in the clock from costing an extra frame.
        case RoutineWait::Kind::GameSeconds: return time.time >= wait.until - 1e-9;
        case RoutineWait::Kind::RealSeconds: return time.realtimeSinceStartup >= wait.until - 1e-9;
        case RoutineWait::Kind::NextFrame: return time.frameCount > wait.afterFrame;
        case RoutineWait::Kind::Until: return wait.predicate && wait.predicate();
    }
    return true;
}

void RoutineRunner::Tick() {
    ticking = true;
    // Children are appended after their parent, so a child finishing in this pass releases its
    // parent in the next one.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Copy: a resumed routine may start others, which can move the vector.
        Entry e = entries[i];
        if (!e.handle || e.stopRequested) continue;
        if (!HandleTable::Instance().Get(e.owner)) {
            e.handle.destroy();
            entries[i].handle = {};
            continue;
        }
        if (!Ready(e.handle.promise().wait)) continue;
        // Cleared before resuming, as the routine stores its next wait during the resume.
        e.handle.promise().wait = RoutineWait{};
        Resume(e.handle);
        if (entries[i].handle && (entries[i].handle.done() || entries[i].stopRequested)) {
            entries[i].handle.destroy();
            entries[i].handle = {};
        }
    }
    // Erasing waits until here because the loop relies on stable indexes.
    ticking = false;
    if (resuming.empty()) std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

}  // namespace iv
