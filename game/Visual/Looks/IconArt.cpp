/*
 * Paints the game's icons in code and registers them with a sprite atlas under fixed names. Simple
 * shapes are combined and filled in layers, so within each painter the order of fills decides what
 * covers what. Unit icons join a badge coloured by skin level, an emblem chosen by unit name and a
 * row of pips. The public functions keep the list of units and build the sprite names, checking
 * both name and level before use.
 */
#include "game/Visual/Looks/IconArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpritePainter.h"
#include "game/Visual/Looks/InterfaceArt.h"
#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {

namespace {

using P = Engine::SpritePainter;
using V = glm::vec2;

// The shapes below use literal coordinates on a 128 pixel square, so changing this alone would
// crop or pad the art, not scale it.
constexpr int SIZE = 128;
const glm::vec4 INK = Rgb(40, 36, 48);
const glm::vec4 WHITE = Rgb(255, 255, 255);
const glm::vec4 STEEL = Rgb(196, 204, 216);
const glm::vec4 GOLD = Rgb(250, 200, 60);

/// A white emblem with a dark outline, so it reads on any badge.
void Emblem(P& p, const P::Shape& shape, glm::vec4 color = WHITE) {
    // The ink goes down first as a copy grown by 4 pixels; the coloured fill then covers all but
    // its border.
    p.Fill(P::Grow(shape, 4.0f), INK);
    p.Fill(shape, color);
}

P::Shape Box(V min, V max, float r = 3.0f) {
    return P::RoundBox(min, max, r);
}

// Returns one merged shape, so Emblem outlines the silhouette as a whole and not each piece. Y
// grows downwards. A name with no branch gets the tank, which is why UnitIcon checks names
// beforehand.
P::Shape UnitEmblem(const std::string& unit) {
    if (unit == "sandbags") {
        P::Shape s =
            P::Union(P::Segment({34, 84}, {56, 84}, 11), P::Segment({72, 84}, {94, 84}, 11));
        s = P::Union(s, P::Segment({52, 60}, {76, 60}, 11));
        return P::Union(s, P::Segment({60, 38}, {68, 38}, 10));
    }
    if (unit == "concrete_wall") {
        P::Shape s = Box({26, 70}, {60, 92});
        // Adds the remaining bricks one by one: one more in the lower row and three in the upper,
        // with the joints staggered and the gaps left open.
        for (auto [a, b] : {std::pair<V, V>{{66, 70}, {102, 92}},
                            {{26, 42}, {44, 64}},
                            {{50, 42}, {78, 64}},
                            {{84, 42}, {102, 64}}})
            s = P::Union(s, Box(a, b));
        return s;
    }
    if (unit == "steel_bastion")
        return P::Polygon({{64, 22}, {100, 34}, {96, 76}, {64, 104}, {32, 76}, {28, 34}});
    if (unit == "brawler")
        return P::Union(Box({36, 44}, {92, 90}, 14), Box({30, 34}, {60, 58}, 10));
    if (unit == "swordsman")
        return P::Union(P::Union(P::Polygon({{60, 100}, {60, 34}, {64, 20}, {68, 34}, {68, 100}}),
                                 Box({42, 90}, {86, 98}, 3)),
                        Box({60, 98}, {68, 112}, 2));
    if (unit == "knight")
        return P::Union(P::Polygon({{64, 26}, {96, 36}, {92, 74}, {64, 100}, {36, 74}, {32, 36}}),
                        P::Segment({92, 24}, {92, 104}, 5));
    if (unit == "berserker")
        return P::Union(P::Segment({40, 106}, {84, 26}, 5),
                        P::Polygon({{70, 22}, {102, 30}, {100, 62}, {80, 50}}));
    if (unit == "rifleman")
        return P::Union(P::Union(Box({18, 54}, {98, 68}, 4), Box({96, 58}, {114, 64}, 2)),
                        P::Union(Box({30, 66}, {44, 90}, 4), Box({62, 66}, {72, 80}, 3)));
    if (unit == "sniper")
        return P::Union(P::Outline(P::Circle({64, 64}, 30), 5),
                        P::Union(Box({61, 20}, {67, 108}, 2), Box({20, 61}, {108, 67}, 2)));
    // tank
    return P::Union(P::Union(Box({20, 66}, {108, 92}, 12), Box({42, 46}, {82, 68}, 6)),
                    Box({80, 52}, {114, 60}, 2));
}

// The level must be 1 to 4, as it indexes the table directly. The table is static, so the returned
// reference stays valid.
const glm::vec4& TierColor(int level) {
    static const glm::vec4 tiers[] = {Rgb(96, 178, 90), Rgb(70, 140, 230), Rgb(160, 90, 220),
                                      Rgb(240, 170, 40)};
    return tiers[level - 1];
}

Engine::PixelBuffer UnitIconArt(const std::string& unit, int level) {
    P p(SIZE, SIZE);
    const glm::vec4 tier = TierColor(level);
    // A darker tile lies under a gradient one inset by 4 pixels, which leaves a dark border around
    // the badge.
    p.Fill(P::RoundBox({4, 4}, {124, 124}, 26), glm::vec4(glm::vec3(tier) * 0.6f, 1));
    p.FillVertical(P::RoundBox({8, 8}, {120, 120}, 22), glm::vec4(glm::vec3(tier) * 1.1f, 1), tier,
                   8, 120);
    Emblem(p, UnitEmblem(unit), level == 4 ? Rgb(255, 246, 210) : WHITE);
    // Pips along the bottom edge: one per skin level.
    for (int i = 0; i < level; ++i) {
        // Centres the row on x = 64 with 18 pixels between pips: level 1 puts one at 64, level 3
        // puts them at 46, 64 and 82.
        float x = 64.0f + (static_cast<float>(i) - (static_cast<float>(level) - 1) * 0.5f) * 18.0f;
        p.Fill(P::Circle({x, 112}, 7), INK);
        p.Fill(P::Circle({x, 112}, 5), GOLD);
    }
    return p.ToPixels();
}

Engine::PixelBuffer Energy() {
    P p(SIZE, SIZE);
    Emblem(p, P::Polygon({{74, 8}, {30, 72}, {60, 72}, {50, 120}, {98, 50}, {68, 50}, {80, 8}}),
           Rgb(255, 214, 40));
    return p.ToPixels();
}

Engine::PixelBuffer Money() {
    P p(SIZE, SIZE);
    // The darker disc sits 4 pixels lower than the gold one and shows beneath it as the coin's
    // edge.
    p.Fill(P::Circle({64, 64}, 56), Rgb(190, 130, 20));
    p.Fill(P::Circle({64, 60}, 52), GOLD);
    p.Fill(P::Outline(P::Circle({64, 60}, 38), 3), Rgb(220, 160, 30));
    p.Fill(P::Union(P::Segment({50, 44}, {78, 44}, 6),
                    P::Union(P::Segment({50, 44}, {78, 76}, 6), P::Segment({50, 76}, {78, 76}, 6))),
           Rgb(200, 140, 20));
    p.Fill(P::Segment({64, 34}, {64, 86}, 4), Rgb(200, 140, 20));
    return p.ToPixels();
}

Engine::PixelBuffer Crystal() {
    P p(SIZE, SIZE);
    P::Shape gem = P::Polygon({{36, 20}, {92, 20}, {116, 48}, {64, 116}, {12, 48}});
    p.Fill(P::Grow(gem, 4), Rgb(60, 30, 110));
    p.FillVertical(gem, Rgb(200, 150, 255), Rgb(120, 60, 220), 20, 116);
    // Translucent facets over the gradient: a light one at the upper left and a dark one at the
    // lower right give the gem its depth.
    p.Fill(P::Polygon({{36, 20}, {64, 48}, {12, 48}}), Rgb(230, 200, 255, 0.8f));
    p.Fill(P::Polygon({{64, 48}, {116, 48}, {64, 116}}), Rgb(90, 40, 180, 0.5f));
    return p.ToPixels();
}

Engine::PixelBuffer Lock() {
    P p(SIZE, SIZE);
    // Cuts a ring off below y = 60 to leave an arch, which the next step extends with two straight
    // legs. The body is drawn afterwards and hides where they end.
    P::Shape shackle =
        P::Intersect(P::Outline(P::Circle({64, 52}, 28), 7), Box({0, 0}, {128, 60}, 0));
    shackle = P::Union(shackle, P::Union(Box({29, 50}, {43, 64}, 0), Box({85, 50}, {99, 64}, 0)));
    Emblem(p, shackle, STEEL);
    Emblem(p, Box({22, 60}, {106, 118}, 12), GOLD);
    p.Fill(P::Union(P::Circle({64, 82}, 9), Box({60, 82}, {68, 104}, 2)), INK);
    return p.ToPixels();
}

Engine::PixelBuffer Bomb() {
    P p(SIZE, SIZE);
    // The fuse comes first so that the bomb's body covers its lower end. The spark at the other
    // end is painted last, over its glow.
    p.Fill(P::Segment({76, 40}, {96, 18}, 5), Rgb(160, 120, 80));
    p.Fill(P::Circle({58, 74}, 46), INK);
    p.Fill(P::Circle({56, 72}, 42), Rgb(60, 62, 76));
    p.Fill(P::Circle({42, 56}, 12), Rgb(140, 144, 160, 0.7f));
    p.Glow({100, 16}, 22, Rgb(255, 170, 40), 1.2f);
    p.Fill(P::Circle({100, 16}, 6), Rgb(255, 240, 160));
    return p.ToPixels();
}

// The flags pick the face: axe adds a horned helmet, ninja a dark head with a strip of skin, and
// neither gives the mask with holes.
Engine::PixelBuffer Portrait(glm::vec4 back, bool axe, bool ninja) {
    P p(SIZE, SIZE);
    p.Fill(P::Circle({64, 64}, 60), glm::vec4(glm::vec3(back) * 0.6f, 1));
    p.Fill(P::Circle({64, 64}, 55), back);
    const glm::vec4 face = ninja ? Rgb(30, 30, 40) : Rgb(238, 196, 160);
    p.Fill(P::Circle({64, 62}, 32), face);
    // Has to precede the eyes, which are drawn on this strip.
    if (ninja) p.Fill(Box({36, 50}, {92, 64}, 4), Rgb(238, 196, 160));
    p.Fill(P::Circle({52, 58}, 5), INK);
    p.Fill(P::Circle({76, 58}, 5), INK);
    if (axe) {
        p.Fill(P::Intersect(P::Circle({64, 58}, 36), Box({0, 0}, {128, 52}, 0)), STEEL);
        p.Fill(P::Polygon({{30, 40}, {14, 14}, {40, 30}}), WHITE);
        p.Fill(P::Polygon({{98, 40}, {114, 14}, {88, 30}}), WHITE);
    } else if (!ninja) {
        p.Fill(Box({40, 42}, {88, 86}, 10), Rgb(240, 236, 226));
        for (float x : {52.0f, 64.0f, 76.0f})
            p.Fill(P::Circle({x, 76}, 3), INK);
        // The mask has just covered the first pair of eyes, so they are painted again on top.
        p.Fill(P::Circle({52, 58}, 5), INK);
        p.Fill(P::Circle({76, 58}, 5), INK);
    }
    return p.ToPixels();
}

// The index selects both the sky and the scenery and must be 0, 1 or 2, since it reads the sky
// table unchecked.
Engine::PixelBuffer World(int world) {
    P p(160, 100);
    static const glm::vec4 skies[][2] = {{Rgb(96, 166, 236), Rgb(204, 228, 250)},
                                         {Rgb(136, 170, 214), Rgb(226, 236, 248)},
                                         {Rgb(238, 150, 120), Rgb(252, 222, 186)}};
    P::Shape frame = P::RoundBox({2, 2}, {158, 98}, 16);
    p.FillVertical(frame, skies[world][0], skies[world][1], 2, 98);
    if (world == 0) {
        // Each pair is a building's left edge and height, measured up from y = 98. The first, 14
        // and 50, spans x 14 to 38 with its roof at y = 48. Intersecting with the frame keeps the
        // scenery inside the rounded corners.
        for (auto [x0, h] :
             {std::pair<float, float>{14, 50}, {40, 66}, {70, 40}, {96, 72}, {124, 54}})
            p.Fill(P::Intersect(frame, Box({x0, 98 - h}, {x0 + 24, 98}, 2)), Rgb(92, 110, 138));
    } else if (world == 1) {
        p.Fill(P::Intersect(frame, Box({0, 78}, {160, 100}, 0)), Rgb(246, 250, 255));
        for (float x : {40.0f, 80.0f, 120.0f})
            p.Fill(P::Polygon({{x, 18}, {x + 22, 80}, {x - 22, 80}}), Rgb(62, 118, 92));
    } else {
        p.Fill(P::Circle({120, 34}, 16), Rgb(255, 240, 220));
        const glm::vec4 red = Rgb(206, 52, 44);
        p.Fill(Box({46, 40}, {54, 98}, 1), red);
        p.Fill(Box({106, 40}, {114, 98}, 1), red);
        p.Fill(Box({32, 28}, {128, 38}, 3), Rgb(58, 48, 46));
        p.Fill(Box({40, 48}, {120, 54}, 1), red);
    }
    // Drawn last so the scenery cannot cover the border.
    p.Fill(P::Outline(frame, 2.0f), Rgb(255, 255, 255, 0.9f));
    return p.ToPixels();
}

}  // namespace

