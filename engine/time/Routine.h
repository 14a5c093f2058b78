#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop.
//
//   Engine::Routine Blink() {
//       while (true) { co_await Engine::WaitForSeconds{0.5f}; Toggle(); }
//   }
//   StartRoutine(Blink());

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// Emscripten's libc++ 13 still keeps coroutines under std::experimental; this header is the only
// one that names them.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::Coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace Engine::Coro
#else
#include <experimental/coroutine>
namespace Engine::Coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace Engine::Coro
#endif

namespace Engine {

using RoutineId = std::uint64_t;

/// Resume once this much game time (scaled) has passed, in a later frame.
struct WaitForSeconds {
    float seconds;
};
/// Resume once this much unscaled time has passed, in a later frame.
struct WaitForSecondsRealtime {
    float seconds;
};
/// Resume in the next frame.
struct NextFrame {};
/// Resume in the first later frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    enum class WaitKind { None, Frame, GameTime, RealTime, Condition, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;                // for the two time waits
        std::uint64_t suspendedFrame = 0;  // waits end in a later frame
        std::function<bool()> condition;
        Coro::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(Coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        Coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        Coro::suspend_always await_transform(WaitForSeconds w);
        Coro::suspend_always await_transform(WaitForSecondsRealtime w);
        Coro::suspend_always await_transform(NextFrame);
        Coro::suspend_always await_transform(WaitUntil w);
        /// Runs a nested routine to its end before going on.
        auto await_transform(Routine&& nested);
    };
    using Handle = Coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    Handle Release() { return std::exchange(_handle, {}); }
    Handle Get() const { return _handle; }

    /// True when the innermost wait of `handle` is over; advances finished nested routines.
    static bool Ready(Handle handle);
    /// Resumes the innermost routine; returns false when the whole routine has finished.
    /// Rethrows an exception that escaped the routine's body.
    static bool Step(Handle handle);

private:
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

inline auto Routine::promise_type::await_transform(Routine&& nested) {
    struct Awaiter {
        promise_type* parent;
        Routine child;
        bool await_ready() {
            if (!child.Valid()) return true;
            Step(child.Get());  // a nested routine starts at once, like a top-level one
            return child.Done();
        }
        void await_suspend(Coro::coroutine_handle<>) {
            parent->wait = WaitKind::Child;
            parent->child = child.Get();
        }
        void await_resume() {
            parent->child = {};
            if (child.Valid() && child.Get().promise().error)
                std::rethrow_exception(child.Get().promise().error);
        }
    };
    return Awaiter{this, std::move(nested)};
}

}  // namespace Engine
