/*
 * Builds the scenery and ground pieces of a world from primitive parts, coloured by that world's
 * palette or by fixed colours. Build moves the origin from the centre of the given box to its
 * bottom and then calls one builder per kind, so the builders measure heights up from y = 0.
 * BuildGround keeps the centre as it is, since its pieces are plain boxes or stripes around it.
 * Both reject a bad size before adding anything to the parent. Nothing is random: variants come
 * from the position, so the same input gives the same prop.
 */
#include "game/Visual/Looks/PropLooks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "game/Visual/Looks/LookKit.h"
#include "game/Visual/Looks/WorldPalette.h"

namespace Korvane::Visual {

namespace {

using Engine::GameObject;
using Kind = Engine::PrimitiveKind;

// Build looks up the name by the numeric value of the kind, so the rows must stay in the order of
// PropKind, unlike a table that is merely searched.
constexpr std::array<std::pair<std::string_view, PropKind>, 13> NAMES{{
    {"Building", PropKind::Building},
    {"Lamp", PropKind::Lamp},
    {"Car", PropKind::Car},
    {"Fountain", PropKind::Fountain},
    {"Pine", PropKind::Pine},
    {"Snowman", PropKind::Snowman},
    {"Ice", PropKind::Ice},
    {"Tower", PropKind::Tower},
    {"Torii", PropKind::Torii},
    {"Lantern", PropKind::Lantern},
    {"Sakura", PropKind::Sakura},
    {"Bridge", PropKind::Bridge},
    {"Temple", PropKind::Temple},
}};

/// A stable variant number from a position, so rebuilt locations look the same.
int Variant(glm::vec3 p, int count) {
    // The remainder of a negative number is negative in C++, so count is added and the remainder
    // taken again. For (-10, 4, 3) and a count of 4, h is -70 + 39 + 12 = -19, which gives -3,
    // then 1. The count must be above zero.
    auto h = static_cast<long>(std::lround(p.x * 7.0f + p.z * 13.0f + p.y * 3.0f));
    return static_cast<int>(((h % count) + count) % count);
}

// Scales the colour and leaves alpha alone. Factors above 1 brighten, and the result is not
// clamped here.
glm::vec4 Shade(const glm::vec4& c, float f) {
    return {glm::vec3(c) * f, c.w};
}

void Building(GameObject& o, glm::vec3 s, glm::vec3 center, const WorldPalette& p) {
    static const glm::vec4 walls[] = {Rgb(214, 196, 168), Rgb(188, 120, 96), Rgb(150, 170, 190),
                                      Rgb(226, 210, 150)};
    const glm::vec4 wall = walls[Variant(center, 4)];
    LookKit::Part(o, "Body", Kind::Box, {0, s.y * 0.5f, 0}, s, LookKit::Paint(wall));
    // Roof and vent stand on top of the requested box: the slab covers s.y to s.y + 0.2 and the
    // vent goes on to s.y + 0.7, so a building ends up taller than its size.
    LookKit::Part(o, "Roof", Kind::Box, {0, s.y + 0.1f, 0}, {s.x + 0.2f, 0.2f, s.z + 0.2f},
                  LookKit::Paint(Shade(wall, 0.7f)));
    LookKit::Part(o, "Vent", Kind::Box, {s.x * 0.2f, s.y + 0.45f, -s.z * 0.2f}, {0.8f, 0.5f, 0.8f},
                  LookKit::Paint(p.secondary));
    auto glass = LookKit::Paint(Rgb(70, 96, 130));
    // Windows on the face towards the field (x = 0) and on the face towards the camera (-z).
    const float towardsField = center.x < 0 ? 1.0f : -1.0f;
    // One row per 1.3 of height, and at least one even on a low building. A height of 6 gives 5.4
    // / 1.3, cut to 4 rows, centred at 1.0, 2.3, 3.6 and 4.9.
    const int rows = std::max(1, static_cast<int>((s.y - 0.6f) / 1.3f));
    for (int r = 0; r < rows; ++r) {
        const float y = 1.0f + 1.3f * static_cast<float>(r);
        // Columns start 0.8 from one edge and stop 0.4 short of the other, so a 0.6 wide window
        // never hangs over the corner. A depth of 4 gives -1.2, 0 and 1.2; a depth of 1.2 or less
        // gives none.
        for (float z = -s.z * 0.5f + 0.8f; z < s.z * 0.5f - 0.4f; z += 1.2f)
            LookKit::Part(o, "Window", Kind::Box, {towardsField * s.x * 0.5f, y, z},
                          {0.06f, 0.7f, 0.6f}, glass);
        // Centred on the wall's surface, so half of the pane's 0.06 thickness stands out and the
        // glass is not lost in the wall.
        for (float x = -s.x * 0.5f + 0.8f; x < s.x * 0.5f - 0.4f; x += 1.2f)
            LookKit::Part(o, "Window", Kind::Box, {x, y, -s.z * 0.5f}, {0.6f, 0.7f, 0.06f}, glass);
    }
}

void Lamp(GameObject& o, glm::vec3 s, glm::vec3 center) {
    auto metal = LookKit::Paint(Rgb(60, 64, 74));
    // The arm points to x = 0 from either side; a lamp standing exactly at 0 points towards
    // negative x. Thickness and arm length are fixed, so just the height of the size matters.
    const float towardsField = center.x < 0 ? 1.0f : -1.0f;
    LookKit::Part(o, "Base", Kind::Cylinder, {0, 0.15f, 0}, {0.3f, 0.3f, 0.3f}, metal);
    LookKit::Part(o, "Pole", Kind::Cylinder, {0, s.y * 0.5f, 0}, {0.12f, s.y, 0.12f}, metal);
    LookKit::Part(o, "Arm", Kind::Box, {towardsField * 0.3f, s.y - 0.05f, 0}, {0.6f, 0.08f, 0.08f},
                  metal);
    LookKit::Part(o, "Light", Kind::Sphere, {towardsField * 0.55f, s.y - 0.15f, 0},
                  glm::vec3(0.28f), LookKit::Paint(Rgb(255, 236, 170), true));
}

void Car(GameObject& o, glm::vec3 s, glm::vec3 center) {
    static const glm::vec4 paints[] = {Rgb(236, 196, 40), Rgb(240, 240, 236), Rgb(60, 160, 120),
                                       Rgb(120, 80, 160)};
    auto paint = LookKit::Paint(paints[Variant(center, 4)]);
    // The longer horizontal side is the car's length, with z winning a tie; cabin and wheels
    // follow this choice.
    const bool alongZ = s.z >= s.x;
    LookKit::Part(o, "Body", Kind::Box, {0, s.y * 0.4f, 0}, {s.x, s.y * 0.45f, s.z}, paint);
    LookKit::Part(o, "Cabin", Kind::Box, {0, s.y * 0.78f, 0},
                  alongZ ? glm::vec3(s.x * 0.85f, s.y * 0.35f, s.z * 0.5f)
                         : glm::vec3(s.x * 0.5f, s.y * 0.35f, s.z * 0.85f),
                  LookKit::Paint(Rgb(120, 160, 200)));
    auto tyre = LookKit::Paint(Rgb(36, 36, 40));
    for (int a = -1; a <= 1; a += 2)
        for (int b = -1; b <= 1; b += 2) {
            // Wheels sit on the two long sides, 0.3 of the length from the middle. Their diameter
            // is 0.4 of the height and their centre at 0.2, so they touch the ground.
            glm::vec3 at = alongZ ? glm::vec3(a * s.x * 0.5f, s.y * 0.2f, b * s.z * 0.3f)
                                  : glm::vec3(a * s.x * 0.3f, s.y * 0.2f, b * s.z * 0.5f);
            // The turn lays the cylinder's axis across the car: about z for a car along z, about x
            // for one along x.
            LookKit::Part(o, "Wheel", Kind::Cylinder, at, {s.y * 0.4f, 0.2f, s.y * 0.4f}, tyre,
                          alongZ ? glm::vec3(0, 0, 90) : glm::vec3(90, 0, 0));
        }
}

void Fountain(GameObject& o, glm::vec3 s) {
    auto stone = LookKit::Paint(Rgb(200, 196, 186));
    LookKit::Part(o, "Basin", Kind::Cylinder, {0, s.y * 0.12f, 0}, {s.x, s.y * 0.24f, s.z}, stone);
    LookKit::Part(o, "Water", Kind::Cylinder, {0, s.y * 0.22f, 0},
                  {s.x * 0.88f, 0.06f, s.z * 0.88f}, LookKit::Paint(Rgb(90, 170, 230)));
    // The column runs from 0.2 to 0.8 of the height, from inside the basin to the middle of the
    // bowl. Its width is fixed, while basin and bowl widen with the size.
    LookKit::Part(o, "Column", Kind::Cylinder, {0, s.y * 0.5f, 0}, {0.3f, s.y * 0.6f, 0.3f}, stone);
    LookKit::Part(o, "Bowl", Kind::Cylinder, {0, s.y * 0.8f, 0}, {s.x * 0.4f, 0.15f, s.z * 0.4f},
                  stone);
    LookKit::Part(o, "Spout", Kind::Sphere, {0, s.y * 0.92f, 0}, glm::vec3(0.35f),
                  LookKit::Paint(Rgb(150, 210, 245)));
}

void Pine(GameObject& o, glm::vec3 s, const WorldPalette& p) {
    LookKit::Part(o, "Trunk", Kind::Cylinder, {0, s.y * 0.12f, 0}, {0.3f, s.y * 0.24f, 0.3f},
                  LookKit::Paint(Rgb(110, 74, 50)));
    auto needles = LookKit::Paint(p.primary);
    auto snow = LookKit::Paint(p.secondary);
    for (int i = 0; i < 3; ++i) {
        // Tiers shrink to 1, 0.75 and 0.5 of the width and rise by 0.2 of the height. Each is 0.4
        // tall, so it overlaps half of the one below and no trunk shows between them.
        const float f = 1.0f - 0.25f * static_cast<float>(i);
        const float y = s.y * (0.38f + 0.2f * static_cast<float>(i));
        LookKit::Part(o, "Tier", Kind::Cone, {0, y, 0}, {s.x * f, s.y * 0.4f, s.z * f}, needles);
        LookKit::Part(o, "Snow", Kind::Cone, {0, y + s.y * 0.08f, 0},
                      {s.x * f * 0.5f, s.y * 0.24f, s.z * f * 0.5f}, snow);
    }
}

void Snowman(GameObject& o, glm::vec3 s) {
    auto snow = LookKit::Paint(Rgb(248, 250, 255));
    // The smaller side is used for all three balls to keep them round. Their centres follow the
    // height instead: at height 2 and r = 1 the bottom ball ends at 0.94 and the middle one starts
    // at 0.74, so they overlap, while a much taller size would pull them apart.
    const float r = std::min(s.x, s.z);
    LookKit::Part(o, "Bottom", Kind::Sphere, {0, s.y * 0.22f, 0}, glm::vec3(r), snow);
    LookKit::Part(o, "Middle", Kind::Sphere, {0, s.y * 0.55f, 0}, glm::vec3(r * 0.72f), snow);
    LookKit::Part(o, "Head", Kind::Sphere, {0, s.y * 0.8f, 0}, glm::vec3(r * 0.5f), snow);
    // The turn of -90 about x points the cone's tip along -z, the side that faces the camera.
    LookKit::Part(o, "Nose", Kind::Cone, {0, s.y * 0.8f, -r * 0.3f}, {0.1f, 0.35f, 0.1f},
                  LookKit::Paint(Rgb(240, 120, 30)), {-90, 0, 0});
    LookKit::Part(o, "Hat", Kind::Cylinder, {0, s.y * 0.94f, 0}, {r * 0.4f, s.y * 0.14f, r * 0.4f},
                  LookKit::Paint(Rgb(30, 30, 36)));
}

void Ice(GameObject& o, glm::vec3 s, glm::vec3 center) {
    auto ice = LookKit::Paint(Rgb(176, 226, 246));
    auto light = LookKit::Paint(Rgb(220, 244, 255));
    const int v = Variant(center, 3);
    for (int i = 0; i < 5; ++i) {
        // Five shards stand 72 degrees apart; the variant turns the whole ring by 0, 20 or 40
        // degrees.
        const float a = static_cast<float>(i * 72 + v * 20);
        const float rad = glm::radians(a);
        // Heights run through 0.5 to 0.9 of the size, and the variant shifts which shard gets
        // which. With v = 1 the first is 0.6 and the last wraps round to 0.5.
        const float h = s.y * (0.5f + 0.1f * static_cast<float>((i + v) % 5));
        // Centred at 0.45 of its own height instead of half, so the foot goes below ground and the
        // lean does not lift a corner into view.
        LookKit::Part(o, "Shard", Kind::Box,
                      {std::cos(rad) * s.x * 0.25f, h * 0.45f, std::sin(rad) * s.z * 0.25f},
                      {s.x * 0.22f, h, s.z * 0.22f}, i % 2 ? ice : light,
                      {10.0f * std::cos(rad), a, 12.0f * std::sin(rad)});
    }
}

void Tower(GameObject& o, glm::vec3 s, const WorldPalette& p) {
    auto stone = LookKit::Paint(Rgb(170, 170, 180));
    LookKit::Part(o, "Keep", Kind::Cylinder, {0, s.y * 0.4f, 0}, {s.x, s.y * 0.8f, s.z}, stone);
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.0f * static_cast<float>(i));
        // With sine for x and cosine for z, the same angle used as a turn about y makes each block
        // face straight outwards. Its base at 0.79 of the height bites into the keep, which ends
        // at 0.8.
        LookKit::Part(o, "Merlon", Kind::Box,
                      {std::sin(a) * s.x * 0.45f, s.y * 0.82f, std::cos(a) * s.z * 0.45f},
                      {s.x * 0.16f, s.y * 0.06f, s.z * 0.16f}, stone,
                      {0, 45.0f * static_cast<float>(i), 0});
    }
    LookKit::Part(o, "Roof", Kind::Cone, {0, s.y * 0.9f, 0}, {s.x * 0.9f, s.y * 0.2f, s.z * 0.9f},
                  LookKit::Paint(p.accent));
}

