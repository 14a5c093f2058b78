#pragma once
// The daily crystal gift: shown the first time the game starts on a new calendar day, it grants
// its crystals when claimed.

#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class TextLabel;
}  // namespace Engine

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Core {
class PlayerWallet;
}

namespace Korvane::Visual {

class ExtraCrystalsPopup : public Engine::Component {
public:
    /// The local calendar's day of the year of the last start, 1..366.
    static constexpr const char* LAST_SESSION_DAY_KEY = "_lastSessionDayOfYear";
    static constexpr int MAX_DAY_OF_YEAR = 366;

    int Reward = 10;
    Engine::Ref<TweenAnimationsDispatcher> Tween;
    Engine::Ref<Core::PlayerWallet> Wallet;
    Engine::Ref<Engine::TextLabel> CurrencyField;
    /// The claim control (for players that find it by the popup, such as the autoplay).
    Engine::Ref<Engine::Button> ClaimButton;

    /// The claim control.
    void ClaimReward();
    /// Whether this start offered the gift.
    bool IsOffered() const { return _offered; }

protected:
    void Awake() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    std::string _format;
    bool _offered = false;
    bool _claimed = false;
};

}  // namespace Korvane::Visual
