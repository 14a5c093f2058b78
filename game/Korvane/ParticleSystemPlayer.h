#pragma once
// Starts a particle effect (with the effects below it) when an animation event or a control
// asks: the animation's "PlayParticles" event, or PlayParticles() bound to a button.

#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/Ref.h"

namespace Korvane {

class ParticleSystemPlayer : public Engine::AnimationEventReceiver {
public:
    static constexpr const char* PLAY_EVENT = "PlayParticles";

    /// Optional: without it nothing plays.
    Engine::Ref<Engine::ParticleEffect> particles;

    void PlayParticles();
    void OnAnimationEvent(const std::string& name) override;

protected:
    void RemapReferences(const Engine::ReferenceMap& map) override { map.Remap(particles); }
};

}  // namespace Korvane
