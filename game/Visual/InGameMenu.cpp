/*
 * Waits for the result window to close, then asks the main menu to appear after a delay and
 * deactivates its own object, which also ends the subscription through OnDisable.
 */
#include "game/Visual/InGameMenu.h"

#include "engine/core/Errors.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Level/LevelDispatcher.h"

namespace Korvane::Visual {

void InGameMenu::OnEnable() {
    if (!LevelDispatcher) throw Engine::SetupError("InGameMenu: no LevelDispatcher");
    _closedToken = LevelDispatcher->OnLevelFinishWindowClosed.Add([this] {
        // The delay is left to the main menu, since this object goes inactive on the next line.
        if (auto* menu = MainMenu.Get()) menu->ShowAfterDelay(MAIN_MENU_DELAY);
        gameObject().SetActive(false);
    });
}

void InGameMenu::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get())
        dispatcher->OnLevelFinishWindowClosed.Remove(_closedToken);
}

}  // namespace Korvane::Visual
