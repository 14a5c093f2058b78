/*
 * Places tweens and callbacks on a timeline and plays them by mapping the sequence's loop time to
 * each item's own time. Adding an item keeps the list sorted and extends the duration where
 * needed; playback relies on that order to stop at the first item still ahead. The base class
 * drives playback through ApplyLoopTime and BeginLoop, and its started flag closes the list to
 * further items.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Errors.h"

namespace Engine {

void SequenceCore::CheckOpen() const {
    if (HasStarted()) throw std::logic_error("Sequence: items cannot be added once it has started");
}

void SequenceCore::Add(double start, std::shared_ptr<TweenCore> tween) {
    CheckOpen();
    if (!tween) throw ArgumentError("Sequence: null tween");
    if (tween.get() == this) throw ArgumentError("Sequence: a sequence cannot contain itself");
    if (tween->IsNested())
        throw std::logic_error("Sequence: the tween already belongs to a sequence");
    if (tween->HasStarted() || tween->Position() > 0.0 || !tween->IsActive())
        throw std::logic_error("Sequence: a tween that has run cannot join a sequence");
    // An infinite length would make the end of the sequence infinite as well, leaving no point to
    // append at.
    if (std::isinf(tween->FullDuration()))
        throw ArgumentError("Sequence: a tween that loops forever cannot join a sequence");
    tween->MarkNested();
    // Only an item that ends later lengthens the sequence: in a 3 s sequence, a 2 s tween at 0.5
    // ends at 2.5 and changes nothing.
    _duration = std::max(_duration, start + tween->FullDuration());
    Item item{start, std::move(tween), {}};
    // upper_bound finds the place after items with an equal start, so items due together run in
    // the order they were added.
    auto at = std::upper_bound(_items.begin(), _items.end(), start,
                               [](double s, const Item& i) { return s < i.start; });
    _items.insert(at, std::move(item));
}

void SequenceCore::Append(std::shared_ptr<TweenCore> tween) {
    double start = _duration;
    Add(start, std::move(tween));
    // Set after Add, so a refused tween does not move the point Join uses. Intervals, callbacks
    // and inserted tweens leave it alone too.
    _lastStart = start;
}

void SequenceCore::Join(std::shared_ptr<TweenCore> tween) {
    Add(_lastStart, std::move(tween));
}

void SequenceCore::Insert(double time, std::shared_ptr<TweenCore> tween) {
    Add(std::max(0.0, time), std::move(tween));
}

void SequenceCore::AppendInterval(double seconds) {
    CheckOpen();
    _duration += std::max(0.0, seconds);
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
    InsertCallback(_duration, std::move(callback));
}

void SequenceCore::InsertCallback(double time, std::function<void()> callback) {
    CheckOpen();
    time = std::max(0.0, time);
    _duration = std::max(_duration, time);
    auto at = std::upper_bound(_items.begin(), _items.end(), time,
                               [](double s, const Item& i) { return s < i.start; });
    _items.insert(at, Item{time, nullptr, std::move(callback)});
}

void SequenceCore::ApplyLoopTime(double t) {
    // Items run in start order; an item that starts later than t is not touched yet. The list is
    // fixed once the sequence has started, so indices stay valid while callbacks run.
    for (std::size_t i = 0; i < _items.size() && IsActive(); ++i) {
        Item& item = _items[i];
        if (item.start > t) break;
        if (item.tween) {
            item.tween->Goto(t - item.start);
        } else if (!item.fired) {
            // Marked before the call, so a callback that completes this sequence does not fire
            // itself again when the items are walked a second time.
            item.fired = true;
            SafeCall(item.callback);
        }
    }
}

void SequenceCore::BeginLoop() {
    for (Item& item : _items) {
        item.fired = false;
        // Rewinding clears the child's completion, so it plays and raises its OnComplete again in
        // every loop; a killed child stays stopped.
        if (item.tween) item.tween->RewindForLoop();
    }
}

}  // namespace Engine
