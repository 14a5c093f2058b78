#pragma once
// The definition of one unit kind (authored data) and its run-time progress record.

#include <array>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "game/Core/Units/Bonus.h"
#include "game/Core/Units/UnitBattleStatsConfig.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitClass.h"
#include "game/Core/Units/UnitData.h"
#include "game/Core/Units/UnitType.h"
#include "game/Core/Units/UnlockRequirement.h"

namespace Korvane::Core {

class UnitConfig {
public:
    static constexpr int LEVELS_PER_SKIN = 3;
    static constexpr int MAX_SKINS = 4;
    static constexpr int MAX_LEVELS = 9;

    /// The authored values of one unit kind.
    struct Settings {
        int Id = 0;
        std::string Name;
        UnitType Type = UnitType::Barricade;
        /// The template the scene assembly builds for this kind, and its behaviour class.
        std::string TemplateName;
        UnitClass Class = UnitClass::MeleePlayer;
        /// Tank only: world units, and a factor of the unit's damage (1 = full damage).
        float SplashRange = 0.0f;
        float SplashDamagePercent = 0.0f;
        /// Not owned; battle stats assets live for the whole run.
        const UnitBattleStatsConfig* BattleStatsConfig = nullptr;
        Core::Bonus Bonus;
        int EnergyCost = 0;
        float BasePrice = 0.0f;
        Core::UnlockRequirement UnlockRequirement;
        bool IsOpenedByDefault = false;
        /// Sprite names, one per skin.
        std::array<std::string, MAX_SKINS> Icons;
    };

    explicit UnitConfig(Settings settings);
    // Assets are shared by reference for the whole run; a copy would split their state.
    UnitConfig(const UnitConfig&) = delete;
    UnitConfig& operator=(const UnitConfig&) = delete;

    int Id() const { return _settings.Id; }
    const std::string& Name() const { return _settings.Name; }
    UnitType Type() const { return _settings.Type; }
    const std::string& TemplateName() const { return _settings.TemplateName; }
    UnitClass Class() const { return _settings.Class; }
    float SplashRange() const { return _settings.SplashRange; }
    float SplashDamagePercent() const { return _settings.SplashDamagePercent; }
    const UnitBattleStatsConfig* BattleStatsConfig() const { return _settings.BattleStatsConfig; }
    const Core::Bonus& Bonus() const { return _settings.Bonus; }
    int EnergyCost() const { return _settings.EnergyCost; }
    const Core::UnlockRequirement& UnlockRequirement() const { return _settings.UnlockRequirement; }
    bool IsOpenedByDefault() const { return _settings.IsOpenedByDefault; }
    const std::array<std::string, MAX_SKINS>& Icons() const { return _settings.Icons; }
    const UnitData& Data() const { return _data; }

    /// The template battle units of this kind are made from; set by the scene assembly.
    const Engine::Ref<UnitBehaviour>& Template() const { return _template; }
    /// Points the template at this configuration at once, as Init does.
    void SetTemplate(Engine::Ref<UnitBehaviour> unitTemplate);

    /// The icon of the current skin.
    const std::string& CurrentIcon() const;
    /// Skin number, 1 to MAX_SKINS, of the current level or of `level`.
    int GetSkinLevel() const { return GetSkinLevel(_data.Level); }
    static int GetSkinLevel(int level) { return SkinIndex(level) + 1; }
    /// Soft-currency price: BasePrice x 2^(level - 1).
    float GetPrice(int level) const;

    /// Replaces the progress record (the catalogue provider only) and raises OnUpdated.
    void Init(UnitData unitData);
    void Unlock();
    void Lock();
    /// No upper bound: levels past MAX_LEVELS keep the last skin.
    void IncrementLevel();

    static inline Engine::Event<UnitConfig&> OnUnlocked;
    static inline Engine::Event<UnitConfig&> OnSkinUpgraded;
    Engine::Event<> OnUpdated;

private:
    static int SkinIndex(int level);

    Settings _settings;
    UnitData _data;
    Engine::Ref<UnitBehaviour> _template;
};

}  // namespace Korvane::Core
