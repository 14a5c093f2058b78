/*
 * Keeps one fixed set of colours and light angles for each world and copies the sky and light part
 * of it into the renderer. Of picks the palette, and Apply goes through Of, so both refuse an
 * unknown world in the same way.
 */
#include "game/Visual/Looks/WorldPalette.h"

#include "engine/core/Errors.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {

namespace {
// Drops the alpha, since sky, ambient and sun colours have three components.
glm::vec3 Rgb3(int r, int g, int b) {
    return glm::vec3(Rgb(r, g, b));
}

// The values are matched to WorldPalette's fields by position, seven vec4 colours and then five
// vec3 values. Moving a field in the struct without moving it in all three palettes would swap
// colours without a compile error.
const WorldPalette CITY{Rgb(150, 156, 160),  Rgb(128, 182, 104),  Rgb(96, 100, 110),
                        Rgb(250, 250, 250),  Rgb(214, 196, 168),  Rgb(92, 110, 138),
                        Rgb(255, 196, 64),   Rgb3(96, 166, 236),  Rgb3(204, 228, 250),
                        Rgb3(118, 122, 134), Rgb3(255, 246, 228), glm::vec3(50, -35, 0)};
const WorldPalette WINTER{Rgb(232, 238, 246),  Rgb(178, 208, 236),  Rgb(150, 162, 182),
                          Rgb(255, 120, 90),   Rgb(62, 118, 92),    Rgb(246, 250, 255),
                          Rgb(232, 110, 56),   Rgb3(136, 170, 214), Rgb3(226, 236, 248),
                          Rgb3(140, 150, 172), Rgb3(236, 242, 255), glm::vec3(40, -20, 0)};
const WorldPalette JAPAN{Rgb(206, 178, 130),  Rgb(150, 176, 96),   Rgb(122, 96, 76),
                         Rgb(250, 250, 240),  Rgb(206, 52, 44),    Rgb(58, 48, 46),
                         Rgb(246, 170, 196),  Rgb3(238, 150, 120), Rgb3(252, 222, 186),
                         Rgb3(136, 118, 122), Rgb3(255, 236, 212), glm::vec3(35, -50, 0)};
}  // namespace

// The reference points to a constant of this file, so callers may keep it.
const WorldPalette& WorldPalette::Of(Core::LocationType world) {
    switch (world) {
        case Core::LocationType::City:
            return CITY;
        case Core::LocationType::Winter:
            return WINTER;
        case Core::LocationType::Japan:
            return JAPAN;
    }
    throw Engine::ArgumentError("WorldPalette: unknown location type " +
                                std::to_string(static_cast<int>(world)));
}

void WorldPalette::Apply(Core::LocationType world, Engine::RenderSettings& settings,
                         Engine::DirectionalLight* sun) {
    // Looked up first, so an unknown world throws before any setting has changed.
    const WorldPalette& p = Of(world);
    settings.skyTop = p.skyTop;
    settings.skyBottom = p.skyBottom;
    settings.ambient = p.ambient;
    // The sun is optional: without one, the sky and ambient light are still set.
    if (sun) {
        sun->SetColor(p.sunColor);
        // With the ambient term, a face turned to the sun comes out just below white.
        sun->SetIntensity(0.7f);
        sun->transform().SetEulerAngles(p.sunAngles);
    }
}

}  // namespace Korvane::Visual
