#pragma once
// Unlocks catalogue units whose requirement has been met, whenever the catalogue changes.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"

namespace Korvane::Core {

class UnitsRequirementHandler : public Engine::Component {
public:
    /// The scene's catalogue provider (scene setting).
    Engine::Ref<UnitsDataProvider> DataProvider;

    /// Whether `config`'s requirement is met: only FinishBranch ever is, once the prerequisite
    /// unit's level is above 8.
    static bool IsRequirementMet(const UnitConfig& config, const UnitsDataProvider& provider);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleUpdated();

    Engine::EventToken _updatedToken;
};

}  // namespace Korvane::Core
