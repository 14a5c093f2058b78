/*
 * Builds battlefield obstacles out of scaled boxes, cylinders, spheres and cones. Parse turns a
 * name into a look, and Build checks the size, creates the "Look" child and passes it to the one
 * builder for that look. Builders place parts relative to that child, with y = 0 as the ground,
 * and take most measures as fractions of the requested size, so an obstacle follows its box. A
 * material is painted once and shared by the parts that use it.
 */
#include "game/Visual/Looks/ObstacleLooks.h"

#include <array>
#include <string>

#include "engine/core/Errors.h"
#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {
namespace {

using Engine::GameObject;
using Kind = Engine::PrimitiveKind;

// Each row carries its own look, so the order is free; a new look needs a row here and a case in
// Build.
constexpr std::array<std::pair<std::string_view, ObstacleLook>, 9> OBSTACLE_LOOK_NAMES{{
    {"Barrier", ObstacleLook::Barrier},
    {"Crates", ObstacleLook::Crates},
    {"Wreck", ObstacleLook::Wreck},
    {"SnowDrift", ObstacleLook::SnowDrift},
    {"IceBlock", ObstacleLook::IceBlock},
    {"LogPile", ObstacleLook::LogPile},
    {"StoneLantern", ObstacleLook::StoneLantern},
    {"Boulder", ObstacleLook::Boulder},
    {"BambooFence", ObstacleLook::BambooFence},
}};

void Barrier(GameObject& o, glm::vec3 s) {
    // A concrete road barrier with red and white warning bands.
    auto concrete = LookKit::Paint(Rgb(196, 192, 184));
    // The foot covers heights 0 to 0.3 of the size and the wall 0.3 to 0.94, so the two meet
    // without a gap.
    LookKit::Part(o, "Foot", Kind::Box, {0, s.y * 0.15f, 0}, {s.x, s.y * 0.3f, s.z}, concrete);
    LookKit::Part(o, "Wall", Kind::Box, {0, s.y * 0.62f, 0}, {s.x * 0.98f, s.y * 0.64f, s.z * 0.5f},
                  concrete);
    auto red = LookKit::Paint(Rgb(214, 56, 44));
    auto white = LookKit::Paint(Rgb(246, 246, 240));
    const int bands = 5;
    for (int i = 0; i < bands; ++i) {
        // Centre of band i, measured from the middle: for a width of 5 the bands sit at -2, -1, 0,
        // 1 and 2.
        const float x = (static_cast<float>(i) + 0.5f) / bands * s.x - s.x * 0.5f;
        // Slightly deeper than the wall (0.52 against 0.5), so the colour stands proud of the
        // concrete on both sides instead of flickering in the same plane.
        LookKit::Part(o, "Band", Kind::Box, {x, s.y * 0.72f, 0},
                      {s.x / bands * 0.98f, s.y * 0.2f, s.z * 0.52f}, i % 2 ? white : red);
    }
}

void Crates(GameObject& o, glm::vec3 s) {
    auto wood = LookKit::Paint(Rgb(176, 124, 70));
    auto slat = LookKit::Paint(Rgb(128, 86, 46));
    const glm::vec3 crate{s.x * 0.48f, s.y * 0.5f, s.z * 0.9f};
    auto box = [&](glm::vec3 at, glm::vec3 size, float turn) {
        // The slat takes the same turn as its crate and sits on the same vertical axis, so it
        // stays aligned with the lid. It is 0.04 thick and centred 0.01 above the lid, so it sinks
        // in slightly and leaves no gap.
        LookKit::Part(o, "Crate", Kind::Box, at, size, wood, {0, turn, 0});
        LookKit::Part(o, "Slat", Kind::Box, at + glm::vec3(0, size.y * 0.5f + 0.01f, 0),
                      {size.x * 0.95f, 0.04f, size.z * 0.2f}, slat, {0, turn, 0});
    };
    box({-s.x * 0.25f, crate.y * 0.5f, 0}, crate, 0.0f);
    box({s.x * 0.25f, crate.y * 0.5f, 0}, crate, 6.0f);
    // Centred at 1.5 crate heights, which puts it on the second layer, across the seam between the
    // two lower crates.
    box({0, crate.y * 1.5f, 0}, crate * 0.95f, -8.0f);
}

void Wreck(GameObject& o, glm::vec3 s) {
    // A burnt-out car on its side rims: dark body, broken cabin, no tyres.
    auto body = LookKit::Paint(Rgb(86, 70, 62));
    auto rust = LookKit::Paint(Rgb(150, 82, 44));
    LookKit::Part(o, "Body", Kind::Box, {0, s.y * 0.3f, 0}, {s.x, s.y * 0.45f, s.z}, body,
                  {0, 0, 4});
    LookKit::Part(o, "Cabin", Kind::Box, {0, s.y * 0.72f, -s.z * 0.05f},
                  {s.x * 0.8f, s.y * 0.4f, s.z * 0.45f}, LookKit::Paint(Rgb(54, 54, 58)),
                  {0, 0, 4});
    LookKit::Part(o, "Rust", Kind::Box, {s.x * 0.2f, s.y * 0.54f, s.z * 0.3f},
                  {s.x * 0.4f, 0.05f, s.z * 0.25f}, rust);
    auto rim = LookKit::Paint(Rgb(40, 40, 44));
    // The four corners. The quarter turn lays the cylinder's axis along x, and a centre at 0.12 of
    // the height with a diameter of 0.24 makes the rims touch the ground.
    for (int a = -1; a <= 1; a += 2)
        for (int b = -1; b <= 1; b += 2)
            LookKit::Part(o, "Rim", Kind::Cylinder, {a * s.x * 0.5f, s.y * 0.12f, b * s.z * 0.32f},
                          {s.y * 0.24f, 0.12f, s.y * 0.24f}, rim, {0, 0, 90});
}

void SnowDrift(GameObject& o, glm::vec3 s) {
    auto snow = LookKit::Paint(Rgb(244, 248, 255));
    auto shade = LookKit::Paint(Rgb(214, 226, 242));
    // Centred on the ground, so the upper half shows; the doubled height makes that half exactly
    // size.y tall.
    LookKit::Part(o, "Mound", Kind::Sphere, {0, 0, 0}, {s.x, s.y * 2.0f, s.z}, snow);
    LookKit::Part(o, "Side", Kind::Sphere, {s.x * 0.3f, 0, s.z * 0.15f},
                  {s.x * 0.5f, s.y * 1.4f, s.z * 0.6f}, shade);
    LookKit::Part(o, "Side", Kind::Sphere, {-s.x * 0.3f, 0, -s.z * 0.1f},
                  {s.x * 0.45f, s.y * 1.2f, s.z * 0.55f}, snow);
}

void IceBlock(GameObject& o, glm::vec3 s) {
    auto ice = LookKit::Paint(Rgb(170, 214, 240));
    auto light = LookKit::Paint(Rgb(214, 238, 252));
    LookKit::Part(o, "Block", Kind::Box, {0, s.y * 0.4f, 0}, {s.x * 0.9f, s.y * 0.8f, s.z * 0.9f},
                  ice, {0, 12, 0});
    // Before its tilt the shard spans heights 0.5 to 1.0 while the block ends at 0.8, so its foot
    // is buried and it seems to grow out of the ice.
    LookKit::Part(o, "Shard", Kind::Box, {s.x * 0.22f, s.y * 0.75f, s.z * 0.1f},
                  {s.x * 0.35f, s.y * 0.5f, s.z * 0.35f}, light, {8, -20, 10});
    LookKit::Part(o, "Frost", Kind::Box, {0, 0.02f, 0}, {s.x, 0.04f, s.z},
                  LookKit::Paint(Rgb(236, 244, 252)));
}

void LogPile(GameObject& o, glm::vec3 s) {
    auto bark = LookKit::Paint(Rgb(118, 80, 52));
    auto snow = LookKit::Paint(Rgb(244, 248, 255));
    const float r = s.y / 3.0f;
    // Three logs at the bottom, two above: lengths along x.
    for (int row = 0; row < 2; ++row) {
        const int logs = 3 - row;
        for (int i = 0; i < logs; ++i) {
            // Centres the row on z = 0: three logs sit at -1, 0 and 1 thirds of the depth, two at
            // -0.5 and 0.5, over the gaps below.
            const float z = (static_cast<float>(i) - (logs - 1) * 0.5f) * (s.z / 3.0f);
            // The cylinder's own height is the log's length, turned to lie along x. Rows are 1.6 r
            // apart but logs are 1.8 r thick, so the upper row settles into the lower one.
            LookKit::Part(o, "Log", Kind::Cylinder, {0, r * (0.9f + row * 1.6f), z},
                          {r * 1.8f, s.x, r * 1.8f}, bark, {0, 0, 90});
        }
    }
    LookKit::Part(o, "Snow", Kind::Box, {0, r * 3.3f, 0}, {s.x * 0.9f, 0.08f, s.z * 0.35f}, snow);
}

void StoneLantern(GameObject& o, glm::vec3 s) {
    auto stone = LookKit::Paint(Rgb(150, 146, 138));
    auto dark = LookKit::Paint(Rgb(112, 108, 102));
    LookKit::Part(o, "Base", Kind::Box, {0, s.y * 0.06f, 0}, {s.x, s.y * 0.12f, s.z}, dark);
    LookKit::Part(o, "Post", Kind::Cylinder, {0, s.y * 0.32f, 0},
                  {s.x * 0.3f, s.y * 0.4f, s.z * 0.3f}, stone);
    LookKit::Part(o, "Lamp", Kind::Box, {0, s.y * 0.62f, 0}, {s.x * 0.55f, s.y * 0.2f, s.z * 0.55f},
                  stone);
    // Narrower than the lamp but a little deeper (0.58 against 0.55), so the glow shows on the two
    // z faces as a window. It is unlit to keep its full colour in shade.
    LookKit::Part(o, "Light", Kind::Box, {0, s.y * 0.62f, 0},
                  {s.x * 0.3f, s.y * 0.12f, s.z * 0.58f}, LookKit::Paint(Rgb(255, 214, 140), true));
    LookKit::Part(o, "Roof", Kind::Cone, {0, s.y * 0.82f, 0},
                  {s.x * 0.95f, s.y * 0.24f, s.z * 0.95f}, dark);
    LookKit::Part(o, "Tip", Kind::Sphere, {0, s.y * 0.96f, 0}, glm::vec3(s.x * 0.16f), stone);
}

void Boulder(GameObject& o, glm::vec3 s) {
    auto rock = LookKit::Paint(Rgb(128, 120, 110));
    auto moss = LookKit::Paint(Rgb(108, 140, 70));
    // The sphere reaches slightly below y = 0, so the boulder looks bedded in the ground.
    LookKit::Part(o, "Rock", Kind::Sphere, {0, s.y * 0.4f, 0},
                  {s.x * 0.9f, s.y * 0.85f, s.z * 0.8f}, rock, {0, 20, 8});
    LookKit::Part(o, "Rock", Kind::Sphere, {s.x * 0.28f, s.y * 0.25f, s.z * 0.2f},
                  {s.x * 0.5f, s.y * 0.5f, s.z * 0.5f}, rock, {10, 0, 0});
    LookKit::Part(o, "Moss", Kind::Sphere, {-s.x * 0.1f, s.y * 0.72f, 0},
                  {s.x * 0.45f, s.y * 0.18f, s.z * 0.4f}, moss);
}

void BambooFence(GameObject& o, glm::vec3 s) {
    auto bamboo = LookKit::Paint(Rgb(178, 170, 96));
    auto cord = LookKit::Paint(Rgb(86, 60, 40));
    const int poles = 7;
    for (int i = 0; i < poles; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) / poles * s.x - s.x * 0.5f;
        // Odd poles are a tenth shorter; placing the centre at half of each pole's own height
        // keeps every foot on the ground.
        const float h = s.y * (i % 2 ? 0.9f : 1.0f);
        LookKit::Part(o, "Pole", Kind::Cylinder, {x, h * 0.5f, 0},
                      {s.x / poles * 0.8f, h, s.x / poles * 0.8f}, bamboo);
    }
    for (float y : {0.3f, 0.7f})
        LookKit::Part(o, "Rail", Kind::Box, {0, s.y * y, 0}, {s.x, 0.08f, s.z}, cord);
}

}  // namespace

