#pragma once
// Wall-clock delayed actions that run on the main thread, and destruction after a game-time delay.

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class Clock;

/// Runs `action` on the main thread `seconds` of wall-clock time from now. The delay is cut to
/// whole milliseconds (toward zero); 0 ms runs the action at once, inside the call. Otherwise it
/// runs in a later frame, even if its scheduler has been disabled meanwhile; it is never
/// cancelled. An exception from the action is logged as an unhandled error.
void ExecuteAfterDelay(float seconds, std::function<void()> action);

/// The pending wall-clock actions of one runtime.
class DelayedActionQueue {
public:
    void Schedule(std::int64_t dueMilliseconds, std::uint64_t frame, std::function<void()> action);
    /// Runs every action due at `nowMilliseconds` that was scheduled before frame `frame`.
    void RunDue(std::int64_t nowMilliseconds, std::uint64_t frame);
    std::size_t Pending() const { return _pending.size(); }

private:
    struct Item {
        std::int64_t due;
        std::uint64_t frame;
        std::uint64_t order;
        std::function<void()> action;
    };
    std::vector<Item> _pending;
    std::uint64_t _nextOrder = 0;
};

}  // namespace Engine
