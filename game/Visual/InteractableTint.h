#pragma once
// Greys out a button's picture while the button is not interactable, so a control the player
// cannot use (an upgrade they cannot afford) looks it.

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Korvane::Visual {

class InteractableTint : public Engine::Component {
public:
    Engine::Ref<Engine::Button> Button;
    Engine::Ref<Engine::Image> Picture;
    glm::vec4 Enabled{1.0f};
    glm::vec4 Disabled{0.55f, 0.58f, 0.65f, 1.0f};

protected:
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;
};

}  // namespace Korvane::Visual
