#pragma once
// The popup shown the first time a level of the Winter or the Japan world is built.

#include <memory>
#include <vector>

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
    /// Not owned: every location catalogue levels may be built from (the normal one and tutorial
    /// mode's). Only the one in use builds levels, and the opened-worlds key they share has each
    /// world announced once, whichever catalogue reaches it.
    std::vector<Core::LevelLocationsConfig*> locationsConfigs;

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
    struct Subscription {
        Core::LevelLocationsConfig* config;
        std::weak_ptr<const void> lifetime;  // the catalogue may go first while the scene unloads
        Engine::EventToken token;
    };
    std::vector<Subscription> _subscriptions;
    Engine::Ref<Engine::Button> _subscribedButton;
    Engine::EventToken _clickToken;
};

}  // namespace Korvane
