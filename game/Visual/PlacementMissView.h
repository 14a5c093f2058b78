#pragma once
// Answers a tap on ground where nothing can be placed: a short red cross pops up under the
// finger and fades, so the tap is seen to have been taken and refused. Only while a level runs.

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class GameObject;
class TextLabel;
}  // namespace Engine

namespace Korvane::Core {
class LevelDispatcher;
class ScreenRaycaster;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class PlacementMissView : public Engine::Component {
public:
    static constexpr float POP_SECONDS = 0.12f;
    static constexpr float SHOWN_SECONDS = 0.5f;  // from the tap until it has faded away

    Engine::Ref<Core::ScreenRaycaster> Raycaster;
    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;

    /// The mark, a child of this object (which must be a canvas, or lie over the whole screen).
    Engine::GameObject* Mark() const { return _mark.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void ShowAt(glm::vec2 screenPoint);

    Engine::Ref<Engine::GameObject> _mark;
    Engine::Ref<Engine::TextLabel> _label;
    Engine::EventToken _missToken;
};

}  // namespace Korvane::Visual
