#pragma once
// A balance label: shows one currency of the wallet through its authored format, kept current.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Wallet/PlayerWallet.h"

namespace Korvane::Visual {

class CurrencyView : public Engine::Component {
public:
    /// The wallet to show and which currency (scene settings).
    Engine::Ref<Core::PlayerWallet> PlayerWallet;
    Core::Currencies Currency = Core::Currencies::Soft;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh(Core::Currencies changed);

    Engine::Ref<Engine::TextLabel> _textBox;
    std::string _textFormat;  // the label's authored text; "{0}" receives the amount
    Engine::EventToken _changedToken;
};

}  // namespace Korvane::Visual
