#pragma once
// The upgrade tutorial on the main menu: an overlay under the upgrade windows (so they stand out)
// and the tutorial wired to the three windows and the shared hand.

#include "engine/scene/GameObject.h"

namespace Korvane::Core {
class TutorialUpgrade;
}

namespace Korvane::Visual {
class TutorialHand;
}

namespace Korvane::Scenes::Panels {

/// Finds the upgrade windows under `canvas`; throws SetupError when one of the three is missing.
Core::TutorialUpgrade& BuildUpgradeTutorial(Engine::GameObject& canvas, Visual::TutorialHand& hand);

}  // namespace Korvane::Scenes::Panels
