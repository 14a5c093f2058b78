/*
 * Plays the referenced particle effect when the PLAY_EVENT animation event arrives; other names
 * and an empty reference do nothing.
 */
#include "game/Korvane/ParticleSystemPlayer.h"

namespace Korvane {

void ParticleSystemPlayer::PlayParticles() {
    if (Engine::ParticleEffect* effect = particles.Get()) effect->Play(true);
}

void ParticleSystemPlayer::OnAnimationEvent(const std::string& name) {
    if (name == PLAY_EVENT) PlayParticles();
}

}  // namespace Korvane
