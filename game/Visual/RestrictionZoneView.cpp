/*
 * Lays four blockers around the hole on enable and again on every update, so they follow it when
 * it moves, resizes or is hidden.
 */
#include "game/Visual/RestrictionZoneView.h"

#include "engine/ui/UiRect.h"

namespace Korvane::Visual {
namespace {

void Place(Engine::UiRect* rect, glm::vec2 min, glm::vec2 max) {
    if (!rect) return;
    // A hole reaching past REACH would give a negative size, which becomes zero here.
    rect->SetSize(glm::max(max - min, glm::vec2(0.0f)));
    rect->SetAnchoredPosition((min + max) * 0.5f);
}

}  // namespace

void RestrictionZoneView::Layout() {
    const float r = REACH;
    Engine::UiRect* hole = Hole.Get();
    if (!hole || !hole->gameObject().ActiveInHierarchy()) {
        Place(Blockers[0].Get(), {-r, -r}, {r, r});
        for (int i = 1; i < 4; ++i)
            Place(Blockers[static_cast<std::size_t>(i)].Get(), {0, 0}, {0, 0});
        return;
    }
    // A hole centred at (100, 50) and sized 200 by 100 spans (0, 0) to (200, 100). The side
    // blockers take the full height, the other two only the hole's width, so none overlap.
    glm::vec2 centre = hole->AnchoredPosition(), half = hole->Size() * 0.5f;
    glm::vec2 lo = centre - half, hi = centre + half;
    Place(Blockers[0].Get(), {-r, -r}, {lo.x, r});
    Place(Blockers[1].Get(), {hi.x, -r}, {r, r});
    Place(Blockers[2].Get(), {lo.x, hi.y}, {hi.x, r});
    Place(Blockers[3].Get(), {lo.x, -r}, {hi.x, lo.y});
}

void RestrictionZoneView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Hole);
    for (auto& blocker : Blockers)
        map.Remap(blocker);
}

}  // namespace Korvane::Visual