void Torii(GameObject& o, glm::vec3 s, const WorldPalette& p) {
    auto red = LookKit::Paint(p.primary);
    auto black = LookKit::Paint(p.secondary);
    const float span = std::max(s.x, s.z);
    const bool alongX = s.x >= s.z;
    // Maps a distance along the gate to whichever horizontal axis is the longer, so the pillars
    // need no separate code per direction.
    auto across = [&](float t) { return alongX ? glm::vec3(t, 0, 0) : glm::vec3(0, 0, t); };
    for (int side = -1; side <= 1; side += 2)
        LookKit::Part(o, "Pillar", Kind::Cylinder,
                      across(side * span * 0.36f) + glm::vec3(0, s.y * 0.45f, 0),
                      {0.45f, s.y * 0.9f, 0.45f}, red);
    const glm::vec3 beam = alongX ? glm::vec3(span, 0.35f, 0.5f) : glm::vec3(0.5f, 0.35f, span);
    LookKit::Part(o, "Kasagi", Kind::Box, {0, s.y * 0.95f, 0}, beam, black);
    // The lower beam is shorter and thinner than the top one. Its depth is 0.5 * 0.82 - 0.1 =
    // 0.31, less than the 0.45 thick pillars, so it appears to pass through them.
    LookKit::Part(o, "Nuki", Kind::Box, {0, s.y * 0.75f, 0},
                  beam * glm::vec3(0.82f, 0.7f, 0.82f) +
                      (alongX ? glm::vec3(0, 0, -0.1f) : glm::vec3(-0.1f, 0, 0)),
                  red);
    LookKit::Part(o, "Plaque", Kind::Box, {0, s.y * 0.85f, 0}, {0.5f, 0.6f, 0.5f}, black);
}

