#pragma once
// A player that plays the battle scene through the input a finger gives: it taps the menus'
// controls and the selection buttons, and touches placeable ground to place units; it follows
// the tutorials where they point and answers the battle popups.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/Autoplay/AutoplayGuide.h"
#include "game/Autoplay/AutoplayShopper.h"
#include "game/Core/Units/UnitType.h"

namespace Korvane::Visual {
class ExtraCrystalsPopup;
}

namespace Korvane::Core {
class LevelDispatcher;
class PlayerEnergy;
class UnitGroupSelectView;
class UnitFactory;
}  // namespace Korvane::Core

namespace Korvane::Visual {
class BattleMenus;
class ResultWindow;
}  // namespace Korvane::Visual

namespace Korvane::Autoplay {

class AutoplayPlayer {
public:
    static constexpr int FINGER = 0;
    /// Game seconds between two decisions, and the wait before claiming the plain reward of a
    /// result panel.
    static constexpr float THINK_INTERVAL = 0.25f;
    static constexpr float RESULT_PAUSE = 1.0f;

    /// Finds what it plays with in the battle scene; throws SetupError when something is missing.
    AutoplayPlayer(Engine::Scene& scene, std::uint64_t seed);

    /// Decides and injects this frame's input; call before each frame.
    void BeforeFrame();

    /// When set, the player shops in the main menu but does not start the next level.
    bool HoldAtMenu = false;
    /// In the main menu with nothing left to buy or close (the moment it would tap Start).
    bool IsReadyToStart() const { return _readyToStart; }
    /// Purchases confirmed since the last call.
    std::vector<Purchase> TakePurchases() { return _shopper.TakePurchases(); }

private:
    void Tap(glm::vec2 screen);
    /// Lifts a finger left down (a tap's, or a held one); false when none was.
    bool Lift();
    bool TapControl(Engine::Object* control);
    void PlayBattle();
    Core::UnitType ChooseKind();
    glm::vec3 ChoosePoint(Core::UnitType kind);
    bool Select(Core::UnitType kind);

    Core::LevelDispatcher* _dispatcher;
    Core::PlayerEnergy* _energy;
    Core::UnitGroupSelectView* _bar;
    Visual::BattleMenus* _menus;
    std::vector<Visual::ResultWindow*> _resultWindows;
    AutoplayShopper _shopper;
    AutoplayGuide _guide;
    double _nextGuideTap = 0.0;
    bool _readyToStart = false;
    Engine::SeededRandom _random;
    Engine::Ref<Visual::ExtraCrystalsPopup> _gift;
    bool _fingerDown = false;
    bool _holding = false;  // the finger stays down until the guide stops asking to hold
    double _nextThink = 0.0;
    double _resultSeen = -1.0;
    std::optional<Core::UnitType> _wanted;
    int _placedBarricades = 0;
};

}  // namespace Korvane::Autoplay
