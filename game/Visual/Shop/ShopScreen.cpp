/*
 * Shows and hides the shop's panel, acting only when that changes its state, so a repeated tap
 * does not start Show or Hide again; without a panel the shop counts as closed.
 */
#include "game/Visual/Shop/ShopScreen.h"

#include "game/Animations/TweenAnimationsDispatcher.h"

namespace Korvane::Visual {

void ShopScreen::Open() {
    if (auto* panel = Panel.Get(); panel && !panel->IsShown()) panel->Show();
}

void ShopScreen::Close() {
    if (auto* panel = Panel.Get(); panel && panel->IsShown()) panel->Hide();
}

bool ShopScreen::IsOpen() const {
    return Panel && Panel->IsShown();
}

void ShopScreen::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Panel);
    map.Remap(OpenButton);
    map.Remap(BackButton);
}

}  // namespace Korvane::Visual
