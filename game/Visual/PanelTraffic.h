#pragma once
// Which panels are still on their way out: a popup that arrives while another fades away waits
// for it, so two never land on each other.

#include <vector>

#include "engine/scene/Ref.h"

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Visual {

class PanelTraffic {
public:
    /// Hidden by its last call but still on screen: a child of the panel's root (its content)
    /// is still active, fading out.
    static bool IsLeaving(const TweenAnimationsDispatcher& panel);
    /// Whether any of `panels` that still exists is leaving.
    static bool AnyLeaving(const std::vector<Engine::Ref<TweenAnimationsDispatcher>>& panels);
};

}  // namespace Korvane::Visual
