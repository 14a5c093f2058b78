/*
 * Tells whether a panel's hide has been called while its content is still active, for one panel or
 * a list.
 */
#include "game/Visual/PanelTraffic.h"

#include "engine/scene/GameObject.h"
#include "game/Animations/TweenAnimationsDispatcher.h"

namespace Korvane::Visual {

bool PanelTraffic::IsLeaving(const TweenAnimationsDispatcher& panel) {
    if (panel.IsShown()) return false;
    for (const auto& child : panel.Owner().Children())
        if (child->ActiveSelf()) return true;
    return false;
}

// Empty references are skipped, so destroyed panels count as gone and an empty list gives false.
bool PanelTraffic::AnyLeaving(const std::vector<Engine::Ref<TweenAnimationsDispatcher>>& panels) {
    for (const auto& ref : panels)
        if (const TweenAnimationsDispatcher* panel = ref.Get(); panel && IsLeaving(*panel))
            return true;
    return false;
}

}  // namespace Korvane::Visual
