#pragma once
// Keeps its element's rectangle on the part of the screen nothing covers: its parent's rectangle
// (which spans the whole canvas) less the screen's safe-area insets. Whatever is anchored to the
// edges of this element stays clear of notches, rounded corners and system bars.

#include "engine/scene/Component.h"

namespace Engine {

class CanvasSafeArea final : public Component {
public:
    /// Stretches the element over its parent less the canvas's safe-area insets; the canvas calls
    /// it whenever the screen or the insets change. Adds the rectangle when missing.
    void Fit();

protected:
    void Awake() override { Fit(); }
};

}  // namespace Engine
