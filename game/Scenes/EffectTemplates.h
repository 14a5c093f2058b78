#pragma once
// The battle's effect templates: bullets, tank shells, blow and shell impacts, and the puff of
// a placement or a fall.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "game/Visual/Units/UnitAttackEffect.h"

namespace Korvane::Scenes {

struct EffectTemplates {
    Engine::Ref<Visual::UnitAttackEffect> Bullet;
    Engine::Ref<Visual::UnitAttackEffect> TankShell;
    /// Sparks where a blow lands.
    Engine::Ref<Visual::UnitAttackEffect> Impact;
    Engine::Ref<Visual::UnitAttackEffect> TankImpact;
    Engine::Ref<Engine::GameObject> Puff;
};

EffectTemplates BuildEffectTemplates(Engine::Scene& scene);

}  // namespace Korvane::Scenes
