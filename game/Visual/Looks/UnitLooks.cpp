/*
 * Turns the description of a unit into a small tree of primitives under a "Look" pivot and hands
 * back pointers to the parts that animation, hit flashes and shots need. ForTemplate maps a
 * template name to a description; Build checks a description and passes it to the tank or
 * barricade builder here, or to FigureLooks for the soldiers. Both builders here set parts.body
 * before any other part names it as its material source. The object names matter too, since the
 * animation clips move bones such as "Turret", "Weapon" and "Flag".
 */
#include "game/Visual/Looks/UnitLooks.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "game/Visual/Looks/FigureLooks.h"
#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {

namespace {

using Engine::GameObject;
using Kind = Engine::PrimitiveKind;

// These colours stay the same for both teams and all skin levels; team cloth and armour go through
// TeamColor instead.
const glm::vec4 TRACK = Rgb(52, 54, 60);
const glm::vec4 STEEL = Rgb(160, 168, 180);
const glm::vec4 GOLD = Rgb(246, 196, 60);

// Only root, body and the weapon pointers are filled in. The head, arm and leg pointers stay null,
// so a caller must check them before use.
UnitLookParts Tank(GameObject& root, const UnitLook& look) {
    const int level = look.skinLevel;
    UnitLookParts parts;
    parts.root = &root;
    auto hull = LookKit::Paint(UnitLooks::TeamColor(look.team, level));
    auto track = LookKit::Paint(TRACK);
    GameObject& body =
        LookKit::Part(root, "Hull", Kind::Box, {0, 0.62f, 0}, {1.2f, 0.45f, 1.7f}, hull);
    parts.body = &LookKit::RendererOf(body);
    // side takes -1 and 1, so multiplying x by it mirrors the running gear across the hull.
    for (int side = -1; side <= 1; side += 2) {
        LookKit::Part(root, "Track", Kind::Box, {0.75f * side, 0.28f, 0}, {0.42f, 0.5f, 1.9f},
                      track);
        // The four wheels sit at z -0.66, -0.22, 0.22 and 0.66, evenly about the track's middle.
        // The turn of 90 degrees about z lays the cylinder's axis along x, and x 0.97 puts the
        // wheel just past the track's outer face at 0.75 + 0.21 = 0.96.
        for (int w = 0; w < 4; ++w)
            LookKit::Part(root, "Wheel", Kind::Cylinder,
                          {0.97f * side, 0.26f, -0.66f + 0.44f * static_cast<float>(w)},
                          {0.36f, 0.06f, 0.36f}, LookKit::Paint(Rgb(90, 92, 100)), {0, 0, 90});
        // The skirts are armour in the hull's paint, so they take the hull's renderer as their
        // material source and a flash on parts.body reaches them. Tracks and wheels are left out
        // of it.
        if (level >= 2)
            LookKit::RendererOf(LookKit::Part(root, "Skirt", Kind::Box, {0.78f * side, 0.6f, 0},
                                              {0.46f, 0.16f, 1.94f}, hull))
                .SetMaterialSource(parts.body);
    }
    // Dome, hatch, gun and antenna hang from this pivot, so turning it aims them together while
    // the hull stays still.
    GameObject& turret = LookKit::Pivot(root, "Turret", {0, 0.85f, -0.1f});
    LookKit::RendererOf(
        LookKit::Part(turret, "Dome", Kind::Box, {0, 0.2f, 0}, {0.86f, 0.4f, 0.9f}, hull))
        .SetMaterialSource(parts.body);
    LookKit::Part(turret, "Hatch", Kind::Cylinder, {0.15f, 0.44f, -0.12f}, {0.34f, 0.08f, 0.34f},
                  LookKit::Paint(TRACK));
    // The barrel's centre lies at half its length, which keeps its rear end on the gun pivot
    // whatever the length: 0.5 for 1.0, 0.65 for the longer level 4 barrel.
    const float barrel = level == 4 ? 1.3f : 1.0f;
    GameObject& gun = LookKit::Pivot(turret, "Weapon", {0, 0.2f, 0.45f});
    LookKit::Part(gun, "Barrel", Kind::Cylinder, {0, 0, barrel * 0.5f}, {0.16f, barrel, 0.16f},
                  LookKit::Paint(STEEL), {90, 0, 0});
    if (level == 4)
        LookKit::Part(gun, "Brake", Kind::Box, {0, 0, barrel}, {0.26f, 0.2f, 0.2f},
                      LookKit::Paint(GOLD));
    if (level >= 3)
        LookKit::Part(turret, "Antenna", Kind::Cylinder, {-0.3f, 0.8f, -0.3f}, {0.03f, 0.8f, 0.03f},
                      LookKit::Paint(TRACK));
    // The stripe is 0.02 wider and longer than the hull, so it stands out by 0.01 on each side
    // instead of sharing the hull's faces and flickering.
    if (level == 4)
        LookKit::Part(root, "Stripe", Kind::Box, {0, 0.6f, 0}, {1.22f, 0.08f, 1.72f},
                      LookKit::Paint(GOLD));
    parts.weaponRoot = &turret;
    parts.weapon = &gun;
    // The muzzle is a child of the gun, so it follows the turret's turn and the gun's kick. It
    // lies 0.1 beyond the barrel's end: 1.1 normally, 1.4 at level 4.
    parts.shotPoint = &LookKit::Pivot(gun, "Muzzle", {0, 0, barrel + 0.1f});
    return parts;
}

// `at` is the foot of the pole. The pole is 0.8 tall and so is centred 0.4 above it; the cloth is
// 0.4 wide and centred 0.2 to the side, so its edge meets the pole.
void Flag(GameObject& root, const UnitLook& look, glm::vec3 at) {
    LookKit::Part(root, "Pole", Kind::Cylinder, at + glm::vec3(0, 0.4f, 0), {0.05f, 0.8f, 0.05f},
                  LookKit::Paint(Rgb(80, 70, 60)));
    LookKit::Part(root, "Flag", Kind::Box, at + glm::vec3(0.2f, 0.68f, 0), {0.4f, 0.26f, 0.03f},
                  LookKit::Paint(UnitLooks::TeamColor(look.team, look.skinLevel)));
}

// Barricades: 0 sandbags, 1 concrete wall, 2 steel bastion; each skin level adds to it.
UnitLookParts Barricade(GameObject& root, const UnitLook& look) {
    UnitLookParts parts;
    parts.root = &root;
    const int level = look.skinLevel;
    const glm::vec4 team = UnitLooks::TeamColor(look.team, level);
    // Reads parts.body at the time of the call, so each case below must create its body part
    // first. Parts that skip this call, such as the rail, stripes and spikes, keep their own
    // colour during a hit flash.
    auto follow = [&](GameObject& part) {
        LookKit::RendererOf(part).SetMaterialSource(parts.body);
    };
    // Height of the finished wall. The band, emblem, spikes and flag are placed from it after the
    // switch, so a case that builds higher must raise it.
    float top = 0.0f;
    switch (look.variant) {
        case 0: {
            auto sand = LookKit::Paint(Rgb(200, 178, 128));
            const glm::vec3 bag(0.36f, 0.3f, 0.44f);
            parts.body = &LookKit::RendererOf(LookKit::Part(
                root, "Bag", Kind::Capsule, {-0.62f, 0.18f, 0}, bag, sand, {0, 0, 90}));
            // Starts at 1 because bag 0 is the body above. The bottom row ends up at x -0.62,
            // -0.21, 0.20 and 0.61.
            for (int i = 1; i < 4; ++i)
                follow(LookKit::Part(root, "Bag", Kind::Capsule,
                                     {-0.62f + 0.41f * static_cast<float>(i), 0.18f, 0}, bag, sand,
                                     {0, 0, 90}));
            // The upper row sits at -0.41, 0 and 0.41, close to the joints of the row below, as
            // stacked bags lie.
            for (int i = 0; i < 3; ++i)
                follow(LookKit::Part(root, "Bag", Kind::Capsule,
                                     {-0.41f + 0.41f * static_cast<float>(i), 0.5f, 0}, bag, sand,
                                     {0, 0, 90}));
            // Upper row centre 0.5 plus half of the bag's 0.36, which the 90 degree turn stands
            // upright.
            top = 0.68f;
            if (level >= 2) {
                LookKit::Part(root, "Rail", Kind::Box, {0, 0.9f, -0.12f}, {1.7f, 0.14f, 0.1f},
                              LookKit::Paint(Rgb(150, 104, 60)));
                for (int side = -1; side <= 1; side += 2)
                    LookKit::Part(root, "Post", Kind::Box, {0.8f * side, 0.48f, -0.12f},
                                  {0.12f, 0.96f, 0.12f}, LookKit::Paint(Rgb(120, 80, 46)));
                // The rail's upper edge: 0.9 + 0.07.
                top = 0.97f;
            }
            break;
        }
        case 1: {
            auto concrete = LookKit::Paint(Rgb(176, 176, 170));
            // Two blocks 0.86 wide at -0.46 and 0.46 leave a joint of 0.06 in the middle.
            parts.body = &LookKit::RendererOf(LookKit::Part(
                root, "Block", Kind::Box, {-0.46f, 0.5f, 0}, {0.86f, 1.0f, 0.42f}, concrete));
            follow(LookKit::Part(root, "Block", Kind::Box, {0.46f, 0.5f, 0}, {0.86f, 1.0f, 0.42f},
                                 concrete));
            top = 1.0f;
            if (level >= 2) {
                follow(LookKit::Part(root, "Cap", Kind::Box, {0, 1.05f, 0}, {1.9f, 0.1f, 0.5f},
                                     concrete));
                top = 1.1f;
            }
            break;
        }
        // Stands for variant 2, as Build has already refused anything outside 0..2.
        default: {
            parts.body =
                &LookKit::RendererOf(LookKit::Part(root, "Barrier", Kind::Box, {0, 0.55f, 0},
                                                   {1.8f, 0.9f, 0.3f}, LookKit::Paint(STEEL)));
            follow(LookKit::Part(root, "Foot", Kind::Box, {0, 0.06f, 0}, {1.9f, 0.12f, 0.56f},
                                 LookKit::Paint(STEEL)));
            for (int side = -1; side <= 1; side += 2)
                follow(LookKit::Part(root, "Brace", Kind::Box, {0.7f * side, 0.4f, -0.25f},
                                     {0.12f, 0.8f, 0.12f}, LookKit::Paint(STEEL), {-25, 0, 0}));
            top = 1.0f;
            // Five slanted bars, yellow for even i and dark for odd, so both ends are yellow. They
            // are centred at z 0.16, just in front of the barrier's face at 0.15.
            if (level >= 2)
                for (int i = 0; i < 5; ++i)
                    LookKit::Part(root, "Stripe", Kind::Box,
                                  {-0.72f + 0.36f * static_cast<float>(i), 0.55f, 0.16f},
                                  {0.18f, 0.6f, 0.02f},
                                  LookKit::Paint(i % 2 ? Rgb(40, 40, 40) : Rgb(250, 204, 40)),
                                  {0, 0, 30});
            break;
        }
    }
    // The band lies at 62% of the wall's height, so it moves up with it: a capped concrete wall of
    // 1.1 has it at about 0.68. Its back at z 0.22 clears the front of the concrete blocks at
    // 0.21.
    if (level >= 3)
        LookKit::Part(root, "Band", Kind::Box, {0, top * 0.62f, 0.24f}, {1.84f, 0.14f, 0.04f},
                      LookKit::Paint(team));
    // The emblem's cylinder is tipped 90 degrees about x so its round face looks along +z, and it
    // lies slightly further forward than the band to stay visible on it.
    if (level >= 4) {
        LookKit::Part(root, "Emblem", Kind::Cylinder, {0, top * 0.62f, 0.27f}, {0.3f, 0.04f, 0.3f},
                      LookKit::Paint(GOLD), {90, 0, 0});
        for (int i = 0; i < 5; ++i)
            LookKit::Part(root, "Spike", Kind::Cone,
                          {-0.72f + 0.36f * static_cast<float>(i), top + 0.14f, 0},
                          {0.14f, 0.3f, 0.14f}, LookKit::Paint(STEEL));
    }
    Flag(root, look, {0.85f, top, -0.2f});
    return parts;
}

}  // namespace

