#include "game/Core/Catalogue/UnitsRequirementHandler.h"

#include "engine/core/Errors.h"

namespace Korvane::Core {

void UnitsRequirementHandler::OnEnable() {
    UnitsDataProvider* provider = DataProvider.Get();
    if (!provider) throw Engine::SetupError("UnitsRequirementHandler: DataProvider is not set");
    _updatedToken = provider->OnUpdated.Add([this] { HandleUpdated(); });
}

void UnitsRequirementHandler::OnDisable() {
    if (UnitsDataProvider* provider = DataProvider.Get()) provider->OnUpdated.Remove(_updatedToken);
    _updatedToken = {};
}

bool UnitsRequirementHandler::IsRequirementMet(const UnitConfig& config,
                                               const UnitsDataProvider& provider) {
    const UnlockRequirement& requirement = config.UnlockRequirement();
    if (requirement.Requirement != Requirements::FinishBranch) return false;
    const UnitConfig& prerequisite = provider.GetUnitById(static_cast<int>(requirement.Value));
    return prerequisite.Data().Level > UnitConfig::MAX_LEVELS - 1;
}

void UnitsRequirementHandler::HandleUpdated() {
    UnitsDataProvider* provider = DataProvider.Get();
    if (!provider) return;
    // Unlocking re-enters this handler (unlock, selection, provider update); the nested pass sees
    // the unit unlocked already, so chains unlock one after another within this update.
    for (UnitConfig* config : provider->Configs())
        if (!config->Data().IsOpened && IsRequirementMet(*config, *provider)) config->Unlock();
}

}  // namespace Korvane::Core
