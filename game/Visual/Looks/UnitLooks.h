#pragma once
// Builds the stylised figure of a unit out of primitives: soldiers, barricades, the tank, the
// enemies and the ninja, in their team's colours and with one look per skin level.
//
// The figure stands on its origin and faces +z. Limbs hang from pivots at the shoulders and
// hips, so animation turns the pivots. The torso's renderer is the body renderer: the other
// cloth parts follow its material, so a hit flash on it colours the whole figure.

#include <string>
#include <string_view>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Core/Level/Teams.h"

namespace Korvane::Visual {

enum class UnitLookKind {
    Barricade,
    Melee,
    Ranged,
    Tank,
    EnemyStandard,
    EnemyAxe,
    EnemyChainsaw,
    Ninja,
};

struct UnitLook {
    Core::Team team = Core::Team::Player;
    UnitLookKind kind = UnitLookKind::Melee;
    /// 1..4: every three levels of progress a unit changes its look.
    int skinLevel = 1;
    /// Which unit of its kind, in catalogue order: barricades 0 sandbags, 1 concrete wall,
    /// 2 steel bastion; melee 0 brawler, 1 swordsman, 2 knight, 3 berserker; ranged 0 rifleman,
    /// 1 sniper. Other kinds have only 0.
    int variant = 0;
};

/// The named parts of a built figure; pointers are null where a kind has no such part.
struct UnitLookParts {
    Engine::GameObject* root = nullptr;
    /// The renderer whose material instance a hit flash colours.
    Engine::MeshRenderer* body = nullptr;
    Engine::GameObject* head = nullptr;
    Engine::GameObject* leftArm = nullptr;
    Engine::GameObject* rightArm = nullptr;
    Engine::GameObject* leftLeg = nullptr;
    Engine::GameObject* rightLeg = nullptr;
    /// Where the weapon is held (the right hand, or the tank's turret).
    Engine::GameObject* weaponRoot = nullptr;
    Engine::GameObject* weapon = nullptr;
    /// Where shots start (the muzzle); the weapon's tip for melee.
    Engine::GameObject* shotPoint = nullptr;
};

class UnitLooks {
public:
    /// Adds a child "Look" to `parent` holding the figure described by `look`. Throws
    /// ArgumentError for a skin level outside 1..4 or a value outside the enumerations.
    static UnitLookParts Build(Engine::GameObject& parent, const UnitLook& look);
    /// The look of a unit template by its name ("Barricade_2", "Melee_3", "Ranged_1", "Tank",
    /// "Enemy_Standard", "Enemy_Axe", "Enemy_Chainsaw", "NinjaTPose"); enemies are on the enemy
    /// team, the rest on the player's. Throws ArgumentError for an unknown name.
    static UnitLook ForTemplate(std::string_view templateName, int skinLevel);
    /// How many variants a kind has (see UnitLook::variant).
    static int VariantCount(UnitLookKind kind);

    /// The team's cloth colour at a skin level: player blue, enemy red, deepening with level.
    static glm::vec4 TeamColor(Core::Team team, int skinLevel);
    static std::string KindName(UnitLookKind kind);
};

}  // namespace Korvane::Visual
