#include "game/Visual/Popups/UnitPopupController.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/Core/Units/UnitConfig.h"

namespace Korvane::Visual {

void UnitPopupController::OnEnable() {
    if (!PopupView) throw Engine::SetupError("UnitPopupController: PopupView is not set");
    _unlockedToken = Core::UnitConfig::OnUnlocked.Add(
        [this](Core::UnitConfig& config) { CreatePopup(UnitPopupView::Type::UnitUnlock, config); });
    _skinToken = Core::UnitConfig::OnSkinUpgraded.Add([this](Core::UnitConfig& config) {
        CreatePopup(UnitPopupView::Type::SkinUpgrade, config);
    });
}

void UnitPopupController::OnDisable() {
    Core::UnitConfig::OnUnlocked.Remove(_unlockedToken);
    Core::UnitConfig::OnSkinUpgraded.Remove(_skinToken);
    _unlockedToken = _skinToken = {};
}

void UnitPopupController::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(PopupView);
}

void UnitPopupController::CreatePopup(UnitPopupView::Type type, Core::UnitConfig& config) {
    UnitPopupView& popup = Engine::Instantiate(*PopupView, &gameObject());
    _queue.emplace_back(&popup);
    popup.Init(type, config);
    // Shown from the next frame on, never inside the catalogue event: the current popup (if one
    // is on screen) stays current until it is closed.
}

void UnitPopupController::Update() {
    // A popup destroyed while it waited (its scene going) is skipped.
    while (!_queue.empty() && !_queue.front())
        _queue.pop_front();
    if (_queue.empty()) return;
    if (UnitPopupView* current = _currentView.Get(); current && current->IsActiveAndEnabled())
        return;
    UnitPopupView* next = _queue.front().Get();
    _queue.pop_front();
    next->Show();
    _currentView = next;
}

}  // namespace Korvane::Visual
