#pragma once
// The strip of ten pips showing how far the player is through the current block of ten levels,
// with the pictures of the block's world and of the world after it.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Image;
}

namespace Korvane::Core {
class LevelDispatcher;
class LevelFactory;
class LevelLocation;
class LevelLocationsConfig;
}  // namespace Korvane::Core

namespace Korvane {

class LevelProgressView : public Engine::Component {
public:
    static constexpr int LEVELS_PER_BLOCK = 10;

    std::vector<Engine::Ref<Engine::Image>> levelProgress;
    Engine::Ref<Engine::Image> leftLocationImage;
    Engine::Ref<Engine::Image> rightLocationImage;
    Engine::Ref<Core::LevelFactory> levelFactory;
    Engine::Ref<Core::LevelDispatcher> levelDispatcher;
    std::string iconPassed;
    std::string iconNotPassed;

    /// Handler of the level start; the location is not used.
    void UpdateProgress(Core::LevelLocation* location = nullptr);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void SetWorldPictures(int level);

    const Core::LevelLocationsConfig* levelLocationsConfig = nullptr;
    Engine::Ref<Core::LevelDispatcher> _subscribedDispatcher;
    Engine::EventToken _startedToken;
};

}  // namespace Korvane
