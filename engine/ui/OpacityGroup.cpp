/*
 * Answers each query by walking from the object up through its parents and combining the enabled
 * groups found there. Nothing is cached, so a changed group or parent counts from the next query.
 */
#include "engine/ui/OpacityGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Engine {

void OpacityGroup::SetOpacity(float opacity) {
    _opacity = std::clamp(opacity, 0.0f, 1.0f);
}

namespace {
template <typename F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (OpacityGroup* group : o->GetComponents<OpacityGroup>())
            if (group->Enabled()) visit(*group);
}
}  // namespace

float OpacityGroup::EffectiveOpacity(const GameObject& object) {
    float opacity = 1.0f;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25, and with no group the result stays 1.
    ForEachGroup(object, [&](const OpacityGroup& g) { opacity *= g.Opacity(); });
    return opacity;
}

bool OpacityGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const OpacityGroup& g) { allowed = allowed && g.Interactable(); });
    return allowed;
}

bool OpacityGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const OpacityGroup& g) { allowed = allowed && g.BlocksRaycasts(); });
    return allowed;
}

}  // namespace Engine
