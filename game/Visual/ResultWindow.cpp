/*
 * Ties a result panel to the claims, the HUD beneath it and the move to the next level. The
 * panel's show event covers the HUD and the level start uncovers it. The plain claim credits the
 * rewards and then closes; a wheel claim only closes, through its own event. Panel visibility is
 * the one guard against leaving twice, so Close hides the panel before anything else.
 */
#include "game/Visual/ResultWindow.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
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
    _shownToken = Panel->OnShown.Add([this] { CoverHud(); });
    _startedToken =
        LevelDispatcher->OnLevelStarted.Add([this](Core::LevelLocation&) { UncoverHud(); });
}

void ResultWindow::OnDisable() {
    if (auto* wheel = WheelView.Get()) wheel->OnClaimed.Remove(_wheelToken);
    if (auto* panel = Panel.Get()) panel->OnShown.Remove(_shownToken);
    if (auto* dispatcher = LevelDispatcher.Get()) dispatcher->OnLevelStarted.Remove(_startedToken);
    _wheelToken = _shownToken = _startedToken = {};
}

void ResultWindow::CoverHud() {
    Engine::GameObject* hud = CoveredHud.Get();
    if (!hud) return;
    auto* group = hud->GetComponent<Engine::OpacityGroup>();
    if (!group) group = &hud->AddComponent<Engine::OpacityGroup>();
    // Input goes off at once, so the HUD takes no taps even while it is still visible during the
    // fade.
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    Engine::Tweens::Kill(*group);
    Engine::Tweens::Fade(*group, 0.0f, HUD_FADE);
}

void ResultWindow::UncoverHud() {
    Engine::GameObject* hud = CoveredHud.Get();
    auto* group = hud ? hud->GetComponent<Engine::OpacityGroup>() : nullptr;
    // No group means CoverHud has not run on this HUD, so there is nothing to restore.
    if (!group) return;
    // A fade still running would go on pulling the opacity down to 0 after it is reset below.
    Engine::Tweens::Kill(*group);
    group->SetOpacity(1.0f);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
}

bool ResultWindow::IsOpen() const {
    return Panel && Panel->IsShown();
}

void ResultWindow::Claim() {
    // A second tap while the panel fades out must not pay again.
    if (!IsOpen()) return;
    // Must come before Close, which clears the pending reward: if this throws for lack of a
    // wallet, the window stays open and the reward stays owed.
    RewardScreen->ClaimReward();
    Close();
}

void ResultWindow::Close() {
    if (!IsOpen()) return;
    Panel->Hide();
    // In the frame of the claim, so the balance and the end of the debt are saved together.
    Core::PendingReward::Clear();
    // The next location is requested before listeners hear that the window has closed.
    LevelDispatcher->CreateLevel();
    // The in-game menu hands over to the main menu from here.
    LevelDispatcher->InvokeOnLevelFinishWindowClosed();
}

void ResultWindow::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Panel);
    map.Remap(RewardScreen);
    map.Remap(WheelView);
    map.Remap(ClaimButton);
    map.Remap(CoveredHud);
}

}  // namespace Korvane::Visual
