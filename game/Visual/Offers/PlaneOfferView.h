#pragma once
// One offer of the bonus plane: money, crystals or energy for watching a rewarded ad. The panel
// follows the plane on screen.

#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace Engine {
class TextLabel;
class UiRect;
}  // namespace Engine

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Core {
class LevelDispatcher;
class PlayerEnergy;
class PlayerWallet;
struct RewardConfig;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class PlaneOfferView : public Engine::Component {
public:
    enum class Types { Soft = 0, Hard = 1, Energy = 2 };

    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<Engine::GameObject> Plane;
    /// Screen offset from the plane, pixels of a 1200-pixel-wide screen.
    glm::vec3 Offset{0.0f};
    Types Type = Types::Soft;
    Engine::Ref<TweenAnimationsDispatcher> TweenDispatcher;
    Engine::Ref<Engine::TextLabel> TextBox;
    Engine::Ref<Core::PlayerWallet> Wallet;
    const Core::RewardConfig* RewardConfig = nullptr;
    Engine::Ref<Core::PlayerEnergy> Energy;

    /// Shows the panel with its amount.
    void Show();
    /// The claim control: asks for the rewarded ad and pays when it has been watched.
    void Claim();
    float GetValue() const;

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void KeepOnScreen(Engine::UiRect& rect);

    std::string _format;
};

}  // namespace Korvane::Visual
