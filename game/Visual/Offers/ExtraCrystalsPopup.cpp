#include "game/Visual/Offers/ExtraCrystalsPopup.h"

#include <algorithm>

#include "engine/core/Calendar.h"
#include "engine/core/Format.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Wallet/PlayerWallet.h"

namespace Korvane::Visual {

void ExtraCrystalsPopup::Awake() {
    if (CurrencyField) _format = CurrencyField->Text();
    // The day is counted across years (a day of the year would start again at 1 each January and
    // skip the gift until the old date came round), and the stored day never moves back, so a
    // clock set back and forward again grants no day twice.
    auto& store = Engine::KeyValueStore::Current();
    const auto today = static_cast<int>(Engine::Calendar::Current().Today().DayNumber());
    const int last = store.GetInt(LAST_SESSION_DAY_KEY, 0);
    // The very first start belongs to the tutorial: its pointing hand is not to be covered. The
    // gift comes from the next day on.
    if (last > 0 && today > last) {
        _offered = true;
        if (CurrencyField) CurrencyField->SetText(Engine::Format(_format, Reward));
        if (Tween) Tween->Show();
    }
    // Stored in every case: a gift left unclaimed is lost with the day.
    store.SetInt(LAST_SESSION_DAY_KEY, std::max(today, last));
}

void ExtraCrystalsPopup::ClaimReward() {
    // Twice through a quick double tap would pay twice.
    if (!_offered || _claimed) return;
    _claimed = true;
    if (Wallet) Wallet->Add(Core::Currencies::Hard, static_cast<float>(Reward));
    if (Tween) Tween->Hide();
}

void ExtraCrystalsPopup::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Tween);
    map.Remap(Wallet);
    map.Remap(CurrencyField);
    map.Remap(ClaimButton);
}

}  // namespace Korvane::Visual
