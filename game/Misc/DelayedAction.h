#pragma once
// The game's one-off wall-clock wait: `delay` seconds later, `action` runs on the main thread.

#include <functional>

#include "engine/time/DelayedAction.h"

namespace Korvane::Misc {

/// Whole milliseconds (truncated); 0 ms runs at once inside the call; never cancelled; an
/// exception from the action is logged as an unhandled error.
inline void ExecuteAfterDelay(float delay, std::function<void()> action) {
    Engine::ExecuteAfterDelay(delay, std::move(action));
}

}  // namespace Korvane::Misc
