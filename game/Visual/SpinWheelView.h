#pragma once
// The spin wheel of a result panel: an arrow sweeps over slots with multipliers, and a rewarded
// advertisement pays the rewards times the multiplier under the arrow. While no rewarded ad is
// ready the wheel does not tease: the arrow rests and the claim, disabled, says there is no ad.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace Engine

namespace Korvane::Core {
class PlayerWallet;
}

namespace Korvane::Visual {

struct SpinSlot {
    Engine::Ref<Engine::TextLabel> TextBox;
    float Multiplier = 1.0f;
};

class SpinWheelView : public Engine::Component {
public:
    /// Degrees per second, towards decreasing angles.
    static constexpr float ARROW_SPEED = 270.0f;
    static constexpr const char* PLACEMENT = "ad_rewarded_claim_level";

    Engine::Ref<Core::PlayerWallet> PlayerWallet;
    /// Around the wheel in index order, evenly spaced; slot i is centred on i x 360 / n degrees.
    std::vector<SpinSlot> Slots;
    /// The arrow's pivot; the arrow turns about its own z axis.
    Engine::Ref<Engine::GameObject> ArrowAnchor;
    /// "{0}" receives the multiplied money, "{1}" the multiplied crystals.
    Engine::Ref<Engine::TextLabel> ClaimButtonText;
    Engine::Ref<Engine::Button> ClaimButton;

    /// The rewarded advertisement; both default to the ads facade. `show` calls its callback at
    /// most once, when the ad has been watched.
    std::function<bool(std::string_view placement)> HasRewarded;
    std::function<void(std::function<void(bool)> onSuccess, std::string_view placement)>
        ShowRewarded;

    /// Raised once the wheel's claim has paid.
    Engine::Event<> OnClaimed;

    /// Remembers the rewards, writes the slot labels and sets the arrow turning.
    void Init(float moneyReward, float crystalReward);
    /// Asks for the rewarded ad; when it has been watched, the arrow stops and the multiplied
    /// rewards are credited, once per Init, however often the answer comes.
    void ClaimReward();

    /// The slot under an arrow at `degrees` (any angle) among `count` slots, or -1 on a boundary.
    static int SlotAt(float degrees, int count);
    /// The arrow's angle about z, in [0, 360).
    float ArrowAngle() const;

    float Multiplier() const { return _multiplier; }
    bool IsRotating() const { return _isRotating; }

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Pay(unsigned round);

    float _money = 0.0f;
    float _crystal = 0.0f;
    float _multiplier = 0.0f;
    bool _isRotating = false;
    /// Counts Init calls, so an answer to an earlier claim can never pay a later round.
    unsigned _round = 0;
    bool _paid = false;
    std::string _slotFormat;
    std::string _claimFormat;
};

}  // namespace Korvane::Visual
