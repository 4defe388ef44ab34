/*
 * Defines the coroutine type for routines and the promise that records what a suspended one waits
 * for. Each co_await stores a kind of wait, plus a due time for the timed ones, and suspends;
 * nothing here resumes the coroutine, so whoever holds the handle must read those fields and do
 * it. A Routine owns its coroutine frame until release() gives the handle away.
 */
#pragma once
// Routines: steps that wait between them, written as coroutines.
//
//   Routine Car::startEngine() {
//       co_await WaitSeconds{1.0};   // game time; stands still at time scale 0
//       co_await NextFrame{};
//       co_await NextFixedStep{};
//   }
#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

struct Time;

struct WaitSeconds { double seconds; };
struct WaitRealSeconds { double seconds; };
struct NextFrame {};
struct NextFixedStep {};

enum class RoutineWait { None, Frame, FixedStep, GameTime, RealTime };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double until = 0;
        // Has to be set before the first resume: a timed wait reached while it is null counts from
        // 0.
        const Time* time = nullptr;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Starting suspended leaves time to fill in the promise before the body runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done() and failure can still be
        // read; the owner must destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(NextFrame) { wait = RoutineWait::Frame; return {}; }
        std::suspend_always await_transform(NextFixedStep) { wait = RoutineWait::FixedStep; return {}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_{};
};

using RoutineHandle = int;

}  // namespace platform
