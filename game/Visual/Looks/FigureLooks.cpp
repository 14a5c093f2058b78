/*
 * Assembles humanoid figures from primitives, returning pointers to the parts that callers need
 * later. The entry point picks a builder by unit kind; that builder first calls Body for the
 * shared torso, limbs and head, then hangs head gear and a weapon on the pivots Body recorded.
 * Body therefore has to run before anything is attached. Player soldiers vary with skin level and
 * variant, enemies with kind, and the ninja mostly by its team-coloured trim.
 */
#include "game/Visual/Looks/FigureLooks.h"

#include <algorithm>

#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {

namespace {

using Engine::GameObject;
using Engine::PrimitiveKind;
using Kind = PrimitiveKind;
using MaterialPtr = std::shared_ptr<Engine::Material>;

const glm::vec4 SKIN = Rgb(238, 196, 160);
const glm::vec4 DARK = Rgb(46, 48, 58);
const glm::vec4 STEEL = Rgb(178, 186, 198);
const glm::vec4 WOOD = Rgb(140, 94, 54);
const glm::vec4 GOLD = Rgb(246, 196, 60);

// Filled by position in braces, so the field order matters: cloth, trousers, skin, scale. Callers
// that stop after the trousers get the default skin and a scale of 1.
struct Style {
    glm::vec4 cloth;
    glm::vec4 trousers;
    glm::vec4 skin = SKIN;
    float scale = 1.0f;
};

/// The figure without head gear or weapon.
UnitLookParts Body(GameObject& root, const Style& style) {
    UnitLookParts parts;
    parts.root = &root;
    auto cloth = LookKit::Paint(style.cloth);
    auto trousers = LookKit::Paint(style.trousers);
    auto skin = LookKit::Paint(style.skin);
    auto dark = LookKit::Paint(DARK);
    // Replaces whatever local scale the root had. All the measurements below are for scale 1; at
    // 1.15 the head's centre rises from 1.63 to about 1.87.
    root.GetTransform().SetLocalScale(glm::vec3(style.scale));

    GameObject& torso =
        LookKit::Part(root, "Torso", Kind::Box, {0, 1.12f, 0}, {0.52f, 0.58f, 0.3f}, cloth);
    // Recorded before the limbs are built because the sleeves below are given this renderer as
    // their material source.
    parts.body = &LookKit::RendererOf(torso);
    LookKit::Part(root, "Belt", Kind::Box, {0, 0.86f, 0}, {0.54f, 0.08f, 0.32f}, dark);
    LookKit::Part(root, "Pelvis", Kind::Box, {0, 0.8f, 0}, {0.46f, 0.14f, 0.28f}, trousers);

    // Runs twice, with side at -1 for left and 1 for right, so multiplying an x offset by it
    // mirrors the limb: the hips land at -0.13 and 0.13.
    for (int side = -1; side <= 1; side += 2) {
        const bool left = side < 0;
        // The pivot sits at the joint and the limb hangs below it, so turning the pivot swings the
        // whole leg from the hip. The shoulders work the same way.
        GameObject& hip =
            LookKit::Pivot(root, left ? "LeftLeg" : "RightLeg", {0.13f * side, 0.82f, 0});
        LookKit::Part(hip, "Leg", Kind::Capsule, {0, -0.4f, 0}, {0.2f, 0.4f, 0.2f}, trousers);
        // Places the sole on the ground: 0.82 for the hip, less 0.77, less half the boot's 0.1
        // height, gives 0.
        LookKit::Part(hip, "Boot", Kind::Box, {0, -0.77f, 0.04f}, {0.21f, 0.1f, 0.3f}, dark);
        GameObject& shoulder =
            LookKit::Pivot(root, left ? "LeftArm" : "RightArm", {0.35f * side, 1.36f, 0});
        GameObject& sleeve = LookKit::Part(shoulder, "Sleeve", Kind::Capsule, {0, -0.28f, 0},
                                           {0.17f, 0.3f, 0.17f}, cloth);
        // Ties the sleeve to the torso's renderer for its material instead of leaving it on its
        // own, which keeps the arms matched to the body.
        LookKit::RendererOf(sleeve).SetMaterialSource(parts.body);
        LookKit::Part(shoulder, "Hand", Kind::Sphere, {0, -0.6f, 0}, glm::vec3(0.17f), skin);
        // A child of the shoulder, level with the hand, so a held weapon follows the arm. Both
        // arms get one, but only the right one is recorded as the weapon root.
        GameObject& grip = LookKit::Pivot(shoulder, "Grip", {0, -0.6f, 0.02f});
        (left ? parts.leftLeg : parts.rightLeg) = &hip;
        (left ? parts.leftArm : parts.rightArm) = &shoulder;
        if (!left) {
            parts.weaponRoot = &grip;
            // At the ready: the weapon arm raised forward, so the weapon reads from above.
            shoulder.GetTransform().SetLocalEulerAngles({-50, 0, 0});
        }
    }
    GameObject& head =
        LookKit::Part(root, "Head", Kind::Sphere, {0, 1.63f, 0}, glm::vec3(0.4f), skin);
    parts.head = &head;
    // The eyes are children of the scaled head, so their numbers are fractions of its 0.4
    // diameter: an offset of 0.2 is 0.08 units in the figure.
    for (int side = -1; side <= 1; side += 2)
        LookKit::Part(head, "Eye", Kind::Sphere, {0.2f * side, 0.08f, 0.44f}, glm::vec3(0.14f),
                      dark);
    return parts;
}

// Head gear, in the head's own space (the head is a sphere of diameter 1 there).
void Cap(GameObject& head, const MaterialPtr& m) {
    // Slightly wider than the head's diameter of 1, so the cap encloses the head instead of
    // sinking into it.
    LookKit::Part(head, "Cap", Kind::Cylinder, {0, 0.36f, 0}, {1.04f, 0.3f, 1.04f}, m);
    LookKit::Part(head, "Brim", Kind::Box, {0, 0.24f, 0.5f}, {0.8f, 0.06f, 0.4f}, m);
}
// The size is relative to the head's diameter, and the rim is 8 percent wider again: the default
// 1.12 gives a rim of about 1.21.
void Helmet(GameObject& head, const MaterialPtr& m, float size = 1.12f) {
    LookKit::Part(head, "Helmet", Kind::Sphere, {0, 0.2f, 0}, {size, size * 0.75f, size}, m);
    LookKit::Part(head, "Rim", Kind::Cylinder, {0, 0.12f, 0}, {size * 1.08f, 0.08f, size * 1.08f},
                  m);
}
void Visor(GameObject& head) {
    // The front face reaches 0.46 + 0.06 = 0.52, just past the head's surface at 0.5. Moving it
    // back by more than 0.02 would bury its middle in the head.
    LookKit::Part(head, "Visor", Kind::Box, {0, 0.02f, 0.46f}, {0.8f, 0.18f, 0.12f},
                  LookKit::Paint(Rgb(40, 60, 90)));
}
void Crest(GameObject& head, const MaterialPtr& m) {
    LookKit::Part(head, "Crest", Kind::Box, {0, 0.7f, -0.05f}, {0.14f, 0.36f, 0.9f}, m);
}
void ShoulderPads(UnitLookParts& parts, const MaterialPtr& m) {
    // Attached to the arm pivots rather than the root, so the pads turn with the arms. Both arm
    // pointers must already be set.
    for (GameObject* arm : {parts.leftArm, parts.rightArm})
        LookKit::Part(*arm, "Pad", Kind::Sphere, {0, 0.0f, 0}, {0.3f, 0.22f, 0.3f}, m);
}

// Weapons, in the grip's space, pointing forward (+z).
GameObject& Club(GameObject& grip) {
    // This pivot gathers the weapon's parts into one object, which is what gets returned. The
    // other weapon builders follow the same pattern, so callers can add parts to any weapon in the
    // same space.
    GameObject& w = LookKit::Pivot(grip, "Weapon", {0, 0, 0});
    LookKit::Part(w, "Club", Kind::Cylinder, {0, 0, 0.3f}, {0.1f, 0.7f, 0.1f}, LookKit::Paint(WOOD),
                  {90, 0, 0});
    LookKit::Part(w, "Knob", Kind::Sphere, {0, 0, 0.62f}, glm::vec3(0.16f), LookKit::Paint(WOOD));
    return w;
}
GameObject& Sword(GameObject& grip, const glm::vec4& blade, float length, bool glowing = false) {
    GameObject& w = LookKit::Pivot(grip, "Weapon", {0, 0, 0});
    LookKit::Part(w, "Handle", Kind::Cylinder, {0, 0, 0}, {0.06f, 0.22f, 0.06f},
                  LookKit::Paint(DARK), {90, 0, 0});
    LookKit::Part(w, "Guard", Kind::Box, {0, 0, 0.12f}, {0.3f, 0.05f, 0.05f}, LookKit::Paint(GOLD));
    // The centre moves with the length so that the blade starts at 0.14, just past the guard,
    // whatever its size. A length of 0.8 puts the centre at 0.54 and the point at 0.94.
    LookKit::Part(w, "Blade", Kind::Box, {0, 0, 0.14f + length * 0.5f}, {0.1f, 0.025f, length},
                  LookKit::Paint(blade, glowing));
    return w;
}
// The size stretches the haft and moves the head out along it, but the haft stays centred at 0.3.
// MeleeSoldier repeats the head's 0.14 and 0.62 offsets for a second blade, so change them
// together.
GameObject& Axe(GameObject& grip, float size) {
    GameObject& w = LookKit::Pivot(grip, "Weapon", {0, 0, 0});
    LookKit::Part(w, "Haft", Kind::Cylinder, {0, 0, 0.3f}, {0.07f, 0.9f * size, 0.07f},
                  LookKit::Paint(WOOD), {90, 0, 0});
    LookKit::Part(w, "Head", Kind::Box, {0, 0.14f * size, 0.62f * size},
                  {0.05f, 0.34f * size, 0.26f * size}, LookKit::Paint(STEEL));
    return w;
}
// Builds a gun whose parts are spaced in proportion to its length. The muzzle pointer is an
// output: it is overwritten with a new pivot on each call, with or without the scope and core.
GameObject& Gun(GameObject& grip, float length, const glm::vec4& body, bool scope, bool glowing,
                GameObject*& muzzle) {
    GameObject& w = LookKit::Pivot(grip, "Weapon", {0, 0, 0});
    auto paint = LookKit::Paint(body);
    LookKit::Part(w, "Grip", Kind::Box, {0, -0.06f, 0}, {0.07f, 0.16f, 0.09f},
                  LookKit::Paint(DARK));
    LookKit::Part(w, "Body", Kind::Box, {0, 0.05f, length * 0.3f}, {0.1f, 0.12f, length * 0.75f},
                  paint);
    LookKit::Part(w, "Barrel", Kind::Cylinder, {0, 0.07f, length * 0.75f},
                  {0.05f, length * 0.4f, 0.05f}, LookKit::Paint(DARK), {90, 0, 0});
    if (scope)
        LookKit::Part(w, "Scope", Kind::Cylinder, {0, 0.16f, length * 0.3f}, {0.06f, 0.22f, 0.06f},
                      LookKit::Paint(DARK), {90, 0, 0});
    if (glowing)
        LookKit::Part(w, "Core", Kind::Sphere, {0, 0.07f, length * 0.95f}, glm::vec3(0.12f),
                      LookKit::Paint(Rgb(120, 240, 255), true));
    // Lies 0.05 beyond the point where the glowing core would sit, so shots start in front of the
    // gun. For a length of 0.8 that is 0.76 + 0.05 = 0.81.
    muzzle = &LookKit::Pivot(w, "Muzzle", {0, 0.07f, length * 0.95f + 0.05f});
    return w;
}
GameObject& Chainsaw(GameObject& grip, GameObject*& tip) {
    GameObject& w = LookKit::Pivot(grip, "Weapon", {0, 0, 0});
    LookKit::Part(w, "Motor", Kind::Box, {0, 0.04f, 0.1f}, {0.2f, 0.24f, 0.34f},
                  LookKit::Paint(Rgb(240, 120, 30)));
    LookKit::Part(w, "Bar", Kind::Box, {0, 0.04f, 0.62f}, {0.04f, 0.14f, 0.72f},
                  LookKit::Paint(STEEL));
    LookKit::Part(w, "Teeth", Kind::Box, {0, 0.12f, 0.62f}, {0.05f, 0.03f, 0.72f},
                  LookKit::Paint(DARK));
    // Just past the end of the bar, which reaches 0.62 + 0.36 = 0.98. Enemy uses this pivot as the
    // shot point.
    tip = &LookKit::Pivot(w, "Tip", {0, 0.04f, 1.0f});
    return w;
}

GameObject& Hammer(GameObject& grip, const glm::vec4& head) {
    GameObject& w = LookKit::Pivot(grip, "Weapon", {0, 0, 0});
    LookKit::Part(w, "Haft", Kind::Cylinder, {0, 0, 0.3f}, {0.08f, 0.8f, 0.08f},
                  LookKit::Paint(WOOD), {90, 0, 0});
    LookKit::Part(w, "Head", Kind::Box, {0, 0, 0.7f}, {0.36f, 0.22f, 0.22f}, LookKit::Paint(head));
    return w;
}
void Spikes(GameObject& weapon, float at) {
    // The four cones share one centre on the weapon's axis and differ only in their turn about it:
    // 45, 135, 225 and 315 degrees, forming an X when seen from the front.
    for (int i = 0; i < 4; ++i)
        LookKit::Part(weapon, "Spike", Kind::Cone, {0, 0, at}, {0.06f, 0.34f, 0.06f},
                      LookKit::Paint(STEEL), {0, 0, 45.0f + 90.0f * static_cast<float>(i)});
}
void Shield(GameObject& arm, const glm::vec4& face, bool goldRim) {
    // Meant for the left arm: negative x points away from the body there, and the face and boss
    // are layered outwards in that direction.
    GameObject& s = LookKit::Pivot(arm, "Shield", {-0.1f, -0.42f, 0.08f});
    // The rim is a larger plate set behind the face, so only its border shows: 0.62 against 0.56
    // leaves 0.03 at the top and at the bottom.
    if (goldRim)
        LookKit::Part(s, "Rim", Kind::Box, {0, 0, 0}, {0.06f, 0.62f, 0.5f}, LookKit::Paint(GOLD));
    LookKit::Part(s, "Face", Kind::Box, {-0.02f, 0, 0}, {0.06f, 0.56f, 0.44f},
                  LookKit::Paint(face));
    LookKit::Part(s, "Boss", Kind::Sphere, {-0.06f, 0, 0}, glm::vec3(0.14f), LookKit::Paint(STEEL));
}

/// Head gear rising with the skin level; `offset` starts a unit further up the ladder.
void HeadGear(UnitLookParts& parts, const UnitLook& look, int offset) {
    // Only the top is capped. Skin level 1 with offset -1 gives 0, the plain band; a sum below 0
    // would land in the default case and get the full gear, so callers keep it at 0 or more.
    const int step = std::min(4, look.skinLevel + offset);
    // Used from step 2 upwards: green for the plain helmet, steel at step 3 and gold at step 4.
    // The band and cap use the team's level 4 colour instead.
    auto trim = LookKit::Paint(step == 4 ? GOLD : step == 3 ? STEEL : Rgb(94, 108, 70));
    switch (step) {
        case 0:
            LookKit::Part(*parts.head, "Band", Kind::Cylinder, {0, 0.3f, 0}, {1.04f, 0.16f, 1.04f},
                          LookKit::Paint(UnitLooks::TeamColor(look.team, 4)));
            break;
        case 1:
            Cap(*parts.head, LookKit::Paint(UnitLooks::TeamColor(look.team, 4)));
            break;
        case 2:
            Helmet(*parts.head, trim);
            break;
        case 3:
            Helmet(*parts.head, trim);
            Visor(*parts.head);
            ShoulderPads(parts, trim);
            break;
        // Reached by step 4, the top of the ladder: everything from step 3, with a slightly larger
        // helmet and a crest.
        default:
            Helmet(*parts.head, trim, 1.16f);
            Visor(*parts.head);
            Crest(*parts.head, LookKit::Paint(Rgb(250, 250, 250)));
            ShoulderPads(parts, trim);
            break;
    }
}

// Melee: 0 brawler, 1 swordsman, 2 knight, 3 berserker.
UnitLookParts MeleeSoldier(GameObject& root, const UnitLook& look) {
    const int level = look.skinLevel;
    UnitLookParts parts = Body(root, {UnitLooks::TeamColor(look.team, level), Rgb(58, 64, 80)});
    GameObject& grip = *parts.weaponRoot;
    switch (look.variant) {
        case 0:
            // One step behind the skin level, so the brawler goes from the band at level 1 to the
            // visored helmet at level 4 and never wears the crest. Its weapon changes from club to
            // spiked club, steel hammer and gold hammer.
            HeadGear(parts, look, -1);
            if (level <= 2) {
                parts.weapon = &Club(grip);
                if (level == 2) Spikes(*parts.weapon, 0.6f);
            } else {
                parts.weapon = &Hammer(grip, level == 4 ? GOLD : STEEL);
            }
            break;
        case 1:
            HeadGear(parts, look, 0);
            // The blade grows with each level, from 0.72 at level 1 to 1.08 at level 4, where it
            // also glows.
            parts.weapon = &Sword(grip, level == 4 ? Rgb(130, 236, 255) : STEEL,
                                  0.6f + 0.12f * static_cast<float>(level), level == 4);
            break;
        case 2:
            // One step ahead of the skin level. The knight has the full gear by level 3, and the
            // cap of 4 keeps level 4 the same.
            HeadGear(parts, look, 1);
            // The shield takes the next level's team colour so that it stands out from the tunic.
            // At level 4 there is no next colour, so both use the same one.
            Shield(*parts.leftArm, UnitLooks::TeamColor(look.team, std::min(4, level + 1)),
                   level >= 3);
            parts.weapon = &Sword(grip, level == 4 ? GOLD : STEEL, 0.8f, false);
            break;
        default:
            // Levels 1 to 4 give steps 0, 1, 3 and 4: the berserker goes straight from the cap to
            // the visored helmet, skipping the plain one.
            HeadGear(parts, look, level <= 2 ? -1 : 0);
            parts.weapon = &Axe(grip, 0.9f + 0.1f * static_cast<float>(level));
            // Adds a second blade below the haft, making the axe double-headed. The factor in
            // brackets is the size passed to Axe above and has to stay equal to it: level 3 gives
            // 1.2, placing the blade at y -0.168 and z 0.744.
            if (level >= 3)
                LookKit::Part(*parts.weapon, "Blade", Kind::Box,
                              {0, -0.14f * (0.9f + 0.1f * level), 0.62f * (0.9f + 0.1f * level)},
                              {0.05f, 0.3f, 0.24f},
                              LookKit::Paint(level == 4 ? Rgb(130, 236, 255) : STEEL, level == 4));
            break;
    }
    // These weapons have no muzzle, so the shot point is the weapon's pivot in the hand.
    parts.shotPoint = parts.weapon;
    return parts;
}

// Ranged: 0 rifleman, 1 sniper.
UnitLookParts RangedSoldier(GameObject& root, const UnitLook& look) {
    const int level = look.skinLevel;
    GameObject* tip = nullptr;
    if (look.variant == 0) {
        UnitLookParts parts = Body(root, {UnitLooks::TeamColor(look.team, level), Rgb(58, 64, 80)});
        HeadGear(parts, look, 0);
        // Indexed by skin level minus one, so the level must be 1 to 4. Level 1 gets a
        // pistol-sized 0.35, and the later ones are rifles.
        const float lengths[] = {0.35f, 0.8f, 0.9f, 1.0f};
        // The scope appears at level 3 only and the glowing core at level 4 only. This call also
        // sets the tip, so the shot point has to be read after it.
        parts.weapon =
            &Gun(*parts.weaponRoot, lengths[level - 1],
                 level >= 3 ? Rgb(70, 76, 90) : Rgb(96, 84, 70), level == 3, level == 4, tip);
        parts.shotPoint = tip;
        return parts;
    }
    // The sniper: a hooded marksman in a darker coat with a long scoped rifle.
    UnitLookParts parts =
        Body(root, {UnitLooks::TeamColor(look.team, std::min(4, level + 1)), Rgb(60, 70, 56)});
    // The first two levels wear a flattened beret in the team's brightest tier; from level 3 a
    // dark hood that encloses the head replaces it.
    const glm::vec4 hood = level >= 3 ? Rgb(60, 80, 60) : UnitLooks::TeamColor(look.team, 4);
    LookKit::Part(*parts.head, level >= 3 ? "Hood" : "Beret", Kind::Sphere,
                  {0, level >= 3 ? 0.15f : 0.38f, -0.05f},
                  level >= 3 ? glm::vec3(1.14f, 0.95f, 1.14f) : glm::vec3(1.0f, 0.35f, 1.0f),
                  LookKit::Paint(hood));
    if (level >= 2) Visor(*parts.head);
    // Longer than any rifleman's gun, from 1.25 at level 1 to 1.4 at level 4, and scoped at each
    // level.
    parts.weapon = &Gun(*parts.weaponRoot, 1.2f + 0.05f * static_cast<float>(level),
                        Rgb(64, 70, 60), true, level == 4, tip);
    parts.shotPoint = tip;
    return parts;
}

UnitLookParts Enemy(GameObject& root, const UnitLook& look) {
    const glm::vec4 cloth = UnitLooks::TeamColor(look.team, look.skinLevel);
    UnitLookParts parts;
    GameObject* tip = nullptr;
    switch (look.kind) {
        case UnitLookKind::EnemyAxe: {
            // Multiplying by 0.8 in the first three components darkens the team colour and leaves
            // alpha alone.
            parts =
                Body(root, {cloth * glm::vec4(0.8f, 0.8f, 0.8f, 1), Rgb(70, 50, 40), SKIN, 1.15f});
            LookKit::Part(root, "Vest", Kind::Box, {0, 1.14f, 0}, {0.56f, 0.5f, 0.34f},
                          LookKit::Paint(Rgb(90, 60, 40)));
            Helmet(*parts.head, LookKit::Paint(STEEL));
            // The tilt is mirrored along with the position: the left horn turns by 30 degrees and
            // the right by -30, so both lean outwards.
            for (int side = -1; side <= 1; side += 2)
                LookKit::Part(*parts.head, "Horn", Kind::Cone, {0.55f * side, 0.45f, 0},
                              {0.22f, 0.5f, 0.22f}, LookKit::Paint(Rgb(246, 240, 220)),
                              {0, 0, -30.0f * side});
            parts.weapon = &Axe(*parts.weaponRoot, 1.3f);
            break;
        }
        case UnitLookKind::EnemyChainsaw: {
            parts = Body(root, {cloth, Rgb(60, 52, 46), SKIN, 1.2f});
            LookKit::Part(root, "Apron", Kind::Box, {0, 0.98f, 0.17f}, {0.5f, 0.7f, 0.04f},
                          LookKit::Paint(Rgb(120, 84, 50)));
            LookKit::Part(*parts.head, "Mask", Kind::Box, {0, 0, 0.45f}, {0.78f, 0.9f, 0.14f},
                          LookKit::Paint(Rgb(240, 236, 226)));
            parts.weapon = &Chainsaw(*parts.weaponRoot, tip);
            break;
        }
        // Takes the basic enemy and also any kind without a case of its own, since Build sends
        // everything it doesn't recognise here.
        default: {
            parts = Body(root, {cloth, Rgb(52, 50, 56)});
            LookKit::Part(*parts.head, "Bandana", Kind::Cylinder, {0, 0.3f, 0},
                          {1.06f, 0.22f, 1.06f},
                          LookKit::Paint(cloth * glm::vec4(0.6f, 0.6f, 0.6f, 1)));
            parts.weapon = &Club(*parts.weaponRoot);
            break;
        }
    }
    // Only the chainsaw sets the tip; the axe and club fall back to their weapon pivot.
    parts.shotPoint = tip ? tip : parts.weapon;
    return parts;
}

UnitLookParts Ninja(GameObject& root, const UnitLook& look) {
    const glm::vec4 sash = UnitLooks::TeamColor(look.team, look.skinLevel);
    // The suit colour is also passed as the skin, which darkens the head and hands. The team
    // colour then shows only on the sash, headband and tail, and the eye slit brings back the
    // normal skin tone.
    UnitLookParts parts = Body(root, {Rgb(30, 30, 40), Rgb(24, 24, 32), Rgb(30, 30, 40)});
    LookKit::Part(root, "Sash", Kind::Box, {0, 0.88f, 0}, {0.56f, 0.12f, 0.34f},
                  LookKit::Paint(sash));
    LookKit::Part(*parts.head, "EyeSlit", Kind::Box, {0, 0.08f, 0.42f}, {0.7f, 0.2f, 0.2f},
                  LookKit::Paint(SKIN));
    LookKit::Part(*parts.head, "Band", Kind::Cylinder, {0, 0.3f, 0}, {1.05f, 0.16f, 1.05f},
                  LookKit::Paint(sash));
    LookKit::Part(*parts.head, "Tail", Kind::Box, {0, 0.3f, -0.6f}, {0.12f, 0.1f, 0.5f},
                  LookKit::Paint(sash), {-20, 0, 0});
    parts.weapon = &Sword(*parts.weaponRoot, Rgb(226, 232, 240), 0.95f);
    LookKit::Part(root, "Sheath", Kind::Box, {0, 1.15f, -0.2f}, {0.08f, 0.9f, 0.06f},
                  LookKit::Paint(DARK), {0, 0, 35});
    parts.shotPoint = parts.weapon;
    return parts;
}

}  // namespace

