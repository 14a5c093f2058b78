/*
 * Fits a canvas to the screen and gathers what it draws. The setters here and Awake all go through
 * ApplyScreen, which derives the scale from the reference resolution, match and mode, sizes the
 * root rectangle, then lays out children and safe areas. Enabling and disabling register the
 * canvas with the interface system and remove it again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasSafeArea.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    // Written as a negation so that NaN is refused too; ScaleFactor divides by both sides.
    if (!(resolution.x > 0.0f && resolution.y > 0.0f))
        throw ArgumentError("Canvas: reference resolution must be positive");
    _referenceResolution = resolution;
    ApplyScreen();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    _match = std::clamp(match, 0.0f, 1.0f);
    ApplyScreen();
}

void Canvas::SetScaleMode(CanvasScaleMode mode) {
    _scaleMode = mode;
    ApplyScreen();
}

glm::vec2 Canvas::ScreenSize() const {
    return Runtime::HasCurrent() ? UiSystem::Current().ScreenSize() : _referenceResolution;
}

namespace {
UiInsets ScreenInsets() {
    return Runtime::HasCurrent() ? UiSystem::Current().SafeAreaInsets() : UiInsets{};
}
}  // namespace

float Canvas::ScaleFactor() const {
    glm::vec2 screen = ScreenSize();
    if (_scaleMode == CanvasScaleMode::FitInside) {
        const UiInsets insets = ScreenInsets();
        // Insets that leave no room at all are ignored rather than shrinking the canvas to nothing.
        glm::vec2 safe(screen.x - insets.left - insets.right,
                       screen.y - insets.top - insets.bottom);
        if (!(safe.x > 0.0f && safe.y > 0.0f)) safe = screen;
        return std::min(safe.x / _referenceResolution.x, safe.y / _referenceResolution.y);
    }
    // Blending logarithms makes doubling and halving cancel out: at twice the reference width and
    // half its height, match 0.5 gives 2^(1 + (-1 - 1) * 0.5) = 1.
    float logWidth = std::log2(screen.x / _referenceResolution.x);
    float logHeight = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

UiInsets Canvas::SafeAreaInsets() const {
    const UiInsets insets = ScreenInsets();
    const float scale = ScaleFactor();
    return {insets.left / scale, insets.right / scale, insets.top / scale, insets.bottom / scale};
}

UiRect& Canvas::RootRect() {
    if (UiRect* rect = GetComponent<UiRect>()) return *rect;
    UiRect& rect = Owner().AddComponent<UiRect>();
    // With both anchors at one point, the size delta set in ApplyScreen is the whole size.
    rect._anchorMin = rect._anchorMax = glm::vec2(0.0f);
    return rect;
}

void Canvas::ApplyScreen() {
    UiRect& rect = RootRect();
    // Taken before the pivot and size change, since LayoutChildren needs the old box to keep the
    // children's anchored positions.
    UiBox oldBox = rect.LocalBox();
    glm::vec2 screen = ScreenSize();
    float scale = ScaleFactor();
    rect._pivot = glm::vec2(0.5f);
    rect._sizeDelta = screen / scale;
    Transform& t = Owner().GetTransform();
    t.SetLocalScale(glm::vec3(scale, scale, 1.0f));
    // The pivot is the middle, so the centre of the screen puts the corners at (0, 0) and the
    // screen size.
    t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    rect.LayoutChildren(oldBox);
    for (CanvasSafeArea* area : Owner().GetComponentsInChildren<CanvasSafeArea>(true))
        area->Fit();
}

namespace {
void Collect(const GameObject& object, std::vector<UiGraphic*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components())
        if (auto* g = dynamic_cast<UiGraphic*>(c.get());
            g && g->Enabled() && !g->IsDestroyRequested())
            out.push_back(g);
    for (const auto& child : object.Children())
        Collect(*child, out);
}
}  // namespace

void Canvas::CollectGraphics(std::vector<UiGraphic*>& out) const {
    Collect(Owner(), out);
}

void Canvas::Awake() {
    ApplyScreen();
}

void Canvas::OnEnable() {
    UiSystem::Current().Register(*this);
}

void Canvas::OnDisable() {
    if (Runtime::HasCurrent()) UiSystem::Current().Unregister(*this);
}

}  // namespace Engine
