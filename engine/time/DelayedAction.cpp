#include "engine/time/DelayedAction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Runtime.h"

namespace Engine {

void ExecuteAfterDelay(float seconds, std::function<void()> action) {
    // Whole milliseconds, truncated toward zero, as a 32-bit count. The product is taken in single
    // precision, as the game's timers count: 0.01 s is 10 ms, not 9.
    float ms = std::trunc(seconds * 1000.0f);
    if (!(ms >= 0.0f)) {
        Log::Error("Unhandled exception: ExecuteAfterDelay: the delay must not be negative");
        return;
    }
    // 2^31 is the first float past the 32-bit range.
    auto milliseconds = ms >= 2147483648.0f ? INT32_MAX : static_cast<std::int32_t>(ms);
    if (milliseconds == 0) {
        RunReportingErrors(action);
        return;
    }
    Runtime& runtime = Runtime::Current();
    runtime.DelayedActions().Schedule(runtime.GetClock().NowMilliseconds() + milliseconds,
                                      runtime.GetTime().frameCount, std::move(action));
}

void DelayedActionQueue::Schedule(std::int64_t dueMilliseconds, std::uint64_t frame,
                                  std::function<void()> action) {
    _pending.push_back({dueMilliseconds, frame, _nextOrder++, std::move(action)});
}

void DelayedActionQueue::RunDue(std::int64_t nowMilliseconds, std::uint64_t frame) {
    std::vector<Item> due;
    std::erase_if(_pending, [&](Item& p) {
        if (p.due > nowMilliseconds || p.frame >= frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Earliest deadline first; equal deadlines in the order they were scheduled.
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : due)
        RunReportingErrors(p.action);
}

}  // namespace Engine