// The three checks come before the "Look" pivot is created, so a look they refuse leaves the
// parent untouched.
UnitLookParts UnitLooks::Build(GameObject& parent, const UnitLook& look) {
    if (look.skinLevel < 1 || look.skinLevel > 4)
        throw Engine::ArgumentError("UnitLooks: skin level " + std::to_string(look.skinLevel) +
                                    " is outside 1..4");
    if (look.team != Core::Team::Player && look.team != Core::Team::Enemy)
        throw Engine::ArgumentError("UnitLooks: unknown team");
    // Melee has four variants, so 0..3 pass; a tank passes with 0 alone. Barricade relies on this
    // range.
    if (look.variant < 0 || look.variant >= VariantCount(look.kind))
        throw Engine::ArgumentError("UnitLooks: " + KindName(look.kind) + " has no variant " +
                                    std::to_string(look.variant));
    GameObject& root = LookKit::Pivot(parent, "Look", glm::vec3(0.0f));
    switch (look.kind) {
        case UnitLookKind::Barricade:
            return Barricade(root, look);
        case UnitLookKind::Tank:
            return Tank(root, look);
        case UnitLookKind::Melee:
        case UnitLookKind::Ranged:
        case UnitLookKind::EnemyStandard:
        case UnitLookKind::EnemyAxe:
        case UnitLookKind::EnemyChainsaw:
        case UnitLookKind::Ninja:
            return FigureLooks::Build(root, look);
    }
    // Reached by a number cast to the enumeration: VariantCount answers 1 for it, so variant 0
    // gets through the check above. The switch has no default, which lets the compiler warn when a
    // new kind lacks a case.
    throw Engine::ArgumentError("UnitLooks: unknown unit kind " +
                                std::to_string(static_cast<int>(look.kind)));
}

