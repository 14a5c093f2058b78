#pragma once
// The autoplay's eyes for what the game asks of the player: it follows the tutorials' hand and
// dashed marker, answers the battle popups, and drops a bomb when a level is about to be lost,
// unless the crystals are being saved for a unit for sale.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Random.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace Engine {
class Button;
}

namespace Korvane::Core {
class BombService;
class LevelDispatcher;
class PlayerWallet;
class Tutorial;
class TutorialUpgrade;
class UnitFactory;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Visual {
class BombPopupController;
class EnemyPopupController;
class TutorialHand;
}  // namespace Korvane::Visual

namespace Korvane::Autoplay {

class AutoplayGuide {
public:
    /// Enemies this close to the finish line (world units along the field) mean danger.
    static constexpr float DANGER_DISTANCE = 7.0f;
    static constexpr int DANGER_ENEMIES = 3;

    enum class Decision {
        None,  // nothing asked: play as usual
        Tap,   // tap `tap` now
        Hold,  // keep a finger down at `tap` (a guided placement, held as its hint asks)
        Wait,  // the game is guiding or showing something: do nothing else
    };

    AutoplayGuide(Engine::Scene& scene, std::uint64_t seed);

    /// What to do this frame; `inMenu` is true while the main menu is up.
    Decision Decide(bool inMenu, glm::vec2& tap);

private:
    bool Visible(Engine::Component* component) const;
    bool TapButton(Engine::Button* button, glm::vec2& tap) const;
    bool InDanger() const;
    /// True while units are for sale and the crystals left after a bomb would pay for none: a
    /// plain player saves for the units rather than spending the savings on bombs.
    bool SavingForUnit() const;

    Engine::Ref<Core::LevelDispatcher> _dispatcher;
    Engine::Ref<Core::Tutorial> _tutorial;
    Engine::Ref<Core::TutorialUpgrade> _upgradeTutorial;
    Engine::Ref<Visual::TutorialHand> _hand;
    Engine::Ref<Visual::BombPopupController> _bombPopup;
    Engine::Ref<Visual::EnemyPopupController> _enemyPopup;
    Engine::Ref<Engine::Button> _enemyPopupOk;
    Engine::Ref<Core::BombService> _bomb;
    Engine::Ref<Core::PlayerWallet> _wallet;
    Engine::Ref<Core::UnitsDataProvider> _units;
    Engine::SeededRandom _random;
};

}  // namespace Korvane::Autoplay
