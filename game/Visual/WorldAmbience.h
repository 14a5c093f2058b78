#pragma once
// Gives the sky, ambient light and sun the palette of the world each new location belongs to.

#include "engine/scene/Component.h"

namespace Engine {
class DirectionalLight;
}

namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane::Visual {

class WorldAmbience : public Engine::Component {
public:
    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<Engine::DirectionalLight> Sun;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventToken _spawnedToken;
};

}  // namespace Korvane::Visual
