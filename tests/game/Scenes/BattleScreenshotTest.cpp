#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelBuffer.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Core/Units/UnitClasses.h"
#include "game/Scenes/GameArt.h"
#include "tests/engine/render/OffscreenRun.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

// The first living figure of a team that the interface does not cover and no other unit stands
// next to (in a scrum the figures hide one another); barricades are sandbags and walls, not cloth.
Core::UnitBehaviour* FirstOf(Core::UnitFactory& factory, Core::Team team) {
    auto alone = [&](Core::UnitBehaviour& unit) {
        for (auto* other : factory.Units())
            if (other != &unit && other->IsAlive() &&
                glm::distance(other->Position(), unit.Position()) < 1.5f)
                return false;
        return true;
    };
    for (auto* unit : factory.Units()) {
        glm::vec3 screen = Engine::Camera::Main()->WorldToScreenPoint(unit->Position());
        if (unit->Team() == team && unit->IsAlive() && !dynamic_cast<Core::Barricade*>(unit) &&
            !Engine::Input::IsPointerOverInterface({screen.x, screen.y}) && alone(*unit))
            return unit;
    }
    return nullptr;
}

}  // namespace

// The battle in mid-fight through Mesa's software renderer: the autoplay has placed its units and
// the first wave has come; the picture must show the field, both teams and the selection bar.
TEST(BattleScreenshot, ShowsTheFieldBothTeamsAndTheSelectionBar) {
    REQUIRE_OFFSCREEN_GL();
    Testing::BattleSceneFixture f;
    Engine::Camera::SetScreenSize({540, 960});
    Autoplay::AutoplayPlayer player(f.scene, 2);
    // Play without drawing until the armies meet; then draw two frames.
    for (int frame = 0; frame < 1300; ++frame) {
        player.BeforeFrame();
        f.rt.Step();
    }
    Testing::TempDir dir;
    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.frames = 2;
    options.fixedDt = 1.0f / 60.0f;
    options.screenshotPath = dir.Path() / "battle.png";
    Scenes::UseGameArt(options.renderer);
    int drawCalls = 0;
    options.afterFrame = [&](const Engine::FrameStats& stats) { drawCalls = stats.drawCalls; };
    ASSERT_EQ(Engine::SdlPlatform::Run(f.rt.runtime, options), 0);
    Engine::PixelBuffer picture = Engine::PixelBuffer::LoadPng(options.screenshotPath);
    if (const char* keep = std::getenv("KORVANE_KEEP_PICTURES"))
        picture.SavePng(std::filesystem::path(keep) / "battle.png");
    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);

    EXPECT_GT(picture.DistinctColors(), 200u);  // not blank
    EXPECT_LE(drawCalls, 16);

    const Engine::Camera& camera = *Engine::Camera::Main();
    glm::vec3 origin = f.dispatcher.CurrentLevel()->transform().Position();
    // Placeable ground (green) at the edge of the strip where the autoplay places nothing.
    auto ground = Testing::PictureRect(camera, origin + glm::vec3(6.5f, 0, 16.5f), 6, picture);
    EXPECT_GT(picture.Fraction(ground, Engine::PixelBuffer::Hue(70, 160)), 0.8)
        << "placeable ground";

    Core::UnitBehaviour* blue = FirstOf(f.factory, Core::Team::Player);
    Core::UnitBehaviour* red = FirstOf(f.factory, Core::Team::Enemy);
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(red, nullptr);
    auto at = [&](Core::UnitBehaviour& unit) {
        return Testing::PictureRect(camera, unit.Position() + glm::vec3(0, 0.9f, 0), 8, picture);
    };
    // Figures are cloth in their team's colour: blue (around 220 degrees) and red (around 0).
    EXPECT_GT(picture.Fraction(at(*blue), Engine::PixelBuffer::Hue(195, 250)), 0.15)
        << "a player unit";
    EXPECT_GT(picture.Fraction(at(*red), Engine::PixelBuffer::Hue(340, 20)), 0.15)
        << "an enemy unit";

    // Each button of the bar: its icon's green badge with the white unit glyph on it.
    for (auto& view : f.bar.Views) {
        auto rect = Testing::PictureRect(*view->GetComponent<Engine::UiRect>(), picture);
        EXPECT_GT(picture.Fraction(rect, Engine::PixelBuffer::Hue(70, 160)), 0.2)
            << view->Owner().Name();
        EXPECT_GT(picture.Fraction(rect, Engine::PixelBuffer::Near({255, 255, 255}, 40)), 0.02)
            << view->Owner().Name();
    }
}
