#pragma once
// The click event of a button: listeners wired by the scene assembly and listeners added at run
// time.
//
// The two kinds are kept apart so that RemoveAllListeners, which game code uses to take back its
// own handlers, never removes what the scene wired. Scene-wired listeners run first, then run-time
// ones, each in the order added. A copy of the event (a button copied with its template) keeps the
// scene-wired listeners, re-aimed at the copies of their targets by Remap, and no run-time ones.

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

class ClickEvent {
public:
    using Listener = std::function<void()>;

    ClickEvent() = default;
    ClickEvent(const ClickEvent& other) : _persistent(other._persistent) {}
    ClickEvent& operator=(const ClickEvent& other) {
        _persistent = other._persistent;
        _runtime.Clear();
        return *this;
    }

    /// A run-time listener.
    EventToken AddListener(Listener listener) { return _runtime.Add(std::move(listener)); }
    void RemoveListener(EventToken token) { _runtime.Remove(token); }
    /// Removes every run-time listener; scene-wired ones stay.
    void RemoveAllListeners() { _runtime.Clear(); }

    /// A scene-wired call of `method` on `target`; skipped once the target is destroyed.
    template <typename T>
    void AddPersistentListener(T& target, void (T::*method)()) {
        _persistent.push_back({Ref<Object>(static_cast<Object*>(&target)),
                               [method](Object* o) { (static_cast<T*>(o)->*method)(); }});
    }
    /// A scene-wired listener with no target object.
    void AddPersistentListener(Listener listener) {
        _persistent.push_back({Ref<Object>(), [l = std::move(listener)](Object*) { l(); }, false});
    }

    std::size_t RuntimeListenerCount() const { return _runtime.Count(); }
    std::size_t PersistentListenerCount() const { return _persistent.size(); }

    void Invoke() const;
    /// After Instantiate: aims scene-wired calls at the copies of their targets.
    void Remap(const ReferenceMap& map);

private:
    struct PersistentCall {
        Ref<Object> target;
        std::function<void(Object*)> call;
        bool hasTarget = true;
    };
    std::vector<PersistentCall> _persistent;
    Event<> _runtime;
};

}  // namespace Engine