void Lantern(GameObject& o, glm::vec3 s) {
    auto stone = LookKit::Paint(Rgb(170, 166, 156));
    LookKit::Part(o, "Base", Kind::Box, {0, s.y * 0.08f, 0}, {s.x, s.y * 0.16f, s.z}, stone);
    LookKit::Part(o, "Post", Kind::Cylinder, {0, s.y * 0.35f, 0},
                  {s.x * 0.4f, s.y * 0.4f, s.z * 0.4f}, stone);
    LookKit::Part(o, "Light", Kind::Box, {0, s.y * 0.65f, 0}, {s.x * 0.7f, s.y * 0.2f, s.z * 0.7f},
                  LookKit::Paint(Rgb(255, 214, 130), true));
    // Wider than the footprint, so the roof overhangs the base by a tenth of the width on each
    // side.
    LookKit::Part(o, "Roof", Kind::Cone, {0, s.y * 0.85f, 0}, {s.x * 1.2f, s.y * 0.22f, s.z * 1.2f},
                  stone);
}

void Sakura(GameObject& o, glm::vec3 s, const WorldPalette& p) {
    auto bark = LookKit::Paint(Rgb(96, 62, 52));
    LookKit::Part(o, "Trunk", Kind::Cylinder, {0, s.y * 0.25f, 0}, {0.4f, s.y * 0.5f, 0.4f}, bark);
    // The turn of -40 about z leans the branch towards positive x, under the blossom placed at
    // 0.28.
    LookKit::Part(o, "Branch", Kind::Cylinder, {s.x * 0.15f, s.y * 0.5f, 0},
                  {0.2f, s.y * 0.3f, 0.2f}, bark, {0, 0, -40});
    auto pink = LookKit::Paint(p.accent);
    auto light = LookKit::Paint(Shade(p.accent, 1.1f));
    // Blossom centres as fractions of the size, multiplied out per axis below, so the crown keeps
    // its form in any box.
    const glm::vec3 blobs[] = {{0, 0.68f, 0},
                               {0.28f, 0.6f, 0.1f},
                               {-0.26f, 0.62f, -0.1f},
                               {0.05f, 0.82f, 0.15f},
                               {-0.1f, 0.7f, 0.3f}};
    for (int i = 0; i < 5; ++i)
        LookKit::Part(o, "Blossom", Kind::Sphere, blobs[i] * glm::vec3(s.x, s.y, s.z),
                      glm::vec3(s.x * 0.55f, s.y * 0.35f, s.z * 0.55f), i % 2 ? light : pink);
}

