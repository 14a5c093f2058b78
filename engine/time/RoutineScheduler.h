#pragma once
// Runs the routines of one runtime once per frame, each owned by a component.

#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace Engine {

class Component;

class RoutineScheduler {
public:
    /// Runs the routine at once up to its first wait; returns 0 when it finished already.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    /// Resumes every routine whose wait is over (the routines phase of the frame).
    void Step();
    std::size_t Count() const;

private:
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        Routine routine;
        bool stopped = false;
    };
    /// Resumes one entry; false once it has finished, failed or stopped.
    bool Resume(Entry& entry);

    std::vector<std::unique_ptr<Entry>> _entries;
    RoutineId _nextId = 1;
};

}  // namespace Engine