// Unlike Build, this clamps the level instead of throwing: 0 gives the first colour and 9 the
// fourth. Any team other than Player gets the enemy colours.
glm::vec4 UnitLooks::TeamColor(Core::Team team, int skinLevel) {
    const int i = std::clamp(skinLevel, 1, 4) - 1;
    static const glm::vec4 player[] = {Rgb(74, 140, 240), Rgb(52, 116, 232), Rgb(40, 88, 210),
                                       Rgb(30, 64, 186)};
    static const glm::vec4 enemy[] = {Rgb(226, 72, 56), Rgb(212, 52, 44), Rgb(186, 36, 36),
                                      Rgb(150, 26, 30)};
    return team == Core::Team::Player ? player[i] : enemy[i];
}

// Build's range check and ForTemplate's accepted digits both depend on these counts. A new variant
// needs its count raised here as well as its shape in the builder.
int UnitLooks::VariantCount(UnitLookKind kind) {
    switch (kind) {
        case UnitLookKind::Barricade:
            return 3;
        case UnitLookKind::Melee:
            return 4;
        case UnitLookKind::Ranged:
            return 2;
        default:
            return 1;
    }
}

// The skin level is passed on unchecked; Build is where it is tested.
UnitLook UnitLooks::ForTemplate(std::string_view name, int skinLevel) {
    struct Entry {
        std::string_view prefix;
        UnitLookKind kind;
        Core::Team team;
    };
    static const Entry numbered[] = {{"Barricade_", UnitLookKind::Barricade, Core::Team::Player},
                                     {"Melee_", UnitLookKind::Melee, Core::Team::Player},
                                     {"Ranged_", UnitLookKind::Ranged, Core::Team::Player}};
    for (const Entry& e : numbered) {
        if (name.substr(0, e.prefix.size()) != e.prefix) continue;
        std::string_view number = name.substr(e.prefix.size());
        // Exactly one digit is accepted, counted from 1 in the name and from 0 in the look.
        // "Melee_3" gives variant 2, while "Melee_5" and "Melee_12" fall through to the exception
        // at the end.
        if (number.size() == 1 && number[0] >= '1' && number[0] < '1' + VariantCount(e.kind))
            return {e.team, e.kind, skinLevel, number[0] - '1'};
    }
    static const Entry named[] = {
        {"Tank", UnitLookKind::Tank, Core::Team::Player},
        {"Enemy_Standard", UnitLookKind::EnemyStandard, Core::Team::Enemy},
        {"Enemy_Axe", UnitLookKind::EnemyAxe, Core::Team::Enemy},
        {"Enemy_Chainsaw", UnitLookKind::EnemyChainsaw, Core::Team::Enemy},
        {"NinjaTPose", UnitLookKind::Ninja, Core::Team::Player}};
    // These names must match in full, with `prefix` holding the whole name, so "Tank_1" is
    // refused.
    for (const Entry& e : named)
        if (name == e.prefix) return {e.team, e.kind, skinLevel, 0};
    throw Engine::ArgumentError("UnitLooks: no look for the unit template '" + std::string(name) +
                                "'");
}

// Gives the kind's name for messages. With a value outside the enumeration it throws itself, so
// Build's variant error then becomes this one.
std::string UnitLooks::KindName(UnitLookKind kind) {
    switch (kind) {
        case UnitLookKind::Barricade:
            return "Barricade";
        case UnitLookKind::Melee:
            return "Melee";
        case UnitLookKind::Ranged:
            return "Ranged";
        case UnitLookKind::Tank:
            return "Tank";
        case UnitLookKind::EnemyStandard:
            return "EnemyStandard";
        case UnitLookKind::EnemyAxe:
            return "EnemyAxe";
        case UnitLookKind::EnemyChainsaw:
            return "EnemyChainsaw";
        case UnitLookKind::Ninja:
            return "Ninja";
    }
    throw Engine::ArgumentError("UnitLooks: unknown unit kind " +
                                std::to_string(static_cast<int>(kind)));
}

}  // namespace Korvane::Visual