void Bridge(GameObject& o, glm::vec3 s, const WorldPalette& p) {
    auto wood = LookKit::Paint(Rgb(150, 100, 66));
    auto red = LookKit::Paint(p.primary);
    const bool alongZ = s.z >= s.x;
    // The deck alone fills the requested box; rails and posts rise up to 0.7 above it.
    LookKit::Part(o, "Deck", Kind::Box, {0, s.y * 0.5f, 0}, s, wood);
    for (int side = -1; side <= 1; side += 2) {
        glm::vec3 offset =
            alongZ ? glm::vec3(side * s.x * 0.48f, 0, 0) : glm::vec3(0, 0, side * s.z * 0.48f);
        LookKit::Part(o, "Rail", Kind::Box, offset + glm::vec3(0, s.y + 0.6f, 0),
                      alongZ ? glm::vec3(0.12f, 0.1f, s.z) : glm::vec3(s.x, 0.1f, 0.12f), red);
        const float length = alongZ ? s.z : s.x;
        // Five posts per side: a length of 8 puts them at -4, -2, 0, 2 and 4. The extra 0.01 keeps
        // rounding from dropping the last one. The step must be above zero for the loop to end,
        // which the size check in Build ensures.
        for (float t = -length * 0.5f; t <= length * 0.5f + 0.01f; t += length / 4.0f) {
            glm::vec3 along = alongZ ? glm::vec3(0, 0, t) : glm::vec3(t, 0, 0);
            LookKit::Part(o, "Post", Kind::Box, offset + along + glm::vec3(0, s.y + 0.35f, 0),
                          {0.14f, 0.7f, 0.14f}, red);
        }
    }
}

