#pragma once
// Every screen of the game, built headless at every phone, tablet and desktop shape it must hold
// on: the matrix the layout and contrast tests walk.
//
//     for (const Testing::ScreenShape& shape : Testing::ScreenShapes())
//         for (const std::string& name : Testing::ScreenNames()) {
//             Testing::ScreenAtShape screen(name, shape);
//             ... walk Engine::UiSystem::Current().Canvases() ...
//         }
//
// A shape is a browser page (or the desktop window) in CSS pixels with the safe-area insets a
// phone of that shape reports; the game gets the canvas the platform back end would make of it,
// at one device pixel per CSS pixel.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/CanvasLayout.h"
#include "engine/platform/Letterbox.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Scenes/LoaderScene.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Scenes/Panels/PanelGallery.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "game/Visual/Offers/PlaneOfferView.h"
#include "game/Visual/Offers/PlaneView.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

#if KORVANE_DEV_TOOLS
#include "game/DevTools/Cheats.h"
#endif

namespace Testing {

/// Insets of the page's safe area, CSS pixels (`env(safe-area-inset-*)`).
struct PageInsets {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

struct ScreenShape {
    std::string name;
    glm::vec2 css;  // the page (or the window), CSS pixels
    PageInsets insets;
    bool desktopWindow = false;  // the SDL window rather than a browser page
};

/// What the game is given for a shape: its screen in pixels, the safe-area insets in those pixels,
/// and the pixels of one CSS pixel.
struct GameScreen {
    glm::vec2 pixels{0.0f};
    Engine::UiInsets insets;
    float pixelsPerCss = 1.0f;
    /// The screen less the insets, pixels from the bottom-left corner.
    Engine::UiBox SafeBox() const {
        return {{insets.left, insets.bottom}, {pixels.x - insets.right, pixels.y - insets.top}};
    }
};

/// Phones with a notch and a home bar report insets at the top and bottom (at the sides when
/// turned); tablets a status bar; desktops nothing.
inline const std::vector<ScreenShape>& ScreenShapes() {
    static const std::vector<ScreenShape> shapes{
        {"360x640", {360, 640}, {}},
        {"390x844", {390, 844}, {0, 0, 47, 34}},
        {"412x915", {412, 915}, {0, 0, 32, 24}},
        {"430x932", {430, 932}, {0, 0, 59, 34}},
        {"768x1024", {768, 1024}, {0, 0, 24, 20}},
        {"1024x1366", {1024, 1366}, {0, 0, 24, 20}},
        {"915x412", {915, 412}, {47, 47, 0, 21}},
        {"1920x1080", {1920, 1080}, {}},
        {"window 540x960", {540, 960}, {}, true},
    };
    return shapes;
}

inline GameScreen GameScreenOf(const ScreenShape& shape) {
    GameScreen screen;
    if (shape.desktopWindow) {
        const float aspect =
            Korvane::Scenes::Panels::REFERENCE_WIDTH / Korvane::Scenes::Panels::REFERENCE_HEIGHT;
        screen.pixels = glm::vec2(Engine::Letterbox(glm::ivec2(shape.css), aspect).size);
        return screen;
    }
    Engine::CanvasPlacement placement = Engine::CanvasLayout::Place(shape.css, 1.0f);
    screen.pixels = glm::vec2(placement.pixelSize);
    screen.pixelsPerCss = screen.pixels.x / placement.cssSize.x;
    const PageInsets& i = shape.insets;
    screen.insets =
        Engine::CanvasLayout::SafeInsets(placement, shape.css, {i.left, i.right, i.top, i.bottom});
    return screen;
}

/// Every screen the player meets, by the names of `--panel` where it has one.
inline std::vector<std::string> ScreenNames() {
    std::vector<std::string> names = Korvane::Scenes::Panels::PanelGallery::Names();
    for (const char* more : {"loading", "daily-gift", "plane-offer"})
        names.emplace_back(more);
#if KORVANE_DEV_TOOLS
    names.emplace_back("cheat-panel");
#endif
    return names;
}

/// One screen up and settled (its panels popped in) at one shape.
class ScreenAtShape {
public:
    ScreenAtShape(const std::string& name, const ScreenShape& shape)
        : _screen(GameScreenOf(shape)) {
        if (name == "loading") {
            _loader = std::make_unique<TestRuntime>();
            Apply();
            Korvane::Scenes::StartThroughLoader(_loader->runtime);
            _loader->Step(5);  // before the battle scene starts to load
            return;
        }
        const bool guided = name.rfind("tutorial-", 0) == 0;
        std::map<std::string, int> stored;
        // A profile last played on the first day of the calendar: today brings the gift.
        if (name == "daily-gift")
            stored[Korvane::Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY] = 1;
        _battle = std::make_unique<BattleSceneFixture>(guided, stored);
        Apply();
        Open(name);
        _battle->rt.Step(guided ? 80 : name == "bomb-fall" ? 150 : 60);
    }

    const GameScreen& Screen() const { return _screen; }
    Engine::Runtime& Runtime() { return _battle ? _battle->rt.runtime : _loader->runtime; }
    /// The battle scene, or null for the loading screen.
    BattleSceneFixture* Battle() { return _battle.get(); }

private:
    void Apply() {
        Engine::UiSystem::Current().SetScreenSize(_screen.pixels);
        Engine::UiSystem::Current().SetSafeAreaInsets(_screen.insets);
    }

    void Open(const std::string& name) {
        Engine::Scene& scene = _battle->scene;
        if (name == "daily-gift") return;  // it opens with the scene
        if (name == "plane-offer") {
            auto* offer = scene.FindObjectOfType<Korvane::Visual::PlaneOfferView>(true);
            // The plane held in the view, where a player catches it (it flies only where a
            // rewarded ad can pay its offer).
            if (auto* plane = offer->Plane.Get()) {
                plane->GetComponent<Korvane::Visual::PlaneView>()->SetEnabled(false);
                plane->GetTransform().SetLocalPosition({0.0f, 3.0f, 24.0f});  // mid-flight
            }
            offer->gameObject().SetActive(true);
            offer->Show();
            return;
        }
#if KORVANE_DEV_TOOLS
        if (name == "cheat-panel") {
            scene.FindObjectOfType<Korvane::Cheats>(true)
                ->GetComponent<Korvane::TweenAnimationsDispatcher>()
                ->Show();
            return;
        }
#endif
        Korvane::Scenes::Panels::PanelGallery::Open(scene, name);
    }

    GameScreen _screen;
    std::unique_ptr<BattleSceneFixture> _battle;
    std::unique_ptr<TestRuntime> _loader;
};

}  // namespace Testing