std::vector<GameObject*> FigureLooks::EnemyHeadGear(GameObject& head, const glm::vec4& cloth) {
    const glm::vec4 dark = cloth * glm::vec4(0.55f, 0.55f, 0.55f, 1);
    // Each piece gets an unscaled pivot at the head's centre, so its parts still use head-space
    // sizes and the piece can be shown or hidden as one object. All three overlap and none is
    // hidden here, which leaves that choice to the caller.
    GameObject& cap = LookKit::Pivot(head, "Gear", glm::vec3(0.0f));
    Cap(cap, LookKit::Paint(dark));
    GameObject& beanie = LookKit::Pivot(head, "Gear", glm::vec3(0.0f));
    LookKit::Part(beanie, "Beanie", Kind::Sphere, {0, 0.3f, 0}, {1.06f, 0.7f, 1.06f},
                  LookKit::Paint(Rgb(70, 74, 84)));
    LookKit::Part(beanie, "Bobble", Kind::Sphere, {0, 0.7f, 0}, glm::vec3(0.3f),
                  LookKit::Paint(Rgb(236, 232, 220)));
    GameObject& hood = LookKit::Pivot(head, "Gear", glm::vec3(0.0f));
    LookKit::Part(hood, "Hood", Kind::Sphere, {0, 0.14f, -0.06f}, {1.14f, 0.98f, 1.14f},
                  LookKit::Paint(Rgb(86, 64, 50)));
    return {&cap, &beanie, &hood};
}

// The root should be fresh: the builders add children without clearing old ones, and Body resets
// the root's scale. The variant matters only for melee and ranged units.
UnitLookParts FigureLooks::Build(GameObject& root, const UnitLook& look) {
    switch (look.kind) {
        case UnitLookKind::Melee:
            return MeleeSoldier(root, look);
        case UnitLookKind::Ranged:
            return RangedSoldier(root, look);
        case UnitLookKind::Ninja:
            return Ninja(root, look);
        default:
            return Enemy(root, look);
    }
}

}  // namespace Korvane::Visual
