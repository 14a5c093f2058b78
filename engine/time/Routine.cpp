/*
 * Records what a suspended coroutine waits for and decides when it may go on. Each await overload
 * stores its wait in the promise; Ready() tests it and Step() clears it and resumes. Nested
 * routines form a chain through child, and both methods work at its inner end, so callers hold
 * only the root.
 */
#include "engine/time/Routine.h"

#include "engine/time/Time.h"

namespace Engine {

Coro::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::GameTime;
    until = Time::TimeSinceStart() + w.seconds;
    suspendedFrame = Time::FrameCount();
    return {};
}

Coro::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealTime;
    until = Time::UnscaledTimeSinceStart() + w.seconds;
    suspendedFrame = Time::FrameCount();
    return {};
}

Coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    suspendedFrame = Time::FrameCount();
    return {};
}

Coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Condition;
    condition = std::move(w.condition);
    suspendedFrame = Time::FrameCount();
    return {};
}

namespace {

Routine::Handle Innermost(Routine::Handle handle) {
    while (handle.promise().child)
        handle = handle.promise().child;
    return handle;
}

// Float steps summed in doubles drift: a wait within this of its end counts as over.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

bool Routine::Ready(Handle handle) {
    const promise_type& p = Innermost(handle).promise();
    if (p.wait == WaitKind::None) return true;
    // Even a zero-second wait or a condition that already holds takes at least one frame.
    if (Time::FrameCount() <= p.suspendedFrame) return false;
    switch (p.wait) {
        case WaitKind::Frame:
            return true;
        case WaitKind::GameTime:
            return Time::TimeSinceStart() + kTimeEpsilon >= p.until;
        case WaitKind::RealTime:
            return Time::UnscaledTimeSinceStart() + kTimeEpsilon >= p.until;
        case WaitKind::Condition:
            return !p.condition || p.condition();
        default:
            return true;
    }
}

// The root must not have finished: resuming a completed coroutine is undefined.
bool Routine::Step(Handle root) {
    Handle current = Innermost(root);
    current.promise().wait = WaitKind::None;
    current.resume();
    // A nested routine that ended hands control back to its parent in the same step; the
    // parent's await rethrows the nested routine's error.
    while (current != root && current.done()) {
        // Promises keep no link to their parent, so it is found by walking down from the root.
        Handle parent = root;
        while (parent.promise().child != current)
            parent = parent.promise().child;
        parent.promise().wait = WaitKind::None;
        parent.resume();
        current = parent;
    }
    // Nested errors surface in the parent's await, where they can be caught; only one that escapes
    // the root reaches the caller.
    if (root.done() && root.promise().error) std::rethrow_exception(root.promise().error);
    return !root.done();
}

}  // namespace Engine
