#include "game/Visual/ResultWindow.h"

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Rewards/PendingReward.h"
#include "game/Visual/RewardScreenView.h"
#include "game/Visual/SpinWheelView.h"

namespace Korvane::Visual {

void ResultWindow::OnEnable() {
    if (!LevelDispatcher || !Panel || !RewardScreen)
        throw Engine::SetupError(
            "ResultWindow: LevelDispatcher, Panel and RewardScreen are needed");
    if (auto* wheel = WheelView.Get()) _wheelToken = wheel->OnClaimed.Add([this] { Close(); });
}

void ResultWindow::OnDisable() {
    if (auto* wheel = WheelView.Get()) wheel->OnClaimed.Remove(_wheelToken);
    _wheelToken = {};
}

bool ResultWindow::IsOpen() const {
    return Panel && Panel->IsShown();
}

void ResultWindow::Claim() {
    // A second tap while the panel fades out must not pay again.
    if (!IsOpen()) return;
    RewardScreen->ClaimReward();
    Close();
}

void ResultWindow::Close() {
    if (!IsOpen()) return;
    Panel->Hide();
    // In the frame of the claim, so the balance and the end of the debt are saved together.
    Core::PendingReward::Clear();
    LevelDispatcher->CreateLevel();
    // The in-game menu hands over to the main menu from here.
    LevelDispatcher->InvokeOnLevelFinishWindowClosed();
}

void ResultWindow::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Panel);
    map.Remap(RewardScreen);
    map.Remap(WheelView);
    map.Remap(ClaimButton);
}

}  // namespace Korvane::Visual
