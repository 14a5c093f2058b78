// The game's icons: every one exists and has art, and the whole sheet draws through the interface.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/render/OffscreenRun.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Visual/Looks/IconArt.h"
#include "game/Visual/Looks/InterfaceArt.h"

namespace {

using Korvane::Visual::IconArt;
using Korvane::Visual::InterfaceArt;

// Both tests take their names from this list, so an icon added here is checked for art and also
// drawn on the sheet, while an icon left out is covered by neither. Each unit contributes four
// names, one per level, ahead of the fixed ones.
std::vector<std::string> AllIcons() {
    std::vector<std::string> names;
    for (const std::string& unit : IconArt::Units())
        for (int level = 1; level <= 4; ++level)
            names.push_back(IconArt::UnitIcon(unit, level));
    for (const char* n : {IconArt::ENERGY,
                          IconArt::MONEY,
                          IconArt::CRYSTAL,
                          IconArt::LOCK,
                          IconArt::BOMB,
                          IconArt::ENEMY_AXE,
                          IconArt::ENEMY_CHAINSAW,
                          IconArt::NINJA,
                          IconArt::WORLD_CITY,
                          IconArt::WORLD_WINTER,
                          IconArt::WORLD_JAPAN,
                          InterfaceArt::PANEL_ROUNDED,
                          InterfaceArt::BUTTON_WIDE,
                          InterfaceArt::BUTTON_SELECTED,
                          InterfaceArt::BUTTON_UNSELECTED,
                          InterfaceArt::BUTTON_UNAVAILABLE,
                          InterfaceArt::BAR_BACK,
                          InterfaceArt::BAR_FILL,
                          InterfaceArt::GLOW_WHITE,
                          InterfaceArt::GLOW_RED,
                          InterfaceArt::GLOW_GREEN,
                          InterfaceArt::ICON_WARNING,
                          InterfaceArt::ICON_ARROW,
                          InterfaceArt::ICON_ENERGY,
                          InterfaceArt::ICON_SOUND_ON,
                          InterfaceArt::ICON_SOUND_OFF})
        names.push_back(n);
    return names;
}

TEST(IconArt, EveryIconIsInTheAtlasWithArtAndATransparentCorner) {
    Engine::SpriteAtlas atlas;
    IconArt::AddTo(atlas);
    atlas.Pack();
    for (const std::string& name : AllIcons()) {
        SCOPED_TRACE(name);
        const Engine::Sprite* sprite = atlas.Find(name);
        ASSERT_NE(sprite, nullptr);
        const Engine::PixelBuffer& px = atlas.Pixels();
        Engine::PixelRect box{sprite->offset.x, sprite->offset.y, sprite->offset.x + sprite->size.x,
                              sprite->offset.y + sprite->size.y};
        // Alpha runs from 0 to 255, and counting only values above 40 keeps faint edges and glows
        // from passing as art. More than a fifth of the sprite's box has to be that solid.
        double opaque = px.Fraction(box, [](Engine::PixelBuffer::Pixel p) { return p.w > 40; });
        EXPECT_GT(opaque, 0.2);
        // Rounded or cut-out art leaves its corner clear.
        EXPECT_EQ(px.At(box.x0, box.y0).w, 0);
    }
    // The badges of one unit differ from level to level.
    auto mean = [&](const std::string& name) {
        // The result is dereferenced without a null check, so this helper may only be given names
        // that are in the atlas.
        const Engine::Sprite* s = atlas.Find(name);
        return atlas.Pixels().MeanColor(
            {s->offset.x, s->offset.y, s->offset.x + s->size.x, s->offset.y + s->size.y});
    };
    // The loop stops at 3 because each level is compared with the next one: 1 with 2, 2 with 3, 3
    // with 4. Levels further apart, such as 1 and 3, are not compared.
    for (int level = 1; level < 4; ++level)
        EXPECT_GT(glm::distance(mean(IconArt::UnitIcon("knight", level)),
                                mean(IconArt::UnitIcon("knight", level + 1))),
                  10.0);
    // Levels run from 1 to 4, so 5 is the first one past the end. Bad input must throw rather than
    // yield a name that the atlas would not find.
    EXPECT_THROW(IconArt::UnitIcon("knight", 5), Engine::ArgumentError);
    EXPECT_THROW(IconArt::UnitIcon("dragon", 1), Engine::ArgumentError);
}

// Lets the tests lay elements out from the parent's top left corner with y growing downwards.
// Anchors and pivot all sit at that corner, and y is negated because anchored positions grow
// upwards: a topLeft of {20, 20} becomes (20, -20). The rect is returned so that callers can reach
// the new object through Owner().
Engine::UiRect& Place(Engine::Scene& scene, Engine::GameObject& parent, glm::vec2 topLeft,
                      glm::vec2 size) {
    auto& o = scene.CreateGameObject("Element", &parent);
    auto& rect = o.AddComponent<Engine::UiRect>();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({topLeft.x, -topLeft.y});
    return rect;
}

TEST(IconArt, SheetDrawsWithPanelsFillsFadesAndGradientText) {
    REQUIRE_OFFSCREEN_GL();
    Testing::TestRuntime rt;
    Testing::OffscreenOptions extra;
    // The images below refer to icons by name, so the icons have to be added to the atlas that
    // this run draws from.
    extra.addSprites = [](Engine::SpriteAtlas& atlas) { IconArt::AddTo(atlas); };
    auto result = Testing::RunOffscreen(
        rt,
        [](Engine::Scene& scene) {
            auto& canvasObject = scene.CreateGameObject("Canvas");
            canvasObject.AddComponent<Engine::Canvas>().RootRect();
            auto& panel = Place(scene, canvasObject, {20, 20}, {1040, 1500}).Owner();
            panel.AddComponent<Engine::Image>(Engine::UiArt::PANEL)
                .SetColor({0.15f, 0.17f, 0.25f, 1});
            int i = 0;
            for (const std::string& name : AllIcons()) {
                // Seven icons per row at a pitch of 142, which leaves 12 units between icons of
                // 130. Icon 8 lands in column 1, row 1, at (187, 187). A tenth row ends at 1453,
                // still on the panel, but an eleventh would reach 1595 and run into the button at
                // 1560, so the sheet has room for 70 icons.
                glm::vec2 at(45.0f + static_cast<float>(i % 7) * 142.0f,
                             45.0f + static_cast<float>(i / 7) * 142.0f);
                Place(scene, canvasObject, at, {130, 130})
                    .Owner()
                    .AddComponent<Engine::Image>(name);
                ++i;
            }
            // A button, a radial fill and a half-faded group along the bottom.
            auto& button = Place(scene, canvasObject, {60, 1560}, {400, 140}).Owner();
            button.AddComponent<Engine::Image>(Engine::UiArt::BUTTON)
                .SetColor({0.3f, 0.8f, 0.3f, 1});
            auto& label = Place(scene, button, {0, 0}, {400, 140})
                              .Owner()
                              .AddComponent<Engine::TextLabel>("PLAY");
            label.SetFontSize(90);
            label.SetGradientEnabled(true);
            auto& dial = Place(scene, canvasObject, {520, 1560}, {180, 180})
                             .Owner()
                             .AddComponent<Engine::Image>(Engine::UiArt::CIRCLE);
            dial.SetColor({1, 0.8f, 0.1f, 1});
            dial.SetType(Engine::ImageType::Filled);
            dial.SetFillMethod(Engine::FillMethod::Radial360);
            // A quarter of the full circle, so 90 degrees are drawn. The two dial checks below
            // depend on this amount.
            dial.SetFillAmount(0.25f);
            auto& faded = Place(scene, canvasObject, {760, 1560}, {260, 180}).Owner();
            faded.AddComponent<Engine::OpacityGroup>().SetOpacity(0.5f);
            faded.AddComponent<Engine::Image>(Engine::UiArt::PANEL).SetColor({1, 1, 1, 1});
        },
        2, {540, 960}, extra);
    ASSERT_EQ(result.exitCode, 0);
    const auto& picture = result.picture;
    // The gradient runs from yellow at the top of the letters to orange at their bottom.
    auto yellow = Engine::PixelBuffer::Hue(45, 65, 0.5f, 0.8f);
    // The two hue ranges leave a gap between 35 and 45, so a blended tone in the middle of the
    // gradient counts for neither.
    auto orange = Engine::PixelBuffer::Hue(15, 35, 0.6f, 0.8f);
    // Layout units are twice the picture's pixels, as the sheet is 1080 wide and the picture 540.
    // The button at {60, 1560} with size {400, 140} therefore covers 30 to 230 across and 780 to
    // 850 down. Moving an element above means halving its new numbers here.
    Engine::PixelRect word = Engine::PixelRect{30, 780, 230, 850};
    Engine::PixelRect upper{word.x0, word.y0, word.x1, word.y0 + 30};
    // The lower band starts 40 rows down while the upper one ends after 30, so the ten rows
    // between them, where the colours meet, are not measured.
    Engine::PixelRect lower{word.x0, word.y0 + 40, word.x1, word.y1};
    // The two colours are compared with each other instead of with a fixed share, because the
    // letters cover just part of the band and the green button fills the rest.
    EXPECT_GT(picture.Fraction(upper, yellow), picture.Fraction(upper, orange));
    EXPECT_GT(picture.Fraction(lower, orange), picture.Fraction(lower, yellow));
    // A quarter of the dial, clockwise from the top: the upper right is filled, the lower left not.
    auto dialColor = Engine::PixelBuffer::Hue(40, 55, 0.6f, 0.8f);
    // The dial covers 260 to 350 across and 780 to 870 down, so its centre is at (305, 825). This
    // box lies above and to the right of the centre, the next one below and to the left.
    EXPECT_GT(picture.Fraction({310, 790, 330, 810}, dialColor), 0.9);
    EXPECT_LT(picture.Fraction({280, 830, 300, 850}, dialColor), 0.1);
    // The faded panel is half way between white and the sky behind it.
    glm::dvec3 fadedMean = picture.MeanColor({410, 800, 490, 850});
    // Opaque white would give a red value near 255, above the upper bound. The sampled box keeps
    // inside the panel, which spans 380 to 510 across and 780 to 870 down, so its edges do not
    // affect the mean.
    EXPECT_LT(fadedMean.x, 250);
    EXPECT_GT(fadedMean.x, 150);
}

}  // namespace
