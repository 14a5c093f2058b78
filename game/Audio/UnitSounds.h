#pragma once
// Plays one random attack sound each time its unit deals an attack.
//
// Written against what it needs of a unit: a per-unit `Engine::Event<> OnAttacked`, raised when
// an attack has been dealt. `UnitSounds` is this component for the game's UnitBehaviour.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Errors.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/Audio/SoundManager.h"

namespace Korvane::Core {
class UnitBehaviour;
}

namespace Korvane::Audio {

template <typename TUnit>
class UnitSoundsFor : public Engine::Component {
public:
    Engine::Ref<TUnit> Unit;
    std::vector<Engine::AudioClipPtr> AttackSounds;

protected:
    /// Throws SetupError when Unit is not set.
    void OnEnable() override {
        TUnit* unit = Unit.Get();
        if (!unit) throw Engine::SetupError("[UnitSounds] " + Owner().Name() + ": Unit is not set");
        _subscribed = Unit;
        _token = unit->OnAttacked.Add([this] { SoundManager::PlayRandom(AttackSounds, 0.0f); });
    }
    void OnDisable() override {
        if (TUnit* unit = _subscribed.Get()) unit->OnAttacked.Remove(_token);
        _subscribed.Reset();
    }
    void RemapReferences(const Engine::ReferenceMap& map) override { map.Remap(Unit); }

private:
    Engine::Ref<TUnit> _subscribed;
    Engine::EventToken _token;
};

using UnitSounds = UnitSoundsFor<Core::UnitBehaviour>;

}  // namespace Korvane::Audio