void Temple(GameObject& o, glm::vec3 s, const WorldPalette& p) {
    auto stone = LookKit::Paint(Rgb(180, 172, 160));
    auto wood = LookKit::Paint(p.primary);
    auto roof = LookKit::Paint(p.secondary);
    LookKit::Part(o, "Platform", Kind::Box, {0, s.y * 0.05f, 0}, {s.x, s.y * 0.1f, s.z}, stone);
    // Each storey starts where the one below ends: hall 0.1 to 0.5, roof 0.5 to 0.58, upper hall
    // 0.58 to 0.78. Changing one height means moving everything above it.
    LookKit::Part(o, "Hall", Kind::Box, {0, s.y * 0.3f, 0}, {s.x * 0.7f, s.y * 0.4f, s.z * 0.7f},
                  wood);
    LookKit::Part(o, "Roof", Kind::Box, {0, s.y * 0.54f, 0},
                  {s.x * 0.98f, s.y * 0.08f, s.z * 0.98f}, roof);
    LookKit::Part(o, "Upper", Kind::Box, {0, s.y * 0.68f, 0}, {s.x * 0.5f, s.y * 0.2f, s.z * 0.5f},
                  wood);
    LookKit::Part(o, "TopRoof", Kind::Box, {0, s.y * 0.82f, 0},
                  {s.x * 0.72f, s.y * 0.07f, s.z * 0.72f}, roof);
    LookKit::Part(o, "Ridge", Kind::Cone, {0, s.y * 0.93f, 0},
                  {s.x * 0.4f, s.y * 0.15f, s.z * 0.4f}, roof);
}

}  // namespace

