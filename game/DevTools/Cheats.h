#pragma once
// The cheat panel's actions, for development builds only (release builds do not compile them).

#include "engine/scene/Component.h"

namespace Korvane::Core {
class PlayerWallet;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane {

class Cheats : public Engine::Component {
public:
    Engine::Ref<Core::UnitsDataProvider> DataProvider;
    Engine::Ref<Core::PlayerWallet> PlayerWallet;

    /// Unlocks every catalogue unit in catalogue order (each newly unlocked one is selected).
    void UnlockAllUnits();
    /// Each balance b becomes 3 b + 10.
    void AddMoney();
    /// Deletes every saved file and value, then reloads the scene: it starts as on a first run.
    void ClearData();
};

}  // namespace Korvane
