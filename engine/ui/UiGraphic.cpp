/*
 * Looks up the canvas, rectangle and enclosing opacity on each call and stores none of them, so
 * the answers follow the object when it is moved to another parent.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiRect.h"

namespace Engine {

Canvas* UiGraphic::GetCanvas() const {
    return Owner().GetComponentInParent<Canvas>();
}

UiRect* UiGraphic::Rect() const {
    return GetComponent<UiRect>();
}

float UiGraphic::EffectiveAlpha() const {
    return _color.w * OpacityGroup::EffectiveOpacity(Owner());
}

bool UiGraphic::IsVisible() const {
    return IsActiveAndEnabled() && GetCanvas() != nullptr;
}

}  // namespace Engine
