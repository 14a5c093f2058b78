#include "engine/ui/ClickEvent.h"

namespace Engine {

void ClickEvent::Invoke() const {
    // A listener may add or remove listeners: call the ones present now.
    std::vector<PersistentCall> calls = _persistent;
    for (const PersistentCall& c : calls) {
        if (!c.hasTarget)
            c.call(nullptr);
        else if (Object* target = c.target.Get())
            c.call(target);
    }
    _runtime.Raise();
}

void ClickEvent::Remap(const ReferenceMap& map) {
    for (PersistentCall& c : _persistent)
        if (c.hasTarget) map.Remap(c.target);
}

}  // namespace Engine
