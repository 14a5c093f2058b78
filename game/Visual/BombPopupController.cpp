/*
 * Connects the popup's buttons to the bomb service, the bomb tutorial and the level events. The
 * activate button or the tutorial opens the popup in one of three forms and freezes the units; the
 * buy, rewarded and tutorial buttons all lead to GetBomb, which closes it, unfreezes the units and
 * asks for the bomb. Setup requires all references except the price text and its row, which may be
 * left unset.
 */
#include "game/Visual/BombPopupController.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Tutorial/TutorialBomb.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Misc/DecimalText.h"
#include "game/Services/Ads.h"

namespace Korvane::Visual {
namespace {

void ShowButton(Engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void BombPopupController::Initialize() {
    if (!activateBombButton || !buyBombButton || !bombRewardedButton || !bombTutorialButton ||
        !closeButton || !bombPopUp || !bombService || !bombTutorial || !levelDispatcher)
        throw Engine::SetupError("BombPopupController: not set up");
    if (bombTutorial->IsPassed())
        PrepareActivateButton();
    else
        ShowButton(activateBombButton.Get(), false);

    // The button listeners hold this handle instead of a bare pointer. OnDestroy does not remove
    // them, so each one tests the handle before it touches the controller.
    Engine::Ref<BombPopupController> self = this;
    closeButton->OnClick.AddListener([self] {
        if (!self) return;
        // Read before the popup is hidden, since IsOpen asks the popup itself and could answer
        // differently afterwards.
        bool tutorial = self->_tutorialForm && self->IsOpen();
        self->HideBombPopUp();
        // Closed without the free bomb: the tutorial points at the bomb button again.
        if (tutorial) self->bombTutorial->PointAgain();
    });
    buyBombButton->OnClick.AddListener([self] {
        if (!self) return;
        // The button is only offered when the crystals were there; the bomb comes regardless.
        // No bomb can fall any more in this level: nothing to pay for.
        if (self->bombService->IsAvailableThisLevel()) self->bombService->TryBuyBomb();
        self->GetBomb();
    });
    bombRewardedButton->OnClick.AddListener([self] {
        auto* ads = _3::Scripts::Services::Ads::Instance();
        // Without an ads component the tap does nothing and the popup stays open.
        if (!ads) return;
        ads->ShowRewarded(
            [self](bool) {
                if (self) self->GetBomb();
            },
            _3::Scripts::Services::Ads::PLACEMENT_REWARDED_BOMB);
    });
    bombTutorialButton->OnClick.AddListener([self] {
        if (self) self->GetBomb();
    });
    if (auto* label = bombPriceText.Get())
        label->SetText(Misc::DecimalText::Shortest(bombService->BombCost()));

    // The event handlers from here on capture the bare pointer, so their tokens are kept and
    // OnDestroy must remove them; one left behind would call into a destroyed controller.
    _activateToken = bombTutorial->OnTutorialActivate.Add([this] { ShowBombPopUp(true); });
    _finishedToken = bombTutorial->OnTutorialFinished.Add([this] { PrepareActivateButton(); });
    // One bomb per level: the button rests from the release until the next level start.
    _spawnedToken =
        bombService->OnBombSpawned.Add([this] { activateBombButton->SetInteractable(false); });
    _startedToken = levelDispatcher->OnLevelStarted.Add(
        [this](Core::LevelLocation&) { activateBombButton->SetInteractable(true); });
}

void BombPopupController::OnDestroy() {
    // Each source is tested first because it may be gone before this controller is.
    if (auto* tutorial = bombTutorial.Get()) {
        tutorial->OnTutorialActivate.Remove(_activateToken);
        tutorial->OnTutorialFinished.Remove(_finishedToken);
    }
    if (auto* service = bombService.Get()) service->OnBombSpawned.Remove(_spawnedToken);
    if (auto* dispatcher = levelDispatcher.Get()) dispatcher->OnLevelStarted.Remove(_startedToken);
}

void BombPopupController::PrepareActivateButton() {
    Engine::Log::Info("initialize activate bomb button");
    ShowButton(activateBombButton.Get(), true);
    // Runs from Initialize or when the tutorial finishes. Clearing first keeps a single listener
    // however often that happens, but it also drops listeners added to this button elsewhere.
    activateBombButton->OnClick.RemoveAllListeners();
    activateBombButton->OnClick.AddListener([self = Engine::Ref<BombPopupController>(this)] {
        // Like the ninja's, the button does nothing once the level has ended.
        if (self && self->bombService->IsAvailableThisLevel()) self->ShowBombPopUp(false);
    });
}

void BombPopupController::ShowBombPopUp(bool isTutorial) {
    // All three offers are hidden first, so exactly one shows whatever the last opening left: the
    // free bomb in the tutorial, else buying if IsAbleToBuy, else the ad.
    ShowButton(buyBombButton.Get(), false);
    ShowButton(bombRewardedButton.Get(), false);
    ShowButton(bombTutorialButton.Get(), false);
    _tutorialForm = isTutorial;
    if (auto* row = bombPriceRow.Get()) row->SetActive(!isTutorial);
    if (isTutorial)
        ShowButton(bombTutorialButton.Get(), true);
    else if (bombService->IsAbleToBuy())
        ShowButton(buyBombButton.Get(), true);
    else
        ShowButton(bombRewardedButton.Get(), true);
    // Paired with the release in HideBombPopUp, so every way of closing the popup has to go
    // through that method or the units stay frozen. With no factory the popup still opens.
    if (Core::UnitFactory* factory = bombService->Factory()) factory->FreezeAll(true);
    bombPopUp->Show();
}

void BombPopupController::HideBombPopUp() {
    Engine::Log::Info("hide bomb popup");
    bombPopUp->Hide();
    if (Core::UnitFactory* factory = bombService->Factory()) factory->FreezeAll(false);
}

void BombPopupController::GetBomb() {
    // Closing comes first and unconditionally, so the units move again even when no bomb can be
    // spawned.
    HideBombPopUp();
    // The popup's own buttons answer a second tap too, until it has faded out; and a level
    // that has ended takes no bomb.
    if (bombService->IsAvailableThisLevel()) bombService->SpawnBomb();
}

bool BombPopupController::IsOpen() const {
    return bombPopUp && bombPopUp->IsShown();
}

void BombPopupController::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(activateBombButton);
    map.Remap(buyBombButton);
    map.Remap(bombRewardedButton);
    map.Remap(bombTutorialButton);
    map.Remap(closeButton);
    map.Remap(bombPopUp);
    map.Remap(bombPriceText);
    map.Remap(bombPriceRow);
}

}  // namespace Korvane::Visual
