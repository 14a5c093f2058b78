/*
 * Keeps the progress of one unit kind beside its authored settings and derives skin, icon and
 * price from the level. Changes to the record raise OnUpdated last, after any more specific event.
 */
#include "game/Core/Units/UnitConfig.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Core {

// The settings are moved first, so the record must be built from _settings and not from the
// parameter. This relies on _settings being declared before _data.
UnitConfig::UnitConfig(Settings settings)
    : _settings(std::move(settings)), _data(_settings.Id, _settings.IsOpenedByDefault) {}

void UnitConfig::SetTemplate(Engine::Ref<UnitBehaviour> unitTemplate) {
    _template = unitTemplate;
    if (UnitBehaviour* behaviour = _template.Get()) behaviour->Config = this;
}

// Counts from 0: levels 1 and 2 give 0, level 3 gives 1, and level 12 would give 4 but is held at
// 3.
int UnitConfig::SkinIndex(int level) {
    return std::min(level / LEVELS_PER_SKIN, MAX_SKINS - 1);
}

const std::string& UnitConfig::CurrentIcon() const {
    return _settings.Icons[static_cast<std::size_t>(std::max(SkinIndex(_data.Level), 0))];
}

// Doubles with each level: a base price of 50 gives 50 at level 1 and 200 at level 3.
float UnitConfig::GetPrice(int level) const {
    return _settings.BasePrice * std::pow(2.0f, static_cast<float>(level - 1));
}

void UnitConfig::Init(UnitData unitData) {
    _data = unitData;
    // A kind whose template the scene has not built yet gets it through SetTemplate later.
    if (UnitBehaviour* behaviour = _template.Get()) behaviour->Config = this;
    OnUpdated.Raise();
}

void UnitConfig::Unlock() {
    if (_data.IsOpened) return;
    _data.IsOpened = true;
    OnUnlocked.Raise(*this);
    OnUpdated.Raise();
}

void UnitConfig::Lock() {
    if (!_data.IsOpened) return;
    _data.IsOpened = false;
    OnUpdated.Raise();
}

void UnitConfig::IncrementLevel() {
    int oldLevel = _data.Level;
    _data.Level = oldLevel + 1;
    if (SkinIndex(_data.Level) > SkinIndex(oldLevel)) OnSkinUpgraded.Raise(*this);
    OnUpdated.Raise();
}

}  // namespace Korvane::Core
