#pragma once
// Introduces the special enemies: the axe enemy when level 5 is created, the chainsaw enemy at
// level 11 once the new-world announcement has been dismissed.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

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

    /// A value outside the enumeration is an argument error naming "type".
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

    Engine::EventToken _spawnedToken;
    Engine::EventToken _hiddenToken;
    bool _waiting = false;
};

}  // namespace Korvane::Visual
