#pragma once
// A small catalogue with its provider, wallet, level dispatcher and sound manager, for the shop,
// the upgrade windows and the unit popups.
//
// Melee 10 (default) -> 11 after 10 reaches level 9; 12 is for sale for 50 crystals; Barricade 1
// and Ranged 20 are the other defaults. Every Melee unit costs 100 to upgrade from level 1.

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Catalogue/UnitsRequirementHandler.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "support/LevelFixture.h"

namespace Testing {

// Configurations outlive the scene, as the run's assets do: this base is destroyed last.
struct ConfigHolder {
    std::vector<std::unique_ptr<Korvane::Core::UnitConfig>> configs;
};

class ShopFixture : public ConfigHolder, public LevelFixture {
public:
    ShopFixture() {
        using namespace Korvane::Core;
        Add(1, UnitType::Barricade, true);
        Add(10, UnitType::Melee, true);
        Add(11, UnitType::Melee, false, {Requirements::FinishBranch, 10, "Upgrade 10 to level 9"},
            {BonusTypes::Damage, 0.1f});
        Add(12, UnitType::Melee, false, {Requirements::Buy, 50, "Buy for 50 crystals"},
            {BonusTypes::Health, 0.15f});
        Add(20, UnitType::Ranged, true);

        Engine::GameObject& systems = Scene().CreateGameObject("Systems");
        systems.SetActive(false);  // its components are wired before they run
        provider = &systems.AddComponent<UnitsDataProvider>();
        for (auto& entry : configs)
            provider->UnitConfigs.push_back(entry.get());
        systems.AddComponent<UnitsRequirementHandler>().DataProvider = provider;
        wallet = &systems.AddComponent<PlayerWallet>();
        systems.SetActive(true);
        provider->Init();
        sound = &Scene().CreateGameObject("Sound");
        sound->AddComponent<Korvane::Audio::SoundManager>();
        clip = Korvane::Audio::SoundLibrary::Button();
        Activate();

        canvasObject = &Scene().CreateGameObject("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
    }

    Korvane::Core::UnitConfig& Config(int id) { return provider->GetUnitById(id); }

    /// Sounds started so far (each plays on its own source on the sound manager's object).
    std::size_t SoundsPlayed() const { return sound->GetComponents<Engine::AudioSource>().size(); }

    /// A finger down and up again over `control`'s rectangle, one frame each.
    void Tap(Engine::Component& control) {
        glm::vec3 p = control.GetComponent<Engine::UiRect>()->WorldPosition();
        Engine::Input::InjectTouchBegan(0, {p.x, p.y});
        Step();
        Engine::Input::InjectTouchEnded(0, {p.x, p.y});
        Step();
    }

    Korvane::Core::UnitsDataProvider* provider = nullptr;
    Korvane::Core::PlayerWallet* wallet = nullptr;
    Engine::GameObject* sound = nullptr;
    Engine::GameObject* canvasObject = nullptr;
    Engine::AudioClipPtr clip;

private:
    void Add(int id, Korvane::Core::UnitType type, bool isDefault,
             Korvane::Core::UnlockRequirement requirement = {}, Korvane::Core::Bonus bonus = {}) {
        Korvane::Core::UnitConfig::Settings settings;
        settings.Id = id;
        settings.Name = "Unit " + std::to_string(id);
        settings.Type = type;
        settings.IsOpenedByDefault = isDefault;
        settings.BasePrice = 100.0f;
        settings.UnlockRequirement = requirement;
        settings.Bonus = bonus;
        for (int skin = 0; skin < 4; ++skin)
            settings.Icons[static_cast<std::size_t>(skin)] =
                "u" + std::to_string(id) + "_" + std::to_string(skin + 1);
        configs.push_back(std::make_unique<Korvane::Core::UnitConfig>(settings));
    }
};

}  // namespace Testing
