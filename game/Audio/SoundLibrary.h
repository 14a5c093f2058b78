#pragma once
// The game's sound effects, synthesised from code the first time each is asked for.

#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Korvane::Audio {

class SoundLibrary {
public:
    static Engine::AudioClipPtr Attack();
    static Engine::AudioClipPtr Spawn();
    static Engine::AudioClipPtr Death();
    static Engine::AudioClipPtr Explosion();
    static Engine::AudioClipPtr Victory();
    static Engine::AudioClipPtr Defeat();
    static Engine::AudioClipPtr Button();
    static Engine::AudioClipPtr Unlock();
    static Engine::AudioClipPtr Upgrade();
    static Engine::AudioClipPtr Plane();
    /// A panel or popup appearing.
    static Engine::AudioClipPtr Panel();

    /// The sound of that name ("Explosion", "Button", ...), for authored data; null if unknown.
    static Engine::AudioClipPtr Find(std::string_view name);
};

}  // namespace Korvane::Audio