// The match is exact, including upper and lower case, and an unknown name gives an empty result
// instead of an error.
std::optional<PropKind> PropLooks::Parse(std::string_view name) {
    for (const auto& [text, kind] : NAMES)
        if (text == name) return kind;
    return std::nullopt;
}

GameObject& PropLooks::Build(GameObject& parent, PropKind kind, Core::LocationType world,
                             glm::vec3 center, glm::vec3 size) {
    if (!(size.x > 0 && size.y > 0 && size.z > 0))
        throw Engine::ArgumentError("PropLooks: a prop's size must be positive");
    const WorldPalette& palette = WorldPalette::Of(world);
    auto index = static_cast<std::size_t>(kind);
    // Guards the table lookup below: a kind with no row is refused before it can index past the
    // end.
    if (index >= NAMES.size())
        throw Engine::ArgumentError("PropLooks: unknown prop kind " + std::to_string(index));
    // A centre at y = 3 with a height of 6 puts the origin at y = 0. The builders still get the
    // original centre, which they use for the variant and for the side of the field.
    GameObject& o = LookKit::Pivot(parent, "Prop " + std::string(NAMES[index].first),
                                   center - glm::vec3(0, size.y * 0.5f, 0));
    switch (kind) {
        case PropKind::Building:
            Building(o, size, center, palette);
            break;
        case PropKind::Lamp:
            Lamp(o, size, center);
            break;
        case PropKind::Car:
            Car(o, size, center);
            break;
        case PropKind::Fountain:
            Fountain(o, size);
            break;
        case PropKind::Pine:
            Pine(o, size, palette);
            break;
        case PropKind::Snowman:
            Snowman(o, size);
            break;
        case PropKind::Ice:
            Ice(o, size, center);
            break;
        case PropKind::Tower:
            Tower(o, size, palette);
            break;
        case PropKind::Torii:
            Torii(o, size, palette);
            break;
        case PropKind::Lantern:
            Lantern(o, size);
            break;
        case PropKind::Sakura:
            Sakura(o, size, palette);
            break;
        case PropKind::Bridge:
            Bridge(o, size, palette);
            break;
        case PropKind::Temple:
            Temple(o, size, palette);
            break;
    }
    return o;
}

GameObject& PropLooks::BuildGround(GameObject& parent, GroundKind kind, Core::LocationType world,
                                   glm::vec3 center, glm::vec3 size) {
    if (!(size.x > 0 && size.y > 0 && size.z > 0))
        throw Engine::ArgumentError("PropLooks: a ground piece's size must be positive");
    const WorldPalette& p = WorldPalette::Of(world);
    switch (kind) {
        case GroundKind::Walkable:
            return LookKit::Part(parent, "Ground", Kind::Box, center, size,
                                 LookKit::Paint(p.ground));
        case GroundKind::Placeable:
            // A hair above the walkable ground it lies on, so the two never fight for a pixel.
            return LookKit::Part(parent, "Placeable", Kind::Box, center + glm::vec3(0, 0.01f, 0),
                                 size, LookKit::Paint(p.placeable));
        case GroundKind::Wall:
            return LookKit::Part(parent, "Wall", Kind::Box, center, size, LookKit::Paint(p.wall));
        case GroundKind::FinishLine: {
            GameObject& line = LookKit::Pivot(parent, "FinishLine", center);
            // The stripe width is recomputed from the count so the stripes fill the line exactly:
            // a width of 3.3 gives 6 stripes of 0.55. There are at least two, so both colours
            // appear.
            const int stripes = std::max(2, static_cast<int>(size.x / 0.5f));
            const float w = size.x / static_cast<float>(stripes);
            for (int i = 0; i < stripes; ++i)
                LookKit::Part(line, "Stripe", Kind::Box,
                              {-size.x * 0.5f + w * (static_cast<float>(i) + 0.5f), 0, 0},
                              {w, size.y, size.z},
                              LookKit::Paint(i % 2 ? Rgb(40, 40, 44) : p.finishLine));
            return line;
        }
    }
    // Every case above returns, so this is reached just for a value that is none of the listed
    // kinds.
    throw Engine::ArgumentError("PropLooks: unknown ground kind");
}

}  // namespace Korvane::Visual
