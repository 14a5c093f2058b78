/*
 * Lays out the main menu on a full-screen panel and returns it with three empty nodes for other
 * builders to fill. The start button calls StartLevel on the BattleMenus, which in turn receives
 * the panel's dispatcher and the button itself. FullScreenPanel leaves the content hidden, and
 * nothing here shows it.
 */
#include "game/Scenes/Panels/MainMenuPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Audio/AudioSwitchView.h"
#include "game/Scenes/Panels/BalanceViews.h"
#include "game/Scenes/Panels/SaveNoticePanel.h"
#include "game/Visual/BattleMenus.h"

namespace Korvane::Scenes::Panels {

MainMenuPanel BuildMainMenu(Engine::GameObject& canvas, Core::PlayerWallet& wallet,
                            Visual::BattleMenus& menus) {
    PanelOptions options;
    options.backdrop = MENU_BACKDROP;
    Panel panel = FullScreenPanel(canvas, "MainMenu", options);
    Engine::GameObject& menu = panel.area;

    BalanceRow(menu, wallet);
    Label(menu, "Title", {0, 600}, {740, 220}, "KORVANE", Title(150));
    Engine::GameObject& progressRow = Node(menu, "ProgressRow", {0, 400}, {1000, 180});
    Engine::GameObject& upgradeRow = Node(menu, "UpgradeRow", {0, -60}, {1040, 420});
    // The notice is centred in the gap between the progress row, which ends at y = 310, and the
    // upgrade row, which starts at 150.
    BuildSaveNotice(menu, {0, 225});

    Engine::Button& start = WideButton(menu, "StartButton", {0, -420}, "Start", {620, 200});
    Engine::Ref<Visual::BattleMenus> menusRef = &menus;
    start.OnClick.AddPersistentListener([menusRef] {
        if (menusRef) menusRef->StartLevel();
    });

    Engine::GameObject& sound =
        Node(menu, "SoundSwitch", Anchor::BottomLeft, {150, 150}, {160, 160});
    // The image has to exist before the switch can be given it as its target. It starts with the
    // same sprite as SoundOn.
    auto& soundImage = sound.AddComponent<Engine::Image>("icon_sound_on");
    auto& soundSwitch = sound.AddComponent<Audio::AudioSwitchView>();
    soundSwitch.TargetImage = &soundImage;
    soundSwitch.SoundOn = "icon_sound_on";
    soundSwitch.SoundOff = "icon_sound_off";
    ButtonWithSound(sound).OnClick.AddPersistentListener(soundSwitch,
                                                         &Audio::AudioSwitchView::Switch);
    Engine::GameObject& shopCorner =
        Node(menu, "ShopCorner", Anchor::BottomRight, {-150, 150}, {200, 200});

    menus.MainMenu = &panel.dispatcher;
    menus.StartButton = &start;
    // The values are matched to the fields of MainMenuPanel by position. The last three have the
    // same type, so swapping two of them would still compile.
    return {panel, start, progressRow, upgradeRow, shopCorner};
}

}  // namespace Korvane::Scenes::Panels
