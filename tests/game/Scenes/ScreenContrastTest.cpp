// Every label of every screen reads: measured over the pixels of the offscreen picture, each
// label's ink against what is drawn right round it reaches the WCAG ratio for text.

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Tutorial/TutorialUpgrade.h"
#include "game/Scenes/LoaderScene.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Scenes/Panels/PanelGallery.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "game/Visual/Offers/PlaneOfferView.h"
#include "game/Visual/Offers/PlaneView.h"
#include "tests/engine/render/OffscreenRun.h"
#include "tests/game/Scenes/BattleSceneFixture.h"
#include "tests/game/Scenes/LabelContrast.h"

using namespace Korvane;
using Scenes::Panels::MIN_TEXT_CONTRAST;

namespace {

// The reference canvas one to one: an outline of 3 canvas units is 3 pixels.
constexpr glm::ivec2 SIZE{1080, 1920};

using Preferences = std::map<std::string, int>;

struct Screen {
    std::string name;
    bool fresh = false;  // a first start: the guided first level
    Preferences stored;
    // Brings the screen up on the battle scene; empty for none (the scene opens on the menu).
    std::function<void(Testing::BattleSceneFixture&)> open;
    float seconds = 0.6f;  // for its animations to settle
    // Only the labels under this object are read (the rest of the screen has its own entry).
    std::string under;
};

void Gallery(Testing::BattleSceneFixture& f, const std::string& name) {
    Scenes::Panels::PanelGallery::Open(f.scene, name);
}

// The money offer where the parked plane would be seen, as a tap on the flying plane opens it.
void OpenPlaneOffer(Testing::BattleSceneFixture& f) {
    auto* plane = f.scene.FindObjectOfType<Visual::PlaneView>();
    plane->SetEnabled(false);  // with no ad to show it would park the plane again every frame
    plane->transform().SetLocalPosition({-3.0f, 3.0f, 24.0f});
    for (auto* offer : f.scene.FindObjectsOfType<Visual::PlaneOfferView>(true))
        if (offer->Type == Visual::PlaneOfferView::Types::Soft) {
            offer->gameObject().SetActive(true);
            offer->Show();
        }
}

void OpenCheats(Testing::BattleSceneFixture& f) {
    f.scene.Find("CheatPanel")->GetComponent<TweenAnimationsDispatcher>()->Show();
}

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens{
        {"main-menu", false, {}, nullptr, 0.6f, ""},  // with the upgrade cards and the level strip
        {"battle", false, {}, [](auto& f) { Gallery(f, "battle"); }, 1.0f, ""},
        {"victory", false, {}, [](auto& f) { Gallery(f, "victory"); }, 2.0f, ""},
        {"defeat", false, {}, [](auto& f) { Gallery(f, "defeat"); }, 2.0f, ""},
        {"shop", false, {}, [](auto& f) { Gallery(f, "shop"); }, 0.6f, ""},
        {"unit-popup", false, {}, [](auto& f) { Gallery(f, "unit-popup"); }, 0.6f, ""},
        {"unlock-popup", false, {}, [](auto& f) { Gallery(f, "unlock-popup"); }, 0.6f, ""},
        {"new-world", false, {}, [](auto& f) { Gallery(f, "new-world"); }, 0.6f, ""},
        {"bomb-popup", false, {}, [](auto& f) { Gallery(f, "bomb-popup"); }, 0.6f, ""},
        {"enemy-intro", false, {}, [](auto& f) { Gallery(f, "enemy-intro"); }, 0.6f, ""},
        {"tutorial-hand", true, {}, [](auto& f) { Gallery(f, "tutorial-hand"); }, 1.4f, ""},
        {"tutorial-marker", true, {}, [](auto& f) { Gallery(f, "tutorial-marker"); }, 1.4f, ""},
        {"tutorial-upgrade", false, {{Core::TutorialUpgrade::LOSINGS_COUNT, 1}}, nullptr, 2.0f, ""},
        {"tutorial-bomb",
         false,
         {{"TotalLevelsCompleted", 6}},
         [](auto& f) { f.scene.template FindObjectOfType<Visual::BattleMenus>()->StartLevel(); },
         13.0f,  // it comes 12 s into level 7
         ""},
        {"daily-gift",
         false,
         {{Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY, 1}},
         nullptr,
         0.6f,
         ""},
        {"plane-offer", false, {}, OpenPlaneOffer, 0.6f, "PlaneOfferMoney"},
        {"cheat-panel", false, {}, OpenCheats, 0.6f, ""},
    };
    return screens;
}

