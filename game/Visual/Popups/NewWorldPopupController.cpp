/*
 * Listens to every location catalogue in locationsConfigs and, when one reports a new world that
 * should be announced, prepares the picture and name and shows the popup. The continue button
 * leads to Hide, which raises OnPopUpHidden and then closes the popup. Subscriptions last from
 * OnEnable to OnDisable, each stored with what is needed to undo it.
 */
#include "game/Visual/Popups/NewWorldPopupController.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Level/LevelLocationsConfig.h"

namespace Korvane {

void NewWorldPopupController::OnEnable() {
    if (locationsConfigs.empty() || !continueButton || !newWorldPopup)
        throw Engine::SetupError(
            "NewWorldPopupController: locationsConfigs, continueButton or newWorldPopup unset");
    for (Core::LevelLocationsConfig* config : locationsConfigs) {
        if (!config) throw Engine::SetupError("NewWorldPopupController: a null locationsConfig");
        _subscriptions.push_back(
            {config, config->Lifetime(),
             config->OnNewWorldSpawned.Add(
                 [this](Core::LocationType type, bool show) { ShowNewWorldPopup(type, show); })});
    }
    // The button is remembered separately so that the listener is removed from the one it was
    // added to, even if continueButton changes meanwhile.
    _subscribedButton = continueButton;
    _clickToken = continueButton->OnClick.AddListener([this] { Hide(); });
}

void NewWorldPopupController::OnDisable() {
    for (const Subscription& s : _subscriptions)
        if (!s.lifetime.expired()) s.config->OnNewWorldSpawned.Remove(s.token);
    _subscriptions.clear();
    if (auto* button = _subscribedButton.Get()) button->OnClick.RemoveListener(_clickToken);
    _clickToken = {};
}

void NewWorldPopupController::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(winterLocationObject);
    map.Remap(japanLocationObject);
    map.Remap(locationLabel);
    map.Remap(continueButton);
    map.Remap(newWorldPopup);
}

void NewWorldPopupController::ShowNewWorldPopup(Core::LocationType type, bool needShowPopup) {
    if (!needShowPopup) return;
    Engine::Log::Info("show new world popup");
    // Both pictures go off first, otherwise the world announced before would stay visible beside
    // the new one.
    if (auto* winter = winterLocationObject.Get()) winter->SetActive(false);
    if (auto* japan = japanLocationObject.Get()) japan->SetActive(false);
    auto* label = locationLabel.Get();
    if (type == Core::LocationType::Japan) {
        if (label) label->SetText("Japan");
        if (auto* japan = japanLocationObject.Get()) japan->SetActive(true);
    } else if (type == Core::LocationType::Winter) {
        if (label) label->SetText("Winter");
        if (auto* winter = winterLocationObject.Get()) winter->SetActive(true);
    }
    if (auto* popup = newWorldPopup.Get()) popup->Show();
}

void NewWorldPopupController::Hide() {
    TweenAnimationsDispatcher* popup = newWorldPopup.Get();
    // A second tap during the closing animation must not announce the close twice.
    if (!popup || !popup->IsShown()) return;
    // Raised ahead of popup->Hide(), so listeners run before the closing starts.
    OnPopUpHidden.Raise();
    popup->Hide();
}

}  // namespace Korvane
