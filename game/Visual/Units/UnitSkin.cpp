/*
 * Each skin decides once, in Awake, whether it belongs to the unit: it compares its Level with the
 * skin level in the unit's configuration, then either removes its own object or attaches its
 * weapon. A level changed later does not affect a model that has already made this choice.
 */
#include "game/Visual/Units/UnitSkin.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneManager.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitConfig.h"

namespace Korvane::Visual {

void UnitSkin::Awake() {
    Core::UnitBehaviour* unit = UnitBehaviour.Get();
    if (!unit || !unit->Config)
        throw Engine::SetupError("[UnitSkin] " + Owner().Name() +
                                 ": UnitBehaviour with a Config must be set");
    if (unit->Config->GetSkinLevel() != Level) {
        // Hidden at once: it is neither drawn nor animated before it is gone at the frame's end.
        Owner().SetActive(false);
        Engine::Destroy(&Owner());
        // Leaving here keeps a rejected model from moving its weapon or throwing over a missing
        // WeaponRoot.
        return;
    }
    if (Engine::GameObject* weapon = Weapon.Get()) {
        if (!WeaponRoot)
            throw Engine::SetupError("[UnitSkin] " + Owner().Name() + ": Weapon needs WeaponRoot");
        weapon->SetParent(WeaponRoot.Get(), true);
    }
}

void UnitSkin::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(UnitBehaviour);
    map.Remap(Weapon);
    map.Remap(WeaponRoot);
}

}  // namespace Korvane::Visual
