/*
 * Owns the running routines and advances each ready one once per frame. Finishing, failing, Stop()
 * and a vanished owner all just set an entry's stopped flag, and Step() removes flagged entries
 * after its loop. That delay lets a routine stop itself or others while it is running.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace Engine {

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto entry =
        std::make_unique<Entry>(Entry{_nextId++, Ref<Component>(owner), std::move(routine)});
    RoutineId id = entry->id;
    // The entry lives on the heap, so this reference survives if the routine starts others and the
    // vector grows.
    Entry& ref = *entry;
    _entries.push_back(std::move(entry));
    if (!Resume(ref)) {
        ref.stopped = true;
        return 0;
    }
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& entry : _entries)
        if (entry->id == id) entry->stopped = true;
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : _entries)
        if (entry->owner.Get() == &owner) entry->stopped = true;
}

// An exception ends only the routine that threw it: it is logged, and the false result makes the
// caller flag the entry.
bool RoutineScheduler::Resume(Entry& entry) {
    try {
        return Routine::Step(entry.routine.Get());
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled exception in routine: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled exception in routine");
    }
    return false;
}

void RoutineScheduler::Step() {
    // Routines started during this step ran already inside Start; they wait for the next frame.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        // Checked at each entry's turn, so a routine stopped by an earlier one in this pass does
        // not run.
        if (entry.stopped || !entry.owner) {
            entry.stopped = true;
            continue;
        }
        if (!Routine::Ready(entry.routine.Get())) continue;
        if (!Resume(entry)) entry.stopped = true;
    }
    // A stopped routine's frame is destroyed only here, never while it runs.
    std::erase_if(_entries, [](const auto& e) { return e->stopped; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->stopped; }));
}

}  // namespace Engine