// The labels that do not read, one line each; `measured` counts those read.
std::string Faults(const std::string& screen, const std::vector<Testing::LabelReading>& readings,
                   int& measured) {
    std::ostringstream out;
    for (const auto& r : readings) {
        if (r.strength < 0.5f) continue;  // dimmed under a panel or fading: not meant to be read
        if (r.inkPixels == 0) {
            out << screen << ": " << r.label << " is too thin to have a solid pixel\n";
            continue;
        }
        ++measured;
        if (r.contrast < MIN_TEXT_CONTRAST)
            out << screen << ": " << r.label << " reads at " << r.contrast << ":1\n";
    }
    return out.str();
}

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

class ScreenContrast : public ::testing::TestWithParam<Screen> {};

}  // namespace

TEST_P(ScreenContrast, EveryLabelReadsAgainstWhatIsRoundIt) {
    REQUIRE_OFFSCREEN_GL();
    const Screen& screen = GetParam();
    Testing::BattleSceneFixture f(screen.fresh, screen.stored);
    Engine::Camera::SetScreenSize(SIZE);
    // The development builds' DEV control is no part of what a player sees: it is read on the
    // main menu and its own panel only.
    if (screen.name != "main-menu" && screen.name != "cheat-panel")
        if (auto* dev = f.scene.Find("CheatButton")) dev->SetActive(false);
    if (screen.open) screen.open(f);
    f.rt.StepSeconds(screen.seconds);
    const Engine::GameObject* under = screen.under.empty() ? nullptr : f.scene.Find(screen.under);
    int measured = 0;
    EXPECT_EQ(Faults(screen.name, Testing::ReadLabels(f.rt, f.scene, SIZE, under), measured), "");
    EXPECT_GT(measured, 0) << "no label was seen";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenContrast, ::testing::ValuesIn(Screens()),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             std::string name = screen.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// The loading screen is a scene of its own, over the battle it brings in.
TEST(LoadingScreenContrast, EveryLabelReads) {
    REQUIRE_OFFSCREEN_GL();
    Testing::TestRuntime rt;
    Engine::Camera::SetScreenSize(SIZE);
    Engine::Scene& scene = rt.Load(Scenes::BuildLoaderScene);
    rt.Step(10);  // before the load begins
    int measured = 0;
    EXPECT_EQ(Faults("loading", Testing::ReadLabels(rt, scene, SIZE), measured), "");
    EXPECT_GT(measured, 0);
}

// The measure itself, on a white screen: white ink fails, dark ink and white ink in a dark rim
// read (the rim is what lies round the glyphs), and a faint label is seen as faint.
TEST(LabelContrastMeasure, SeesInkAgainstWhatIsRoundIt) {
    REQUIRE_OFFSCREEN_GL();
    Testing::TestRuntime rt;
    Engine::Camera::SetScreenSize(SIZE);
    Engine::Scene& scene = rt.Load([](Engine::Scene& s) {
        using namespace Scenes::Panels;
        Engine::GameObject& canvasObject = s.CreateGameObject("Canvas");
        canvasObject.AddComponent<Engine::Canvas>().SetReferenceResolution(
            {REFERENCE_WIDTH, REFERENCE_HEIGHT});
        Engine::GameObject& back = Fill(canvasObject, "Back");
        back.AddComponent<Engine::Image>().SetColor({1, 1, 1, 1});
        Label(back, "White", {0, 450}, {800, 120}, "Plain white", Text(80));
        Label(back, "Dark", {0, 150}, {800, 120}, "Dark ink", Text(80, CARD_INK));
        Label(back, "Outlined", {0, -150}, {800, 120}, "Outlined", Outlined(Text(80)));
        Label(back, "Faint", {0, -450}, {800, 120}, "Faint", Text(80, {0, 0, 0, 0.3f}));
    });
    rt.Step(2);
    std::map<std::string, Testing::LabelReading> by;
    for (const auto& r : Testing::ReadLabels(rt, scene, SIZE))
        by[r.label.substr(r.label.find('"'))] = r;
    ASSERT_EQ(by.size(), 4u);
    EXPECT_LT(by["\"Plain white\""].contrast, 1.1f);
    EXPECT_NEAR(by["\"Plain white\""].strength, 1.0f, 0.02f);
    EXPECT_GT(by["\"Dark ink\""].contrast, 9.0f);
    EXPECT_GT(by["\"Outlined\""].contrast, 15.0f);
    EXPECT_NEAR(by["\"Faint\""].strength, 0.3f, 0.03f);
}
