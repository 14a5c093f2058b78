#pragma once
// The popup shown the first time a level of the Winter or the Japan world is built.

#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Core/Level/LocationType.h"

namespace Engine {
class Button;
class TextLabel;
}  // namespace Engine

namespace Korvane::Core {
class LevelLocationsConfig;
}

namespace Korvane {

class TweenAnimationsDispatcher;

class NewWorldPopupController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> winterLocationObject;
    Engine::Ref<Engine::GameObject> japanLocationObject;
    Engine::Ref<Engine::TextLabel> locationLabel;
    Engine::Ref<Engine::Button> continueButton;
    Engine::Ref<TweenAnimationsDispatcher> newWorldPopup;
    /// Not owned: the scene's location catalogue, which outlives this component.
    Core::LevelLocationsConfig* locationsConfig = nullptr;

    /// Raised once each time the popup is closed.
    Engine::Event<> OnPopUpHidden;

    void ShowNewWorldPopup(Core::LocationType type, bool needShowPopup);
    /// The continue control; a popup already closed ignores further taps.
    void Hide();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    Core::LevelLocationsConfig* _subscribedConfig = nullptr;
    std::weak_ptr<const void> _subscribedConfigLifetime;
    Engine::Ref<Engine::Button> _subscribedButton;
    Engine::EventToken _spawnedToken;
    Engine::EventToken _clickToken;
};

}  // namespace Korvane
