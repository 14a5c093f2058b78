/*
 * Builds the animation clips and state machines of soldiers, barricades and tanks entirely in
 * code. Each clip is a set of keyed tracks that address a unit's parts by name, and a builder then
 * joins the clips to named states, parameters and transitions. Soldiers and barricades declare the
 * same parameters, while the tank has its own triggers. UnitClips hands out the finished
 * controllers, shared between calls for soldiers and barricades but made anew for each tank
 * request.
 */
#include "game/Visual/Looks/UnitClips.h"

#include <map>
#include <memory>

namespace Korvane::Visual {

namespace {

using Engine::AnimationClip;
using Engine::AnimatorControllerBuilder;
using Engine::Keyframe;
using Clip = std::shared_ptr<AnimationClip>;

// Axes left out are 0, which suits moves and turns. Scale keys must spell out all three, since a
// missing axis would squash the part flat.
Keyframe K(float t, float x, float y = 0.0f, float z = 0.0f) {
    return {t, {x, y, z}};
}

Clip MakeClip(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

Clip SoldierIdle() {
    Clip c = MakeClip("Idle", 1.6f, true);
    c->Move("Look", {K(0, 0), K(0.8f, 0, 0.025f), K(1.6f, 0)});
    c->Rotate("Head", {K(0, 0), K(0.8f, 0, 8), K(1.6f, 0)});
    c->Rotate("LeftArm", {K(0, 0), K(0.8f, -5, 0, -4), K(1.6f, 0)});
    c->Rotate("RightArm", {K(0, 0), K(0.8f, -6), K(1.6f, 0)});
    return c;
}

// The legs swing in opposite phase, and the left arm against the left leg. The body rises twice a
// cycle, at 0.175 and 0.525, when the legs pass each other between their extremes at 0, 0.35 and
// 0.7.
Clip SoldierWalk() {
    Clip c = MakeClip("Walk", 0.7f, true);
    c->Rotate("LeftLeg", {K(0, -32), K(0.35f, 32), K(0.7f, -32)});
    c->Rotate("RightLeg", {K(0, 32), K(0.35f, -32), K(0.7f, 32)});
    c->Rotate("LeftArm", {K(0, 28), K(0.35f, -28), K(0.7f, 28)});
    c->Rotate("RightArm", {K(0, -10), K(0.35f, 10), K(0.7f, -10)});
    c->Move("Look", {K(0, 0), K(0.175f, 0, 0.07f), K(0.35f, 0), K(0.525f, 0, 0.07f), K(0.7f, 0)});
    c->Rotate("Look", {K(0, 6), K(0.7f, 6)});
    return c;
}

Clip SoldierSwing() {
    Clip c = MakeClip("Swing", 0.5f, false);
    // Winds up to -100 by 0.15, then strikes through 155 degrees in 0.12 seconds. The arm must be
    // back at rest by the end, because the last pose is held until the attack is over.
    c->Rotate("RightArm", {K(0, 0), K(0.15f, -100), K(0.27f, 55), K(0.38f, 35), K(0.5f, 0)});
    c->Rotate("LeftArm", {K(0, 0), K(0.15f, -20), K(0.27f, 30), K(0.5f, 0)});
    c->Rotate("Look", {K(0, 0), K(0.15f, -6, -15), K(0.27f, 12, 15), K(0.5f, 0)});
    return c;
}

Clip SoldierPunch() {
    Clip c = MakeClip("Punch", 0.4f, false);
    // The arm ends at -10 instead of 0, leaving it slightly raised as a guard while the state
    // waits for IsAttacking to clear.
    c->Rotate("RightArm", {K(0, 0), K(0.1f, 25), K(0.2f, -45), K(0.4f, -10)});
    c->Rotate("LeftArm", {K(0, 0), K(0.2f, 35), K(0.4f, 0)});
    c->Move("Look", {K(0, 0), K(0.1f, 0, 0, -0.06f), K(0.2f, 0, 0, 0.2f), K(0.4f, 0)});
    c->Rotate("Look", {K(0, 0), K(0.1f, -4, -10), K(0.2f, 10, 12), K(0.4f, 0)});
    return c;
}

Clip SoldierShot() {
    Clip c = MakeClip("Shot", 0.45f, false);
    // Aimed level (the arm at rest is raised halfway), kicked up by the shot and brought back.
    c->Rotate("RightArm", {K(0, -40), K(0.06f, -56), K(0.22f, -40), K(0.45f, -40)});
    c->Rotate("LeftArm", {K(0, -70, 0, 20), K(0.45f, -70, 0, 20)});
    c->Move("Weapon", {K(0, 0), K(0.05f, 0, 0.02f, -0.16f), K(0.25f, 0)});
    c->Rotate("Look", {K(0, 0), K(0.06f, -6), K(0.25f, 0)});
    c->Event(0.0f, "PlayParticles");
    return c;
}

Clip SoldierHit() {
    Clip c = MakeClip("Hit", 0.3f, false);
    c->Rotate("Look", {K(0, 0), K(0.08f, -14), K(0.3f, 0)});
    c->Move("Look", {K(0, 0), K(0.08f, 0, 0, -0.1f), K(0.3f, 0)});
    c->Rotate("Head", {K(0, 0), K(0.08f, -22), K(0.3f, 0)});
    c->Rotate("LeftArm", {K(0, 0), K(0.08f, -25, 0, -20), K(0.3f, 0)});
    return c;
}

// Arms high, jumping for joy.
Clip SoldierVictory1() {
    Clip c = MakeClip("Victory_1", 1.0f, true);
    c->Move("Look", {K(0, 0), K(0.25f, 0, 0.45f), K(0.5f, 0), K(1.0f, 0)});
    c->Rotate("LeftArm", {K(0, -160), K(0.25f, -175, 0, -18), K(0.5f, -160), K(1.0f, -160)});
    c->Rotate("RightArm", {K(0, -115), K(0.25f, -125, 0, 18), K(0.5f, -115), K(1.0f, -115)});
    c->Rotate("LeftLeg", {K(0, 0), K(0.25f, -25), K(0.5f, 0), K(1.0f, 0)});
    c->Rotate("RightLeg", {K(0, 0), K(0.25f, -25), K(0.5f, 0), K(1.0f, 0)});
    c->Rotate("Head", {K(0, -10), K(1.0f, -10)});
    return c;
}

// The weapon pumped in the air, swaying; guns fire into the sky.
Clip SoldierVictory2() {
    Clip c = MakeClip("Victory_2", 1.2f, true);
    c->Rotate("RightArm", {K(0, -115), K(0.3f, -75), K(0.6f, -115), K(0.9f, -75), K(1.2f, -115)});
    c->Rotate("LeftArm", {K(0, 10, 0, -40), K(1.2f, 10, 0, -40)});
    c->Rotate("Look", {K(0, 0, -14), K(0.6f, 0, 14), K(1.2f, 0, -14)});
    c->Move("Look", {K(0, 0), K(0.3f, 0, 0.1f), K(0.6f, 0), K(0.9f, 0, 0.1f), K(1.2f, 0)});
    c->Event(0.3f, "PlayParticles");
    return c;
}

// Slumped down to sit, head hanging.
Clip SoldierDefeat1() {
    Clip c = MakeClip("Defeat_1", 1.2f, false);
    c->Move("Look", {K(0, 0), K(0.4f, 0, -0.3f), K(0.7f, 0, -0.6f), K(1.2f, 0, -0.6f)});
    c->Rotate("Look", {K(0, 0), K(0.7f, 25), K(1.2f, 28)});
    c->Rotate("LeftLeg", {K(0, 0), K(0.7f, -88, -10), K(1.2f, -88, -10)});
    c->Rotate("RightLeg", {K(0, 0), K(0.7f, -88, 10), K(1.2f, -88, 10)});
    c->Rotate("Head", {K(0, 0), K(0.7f, 30), K(1.2f, 38)});
    c->Rotate("RightArm", {K(0, 0), K(0.7f, 50), K(1.2f, 50)});
    c->Rotate("LeftArm", {K(0, 0), K(0.7f, 10, 0, 8), K(1.2f, 10, 0, 8)});
    return c;
}

// Knocked flat on the back, arms flung out.
Clip SoldierDefeat2() {
    Clip c = MakeClip("Defeat_2", 1.4f, false);
    // The fall reaches -88 at 0.9, rebounds to -80 and settles at -86, a small bounce on landing.
    c->Rotate("Look", {K(0, 0), K(0.35f, -18), K(0.9f, -88), K(1.1f, -80), K(1.4f, -86)});
    c->Move("Look", {K(0, 0), K(0.9f, 0, 0.14f), K(1.4f, 0, 0.14f)});
    c->Rotate("LeftArm", {K(0, 0), K(0.9f, -20, 0, -75), K(1.4f, -20, 0, -75)});
    c->Rotate("RightArm", {K(0, 0), K(0.9f, 30, 0, 70), K(1.4f, 30, 0, 70)});
    c->Rotate("LeftLeg", {K(0, 0), K(0.9f, -20, 0, -12), K(1.4f, -20, 0, -12)});
    c->Rotate("RightLeg", {K(0, 0), K(0.9f, -5, 0, 12), K(1.4f, -5, 0, 12)});
    return c;
}

// State, trigger and clip share one name, so the strings here, in SoldierParameters and wherever
// the triggers are set must agree. Any state may jump to an ending, even mid-strike, and none has
// a transition of its own back out, so only another ending's trigger can replace it.
void Endings(AnimatorControllerBuilder& b, const Clip& v1, const Clip& v2, const Clip& d1,
             const Clip& d2) {
    b.State("Victory_1", v1).State("Victory_2", v2).State("Defeat_1", d1).State("Defeat_2", d2);
    for (const char* ending : {"Victory_1", "Victory_2", "Defeat_1", "Defeat_2"})
        b.AnyState(ending).When(ending).Fade(0.2f);
}

// Barricades declare the same set as soldiers, though only Hit and the endings lead anywhere in
// their controller, so the same signals can be sent to both.
void SoldierParameters(AnimatorControllerBuilder& b) {
    b.Bool("IsMoving").Bool("IsAttacking").Trigger("Hit");
    for (const char* ending : {"Victory_1", "Victory_2", "Defeat_1", "Defeat_2"})
        b.Trigger(ending);
}

Engine::AnimatorControllerPtr BuildSoldier(AttackStyle style) {
    const char* names[] = {"Soldier (swing)", "Soldier (punch)", "Soldier (shot)"};
    // The name is picked by the enum's number, so the order must stay Swing, Punch, Shot, counted
    // from 0. A further style needs an entry here and a branch below, which otherwise falls
    // through to the shot.
    AnimatorControllerBuilder b(names[static_cast<int>(style)]);
    SoldierParameters(b);
    Clip attack = style == AttackStyle::Swing   ? SoldierSwing()
                  : style == AttackStyle::Punch ? SoldierPunch()
                                                : SoldierShot();
    b.State("Idle", SoldierIdle()).State("Walk", SoldierWalk()).State("Attack", attack);
    b.State("Hit", SoldierHit());
    Endings(b, SoldierVictory1(), SoldierVictory2(), SoldierDefeat1(), SoldierDefeat2());
    // Attack has no transition to Hit, so a blow taken mid-strike does not break it off. Apart
    // from the endings it leads only to Idle: a soldier that turns from fighting to moving passes
    // through Idle on the way to Walk.
    b.Transition("Idle", "Attack").When("IsAttacking").Fade(0.05f);
    b.Transition("Idle", "Walk").When("IsMoving").Fade(0.15f);
    b.Transition("Idle", "Hit").When("Hit").Fade(0.05f);
    b.Transition("Walk", "Attack").When("IsAttacking").Fade(0.05f);
    b.Transition("Walk", "Idle").WhenNot("IsMoving").Fade(0.2f);
    b.Transition("Walk", "Hit").When("Hit").Fade(0.05f);
    // The strike plays once; the fighter holds its guard through the cooldown.
    b.Transition("Attack", "Idle").WhenNot("IsAttacking").Fade(0.12f);
    // A flinch gives way to an attack at once; otherwise it plays out, as exit time 1.0 is the
    // clip's full length, 0.3 seconds here.
    b.Transition("Hit", "Attack").When("IsAttacking").Fade(0.05f);
    b.Transition("Hit", "Idle").ExitTime(1.0f).Fade(0.1f);
    return b.Build();
}

Engine::AnimatorControllerPtr BuildBarricade() {
    AnimatorControllerBuilder b("Barricade");
    SoldierParameters(b);
    Clip idle = MakeClip("Idle", 1.2f, true);
    idle->Rotate("Flag", {K(0, 0, -14), K(0.6f, 0, 14), K(1.2f, 0, -14)});
    idle->Scale("Flag", {K(0, 1, 1, 1), K(0.6f, 0.85f, 1, 1), K(1.2f, 1, 1, 1)});
    Clip hit = MakeClip("Hit", 0.25f, false);
    hit->Move("Look", {K(0, 0), K(0.05f, 0.07f), K(0.1f, -0.07f), K(0.16f, 0.04f), K(0.25f, 0)});
    Clip cheer = MakeClip("Victory_1", 0.6f, true);
    cheer->Rotate("Flag", {K(0, 0, -30), K(0.3f, 0, 30), K(0.6f, 0, -30)});
    cheer->Move("Look", {K(0, 0), K(0.15f, 0, 0.12f), K(0.3f, 0), K(0.6f, 0)});
    Clip pulse = MakeClip("Victory_2", 0.8f, true);
    pulse->Rotate("Flag", {K(0, 0, -25), K(0.4f, 0, 25), K(0.8f, 0, -25)});
    pulse->Scale("Look",
                 {K(0, 1, 1, 1), K(0.2f, 1.06f, 1.1f, 1.06f), K(0.4f, 1, 1, 1), K(0.8f, 1, 1, 1)});
    Clip sag = MakeClip("Defeat_1", 1.0f, false);
    sag->Rotate("Look", {K(0, 0), K(0.6f, 0, 0, 9), K(1.0f, 0, 0, 8)});
    sag->Move("Look", {K(0, 0), K(0.6f, 0, -0.14f), K(1.0f, 0, -0.14f)});
    sag->Scale("Flag", {K(0, 1, 1, 1), K(0.6f, 0.5f, 1, 1), K(1.0f, 0.5f, 1, 1)});
    Clip topple = MakeClip("Defeat_2", 1.0f, false);
    topple->Rotate("Look", {K(0, 0), K(0.5f, -16), K(0.7f, -11), K(1.0f, -13)});
    topple->Rotate("Flag", {K(0, 0), K(0.6f, 0, 0, -70), K(1.0f, 0, 0, -70)});
    b.State("Idle", idle).State("Hit", hit);
    Endings(b, cheer, pulse, sag, topple);
    b.Transition("Idle", "Hit").When("Hit").Fade(0.03f);
    b.Transition("Hit", "Idle").ExitTime(1.0f).Fade(0.08f);
    return b.Build();
}

// The triggers Idle1, Idle2 and Idle3 do not mean idling: they start Fire, LookRound and Victory.
// There is no Boolean for moving, so MoveForwStart must be set again for each further cycle of
// rolling.
Engine::AnimatorControllerPtr BuildTank(float fireSeconds) {
    AnimatorControllerBuilder b("Tank");
    b.Trigger("MoveForwStart").Trigger("Idle1").Trigger("Idle2").Trigger("Idle3").Trigger("Hit");
    Clip idle = MakeClip("Idle", 3.0f, true);
    idle->Rotate("Turret", {K(0, 0), K(1.5f, 0, 6), K(3.0f, 0)});
    Clip move = MakeClip("Move", 0.5f, false);
    move->Move("Look", {K(0, 0), K(0.25f, 0, 0.035f), K(0.5f, 0)});
    move->Rotate("Look", {K(0, 0), K(0.25f, -1.8f), K(0.5f, 0)});
    // Only the clip's length follows fireSeconds; the recoil keys stay at fixed times, the last at
    // 0.6. With 2.0 the tank recoils for 0.6 seconds and holds still for 1.4 before Fire ends.
    // Keep the value at 0.6 or more so the recoil can finish.
    Clip fire = MakeClip("Fire", fireSeconds, false);
    fire->Move("Weapon", {K(0, 0), K(0.05f, 0, 0, -0.32f), K(0.45f, 0)});
    fire->Rotate("Turret", {K(0, 0), K(0.05f, -5), K(0.4f, 0)});
    fire->Rotate("Look", {K(0, 0), K(0.06f, -3.5f), K(0.3f, 1.2f), K(0.6f, 0)});
    fire->Event(0.0f, "PlayParticles");
    Clip look = MakeClip("LookRound", 2.4f, false);
    look->Rotate("Turret", {K(0, 0), K(0.6f, 0, 40), K(1.4f, 0, -40), K(2.4f, 0)});
    look->Rotate("Weapon", {K(0, 0), K(1.4f, -8), K(2.4f, 0)});
    Clip victory = MakeClip("Victory", 2.0f, true);
    // A full turn in four equal steps of 90 degrees, 180 a second. Linear keys keep that speed
    // even, and 360 is the same pose as 0, so the loop restarts without a jerk.
    victory->Rotate("Turret",
                    {K(0, 0), K(0.5f, 0, 90), K(1.0f, 0, 180), K(1.5f, 0, 270), K(2.0f, 0, 360)},
                    Engine::KeyInterpolation::Linear);
    victory->Rotate("Weapon", {K(0, -18), K(2.0f, -18)});
    victory->Move("Look", {K(0, 0), K(0.25f, 0, 0.1f), K(0.5f, 0), K(0.75f, 0, 0.1f), K(1.0f, 0),
                           K(1.25f, 0, 0.1f), K(1.5f, 0), K(1.75f, 0, 0.1f), K(2.0f, 0)});
    Clip hit = MakeClip("Hit", 0.3f, false);
    hit->Rotate("Look", {K(0, 0), K(0.06f, 0, 0, 4), K(0.15f, 0, 0, -3), K(0.3f, 0)});
    b.State("Idle", idle).State("Move", move).State("Fire", fire).State("LookRound", look);
    b.State("Victory", victory).State("Hit", hit);
    b.AnyState("Victory").When("Idle3").Fade(0.2f);
    b.Transition("Idle", "Move").When("MoveForwStart").Fade(0.15f);
    b.Transition("Idle", "Fire").When("Idle1").Fade(0.05f);
    b.Transition("Idle", "LookRound").When("Idle2").Fade(0.2f);
    b.Transition("Idle", "Hit").When("Hit").Fade(0.05f);
    // Rolling goes on a cycle at a time while the unit keeps moving.
    b.Transition("Move", "Move").When("MoveForwStart").ExitTime(1.0f).Fade(0.0f);
    b.Transition("Move", "Fire").When("Idle1").Fade(0.05f);
    b.Transition("Move", "Idle").ExitTime(1.0f).Fade(0.15f);
    // Fire ignores hits and moves: a shot runs its whole length before Idle takes over, unless
    // Idle3 calls for Victory.
    b.Transition("Fire", "Idle").ExitTime(1.0f).Fade(0.1f);
    b.Transition("LookRound", "Move").When("MoveForwStart").Fade(0.2f);
    b.Transition("LookRound", "Fire").When("Idle1").Fade(0.1f);
    b.Transition("LookRound", "Idle").ExitTime(1.0f).Fade(0.2f);
    b.Transition("Hit", "Idle").ExitTime(1.0f).Fade(0.1f);
    return b.Build();
}

}  // namespace

// One controller per style is built on first use and handed to every later caller. Indexing the
// map adds an empty pointer for a new style, and the reference lets the check below fill it in
// place.
Engine::AnimatorControllerPtr UnitClips::Soldier(AttackStyle style) {
    static std::map<AttackStyle, Engine::AnimatorControllerPtr> built;
    Engine::AnimatorControllerPtr& controller = built[style];
    if (!controller) controller = BuildSoldier(style);
    return controller;
}

Engine::AnimatorControllerPtr UnitClips::Barricade() {
    static Engine::AnimatorControllerPtr controller = BuildBarricade();
    return controller;
}

// Not cached, since fireSeconds shapes the Fire clip. Two calls with the same value still give two
// controllers, so keep the result to share it.
Engine::AnimatorControllerPtr UnitClips::Tank(float fireSeconds) {
    return BuildTank(fireSeconds);
}

}  // namespace Korvane::Visual
