#pragma once
// The floating label of an energy kill reward: pops up at the kill and vanishes in 0.95 s.

#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

namespace Engine {
class TextLabel;
}

namespace Korvane::Visual {

class EnergyReceiveView : public Engine::Component {
public:
    static constexpr float RISE = 50.0f;
    static constexpr float RISE_DURATION = 2.0f;
    static constexpr float GROW = 0.4f;
    static constexpr float HOLD = 0.3f;
    static constexpr float SHRINK = 0.25f;

    Engine::Ref<Engine::TextLabel> RewardBox;

    void Init(const glm::vec3& worldPosition, int reward);

protected:
    void Awake() override;
    void RemapReferences(const Engine::ReferenceMap& map) override { map.Remap(RewardBox); }

private:
    std::string _textFormat;
};

}  // namespace Korvane::Visual
