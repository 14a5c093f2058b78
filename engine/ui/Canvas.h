#pragma once
// A screen-space interface layer: its tree of elements, laid out at a portrait reference resolution
// and scaled to fit the screen.
//
// The canvas's own rectangle covers the screen: in world space (screen pixels, origin bottom-left,
// y up) it spans (0, 0) to the screen size; in canvas units it measures screen size / ScaleFactor.
// The safe area is that rectangle less the screen's safe-area insets (notches, rounded corners,
// system bars); elements under a CanvasSafeArea are laid out inside it.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace Engine {

class UiGraphic;
class UiRect;
struct UiInsets;

/// How the reference resolution is scaled to the screen.
enum class CanvasScaleMode {
    /// A logarithmic blend of fitting the width and fitting the height (MatchWidthOrHeight): one
    /// side of the reference may fall off the screen.
    MatchWidthOrHeight,
    /// The largest scale at which the whole reference fits inside the safe area: the canvas is
    /// the reference or larger, never cut, and text and buttons scale with the short side.
    FitInside,
};

class Canvas final : public Component {
public:
    /// Reference resolution, canvas units: the layout the interface is authored for.
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution);
    /// 0 fits the width, 1 the height, in between a logarithmic blend of the two.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode);
    /// Canvases with a higher order are drawn on top and take taps first.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The screen size of the current runtime's interface, pixels.
    glm::vec2 ScreenSize() const;
    /// The screen's safe-area insets, canvas units.
    UiInsets SafeAreaInsets() const;
    /// The canvas's own rectangle (added with the canvas when missing).
    UiRect& RootRect();
    /// Re-fits the root rectangle to the screen and every CanvasSafeArea to the safe area;
    /// children keep their anchored positions.
    void ApplyScreen();

    /// Every graphic of the canvas that is drawn, back to front: depth-first in child order, the
    /// components of an object in their order.
    void CollectGraphics(std::vector<UiGraphic*>& out) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    float _match = 0.5f;
    CanvasScaleMode _scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    int _sortOrder = 0;
};

}  // namespace Engine
