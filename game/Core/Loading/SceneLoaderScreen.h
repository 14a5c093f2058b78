#pragma once
// The loading screen: loads the game scene on top of itself, shows the progress, then fades out
// and removes its own objects.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class Image;
class OpacityGroup;
class TextLabel;
}  // namespace Engine

namespace Korvane::Core {

class SceneLoaderScreen : public Engine::Component {
public:
    static constexpr float START_DELAY = 0.5f;
    static constexpr float FADE_DURATION = 1.0f;
    static constexpr float FADED_WAIT = 1.0f;

    std::string SceneName;
    Engine::Ref<Engine::Image> ProgressBar;
    Engine::Ref<Engine::TextLabel> ProgressTextBox;
    Engine::Ref<Engine::OpacityGroup> OpacityGroup;
    std::vector<Engine::Ref<Engine::GameObject>> ObjectsToDelete;

    /// The label's text for a progress: "{0}%" of p x 100, ties to the even whole number.
    static std::string FormatProgress(float progress);

protected:
    void Awake() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    Engine::Routine Load();
    void ShowProgress(float progress);
};

}  // namespace Korvane::Core
