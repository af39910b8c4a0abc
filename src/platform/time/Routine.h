// Timed routines as C++20 coroutines:
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitSeconds(0.25); } }
//   StartCoroutine(Blink());
//
// A routine belongs to a component; it ends when it returns, when it is stopped, or when its
// component's object is deactivated or destroyed. Awaitables: WaitSeconds (game time, frozen by a
// time scale of 0), WaitRealtime, NextFrame, WaitUntil(predicate), and another Routine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/RecycledAllocator.h"
#include "platform/core/RecycledMemory.h"
#include "platform/time/Coroutine.h"

namespace iv {

class Time;
class RoutineRunner;

using RoutineId = uint64_t;

struct RoutineWait {
    enum class Kind { None, GameSeconds, RealSeconds, NextFrame, Until };
    Kind kind = Kind::None;
    double until = 0;        // for GameSeconds / RealSeconds: the clock value to reach
    int64_t afterFrame = 0;  // for NextFrame: resume in a later frame than this one
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineRunner* runner = nullptr;
        Handle owner;
        std::shared_ptr<bool> finished = std::allocate_shared<bool>(RecycledAllocator<bool>(), false);

        // Frames in recycled blocks: some routines start every second, others with each new object.
        static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RecycledMemory::GiveBack(frame, size); }

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept {
            *finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using HandleType = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    HandleType Release() {
        HandleType h = handle;
        handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it as a child of the awaiting one and resumes when it finishes.
    struct Awaiter {
        HandleType child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(HandleType parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    HandleType handle;
};

// The waits take their value by constructor, so `co_await WaitSeconds(1)` reads the same with
// every compiler (parenthesised aggregate initialisation is not everywhere yet).
struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;  // game time
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    explicit WaitRealtime(double s) : seconds(s) {}
    double seconds;  // real time
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

// Owns the running routines of one engine.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait; returns 0 when it finished right away.
    RoutineId Start(Handle owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Handle owner);
    bool IsRunning(RoutineId id) const;
    // Resumes every routine whose wait is over. Routines started meanwhile wait for the next tick.
    void Tick();
    size_t Count() const { return entries.size(); }
    const Time& clock() const { return time; }

private:
    friend struct Routine::Awaiter;
    RoutineId Adopt(Handle owner, Routine::HandleType h, RoutineId parent = 0);
    RoutineId IdOf(Routine::HandleType h) const;
    bool Ready(const RoutineWait& wait) const;
    struct Entry {
        RoutineId id;
        Handle owner;
        Routine::HandleType handle;
        bool stopRequested = false;  // stopped from inside its own run: destroyed once it suspends
        RoutineId parent = 0;        // the routine awaiting this one, stopped together with it
    };
    void Resume(Routine::HandleType h);
    void StopEntry(Entry& e);
    std::vector<Routine::HandleType> resuming;
    const Time& time;
    std::vector<Entry> entries;
    RoutineId nextId = 1;
    bool ticking = false;
};

}  // namespace iv
