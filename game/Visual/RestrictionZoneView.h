#pragma once
// Blocks touches on the battlefield everywhere except inside one marked rectangle (none while
// the mark is hidden), with four invisible tap catchers around it.

#include <array>

#include "engine/scene/Component.h"

namespace Engine {
class UiRect;
}

namespace Korvane::Visual {

class RestrictionZoneView : public Engine::Component {
public:
    /// Half the side of the blocked square, canvas units: beyond any screen's edge.
    static constexpr float REACH = 4000.0f;

    /// The open rectangle; a sibling frame of the blockers (same parent rectangle).
    Engine::Ref<Engine::UiRect> Hole;
    /// Left, right, top and bottom of the hole.
    std::array<Engine::Ref<Engine::UiRect>, 4> Blockers;

protected:
    void OnEnable() override { Layout(); }
    void Update() override { Layout(); }
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Layout();
};

}  // namespace Korvane::Visual
