#pragma once
// The plain claim of a result panel: shows the rewards as they are (counting up to them, with
// CountSeconds) and credits them.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Visual/CountingNumber.h"

namespace Engine {
class TextLabel;
}

namespace Korvane::Core {
class PlayerWallet;
}

namespace Korvane::Visual {

class RewardScreenView : public Engine::Component {
public:
    Engine::Ref<Core::PlayerWallet> PlayerWallet;
    /// "{0}" receives the money.
    Engine::Ref<Engine::TextLabel> MoneyTextBox;
    /// "{0}" receives the money, "{1}" the crystals.
    Engine::Ref<Engine::TextLabel> ClaimButtonText;
    /// Optional; "{0}" receives the crystals.
    Engine::Ref<Engine::TextLabel> CrystalTextBox;
    /// Game seconds the money and crystal labels take to count up from 0; 0 shows them at once.
    float CountSeconds = 0.0f;

    /// Remembers the rewards and writes them into the labels.
    void Init(float moneyReward, float crystalReward);
    /// Credits the remembered rewards, again on every call: the panel's controls close the window
    /// after one claim.
    void ClaimReward();

    float Money() const { return _money; }
    float Crystals() const { return _crystals; }

protected:
    void Awake() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    float _money = 0.0f;
    float _crystals = 0.0f;
    std::string _moneyFormat;
    std::string _crystalFormat;
    std::string _claimFormat;
    CountingNumber _shownMoney;
    CountingNumber _shownCrystals;
};

}  // namespace Korvane::Visual
