/*
 * Drives one Melee shop column end to end over the fixture's small catalogue, then checks the
 * bonus texts on their own. SetUp builds a card template and a column whose layout copies it once
 * per Melee unit. The tests then act on the cards by taps, on the wallet and on the unit
 * configurations, and read the outcome back from the views. Unit state has one home, the
 * configurations and their provider, so a change made there directly has to reach the cards and
 * the column label just as a tap does.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Visual/Shop/BonusFormatter.h"
#include "game/Visual/Shop/ShopColumnView.h"
#include "game/Visual/Shop/ShopUnitView.h"
#include "game/Visual/Shop/ShopUnitsLayout.h"
#include "game/Visual/Shop/ShopUnlockTaskView.h"
#include "game/Visual/Shop/UnitLevelProgressView.h"
#include "tests/game/Visual/Shop/ShopFixture.h"

namespace Korvane::Visual {
namespace {

using Core::BonusTypes;
using Core::Currencies;
using Core::UnitType;

// Both anchors sit at the parent's middle, so `position` is an offset from there and `size` does
// not depend on how large the parent is.
Engine::GameObject& Node(Engine::GameObject& parent, const char* name, glm::vec2 position,
                         glm::vec2 size) {
    Engine::GameObject& child = parent.CreateChild(name);
    auto& rect = child.AddComponent<Engine::UiRect>();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSize(size);
    rect.SetAnchoredPosition(position);
    return child;
}

// Raycasts are off by default and no call here turns them on: the pictures lie over the card and
// would otherwise catch the taps meant for its button.
Engine::Image& Picture(Engine::GameObject& parent, const char* name, bool raycast = false) {
    auto& image = Node(parent, name, {0, 0}, {50, 50}).AddComponent<Engine::Image>("");
    image.SetRaycastTarget(raycast);
    return image;
}

// One Melee shop column as the scene lays it out: a column label, a layout and a card template
// whose button selects and whose task strip buys.
class ShopTest : public ::testing::Test {
protected:
    // The pip template comes first because the card's progress view refers to its image, and the
    // card comes before the column because the layout copies it.
    void SetUp() override {
        Engine::Scene& scene = f.Scene();
        Engine::GameObject& pip = scene.CreateTemplate("Pip");
        pip.AddComponent<Engine::UiRect>();
        auto& pipImage = pip.AddComponent<Engine::Image>("");

        Engine::GameObject& card = scene.CreateTemplate("Card");
        card.AddComponent<Engine::UiRect>().SetSize({200, 300});
        card.AddComponent<Engine::Image>("card");
        auto& view = card.AddComponent<ShopUnitView>();
        view.Button = &card.AddComponent<Engine::Button>();
        // The listener is bound to the template's own view, while the tests tap the copies and
        // expect the copy's unit to be selected. They rely on copying to point the listener at the
        // new view.
        view.Button->OnClick.AddPersistentListener(view, &ShopUnitView::Select);
        view.Lock = &Picture(card, "Lock");
        view.Selected = &Picture(card, "Selected");
        view.ChosenBG = &Picture(card, "ChosenBG");
        view.UnitIcon = &Picture(card, "Icon");
        view.UnlockSound = f.clip;
        Engine::GameObject& progress = Node(card, "Progress", {0, 60}, {150, 40});
        auto& progressView = progress.AddComponent<UnitLevelProgressView>();
        progressView.ImageTemplate = &pipImage;
        progressView.PassedIcon = "on";
        progressView.NotPassedIcon = "off";
        view.ProgressView = &progressView;
        // The strip covers y -150 to -90 of a card reaching from -150 to 150. A tap aimed at the
        // strip and one aimed at the card's middle therefore land on different buttons.
        Engine::GameObject& task = Node(card, "Task", {0, -120}, {200, 60});
        auto& taskView = task.AddComponent<ShopUnlockTaskView>();
        view.UnlockTaskView = &taskView;
        task.AddComponent<Engine::Image>("");
        taskView.Image = task.GetComponent<Engine::Image>();
        taskView.Button = &task.AddComponent<Engine::Button>();
        taskView.Button->OnClick.AddPersistentListener(view, &ShopUnitView::Unlock);
        // The tests expect the second name for unit 11, opened by its branch, and the last for
        // unit 12, which is bought. Reordering the list changes what those cards show.
        taskView.Icons = {"none", "branch", "", "buy"};
        taskView.BonusIcon = "bonus";
        taskView.TextBox = &Node(task, "Text", {0, 0}, {200, 60}).AddComponent<Engine::TextLabel>();

        Engine::GameObject& column = Node(*f.canvasObject, "MeleeColumn", {0, 0}, {800, 400});
        // Kept inactive until the column and its layout have all their references, so that neither
        // starts with a null provider, template or wallet.
        column.SetActive(false);
        columnView = &column.AddComponent<ShopColumnView>();
        columnView->DataProvider = f.provider;
        columnView->Type = UnitType::Melee;
        columnView->TypeLevelBox = &Node(column, "TypeLevel", {0, 250}, {400, 80})
                                        .AddComponent<Engine::TextLabel>("Level {0}");
        Engine::GameObject& layoutObject = Node(column, "Layout", {0, 0}, {800, 400});
        layout = &layoutObject.AddComponent<ShopUnitsLayout>();
        layout->ShopColumnView = columnView;
        layout->UnitViewTemplate = &view;
        layout->Wallet = f.wallet;
        column.SetActive(true);
        // Three of the five catalogue units are Melee. A fatal failure in SetUp skips the test
        // body, so Card() is not reached with too few views.
        ASSERT_EQ(layout->UnitViews().size(), 3u);  // stacked 300 apart by the layout
    }

    // Indices follow the catalogue order of the Melee units: 0 is unit 10, 1 is unit 11, 2 is unit
    // 12. There is no bounds check beyond the count asserted in SetUp.
    ShopUnitView& Card(int index) {
        return *layout->UnitViews()[static_cast<std::size_t>(index)].Get();
    }
    // The views hide a picture by deactivating its object. This reads the object's own flag, so an
    // inactive parent would not show up here.
    static bool Shown(const Engine::Ref<Engine::Image>& image) {
        return image->Owner().ActiveSelf();
    }
    static ShopUnlockTaskView& Task(ShopUnitView& card) { return *card.UnlockTaskView; }

    // Owns the scene that the pointers below lead into, so they are valid only as long as it
    // lives. GoogleTest makes a new one for each test.
    Testing::ShopFixture f;
    ShopColumnView* columnView = nullptr;
    ShopUnitsLayout* layout = nullptr;
};

TEST_F(ShopTest, CardsFollowTheCatalogueAndShowLockSelectionAndTask) {
    EXPECT_EQ(Card(0).Config()->Id(), 10);
    EXPECT_EQ(Card(1).Config()->Id(), 11);
    EXPECT_EQ(Card(2).Config()->Id(), 12);
    // Only unit 10 is open, at level 1; the two locked units add nothing.
    EXPECT_EQ(columnView->TypeLevelBox->Text(), "Level 1");

    ShopUnitView& selected = Card(0);
    EXPECT_FALSE(Shown(selected.Lock));
    EXPECT_TRUE(Shown(selected.Selected));
    EXPECT_TRUE(Shown(selected.ChosenBG));
    EXPECT_TRUE(selected.Button->Interactable());
    EXPECT_EQ(selected.UnitIcon->Sprite(), "u10_1");
    EXPECT_EQ(Task(selected).TextBox->Text(), "No bonus");
    EXPECT_EQ(Task(selected).Image->Sprite(), "bonus");
    // Nothing is left to unlock on this card, so the strip shows the bonus and its button is off.
    EXPECT_FALSE(Task(selected).Button->Enabled());

    ShopUnitView& branch = Card(1);
    EXPECT_TRUE(Shown(branch.Lock));
    EXPECT_FALSE(Shown(branch.Selected));
    EXPECT_FALSE(branch.Button->Interactable());
    EXPECT_EQ(Task(branch).TextBox->Text(), "Upgrade 10 to level 9");
    EXPECT_EQ(Task(branch).Image->Sprite(), "branch");
    EXPECT_EQ(Task(Card(2)).Image->Sprite(), "buy");
    // The button is on although the wallet is still empty: the price is checked when the card is
    // asked to unlock, not beforehand.
    EXPECT_TRUE(Task(Card(2)).Button->Enabled());
}

TEST_F(ShopTest, TappingAnUnlockedCardSelectsItAndALockedCardIgnoresTheTap) {
    f.Tap(Card(1));  // locked: the tap selects nothing, and the card says what unlocks it
    EXPECT_EQ(f.provider->GetSelectedUnitOfType(UnitType::Melee).Id(), 10);
    ASSERT_NE(Card(1).UnlockHint(), nullptr);
    EXPECT_TRUE(Card(1).UnlockHint()->ActiveSelf());
    EXPECT_EQ(Card(1).UnlockHint()->FindChild("Text")->GetComponent<Engine::TextLabel>()->Text(),
              "To unlock:\nUpgrade 10 to level 9");
    // Frames last 1/60 s, so this runs half a second past the hint's time; a hint of 2 seconds
    // would give 150 frames.
    f.Step(static_cast<int>((ShopUnitView::HINT_SECONDS + 0.5f) * 60.0f));
    EXPECT_FALSE(Card(1).UnlockHint()->ActiveSelf()) << "the hint goes by itself";
    // The call goes round the button and its interactable flag, so Select has to check the lock
    // itself.
    Card(1).Select();  // called directly, a locked card ignores it too
    EXPECT_EQ(f.provider->GetSelectedUnitOfType(UnitType::Melee).Id(), 10);

    f.Config(11).Unlock();  // unlocking selects it; select the first again by a tap
    EXPECT_TRUE(Shown(Card(1).Selected));
    f.Tap(Card(0));
    EXPECT_EQ(f.provider->GetSelectedUnitOfType(UnitType::Melee).Id(), 10);
    // The hint is made on the first refused tap, hence null here, while the other card keeps its
    // hidden one.
    EXPECT_EQ(Card(0).UnlockHint(), nullptr);  // an unlocked card just selects
    EXPECT_TRUE(Shown(Card(0).Selected));
    EXPECT_FALSE(Shown(Card(1).Selected));
    EXPECT_EQ(columnView->TypeLevelBox->Text(), "Level 2");  // both unlocked Melee units count
}

TEST_F(ShopTest, BuyingForCrystalsUnlocksSelectsAndPlaysAndTooFewChangeNothing) {
    ShopUnitView& forSale = Card(2);
    // One crystal short of the price of 50; the refusal must leave both the balance and the unit
    // as they were.
    f.wallet->Add(Currencies::Hard, 49.0f);
    f.Tap(Task(forSale));
    EXPECT_FALSE(f.Config(12).Data().IsOpened);
    EXPECT_FLOAT_EQ(f.wallet->Balance(Currencies::Hard), 49.0f);
    EXPECT_EQ(f.SoundsPlayed(), 0u);
    // The refusal reuses the hint, with the reason on the first line and the unit's requirement
    // below it.
    ASSERT_NE(forSale.UnlockHint(), nullptr);
    EXPECT_EQ(forSale.UnlockHint()->FindChild("Text")->GetComponent<Engine::TextLabel>()->Text(),
              "Not enough crystals\nBuy for 50 crystals");

    // 49 + 1 = 50: a balance equal to the price is enough, and nothing remains.
    f.wallet->Add(Currencies::Hard, 1.0f);
    f.Tap(Task(forSale));
    EXPECT_TRUE(f.Config(12).Data().IsOpened);
    EXPECT_FLOAT_EQ(f.wallet->Balance(Currencies::Hard), 0.0f);
    EXPECT_EQ(f.provider->GetSelectedUnitOfType(UnitType::Melee).Id(), 12);
    // The count runs from the start of the test, so 1 also means that the refused tap stayed
    // silent.
    EXPECT_EQ(f.SoundsPlayed(), 1u);
    EXPECT_EQ(Task(forSale).TextBox->Text(), "+15% health");
    EXPECT_EQ(Task(forSale).Image->Sprite(), "bonus");
    EXPECT_FALSE(Shown(forSale.Lock));
    EXPECT_TRUE(Shown(forSale.Selected));

    // Bought once is bought: a second call does not charge again.
    f.wallet->Add(Currencies::Hard, 50.0f);
    // The balance equals the price again, so a second charge would bring it to 0.
    forSale.Unlock();
    EXPECT_FLOAT_EQ(f.wallet->Balance(Currencies::Hard), 50.0f);
}

TEST_F(ShopTest, AUnitUnlockedByItsBranchCannotBeBought) {
    // Twenty times the price of unit 12, so the refusal cannot come from a lack of money.
    f.wallet->Add(Currencies::Hard, 1000.0f);
    // Called directly, so it is Unlock that must tell a branch requirement from a purchase.
    Card(1).Unlock();
    EXPECT_FALSE(f.Config(11).Data().IsOpened);
    EXPECT_FLOAT_EQ(f.wallet->Balance(Currencies::Hard), 1000.0f);
}

TEST_F(ShopTest, CardsFollowLevelChangesThroughTheCatalogue) {
    UnitLevelProgressView& progress = *Card(0).ProgressView;
    ASSERT_TRUE(progress.IsInitialized());
    EXPECT_EQ(progress.Pips()[0]->Sprite(), "on");
    EXPECT_EQ(progress.Pips()[1]->Sprite(), "off");
    f.Config(10).IncrementLevel();
    f.Config(10).IncrementLevel();  // level 3: skin 2
    // Level 3 brings the second skin, and the pips start over with it: the first one, lit at level
    // 1, is off again.
    EXPECT_EQ(Card(0).UnitIcon->Sprite(), "u10_2");
    EXPECT_EQ(progress.Pips()[0]->Sprite(), "off");
    EXPECT_EQ(columnView->TypeLevelBox->Text(), "Level 3");
}

// Percentages are cut to whole numbers, not rounded, which the 0.53 case pins down. None ignores
// its value, and the two chance bonuses and splash damage carry no plus sign.
TEST(BonusFormatter, TextsOfEveryKind) {
    struct Case {
        BonusTypes type;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {BonusTypes::None, 0.5f, "No bonus"},
        {BonusTypes::Health, 0.15f, "+15% health"},
        {BonusTypes::Damage, 0.25f, "+25% damage"},
        {BonusTypes::AttackRange, 0.1f, "+10% attack range"},
        {BonusTypes::ReflectDamage, 0.1f, "10% chance to reflect damage"},
        {BonusTypes::BlockDamage, 0.2f, "20% chance to block damage"},
        {BonusTypes::SplashDamage, 0.5f, "50% splash damage"},
        // 0.53 x 100 in single precision lies just below 53.
        {BonusTypes::Health, 0.53f, "+52% health"},
        {BonusTypes::Damage, 1.5f, "+150% damage"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BonusFormatter::Format({c.type, c.value}), c.text) << c.text;
    // A value outside the kinds listed above must throw instead of yielding some text.
    EXPECT_THROW(BonusFormatter::Format({static_cast<BonusTypes>(7), 0.1f}), Engine::ArgumentError);
}

}  // namespace
}  // namespace Korvane::Visual
