#pragma once
// The animations of the battle's figures: clips for soldiers (walk, idle, three attacks, hit,
// two victories, two defeats), barricades and the tank, and the state machines that play them
// from the parameters the unit animation components set.
//
// Clips move the bones UnitLooks builds ("Look" for the whole figure, "Head", "LeftArm",
// "RightArm", "LeftLeg", "RightLeg", "Weapon", the tank's "Turret", the barricade's "Flag"),
// relative to the built pose. Poses are broad so they read at phone size from the battle camera.

#include "engine/anim/AnimatorController.h"

namespace Korvane::Visual {

/// How a soldier strikes.
enum class AttackStyle {
    /// An overhead blow with a club, hammer or axe.
    Swing,
    /// A straight thrust: a sword's point, a chainsaw, a fist.
    Punch,
    /// A shot with the gun's kick and the shoulder's recoil; sends "PlayParticles" at once.
    Shot,
};

class UnitClips {
public:
    /// Booleans "IsMoving", "IsAttacking"; triggers "Hit", "Victory_1", "Victory_2",
    /// "Defeat_1", "Defeat_2". One controller per style, shared by every soldier using it.
    static Engine::AnimatorControllerPtr Soldier(AttackStyle style);
    /// The same parameters; barricades only flinch, wave their flag and end.
    static Engine::AnimatorControllerPtr Barricade();
    /// Triggers "MoveForwStart", "Idle1" (fire), "Idle2" (look round), "Idle3" (victory) and
    /// "Hit". The firing clip lasts `fireSeconds` (the tank's attack cooldown), so the gun
    /// kicks once per shot.
    static Engine::AnimatorControllerPtr Tank(float fireSeconds);
};

}  // namespace Korvane::Visual
