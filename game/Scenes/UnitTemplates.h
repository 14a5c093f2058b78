#pragma once
// The unit templates of the battle scene, one per unit kind, built from the unit catalogue.

#include <map>
#include <string>

#include "engine/scene/Scene.h"
#include "game/Core/Catalogue/UnitCatalogueAsset.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Scenes {

/// Template objects by template name ("Melee_1", "Enemy_Axe", "NinjaTPose", ...).
using UnitTemplateMap = std::map<std::string, Engine::Ref<Core::UnitBehaviour>, std::less<>>;

/// Builds a template for every unit kind of the catalogue and points each configuration at it.
UnitTemplateMap BuildUnitTemplates(Engine::Scene& scene, const Core::UnitCatalogueAsset& units);

}  // namespace Korvane::Scenes
