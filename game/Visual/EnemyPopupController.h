#pragma once
// Introduces the special enemies: the axe enemy when level 5 is created, the chainsaw enemy at
// level 11 once the new-world announcement has been dismissed. The popup waits for any of
// `waitForPanels` that is still fading out (the result panel just claimed) before it appears.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Korvane {
class NewWorldPopupController;
class TweenAnimationsDispatcher;
}  // namespace Korvane

namespace Korvane::Core {
class LevelDispatcher;
class LevelLocation;
}  // namespace Korvane::Core

namespace Korvane::Visual {

enum class EnemyImageType { Axe = 0, Chainsaw = 1 };

class EnemyPopupController : public Engine::Component {
public:
    static constexpr int AXE_LEVEL = 5;
    static constexpr int CHAINSAW_LEVEL = 11;

    Engine::Ref<Engine::GameObject> axeEnemyObject;
    Engine::Ref<Engine::GameObject> chainsawEnemyObject;
    Engine::Ref<TweenAnimationsDispatcher> enemyPopup;
    Engine::Ref<Core::LevelDispatcher> levelDispatcher;
    /// The new-world announcement, dismissed before the chainsaw enemy is introduced.
    Engine::Ref<NewWorldPopupController> newWorldPopupController;
    /// Panels whose fade-out the popup lets finish before it shows.
    std::vector<Engine::Ref<TweenAnimationsDispatcher>> waitForPanels;

    /// A value outside the enumeration is an argument error naming "type". Shows the popup at
    /// once, or as soon as no panel of `waitForPanels` is fading out.
    void ShowEnemyPopup(EnemyImageType type);
    /// For the popup's own close control.
    void HideEnemyPopup();
    bool IsShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void CheckLevel(Core::LevelLocation& location);
    void StopWaiting();
    Engine::Routine ShowWhenClear();
    Engine::WaitUntil UntilNoPanelLeaves() const;

    Engine::EventToken _spawnedToken;
    Engine::EventToken _hiddenToken;
    bool _waiting = false;
    Engine::RoutineId _showRoutine{};
    bool _showPending = false;
};

}  // namespace Korvane::Visual
