#include "game/Visual/Offers/ExtraCrystalsPopup.h"

#include "engine/core/Calendar.h"
#include "engine/core/Format.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Wallet/PlayerWallet.h"

namespace Korvane::Visual {

namespace {

// A stored value above any day of the year was written by builds that kept days since 1970:
// compared as the date it names, so the first start after an update does not bring that day's
// gift again.
bool IsAnotherDay(int stored, const Engine::CalendarDate& today) {
    if (stored > ExtraCrystalsPopup::MAX_DAY_OF_YEAR) return stored != today.DayNumber();
    return stored != today.DayOfYear();
}

}  // namespace

void ExtraCrystalsPopup::Awake() {
    if (CurrencyField) _format = CurrencyField->Text();
    auto& store = Engine::KeyValueStore::Current();
    const Engine::CalendarDate today = Engine::Calendar::Current().Today();
    // Any day but the stored one is a new day: the first start (nothing stored) and a new year's
    // first day (1 after 365) are too. The gift covers the main menu until it is claimed; the
    // guided level's hand comes only after Start.
    if (IsAnotherDay(store.GetInt(LAST_SESSION_DAY_KEY, 0), today)) {
        _offered = true;
        if (CurrencyField) CurrencyField->SetText(Engine::Format(_format, Reward));
        if (Tween) Tween->Show();
    }
    // Stored in every case: a gift left unclaimed is lost with the day.
    store.SetInt(LAST_SESSION_DAY_KEY, today.DayOfYear());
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