// Both the name check in UnitIcon and the registration in AddTo use this list. A new unit needs an
// entry here and a branch in UnitEmblem, or it will show the tank.
const std::vector<std::string>& IconArt::Units() {
    static const std::vector<std::string> units = {
        "sandbags", "concrete_wall", "steel_bastion", "brawler", "swordsman",
        "knight",   "berserker",     "rifleman",      "sniper",  "tank"};
    return units;
}

// Builds the sprite's atlas name, such as icon_knight_skin3, and throws for an unknown unit or
// level. AddTo registers under the same names, so lookups and registration cannot drift apart.
std::string IconArt::UnitIcon(const std::string& unit, int skinLevel) {
    if (std::find(Units().begin(), Units().end(), unit) == Units().end())
        throw Engine::ArgumentError("IconArt: no icon for unit '" + unit + "'");
    if (skinLevel < 1 || skinLevel > 4)
        throw Engine::ArgumentError("IconArt: skin level " + std::to_string(skinLevel) +
                                    " is outside 1..4");
    return "icon_" + unit + "_skin" + std::to_string(skinLevel);
}

void IconArt::AddTo(Engine::SpriteAtlas& atlas) {
    InterfaceArt::AddTo(atlas);
    // Registers 40 sprites, ten units at four levels. Each lambda holds its own copy of the unit
    // name and level, so it doesn't depend on the loop variables when the atlas calls it.
    for (const std::string& unit : Units())
        for (int level = 1; level <= 4; ++level)
            atlas.Add(UnitIcon(unit, level), [=] { return UnitIconArt(unit, level); });
    atlas.Add(ENERGY, [] { return Energy(); });
    atlas.Add(MONEY, [] { return Money(); });
    atlas.Add(CRYSTAL, [] { return Crystal(); });
    atlas.Add(LOCK, [] { return Lock(); });
    atlas.Add(BOMB, [] { return Bomb(); });
    atlas.Add(ENEMY_AXE, [] { return Portrait(Rgb(200, 60, 50), true, false); });
    atlas.Add(ENEMY_CHAINSAW, [] { return Portrait(Rgb(220, 110, 40), false, false); });
    atlas.Add(NINJA, [] { return Portrait(Rgb(70, 120, 230), false, true); });
    atlas.Add(WORLD_CITY, [] { return World(0); });
    atlas.Add(WORLD_WINTER, [] { return World(1); });
    atlas.Add(WORLD_JAPAN, [] { return World(2); });
}

}  // namespace Korvane::Visual
