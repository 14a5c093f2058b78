#pragma once
// The first-battle tutorial's visuals in the battle's menu (overlay, dashed marker, hand zones,
// hint, the touch restriction) and the pointing hand that every tutorial shares.

#include "engine/scene/GameObject.h"

namespace Korvane {
class TweenAnimation;
}

namespace Korvane::Core {
class Tutorial;
class UnitGroupSelectView;
}  // namespace Korvane::Core

namespace Korvane::Visual {
class TutorialHand;
}

namespace Korvane::Scenes::Panels {

/// The hand, on `layer`: a full-screen layer over the screens it points into and under every
/// screen or popup that may open over them.
Visual::TutorialHand& BuildTutorialHand(Engine::GameObject& layer);

/// A dimming overlay over `parent` that catches every tap; hidden until shown.
TweenAnimation& BuildDimmingOverlay(Engine::GameObject& parent, const char* name);

/// Builds the tutorial's own visuals under `inGameMenu`, drawn below the selection bar, and sets
/// the tutorial's references to them, to the bar and to `hand`.
void BuildTutorialPanel(Engine::GameObject& inGameMenu, Core::UnitGroupSelectView& bar,
                        Visual::TutorialHand& hand, Core::Tutorial& tutorial);

}  // namespace Korvane::Scenes::Panels
