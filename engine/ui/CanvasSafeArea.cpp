/*
 * Insets an element from its parent's edges by the canvas's safe area, or by nothing without a
 * canvas.
 */
#include "engine/ui/CanvasSafeArea.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace Engine {

void CanvasSafeArea::Fit() {
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) rect = &Owner().AddComponent<UiRect>();
    const Canvas* canvas = Owner().GetComponentInParent<Canvas>();
    const UiInsets insets = canvas ? canvas->SafeAreaInsets() : UiInsets{};
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    // The anchors span the parent, so a negative delta shrinks: left 40, right 0 gives width -40,
    // centre +20.
    rect->SetSizeDelta({-(insets.left + insets.right), -(insets.top + insets.bottom)});
    rect->SetAnchoredPosition(
        {(insets.left - insets.right) * 0.5f, (insets.bottom - insets.top) * 0.5f});
}

}  // namespace Engine
