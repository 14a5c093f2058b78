/*
 * Switches between the main menu and the in-game menu. Start shows the first and deactivates the
 * second; StartLevel reverses that and then starts the level through the dispatcher.
 */
#include "game/Visual/BattleMenus.h"

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Level/LevelDispatcher.h"

namespace Korvane::Visual {

void BattleMenus::OnEnable() {
    // InGameMenu is optional and tested at each use.
    if (!LevelDispatcher || !MainMenu) throw Engine::SetupError("BattleMenus: not set up");
}

// The scene opens on the main menu.
void BattleMenus::Start() {
    if (auto* menu = InGameMenu.Get()) menu->SetActive(false);
    MainMenu->Show();
}

void BattleMenus::StartLevel() {
    // A start request is ignored unless the main menu reports itself shown.
    if (!IsMainMenuShown()) return;
    MainMenu->Hide();
    // Activated before the level starts, so what is enabled with it can already listen to the
    // dispatcher.
    if (auto* menu = InGameMenu.Get()) menu->SetActive(true);
    LevelDispatcher->StartLevel();
}

bool BattleMenus::IsMainMenuShown() const {
    return MainMenu && MainMenu->IsShown();
}

void BattleMenus::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(MainMenu);
    map.Remap(StartButton);
    map.Remap(InGameMenu);
}

}  // namespace Korvane::Visual
