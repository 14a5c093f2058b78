#pragma once
// The unit templates of the battle scene, one per unit kind, built from the unit catalogue:
// agent, collider, behaviour, sounds, and the figure with every skin, its animation, shots,
// hit flash and (for the standard enemy) random dress.

#include <map>
#include <string>

#include "engine/scene/Scene.h"
#include "game/Core/Catalogue/UnitCatalogueAsset.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Scenes/EffectTemplates.h"

namespace Korvane::Scenes {

/// Template objects by template name ("Melee_1", "Enemy_Axe", "NinjaTPose", ...).
using UnitTemplateMap = std::map<std::string, Engine::Ref<Core::UnitBehaviour>, std::less<>>;

/// Builds a template for every unit kind of the catalogue and points each configuration at it.
/// Catalogue units carry one skin model per skin level; the others one.
UnitTemplateMap BuildUnitTemplates(Engine::Scene& scene, const Core::UnitCatalogueAsset& units,
                                   const EffectTemplates& effects);

}  // namespace Korvane::Scenes
