#pragma once
// A balance label: shows one currency of the wallet through its authored format, kept current;
// with CountSeconds it counts to each new balance instead of jumping there.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/CountingNumber.h"

namespace Korvane::Visual {

class CurrencyView : public Engine::Component {
public:
    /// The wallet to show and which currency (scene settings).
    Engine::Ref<Core::PlayerWallet> PlayerWallet;
    Core::Currencies Currency = Core::Currencies::Soft;
    /// Game seconds a change takes to count to the new balance; 0 shows it at once.
    float CountSeconds = 0.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh(Core::Currencies changed);
    void Write(float amount);

    Engine::Ref<Engine::TextLabel> _textBox;
    std::string _textFormat;  // the label's authored text; "{0}" receives the amount
    Engine::EventToken _changedToken;
    CountingNumber _shown;
    bool _hasShown = false;
};

}  // namespace Korvane::Visual
