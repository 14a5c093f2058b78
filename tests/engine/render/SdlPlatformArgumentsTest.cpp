// The window back end's command line and its translation of SDL's pointer events.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlPointerEvents.h"

namespace {

using Engine::SdlPlatform;

// Puts a program name at index 0, because parsing takes its options from index 1 on. The vector is
// passed by value, so the insertion leaves the caller's table rows unchanged.
Engine::SdlOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "korvane");
    return SdlPlatform::ParseArguments(static_cast<int>(args.size()), args.data());
}

TEST(SdlPlatformArguments, ScreenshotRunsAreFixedStepAndBadValuesAreNamed) {
    auto plain = Parse({});
    EXPECT_EQ(plain.frames, 0u);
    EXPECT_EQ(plain.fixedDt, 0.0f);
    EXPECT_EQ(plain.width, 540);
    EXPECT_EQ(plain.height, 960);

    auto shot = Parse({"--screenshot", "out.png", "--frames", "120", "--seed", "7"});
    EXPECT_EQ(shot.screenshotPath, "out.png");
    EXPECT_EQ(shot.frames, 120u);
    EXPECT_EQ(shot.seed, 7u);
    // No time step was given here: a screenshot path alone turns the default of 0 into 1/60 s.
    EXPECT_FLOAT_EQ(shot.fixedDt, 1.0f / 60.0f);
    // Without a frame count, a screenshot run stops after 1 frame, where a plain run keeps 0.
    EXPECT_EQ(Parse({"--screenshot", "a.png"}).frames, 1u);
    auto sized = Parse({"--width", "720", "--height", "1280", "--fixed-dt", "0.02"});
    EXPECT_EQ(sized.width, 720);
    EXPECT_FLOAT_EQ(sized.fixedDt, 0.02f);

    struct Bad {
        std::vector<const char*> args;
        const char* names;
    };
    // The rows cover a missing value, a non-number, zero, a negative, trailing characters, a width
    // too small, a step too large and an unknown option. The second string must appear in the
    // error text.
    const Bad bad[] = {{{"--frames"}, "--frames"},          {{"--frames", "ten"}, "--frames"},
                       {{"--frames", "0"}, "--frames"},     {{"--frames", "-3"}, "--frames"},
                       {{"--seed", "1x"}, "--seed"},        {{"--width", "4"}, "--width"},
                       {{"--fixed-dt", "2"}, "--fixed-dt"}, {{"--colour"}, "--colour"}};
    // The game's own arguments come back to it, in order, around the window's.
    std::vector<std::string> others;
    std::vector<const char*> mixed = {"korvane", "--levels", "3", "--frames", "5", "--fresh"};
    // With a list to collect them, unknown arguments are handed back instead of raising the error
    // that "--colour" raises above.
    auto options =
        SdlPlatform::ParseArguments(static_cast<int>(mixed.size()), mixed.data(), &others);
    EXPECT_EQ(options.frames, 5u);
    EXPECT_EQ(others, (std::vector<std::string>{"--levels", "3", "--fresh"}));

    for (const Bad& b : bad) {
        try {
            Parse(b.args);
            ADD_FAILURE() << "accepted " << b.names;
        } catch (const Engine::ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.names), std::string::npos) << e.what();
        }
    }
}

TEST(SdlPointerEvents, MouseAndFingersArriveInPixelsFromTheBottomLeft) {
    using Kind = Engine::PointerEvent::Kind;
    const glm::ivec2 window(540, 960), pixels(1080, 1920);  // a high-DPI screen
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 10;
    auto down = Engine::SdlPointerEvents::Translate(e, window, pixels);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, Kind::MouseDown);
    EXPECT_EQ(down->id, 0);
    // The screen has 2 pixels per window unit, so x is 100 * 2 = 200. SDL counts y from the top,
    // so y is 1920 - 10 * 2 = 1900.
    EXPECT_EQ(down->position, glm::vec2(200, 1900));

    e.button.which = SDL_TOUCH_MOUSEID;  // made up by SDL from a finger: the finger event counts
    EXPECT_FALSE(Engine::SdlPointerEvents::Translate(e, window, pixels));
    // Back to a real mouse, so that the unknown button alone causes the next rejection.
    e.button.which = 0;
    e.button.button = 9;
    EXPECT_FALSE(Engine::SdlPointerEvents::Translate(e, window, pixels));

    SDL_Event f{};
    f.type = SDL_FINGERUP;
    f.tfinger.fingerId = 3;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.75f;
    auto up = Engine::SdlPointerEvents::Translate(f, window, pixels);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, Kind::TouchEnded);
    EXPECT_EQ(up->id, 3);
    // SDL gives finger positions as fractions of the window, so they scale by the pixel size
    // alone: 0.25 * 1080 = 270 and (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(up->position, glm::vec2(270, 480));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(Engine::SdlPointerEvents::Translate(key, window, pixels));
}

}  // namespace
