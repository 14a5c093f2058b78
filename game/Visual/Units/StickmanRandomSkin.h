#pragma once
// Dresses a figure at random when it first runs: one of its Skins is put on its bone, the
// others are removed.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Visual/Units/StickmanSkin.h"

namespace Korvane::Visual {

class StickmanRandomSkin : public Engine::Component {
public:
    std::vector<Engine::Ref<StickmanSkin>> Skins;

protected:
    void Start() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;
};

}  // namespace Korvane::Visual
