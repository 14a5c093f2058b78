/*
 * Builds a panel of development cheats and the "DEV" button that opens it. The cheat buttons call
 * methods of a Cheats component on the panel's root, while the "DEV" and close buttons call Show
 * and Hide on the panel's animation dispatcher. The cheat handlers do not hide the panel
 * themselves, so several cheats can be used in a row.
 */
#include "game/Scenes/Panels/CheatPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/DevTools/Cheats.h"
#include "game/Misc/DebugBuildObjectOnly.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Korvane::Scenes::Panels {

void BuildCheatPanel(Engine::GameObject& canvas, Core::UnitsDataProvider& units,
                     Core::PlayerWallet& wallet) {
    Panel panel = FullScreenPanel(canvas, "CheatPanel");
    panel.root.AddComponent<DebugBuildObjectOnly>();
    auto& cheats = panel.root.AddComponent<Cheats>();
    cheats.DataProvider = &units;
    cheats.PlayerWallet = &wallet;
    // The click handlers run long after this function has returned, when the local panel and
    // references are gone. They copy these Refs and test them before each call.
    Engine::Ref<Cheats> cheatsRef = &cheats;
    Engine::Ref<TweenAnimationsDispatcher> dispatcher = &panel.dispatcher;

    Engine::GameObject& card = Card(panel.area, "Card", {0, 40}, {880, 1080});
    Label(card, "Title", {0, 400}, {800, 150}, "Cheats", Title(100));
    // With a height of 150, the steps of 180 between the cheat buttons leave gaps of 30. The close
    // button sits 210 lower, and its gap of 60 sets it apart.
    const glm::vec2 size{720, 150};
    WideButton(card, "UnlockAllUnitsButton", {0, 200}, "Unlock all units", size)
        .OnClick.AddPersistentListener([cheatsRef] {
            if (cheatsRef) cheatsRef->UnlockAllUnits();
        });
    WideButton(card, "AddMoneyButton", {0, 20}, "Add money", size)
        .OnClick.AddPersistentListener([cheatsRef] {
            if (cheatsRef) cheatsRef->AddMoney();
        });
    WideButton(card, "ClearDataButton", {0, -160}, "Clear data", size)
        .OnClick.AddPersistentListener([cheatsRef] {
            if (cheatsRef) cheatsRef->ClearData();
        });
    WideButton(card, "CloseButton", {0, -370}, "Close", size)
        .OnClick.AddPersistentListener([dispatcher] {
            if (dispatcher) dispatcher->Hide();
        });

    // Under the top-left balance (and the energy panel in battle), beside every screen's title.
    Engine::GameObject& open = Node(SafeArea(canvas, "CheatLayer"), "CheatButton", Anchor::TopLeft,
                                    {95, -240}, {132, 132});
    // This button hangs from its own layer on the canvas, outside the panel. The component on the
    // panel's root does not cover it, so it needs one of its own.
    open.AddComponent<DebugBuildObjectOnly>();
    open.AddComponent<Engine::Image>("button_unselected");
    Label(open, "Label", {0, 0}, {124, 100}, "DEV", Text(44, {0.16f, 0.2f, 0.34f, 1.0f}));
    ButtonWithSound(open).OnClick.AddPersistentListener([dispatcher] {
        if (dispatcher) dispatcher->Show();
    });
}

}  // namespace Korvane::Scenes::Panels
