#pragma once
// The interface of one runtime: the screen size, the live canvases, hit tests and tap routing.

#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/Runtime.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Button;
class Canvas;
class UiGraphic;

class UiSystem final : public RuntimeService {
public:
    explicit UiSystem(Runtime& runtime);

    /// The interface of the current runtime.
    static UiSystem& Current();

    /// Screen size in pixels; the window back end sets it, headless runs keep the portrait default.
    glm::vec2 ScreenSize() const { return _screenSize; }
    /// Re-fits every canvas; throws ArgumentError on a size that is not positive.
    void SetScreenSize(glm::vec2 size);
    /// The parts of the screen's edges that notches, rounded corners and system bars cover,
    /// pixels; canvases lay their safe areas out inside them. Re-fits every canvas; throws
    /// ArgumentError on a negative or non-finite inset.
    const UiInsets& SafeAreaInsets() const { return _safeAreaInsets; }
    void SetSafeAreaInsets(const UiInsets& insets);

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    /// Live, enabled canvases, back to front (sort order, then order of enabling).
    std::vector<Canvas*> Canvases() const;
    /// Every drawn graphic of every canvas, back to front.
    std::vector<UiGraphic*> DrawList() const;
    /// The same into `out` (cleared first), which keeps its capacity from frame to frame.
    void DrawList(std::vector<UiGraphic*>& out) const;

    /// The top-most graphic under a screen point that catches taps, or null.
    UiGraphic* Raycast(glm::vec2 screenPoint) const;
    /// Whether a tap at the point lands on the interface rather than the world behind it.
    bool IsPointerOverInterface(glm::vec2 screenPoint) const {
        return Raycast(screenPoint) != nullptr;
    }
    /// A tap at a screen point: the top-most graphic takes it and hands it to the nearest enabled
    /// button on its object or above; that button clicks if it is interactable. Returns the button
    /// that clicked, or null (nothing hit, no button, or a non-interactable one, which swallows
    /// it).
    Button* RouteTap(glm::vec2 screenPoint);

    /// A press and release of one pointer: the button clicks on release when the release lands on
    /// the same button the press did (a drag off it cancels). Returns the button that clicked.
    void PointerDown(glm::vec2 screenPoint);
    Button* PointerUp(glm::vec2 screenPoint);

    /// The button a tap at the point goes to (even a non-interactable one), or null.
    Button* TapTarget(glm::vec2 screenPoint) const;
    /// The release of a press that began on `pressed` (null: on no button): clicks `pressed` only
    /// when the release lands on it too, so a button that appeared under a held finger is never
    /// clicked by it. Returns the button that clicked.
    Button* Release(Button* pressed, glm::vec2 screenPoint);

private:
    glm::vec2 _screenSize{1080.0f, 1920.0f};
    UiInsets _safeAreaInsets;
    std::vector<Ref<Canvas>> _canvases;
    mutable std::vector<Canvas*> _drawOrder;  // DrawList's canvases, kept for their capacity
    Ref<Button> _pressed;
    bool _pointerDown = false;
};

}  // namespace Engine
