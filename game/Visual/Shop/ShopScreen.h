#pragma once
// Opens the shop over the main menu and brings the player back: the shop's panel, the menu's
// control that opens it and the shop's back control.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
}

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Visual {

class ShopScreen : public Engine::Component {
public:
    Engine::Ref<TweenAnimationsDispatcher> Panel;
    Engine::Ref<Engine::Button> OpenButton;
    Engine::Ref<Engine::Button> BackButton;

    void Open();
    void Close();
    bool IsOpen() const;

protected:
    void RemapReferences(const Engine::ReferenceMap& map) override;
};

}  // namespace Korvane::Visual