std::optional<ObstacleLook> ObstacleLooks::Parse(std::string_view name) {
    for (const auto& [text, look] : OBSTACLE_LOOK_NAMES)
        if (text == name) return look;
    return std::nullopt;
}

GameObject& ObstacleLooks::Build(GameObject& parent, ObstacleLook look, glm::vec3 size) {
    // Written as a negated test so that NaN fails it too. It runs before the child is created, so
    // a rejected size leaves the parent unchanged.
    if (!(size.x > 0 && size.y > 0 && size.z > 0))
        throw Engine::ArgumentError("ObstacleLooks: the size must be positive");
    GameObject& o = parent.CreateChild("Look");
    switch (look) {
        case ObstacleLook::Barrier:
            Barrier(o, size);
            break;
        case ObstacleLook::Crates:
            Crates(o, size);
            break;
        case ObstacleLook::Wreck:
            Wreck(o, size);
            break;
        case ObstacleLook::SnowDrift:
            SnowDrift(o, size);
            break;
        case ObstacleLook::IceBlock:
            IceBlock(o, size);
            break;
        case ObstacleLook::LogPile:
            LogPile(o, size);
            break;
        case ObstacleLook::StoneLantern:
            StoneLantern(o, size);
            break;
        case ObstacleLook::Boulder:
            Boulder(o, size);
            break;
        case ObstacleLook::BambooFence:
            BambooFence(o, size);
            break;
    }
    return o;
}

}  // namespace Korvane::Visual
