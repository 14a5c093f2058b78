#pragma once
// One skin model of a unit template. When the unit is created, the model whose Level matches
// the unit's skin level stays (with its weapon put into its hand) and the others go, so a
// unit levelled up between battles is next placed in its new look.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Korvane::Core {
class UnitBehaviour;
}

namespace Korvane::Visual {

class UnitSkin : public Engine::Component {
public:
    Engine::Ref<Core::UnitBehaviour> UnitBehaviour;
    /// The skin level 1..4 this model stands for.
    int Level = 1;
    /// Optional; moved under WeaponRoot keeping its place in the world.
    Engine::Ref<Engine::GameObject> Weapon;
    Engine::Ref<Engine::GameObject> WeaponRoot;

protected:
    /// Throws SetupError without a unit and its configuration, or with a Weapon but no root.
    void Awake() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;
};

}  // namespace Korvane::Visual
