#pragma once
// The bonus plane: crosses the view from time to time while a rewarded ad is available; tapped,
// it opens its current offer. In the menu it offers money or crystals, in a level (from level 13)
// energy when energy runs low and an enemy has come near.

#include <limits>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace Korvane::Core {
class LevelDispatcher;
class LevelLocation;
class PlayerEnergy;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class PlaneOfferView;

class PlaneView : public Engine::Component {
public:
    static constexpr int LOW_ENERGY = 99;
    static constexpr int FIRST_LEVEL_IN_BATTLE = 13;

    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    glm::vec3 Velocity{0.0f};
    glm::vec3 InGameVelocity{0.0f};
    float Cooldown = 30.0f;
    std::vector<Engine::Ref<PlaneOfferView>> Offers;
    Engine::Ref<Core::PlayerEnergy> PlayerEnergy;
    Engine::AudioClipPtr SFX;

    bool IsFlying() const { return _isFlying; }
    bool IsInMenu() const { return _isInMenu; }
    PlaneOfferView* CurrentOffer() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void ResetFlight();
    void Launch(const glm::vec3& velocity);
    PlaneOfferView& RandomOffer();

    Engine::Ref<PlaneOfferView> _currentOffer;
    std::optional<Engine::SeededRandom> _random;
    glm::vec3 _initialPosition{0.0f};
    bool _isInMenu = true;
    bool _isFlying = false;
    bool _hasEnteredCollider = false;
    float _cooldown = 0.0f;
    glm::vec3 _targetVelocity{0.0f};
    std::vector<Engine::EventToken> _tokens;
    Engine::EventToken _colliderToken{};
};

}  // namespace Korvane::Visual
