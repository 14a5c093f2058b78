#pragma once
// A unit's progress towards its next look: three pips (one per level of the current skin), the
// current and next skin numbers, and a max mark once the last skin is complete.

#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Image;
class TextLabel;
}  // namespace Engine

namespace Korvane::Core {
class UnitConfig;
}

namespace Korvane::Visual {

class UnitLevelProgressView : public Engine::Component {
public:
    static constexpr int PIP_COUNT = 3;
    static constexpr float POP_DURATION = 0.5f;

    /// Template of one pip (scene data); the pips are made from it as children of this object,
    /// centred on the template's position and PipSpacing apart (the view's row layout).
    Engine::Ref<Engine::Image> ImageTemplate;
    glm::vec2 PipSpacing{0.0f};
    std::string PassedIcon;
    std::string NotPassedIcon;
    Engine::Ref<Engine::TextLabel> MaxBox;
    Engine::Ref<Engine::TextLabel> LeftEmbleme;
    Engine::Ref<Engine::TextLabel> RightEmbleme;

    void UpdateView(const Core::UnitConfig& config);

    bool IsInitialized() const { return _isInitialized; }
    const std::array<Engine::Ref<Engine::Image>, PIP_COUNT>& Pips() const { return _images; }

protected:
    void Awake() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Pop(Engine::Image& pip);

    bool _isInitialized = false;
    std::string _leftEmblemeFormat;
    std::string _rightEmblemeFormat;
    std::array<Engine::Ref<Engine::Image>, PIP_COUNT> _images;
    // A view asked to show a unit before it first became active catches up when it does.
    const Core::UnitConfig* _pending = nullptr;
};

}  // namespace Korvane::Visual
