/*
 * Keeps the canvases in drawing order and turns screen points into button presses. Registered
 * canvases are filtered and sorted, their graphics are collected back to front, and hit tests walk
 * that list from its end. TapTarget climbs from the graphic hit to a button; RouteTap and the
 * PointerDown and PointerUp pair both rest on it. Screen size and insets are stored first, then
 * applied to the canvases active at that moment.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace Engine {

UiSystem::UiSystem(Runtime& /*runtime*/) {}

UiSystem& UiSystem::Current() {
    return Runtime::Current().Service<UiSystem>();
}

void UiSystem::SetScreenSize(glm::vec2 size) {
    // The negated test also rejects NaN, for which every comparison is false.
    if (!(size.x > 0.0f && size.y > 0.0f))
        throw ArgumentError("UiSystem: screen size must be positive");
    _screenSize = size;
    for (Canvas* canvas : Canvases())
        canvas->ApplyScreen();
}

void UiSystem::SetSafeAreaInsets(const UiInsets& insets) {
    for (float inset : {insets.left, insets.right, insets.top, insets.bottom})
        if (!(inset >= 0.0f && std::isfinite(inset)))
            throw ArgumentError("UiSystem: safe-area insets must be finite and not negative");
    _safeAreaInsets = insets;
    for (Canvas* canvas : Canvases())
        canvas->ApplyScreen();
}

void UiSystem::Register(Canvas& canvas) {
    // Removing first keeps a canvas from being listed twice and moves one that registers again to
    // the end, behind its equals in sort order.
    Unregister(canvas);
    _canvases.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    // Dead references go out in the same pass, so the list cannot fill up with destroyed canvases.
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

namespace {
void SortedCanvases(const std::vector<Ref<Canvas>>& canvases, std::vector<Canvas*>& out) {
    out.clear();
    for (const Ref<Canvas>& ref : canvases)
        if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    // A stable insertion sort: a handful of canvases, and no buffer to allocate each frame.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->SortOrder() < out[j - 1]->SortOrder(); --j)
            std::swap(out[j], out[j - 1]);
}
}  // namespace

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    SortedCanvases(_canvases, out);
    return out;
}

std::vector<UiGraphic*> UiSystem::DrawList() const {
    std::vector<UiGraphic*> out;
    DrawList(out);
    return out;
}

void UiSystem::DrawList(std::vector<UiGraphic*>& out) const {
    out.clear();
    // _drawOrder is scratch space overwritten by each call, even though the method is const, so
    // calls must not overlap.
    SortedCanvases(_canvases, _drawOrder);
    for (const Canvas* canvas : _drawOrder)
        canvas->CollectGraphics(out);
}

UiGraphic* UiSystem::Raycast(glm::vec2 screenPoint) const {
    std::vector<UiGraphic*> graphics = DrawList();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        UiGraphic* g = *it;
        // A graphic skipped here lets the point through to whatever is drawn behind it.
        if (!g->RaycastTarget() || !OpacityGroup::AllowsRaycasts(g->Owner())) continue;
        if (UiRect* rect = g->Rect(); rect && rect->ContainsWorldPoint(screenPoint)) return g;
    }
    return nullptr;
}

Button* UiSystem::TapTarget(glm::vec2 screenPoint) const {
    UiGraphic* hit = Raycast(screenPoint);
    if (!hit) return nullptr;
    // A disabled button is passed over and the climb goes on, while an enabled but
    // non-interactable one ends it.
    for (GameObject* o = &hit->Owner(); o; o = o->Parent())
        for (Button* button : o->GetComponents<Button>())
            if (button->Enabled()) return button;
    return nullptr;
}

Button* UiSystem::RouteTap(glm::vec2 screenPoint) {
    Button* button = TapTarget(screenPoint);
    return button && button->Press() ? button : nullptr;
}

void UiSystem::PointerDown(glm::vec2 screenPoint) {
    _pointerDown = true;
    _pressed = TapTarget(screenPoint);
}

Button* UiSystem::PointerUp(glm::vec2 screenPoint) {
    if (!_pointerDown) return nullptr;
    _pointerDown = false;
    Button* pressed = _pressed.Get();
    // The press is cleared before Release, so listeners run by the click find no press still
    // pending.
    _pressed.Reset();
    return Release(pressed, screenPoint);
}

Button* UiSystem::Release(Button* pressed, glm::vec2 screenPoint) {
    if (!pressed || TapTarget(screenPoint) != pressed) return nullptr;
    return pressed->Press() ? pressed : nullptr;
}

}  // namespace Engine
