/*
 * Places a currency label beside a real wallet and checks that its text follows the balance.
 * Stored balances have to be written before Build, because the wallet reads them as the scene
 * loads. After that, changes made through the wallet must reach the label at once, without a frame
 * being stepped.
 */
#include "game/Visual/CurrencyView.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestRuntime.h"

namespace Korvane::Visual {
namespace {

class CurrencyViewTest : public ::testing::Test {
protected:
    void Build(const char* format, Core::Currencies currency) {
        rt.Load([=, this](Engine::Scene& scene) {
            wallet = &scene.CreateGameObject("Wallet").AddComponent<Core::PlayerWallet>();
            labelObject = &scene.CreateGameObject("Label");
            label = &labelObject->AddComponent<Engine::TextLabel>(format);
            // The view is given no label: it writes to the one on its own object, whose starting
            // text serves as the format.
            auto& view = labelObject->AddComponent<CurrencyView>();
            view.PlayerWallet = wallet;
            view.Currency = currency;
        });
    }

    Testing::TestRuntime rt;
    Core::PlayerWallet* wallet = nullptr;
    Engine::GameObject* labelObject = nullptr;
    Engine::TextLabel* label = nullptr;
};

TEST_F(CurrencyViewTest, ShowsTheAbbreviatedBalanceThroughTheAuthoredFormat) {
    Engine::KeyValueStore::Current().SetFloat("Currency_Hard", 1550.0f);
    Build("Crystals: {0}", Core::Currencies::Hard);
    EXPECT_EQ(label->Text(), "Crystals: 1.5K");
    wallet->Add(Core::Currencies::Hard, 98500.0f);
    // 1550 + 98500 = 100050, shown in thousands with one decimal even when that is zero.
    EXPECT_EQ(label->Text(), "Crystals: 100.0K");
}

TEST_F(CurrencyViewTest, IgnoresTheOtherCurrencyAndStopsListeningWhenDisabled) {
    Build("{0}", Core::Currencies::Hard);
    // Any refresh would overwrite this text, so finding it again proves that none took place.
    label->SetText("marker");
    wallet->Add(Core::Currencies::Soft, 10.0f);
    EXPECT_EQ(label->Text(), "marker");

    labelObject->SetActive(false);
    wallet->Add(Core::Currencies::Hard, 5.0f);
    EXPECT_EQ(label->Text(), "marker");
    labelObject->SetActive(true);  // enabling refreshes at once
    // The 5 added while the label was inactive is picked up from the balance.
    EXPECT_EQ(label->Text(), "5");
}

}  // namespace
}  // namespace Korvane::Visual
